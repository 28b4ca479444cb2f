// The NETCONF tab's models without widgets: interface records and the link-state merge,
// the numbering through the panel's table, row texts, colours and port states, VLANs and
// IGMP snooping, the YANG browser's tree and texts, the content-match steps and Compare.

#include "netconf/netconfcontent.h"
#include "netconf/netconfinterfaces.h"
#include "netconf/netconfvlans.h"
#include "netconf/yangtree.h"
#include "testmain.h"

#include <QTest>

using namespace netconf;

// QTest keeps column values in QVariant, so the types used as columns are declared to the metatype
// system here. The macro has to stand outside any namespace, hence the fully qualified names.
Q_DECLARE_METATYPE(QList<netconf::ContentStep>)
Q_DECLARE_METATYPE(netconf::RowColour)

namespace {

// Fixtures need this namespace for more than realism: the content-match rows show that interface
// elements outside it are displayed but not parsed as interfaces.
const QString kNative = QStringLiteral("http://cisco.com/ns/yang/Cisco-IOS-XE-native");

// Both values go into one arg() call, which replaces the markers in a single pass. A percent sign
// followed by a digit inside the inner XML is therefore left as it is.
QString reply(const QString &id, const QString &inner)
{
    return QStringLiteral("<rpc-reply xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\" "
                          "message-id=\"%1\">%2</rpc-reply>").arg(id, inner);
}

// Elements passed in inherit the native namespace unless they declare their own, as the IGMP
// fixtures do. The message-id is always 1, so rows that care about the id call reply() directly.
QString nativeData(const QString &inner)
{
    return reply(QStringLiteral("1"), QStringLiteral("<data><native xmlns=\"%1\">%2</native></data>")
                                          .arg(kNative, inner));
}

// name|description|shutdown|oper|mode|access|native|speed|duplex|portfast|bpdu
QString describe(const NetconfInterfaceConfig &r)
{
    // Eleven fields, so ten bars in each line. Texts that were not set leave nothing between their
    // bars, while the two VLAN numbers are always printed: a bare Gi1/8 reads
    // Gi1/8||||access|1|1||||.
    return QStringList{ r.name, r.description, r.shutdown ? "shut" : "", r.operStatus, r.mode,
                        QString::number(r.accessVlan), QString::number(r.nativeVlan), r.speed,
                        r.duplex, r.stpPortMode, r.bpduGuard ? "bpdu" : "" }
        .join(QLatin1Char('|'));
}

// Keeps the order of the records, so comparing the result checks their number and sequence as well
// as their contents.
QStringList describeAll(const QList<NetconfInterfaceConfig> &records)
{
    QStringList out;
    for (const NetconfInterfaceConfig &r : records)
        out << describe(r);
    return out;
}

// Stands in for a VLAN list loaded earlier. The multicast display is given it for the case where
// the reply configures no VLANs itself, and the tests there need only the ids.
QList<NetconfVlanConfig> vlanIds(const QList<int> &ids)
{
    QList<NetconfVlanConfig> out;
    for (int id : ids)
        out.append({ id, QString(), false });
    return out;
}

} // namespace

// QTest runs the private slots in the order declared and fills each test's table from the slot of
// the same name ending in _data. The class has no fields: each test builds its own records, so
// none depends on another having run. Several slots share their name with a netconf function,
// which matters when calling that function from inside the class.
class TestNetconfModels : public QObject
{
    Q_OBJECT
private slots:
    void interfaceRecords_data();
    void interfaceRecords();
    void merge_data();
    void merge();
    void adminDownStaysAfterLaterUp();
    void committedEdits_data();
    void committedEdits();
    void rowColoursAndStates_data();
    void rowColoursAndStates();
    void rowTexts();
    void numbering_data();
    void numbering();
    void panelDrive();

    void vlans_data();
    void vlans();
    void multicast_data();
    void multicast();

    void yangTree();
    void yangTreeBrokenXmlKeepsWhatWasRead();
    void yangFilter_data();
    void yangFilter();
    void yangDetailEscapes();

    void contentSteps_data();
    void contentSteps();
    void dataElementStandsAlone();
    void compare_data();
    void compare();
};

