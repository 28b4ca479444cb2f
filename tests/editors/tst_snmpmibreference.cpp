// The MIB reference's texts without a dialog: which text each of the 58 names gets, the
// shared layout of the reference texts (title, rule, object rows under their base, example
// lines with the read-only default community) and the generic text.

#include "testmain.h"

#include "common/provisioningsettings.h"
#include "editors/snmpagentconfig.h"
#include "editors/snmpmibreference.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// "<first> <second>" of the two groups, for each line of the text the pattern matches.
QStringList matchedPairs(const QString &text, const QRegularExpression &pattern)
{
    // Lines that don't match are dropped without a sign, so a misspelt line surfaces in the
    // callers as a missing entry of the compared list. Order and duplicates are kept.
    QStringList out;
    // The text is cut into lines first, so a pattern's ^ and $ anchor each line without the
    // multiline option.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = pattern.match(line);
        // The pattern must have two groups. A group that took no part in the match yields an empty
        // string, which leaves a pair ending in a blank.
        if (m.hasMatch())
            out << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return out;
}

// "<tool> <target>" for each example line of a text, in order.
QStringList examplesOf(const QString &text)
{
    // The community and the placeholder are literal, and the target must end the line. "  snmpget
    // -v2c -c harbor <switch> sysUpTime.0" gives "snmpget sysUpTime.0", while a line with a
    // further option or a trailing remark gives nothing.
    static const QRegularExpression example(
        QStringLiteral("^  (snmpwalk|snmpget) -v2c -c harbor <switch> (\\S+)$"));
    return matchedPairs(text, example);
}

// The list, name by name in its order.
const QStringList kMibNames = {
    "RFC1213-MIB (MIB-II)", "IF-MIB (Interfaces)", "IP-MIB", "TCP-MIB", "UDP-MIB", "SNMPv2-MIB",
    "ENTITY-MIB", "BRIDGE-MIB", "Q-BRIDGE-MIB", "RMON-MIB", "RMON2-MIB", "LLDP-MIB",
    "IEEE8021-PAE-MIB (802.1X)", "POWER-ETHERNET-MIB (PoE)", "CISCO-SMI", "CISCO-PRODUCTS-MIB",
    "CISCO-ENTITY-FRU-CONTROL-MIB", "CISCO-ENTITY-SENSOR-MIB", "CISCO-ENVMON-MIB",
    "CISCO-FLASH-MIB", "CISCO-MEMORY-POOL-MIB", "CISCO-PROCESS-MIB", "CISCO-SYSLOG-MIB",
    "CISCO-CONFIG-MAN-MIB", "CISCO-IMAGE-MIB", "CISCO-STACK-MIB", "CISCO-IF-EXTENSION-MIB",
    "CISCO-INTERFACE-XCVR-MONITOR-MIB", "CISCO-ERR-DISABLE-MIB", "CISCO-ETHERLIKE-EXT-MIB",
    "CISCO-LAG-MIB", "CISCO-PAGP-MIB", "CISCO-PORT-STORM-CONTROL-MIB", "CISCO-UDLDP-MIB",
    "CISCO-VTP-MIB", "CISCO-VLAN-MEMBERSHIP-MIB", "CISCO-VLAN-IFTABLE-RELATIONSHIP-MIB",
    "CISCO-PRIVATE-VLAN-MIB", "CISCO-STP-EXTENSIONS-MIB", "CISCO-MAC-AUTH-BYPASS-MIB",
    "CISCO-MAC-NOTIFICATION-MIB", "CISCO-PORT-SECURITY-MIB", "CISCO-CLASS-BASED-QOS-MIB",
    "CISCO-QOS-PIB-MIB", "CISCO-CAR-MIB", "CISCO-AAA-SERVER-MIB", "CISCO-PAE-MIB (802.1X)",
    "CISCO-DHCP-SNOOPING-MIB", "CISCO-IP-SOURCE-GUARD-MIB", "CISCO-DYNAMIC-ARP-INSPECTION-MIB",
    "CISCO-STORM-CONTROL-MIB", "CISCO-IP-LOCAL-POOL-MIB", "CISCO-IETF-IP-MIB", "CISCO-HSRP-MIB",
    "CISCO-POWER-ETHERNET-EXT-MIB", "CISCO-CDP-MIB", "CISCO-IE-POWER-MIB",
    "CISCO-RESILIENT-ETHERNET-PROTOCOL-MIB",
};

// "name OID" of objects numbered into one OID pattern ("%1" stands for the number).
QStringList numbered(const char *pattern, std::initializer_list<std::pair<const char *, int>> objects)
{
    // With ".1.3.6.1.2.1.1.%1.0" the pair { "sysDescr.0", 1 } becomes "sysDescr.0
    // .1.3.6.1.2.1.1.1.0". In a pattern, "%1" must be followed by a dot or the end: arg() reads up
    // to two digits, so "%10" would be another marker.
    QStringList out;
    for (const auto &o : objects)
        out << QLatin1String(o.first) + QLatin1Char(' ') + QString::fromLatin1(pattern).arg(o.second);
    return out;
}

