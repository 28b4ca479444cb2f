// The show-output readers and the prompt test on switch output as an IE3300 prints it
// (tests/fixtures/show), including the cases that fool a word search.

#include "console/prompt.h"
#include "console/showparser.h"
#include "testmain.h"

#include <QFile>
#include <QTest>

#include <random>

using namespace ShowOutputParser;

namespace {

// Reads one captured output as UTF-8. The file is opened without QIODevice::Text, so its line
// endings arrive as stored. A missing file ends the whole run through qFatal: this is also called
// from the _data slots, where going on with an empty text would produce rows that test nothing.
QString fixture(const QString &name)
{
    QFile f(kestrune::testkit::testsDir() + QStringLiteral("/fixtures/show/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

// Turns the LF text of a fixture into what a console sends. The parameter is a copy, so the
// caller's text stays as it was and a test can use both forms. The replacement does not look for
// an existing carriage return: "\r\n" would become "\r\r\n".
QString crlf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Every panel port as the panel builds it, but with state and VLAN no line would give,
// so a field the text leaves alone is visible.
QMap<int, PortConfig> markedPorts()
{
    // The mode is not marked. It stays as panelPortRecord() sets it, which is why the tables below
    // expect "access" for a line that gives no mode.
    QMap<int, PortConfig> ports;
    for (int p = 1; p <= kPanelPortCount; ++p) {
        PortConfig c = panelPortRecord(p);
        c.status = PortStatus::Unknown;
        c.vlan = QStringLiteral("77");
        ports.insert(p, c);
    }
    return ports;
}

// A record with every field set, as a panel holds it after earlier reads.
SwitchInfo filledInfo()
{
    // The "old-" texts and the numbers 55, 44 and 33 come back as expected values in the rows
    // below, where they mean that the reader left the field alone. Changing one here means
    // changing those rows too.
    SwitchInfo i;
    i.hostname = QStringLiteral("old-host");
    i.model = QStringLiteral("old-model");
    i.serialNumber = QStringLiteral("old-serial");
    i.unitSerial = QStringLiteral("DRVN-OLD");
    i.iosVersion = QStringLiteral("old-version");
    i.uptime = QStringLiteral("old-uptime");
    i.managementIp = QStringLiteral("10.0.0.1");
    i.defaultGateway = QStringLiteral("10.0.0.254");
    i.cpuUsage = 55.0;
    i.memoryUsage = 44.0;
    i.temperature = 33.0;
    i.powerStatus = QStringLiteral("old-power");
    i.totalPorts = 27;
    i.activePorts = 9;
    return i;
}

// Lets a data row pick the field it checks by name. Numbers come back as text so that one return
// type serves all of them. An unknown name stops the run, so a misspelt row cannot pass by
// comparing two empty strings.
QString field(const SwitchInfo &i, const QString &name)
{
    if (name == QLatin1String("hostname")) return i.hostname;
    if (name == QLatin1String("model")) return i.model;
    if (name == QLatin1String("serialNumber")) return i.serialNumber;
    if (name == QLatin1String("unitSerial")) return i.unitSerial;
    if (name == QLatin1String("iosVersion")) return i.iosVersion;
    if (name == QLatin1String("uptime")) return i.uptime;
    if (name == QLatin1String("powerStatus")) return i.powerStatus;
    if (name == QLatin1String("temperature")) return QString::number(i.temperature);
    if (name == QLatin1String("cpuUsage")) return QString::number(i.cpuUsage);
    qFatal("unknown field %s", qPrintable(name));
}

// Every field of a record, so one comparison shows that nothing else changed.
QStringList allFields(const SwitchInfo &i)
{
    // Numbers are turned into text so that a single QStringList comparison covers the record and a
    // failure shows the index that differs. A field added to SwitchInfo has to be added here as
    // well, or a reader that changes it goes unnoticed.
    return {i.hostname, i.model, i.serialNumber, i.unitSerial, i.iosVersion, i.uptime,
            i.managementIp, i.defaultGateway, QString::number(i.cpuUsage),
            QString::number(i.memoryUsage), QString::number(i.temperature), i.powerStatus,
            QString::number(i.totalPorts), QString::number(i.activePorts)};
}

// The column positions matter, not just the words: Name starts at column 13, Status at 32 and Vlan
// at 45. The rows built in singleLines_data() are padded to the same positions.
const QString kHeader = QStringLiteral(
    "Port         Name               Status       Vlan       Duplex  Speed Type\n");

} // namespace

// Qt Test runs the private slots in the order they are declared and calls each test once per row
// of the slot with the same name plus "_data". A renamed test therefore needs its data slot
// renamed with it. The tests share no members, so any of them can be run alone.
class ShowParserTest : public QObject
{
    Q_OBJECT
private slots:
    void promptLine_data();
    void promptLine();
    void endsWithPrompt_data();
    void endsWithPrompt();
    void everyFixtureEndsAtItsPrompt();

    void readers_data();
    void readers();

    void interfaceTable_data();
    void interfaceTable();
    void interfaceTableChangesNothingElse();
    void otherPortTables_data();
    void otherPortTables();
    void headerlessLines_data();
    void headerlessLines();
    void singleLines_data();
    void singleLines();

    void version();
    void versionLines_data();
    void versionLines();
    void cpu_data();
    void cpu();
    void environment_data();
    void environment();
    void unitSerial_data();
    void unitSerial();
    void httpServer_data();
    void httpServer();
    void webUiOffer_data();
    void webUiOffer();

    void refreshBufferFillsTheRecord();
    void cutAnywhereNeverBreaks();
};

void ShowParserTest::promptLine_data()
{
    // Column names and types have to match the QFETCH lines of the test exactly. They are looked
    // up at run time, so a mismatch shows up as a failing run and not as a compile error.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("privileged") << "DRV-IE3300#" << true;
    QTest::newRow("user mode") << "Switch>" << true;
    // Blanks and a carriage return after the closing sign are accepted, while the row with a
    // leading blank further down is refused: a prompt has to start at the beginning of its line.
    QTest::newRow("trailing blanks") << "Switch# \r" << true;
    QTest::newRow("config mode") << "sw-1.lab(config-if)#" << true;
    QTest::newRow("empty mode brackets") << "Switch()#" << true;
    // A line of '#' ends in a prompt sign but has no host name before it. The same rule refuses
    // the bare "#" below, and it keeps a login banner from being taken for the end of an output.
    QTest::newRow("hash banner") << "##########" << false;
    QTest::newRow("command after prompt") << "Switch#show version" << false;
    QTest::newRow("description with hash") << "Gi1/7        Cab#3 camera" << false;
    QTest::newRow("word with hash") << "Cab#3" << false;
    QTest::newRow("username") << "Username:" << false;
    QTest::newRow("password") << "Password: " << false;
    QTest::newRow("pager") << " --More-- " << false;
    QTest::newRow("bare hash") << "#" << false;
    // The text before the sign has to be one word. This is also what refuses the 60000-character
    // line in endsWithPrompt_data(), which ends in " #".
    QTest::newRow("blank in name") << "my switch#" << false;
    QTest::newRow("unclosed bracket") << "Switch(config#" << false;
    QTest::newRow("leading blank") << " Switch#" << false;
    QTest::newRow("empty") << "" << false;
}

void ShowParserTest::promptLine()
{
    QFETCH(QString, line);
    QFETCH(bool, prompt);
    QCOMPARE(ConsolePrompt::isPromptLine(line), prompt);
}

void ShowParserTest::endsWithPrompt_data()
{
    // These rows are whole buffers. What counts is the last line as a terminal would show it,
    // after backspaces and carriage returns have done their work, and not the raw characters at
    // the end.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("output then prompt")
        << "CPU utilization for five seconds: 7%/0%\r\nDRV-IE3300#" << true;
    // After the line feed the current line is empty, so a prompt further up no longer counts, even
    // though it is the last text in the buffer.
    QTest::newRow("prompt then line feed") << "DRV-IE3300#\r\n" << false;
    QTest::newRow("hash in a description, no prompt")
        << "Port    Name\r\nGi1/7   Cab#3 camera   connected\r\n" << false;
    // The '#' is the very last character here, as when a buffer is cut right behind it. The line
    // is still refused because of the blanks in " description Cab#".
    QTest::newRow("description ending in hash")
        << "interface Gi1/7\r\n description Cab#" << false;
    QTest::newRow("banner before login") << "##########\r\n\r\nUsername: " << false;
    QTest::newRow("echo being typed") << "\r\nDRV-IE3300#show ver" << false;
    // One character is typed and rubbed out: 's', a step back, a blank over it, another step back.
    // What is left on the line is the prompt with at most a blank behind it.
    QTest::newRow("typed then erased") << "\r\nDRV-IE3300#s\b \b" << true;
    // " --More-- " is 10 characters long, hence 10 backspaces, 10 blanks to cover it and 10
    // backspaces to return to column 0. The prompt is then written where the pager text stood.
    QTest::newRow("pager wiped before prompt")
        << QStringLiteral("Gi2/16 ...\r\n --More-- ") + QString(10, QLatin1Char('\b'))
               + QString(10, QLatin1Char(' ')) + QString(10, QLatin1Char('\b')) + "DRV-IE3300#"
        << true;
    // Six blanks, then a carriage return without a line feed: the prompt is written over the
    // blanks from column 0. Read as raw text, the line would start with blanks and be refused.
    QTest::newRow("carriage return redraw") << "\r\n      \rDRV-IE3300>" << true;
    QTest::newRow("long line without feed") << QString(60000, QLatin1Char('x')) + " #" << false;
    QTest::newRow("empty") << "" << false;
}

void ShowParserTest::endsWithPrompt()
{
    QFETCH(QString, text);
    QFETCH(bool, prompt);
    QCOMPARE(ConsolePrompt::endsWithPrompt(text), prompt);
}

void ShowParserTest::everyFixtureEndsAtItsPrompt()
{
    // The buffer is handed over at the closing prompt only, never at a '#' inside the
    // output, so each table reaches the readers whole.
    const QStringList names = {QStringLiteral("interfaces_status.txt"),
                               QStringLiteral("show_version.txt"),
                               QStringLiteral("show_processes_cpu.txt"),
                               QStringLiteral("show_environment_all.txt"),
                               QStringLiteral("show_ip_http_server_status.txt"),
                               QStringLiteral("show_banner_motd.txt"),
                               QStringLiteral("show_interfaces_trunk.txt"),
                               QStringLiteral("show_interfaces_counters.txt")};
    for (const QString &name : names) {
        const QString text = crlf(fixture(name));
        QVERIFY2(ConsolePrompt::endsWithPrompt(text), qPrintable(name));
        // Drops the last line, which is the prompt just checked, and keeps the line feed before
        // it. What remains is pure output, and no part of it may count as finished.
        const QString withoutPrompt = text.left(text.lastIndexOf(QLatin1Char('\n')) + 1);
        // Tries the cuts at 1, 8, 15 and so on, as if the serial data had stopped there. A step of
        // 7 keeps the run short and still lands at varying places in the lines, between '\r' and
        // '\n' too.
        for (qsizetype cut = 1; cut < withoutPrompt.size(); cut += 7)
            QVERIFY2(!ConsolePrompt::endsWithPrompt(withoutPrompt.left(cut)),
                     qPrintable(name + QStringLiteral(" cut at ") + QString::number(cut)));
    }
}

void ShowParserTest::readers_data()
{
    // The expected readers are a set of flags kept as an int. UnitSerial is in every row, even
    // where the text holds no serial number, because that reader is asked for any buffer and finds
    // out for itself whether there is something to store.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("readers");
    QTest::newRow("interfaces status") << fixture("interfaces_status.txt")
                                       << int(InterfaceStatus | UnitSerial);
    QTest::newRow("version") << fixture("show_version.txt") << int(Version | UnitSerial);
    QTest::newRow("cpu") << fixture("show_processes_cpu.txt") << int(Cpu | UnitSerial);
    QTest::newRow("environment") << fixture("show_environment_all.txt")
                                 << int(Environment | UnitSerial);
    QTest::newRow("http server") << fixture("show_ip_http_server_status.txt")
                                 << int(HttpServer | UnitSerial);
    QTest::newRow("banner") << fixture("show_banner_motd.txt") << int(UnitSerial);
    // Both header words of the port table are present, but no interface name is. The words alone
    // must not call the port reader.
    QTest::newRow("Port and Status without an interface")
        << "Port-security Status: on" << int(UnitSerial);
    // Upper case is enough to call the environment reader, but that reader then takes no
    // temperature from such a line; environment_data() has the matching row.
    QTest::newRow("upper-case temperature only") << "SYSTEM TEMPERATURE is OK"
                                                 << int(Environment | UnitSerial);
    // Holds the words the readers look for, each in the wrong case. If one of the searches ignored
    // case, its flag would show up beside UnitSerial.
    QTest::newRow("words are case-sensitive")
        << "port status gi1/3 cisco ios UPTIME IS cpu Utilization temperature http SERVER status"
        << int(UnitSerial);
    // The flags add up: one buffer can hold the answers to several commands, and a reader is not
    // left out because another one matched first.
    QTest::newRow("two outputs in one buffer")
        << fixture("show_processes_cpu.txt") + "\n" + fixture("show_version.txt")
        << int(Version | Cpu | UnitSerial);
}

void ShowParserTest::readers()
{
    QFETCH(QString, text);
    QFETCH(int, readers);
    QCOMPARE(int(readersFor(text)), readers);
}

void ShowParserTest::interfaceTable_data()
{
    // The port column is the number on the panel, not the number in the interface name: Gi1/3 is
    // panel port 12 and Gi1/8 is panel port 1. Together the rows cover the 26 wired ports and port
    // 3.
    QTest::addColumn<int>("port");
    QTest::addColumn<PortStatus>("status");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("vlan");
    // Records start Unknown with VLAN 77: a 77 below means the line left the VLAN alone.
    const auto D = PortStatus::Down, C = PortStatus::Connected, E = PortStatus::Error,
               X = PortStatus::Disabled;
    // A trunk line sets the mode, but its Vlan cell holds the word "trunk" and no number, so the
    // VLAN known before is kept. The routed port below follows the same rule.
    QTest::newRow("Te1/1 trunk keeps its VLAN") << 26 << C << "trunk" << "77";
    QTest::newRow("Te1/2 empty cage, Not Present") << 27 << D << "access" << "1";
    QTest::newRow("Gi1/3 access 10") << 12 << C << "access" << "10";
    // The description says "connected" and the Status column says "disabled". The column has to
    // win, so a search for the first status word in the line would fail here. Gi1/6 is the reverse
    // case.
    QTest::newRow("Gi1/4 disabled, described connected") << 2 << X << "access" << "10";
    QTest::newRow("Gi1/5 trunk") << 25 << C << "trunk" << "77";
    QTest::newRow("Gi1/6 connected, described disabled") << 4 << C << "access" << "20";
    QTest::newRow("Gi1/7 hash in description") << 7 << C << "access" << "30";
    QTest::newRow("Gi1/8 notconnect") << 1 << D << "access" << "1";
    QTest::newRow("Gi1/9 err-disabled") << 8 << E << "access" << "10";
    QTest::newRow("Gi1/10 routed") << 11 << C << "routed" << "77";
    QTest::newRow("Gi2/1 notconnect") << 10 << D << "access" << "1";
    // The state becomes Down, and "access" is the mode the record had before, not one read from
    // the line. The untouched VLAN 77 shows that such a line gives neither mode nor VLAN.
    QTest::newRow("Gi2/2 suspended: no mode") << 15 << D << "access" << "77";
    QTest::newRow("Gi2/3 monitoring: no mode") << 5 << D << "access" << "77";
    // The word in the Vlan column is stored as it stands, so the VLAN field is not sure to be a
    // number.
    QTest::newRow("Gi2/4 unassigned") << 9 << D << "access" << "unassigned";
    QTest::newRow("Gi2/5") << 17 << C << "access" << "40";
    QTest::newRow("Gi2/6 disabled") << 13 << X << "access" << "1";
    QTest::newRow("Gi2/7 trunk") << 6 << C << "trunk" << "77";
    QTest::newRow("Gi2/8") << 16 << D << "access" << "1";
    QTest::newRow("Gi2/9 hash in description") << 20 << C << "access" << "50";
    QTest::newRow("Gi2/10") << 18 << D << "access" << "1";
    QTest::newRow("Gi2/11") << 21 << C << "access" << "60";
    QTest::newRow("Gi2/12 described not connected") << 14 << D << "access" << "1";
    QTest::newRow("Gi2/13") << 19 << C << "access" << "1";
    QTest::newRow("Gi2/14 inactive: no mode") << 24 << D << "access" << "77";
    QTest::newRow("Gi2/15 described err-disabled") << 23 << C << "access" << "70";
    QTest::newRow("Gi2/16") << 22 << C << "access" << "100";
    QTest::newRow("port 3 is never touched") << 3 << PortStatus::Unknown << "access" << "77";
}

void ShowParserTest::interfaceTable()
{
    QFETCH(int, port);
    QFETCH(PortStatus, status);
    QFETCH(QString, mode);
    QFETCH(QString, vlan);

    const QString lf = fixture("interfaces_status.txt");
    // The same table as the console sends it, and once with the pager's wipe in front of
    // a line (the session had no "terminal length 0" yet).
    const QString wipe = QStringLiteral(" --More-- ") + QString(10, QLatin1Char('\b'))
                         + QString(10, QLatin1Char(' ')) + QString(10, QLatin1Char('\b'));
    QString paged = crlf(lf);
    // The blank after "Gi2/1" keeps Gi2/10 to Gi2/16 out of the match. The wipe goes behind the
    // line feed, so its backspaces act on the same line as the interface name.
    paged.replace(QStringLiteral("\nGi2/1 "), QStringLiteral("\n") + wipe + "Gi2/1 ");
    // If the fixture changed and "Gi2/1 " were no longer at the start of a line, replace() would
    // do nothing and the paged case would silently repeat the plain one.
    QVERIFY(paged.contains(wipe));

    for (const QString &text : {lf, crlf(lf), paged}) {
        const QMap<int, PortConfig> ports = applyInterfaceStatus(markedPorts(), text);
        // Applying a table updates the records that are there; it neither adds nor removes a port.
        QCOMPARE(ports.size(), kPanelPortCount);
        const PortConfig &c = ports.value(port);
        QCOMPARE(c.status, status);
        QCOMPARE(c.mode, mode);
        QCOMPARE(c.vlan, vlan);
    }
}

void ShowParserTest::interfaceTableChangesNothingElse()
{
    const QList<InterfaceStatusLine> lines = parseInterfaceStatus(fixture("interfaces_status.txt"));
    QCOMPARE(lines.size(), 26); // every wired port once; Ap1/1 has none
    // First and last line together show that the lines come back in the order of the output, not
    // sorted by panel port: Te1/1 is port 26 and still comes first.
    QCOMPARE(lines.first().interfaceName, QStringLiteral("Te1/1"));
    QCOMPARE(lines.last().interfaceName, QStringLiteral("Gi2/16"));

    const QMap<int, PortConfig> before = markedPorts();
    const QMap<int, PortConfig> after = applyInterfaceStatus(before, fixture("interfaces_status.txt"));
    for (int p = 1; p <= kPanelPortCount; ++p) {
        // Compares the fields that describe the socket itself. Status, mode and VLAN are left out
        // because they are meant to change; interfaceTable() checks those.
        PortConfig a = after.value(p);
        const PortConfig &b = before.value(p);
        QCOMPARE(a.portNumber, b.portNumber);
        QCOMPARE(a.type, b.type);
        QCOMPARE(a.speed, b.speed);
        QCOMPARE(a.interfaceName, b.interfaceName);
        QCOMPARE(a.panelLabel, b.panelLabel);
        QCOMPARE(a.connector, b.connector);
        QCOMPARE(a.isLan, b.isLan);
        QCOMPARE(a.notConnected, b.notConnected);
    }
}

// "show interfaces trunk" has "Port" and "Status" in its header and interface lines below
// it, but no port state: neither alone nor next to a status table may it set any port.
void ShowParserTest::otherPortTables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readsPorts");
    const QString status = fixture("interfaces_status.txt");
    const QString trunk = fixture("show_interfaces_trunk.txt");
    const QString counters = fixture("show_interfaces_counters.txt");
    QTest::newRow("show interfaces trunk") << trunk << false;
    QTest::newRow("show interfaces counters") << counters << false;
    QTest::newRow("show interfaces status") << status << true;
    // With two tables in one buffer the order matters: the trunk lines must not be read under the
    // header of the status table before them, and a foreign table in front must not hide the
    // status header behind it.
    QTest::newRow("status, then trunk") << status + trunk << true;
    QTest::newRow("trunk, then status") << trunk + status << true;
    QTest::newRow("counters, then status") << counters + status << true;
}

void ShowParserTest::otherPortTables()
{
    QFETCH(QString, text);
    QFETCH(bool, readsPorts);
    for (const QString &t : {text, crlf(text)}) {
        QCOMPARE(readersFor(t).testFlag(InterfaceStatus), readsPorts);
        // What the status table alone gives, or nothing at all.
        const QMap<int, PortConfig> expected = readsPorts
            ? applyInterfaceStatus(markedPorts(), fixture("interfaces_status.txt"))
            : markedPorts();
        const QMap<int, PortConfig> ports = applyInterfaceStatus(markedPorts(), t);
        for (int p = 1; p <= kPanelPortCount; ++p) {
            // Built for the failure message: the comparisons run in a loop, and without the number
            // a failure would not tell which port differs.
            const QByteArray where = "port " + QByteArray::number(p);
            QVERIFY2(ports.value(p).status == expected.value(p).status, where.constData());
            QVERIFY2(ports.value(p).mode == expected.value(p).mode, where.constData());
            QVERIFY2(ports.value(p).vlan == expected.value(p).vlan, where.constData());
        }
    }
}

void ShowParserTest::headerlessLines_data()
{
    // Without a header there are no columns to go by, so the lines are read by their words. As
    // before, 77 and "access" can be what the record held already.
    QTest::addColumn<int>("port");
    QTest::addColumn<PortStatus>("status");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("vlan");
    // "Connected" with a capital gives the state, but mode and VLAN stay as they were. The
    // lower-case word is the one that lets the word after it be read as a VLAN.
    QTest::newRow("capitalised Connected: state only") << 20 << PortStatus::Connected << "access" << "77";
    QTest::newRow("TRUNK in capitals") << 6 << PortStatus::Connected << "trunk" << "77";
    QTest::newRow("Routed in any case") << 11 << PortStatus::Connected << "routed" << "77";
    // A line that names a panel port but has no known status word still counts as read, and the
    // port goes to Down instead of staying Unknown.
    QTest::newRow("unknown status is Down") << 15 << PortStatus::Down << "access" << "77";
    QTest::newRow("unassigned") << 9 << PortStatus::Down << "access" << "unassigned";
}

void ShowParserTest::headerlessLines()
{
    QFETCH(int, port);
    QFETCH(PortStatus, status);
    QFETCH(QString, mode);
    QFETCH(QString, vlan);
    const QString text = fixture("interfaces_status_headerless.txt");
    // Gi1/1, Te1/3, Fa0/1, Gi1/0/8 and Ap1/1 name no panel port.
    QCOMPARE(parseInterfaceStatus(text).size(), 5);
    const PortConfig c = applyInterfaceStatus(markedPorts(), crlf(text)).value(port);
    QCOMPARE(c.status, status);
    QCOMPARE(c.mode, mode);
    QCOMPARE(c.vlan, vlan);
}

void ShowParserTest::singleLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port"); // 0: the text gives no line at all
    QTest::addColumn<PortStatus>("status");
    QTest::addColumn<QString>("mode"); // empty: none given
    QTest::addColumn<QString>("vlan");

    // The cells filled in are 19, 13 and 9 characters wide. They start at columns 13, 32 and 45,
    // right under Name, Status and Vlan of kHeader.
    const QString row = QStringLiteral(
        "Gi1/3        %1%2%3  a-full a-1000 10/100/1000BaseTX\n");
    // leftJustified() pads but does not cut, so a description longer than 19 characters would push
    // the status out of its column and test something else.
    auto line = [&row](const QString &name, const QString &status, const QString &vlan) {
        return row.arg(name.leftJustified(19), status.leftJustified(13), vlan.leftJustified(9));
    };
    const auto C = PortStatus::Connected, D = PortStatus::Down, X = PortStatus::Disabled;

    QTest::newRow("header: capitalised Connected gives state only")
        << kHeader + line("", "Connected", "10") << 12 << C << "" << "";
    QTest::newRow("header: Trunk in any case")
        << kHeader + line("", "connected", "Trunk") << 12 << C << "trunk" << "";
    // The same description that misleads the word reading in the next row does no harm here,
    // because the header says where the status stands.
    QTest::newRow("header: description full of status words")
        << kHeader + line("connected disabled", "disabled", "10") << 12 << X << "access" << "10";
    // Shows the limit of reading by words: the first status word is the "connected" of the
    // description, and the word after it, "to", is taken as the VLAN. With a header in front the
    // line would give "disabled" and VLAN 10.
    QTest::newRow("no header: read by its words")
        << line("connected to PLC", "disabled", "10") << 12 << C << "access" << "to";
    QTest::newRow("header: suspended leaves mode alone")
        << kHeader + line("", "suspended", "1") << 12 << D << "" << "";
    // A connected port with an empty Vlan cell gives no mode either: "access" is concluded from a
    // VLAN being there, not from the state.
    QTest::newRow("header: empty Vlan column gives no mode")
        << kHeader + line("", "connected", "") << 12 << C << "" << "";
    // Header and line are both moved by two blanks. The columns are taken from where the header
    // words stand, so the table need not start at the left edge.
    QTest::newRow("header indented with the table")
        << "  " + kHeader + "  " + line("x", "err-disabled", "5") << 12 << PortStatus::Error
        << "access" << "5";
    // Here the Reason column stands where Vlan would be. "bpduguard" must not end up as a VLAN,
    // and without a VLAN there is no mode, unlike the err-disabled row above with its 5.
    QTest::newRow("err-disabled table: no Vlan column")
        << "Port         Name               Status       Reason               Err-disabled Vlans\n"
           "Gi1/3                           err-disabled bpduguard\n"
        << 12 << PortStatus::Error << "" << "";
    // At the Status column of the header this line has "10/100/1000BaseTX" or blanks, not a
    // status. It is then read by its words: "connected", followed by 10 as the VLAN.
    QTest::newRow("line shifted off the header's columns reads by words")
        << kHeader + "Gi1/3 connected 10 a-full a-1000 10/100/1000BaseTX\n" << 12 << C
        << "access" << "10";
    // Under the old header this line would read "disabled", VLAN 10.
    QTest::newRow("the prompt ends the table")
        << kHeader + "DRV-IE3300#\n" + line("connected 5", "disabled", "10") << 12 << C
        << "access" << "5";
    // A line cut off after the name still counts as a line for port 12, with state Down and no
    // mode or VLAN.
    QTest::newRow("Gi1/3 alone") << "Gi1/3" << 12 << D << "" << "";
    // In the rows with port 0 the status, mode and VLAN are fillers; the test returns before it
    // would compare them.
    QTest::newRow("unmapped Gi1/1") << kHeader + line("", "connected", "1").replace("Gi1/3", "Gi1/1")
                                    << 0 << D << "" << "";
    // "Gi1/3 " and "Gi1/30" are both six characters, so the columns stay in place and the name is
    // the one thing that differs.
    QTest::newRow("Gi1/30 is not Gi1/3")
        << kHeader + line("", "connected", "1").replace("Gi1/3 ", "Gi1/30") << 0 << D << "" << "";
    QTest::newRow("lower-case name") << "gi1/3   connected   10\n" << 0 << D << "" << "";
    QTest::newRow("header alone") << kHeader << 0 << D << "" << "";
    QTest::newRow("dashes") << "------------\n" << 0 << D << "" << "";
}

void ShowParserTest::singleLines()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QFETCH(PortStatus, status);
    QFETCH(QString, mode);
    QFETCH(QString, vlan);
    const QList<InterfaceStatusLine> lines = parseInterfaceStatus(text);
    // An unmapped or unreadable line gives no entry at all, not an entry with port 0.
    if (port == 0) {
        QVERIFY(lines.isEmpty());
        return;
    }
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().port, port);
    QCOMPARE(lines.first().status, status);
    QCOMPARE(lines.first().mode, mode);
    QCOMPARE(lines.first().vlan, vlan);
}