void TestNetconfModels::interfaceRecords_data()
{
    QTest::addColumn<QString>("xml");
    // One describe() line for each record, in the order the parser finished them.
    QTest::addColumn<QStringList>("expected");

    // The short name joins a prefix for the element, Gi, with the text of its name child, 1/8. The
    // access VLAN sits in a vlan inside a vlan; the native VLAN is not given and stays 1.
    QTest::newRow("access")
        << nativeData("<interface><GigabitEthernet><name>1/8</name><description>uplink</description>"
                      "<switchport><mode><access/></mode><access><vlan><vlan>10</vlan></vlan></access>"
                      "</switchport></GigabitEthernet></interface>")
        << QStringList{ "Gi1/8|uplink|||access|10|1||||" };
    // A trunk fills only the native VLAN, 99. The access VLAN keeps its default of 1 rather than
    // becoming empty.
    QTest::newRow("trunk with native VLAN")
        << nativeData("<interface><TenGigabitEthernet><name>1/1</name><switchport><mode><trunk/></mode>"
                      "<trunk><native><vlan>99</vlan></native></trunk></switchport></TenGigabitEthernet>"
                      "</interface>")
        << QStringList{ "Te1/1||||trunk|1|99||||" };
    // Shutdown, portfast and the guard's enable are empty elements: their presence alone sets the
    // value, there is no text to read.
    QTest::newRow("shutdown, speed, duplex, portfast, bpduguard")
        << nativeData("<interface><GigabitEthernet><name>1/4</name><shutdown/><speed>100</speed>"
                      "<duplex>full</duplex><spanning-tree><portfast/><bpduguard><enable/></bpduguard>"
                      "</spanning-tree></GigabitEthernet></interface>")
        << QStringList{ "Gi1/4||shut||access|1|1|100|full|portfast|bpdu" };
    // Neither x nor 0 is accepted as a VLAN number, so both fields keep the default 1 instead of
    // ending up as 0.
    QTest::newRow("no mode gives access, bad VLAN numbers keep 1")
        << nativeData("<interface><GigabitEthernet><name>2/1</name><switchport><access><vlan><vlan>x"
                      "</vlan></vlan></access><trunk><native><vlan>0</vlan></native></trunk></switchport>"
                      "</GigabitEthernet></interface>")
        << QStringList{ "Gi2/1||||access|1|1||||" };
    // Only a name directly under the interface element counts. If any name were taken, the later x
    // would overwrite 1/8.
    QTest::newRow("name deeper down is not the name")
        << nativeData("<interface><GigabitEthernet><name>1/8</name><switchport><name>x</name>"
                      "</switchport></GigabitEthernet></interface>")
        << QStringList{ "Gi1/8||||access|1|1||||" };
    // The same element name also occurs as a plain leaf elsewhere in the native tree. It still
    // opens a record, but its text 1/3 is not a name child, so the record is called just Gi. Code
    // that uses the list must cope with such an entry.
    QTest::newRow("leaf outside any list makes a record of its own")
        << nativeData("<interface><GigabitEthernet><name>1/8</name></GigabitEthernet></interface>"
                      "<ip><tftp><source-interface><GigabitEthernet>1/3</GigabitEthernet>"
                      "</source-interface></tftp></ip>")
        << QStringList{ "Gi1/8||||access|1|1||||", "Gi||||access|1|1||||" };
    // Only one record is open at a time. The inner element starts a new one, which drops the outer
    // description, and its end tag finishes it. The speed of 10 that follows finds no open record,
    // so Gi1/9 does not receive it.
    QTest::newRow("nested one replaces the outer")
        << nativeData("<interface><GigabitEthernet><name>1/8</name><description>outer</description>"
                      "<x><GigabitEthernet><name>1/9</name></GigabitEthernet></x><speed>10</speed>"
                      "</GigabitEthernet><GigabitEthernet><name>1/4</name></GigabitEthernet></interface>")
        << QStringList{ "Gi1/9||||access|1|1||||", "Gi1/4||||access|1|1||||" };
    // A child element inside the description is an error when its text is read. Gi1/4 was still
    // open and is dropped, and Gi1/6 is never reached, but Gi1/8 had already been closed and
    // stays.
    QTest::newRow("reader error keeps finished records")
        << nativeData("<interface><GigabitEthernet><name>1/8</name></GigabitEthernet><GigabitEthernet>"
                      "<name>1/4</name><description>a<b/>c</description></GigabitEthernet>"
                      "<GigabitEthernet><name>1/6</name></GigabitEthernet></interface>")
        << QStringList{ "Gi1/8||||access|1|1||||" };
    // Neither the reply wrapper nor the native namespace is needed by the record parser. The
    // half-read 1/4 gives no record because its end tag never arrived.
    QTest::newRow("cut off part way")
        << QString("<data><GigabitEthernet><name>1/8</name></GigabitEthernet><GigabitEthernet><name>1/4")
        << QStringList{ "Gi1/8||||access|1|1||||" };
}

void TestNetconfModels::interfaceRecords()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, expected);
    QCOMPARE(describeAll(parseInterfaceRecords(xml)), expected);
}

void TestNetconfModels::merge_data()
{
    QTest::addColumn<QString>("oper");
    QTest::addColumn<QStringList>("expected"); // name|shutdown|oper of the three records
    QTest::addColumn<QString>("result");

    // One entry as the operational data lists it, with the long interface name that the merge has
    // to match with a record's short one.
    const auto entry = [](const char *name, const char *admin, const char *oper) {
        return QStringLiteral("<interface><name>%1</name><admin-status>%2</admin-status>"
                              "<oper-status>%3</oper-status></interface>")
            .arg(QLatin1String(name), QLatin1String(admin), QLatin1String(oper));
    };
    const auto wrap = [](const QString &entries) {
        return reply("4", "<data><interfaces xmlns=\"urn:ietf:params:xml:ns:yang:ietf-interfaces\">"
                              + entries + "</interfaces></data>");
    };
    // The middle level is dropped when matching: GigabitEthernet1/0/8 and GigabitEthernet1/8 both
    // mean Gi1/8. The oper text is taken over unchanged, including lower-layer-down.
    QTest::newRow("three-level, two-level and ten-gigabit names")
        << wrap(entry("GigabitEthernet1/0/8", "up", "up") + entry("GigabitEthernet1/4", "up", "down")
                + entry("TenGigabitEthernet1/1", "up", "lower-layer-down"))
        << QStringList{ "Gi1/8||up", "Gi1/4||down", "Te1/1||lower-layer-down" }
        << "INFO Merged oper-status for 3/3 interfaces";
    // An entry counts as merged once its name matches, even if its oper text is empty, hence 1/3.
    // Vlan1 has no record here, so it is neither added nor counted.
    QTest::newRow("admin down shuts, empty oper text is taken")
        << wrap(entry("GigabitEthernet1/8", "down", "") + entry("Vlan1", "up", "up"))
        << QStringList{ "Gi1/8|shut|", "Gi1/4||", "Te1/1||" }
        << "INFO Merged oper-status for 1/3 interfaces";
    // One entry names an interface that has no record, the other has no name at all. With no match
    // the line changes from INFO to WARN and gives the number of records instead of a ratio.
    QTest::newRow("no match")
        << wrap(entry("GigabitEthernet1/1", "up", "up") + "<interface><oper-status>up</oper-status></interface>")
        << QStringList{ "Gi1/8||", "Gi1/4||", "Te1/1||" }
        << "WARN No oper-status matched any of 3 config interfaces — check RPC Console for raw XML";
}

