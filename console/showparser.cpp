#include "showparser.h"

#include "prompt.h"

#include <QRegularExpression>
#include <QStringMatcher>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>

namespace ShowOutputParser {

namespace {

// Calls f with each line of the text as the terminal shows it (see visibleLine).
template <typename F>
void forEachLine(const QString &text, F f)
{
    const QStringView all(text);
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype nl = all.indexOf(QLatin1Char('\n'), start);
        if (nl < 0)
            nl = all.size();
        f(ConsolePrompt::visibleLine(all.mid(start, nl - start)));
        start = nl + 1;
    }
}

// The same without a copy of each line: the view of the text itself where no carriage
// return or backspace changes what shows.
template <typename F>
void forEachShownLine(const QString &text, F f)
{
    const QStringView all(text);
    QString scratch;
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype nl = all.indexOf(QLatin1Char('\n'), start);
        if (nl < 0)
            nl = all.size();
        QStringView line = all.mid(start, nl - start);
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\b'))) {
            scratch = ConsolePrompt::visibleLine(line);
            f(QStringView(scratch));
        } else {
            f(line);
        }
        start = nl + 1;
    }
}

// The text with A to Z as a to z and every other character as it is, at the same positions.
QString asciiLowerCase(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    const char16_t *p = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = p[i];
        o[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
    return out;
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Start of "word" in line at or after from, standing alone between blanks; -1 if absent.
qsizetype indexOfWord(const QString &line, QLatin1String word, qsizetype from)
{
    qsizetype i = from;
    while ((i = line.indexOf(word, i)) >= 0) {
        const qsizetype end = i + word.size();
        if ((i == 0 || isBlank(line.at(i - 1))) && (end == line.size() || isBlank(line.at(end))))
            return i;
        i = end;
    }
    return -1;
}

// The word that begins exactly at pos; a null text when a blank or the middle of another
// word stands there.
QString wordAt(const QString &line, qsizetype pos)
{
    if (pos < 0 || pos >= line.size() || isBlank(line.at(pos)))
        return QString();
    if (pos > 0 && !isBlank(line.at(pos - 1)))
        return QString();
    qsizetype end = pos;
    while (end < line.size() && !isBlank(line.at(end)))
        ++end;
    return line.mid(pos, end - pos);
}

// Column starts taken from a table header, relative to its "Port" column.
struct Columns
{
    bool valid = false;
    qsizetype status = -1;
    qsizetype vlan = -1; // -1: the table has no Vlan column
};

Columns headerColumns(const QString &line)
{
    Columns c;
    const qsizetype origin = line.indexOf(QLatin1String("Port"));
    if (origin < 0)
        return c;
    const qsizetype status = indexOfWord(line, QLatin1String("Status"), origin + 4);
    if (status < 0)
        return c;
    const qsizetype vlan = indexOfWord(line, QLatin1String("Vlan"), status + 6);
    c.valid = true;
    c.status = status - origin;
    c.vlan = vlan < 0 ? -1 : vlan - origin;
    return c;
}

// The header of "show interfaces status" names Name, Status and Vlan. Another table whose
// header starts with "Port" ("show interfaces trunk": Mode, Encapsulation, Status, Native
// vlan; "show interfaces counters") has interface lines too, but no port state in them.
bool isStatusTableHeader(QStringView trimmed)
{
    return trimmed.startsWith(QLatin1String("Port")) && trimmed.contains(QLatin1String("Status"))
        && trimmed.contains(QLatin1String("Name")) && trimmed.contains(QLatin1String("Vlan"));
}

PortStatus statusFromWords(const QString &s)
{
    if (s.contains(QLatin1String("notconnect"), Qt::CaseInsensitive))
        return PortStatus::Down;
    if (s.contains(QLatin1String("connected"), Qt::CaseInsensitive))
        return PortStatus::Connected;
    if (s.contains(QLatin1String("err-disabled"), Qt::CaseInsensitive))
        return PortStatus::Error;
    if (s.contains(QLatin1String("disabled"), Qt::CaseInsensitive))
        return PortStatus::Disabled;
    return PortStatus::Down;
}

// Only these exact words vouch for the Vlan column beside them.
bool isKnownStatusWord(const QString &w)
{
    return w == QLatin1String("connected") || w == QLatin1String("notconnect")
        || w == QLatin1String("disabled") || w == QLatin1String("err-disabled");
}

void setModeFromVlanColumn(InterfaceStatusLine &line, const QString &word)
{
    if (word.isEmpty())
        return;
    if (word.compare(QLatin1String("routed"), Qt::CaseInsensitive) == 0) {
        line.mode = QStringLiteral("routed");
    } else if (word.compare(QLatin1String("trunk"), Qt::CaseInsensitive) == 0) {
        line.mode = QStringLiteral("trunk");
    } else {
        line.mode = QStringLiteral("access");
        line.vlan = word;
    }
}

} // namespace

Readers readersFor(const QString &text)
{
    Readers r = UnitSerial;
    auto has = [&text](const char *word) { return text.contains(QLatin1String(word)); };
    if (has("Port") && has("Status") && (has("Gi") || has("Te") || has("Fa"))) {
        // A "Port ... Status" header decides: only the status table's own one lets it in.
        bool otherHeader = false, statusHeader = false;
        forEachLine(text, [&](const QString &line) {
            const QStringView t = QStringView(line).trimmed();
            if (!t.startsWith(QLatin1String("Port")) || !t.contains(QLatin1String("Status")))
                return;
            (isStatusTableHeader(t) ? statusHeader : otherHeader) = true;
        });
        if (statusHeader || !otherHeader)
            r |= InterfaceStatus;
    }
    if (has("Cisco IOS") || has("uptime is"))
        r |= Version;
    if (has("CPU utilization") || has("five seconds"))
        r |= Cpu;
    if (has("Temperature") || has("TEMPERATURE"))
        r |= Environment;
    if (has("HTTP server status") || has("HTTP secure server"))
        r |= HttpServer;
    return r;
}

QList<InterfaceStatusLine> parseInterfaceStatus(const QString &text)
{
    static const QRegularExpression nameRx(QStringLiteral("^(Te|Gi|Fa)(\\d+)/(\\d+)"));
    static const QRegularExpression modeRx(
        QStringLiteral("(?:connected|notconnect|disabled|err-disabled)\\s+(\\S+)"));

    QList<InterfaceStatusLine> out;
    Columns cols;
    bool otherTable = false; // under the header of a table that holds no port state
    forEachLine(text, [&](const QString &line) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            return;
        if (t.startsWith(QLatin1String("Port"))) {
            // A new table: the status table's header sets the columns; any other table's
            // lines are passed over until the next header or prompt.
            otherTable = !isStatusTableHeader(t);
            cols = otherTable ? Columns() : headerColumns(line);
            return;
        }
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1String("Ap")))
            return;
        const QRegularExpressionMatch name = nameRx.match(t);
        if (!name.hasMatch()) {
            if (ConsolePrompt::startsWithPrompt(t)) {
                cols = Columns(); // the table ended with the prompt
                otherTable = false;
            }
            return;
        }
        if (otherTable)
            return;
        const int port = panelPortForInterface(name.captured(0));
        if (port < 1 || port > kPanelPortCount)
            return;

        InterfaceStatusLine entry;
        entry.interfaceName = name.captured(0);
        entry.port = port;

        // Under a header the port name stands in the Port column; the other columns keep
        // their distance from it.
        QString statusWord;
        qsizetype origin = 0;
        if (cols.valid) {
            while (origin < line.size() && isBlank(line.at(origin)))
                ++origin;
            statusWord = wordAt(line, origin + cols.status);
        }
        if (!statusWord.isNull()) {
            entry.status = statusFromWords(statusWord);
            if (isKnownStatusWord(statusWord) && cols.vlan >= 0)
                setModeFromVlanColumn(entry, wordAt(line, origin + cols.vlan));
        } else {
            // No header above, or a line that does not fit it: read it by its words.
            entry.status = statusFromWords(t);
            const QRegularExpressionMatch m = modeRx.match(t);
            if (m.hasMatch())
                setModeFromVlanColumn(entry, m.captured(1));
        }
        out.append(entry);
    });
    return out;
}