void ShowParserTest::version()
{
    const SwitchInfo before = filledInfo();
    for (const QString &text : {fixture("show_version.txt"), crlf(fixture("show_version.txt"))}) {
        const SwitchInfo i = parseVersionOutput(text, before);
        QCOMPARE(i.hostname, QStringLiteral("DRV-IE3300"));
        QCOMPARE(i.model, QStringLiteral("IE-3300-8T2X"));
        QCOMPARE(i.serialNumber, QStringLiteral("FDO2339J0AB"));
        // Both version lines name it; the later one, of the IOS line, wins.
        QCOMPARE(i.iosVersion, QStringLiteral("17.6.4"));
        QCOMPARE(i.uptime, QStringLiteral("3 weeks, 2 days, 4 hours, 17 minutes"));

        // Puts the five fields this reader may set back to their old values. If the record then
        // equals the one passed in, nothing else was touched. The CPU and environment tests use
        // the same method.
        SwitchInfo rest = i;
        rest.hostname = before.hostname;
        rest.model = before.model;
        rest.serialNumber = before.serialNumber;
        rest.iosVersion = before.iosVersion;
        rest.uptime = before.uptime;
        QCOMPARE(allFields(rest), allFields(before));
    }
    // Nothing in the text: the record comes back as it was.
    QCOMPARE(allFields(parseVersionOutput(QStringLiteral("garbage\n"), before)), allFields(before));
}