void TestNetconfModels::merge()
{
    QFETCH(QString, oper);
    QFETCH(QStringList, expected);
    QFETCH(QString, result);
    // Only the names are set, so any shutdown flag or oper text seen afterwards came from the
    // merge.
    QList<NetconfInterfaceConfig> records(3);
    records[0].name = "Gi1/8";
    records[1].name = "Gi1/4";
    records[2].name = "Te1/1";
    QCOMPARE(mergeStartLine(3).text, QStringLiteral("Merging oper-status into 3 interfaces"));
    // The records are changed in place; the return value only carries what the result line needs.
    const OperStatusMerge m = mergeOperStatus(records, oper);
    QStringList got;
    for (const NetconfInterfaceConfig &r : records)
        got << QStringList{ r.name, r.shutdown ? "shut" : "", r.operStatus }.join('|');
    QCOMPARE(got, expected);
    const LogLine line = mergeResultLine(m);
    QCOMPARE(line.level + ' ' + line.text, result);
}

void TestNetconfModels::adminDownStaysAfterLaterUp()
{
    QList<NetconfInterfaceConfig> records(1);
    records[0].name = "Gi1/8";
    // This fixture declares no namespace on the interfaces element and the merge still finds the
    // entries.
    const auto oper = [](const char *admin) {
        return QStringLiteral("<data><interfaces><interface><name>GigabitEthernet1/8</name>"
                              "<admin-status>%1</admin-status><oper-status>up</oper-status>"
                              "</interface></interfaces></data>").arg(QLatin1String(admin));
    };
    // The first merge sets the shutdown flag and the second, with admin up, does not clear it. A
    // merge can therefore not be relied on to bring a record back from shut down.
    mergeOperStatus(records, oper("down"));
    mergeOperStatus(records, oper("up"));
    QVERIFY(records[0].shutdown);
    // The record now holds shutdown together with oper text up. The shutdown flag wins in both the
    // row colour and the port state.
    QCOMPARE(interfaceRow(records[0]).background, (RowColour{ true, 255, 200, 200 }));
    QCOMPARE(interfacePortStatus(records[0]), PortStatus::Disabled);
    // Nothing in the list: nothing matches, the warning names 0 records.
    QList<NetconfInterfaceConfig> none;
    QCOMPARE(mergeResultLine(mergeOperStatus(none, oper("up"))).text,
             QStringLiteral("No oper-status matched any of 0 config interfaces — check RPC Console for raw XML"));
}

void TestNetconfModels::committedEdits_data()
{
    // The edit kind travels as an int, which needs no metatype declaration, and is cast back in
    // the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("shutdown");
    QTest::addColumn<QString>("portMode");
    QTest::addColumn<QString>("after");
    // The record before: Gi1/8|uplink|not shut|up|trunk|access 10|native 20||portfast|bpdu.
    using K = InterfaceEdit::Kind;
    // Going from not shut to shut empties the oper text, so the old up is not shown for a port
    // that was just disabled. The description stays uplink although the edit carries typed: the
    // kind decides which fields are taken.
    QTest::newRow("shutdown forgets the link state") << int(K::Shutdown) << "" << true << ""
        << "Gi1/8|uplink|shut||trunk|10|20|100|full|portfast|bpdu";
    // The edit repeats the value the record already has, so nothing about the link has changed and
    // up is kept.
    QTest::newRow("unchanged shutdown keeps it") << int(K::Shutdown) << "" << false << ""
        << "Gi1/8|uplink||up|trunk|10|20|100|full|portfast|bpdu";
    // Besides taking VLAN 30, this kind turns the trunk into an access port. The native VLAN stays
    // 20 although the edit carries 99.
    QTest::newRow("access VLAN") << int(K::AccessVlan) << "" << false << ""
        << "Gi1/8|uplink||up|access|30|20|100|full|portfast|bpdu";
    // The form takes the description, mode, access VLAN and portfast, with normal stored as an
    // empty port mode. Speed stays 100 although 10 was sent, and the guard stays on although false
    // was sent, because portfast is off.
    QTest::newRow("form, access, portfast off keeps BPDU guard") << int(K::WholeForm) << "access" << false
        << "normal" << "Gi1/8|typed||up|access|30|20|100|full||bpdu";
    // In trunk mode neither VLAN number is taken: 10 and 20 stay although 30 and 99 were sent.
    // With portfast on, the sent guard value does count, so bpdu disappears. The form's shutdown
    // also clears the oper text.
    QTest::newRow("form, trunk keeps the access VLAN") << int(K::WholeForm) << "trunk" << true
        << "portfast" << "Gi1/8|typed|shut||trunk|10|20|100|full|portfast|";
}