PortConfig applyInterfaceStatus(PortConfig port, const InterfaceStatusLine &line)
{
    port.status = line.status;
    if (!line.mode.isEmpty()) {
        port.mode = line.mode;
        if (!line.vlan.isEmpty())
            port.vlan = line.vlan;
    }
    return port;
}

QMap<int, PortConfig> applyInterfaceStatus(QMap<int, PortConfig> ports, const QString &text)
{
    for (const InterfaceStatusLine &line : parseInterfaceStatus(text))
        ports.insert(line.port, applyInterfaceStatus(ports.value(line.port), line));
    return ports;
}

SwitchInfo parseVersionOutput(const QString &text, SwitchInfo info)
{
    static const QRegularExpression hostRx(QStringLiteral("^([a-zA-Z0-9_-]+)[#>]"));
    static const QRegularExpression uptimeRx(QStringLiteral("uptime is (.+)"));
    static const QRegularExpression versionRx(QStringLiteral("Version ([^,]+)"));
    static const QRegularExpression modelNumberRx(
        QStringLiteral("Model\\s+Number\\s*:\\s*(\\S+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression modelRx(
        QStringLiteral("(ESS-3300[A-Z0-9-]+|IE-3300[A-Z0-9-]+|Catalyst\\s+IE3300[A-Z0-9-]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression serialRx(
        QStringLiteral("(?:System\\s+Serial\\s+Number|Processor\\s+board\\s+ID)\\s*:?\\s*(\\S+)"),
        QRegularExpression::CaseInsensitiveOption);
    // The words searched without regard to case, built once, in lower case: they are looked
    // for in a copy of the text whose ASCII letters are folded once, not line by line.
    static const QStringMatcher modelWords[] = {
        QStringMatcher(u"ie-3300"), QStringMatcher(u"ess-3300"), QStringMatcher(u"catalyst"),
        QStringMatcher(u"model number"),
    };
    static const QStringMatcher serialWords[] = {
        QStringMatcher(u"serial number"), QStringMatcher(u"processor board id"),
    };
    static const QStringMatcher uptimeWord(u"uptime is");
    static const QStringMatcher iosWord(u"Cisco IOS");
    static const QStringMatcher versionWord(u"Version");

    enum Rule : unsigned { Host = 1, Uptime = 2, Ios = 4, Version = 8, Model = 16, Serial = 32 };
    // Each word is searched once in the whole text and marked on the line it stands in; only
    // marked lines are read further.
    QVarLengthArray<qsizetype, 256> starts;
    starts.append(0);
    for (qsizetype nl = text.indexOf(QLatin1Char('\n')); nl >= 0;
         nl = text.indexOf(QLatin1Char('\n'), nl + 1))
        starts.append(nl + 1);
    const qsizetype lines = starts.size();
    QVarLengthArray<unsigned, 256> marks(lines);
    std::fill(marks.begin(), marks.end(), 0u);
    auto lineOf = [&](qsizetype pos) {
        return qsizetype(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
    };
    auto lineEnd = [&](qsizetype line) {
        return line + 1 < lines ? starts[line + 1] - 1 : text.size();
    };
    // Marks the lines holding what find(from) finds, each line once.
    auto markAll = [&](unsigned rule, auto find) {
        for (qsizetype at = find(0); at >= 0;) {
            const qsizetype line = lineOf(at);
            marks[line] |= rule;
            const qsizetype next = lineEnd(line) + 1;
            at = next < text.size() ? find(next) : -1;
        }
    };
    auto word = [&text](const QStringMatcher &m) {
        return [&text, &m](qsizetype from) { return m.indexIn(text, from); };
    };
    const QString folded = asciiLowerCase(text);
    auto foldedWord = [&folded](const QStringMatcher &m) {
        return [&folded, &m](qsizetype from) { return m.indexIn(folded, from); };
    };
    auto character = [&text](char c) {
        return [&text, c](qsizetype from) { return text.indexOf(QLatin1Char(c), from); };
    };
    constexpr unsigned Shown = 64;   // the line shows other than it reads: test it whole
    markAll(Host, character('#'));
    markAll(Host, character('>'));
    markAll(Uptime, word(uptimeWord));
    markAll(Ios, word(iosWord));
    markAll(Version, word(versionWord));
    for (const QStringMatcher &m : modelWords)
        markAll(Model, foldedWord(m));
    for (const QStringMatcher &m : serialWords)
        markAll(Serial, foldedWord(m));
    markAll(Shown, character('\b'));
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0;
         cr = text.indexOf(QLatin1Char('\r'), cr + 1)) {
        // One before the line feed, as the console ends its lines, changes nothing.
        const qsizetype line = lineOf(cr);
        const qsizetype end = lineEnd(line);
        qsizetype i = cr;
        while (i < end && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < end)
            marks[line] |= Shown;
    }

    auto anyIn = [](const auto &matchers, QStringView t) {
        const QString f = asciiLowerCase(t);
        return std::any_of(std::begin(matchers), std::end(matchers),
                           [&f](const QStringMatcher &m) { return m.indexIn(f) >= 0; });
    };
    QString shown;
    for (qsizetype i = 0; i < lines; ++i) {
        unsigned rules = marks[i];
        if (rules == 0)
            continue;
        QStringView line = QStringView(text).mid(starts[i], lineEnd(i) - starts[i]);
        if (rules & Shown) {
            shown = ConsolePrompt::visibleLine(line);
            line = shown;
            rules = 0;
            if (line.contains(QLatin1Char('#')) || line.contains(QLatin1Char('>')))
                rules |= Host;
            if (uptimeWord.indexIn(line) >= 0)
                rules |= Uptime;
            if (iosWord.indexIn(line) >= 0)
                rules |= Ios;
            if (versionWord.indexIn(line) >= 0)
                rules |= Version;
            if (anyIn(modelWords, line))
                rules |= Model;
            if (anyIn(serialWords, line))
                rules |= Serial;
        }
        const QStringView t = line.trimmed();
        if (t.isEmpty())
            continue;
        QRegularExpressionMatch m;
        if (rules & Host) {
            m = hostRx.match(t);
            if (m.hasMatch())
                info.hostname = m.captured(1);
        }
        if (rules & Uptime) {
            m = uptimeRx.match(t);
            if (m.hasMatch())
                info.uptime = m.captured(1).trimmed();
        }
        if ((rules & Ios) && (rules & Version)) {
            m = versionRx.match(t);
            if (m.hasMatch())
                info.iosVersion = m.captured(1).trimmed();
        }
        if (rules & Model) {
            m = modelNumberRx.match(t);
            if (!m.hasMatch())
                m = modelRx.match(t);
            if (m.hasMatch())
                info.model = m.captured(1).trimmed();
        }
        if (rules & Serial) {
            m = serialRx.match(t);
            if (m.hasMatch())
                info.serialNumber = m.captured(1).trimmed();
        }
    }
    return info;
}

std::optional<SwitchInfo> parseCpuOutput(const QString &text, SwitchInfo info)
{
    static const QRegularExpression cpuRx(QStringLiteral("five seconds:\\s*(\\d+)%"));
    const QRegularExpressionMatch m = cpuRx.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    info.cpuUsage = m.captured(1).toDouble();
    return info;
}

SwitchInfo parseEnvironmentOutput(const QString &text, SwitchInfo info)
{
    // A minus sign is part of the reading: a cabinet at -12 C must not show 12.
    static const QRegularExpression tempRx(QStringLiteral("(-?\\d+(?:\\.\\d+)?)\\s*C"));
    bool supplyFailed = false;
    forEachLine(text, [&](const QString &line) {
        const QString t = line.trimmed();
        if (t.contains(QLatin1String("Temperature")) && t.contains(QLatin1Char('C'))) {
            const QRegularExpressionMatch m = tempRx.match(t);
            if (m.hasMatch())
                info.temperature = m.captured(1).toDouble();
        }
        if (t.contains(QLatin1String("Power Supply")) || t.contains(QLatin1String("PWR"))) {
            if (t.contains(QLatin1String("OK")) || t.contains(QLatin1String("Good"))) {
                // One good supply does not hide another one's failure.
                if (!supplyFailed)
                    info.powerStatus = QStringLiteral("OK");
            } else if (t.contains(QLatin1String("Fail"))) {
                info.powerStatus = QStringLiteral("FAILED");
                supplyFailed = true;
            }
        }
    });
    return info;
}

QString unitSerialIn(const QString &text)
{
    static const QRegularExpression serialRx(
        QStringLiteral("(?:Drovane\\s+)?S/N:\\s*(DRVN-[A-Za-z0-9-]+)"));
    const QRegularExpressionMatch m = serialRx.match(text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

std::optional<SwitchInfo> parseUnitSerial(const QString &text, SwitchInfo info)
{
    const QString serial = unitSerialIn(text);
    if (serial.isEmpty())
        return std::nullopt;
    info.unitSerial = serial;
    return info;
}

WebServerState parseHttpServerStatus(const QString &text, const QString &snmpHost)
{
    WebServerState s;
    forEachLine(text, [&](const QString &line) {
        const QString t = line.trimmed();
        if (!t.contains(QLatin1String("Enabled"), Qt::CaseInsensitive))
            return;
        if (t.contains(QLatin1String("HTTP server status"), Qt::CaseInsensitive))
            s.enabled = true;
        // Only the secure server's own status line: "client authentication: Enabled" and
        // the like say nothing about whether it runs.
        if (t.contains(QLatin1String("HTTP secure server status"), Qt::CaseInsensitive))
            s.https = true;
    });
    s.enabled = s.enabled || s.https;

    QString address = snmpHost.trimmed();
    if (address.isEmpty()) {
        static const QRegularExpression vlanRx(
            QStringLiteral("Vlan\\d+\\s+(\\d+\\.\\d+\\.\\d+\\.\\d+)"));
        const QRegularExpressionMatch m = vlanRx.match(text);
        if (m.hasMatch())
            address = m.captured(1);
    }
    s.address = address.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

WebUiOffer webUiOffer(const WebServerState &state)
{
    WebUiOffer o;
    if (!state.enabled) {
        o.toolTip = QStringLiteral("HTTP/HTTPS server is disabled on the switch");
        o.statusMessage =
            QStringLiteral("Web UI is disabled. Enable with: ip http server / ip http secure-server");
        return o;
    }
    if (state.address.isEmpty()) {
        o.toolTip = QStringLiteral(
            "Web server is active but switch IP unknown \u2014 enter IP in SNMP Monitor tab");
        o.statusMessage = QStringLiteral(
            "Web UI active but IP unknown. Set switch IP in SNMP Monitor tab, then re-query.");
        return o;
    }
    const QString scheme = state.https ? QStringLiteral("https") : QStringLiteral("http");
    o.buttonEnabled = true;
    o.actionEnabled = true;
    o.url = scheme + QStringLiteral("://") + state.address;
    o.toolTip = QStringLiteral("Open %1 in browser (%2 active)")
                    .arg(o.url, state.https ? QStringLiteral("HTTPS") : QStringLiteral("HTTP"));
    o.statusMessage = QStringLiteral("Web UI detected: %1").arg(o.url);
    return o;
}

} // namespace ShowOutputParser