// A single row in the form numbered() gives, returned as a list so that it can be joined with +
// between two numbered blocks. The OID is taken as written, leading dot included.
QStringList one(const char *name, const char *oid)
{
    return { QLatin1String(name) + QLatin1Char(' ') + QLatin1String(oid) };
}

// The object rows of a reference text as "name OID", in order.
QStringList objectRows(const QString &text)
{
    // The OID needs its leading dot and at least two numbers, and a remark after it must stand off
    // by two blanks or more. Example commands don't match, because after the tool's name comes
    // "-v2c" and not an OID. The remark is matched but not captured, so its wording is free.
    static const QRegularExpression row(
        QStringLiteral("^ {2,4}(\\S+) +(\\.[0-9]+(?:\\.[0-9]+)+)(?: {2,}\\S.*)?$"));
    return matchedPairs(text, row);
}

} // namespace

// Qt Test runs a slot once for each row its "_data" partner adds, and runs a slot without a
// partner once. The class keeps no members, so the slots depend on no order among themselves; what
// they share are the helpers above and the literal "harbor".
class TestSnmpMibReference : public QObject
{
    Q_OBJECT

private slots:
    void everyNameGetsItsText_data();
    void everyNameGetsItsText();
    void referenceTextLayout_data();
    void referenceTextLayout();
    void everyObjectRowHasItsOid_data();
    void everyObjectRowHasItsOid();
    void genericText();
    void examplesCarryOnlyTheDefaultCommunity();
};

// Builds one row per listed name, joining the list with a table of the 17 names that have a
// reference text. The remaining names get an empty title, which everyNameGetsItsText() reads as
// "expect the generic text".
void TestSnmpMibReference::everyNameGetsItsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");       // empty: the generic text
    QTest::addColumn<QStringList>("examples");

    // Keys must equal the listed names letter for letter, suffixes such as "(PoE)" included. A
    // misspelt key would turn its name into a generic one and raise the count checked below from
    // 41 to 42.
    const QHash<QString, QPair<QString, QStringList>> special = {
        { "RFC1213-MIB (MIB-II)",
          { "RFC1213-MIB (MIB-II) - Standard System MIB",
            { "snmpwalk 1.3.6.1.2.1.1", "snmpget sysUpTime.0" } } },
        { "IF-MIB (Interfaces)",
          { "IF-MIB - Interface Extensions MIB",
            { "snmpwalk 1.3.6.1.2.1.31.1.1.1.1", "snmpget ifHighSpeed.10001" } } },
        { "CISCO-ENVMON-MIB",
          { "CISCO-ENVMON-MIB - Environmental Monitoring", { "snmpwalk 1.3.6.1.4.1.9.9.13.1.3" } } },
        { "CISCO-VTP-MIB",
          { "CISCO-VTP-MIB - VLAN Trunking Protocol MIB",
            { "snmpwalk 1.3.6.1.4.1.9.9.46.1.3.1.1.4", "snmpwalk 1.3.6.1.4.1.9.9.46.1.6.1.1.5" } } },
        { "CISCO-PORT-SECURITY-MIB",
          { "CISCO-PORT-SECURITY-MIB - Port Security", { "snmpwalk 1.3.6.1.4.1.9.9.315.1.2.1" } } },
        { "IEEE8021-PAE-MIB (802.1X)",
          { "CISCO-PAE-MIB / IEEE8021-PAE-MIB - 802.1X Authentication",
            { "snmpwalk 1.0.8802.1.1.1.1.2.1" } } },
        { "CISCO-PAE-MIB (802.1X)",
          { "CISCO-PAE-MIB / IEEE8021-PAE-MIB - 802.1X Authentication",
            { "snmpwalk 1.0.8802.1.1.1.1.2.1" } } },
        { "POWER-ETHERNET-MIB (PoE)",
          { "POWER-ETHERNET-MIB / CISCO-POWER-ETHERNET-EXT-MIB - PoE",
            { "snmpwalk 1.3.6.1.2.1.105.1.1", "snmpwalk 1.3.6.1.4.1.9.9.402.1.2.1.4" } } },
        { "CISCO-POWER-ETHERNET-EXT-MIB",
          { "POWER-ETHERNET-MIB / CISCO-POWER-ETHERNET-EXT-MIB - PoE",
            { "snmpwalk 1.3.6.1.2.1.105.1.1", "snmpwalk 1.3.6.1.4.1.9.9.402.1.2.1.4" } } },
        { "CISCO-PROCESS-MIB",
          { "CISCO-PROCESS-MIB - CPU and Process Monitoring",
            { "snmpget 1.3.6.1.4.1.9.9.109.1.1.1.1.6.1", "snmpget 1.3.6.1.4.1.9.9.109.1.1.1.1.8.1" } } },
        { "CISCO-MEMORY-POOL-MIB",
          { "CISCO-MEMORY-POOL-MIB - Memory Utilization",
            { "snmpwalk 1.3.6.1.4.1.9.9.48.1.1.1.5", "snmpwalk 1.3.6.1.4.1.9.9.48.1.1.1.6" } } },
        { "ENTITY-MIB",
          { "ENTITY-MIB - Physical Entity Information",
            { "snmpwalk 1.3.6.1.2.1.47.1.1.1.1.7", "snmpwalk 1.3.6.1.2.1.47.1.1.1.1.11" } } },
        { "LLDP-MIB",
          { "LLDP-MIB - Link Layer Discovery Protocol", { "snmpwalk 1.0.8802.1.1.2.1.4.1.1.9" } } },
        { "CISCO-CDP-MIB",
          { "CISCO-CDP-MIB - Cisco Discovery Protocol",
            { "snmpwalk 1.3.6.1.4.1.9.9.23.1.2.1.1.6", "snmpwalk 1.3.6.1.4.1.9.9.23.1.2.1.1.8" } } },
        { "CISCO-CONFIG-MAN-MIB",
          { "CISCO-CONFIG-MAN-MIB - Configuration Management",
            { "snmpget 1.3.6.1.4.1.9.9.43.1.1.1.0" } } },
        { "CISCO-STP-EXTENSIONS-MIB",
          { "CISCO-STP-EXTENSIONS-MIB - Spanning Tree Extensions",
            { "snmpget 1.3.6.1.4.1.9.9.82.1.1.1.0" } } },
        { "CISCO-SYSLOG-MIB",
          { "CISCO-SYSLOG-MIB - Syslog Management", { "snmpwalk 1.3.6.1.4.1.9.9.41.1.2.3.1.5" } } },
    };
    const QStringList &names = snmpMibNames();
    // The comparison is by position, so a name that is moved, doubled or missing fails here,
    // before a row is added.
    QCOMPARE(names, kMibNames);
    int generic = 0;
    for (const QString &name : names) {
        const auto it = special.constFind(name);
        // The comparison's bool adds 1 for a name that the table lacks and 0 otherwise.
        generic += it == special.constEnd();
        // The end iterator must not be dereferenced, so both columns test for it before they read
        // the entry.
        QTest::newRow(qPrintable(name))
            << name << (it == special.constEnd() ? QString() : it->first)
            << (it == special.constEnd() ? QStringList() : it->second);
    }
    // 58 names less the 17 in the table leave 41. A new name without a text of its own raises this
    // number; a new text for a listed name lowers it.
    QCOMPARE(generic, 41);
    // The 17 names share 15 texts: the two 802.1X names have one in common, and so have the two
    // PoE names.
    QCOMPARE(snmpMibReferences().size(), 15);
}

