// The records, the front-panel numbering and the line builders, without widgets.
#include "panel/paneltext.h"
#include "panel/portcommands.h"
#include "panel/switchcommands.h"
#include "panel/switchtypes.h"
#include "testmain.h"

#include <QSet>

// Checks the functions that turn a switch interface name into a front-panel port number and back,
// build the default record of a port, and produce tile labels, tooltips, byte counts and the
// status after an edit. A slot whose name ends in _data fills a table, and the slot it is named
// after runs once per row, reading the columns with QFETCH. Column names and types must therefore
// agree in both slots of a pair. Nothing is shared between the tests, so their order does not
// matter.
class PanelTypesTest : public QObject
{
    Q_OBJECT
private slots:
    void mappingHoldsTheWiredInterfaces_data();
    void mappingHoldsTheWiredInterfaces();
    void mappingTableShape();
    void lookupMisses_data();
    void lookupMisses();
    void foldAndPortNumber_data();
    void foldAndPortNumber();
    void prefixSwap_data();
    void prefixSwap();
    void panelRecords_data();
    void panelRecords();
    void valueInitialisedRecord();
    void formatBytesSteps_data();
    void formatBytesSteps();
    void tileLabels_data();
    void tileLabels();
    void tooltipNumberingAndEscaping();
    void portStatusAfterEdit_data();
    void portStatusAfterEdit();
};

// port, short name, full name, label, connector
void PanelTypesTest::mappingHoldsTheWiredInterfaces_data()
{
    // The full interface name is not a column; the test derives it from the short one with
    // fullInterfaceName().
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("connector");
    // 26 rows for ports 1 to 27, because port 3 has no interface. Panel numbers do not follow
    // interface numbers: port 1 is Gi1/8 while port 12 is Gi1/3, so the pairs have to be listed
    // and cannot be computed.
    const struct { int port; const char *name; const char *label; const char *conn; } rows[] = {
        {1, "Gi1/8", "P1", "J2"},    {2, "Gi1/4", "P2", "J2"},    {4, "Gi1/6", "P4", "J2"},
        {5, "Gi2/3", "P5", "J2"},    {6, "Gi2/7", "P6", "J2"},    {7, "Gi1/7", "P7", "J2"},
        {8, "Gi1/9", "P8", "J2"},    {9, "Gi2/4", "P9", "J2"},    {10, "Gi2/1", "P10", "J2"},
        {11, "Gi1/10", "P11", "J2"}, {12, "Gi1/3", "P12", "J2"},  {13, "Gi2/6", "P13", "J3"},
        {14, "Gi2/12", "P14", "J3"}, {15, "Gi2/2", "P15", "J3"},  {16, "Gi2/8", "P16", "J3"},
        {17, "Gi2/5", "P17", "J3"},  {18, "Gi2/10", "P18", "J3"}, {19, "Gi2/13", "P19", "J3"},
        {20, "Gi2/9", "P20", "J3"},  {21, "Gi2/11", "P21", "J3"}, {22, "Gi2/16", "P22", "J3"},
        {23, "Gi2/15", "P23", "J3"}, {24, "Gi2/14", "P24", "J3"}, {25, "Gi1/5", "SFP1 i-BTN", "J4"},
        {26, "Te1/1", "SFP2 10Gig", "J4"}, {27, "Te1/2", "SFP3 10Gig", "J4"},
    };
    for (const auto &r : rows) {
        // addRow() takes a printf format, so the name goes in as an argument. A failing row is
        // then reported by its interface.
        QTest::addRow("%s", r.name) << r.port << QString::fromLatin1(r.name)
                                    << QString::fromUtf8(r.label) << QString::fromLatin1(r.conn);
    }
}

void PanelTypesTest::mappingHoldsTheWiredInterfaces()
{
    QFETCH(int, port);
    QFETCH(QString, shortName);
    QFETCH(QString, label);
    QFETCH(QString, connector);

    const DrovanePortMapping row = getDrovaneMapping(shortName);
    QCOMPARE(row.ciscoPort, shortName);
    QCOMPARE(row.panelLabel, label);
    QCOMPARE(row.connector, connector);
    QCOMPARE(panelPortShortName(port), shortName);
    QCOMPARE(panelPortForInterface(shortName), port);
    // The short and the full spelling must lead to the same port, for instance Gi1/8 and
    // GigabitEthernet1/8 both to 1.
    QCOMPARE(panelPortForInterface(fullInterfaceName(shortName)), port);
    QCOMPARE(panelPortRecord(port).interfaceName, fullInterfaceName(shortName));
}

