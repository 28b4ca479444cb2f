/*
 * Supplies the choices of the logging forms and turns their settings into complete IOS blocks,
 * each running from configure terminal to end. Values are inserted unchanged, so callers must keep
 * line breaks out of them beforehand.
 */
#include "loggingcommands.h"

namespace Syslog {

QStringList bufferSizeItems()
{
    return {QStringLiteral("4096"),  QStringLiteral("8192"),   QStringLiteral("16384"),
            QStringLiteral("32768"), QStringLiteral("65536"),  QStringLiteral("131072"),
            QStringLiteral("262144")};
}

QStringList levelItems()
{
    return {QStringLiteral("emergencies (0)"), QStringLiteral("alerts (1)"),
            QStringLiteral("critical (2)"),    QStringLiteral("errors (3)"),
            QStringLiteral("warnings (4)"),    QStringLiteral("notifications (5)"),
            QStringLiteral("informational (6)"), QStringLiteral("debugging (7)")};
}

QStringList serverFacilityItems()
{
    QStringList items;
    for (int i = 0; i <= 7; ++i)
        items << QStringLiteral("local%1").arg(i);
    return items;
}

// Cuts a list choice down to the word IOS expects: in "warnings (4)" the blank is at index 8, so
// the first 8 characters, "warnings", remain. Text without a blank passes through whole.
QString levelKeyword(const QString &levelItem)
{
    const int blank = levelItem.indexOf(QLatin1Char(' '));
    return blank < 0 ? levelItem : levelItem.left(blank);
}

QStringList loggingConfigLines(const LoggingSettings &s)
{
    return {QStringLiteral("configure terminal"),
            QStringLiteral("logging buffered %1").arg(s.bufferSize),
            QStringLiteral("logging console %1").arg(levelKeyword(s.consoleLevel)),
            QStringLiteral("logging monitor %1").arg(levelKeyword(s.monitorLevel)),
            s.timestamps
                ? QStringLiteral("service timestamps log datetime msec localtime show-timezone")
                : QStringLiteral("no service timestamps log"),
            s.sequenceNumbers ? QStringLiteral("service sequence-numbers")
                              : QStringLiteral("no service sequence-numbers"),
            QStringLiteral("end")};
}

QStringList syslogServerLines(const SyslogServer &server)
{
    QStringList lines{QStringLiteral("configure terminal"),
                      QStringLiteral("logging host %1").arg(server.address)};
    // 514 is the standard syslog port, so the plain host line is enough for it; port 1514 adds a
    // second line naming the transport. Address and port are filled in by one arg call, so a
    // percent sign in the address is not taken for a placeholder.
    if (server.port != 514)
        lines << QStringLiteral("logging host %1 transport udp port %2")
                     .arg(server.address, QString::number(server.port));
    lines << QStringLiteral("logging facility %1").arg(server.facility)
          << QStringLiteral("logging trap %1").arg(levelKeyword(server.level))
          << QStringLiteral("end");
    return lines;
}

} // namespace Syslog