// Takes one of two paths by the expected title. A generic name must have no index and get exactly
// the generic text; any other name must get a text with the right head, end and example commands.
void TestSnmpMibReference::everyNameGetsItsText()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, examples);
    const QString text = snmpMibDetails(name);
    if (title.isEmpty()) {
        // An index of -1 is how the lookup says that a name has no reference text.
        QCOMPARE(snmpMibReferenceIndex(name), -1);
        QCOMPARE(text, snmpMibGenericText(name));
        // The comparison above would also hold if both sides left the name out, so its place at
        // the start is checked separately.
        QVERIFY(text.startsWith(QStringLiteral("MIB: ") + name + QLatin1Char('\n')));
        // Without this return, the checks for title, rule and examples would run on a generic text
        // and fail.
        return;
    }
    // The line feed after the rule pins its length: a rule of 65 signs fails just as one of 63
    // does.
    QVERIFY(text.startsWith(title + QLatin1Char('\n') + QString(64, QLatin1Char('='))
                            + QLatin1Char('\n')));
    // Together with the next check this asks for exactly one line feed at the end.
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    QVERIFY(!text.endsWith(QStringLiteral("\n\n")));
    // The lists are compared whole, so an extra, missing or reordered example fails. An example
    // with another community or a different indent isn't picked up by examplesOf() and counts as
    // missing.
    QCOMPARE(examplesOf(text), examples);
}

// Passes the position of each text and names the row by the text's first line, so a failure
// reports the title. A text added to the reference is covered here without a change, unlike in the
// tables of expected values.
void TestSnmpMibReference::referenceTextLayout_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < snmpMibReferences().size(); ++i)
        QTest::newRow(qPrintable(snmpMibReferences().at(i).text.section(QLatin1Char('\n'), 0, 0)))
            << i;
}