void PanelTypesTest::mappingTableShape()
{
    const auto &table = getDrovanePortMappings();
    QCOMPARE(table.size(), 26);
    // This compares addresses, not contents: it holds only while the function returns a reference
    // to one lasting table.
    QCOMPARE(&table, &getDrovanePortMappings()); // built once
    QSet<int> ports;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QCOMPARE(it.key(), it.value().ciscoPort);
        QVERIFY(it.value().panelLabel != QLatin1String("P3"));
        ports.insert(panelPortForInterface(it.key()));
    }
    // The set drops duplicates, so 26 numbers from 26 keys means that no two interfaces share a
    // port. A key that could not be resolved would show up as 0, which is ruled out below.
    QCOMPARE(ports.size(), 26);
    QVERIFY(!ports.contains(3));
    QVERIFY(!ports.contains(0));
    QVERIFY(panelPortShortName(3).isEmpty());
}

void PanelTypesTest::lookupMisses_data()
{
    // This lookup wants the exact short name. The long and the padded spelling miss here, although
    // panelPortForInterface() accepts both forms.
    QTest::addColumn<QString>("text");
    QTest::newRow("long name") << QStringLiteral("GigabitEthernet1/8");
    QTest::newRow("lower case") << QStringLiteral("gi1/8");
    QTest::newRow("N/A") << QStringLiteral("N/A");
    QTest::newRow("empty") << QString();
    QTest::newRow("padded") << QStringLiteral(" Gi1/8");
    QTest::newRow("outside table") << QStringLiteral("Gi1/1");
}

void PanelTypesTest::lookupMisses()
{
    QFETCH(QString, text);
    const DrovanePortMapping row = getDrovaneMapping(text);
    // A miss still returns a usable row: it carries the text that was asked for, with fixed words
    // for label and connector.
    QCOMPARE(row.ciscoPort, text);
    QCOMPARE(row.panelLabel, QStringLiteral("Unknown"));
    QCOMPARE(row.connector, QStringLiteral("N/A"));
}

void PanelTypesTest::foldAndPortNumber_data()
{
    // Folding trims blanks, shortens the prefix and drops the middle 0 of a three-level name:
    // GigabitEthernet1/0/8 becomes Gi1/8, which is port 1. Port 0 means that the name has no place
    // on the panel.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folded");
    QTest::addColumn<int>("port");
    QTest::newRow("full") << "GigabitEthernet1/8" << "Gi1/8" << 1;
    QTest::newRow("short") << "Gi1/8" << "Gi1/8" << 1;
    QTest::newRow("three-level short") << "Gi1/0/8" << "Gi1/8" << 1;
    QTest::newRow("three-level full") << "GigabitEthernet1/0/8" << "Gi1/8" << 1;
    QTest::newRow("ten gig full") << "TenGigabitEthernet1/1" << "Te1/1" << 26;
    QTest::newRow("ten gig three-level") << "TenGigabitEthernet1/0/2" << "Te1/2" << 27;
    QTest::newRow("sfp1") << "GigabitEthernet1/5" << "Gi1/5" << 25;
    QTest::newRow("padded") << "  Gi2/16 " << "Gi2/16" << 22;
    QTest::newRow("fast ethernet") << "FastEthernet0/1" << "Fa0/1" << 0;
    QTest::newRow("outside table") << "GigabitEthernet1/1" << "Gi1/1" << 0;
    QTest::newRow("outside table ten") << "Te1/3" << "Te1/3" << 0;
    // Prefixes are matched with their case, so this name is neither shortened nor found.
    QTest::newRow("lower case stays") << "gigabitethernet1/8" << "gigabitethernet1/8" << 0;
    QTest::newRow("not available") << "Not Available" << "Not Available" << 0;
    QTest::newRow("empty") << "" << "" << 0;
    QTest::newRow("vlan") << "Vlan1" << "Vlan1" << 0;
    // Only the three-level form is reduced; a fourth level leaves the name as it is.
    QTest::newRow("four levels") << "Gi1/0/0/8" << "Gi1/0/0/8" << 0;
}

void PanelTypesTest::foldAndPortNumber()
{
    QFETCH(QString, name);
    QFETCH(QString, folded);
    QFETCH(int, port);
    QCOMPARE(foldInterfaceName(name), folded);
    QCOMPARE(panelPortForInterface(name), port);
}