void TestNetconfModels::committedEdits()
{
    QFETCH(int, kind);
    QFETCH(QString, mode);
    QFETCH(bool, shutdown);
    QFETCH(QString, portMode);
    QFETCH(QString, after);
    NetconfInterfaceConfig before;
    before.name = QStringLiteral("Gi1/8");
    before.description = QStringLiteral("uplink");
    before.operStatus = QStringLiteral("up");
    before.mode = QStringLiteral("trunk");
    before.accessVlan = 10;
    before.nativeVlan = 20;
    before.speed = QStringLiteral("100");
    before.duplex = QStringLiteral("full");
    before.stpPortMode = QStringLiteral("portfast");
    before.bpduGuard = true;
    // The other record differs only in its name and comes first in the list. An edit applied by
    // position, or to all records, would show up in it.
    NetconfInterfaceConfig other = before;
    other.name = QStringLiteral("Gi1/4");
    QList<NetconfInterfaceConfig> records{ other, before };

    // The edit as its button built it: the form's values for everything it may carry.
    NetconfInterfaceConfig sent;
    // The values differ from those in the record wherever a field might be copied by mistake, so a
    // field taken over wrongly changes the described line.
    sent.name = before.name;
    sent.description = QStringLiteral("typed");
    sent.shutdown = shutdown;
    sent.mode = mode;
    sent.accessVlan = 30;
    sent.nativeVlan = 99;
    sent.speed = QStringLiteral("10");
    sent.stpPortMode = portMode;
    sent.bpduGuard = false;
    applyCommittedEdit(records, { InterfaceEdit::Kind(kind), sent });
    QCOMPARE(describe(records.at(1)), after);
    // The neighbour has to come through untouched, whatever the kind of edit.
    QCOMPARE(describe(records.at(0)), describe(other));
}

void TestNetconfModels::rowColoursAndStates_data()
{
    QTest::addColumn<bool>("shutdown");
    QTest::addColumn<QString>("oper");
    QTest::addColumn<QString>("status");
    QTest::addColumn<RowColour>("colour");
    QTest::addColumn<PortStatus>("port");
    // The shutdown flag is looked at before the oper text: up gives neither the green row nor a
    // connected port.
    QTest::newRow("shut down and up") << true << "up" << "admin-down" << RowColour{ true, 255, 200, 200 }
                                      << PortStatus::Disabled;
    QTest::newRow("up") << false << "up" << "up" << RowColour{ true, 200, 255, 200 } << PortStatus::Connected;
    QTest::newRow("down") << false << "down" << "down" << RowColour{ true, 255, 235, 200 } << PortStatus::Down;
    // Both spellings of the lower-layer state, hyphenated and camel case, count as degraded. The
    // status cell shows the text as it was received.
    for (const char *degraded : { "dormant", "lower-layer-down", "lowerLayerDown" })
        QTest::newRow(degraded) << false << degraded << degraded << RowColour{ true, 255, 255, 200 }
                                << PortStatus::Error;
    // An empty oper text means that no link state has been merged yet, so the row shows a
    // placeholder on grey.
    QTest::newRow("not known yet") << false << "" << "pending..." << RowColour{ true, 220, 220, 220 }
                                   << PortStatus::Unknown;
    // A state outside the known ones is shown as text but gets the default RowColour and an
    // unknown port, rather than being treated as down.
    QTest::newRow("other text") << false << "testing" << "testing" << RowColour{} << PortStatus::Unknown;
    // The match is exact. Up with a capital falls into the same group as any other unknown text.
    QTest::newRow("case counts") << false << "Up" << "Up" << RowColour{} << PortStatus::Unknown;
}

void TestNetconfModels::rowColoursAndStates()
{
    QFETCH(bool, shutdown);
    QFETCH(QString, oper);
    QFETCH(QString, status);
    QFETCH(RowColour, colour);
    QFETCH(PortStatus, port);
    NetconfInterfaceConfig r;
    r.name = "Gi1/8";
    r.shutdown = shutdown;
    r.operStatus = oper;
    const InterfaceRow row = interfaceRow(r);
    // value() gives an empty string when the row is too short, so a missing column fails the
    // comparison instead of stopping the program.
    QCOMPARE(row.cells.value(2), status);
    QCOMPARE(row.background, colour);
    QCOMPARE(interfacePortStatus(r), port);
}

void TestNetconfModels::rowTexts()
{
    NetconfInterfaceConfig trunk;
    trunk.name = "Te1/2";
    trunk.description = "to core";
    trunk.mode = "trunk";
    trunk.accessVlan = 30;
    trunk.speed = "10000";
    trunk.duplex = "full";
    trunk.poeEnabled = true;
    trunk.stpPortMode = "portfast";
    // The second cell is the label from the numbering table whenever the interface is on the unit,
    // so the description to core does not appear. A trunk shows N/A for the access VLAN even
    // though the record holds 30.
    QCOMPARE(interfaceRow(trunk).cells,
             (QStringList{ "Te1/2", "SFP3 10G (J4)", "pending...", "trunk", "N/A", "10000", "full",
                           "Yes", "Yes" }));
    NetconfInterfaceConfig other;
    other.name = "Gi1/1"; // not wired on this unit: its description stands in
    other.description = "spare";
    other.mode = "access";
    other.accessVlan = 20;
    other.stpPortMode = "normal";
    // With no label available the description takes the second cell, and an access port shows its
    // VLAN number. The port mode normal counts as No.
    QCOMPARE(interfaceRow(other).cells,
             (QStringList{ "Gi1/1", "spare", "pending...", "access", "20", "", "", "No", "No" }));
    QCOMPARE(interfacesLoadedText(26), QStringLiteral("26 interfaces loaded"));
    QCOMPARE(interfacesLoadedWithLinkText(26), QStringLiteral("26 interfaces loaded (with link status)"));
}

