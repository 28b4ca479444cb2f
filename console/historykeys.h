#pragma once
// HistoryKeys: Up and Down in a command line step through a CommandHistory; Down past the
// newest entry gives an empty line.

#include <QObject>

class CommandHistory;
class QLineEdit;

class HistoryKeys : public QObject
{
    Q_OBJECT
public:
    // Installs itself on line; both outlive it or share its parent.
    HistoryKeys(QLineEdit *line, CommandHistory *history);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_line;
    CommandHistory *m_history;
};