void ShowParserTest::versionLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("XE version up to the comma")
        << "Cisco IOS XE Software, Version 17.06.04, RELEASE" << "iosVersion" << "17.06.04";
    // "Version" alone is not enough: the boot loader names a version too, and taking it would
    // replace the number of the running software.
    QTest::newRow("version without Cisco IOS") << "BOOTLDR: System Bootstrap, Version 17.6.1r"
                                               << "iosVersion" << "old-version";
    QTest::newRow("model number") << "Model Number                       : IE-3300-8P2S"
                                  << "model" << "IE-3300-8P2S";
    QTest::newRow("ESS model word") << "cisco ESS-3300-CON (ARM64) processor" << "model"
                                    << "ESS-3300-CON";
    QTest::newRow("model in lower case") << "cisco ie-3300-8t2x (ARM64)" << "model" << "ie-3300-8t2x";
    QTest::newRow("Catalyst IE3300") << "Cisco Catalyst IE3300 Rugged Series" << "model"
                                     << "Catalyst IE3300";
    // "IEM-3300-16T" is close to a switch model but names an expansion module, so the old model
    // stays. The motherboard serial number and the control processor uptime below are similar
    // lines that must not be taken.
    QTest::newRow("expansion module is no model")
        << "Daughterboard Product Number       : IEM-3300-16T" << "model" << "old-model";
    QTest::newRow("system serial") << "System Serial Number               : FDO2339J0AB"
                                   << "serialNumber" << "FDO2339J0AB";
    QTest::newRow("processor board id") << "Processor board ID FDO1111X2Y3" << "serialNumber"
                                        << "FDO1111X2Y3";
    QTest::newRow("motherboard serial is not it")
        << "Motherboard Serial Number          : FOC23380ABC" << "serialNumber" << "old-serial";
    QTest::newRow("uptime") << "Switch uptime is 1 day, 2 hours, 3 minutes" << "uptime"
                            << "1 day, 2 hours, 3 minutes";
    QTest::newRow("control processor uptime is not it")
        << "Uptime for this control processor is 4 hours" << "uptime" << "old-uptime";
    QTest::newRow("user prompt") << "Line-4_sw>" << "hostname" << "Line-4_sw";
    // The brackets of a configuration mode keep this line from giving a host name, although
    // isPromptLine() accepts it as a prompt.
    QTest::newRow("config prompt gives no host") << "Switch(config)#" << "hostname" << "old-host";
}

