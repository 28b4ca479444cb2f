/*
 * Keeps sent lines oldest first and walks through them with one index, where -1 means no walk is
 * under way; storing a line, or repeating the newest, ends the walk.
 */
#include "commandhistory.h"

CommandHistory::CommandHistory(QObject *parent, int maxSize)
    : QObject(parent), maxSize(qMax(0, maxSize))
{
}

void CommandHistory::addCommand(const QString &command)
{
    if (command.trimmed().isEmpty())
        return;
    if (!history.isEmpty() && history.last() == command) {
        currentIndex = -1;
        return;
    }
    history.append(command);
    // Runs after the append, so at a limit of 0 the new line itself goes and the list stays empty.
    while (history.size() > maxSize)
        history.removeFirst();
    currentIndex = -1;
}

QString CommandHistory::previousCommand()
{
    if (history.isEmpty())
        return QString();
    if (currentIndex == -1)
        currentIndex = int(history.size()) - 1;
    else if (currentIndex > 0)
        --currentIndex;
    return history.at(currentIndex);
}

QString CommandHistory::nextCommand()
{
    if (history.isEmpty() || currentIndex == -1)
        return QString();
    if (currentIndex < int(history.size()) - 1) {
        ++currentIndex;
        return history.at(currentIndex);
    }
    currentIndex = -1;
    return QString();
}

void CommandHistory::resetIndex()
{
    currentIndex = -1;
}