void TestNetconfModels::numbering_data()
{
    QTest::addColumn<QString>("name");
    // Ports count from 1, and -1 means the name has no port. The label is then empty, which is
    // what lets the row text fall back to the description.
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("label");
    // The numbers follow the wiring and not the interface names: Gi1/8 is port 1 while Gi1/3 is
    // port 12. They have to be looked up and cannot be calculated.
    QTest::newRow("Gi1/8") << "Gi1/8" << 1 << "P1 (J2)";
    QTest::newRow("Gi1/3") << "Gi1/3" << 12 << "P12 (J2)";
    QTest::newRow("Gi2/6") << "Gi2/6" << 13 << "P13 (J3)";
    QTest::newRow("Gi2/14") << "Gi2/14" << 24 << "P24 (J3)";
    QTest::newRow("Gi1/5") << "Gi1/5" << 25 << "SFP1 BiDi (J4)";
    QTest::newRow("Te1/1") << "Te1/1" << 26 << "SFP2 10G (J4)";
    QTest::newRow("Te1/2") << "Te1/2" << 27 << "SFP3 10G (J4)";
    QTest::newRow("not on the unit") << "Gi1/1" << -1 << "";
    QTest::newRow("lower case") << "gi1/8" << -1 << "";
    QTest::newRow("empty") << "" << -1 << "";
    // Unlike the merge, the lookup takes only the exact short name. Long or three-level names must
    // be shortened before they get here, or the port is reported as not on the unit.
    QTest::newRow("long form is not folded") << "GigabitEthernet1/8" << -1 << "";
    QTest::newRow("three levels are not folded") << "Gi1/0/8" << -1 << "";
}

void TestNetconfModels::numbering()
{
    QFETCH(QString, name);
    QFETCH(int, port);
    QFETCH(QString, label);
    // Number and label are checked for the same name, so a change to one without the other fails
    // here.
    QCOMPARE(netconfIfNameToPortIndex(name), port);
    QCOMPARE(netconfIfNameToDrovane(name), label);
}

void TestNetconfModels::panelDrive()
{
    QList<NetconfInterfaceConfig> records(4);
    records[0].name = "Gi1/8";
    records[0].operStatus = "up";
    records[0].accessVlan = 10;
    records[0].mode = "access";
    records[0].poeEnabled = true;
    records[1].name = "Gi1/1"; // not on the panel
    records[1].operStatus = "up";
    records[2].name = "Te1/1";
    records[2].operStatus = "down";
    records[2].mode = "trunk";
    records[3].name = "Gi1/4";
    records[3].shutdown = true;
    records[3].operStatus = "up";
    // The namespace is needed: inside this class the plain name would find the test slot instead
    // of the function.
    const PanelDrive d = netconf::panelDrive(records);
    // Three records say up, but only Gi1/8 counts as active. Gi1/1 has no port on the panel, and
    // Gi1/4 is shut down.
    QCOMPARE(d.activePorts, 1);
    // Records without a port are skipped and the rest keep their order, so the positions shift:
    // records[2] is ports[1] and records[3] is ports[2].
    QCOMPARE(d.ports.size(), 3);
    QCOMPARE(d.ports[0].port, 1);
    QCOMPARE(d.ports[0].status, PortStatus::Connected);
    QCOMPARE(d.ports[0].vlan, QStringLiteral("10"));
    QCOMPARE(d.ports[0].mode, QStringLiteral("access"));
    QVERIFY(d.ports[0].poeEnabled);
    QCOMPARE(d.ports[1].port, 26);
    QCOMPARE(d.ports[1].status, PortStatus::Down);
    // The panel gets the access VLAN number for a trunk too, here the default 1, where the table
    // row would show N/A.
    QCOMPARE(d.ports[1].vlan, QStringLiteral("1"));
    QCOMPARE(d.ports[2].port, 2);
    QCOMPARE(d.ports[2].status, PortStatus::Disabled);
    QCOMPARE(netconf::panelDrive({}).ports.size(), 0);
}

void TestNetconfModels::vlans_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("rows");

    // An id of 0 or one that is not a number drops the whole entry, name included. A missing name
    // is allowed and gives an empty cell.
    QTest::newRow("named, shut down without a name, bad numbers dropped")
        << nativeData("<vlan><vlan-list><id>10</id><name>Mgmt</name></vlan-list><vlan-list><id>20</id>"
                      "<shutdown/></vlan-list><vlan-list><id>0</id><name>zero</name></vlan-list>"
                      "<vlan-list><id>x</id><name>bad</name></vlan-list></vlan>")
        << QStringList{ "10|Mgmt|active", "20||shutdown" };
    // A Vlan element under interface has a name but no id, so it is not mistaken for an entry of
    // the VLAN list.
    QTest::newRow("VLAN interfaces carry no id")
        << nativeData("<interface><Vlan><name>1</name></Vlan></interface>") << QStringList();
    // The child element inside the name is a reader error. VLAN 30 had its id but was not
    // finished, so only VLAN 10 is returned.
    QTest::newRow("reader error keeps finished entries")
        << nativeData("<vlan><vlan-list><id>10</id></vlan-list><vlan-list><id>30</id><name>a<b/></name>"
                      "</vlan-list></vlan>")
        << QStringList{ "10||active" };
    QTest::newRow("no data") << reply("9", "<data/>") << QStringList();
}