void ShowParserTest::versionLines()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(QString, value);
    // The leading "::" is needed: the local QString named field hides the helper function of the
    // same name.
    QCOMPARE(::field(parseVersionOutput(line + "\r\n", filledInfo()), field), value);
}

void ShowParserTest::cpu_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("cpu");
    QTest::newRow("fixture") << fixture("show_processes_cpu.txt") << true << 7.0;
    // Four percentages stand in the line, and the one wanted is the first, the total over five
    // seconds: 93, not the 12 behind the slash or one of the longer averages.
    QTest::newRow("busy") << "CPU utilization for five seconds: 93%/12%; one minute: 40%; five minutes: 20%"
                          << true << 93.0;
    // The echoed command contains "CPU" and even a prompt, but no reading. The result has to be
    // empty, so that the caller can tell "nothing read" from a load of 0.
    QTest::newRow("echo only") << "DRV-IE3300#show processes cpu | include CPU\r\nDRV-IE3300#"
                               << false << 55.0;
    QTest::newRow("no number") << "CPU utilization for five seconds: n/a" << false << 55.0;
}

void ShowParserTest::cpu()
{
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QFETCH(double, cpu);
    const std::optional<SwitchInfo> i = parseCpuOutput(crlf(text), filledInfo());
    QCOMPARE(i.has_value(), stored);
    // Without a result there is no record to compare. The 55.0 in those rows is just the old value
    // and is not looked at.
    if (i) {
        QCOMPARE(i->cpuUsage, cpu);
        SwitchInfo rest = *i;
        rest.cpuUsage = filledInfo().cpuUsage;
        QCOMPARE(allFields(rest), allFields(filledInfo()));
    }
}

