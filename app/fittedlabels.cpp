#include "fittedlabels.h"

#include "buttonlabels.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Room for the label inside the button's padding, border and icon.
int textRoom(QPushButton *button)
{
    button->ensurePolished();
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
    if (!opt.icon.isNull())
        room -= opt.iconSize.width() + 4;
    return room;
}

} // namespace

FittedLabels::FittedLabels(QWidget *container, const QList<QPushButton *> &buttons)
    : QObject(container)
{
    for (QPushButton *b : buttons) {
        m_entries.append({ b, b->text(), b->toolTip() });
        if (b->toolTip().isEmpty())
            b->setToolTip(b->text());
        // The label follows the width, not the other way round.
        b->setMinimumWidth(1);
    }
    // The buttons of the column share one width: the first one's changes are enough to watch.
    if (!buttons.isEmpty())
        buttons.first()->installEventFilter(this);
}

void FittedLabels::refit()
{
    QStringList labels;
    for (const Entry &e : std::as_const(m_entries))
        labels.append(e.label);
    const QStringList shown = distinctElided(labels, [this](int i, Qt::TextElideMode mode) {
        const Entry &e = m_entries.at(i);
        return QFontMetrics(e.button->font()).elidedText(e.label, mode, textRoom(e.button));
    });
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries.at(i);
        if (e.button->text() != shown.at(i))
            e.button->setText(shown.at(i));
        if (!e.tip.isEmpty())
            e.button->setToolTip(shown.at(i) == e.label ? e.tip : e.label + QLatin1Char('\n') + e.tip);
    }
}

bool FittedLabels::eventFilter(QObject *watched, QEvent *event)
{
    // Not before the column is shown: the width a hidden button has is none that counts, and
    // labels cut to it would make the column ask for that little room.
    const auto *button = static_cast<QWidget *>(watched);
    if (button->isVisible()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        refit();
    return QObject::eventFilter(watched, event);
}