void TestNetconfModels::vlans()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, rows);
    const QList<NetconfVlanConfig> vlans = parseVlans(xml);
    QStringList got;
    for (const NetconfVlanConfig &v : vlans)
        got << vlanRow(v).join('|');
    QCOMPARE(got, rows);
    // The count passed in comes from the parser and the expected one from the table, so a dropped
    // entry must be missing from the text as well.
    QCOMPARE(vlansLoadedText(int(vlans.size())), QStringLiteral("%1 VLANs loaded").arg(rows.size()));
}

void TestNetconfModels::multicast_data()
{
    QTest::addColumn<QString>("xml");
    // The VLANs already known before the reply arrives, as opposed to those the reply itself
    // configures.
    QTest::addColumn<QList<int>>("vlans");
    QTest::addColumn<QStringList>("vlanRows"); // cells and the snooping colour
    QTest::addColumn<QStringList>("groupRows");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("snooping");

    // The snooping element declares its own namespace, so everything placed inside it is outside
    // the native one.
    const auto igmp = [](const QString &inner) {
        return nativeData("<ip><igmp><snooping xmlns=\"http://cisco.com/ns/yang/Cisco-IOS-XE-igmp\">"
                          + inner + "</snooping></igmp></ip>");
    };
    // Without any vlan-config, each known VLAN gets a row with the defaults: snooping on, no
    // immediate leave, no querier.
    QTest::newRow("defaults from the VLANs")
        << igmp("") << QList<int>{ 1, 10 }
        << QStringList{ "1|Enabled|No|Disabled|#2ecc71", "10|Enabled|No|Disabled|#2ecc71" } << QStringList()
        << "IGMP snooping config loaded — no active multicast groups" << true;
    // Once the reply configures VLANs, only those are listed, and the known VLAN 1 gets no row.
    // The entry with id 0 is dropped. A querier is shown by its interval, so 60 becomes 60s.
    QTest::newRow("disabled with immediate leave, querier 60")
        << igmp("<vlan-config><id>10</id><disabled/><immediate-leave/></vlan-config>"
                "<vlan-config><id>20</id><querier><interval>60</interval></querier></vlan-config>"
                "<vlan-config><id>0</id></vlan-config>")
        << QList<int>{ 1 }
        << QStringList{ "10|Disabled|Yes|Disabled|#e74c3c", "20|Enabled|No|60s|#2ecc71" } << QStringList()
        << "IGMP snooping config loaded — no active multicast groups" << true;
    QTest::newRow("addresses: outside entries only, empty ones dropped")
        << igmp("<vlan-config><id>10</id><interval>5</interval><address>10.0.0.9</address></vlan-config>"
                "<querier><address>10.0.0.1</address></querier><groups><group><group-address>"
                "239.1.1.1</group-address></group><group><group-address/></group></groups>")
        << QList<int>()
        << QStringList{ "10|Enabled|No|Disabled|#2ecc71" }
        << QStringList{ "10.0.0.1|-|IGMP|", "239.1.1.1|-|IGMP|" }
        << "Loaded 1 VLAN(s), 2 multicast group(s)" << true;
    // The fallback rows appear even though the reply had no snooping element. Only the
    // snoopingElement flag tells this apart from a real but empty configuration.
    QTest::newRow("no snooping element") << nativeData("<ip><igmp/></ip>") << QList<int>{ 5 }
                                         << QStringList{ "5|Enabled|No|Disabled|#2ecc71" } << QStringList()
                                         << "IGMP snooping config loaded — no active multicast groups"
                                         << false;
    QTest::newRow("no data") << reply("3", "<data/>") << QList<int>() << QStringList() << QStringList()
                             << "IGMP snooping config loaded — no active multicast groups" << false;
}

void TestNetconfModels::multicast()
{
    QFETCH(QString, xml);
    QFETCH(QList<int>, vlans);
    QFETCH(QStringList, vlanRows);
    QFETCH(QStringList, groupRows);
    QFETCH(QString, status);
    QFETCH(bool, snooping);
    const MulticastData data = parseMulticast(xml);
    QCOMPARE(data.snoopingElement, snooping);
    const MulticastDisplay shown = multicastDisplay(data, vlanIds(vlans));
    QStringList gotVlans, gotGroups;
    // The colour is appended as a last field, so one string per VLAN covers both the cells and the
    // colour.
    for (const IgmpVlanRow &r : shown.vlanRows)
        gotVlans << (r.cells + QStringList{ r.snoopingColour }).join('|');
    for (const QStringList &r : shown.groupRows)
        gotGroups << r.join('|');
    QCOMPARE(gotVlans, vlanRows);
    QCOMPARE(gotGroups, groupRows);
    QCOMPARE(shown.statusText, status);
}