void ShowParserTest::environment_data()
{
    // 33.0 and "old-power" are the values of filledInfo(); in a row they mean that the text gave
    // nothing for that field.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<QString>("power");
    QTest::newRow("fixture") << fixture("show_environment_all.txt") << 41.0 << "OK";
    // One failed supply decides the result, even though the line of supply B, which is OK, comes
    // after it. Taking the last supply line would report "OK" here.
    QTest::newRow("supply A failed, B OK") << fixture("show_environment_all_pwr_failed.txt")
                                           << 47.5 << "FAILED";
    QTest::newRow("no blank before C") << "Temperature: 41C" << 41.0 << "old-power";
    QTest::newRow("below zero") << "System Temperature Value: -12 C" << -12.0 << "old-power";
    QTest::newRow("upper-case line gives no temperature") << "SYSTEM TEMPERATURE is 50 C"
                                                          << 33.0 << "old-power";
    // "CRITICAL" starts with the C that marks a temperature, but has no number before it, so it
    // must not be read as 0 degrees.
    QTest::newRow("no number before C") << "Temperature State: CRITICAL" << 33.0 << "old-power";
    QTest::newRow("Good supply") << "Power Supply 1: Good" << 33.0 << "OK";
    QTest::newRow("failed supply") << "PWR-B          DC     Failed" << 33.0 << "FAILED";
    // An empty slot is neither good nor failed. Reporting it as "FAILED" would raise a fault on a
    // switch that runs on one supply.
    QTest::newRow("absent supply changes nothing") << "PWR-B          DC     Not Present" << 33.0
                                                   << "old-power";
    QTest::newRow("upper-case POWER SUPPLY is not read") << "POWER SUPPLY A is DC OK" << 33.0
                                                         << "old-power";
}

