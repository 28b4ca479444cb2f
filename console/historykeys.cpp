/*
 * Filters the line edit's key presses so that Up and Down replace its text with history entries,
 * while other events pass through untouched.
 */
#include "historykeys.h"

#include "console/commandhistory.h"

#include <QKeyEvent>
#include <QLineEdit>

HistoryKeys::HistoryKeys(QLineEdit *line, CommandHistory *history)
    : QObject(line), m_line(line), m_history(history)
{
    line->installEventFilter(this);
}

bool HistoryKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_line || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrows of the numeric keypad carry KeypadModifier and still count; Shift+Up or Ctrl+Down
    // goes on to the line edit.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (key->key() == Qt::Key_Up) {
        // Nothing to step to: what is typed stays.
        if (m_history->count() > 0)
            m_line->setText(m_history->previousCommand());
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        if (m_history->isStepping())
            m_line->setText(m_history->nextCommand());
        return true;
    }
    return false;
}