void TestNetconfModels::yangTree()
{
    const YangTree tree = parseYangTree(
        reply("1", QStringLiteral("<data><native xmlns=\"%1\"><hostname>ie3300-lab</hostname>"
                                  "<version>17.9</version><banner>one<motd/>two</banner></native></data>")
                       .arg(kNative)));
    QStringList got;
    // The tree is a flat list in document order, and parent is an index into it, with -1 for the
    // root. A parent therefore always stands before its children here.
    for (const YangNode &n : tree.nodes)
        got << QStringLiteral("%1|%2|%3|%4").arg(n.name, n.value, n.ns).arg(n.parent);
    const QString base = QStringLiteral("urn:ietf:params:xml:ns:netconf:base:1.0");
    // Banner has text on both sides of a child, and the later text wins: one is replaced by two.
    // The child motd comes after banner and points back to index 5. Containers have an empty
    // value.
    QCOMPARE(got, (QStringList{ "rpc-reply||" + base + "|-1", "data||" + base + "|0",
                                "native||" + kNative + "|1", "hostname|ie3300-lab|" + kNative + "|2",
                                "version|17.9|" + kNative + "|2", "banner|two|" + kNative + "|2",
                                "motd||" + kNative + "|5" }));
    QCOMPARE(yangPath({ "rpc-reply", "data", "native", "hostname" }),
             QStringLiteral("/rpc-reply/data/native/hostname"));
}

void TestNetconfModels::yangTreeBrokenXmlKeepsWhatWasRead()
{
    // The end tag d does not match the open c, which stops the reader. The text 2 had already been
    // stored, so c keeps its value.
    const YangTree tree = parseYangTree(QStringLiteral("<a><b>1</b><c>2</d></c></a>"));
    QStringList names;
    for (const YangNode &n : tree.nodes)
        names << n.name + '=' + n.value;
    QCOMPARE(names, (QStringList{ "a=", "b=1", "c=2" }));
    QVERIFY(parseYangTree(QString()).nodes.isEmpty());
}

void TestNetconfModels::yangFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("showsReply");
    // Only the first segment, native, is compared with the name, so rpc-reply is hidden and the
    // rest of the path plays no part in that.
    QTest::newRow("first segment native hides rpc-reply") << "/native/interface"
                                                           << int(YangFilter::ByFirstSegment) << false;
    // The segment may be just a part of the name: RPC matches rpc-reply without regard to case.
    QTest::newRow("case-insensitive") << "/RPC" << int(YangFilter::ByFirstSegment) << true;
    // Blanks count as no text, which clears the filter.
    QTest::newRow("empty shows all") << "  " << int(YangFilter::ShowAll) << true;
    // There is text but no segment to filter by. This has its own action, so that a caller can
    // tell a half-typed path from a cleared field.
    QTest::newRow("only slashes change nothing") << "///" << int(YangFilter::Unchanged) << true;
}

void TestNetconfModels::yangFilter()
{
    QFETCH(QString, text);
    QFETCH(int, action);
    QFETCH(bool, showsReply);
    // Qualified because the slot of the same name would hide the function.
    const YangFilter f = netconf::yangFilter(text);
    QCOMPARE(int(f.action), action);
    QCOMPARE(f.shows(QStringLiteral("rpc-reply")), showsReply);
}

void TestNetconfModels::yangDetailEscapes()
{
    // The text is built as HTML, so angle brackets and ampersands in the value, namespace and path
    // are escaped. Otherwise the value here would turn bold instead of showing its tags.
    QCOMPARE(yangDetailHtml("hostname", "<b>x</b>", "urn:a&b", "/r/<p>", 0),
             QStringLiteral("<b>Element:</b> hostname<br><b>Value:</b> &lt;b&gt;x&lt;/b&gt;<br>"
                            "<b>Namespace:</b> urn:a&amp;b<br><b>XPath:</b> /r/&lt;p&gt;<br><b>Children:</b> 0"));
    // An empty value is shown as the word container in italics, and that markup must not be
    // escaped.
    QVERIFY(yangDetailHtml("native", "", "", "/native", 3)
                .contains(QLatin1String("<b>Value:</b> <i>container</i><br>")));
}

void TestNetconfModels::contentSteps_data()
{
    using S = ContentStep;
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("vlansParsed");
    QTest::addColumn<QList<ContentStep>>("steps");

    // Holds a Vlan interface on purpose, to check that its name alone does not lead to a VLAN
    // parsing step.
    const QString interfaces = nativeData("<interface><GigabitEthernet><name>1/8</name></GigabitEthernet>"
                                          "<Vlan><name>1</name></Vlan></interface>");
    const QString vlans = nativeData("<vlan><vlan-list><id>10</id></vlan-list></vlan>");
    // Link-state data only feeds the merge. Showing it or rebuilding the tree from it would
    // replace the configuration already on display.
    QTest::newRow("oper-status") << reply("4", "<data><interfaces xmlns=\"urn:ietf:params:xml:ns:yang:"
                                               "ietf-interfaces\"><interface><oper-status>up</oper-status>"
                                               "</interface></interfaces></data>")
                                 << false << QList<S>{ S::MergeOperStatus };
    // A ParseVlans step here would find no VLAN list in the reply and yield an empty result, so
    // the step must not appear.
    QTest::newRow("interfaces with VLAN interfaces: VLANs untouched")
        << interfaces << false << QList<S>{ S::ShowConfiguration, S::ParseInterfaces, S::PopulateTree };
    QTest::newRow("VLANs") << vlans << false << QList<S>{ S::ShowConfiguration, S::ParseVlans, S::PopulateTree };
    // The flag says the caller has already parsed the VLANs because it recognised the message-id.
    // The step is then left out so that the work is not done twice.
    QTest::newRow("VLANs parsed by their id") << vlans << true << QList<S>{ S::ShowConfiguration, S::PopulateTree };
    // One reply can lead to both parsing steps. Their order is part of the result: interfaces,
    // then VLANs, with the tree last.
    QTest::newRow("interfaces and VLANs in order")
        << nativeData("<interface><GigabitEthernet><name>1/8</name></GigabitEthernet></interface>"
                      "<vlan><vlan-list><id>10</id></vlan-list></vlan>")
        << false << QList<S>{ S::ShowConfiguration, S::ParseInterfaces, S::ParseVlans, S::PopulateTree };
    // Data that is not recognised as native is still shown and put into the tree, only the parsing
    // steps are missing.
    QTest::newRow("interface names without the native namespace")
        << reply("5", "<data><GigabitEthernet>1/8</GigabitEthernet></data>") << false
        << QList<S>{ S::ShowConfiguration, S::PopulateTree };
    // An empty data element gives no steps at all, just like a plain ok, so what is on display
    // stays as it is.
    QTest::newRow("data length 0") << reply("6", "<data/>") << false << QList<S>();
    QTest::newRow("ok") << reply("7", "<ok/>") << false << QList<S>();
}

