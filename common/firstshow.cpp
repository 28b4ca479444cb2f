/*
 * Spares a hidden view the cost of layout by swallowing its item's layout and resize events. The
 * view's first show event lifts the hold, runs one layout if any was held back, and disposes of
 * the helper.
 */
#include "firstshow.h"

#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsWidget>
#include <QPointer>
#include <QWidget>

namespace {

class LayoutHold : public QObject
{
public:
    LayoutHold(QWidget *view, QGraphicsWidget *item) : QObject(view), m_view(view), m_item(item)
    {
        item->installEventFilter(this);
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A resize lays the chart out as well as a layout request does.
        if (watched == m_item
            && (event->type() == QEvent::LayoutRequest
                || event->type() == QEvent::GraphicsSceneResize)) {
            m_held = true;
            return true;
        }
        if (watched == m_view && event->type() == QEvent::Show)
            release();
        return false;
    }

private:
    void release()
    {
        m_view->removeEventFilter(this);
        if (m_item) {
            // Removed before the layout runs, or the filter would swallow the events that it
            // causes.
            m_item->removeEventFilter(this);
            QGraphicsLayout *layout = m_item->layout();
            if (m_held && layout) {
                // Marks the layout as stale; activate does nothing on one that counts as up to
                // date.
                layout->invalidate();
                layout->activate();
            }
        }
        // Deferred because this runs inside the object's own eventFilter.
        deleteLater();
    }

    QWidget *m_view;
    QPointer<QGraphicsWidget> m_item;
    bool m_held = false;
};

} // namespace

void holdLayoutUntilShown(QWidget *view, QGraphicsWidget *item)
{
    if (view && item && !view->isVisible())
        new LayoutHold(view, item);
}