void ShowParserTest::environment()
{
    QFETCH(QString, text);
    QFETCH(double, temperature);
    QFETCH(QString, power);
    const SwitchInfo i = parseEnvironmentOutput(crlf(text), filledInfo());
    QCOMPARE(i.temperature, temperature);
    QCOMPARE(i.powerStatus, power);
    SwitchInfo rest = i;
    rest.temperature = filledInfo().temperature;
    rest.powerStatus = filledInfo().powerStatus;
    QCOMPARE(allFields(rest), allFields(filledInfo()));
}

void ShowParserTest::unitSerial_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("serial"); // empty: nothing stored
    QTest::newRow("banner") << fixture("show_banner_motd.txt") << "DRVN-0042-A";
    QTest::newRow("with product word") << "Cabinet 2, Drovane S/N: DRVN-0042-A" << "DRVN-0042-A";
    // Two serials in one text: the first one counts. The missing blank after "S/N:" in front of it
    // is accepted as well.
    QTest::newRow("first in the text") << "S/N:DRVN-1\nS/N: DRVN-2" << "DRVN-1";
    QTest::newRow("no DRVN prefix") << "*        S/N: 12345" << "";
    QTest::newRow("lower-case prefix") << "S/N: drvn-1" << "";
    // The version output has serial numbers of its own, but none with the DRVN prefix, so it must
    // not overwrite the unit serial.
    QTest::newRow("version output") << fixture("show_version.txt") << "";
}

