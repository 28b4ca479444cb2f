#pragma once
// The non-modal window that shows one user guide.

#include <QString>

class QDialog;
class QWidget;

// Renders the Markdown guide with the house style and shows it; the window frees itself
// when closed. Links open in the desktop's browser.
QDialog *showHelpViewer(QWidget *parent, const QString &title, const QString &markdown);
