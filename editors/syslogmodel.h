#pragma once
// The syslog viewer's messages without a screen: the record, the example messages, the
// filter with its counts, the texts the table, the details pane and the two exports show.

#include <QDateTime>
#include <QList>
#include <QString>

struct SyslogMessage
{
    QDateTime timestamp;   // local time
    QString facility;      // "LINK", "SYS", ...
    int severity = 6;      // 0 emergencies ... 7 debugging; drives colour, filter and counts
    QString mnemonic;
    QString message;       // the whole text as IOS prints it
    QString iface;         // short interface name, empty when the message names none
};

namespace Syslog {

// "Emergency" ... "Debug", "Unknown" outside 0 to 7.
QString severityText(int severity);
// "#ff0000" ... "#9e9e9e", "#ffffff" outside 0 to 7.
QString severityColorName(int severity);

// The severity filter's items ("All", "Emergency (0)" ... "Debug (7)") and the facility
// filter's ("All", "SYS", ... "PORT_SECURITY").
QStringList severityFilterItems();
QStringList facilityFilterItems();

// The twelve example messages, timed relative to now, oldest first.
QList<SyslogMessage> exampleMessages(const QDateTime &now);

struct Filter
{
    int severityIndex = 0;              // index into severityFilterItems(); 0 keeps all
    QString facility = QStringLiteral("All");
    QString search;                     // matched without regard to case; empty keeps all
    QDateTime from;                     // inclusive; invalid: no lower bound
    QDateTime to;                       // inclusive; invalid: no upper bound
};

struct FilterResult
{
    QList<SyslogMessage> shown;   // in the order of the messages given
    int errors = 0;               // severity 3 or less, among all messages, shown or not
    int warnings = 0;             // severity 4, among all messages
};

FilterResult applyFilter(const QList<SyslogMessage> &messages, const Filter &filter);

// The "Time" column, the details and the exports: "yyyy-MM-dd HH:mm:ss".
QString timeText(const QDateTime &timestamp);
// The "Severity" column: "5 - Notice".
QString severityCellText(int severity);
// The "Message" column: up to 80 characters whole, longer ones as 77 and "...".
QString tableMessageText(const QString &message);
// The details pane: the labelled fields and the whole message, no line feed at its end.
QString formatMessage(const SyslogMessage &message);

// The export writes CSV when the chosen path ends in ".csv" (case-sensitive), else text.
bool isCsvPath(const QString &path);
QString csvExport(const QList<SyslogMessage> &messages);
QString textExport(const QList<SyslogMessage> &messages, const QDateTime &now);

} // namespace Syslog