// Object rows: two (or four) blanks, the name, the OID from a common column (one blank after
// a name too long for it), under the OID of the heading above or of the text's base.
void TestSnmpMibReference::referenceTextLayout()
{
    QFETCH(int, index);
    const QString text = snmpMibReferences().at(index).text;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Groups 1 to 4 are the indent, the name, the gap and the OID. Their sizes and positions are
    // used for the column check below, which is why blanks are captured too.
    static const QRegularExpression rowShape(
        QStringLiteral("^( {2}| {4})(\\S+)( +)(\\.[0-9]+(?:\\.[0-9]+)+)(?:( {2,})(\\S.*))?$"));
    // The OID in a heading stands in brackets without a leading dot, for instance
    // "(1.3.6.1.2.1.2.2)". Brackets around other words don't match, so such a heading counts as
    // one without an OID.
    static const QRegularExpression bracketOid(QStringLiteral("\\(([0-9]+(?:\\.[0-9]+)+)\\)"));
    // A base line is known by its caption, and its OID must be followed by a blank. New wording
    // for a caption has to be added here, or the rows that rely on that base fail.
    static const QRegularExpression baseOid(QStringLiteral("^(?:.*Base OID|Standard PoE OID|"
                                                           "Cisco Extensions): ([0-9.]+) "));
    // Rows the text lists outside the tree of their heading: a sibling table, the old tree.
    const QStringList outside = { "lldpRemManAddrIfId", "avgBusy1", "avgBusy5" };

    // Grows while the lines are read, so a row can only lean on a base that stands above it. A
    // text may have several, as the PoE one with its standard and Cisco trees.
    QStringList bases;
    // The OID of the latest heading, without a leading dot. Empty means that the heading had none
    // and that the bases apply.
    QString scope;
    int rows = 0;
    // Stays -1 until the first row with a gap of two or more blanks sets the column. It holds for
    // the whole text, across headings and for both indents.
    int oidColumn = -1;
    QVERIFY(!text.contains(QStringLiteral("\n\n\n")));
    // The column check counts characters, and a tab would count as one whatever its width on
    // screen.
    QVERIFY(!text.contains(QLatin1Char('\t')));
    for (int i = 2; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Tested before the row and heading cases, because a base line isn't indented and would
        // otherwise be taken for a heading and change the scope.
        const QRegularExpressionMatch base = baseOid.match(line);
        if (base.hasMatch()) {
            bases << base.captured(1);
            continue;
        }
        const QRegularExpressionMatch row = rowShape.match(line);
        if (!row.hasMatch()) {
            // Only a non-empty line without indent is a heading. Blank lines and indented notes or
            // commands leave the scope alone, so a group of rows may be interrupted by them.
            if (!line.startsWith(QLatin1Char(' ')) && !line.isEmpty()) {
                const QRegularExpressionMatch b = bracketOid.match(line);
                // A heading without an OID clears the scope, so the rows after it are measured
                // against the bases again and not against the previous heading.
                scope = b.hasMatch() ? b.captured(1) : QString();
            }
            continue;
        }
        ++rows;
        const QString name = row.captured(2);
        const QString oid = row.captured(4);
        // The column just behind the name: "  ifName" ends at 8, two blanks and six letters.
        const int nameEnd = int(row.captured(1).size() + name.size());
        // Name end plus gap is the start of the OID, so this holds for gaps of two blanks or more.
        // With the OID at column 20, a name ending at 8 passes (8 < 19) and must meet the common
        // column; a name ending at 19 has a single blank and is exempt.
        if (nameEnd < row.capturedStart(4) - 1) {
            if (oidColumn < 0)
                oidColumn = int(row.capturedStart(4));
            QCOMPARE(row.capturedStart(4), oidColumn);
        } else {
            QCOMPARE(row.captured(3), QStringLiteral(" "));
        }
        // Exempts these names from the tree check only; they have already been counted and their
        // column compared.
        if (outside.contains(name))
            continue;
        bool under = false;
        // With a scope set, the bases aren't consulted, so a row under the text's base but outside
        // its heading's tree still fails. The closing dot keeps whole numbers apart: root
        // 1.3.6.1.2.1.2 covers .1.3.6.1.2.1.2.1.0 but not .1.3.6.1.2.1.25.1, nor the root itself.
        for (const QString &root : scope.isEmpty() ? bases : QStringList{ scope })
            under = under || oid.startsWith(QLatin1Char('.') + root + QLatin1Char('.'));
        QVERIFY2(under, qPrintable(line));
    }
    // Rows under headings with an OID pass without a base, so a text with no recognised base line
    // would go unnoticed without this check.
    QVERIFY(!bases.isEmpty());
    // Keeps the loop from passing on a text in which no line was recognised as a row. The shortest
    // list expected below, that of the memory pools, has seven.
    QVERIFY(rows >= 6);
}

