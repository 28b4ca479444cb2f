/*
 * Turns syslog records into what a viewer shows and saves: filter choices, a filtered list with
 * counts, table cell texts, a details text and two export formats. Records come from the example
 * builder or any other caller, pass through the filter, and the list that results can be fed to
 * either export. One severity table supplies the words and colours for the filter items, cells and
 * details. Nothing is kept between calls, and the current time is passed in, so equal arguments
 * give equal results.
 */
#include "syslogmodel.h"

#include <QStringList>

namespace Syslog {

namespace {

struct SeverityRow
{
    const char *text;
    const char *color;
};

// The position in this table is the severity number, so the order of the rows is the mapping:
// index 3 gives "Error" and "#f44336". Moving or inserting a row would change texts, colours and
// filter items together.
constexpr SeverityRow kSeverities[] = {
    {"Emergency", "#ff0000"}, {"Alert", "#ff4444"},  {"Critical", "#ff6666"},
    {"Error", "#f44336"},     {"Warning", "#ff9800"}, {"Notice", "#2196f3"},
    {"Info", "#4caf50"},      {"Debug", "#9e9e9e"},
};

// Returns null outside 0 to 7, which both callers test before reading the row. The pointer leads
// into static data, so it stays valid.
const SeverityRow *severityRow(int severity)
{
    if (severity < 0 || severity > 7)
        return nullptr;
    return &kSeverities[severity];
}

// Counts the three dots too: an 80-character message stays whole, while one of 81 becomes 77
// characters plus "...".
constexpr int kTableMessageLength = 80;

} // namespace

QString severityText(int severity)
{
    const SeverityRow *row = severityRow(severity);
    return row ? QLatin1String(row->text) : QStringLiteral("Unknown");
}

QString severityColorName(int severity)
{
    const SeverityRow *row = severityRow(severity);
    return row ? QLatin1String(row->color) : QStringLiteral("#ffffff");
}

// "All" takes index 0, so severity s sits at index s + 1, and applyFilter subtracts that one
// again. "Error (3)" is therefore item 4; another entry placed ahead of the severities would break
// the match.
QStringList severityFilterItems()
{
    QStringList items{QStringLiteral("All")};
    for (int s = 0; s <= 7; ++s)
        items << QStringLiteral("%1 (%2)").arg(severityText(s)).arg(s);
    return items;
}

// applyFilter compares these texts exactly, case included, with a message's facility, and treats
// "All" as no restriction.
QStringList facilityFilterItems()
{
    return {QStringLiteral("All"),      QStringLiteral("SYS"),     QStringLiteral("LINK"),
            QStringLiteral("LINEPROTO"), QStringLiteral("SPANTREE"), QStringLiteral("CDP"),
            QStringLiteral("DTP"),      QStringLiteral("SW_MATM"), QStringLiteral("PM"),
            QStringLiteral("EC"),       QStringLiteral("ILPOWER"), QStringLiteral("AUTHMGR"),
            QStringLiteral("DOT1X"),    QStringLiteral("MAB"),     QStringLiteral("PORT_SECURITY")};
}

QList<SyslogMessage> exampleMessages(const QDateTime &now)
{
    struct Row
    {
        int offset;
        const char *facility;
        int severity;
        const char *mnemonic;
        const char *iface;
        const char *message;
    };
    // Offsets are seconds relative to now and rise from -3600 to -50. The loop below does not
    // sort, so a new row has to go in at its place in time to keep the oldest first.
    static const Row rows[] = {
        {-3600, "LINK", 5, "UPDOWN", "Gi1/3",
         "%LINK-3-UPDOWN: Interface GigabitEthernet1/3, changed state to up"},
        {-3500, "LINEPROTO", 5, "UPDOWN", "Gi1/3",
         "%LINEPROTO-5-UPDOWN: Line protocol on Interface GigabitEthernet1/3, changed state to up"},
        {-3000, "SYS", 5, "CONFIG_I", "",
         "%SYS-5-CONFIG_I: Configured from console by admin on vty0 (192.168.1.50)"},
        {-2500, "SPANTREE", 5, "ROOTCHANGE", "Gi1/5",
         "%SPANTREE-5-ROOTCHANGE: Root Changed for vlan 1: New Root Port is GigabitEthernet1/5, "
         "new cost 4"},
        {-2000, "CDP", 5, "NATIVE_VLAN_MISMATCH", "Gi1/5",
         "%CDP-4-NATIVE_VLAN_MISMATCH: Native VLAN mismatch on GigabitEthernet1/5 (1), with "
         "neighbor (99)"},
        {-1500, "PORT_SECURITY", 4, "PSECURE_VIOLATION", "Gi2/1",
         "%PORT_SECURITY-2-PSECURE_VIOLATION: Security violation occurred on port "
         "GigabitEthernet2/1"},
        {-1000, "ILPOWER", 6, "POWER_GRANTED", "Gi2/3",
         "%ILPOWER-5-POWER_GRANTED: Interface Gi2/3: Power granted (15400 mW)"},
        {-500, "SYS", 6, "RESTART", "", "%SYS-5-RESTART: System restarted -- Cisco IOS Software"},
        {-300, "AUTHMGR", 5, "START", "Gi2/5",
         "%AUTHMGR-5-START: Starting authentication for client (0011.2233.4455) on Interface "
         "Gi2/5"},
        {-200, "DOT1X", 5, "AUTH_SUCCESS", "Gi2/5",
         "%DOT1X-5-SUCCESS: Authentication successful for client (0011.2233.4455) on Interface "
         "Gi2/5"},
        {-100, "LINK", 3, "UPDOWN", "Gi2/7",
         "%LINK-3-UPDOWN: Interface GigabitEthernet2/7, changed state to down"},
        {-50, "SW_MATM", 4, "MACFLAP_NOTIF", "",
         "%SW_MATM-4-MACFLAP_NOTIF: MAC 0011.2233.4455 flapping between Gi1/3 and Gi1/4 in vlan 10"},
    };
    QList<SyslogMessage> messages;
    for (const Row &r : rows) {
        SyslogMessage m;
        m.timestamp = now.addSecs(r.offset);
        m.facility = QLatin1String(r.facility);
        m.severity = r.severity;
        m.mnemonic = QLatin1String(r.mnemonic);
        m.iface = QLatin1String(r.iface);
        m.message = QLatin1String(r.message);
        messages.append(m);
    }
    return messages;
}

FilterResult applyFilter(const QList<SyslogMessage> &messages, const Filter &filter)
{
    FilterResult result;
    // Lowered once here; each searched field is lowered in the loop, which makes the match ignore
    // case.
    const QString query = filter.search.toLower();
    for (const SyslogMessage &m : messages) {
        // The counts cover every held message, so they are taken before any test.
        if (m.severity <= 3)
            ++result.errors;
        else if (m.severity == 4)
            ++result.warnings;

        // An exact match, not a threshold: index 5 keeps severity 4 alone. Zero or a negative
        // index skips the test.
        if (filter.severityIndex >= 1 && m.severity != filter.severityIndex - 1)
            continue;
        if (filter.facility != QLatin1String("All") && m.facility != filter.facility)
            continue;
        // If both bounds are valid and from is later than to, no message is shown, yet the counts
        // are still filled.
        if (filter.from.isValid() && m.timestamp < filter.from)
            continue;
        if (filter.to.isValid() && m.timestamp > filter.to)
            continue;
        // A plain substring hit in any one of the three fields is enough to keep the message.
        if (!query.isEmpty() && !m.message.toLower().contains(query)
            && !m.facility.toLower().contains(query) && !m.mnemonic.toLower().contains(query))
            continue;
        result.shown.append(m);
    }
    return result;
}

// An invalid timestamp gives an empty text. The result carries no time zone.
QString timeText(const QDateTime &timestamp)
{
    return timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString severityCellText(int severity)
{
    return QStringLiteral("%1 - %2").arg(severity).arg(severityText(severity));
}

QString tableMessageText(const QString &message)
{
    if (message.size() <= kTableMessageLength)
        return message;
    return message.left(kTableMessageLength - 3) + QStringLiteral("...");
}

QString formatMessage(const SyslogMessage &m)
{
    // The labels are padded to eleven characters so that the values line up in a fixed-width font.
    QString text = QStringLiteral("Time:      %1\n").arg(timeText(m.timestamp));
    text += QStringLiteral("Severity:  %1 (%2)\n").arg(m.severity).arg(severityText(m.severity));
    text += QStringLiteral("Facility:  %1\n").arg(m.facility);
    text += QStringLiteral("Mnemonic:  %1\n").arg(m.mnemonic);
    if (!m.iface.isEmpty())
        text += QStringLiteral("Interface: %1\n").arg(m.iface);
    text += QStringLiteral("\nMessage:\n") + m.message;
    return text;
}

bool isCsvPath(const QString &path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseSensitive);
}

QString csvExport(const QList<SyslogMessage> &messages)
{
    QString out = QStringLiteral("Timestamp,Severity,Facility,Mnemonic,Interface,Message\n");
    auto quoted = [](const QString &field) { return QLatin1Char('"') + field + QLatin1Char('"'); };
    for (const SyslogMessage &m : messages) {
        QString escaped = m.message;
        // Doubling a quote keeps it from ending the field early: say "hi" is written as "say
        // ""hi""". Commas and line feeds can stay as they are, since the field is quoted. The work
        // is done on a copy, leaving the caller's message unchanged.
        escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
        // The order of the fields must follow the header line above. Severity is written as a bare
        // number, without quotes.
        out += quoted(timeText(m.timestamp)) + QLatin1Char(',') + QString::number(m.severity)
               + QLatin1Char(',') + quoted(m.facility) + QLatin1Char(',') + quoted(m.mnemonic)
               + QLatin1Char(',') + quoted(m.iface) + QLatin1Char(',') + quoted(escaped)
               + QLatin1Char('\n');
    }
    return out;
}

QString textExport(const QList<SyslogMessage> &messages, const QDateTime &now)
{
    QString out = QStringLiteral("Syslog Export - ") + now.toString(Qt::TextDate)
                  + QLatin1Char('\n') + QString(80, QLatin1Char('=')) + QStringLiteral("\n\n");
    // formatMessage leaves its last line open, so the line feed added here is what separates one
    // entry from the next.
    for (const SyslogMessage &m : messages)
        out += formatMessage(m) + QLatin1Char('\n');
    return out;
}

} // namespace Syslog