void TestNetconfModels::contentSteps()
{
    QFETCH(QString, message);
    QFETCH(bool, vlansParsed);
    QFETCH(QList<ContentStep>, steps);
    QCOMPARE(netconf::contentSteps(message, readReplyEnvelope(message), vlansParsed), steps);
}

void TestNetconfModels::dataElementStandsAlone()
{
    const QString prefixed = QStringLiteral(
        "<nc:rpc-reply xmlns:nc=\"urn:ietf:params:xml:ns:netconf:base:1.0\" message-id=\"9\">\n"
        "  <nc:data>\n    <x xmlns=\"urn:x\" a=\"1\">R&amp;D</x>\n  </nc:data>\n</nc:rpc-reply>");
    // The nc prefix was declared on the reply, so its declaration has to move to the data element
    // for the piece to be valid alone. Indentation between elements is dropped, and the ampersand
    // is written escaped again.
    QCOMPARE(dataElement(prefixed),
             QStringLiteral("<nc:data xmlns:nc=\"urn:ietf:params:xml:ns:netconf:base:1.0\">"
                            "<x xmlns=\"urn:x\" a=\"1\">R&amp;D</x></nc:data>"));
    QCOMPARE(dataElement(reply("3", "<ok/>")), QString());
    // A data element that never ends gives an empty result, not the part read so far.
    QCOMPARE(dataElement(QStringLiteral("<rpc-reply><data><a>")), QString());
}

void TestNetconfModels::compare_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QString>("status");

    // The id can differ between the two sides while the content stays the same, as it does for two
    // separate requests.
    const auto cfg = [](const char *id, const QString &description) {
        return reply(id, "<data><interfaces xmlns=\"urn:ietf:params:xml:ns:yang:ietf-interfaces\">"
                         "<interface><name>eth0</name><description>" + description
                             + "</description></interface></interfaces></data>");
    };
    QTest::newRow("identical but for the message-id")
        << cfg("5", "lab") << cfg("9", "lab") << QStringList() << "Compare: running and candidate are identical";
    // An edited line counts twice, once removed and once added. The escaped brackets stay escaped
    // in the compared text.
    QTest::newRow("edited description")
        << cfg("5", "lab") << cfg("9", "edited &lt;x&gt;")
        << QStringList{ "-       <description>lab</description>",
                        "+       <description>edited &lt;x&gt;</description>" }
        << "Compare: 2 line(s) differ";
    // The whole tree goes, down to the data element: its opening tag becomes a self-closing one,
    // which is a different line. That makes eight lines removed and one added, nine in all.
    QTest::newRow("empty candidate")
        << cfg("5", "lab") << reply("9", "<data/>")
        << QStringList{ "- <data xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">",
                        "-   <interfaces xmlns=\"urn:ietf:params:xml:ns:yang:ietf-interfaces\">",
                        "-     <interface>", "-       <name>eth0</name>",
                        "-       <description>lab</description>", "-     </interface>",
                        "-   </interfaces>", "- </data>",
                        "+ <data xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\"/>" }
        << "Compare: 9 line(s) differ";
}

void TestNetconfModels::compare()
{
    QFETCH(QString, running);
    QFETCH(QString, candidate);
    QFETCH(QStringList, changed);
    QFETCH(QString, status);
    const ConfigComparison c = compareConfigs(running, candidate);
    QStringList marked;
    // Each line starts with two marker characters, and two spaces mean unchanged. An empty line
    // would count as changed here, so the text must not end with a line break, nor be empty when
    // both sides are identical.
    for (const QString &line : c.text.split('\n'))
        if (!line.startsWith(QLatin1String("  ")))
            marked << line;
    QCOMPARE(marked, changed);
    QCOMPARE(c.differing, int(changed.size()));
    QCOMPARE(c.statusText, status);
    // The ids differ even between identical configurations, so they must not get into the compared
    // text.
    QVERIFY(!c.text.contains(QLatin1String("message-id")));
}

// The moc include that follows is needed because the class with Q_OBJECT is defined in this source
// file and not in a header.
KESTRUNE_TEST_MAIN(TestNetconfModels)
#include "tst_netconfmodels.moc"