// One row for each of the 15 reference texts, with its object rows written out in the order of the
// text. The + binds tighter than <<, so the joined lists arrive as one column. A text added to the
// reference needs a row here by hand.
void TestSnmpMibReference::everyObjectRowHasItsOid_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows");
    // Scalars carry the instance ".0" in both name and OID, while table columns have none. The
    // numbers skip because the text lists a selection: ifOutErrors, for instance, is column 20 and
    // gives .1.3.6.1.2.1.2.2.1.20.
    QTest::newRow("RFC1213")
        << "RFC1213-MIB (MIB-II) - Standard System MIB"
        << numbered(".1.3.6.1.2.1.1.%1.0", { { "sysDescr.0", 1 }, { "sysObjectID.0", 2 },
                                              { "sysUpTime.0", 3 }, { "sysContact.0", 4 },
                                              { "sysName.0", 5 }, { "sysLocation.0", 6 },
                                              { "sysServices.0", 7 } })
               + one("ifNumber.0", ".1.3.6.1.2.1.2.1.0") + one("ifTable", ".1.3.6.1.2.1.2.2")
               + numbered(".1.3.6.1.2.1.2.2.1.%1",
                          { { "ifIndex", 1 }, { "ifDescr", 2 }, { "ifType", 3 }, { "ifMtu", 4 },
                            { "ifSpeed", 5 }, { "ifPhysAddress", 6 }, { "ifAdminStatus", 7 },
                            { "ifOperStatus", 8 }, { "ifInOctets", 10 }, { "ifInErrors", 14 },
                            { "ifOutOctets", 16 }, { "ifOutErrors", 20 } });
    // Columns of one table, hence no ".0": an instance is the interface's index, as in the example
    // target ifHighSpeed.10001.
    QTest::newRow("IF-MIB")
        << "IF-MIB - Interface Extensions MIB"
        << numbered(".1.3.6.1.2.1.31.1.1.1.%1",
                    { { "ifName", 1 }, { "ifInMulticastPkts", 2 }, { "ifInBroadcastPkts", 3 },
                      { "ifOutMulticastPkts", 4 }, { "ifOutBroadcastPkts", 5 },
                      { "ifHCInOctets", 6 }, { "ifHCOutOctets", 10 }, { "ifHighSpeed", 15 },
                      { "ifAlias", 18 } });
    // Each table's own row comes before its columns, whose OIDs add the entry's 1 and the column
    // number: table .13.1.3, column .13.1.3.1.6. The state column differs from table to table (7,
    // 6, 3, 3).
    QTest::newRow("ENVMON")
        << "CISCO-ENVMON-MIB - Environmental Monitoring"
        << one("ciscoEnvMonVoltageStatusTable", ".1.3.6.1.4.1.9.9.13.1.2")
               + numbered(".1.3.6.1.4.1.9.9.13.1.2.1.%1",
                          { { "ciscoEnvMonVoltageStatusDescr", 2 },
                            { "ciscoEnvMonVoltageStatusValue", 3 }, { "ciscoEnvMonVoltageState", 7 } })
               + one("ciscoEnvMonTemperatureStatusTable", ".1.3.6.1.4.1.9.9.13.1.3")
               + numbered(".1.3.6.1.4.1.9.9.13.1.3.1.%1",
                          { { "ciscoEnvMonTempStatusDescr", 2 }, { "ciscoEnvMonTempStatusValue", 3 },
                            { "ciscoEnvMonTempState", 6 } })
               + one("ciscoEnvMonFanStatusTable", ".1.3.6.1.4.1.9.9.13.1.4")
               + numbered(".1.3.6.1.4.1.9.9.13.1.4.1.%1",
                          { { "ciscoEnvMonFanStatusDescr", 2 }, { "ciscoEnvMonFanState", 3 } })
               + one("ciscoEnvMonSupplyStatusTable", ".1.3.6.1.4.1.9.9.13.1.5")
               + numbered(".1.3.6.1.4.1.9.9.13.1.5.1.%1",
                          { { "ciscoEnvMonSupplyStatusDescr", 2 }, { "ciscoEnvMonSupplyState", 3 } });
    // Two tables, one for VLANs and one for trunk ports. The text's example walks end in columns
    // listed here: .46.1.3.1.1.4 is vtpVlanName and .46.1.6.1.1.5 is vlanTrunkPortNativeVlan.
    QTest::newRow("VTP")
        << "CISCO-VTP-MIB - VLAN Trunking Protocol MIB"
        << numbered(".1.3.6.1.4.1.9.9.46.1.3.1.1.%1",
                    { { "vtpVlanState", 2 }, { "vtpVlanType", 3 }, { "vtpVlanName", 4 },
                      { "vtpVlanMtu", 5 } })
               + numbered(".1.3.6.1.4.1.9.9.46.1.6.1.1.%1",
                          { { "vlanTrunkPortVlansEnabled", 4 }, { "vlanTrunkPortNativeVlan", 5 },
                            { "vlanTrunkPortDynamicState", 13 },
                            { "vlanTrunkPortDynamicStatus", 14 } });
    // The example walk for this text stops at .315.1.2.1, which covers the eight interface columns
    // but not the three address columns under .315.1.2.2.
    QTest::newRow("PORT-SECURITY")
        << "CISCO-PORT-SECURITY-MIB - Port Security"
        << numbered(".1.3.6.1.4.1.9.9.315.1.2.1.1.%1",
                    { { "cpsIfPortSecurityEnable", 1 }, { "cpsIfPortSecurityStatus", 2 },
                      { "cpsIfMaxSecureMacAddr", 3 }, { "cpsIfCurrentSecureMacAddrCount", 4 },
                      { "cpsIfSecureMacAddrAgingTime", 5 }, { "cpsIfSecureMacAddrAgingType", 6 },
                      { "cpsIfViolationAction", 8 }, { "cpsIfSecureLastMacAddress", 10 } })
               + numbered(".1.3.6.1.4.1.9.9.315.1.2.2.1.%1",
                          { { "cpsSecureMacAddress", 1 }, { "cpsSecureMacAddrType", 2 },
                            { "cpsSecureMacAddrRemainingAge", 3 } });
    // The two blocks lie in unrelated trees, .1.0.8802 and .1.3.6.1.4.1.9, so no single base could
    // cover both in referenceTextLayout().
    QTest::newRow("802.1X")
        << "CISCO-PAE-MIB / IEEE8021-PAE-MIB - 802.1X Authentication"
        << numbered(".1.0.8802.1.1.1.1.2.1.1.%1",
                    { { "dot1xAuthPaeState", 1 }, { "dot1xAuthBackendAuthState", 2 },
                      { "dot1xAuthAdminControlledDirections", 3 },
                      { "dot1xAuthOperControlledDirections", 4 },
                      { "dot1xAuthAuthControlledPortStatus", 5 },
                      { "dot1xAuthAuthControlledPortControl", 6 }, { "dot1xAuthQuietPeriod", 7 },
                      { "dot1xAuthTxPeriod", 8 }, { "dot1xAuthSuppTimeout", 9 },
                      { "dot1xAuthServerTimeout", 10 }, { "dot1xAuthMaxReq", 11 },
                      { "dot1xAuthReAuthPeriod", 12 }, { "dot1xAuthReAuthEnabled", 13 } })
               + numbered(".1.3.6.1.4.1.9.9.220.1.1.1.%1",
                          { { "cpaePortMode", 2 }, { "cpaeGuestVlanNumber", 3 },
                            { "cpaePortAuthState", 5 } });
    // A standard block and a Cisco block again. The second example walk, .402.1.2.1.4, reads
    // cpeExtPsePortPwrConsumption.
    QTest::newRow("PoE")
        << "POWER-ETHERNET-MIB / CISCO-POWER-ETHERNET-EXT-MIB - PoE"
        << numbered(".1.3.6.1.2.1.105.1.1.1.%1",
                    { { "pethPsePortAdminEnable", 1 }, { "pethPsePortPowerPairsControlAbility", 2 },
                      { "pethPsePortPowerPairs", 3 }, { "pethPsePortDetectionStatus", 4 },
                      { "pethPsePortPowerPriority", 5 }, { "pethPsePortMPSAbsentCounter", 6 },
                      { "pethPsePortType", 7 } })
               + numbered(".1.3.6.1.4.1.9.9.402.1.2.1.%1",
                          { { "cpeExtPsePortPwrAvailable", 2 }, { "cpeExtPsePortPwrAllocated", 3 },
                            { "cpeExtPsePortPwrConsumption", 4 }, { "cpeExtPsePortMaxPwrDrawn", 5 },
                            { "cpeExtPsePortEntPhyIndex", 6 }, { "cpeExtPsePortPolicingCapable", 8 },
                            { "cpeExtPsePortPolicingEnable", 9 } });
    // The example commands fetch columns 6 and 8 for index 1, cpmCPUTotal5secRev and
    // cpmCPUTotal5minRev. In the last pattern the number sits before the instance, so 57 gives
    // .1.3.6.1.4.1.9.2.1.57.0; those two names are exempt from the tree check in
    // referenceTextLayout().
    QTest::newRow("PROCESS")
        << "CISCO-PROCESS-MIB - CPU and Process Monitoring"
        << numbered(".1.3.6.1.4.1.9.9.109.1.1.1.1.%1",
                    { { "cpmCPUTotalIndex", 1 }, { "cpmCPUTotalPhysicalIndex", 2 },
                      { "cpmCPUTotal5sec", 3 }, { "cpmCPUTotal1min", 4 }, { "cpmCPUTotal5min", 5 },
                      { "cpmCPUTotal5secRev", 6 }, { "cpmCPUTotal1minRev", 7 },
                      { "cpmCPUTotal5minRev", 8 }, { "cpmCPUMonInterval", 9 },
                      { "cpmCPUTotalMonIntervalValue", 10 },
                      { "cpmCPUInterruptMonIntervalValue", 11 } })
               + numbered(".1.3.6.1.4.1.9.2.1.%1.0", { { "avgBusy1", 57 }, { "avgBusy5", 58 } });
    // The list starts at column 2. The example walks read columns 5 and 6, used and free memory.
    QTest::newRow("MEMORY-POOL")
        << "CISCO-MEMORY-POOL-MIB - Memory Utilization"
        << numbered(".1.3.6.1.4.1.9.9.48.1.1.1.%1",
                    { { "ciscoMemoryPoolName", 2 }, { "ciscoMemoryPoolAlternate", 3 },
                      { "ciscoMemoryPoolValid", 4 }, { "ciscoMemoryPoolUsed", 5 },
                      { "ciscoMemoryPoolFree", 6 }, { "ciscoMemoryPoolLargestFree", 7 },
                      { "ciscoMemoryPoolLowMemoryNotifThreshold", 8 } });
    // The example walks read columns 7 and 11, the name and the serial number of each physical
    // entity.
    QTest::newRow("ENTITY")
        << "ENTITY-MIB - Physical Entity Information"
        << numbered(".1.3.6.1.2.1.47.1.1.1.1.%1",
                    { { "entPhysicalIndex", 1 }, { "entPhysicalDescr", 2 },
                      { "entPhysicalVendorType", 3 }, { "entPhysicalContainedIn", 4 },
                      { "entPhysicalClass", 5 }, { "entPhysicalParentRelPos", 6 },
                      { "entPhysicalName", 7 }, { "entPhysicalHardwareRev", 8 },
                      { "entPhysicalFirmwareRev", 9 }, { "entPhysicalSoftwareRev", 10 },
                      { "entPhysicalSerialNum", 11 }, { "entPhysicalMfgName", 12 },
                      { "entPhysicalModelName", 13 } });
    // lldpRemManAddrIfId sits in the sibling table .1.4.2, between the remote columns under .1.4.1
    // and the local scalars under .1.3, which is why referenceTextLayout() exempts it by name.
    QTest::newRow("LLDP")
        << "LLDP-MIB - Link Layer Discovery Protocol"
        << numbered(".1.0.8802.1.1.2.1.4.1.1.%1",
                    { { "lldpRemChassisIdSubtype", 4 }, { "lldpRemChassisId", 5 },
                      { "lldpRemPortIdSubtype", 6 }, { "lldpRemPortId", 7 },
                      { "lldpRemPortDesc", 8 }, { "lldpRemSysName", 9 }, { "lldpRemSysDesc", 10 },
                      { "lldpRemSysCapSupported", 11 }, { "lldpRemSysCapEnabled", 12 } })
               + one("lldpRemManAddrIfId", ".1.0.8802.1.1.2.1.4.2.1.4")
               + numbered(".1.0.8802.1.1.2.1.3.%1.0",
                          { { "lldpLocChassisIdSubtype", 1 }, { "lldpLocChassisId", 2 },
                            { "lldpLocSysName", 3 }, { "lldpLocSysDesc", 4 } });
    // Columns run from 1 to 12 and then jump to 18. The example walks read 6 and 8, device ID and
    // platform.
    QTest::newRow("CDP")
        << "CISCO-CDP-MIB - Cisco Discovery Protocol"
        << numbered(".1.3.6.1.4.1.9.9.23.1.2.1.1.%1",
                    { { "cdpCacheIfIndex", 1 }, { "cdpCacheDeviceIndex", 2 },
                      { "cdpCacheAddressType", 3 }, { "cdpCacheAddress", 4 },
                      { "cdpCacheVersion", 5 }, { "cdpCacheDeviceId", 6 },
                      { "cdpCacheDevicePort", 7 }, { "cdpCachePlatform", 8 },
                      { "cdpCacheCapabilities", 9 }, { "cdpCacheVTPMgmtDomain", 10 },
                      { "cdpCacheNativeVLAN", 11 }, { "cdpCacheDuplex", 12 },
                      { "cdpCachePowerConsumption", 18 } })
               + numbered(".1.3.6.1.4.1.9.9.23.1.3.%1.0",
                          { { "cdpGlobalRun", 1 }, { "cdpGlobalMessageInterval", 2 },
                            { "cdpGlobalHoldTime", 3 }, { "cdpGlobalDeviceId", 4 } });
    // Three scalars with ".0", then the columns of the event table under .43.1.1.6.1. The example
    // command fetches the first scalar.
    QTest::newRow("CONFIG-MAN")
        << "CISCO-CONFIG-MAN-MIB - Configuration Management"
        << numbered(".1.3.6.1.4.1.9.9.43.1.1.%1.0",
                    { { "ccmHistoryRunningLastChanged", 1 }, { "ccmHistoryRunningLastSaved", 2 },
                      { "ccmHistoryStartupLastChanged", 3 } })
               + numbered(".1.3.6.1.4.1.9.9.43.1.1.6.1.%1",
                          { { "ccmHistoryEventIndex", 1 }, { "ccmHistoryEventTime", 2 },
                            { "ccmHistoryEventCommandSource", 3 },
                            { "ccmHistoryEventConfigSource", 4 },
                            { "ccmHistoryEventConfigDestination", 5 },
                            { "ccmHistoryEventTerminalType", 6 },
                            { "ccmHistoryEventTerminalNumber", 7 },
                            { "ccmHistoryEventTerminalUser", 8 },
                            { "ccmHistoryEventTerminalLocation", 9 } });
    // The order is that of the text and not of the OIDs: the rows under .82.1.6 come before those
    // under .82.1.3. Sorting this list would break the comparison.
    QTest::newRow("STP-EXTENSIONS")
        << "CISCO-STP-EXTENSIONS-MIB - Spanning Tree Extensions"
        << numbered(".1.3.6.1.4.1.9.9.82.1.1.%1.0",
                    { { "stpxSpanningTreeType", 1 }, { "stpxSpanningTreePathCostMode", 2 },
                      { "stpxExtendedSysIDAdminEnabled", 3 }, { "stpxNotificationEnable", 4 },
                      { "stpxBackboneFastEnabled", 5 }, { "stpxUplinkFastEnabled", 6 } })
               + one("stpxPVSTVlanEnable", ".1.3.6.1.4.1.9.9.82.1.2.1.1.1")
               + one("stpxRPVSTPortStatus", ".1.3.6.1.4.1.9.9.82.1.5.1.1.1")
               + numbered(".1.3.6.1.4.1.9.9.82.1.6.2.1.%1",
                          { { "stpxMSTInstanceIndex", 1 }, { "stpxMSTInstanceVlansMapped", 2 } })
               + numbered(".1.3.6.1.4.1.9.9.82.1.3.1.1.%1",
                          { { "stpxInconsistencyIndex", 1 }, { "stpxInconsistencyPortState", 2 } });
    // The scalars skip number 2. The last row names a table as a whole, without columns of its
    // own. The example walk ends in column 5, clogHistMsgText.
    QTest::newRow("SYSLOG")
        << "CISCO-SYSLOG-MIB - Syslog Management"
        << numbered(".1.3.6.1.4.1.9.9.41.1.1.%1.0",
                    { { "clogNotificationEnabled", 1 }, { "clogMaxSeverity", 3 },
                      { "clogMsgIgnores", 4 }, { "clogMsgDrops", 5 } })
               + numbered(".1.3.6.1.4.1.9.9.41.1.2.3.1.%1",
                          { { "clogHistIndex", 1 }, { "clogHistFacility", 2 },
                            { "clogHistSeverity", 3 }, { "clogHistMsgName", 4 },
                            { "clogHistMsgText", 5 }, { "clogHistTimestamp", 6 } })
               + one("clogServerTable", ".1.3.6.1.4.1.9.9.41.1.3.1");
}