void ShowParserTest::unitSerial()
{
    QFETCH(QString, text);
    QFETCH(QString, serial);
    // The same row goes through both functions: unitSerialIn() gets the text as written and
    // returns an empty string if there is none, while parseUnitSerial() gets it with CRLF and
    // returns no record then.
    QCOMPARE(unitSerialIn(text), serial);
    const std::optional<SwitchInfo> i = parseUnitSerial(crlf(text), filledInfo());
    QCOMPARE(i.has_value(), !serial.isEmpty());
    if (i)
        QCOMPARE(i->unitSerial, serial);
}

void ShowParserTest::httpServer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("snmpHost");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("address");
    // HTTP is off in this output and enabled is still expected to be true: it stands for either of
    // the two servers, and https tells that the secure one is on.
    QTest::newRow("HTTP off, HTTPS on") << fixture("show_ip_http_server_status.txt")
                                        << "192.168.1.10" << true << true << "192.168.1.10";
    // The word "enabled" in the client authentication line must not be taken for the state of a
    // server.
    QTest::newRow("both off, client authentication on")
        << fixture("show_ip_http_server_status_disabled.txt") << "192.168.1.10" << false << false
        << "192.168.1.10";
    QTest::newRow("HTTP only") << fixture("show_ip_http_server_status_http.txt") << "" << true
                               << false << "";
    // The host is taken from a text field as typed: the blanks around it are removed and the
    // commas become dots, so " 10,1,2,3 " gives 10.1.2.3.
    QTest::newRow("host typed with commas") << "HTTP server status: Enabled" << " 10,1,2,3 "
                                            << true << false << "10.1.2.3";
    // With no host given, the address comes from the Vlan line of the output. The next row shows
    // that a given host goes before it.
    QTest::newRow("address from a Vlan line")
        << "HTTP server status: enabled\nVlan1                  172.16.5.20     YES NVRAM  up  up"
        << "" << true << false << "172.16.5.20";
    QTest::newRow("SNMP host wins over the Vlan line")
        << "HTTP server status: Enabled\nVlan1   172.16.5.20   YES" << "10.9.9.9" << true << false
        << "10.9.9.9";
}

void ShowParserTest::httpServer()
{
    QFETCH(QString, text);
    QFETCH(QString, snmpHost);
    QFETCH(bool, enabled);
    QFETCH(bool, https);
    QFETCH(QString, address);
    const WebServerState s = parseHttpServerStatus(crlf(text), snmpHost);
    QCOMPARE(s.enabled, enabled);
    QCOMPARE(s.https, https);
    QCOMPARE(s.address, address);
}

void ShowParserTest::webUiOffer_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("status");
    QTest::newRow("off") << false << false << "10.0.0.1" << false
                         << "HTTP/HTTPS server is disabled on the switch"
                         << "Web UI is disabled. Enable with: ip http server / ip http secure-server";
    // The https flag picks the scheme of the address as well as the word in the tool tip; the http
    // row differs from this one in nothing else.
    QTest::newRow("https") << true << true << "10.0.0.1" << true
                           << "Open https://10.0.0.1 in browser (HTTPS active)"
                           << "Web UI detected: https://10.0.0.1";
    QTest::newRow("http") << true << false << "10.0.0.1" << true
                          << "Open http://10.0.0.1 in browser (HTTP active)"
                          << "Web UI detected: http://10.0.0.1";
    // The three escaped bytes are a dash in UTF-8, so the text has to go through fromUtf8() to
    // compare equal. A running server is still not usable here, because there is no address to
    // open.
    QTest::newRow("no address") << true << true << "" << false
                                << QString::fromUtf8("Web server is active but switch IP unknown "
                                                     "\xe2\x80\x94 enter IP in SNMP Monitor tab")
                                << "Web UI active but IP unknown. Set switch IP in SNMP Monitor tab, then re-query.";
}

