#pragma once
// Work a page of the window need not do before somebody opens it. The window builds every
// page at start, but only the first one is seen.

class QGraphicsWidget;
class QWidget;

// A chart (or other graphics widget) in a view that is not shown yet: its layout requests and
// resizes wait until the view is first shown, then one layout goes through. Laying out a chart
// measures the text of every axis and legend entry.
void holdLayoutUntilShown(QWidget *view, QGraphicsWidget *item);