// Each reference text's object rows, name by name with its OID, in order.
void TestSnmpMibReference::everyObjectRowHasItsOid()
{
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    QString text;
    // The text is found by its complete first line, so a changed title leaves the string empty;
    // the check below then reports the title instead of a long list difference.
    for (const SnmpMibReference &r : snmpMibReferences())
        if (r.text.section(QLatin1Char('\n'), 0, 0) == title)
            text = r.text;
    QVERIFY2(!text.isEmpty(), qPrintable(title));
    // A row whose shape objectRows() doesn't recognise is absent from the left side, so a
    // formatting slip shows up as a shorter list.
    QCOMPARE(objectRows(text), rows);
}

void TestSnmpMibReference::genericText()
{
    const QString text = snmpMibGenericText(QStringLiteral("CISCO-FLASH-MIB"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Must come first, since the lines are then read by index. Thirteen means that the text ends
    // with its last sentence: a closing line feed, as the reference texts have, would make a
    // fourteenth, empty line.
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.at(0), QStringLiteral("MIB: CISCO-FLASH-MIB"));
    QCOMPARE(lines.at(2), QStringLiteral("Detailed OID information for this MIB is available in "
                                         "Cisco's MIB documentation."));
    QCOMPARE(lines.at(4), QStringLiteral("Common resources:"));
    const char *captions[] = { "Cisco MIB Locator", "SNMP Object Navigator", "IE3300 Config Guide" };
    for (int i = 0; i < 3; ++i)
        QVERIFY2(lines.at(5 + i).startsWith(QStringLiteral("\u2022 %1: https://")
                                                .arg(QLatin1String(captions[i]))),
                 qPrintable(lines.at(5 + i)));
    // The blank lines between the blocks. An empty string from split() compares equal to a null
    // QString.
    for (int i : { 1, 3, 8 })
        QCOMPARE(lines.at(i), QString());
    QCOMPARE(lines.mid(9), (QStringList{ "To enable SNMP access to this MIB, ensure:",
                                         "1. SNMP agent is enabled",
                                         "2. Appropriate community strings are configured",
                                         "3. ACLs allow SNMP traffic from management stations" }));
    // A name like the ENTITY-MIB's is not the ENTITY-MIB.
    QCOMPARE(snmpMibDetails(QStringLiteral("CISCO-ENTITY-SENSOR-MIB")).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("MIB: CISCO-ENTITY-SENSOR-MIB"));
}

// The help texts name the default, never what the settings hold; the placeholders stay.
void TestSnmpMibReference::examplesCarryOnlyTheDefaultCommunity()
{
    // Other checks here hold the community as a literal, so a changed default fails at this line
    // first and shows that the patterns have to follow.
    QCOMPARE(QString(ProvisioningSettings::kDefaultReadOnlyCommunity), QStringLiteral("harbor"));
    QStringList texts;
    for (const SnmpMibReference &r : snmpMibReferences())
        texts << r.text;
    texts << snmpTestText();
    static const QRegularExpression community(QStringLiteral("-c (\\S+)"));
    int v2c = 0;
    for (const QString &text : texts) {
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // Any line that names one of the tools counts as a command, so a sentence mentioning
            // snmpwalk would be held to the same form.
            if (!line.contains(QStringLiteral("snmpwalk")) && !line.contains(QStringLiteral("snmpget")))
                continue;
            // SNMPv3 identifies a user and not a community, so these lines have no "-c" to check
            // and stay out of the count.
            if (line.contains(QStringLiteral("-v3")))
                continue;
            ++v2c;
            // The placeholder is left open at its end, so a longer one that begins with "<switch"
            // passes too.
            QVERIFY2(line.contains(QStringLiteral(" -v2c -c harbor <switch")), qPrintable(line));
            // The c in "-v2c" has no hyphen directly before it, so only the option itself is
            // counted.
            QCOMPARE(line.count(community), 1);
            QVERIFY(!line.contains(QStringLiteral("lantern")));
        }
    }
    // The 23 is also the sum of the examples in everyNameGetsItsText_data() with the two shared
    // texts counted once. A new example has to be entered in both places.
    QCOMPARE(v2c, 24);   // 23 in the reference texts, one in the Test SNMP box
}

// The class with Q_OBJECT is declared in this .cpp, so moc's output has to be included here, after
// the class.
KESTRUNE_TEST_MAIN(TestSnmpMibReference)
#include "tst_snmpmibreference.moc"