void PanelTypesTest::prefixSwap_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("gi") << "GigabitEthernet1/8" << "Gi1/8";
    QTest::newRow("te") << "TenGigabitEthernet1/1" << "Te1/1";
    QTest::newRow("other") << "Not Available" << "Not Available";
    // Unlike foldInterfaceName(), the prefix swap keeps all number levels. That is what lets the
    // test go from full to short and back without loss.
    QTest::newRow("three-level kept") << "GigabitEthernet1/0/8" << "Gi1/0/8";
}

void PanelTypesTest::prefixSwap()
{
    QFETCH(QString, full);
    QFETCH(QString, shortName);
    QCOMPARE(shortInterfaceName(full), shortName);
    QCOMPARE(fullInterfaceName(shortName), full);
}

void PanelTypesTest::panelRecords_data()
{
    // Type and status are plain integers here, so the rows also pin the enum values. Speed is an
    // index and not a rate: in the tooltips 3 reads "10 Gbps" and 4 reads "Auto".
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("connector");
    QTest::addColumn<bool>("isLan");
    QTest::addColumn<bool>("notConnected");
    QTest::newRow("1") << 1 << 0 << 0 << 4 << "access" << "GigabitEthernet1/8" << "P1" << "J2" << true << false;
    // The unwired port has a record too, but it is disabled (4), not a LAN port, and flagged as
    // not connected.
    QTest::newRow("3") << 3 << 0 << 4 << 4 << "access" << "Not Available" << "P3" << "J2" << false << true;
    QTest::newRow("13") << 13 << 0 << 0 << 4 << "access" << "GigabitEthernet2/6" << "P13" << "J3" << true << false;
    QTest::newRow("24") << 24 << 0 << 0 << 4 << "access" << "GigabitEthernet2/14" << "P24" << "J3" << true << false;
    QTest::newRow("25") << 25 << 1 << 0 << 2 << "trunk" << "GigabitEthernet1/5" << "SFP1 i-BTN" << "J4" << false << false;
    QTest::newRow("26") << 26 << 2 << 0 << 3 << "trunk" << "TenGigabitEthernet1/1" << "SFP2 10Gig" << "J4" << false << false;
    QTest::newRow("27") << 27 << 2 << 0 << 3 << "trunk" << "TenGigabitEthernet1/2" << "SFP3 10Gig" << "J4" << false << false;
}

void PanelTypesTest::panelRecords()
{
    QFETCH(int, port);
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(int, speed);
    QFETCH(QString, mode);
    QFETCH(QString, interfaceName);
    QFETCH(QString, label);
    QFETCH(QString, connector);
    QFETCH(bool, isLan);
    QFETCH(bool, notConnected);
    const PortConfig c = panelPortRecord(port);
    QCOMPARE(c.portNumber, port);
    QCOMPARE(int(c.type), type);
    QCOMPARE(int(c.status), status);
    QCOMPARE(c.speed, speed);
    QCOMPARE(c.mode, mode);
    QCOMPARE(c.interfaceName, interfaceName);
    QCOMPARE(c.panelLabel, label);
    QCOMPARE(c.connector, connector);
    QCOMPARE(c.isLan, isLan);
    QCOMPARE(c.notConnected, notConnected);
    QCOMPARE(c.vlan, QStringLiteral("1"));
    QCOMPARE(c.poeEnabled, false);
    QCOMPARE(c.isWan, false);
    QCOMPARE(c.txBytes, quint64(0));
    QCOMPARE(c.rxBytes, quint64(0));
}

void PanelTypesTest::valueInitialisedRecord()
{
    // The numbers just outside 1 to 27, and a negative one, give an empty record. Callers can
    // recognise it by portNumber 0, but not by its status, since a real port may be Down as well.
    for (int port : {0, 28, -1}) {
        const PortConfig c = panelPortRecord(port);
        QCOMPARE(c.portNumber, 0);
        QCOMPARE(c.status, PortStatus::Down);
        QCOMPARE(c.type, PortType::Copper);
        QCOMPARE(c.speed, 0);
        QVERIFY(c.interfaceName.isEmpty() && c.vlan.isEmpty() && c.mode.isEmpty());
        QVERIFY(!c.isLan && !c.notConnected);
        QVERIFY(panelPortShortName(port).isEmpty());
    }
}

