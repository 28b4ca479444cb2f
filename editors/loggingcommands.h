#pragma once
// The lines the syslog viewer's configuration tab sends: the local logging settings and the
// remote syslog server. Each list holds the lines without their line feeds.

#include <QString>
#include <QStringList>

namespace Syslog {

// The choices of the configuration tab.
QStringList bufferSizeItems();   // "4096" ... "262144"
QStringList levelItems();        // "emergencies (0)" ... "debugging (7)"
QStringList serverFacilityItems();   // "local0" ... "local7"

// The keyword of a level item: the text before its first blank ("informational (6)" gives
// "informational").
QString levelKeyword(const QString &levelItem);

struct LoggingSettings
{
    QString bufferSize = QStringLiteral("16384");
    QString consoleLevel = QStringLiteral("informational (6)");
    QString monitorLevel = QStringLiteral("informational (6)");
    bool timestamps = true;
    bool sequenceNumbers = false;
};

// configure terminal, buffered, console, monitor, timestamps, sequence numbers, end.
QStringList loggingConfigLines(const LoggingSettings &settings);

struct SyslogServer
{
    QString address;        // already trimmed
    int port = 514;
    QString facility = QStringLiteral("local0");
    QString level = QStringLiteral("informational (6)");
};

// configure terminal, the host line (and its transport line when the port is not 514),
// facility, trap, end.
QStringList syslogServerLines(const SyslogServer &server);

} // namespace Syslog