void ShowParserTest::webUiOffer()
{
    QFETCH(bool, enabled);
    QFETCH(bool, https);
    QFETCH(QString, address);
    QFETCH(bool, usable);
    QFETCH(QString, toolTip);
    QFETCH(QString, status);
    // The namespace has to be written out, since the test slot of the same name hides the
    // function. The braces fill WebServerState in the order enabled, https, address.
    const WebUiOffer o = ShowOutputParser::webUiOffer(WebServerState{enabled, https, address});
    // Button and menu action have to agree, and the address to open is empty exactly when they are
    // off, so a disabled offer carries no link.
    QCOMPARE(o.buttonEnabled, usable);
    QCOMPARE(o.actionEnabled, usable);
    QCOMPARE(o.toolTip, toolTip);
    QCOMPARE(o.statusMessage, status);
    QCOMPARE(o.url.isEmpty(), !usable);
}

void ShowParserTest::refreshBufferFillsTheRecord()
{
    // The five refresh answers arriving in one buffer, run in the readers' order.
    const QString text = crlf(fixture("show_version.txt") + "\n"
                              + fixture("interfaces_status.txt") + "\n"
                              + fixture("show_processes_cpu.txt") + "\n"
                              + fixture("show_environment_all.txt") + "\n"
                              + fixture("show_banner_motd.txt"));
    const Readers r = readersFor(text);
    // HttpServer is missing because its output is not part of a refresh. An extra flag here would
    // mean that one of the other outputs is mistaken for it.
    QCOMPARE(int(r), int(InterfaceStatus | Version | Cpu | Environment | UnitSerial));

    SwitchInfo info; // as a fresh panel holds it
    // Each reader gets the record the one before returned, so the fields add up. Passing a new
    // SwitchInfo to one of them would lose what was read before. The value() calls throw if a
    // reader finds nothing, which fails the test at that place.
    info = parseVersionOutput(text, info);
    info = parseCpuOutput(text, info).value();
    info = parseEnvironmentOutput(text, info);
    info = parseUnitSerial(text, info).value();
    QCOMPARE(info.hostname, QStringLiteral("DRV-IE3300"));
    QCOMPARE(info.model, QStringLiteral("IE-3300-8T2X"));
    QCOMPARE(info.serialNumber, QStringLiteral("FDO2339J0AB"));
    QCOMPARE(info.iosVersion, QStringLiteral("17.6.4"));
    QCOMPARE(info.cpuUsage, 7.0);
    QCOMPARE(info.temperature, 41.0);
    QCOMPARE(info.powerStatus, QStringLiteral("OK"));
    QCOMPARE(info.unitSerial, QStringLiteral("DRVN-0042-A"));
    // None of the readers above sets these two, so they still have the values of a new record; for
    // the memory that is -1 and not 0, which would look like a reading.
    QCOMPARE(info.managementIp, QString());
    QCOMPARE(info.memoryUsage, -1.0);

    const QMap<int, PortConfig> ports = applyInterfaceStatus(markedPorts(), text);
    // Panel port 2 is Gi1/4 and panel port 12 is Gi1/3. Two samples are enough to show that the
    // table is found between the other outputs.
    QCOMPARE(ports.value(2).status, PortStatus::Disabled);
    QCOMPARE(ports.value(12).vlan, QStringLiteral("10"));
}

void ShowParserTest::cutAnywhereNeverBreaks()
{
    // Buffers cut at arbitrary places and sprinkled with control bytes: the readers may
    // read less, but never crash, hang or invent a port outside the panel.
    std::mt19937 rng(20261221);
    const QString all = fixture("interfaces_status.txt") + fixture("show_version.txt")
                        + fixture("show_environment_all.txt")
                        + fixture("show_ip_http_server_status.txt") + fixture("show_banner_motd.txt");
    // Besides control bytes this holds the signs the readers go by: prompt endings, brackets, the
    // slash of interface names, the colon and the percent sign. Put in at random, they form
    // half-valid lines that plain garbage would not.
    const QString noise = QStringLiteral("\b\r\n\t #>()-:/%\x01\x7f");
    for (int round = 0; round < 300; ++round) {
        const int from = int(rng() % all.size());
        // A piece is 0 to 399 characters long and shorter near the end of the text, since mid()
        // stops there. Empty input is therefore among the cases.
        QString piece = all.mid(from, int(rng() % 400));
        // The "+ 1" allows a place behind the last character and also keeps the modulo from
        // dividing by zero when the piece is empty.
        for (int k = 0; k < 5; ++k)
            piece.insert(int(rng() % (piece.size() + 1)), noise.at(int(rng() % noise.size())));
        // The one result that is checked: callers use the number to find a panel port, so it has
        // to be in range and must not be the unwired one.
        for (const InterfaceStatusLine &l : parseInterfaceStatus(piece))
            QVERIFY(l.port >= 1 && l.port <= kPanelPortCount && l.port != kUnwiredPanelPort);
        // The results of these calls are dropped on purpose. With such input no value is right or
        // wrong; what counts is that each call returns.
        parseVersionOutput(piece, SwitchInfo());
        parseCpuOutput(piece, SwitchInfo());
        parseEnvironmentOutput(piece, SwitchInfo());
        parseHttpServerStatus(piece, QString());
        parseUnitSerial(piece, SwitchInfo());
        readersFor(piece);
        ConsolePrompt::endsWithPrompt(piece);
    }
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the moc output has to be
// included below it. Without that include the meta-object code of the class is missing and the
// program does not link.
KESTRUNE_TEST_MAIN(ShowParserTest)
#include "tst_showparser.moc"