void PanelTypesTest::formatBytesSteps_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << quint64(0) << "0 B";
    QTest::newRow("1023") << quint64(1023) << "1023 B";
    QTest::newRow("1024") << quint64(1024) << "1.0 KB";
    QTest::newRow("1536") << quint64(1536) << "1.5 KB";
    // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which stays in KB and rounds
    // to 1024.0.
    QTest::newRow("2^20-1") << quint64((1 << 20) - 1) << "1024.0 KB";
    QTest::newRow("2^20") << (quint64(1) << 20) << "1.0 MB";
    QTest::newRow("2^30") << (quint64(1) << 30) << "1.00 GB";
    // GB is the largest unit, so the number just grows: 2^64 / 2^30 is 2^34, or 17179869184.
    QTest::newRow("max") << ~quint64(0) << "17179869184.00 GB";
}

void PanelTypesTest::formatBytesSteps()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatBytes(bytes), text);
}

void PanelTypesTest::tileLabels_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("panelLabel");
    QTest::addColumn<QString>("shown");
    // A label starting with SFP and a digit is cut after the digit. An empty label falls back to
    // the port number: 9 gives P9, and for the SFP slots 24 is subtracted, so 26 gives SFP2.
    QTest::newRow("copper") << 12 << "P12" << "P12";
    QTest::newRow("i-btn cut") << 25 << "SFP1 i-BTN" << "SFP1";
    QTest::newRow("10gig cut") << 26 << "SFP2 10Gig" << "SFP2";
    // The stored text wins over the number; port 27 alone would give SFP3.
    QTest::newRow("exactly SFP4") << 27 << "SFP4" << "SFP4";
    QTest::newRow("case-sensitive") << 27 << "sfp3 10Gig" << "sfp3 10Gig";
    QTest::newRow("empty sfp") << 26 << "" << "SFP2";
    QTest::newRow("empty copper") << 9 << "" << "P9";
}

void PanelTypesTest::tileLabels()
{
    QFETCH(int, port);
    QFETCH(QString, panelLabel);
    QFETCH(QString, shown);
    PortConfig c = panelPortRecord(port);
    c.panelLabel = panelLabel;
    QCOMPARE(portTileLabel(port, c.type, c), shown);
}

void PanelTypesTest::tooltipNumberingAndEscaping()
{
    PortConfig c = panelPortRecord(26);
    c.status = PortStatus::Connected;
    // A chain of QString::arg() calls would take this text for a placeholder and fill it with a
    // later value. It has to come out unchanged.
    c.vlan = QStringLiteral("%1");
    // Qt shows tooltips with tags as rich text, so markup in a value must be escaped.
    c.mode = QStringLiteral("<i>t</i>");
    c.txBytes = 1536;
    c.rxBytes = quint64(1) << 30;
    QCOMPARE(portTooltipHtml(26, c),
             QStringLiteral("<b>Port 26</b><br><b style='color:#ff9800'>Drovane: SFP2 10Gig (J4)</b>"
                            "<br>Cisco: Te1/1<br>Status: Connected<br>Speed: 10 Gbps<br>VLAN: %1"
                            "<br>Mode: &lt;i&gt;t&lt;/i&gt;<br>TX: 1.5 KB<br>RX: 1.00 GB"));
}

void PanelTypesTest::portStatusAfterEdit_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<bool>("shutdown");
    QTest::addColumn<int>("result");
    // The status changes only when the shutdown flag disagrees with it. Disabled without shutdown
    // becomes Up, another status with shutdown becomes Disabled, and otherwise it is kept, so that
    // an unrelated edit does not wipe out Connected or Error.
    QTest::newRow("down kept") << int(PortStatus::Down) << false << int(PortStatus::Down);
    QTest::newRow("connected kept") << int(PortStatus::Connected) << false << int(PortStatus::Connected);
    QTest::newRow("error kept") << int(PortStatus::Error) << false << int(PortStatus::Error);
    QTest::newRow("disabled kept") << int(PortStatus::Disabled) << true << int(PortStatus::Disabled);
    QTest::newRow("enabled") << int(PortStatus::Disabled) << false << int(PortStatus::Up);
    QTest::newRow("shut down") << int(PortStatus::Connected) << true << int(PortStatus::Disabled);
}

void PanelTypesTest::portStatusAfterEdit()
{
    QFETCH(int, initial);
    QFETCH(bool, shutdown);
    QFETCH(int, result);
    // The leading :: is needed because the slot has the same name and hides the free function
    // inside the class.
    QCOMPARE(int(::portStatusAfterEdit(PortStatus(initial), shutdown)), result);
}

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp needs its
// generated code compiled in the same place.
KESTRUNE_TEST_MAIN(PanelTypesTest)
#include "tst_paneltypes.moc"
