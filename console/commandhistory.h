#pragma once
// CommandHistory: the command lines the user sent, oldest first, with a position for
// stepping back and forth through them.

#include <QObject>
#include <QString>
#include <QStringList>

class CommandHistory : public QObject
{
    Q_OBJECT
public:
    explicit CommandHistory(QObject *parent = nullptr, int maxSize = 100);

    // Records a sent line: blank lines and a repeat of the newest entry are not stored.
    void addCommand(const QString &command);
    // The next older entry; stays on the oldest. Empty when there is no history.
    QString previousCommand();
    // The next newer entry, or an empty text past the newest.
    QString nextCommand();
    // Stops stepping: the next previousCommand() gives the newest entry again.
    void resetIndex();
    // previousCommand() has been called since the last reset and stepping is not over.
    bool isStepping() const { return currentIndex >= 0; }

    QStringList entries() const { return history; }
    int count() const { return int(history.size()); }

private:
    QStringList history;
    int currentIndex = -1;
    int maxSize;
};
