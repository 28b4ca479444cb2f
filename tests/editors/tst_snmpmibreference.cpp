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

// "<tool> <target>" for each example line of a text, in order.
QStringList examplesOf(const QString &text)
{
    // The pattern is anchored at both ends and spells out the two-blank indent, the community and
    // the placeholder. An example line that differs in any of these, or has words after the
    // target, drops out of the list, and the comparison with the expected list then fails.
    static const QRegularExpression example(
        QStringLiteral("^  (snmpwalk|snmpget) -v2c -c harbor <switch> (\\S+)$"));
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = example.match(line);
        if (m.hasMatch())
            out << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return out;
}

} // namespace

// The texts come from three calls: snmpMibDetails() picks the text for a name,
// snmpMibGenericText() builds the fallback, and snmpMibReferences() gives the fixed texts
// themselves. The name test checks the choice, while the layout test goes through each reference
// text once, however many names lead to it.
class TestSnmpMibReference : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data before the slot of the same name, then runs that slot
    // once for each row added.
    void everyNameGetsItsText_data();
    void everyNameGetsItsText();
    void referenceTextLayout_data();
    void referenceTextLayout();
    void genericText();
    void examplesCarryOnlyTheDefaultCommunity();
};

// Rows are made from snmpMibNames() and not from the expectation map, so a name missing from the
// map still gets a row and is expected to show the generic text.
void TestSnmpMibReference::everyNameGetsItsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");       // empty: the generic text
    QTest::addColumn<QStringList>("examples");

    // The keys are the full names as listed, including the part in brackets. The two 802.1X names
    // share one title and example list, and so do the two PoE names, so 17 keys stand for 15
    // texts.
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
    QCOMPARE(names.size(), 58);
    // The set drops duplicates, so a name listed twice would make it smaller than 58.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 58);
    // The first, eighteenth and last names pin the order of the list without repeating all of it.
    QCOMPARE(names.first(), QStringLiteral("RFC1213-MIB (MIB-II)"));
    QCOMPARE(names.at(17), QStringLiteral("CISCO-ENTITY-SENSOR-MIB"));
    QCOMPARE(names.last(), QStringLiteral("CISCO-RESILIENT-ETHERNET-PROTOCOL-MIB"));
    int generic = 0;
    for (const QString &name : names) {
        const auto it = special.constFind(name);
        // The comparison adds 1 for each name the map does not hold.
        generic += it == special.constEnd();
        QTest::newRow(qPrintable(name))
            << name << (it == special.constEnd() ? QString() : it->first)
            << (it == special.constEnd() ? QStringList() : it->second);
    }
    // 58 names less the 17 keys leaves 41. A key that matches no listed name, for instance through
    // a spelling change, raises this count to 42 instead of going unnoticed.
    QCOMPARE(generic, 41);
    // 17 names less the two that share another's text gives 15.
    QCOMPARE(snmpMibReferences().size(), 15);
}

void TestSnmpMibReference::everyNameGetsItsText()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, examples);
    const QString text = snmpMibDetails(name);
    // An empty title marks a name without a reference text. The index lookup and the details call
    // must agree on that, and the check on the first line catches a generic text that leaves out
    // the name.
    if (title.isEmpty()) {
        QCOMPARE(snmpMibReferenceIndex(name), -1);
        QCOMPARE(text, snmpMibGenericText(name));
        QVERIFY(text.startsWith(QStringLiteral("MIB: ") + name + QLatin1Char('\n')));
        return;
    }
    // The rule is 64 characters wide whatever the length of the title, and it follows the title
    // directly.
    QVERIFY(text.startsWith(title + QLatin1Char('\n') + QString(64, QLatin1Char('='))
                            + QLatin1Char('\n')));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    // Together with the line above, this demands exactly one line feed at the end.
    QVERIFY(!text.endsWith(QStringLiteral("\n\n")));
    // The lists are compared whole, so the order of the examples and the choice between snmpwalk
    // and snmpget count too.
    QCOMPARE(examplesOf(text), examples);
}

void TestSnmpMibReference::referenceTextLayout_data()
{
    QTest::addColumn<int>("index");
    // Each row is labelled with the first line of its text, so a failure names the MIB, while the
    // test itself gets only the index.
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
    // The groups are the indent, the name, the gap, the OID with its leading dot, and an optional
    // remark set off by at least two blanks. Example lines do not match, because what follows the
    // tool's name there is an option and not a dot.
    static const QRegularExpression rowShape(
        QStringLiteral("^( {2}| {4})(\\S+)( +)(\\.[0-9]+(?:\\.[0-9]+)+)(?:( {2,})(\\S.*))?$"));
    // Only digits and dots may stand between the brackets, so "(802.1X)" in a heading is not taken
    // for an OID.
    static const QRegularExpression bracketOid(QStringLiteral("\\(([0-9]+(?:\\.[0-9]+)+)\\)"));
    // The blank after the OID is part of the pattern, so a base line has to go on after the
    // number.
    static const QRegularExpression baseOid(QStringLiteral("^(?:.*Base OID|Standard PoE OID|"
                                                           "Cisco Extensions): ([0-9.]+) "));
    // Rows the text lists outside the tree of their heading: a sibling table, the old tree.
    const QStringList outside = { "lldpRemManAddrIfId", "avgBusy1", "avgBusy5" };

    // A text can name several bases, as the PoE text does with its standard and Cisco trees. They
    // serve as the permitted roots whenever the current heading gives no OID of its own.
    QStringList bases;
    QString scope;
    int rows = 0;
    // The value -1 means that no padded row has been seen yet. The first one sets the column for
    // the rest of the text.
    int oidColumn = -1;
    QVERIFY(!text.contains(QStringLiteral("\n\n\n")));
    QVERIFY(!text.contains(QLatin1Char('\t')));
    // The title and its rule take up the first two lines.
    for (int i = 2; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QRegularExpressionMatch base = baseOid.match(line);
        if (base.hasMatch()) {
            bases << base.captured(1);
            continue;
        }
        const QRegularExpressionMatch row = rowShape.match(line);
        if (!row.hasMatch()) {
            // A line that starts at the margin and is neither blank nor a base line counts as a
            // heading. Its bracketed OID narrows the scope, and a heading without one clears it,
            // so a scope never leaks into the next section. Blank lines and indented prose leave
            // the scope alone.
            if (!line.startsWith(QLatin1Char(' ')) && !line.isEmpty()) {
                const QRegularExpressionMatch b = bracketOid.match(line);
                scope = b.hasMatch() ? b.captured(1) : QString();
            }
            continue;
        }
        ++rows;
        const QString name = row.captured(2);
        const QString oid = row.captured(4);
        // This is the column just after the name. With a two-blank indent and an eight-letter name
        // it is 10; an OID at column 30 gives 10 < 29, so the row is padded and must meet the
        // common column. An OID at column 11 gives 10 < 10, which is false, and marks the
        // single-blank case.
        const int nameEnd = int(row.captured(1).size() + name.size());
        if (nameEnd < row.capturedStart(4) - 1) {
            if (oidColumn < 0)
                oidColumn = int(row.capturedStart(4));
            QCOMPARE(row.capturedStart(4), oidColumn);
        } else {
            QCOMPARE(row.captured(3), QStringLiteral(" "));
        }
        // These rows have already been counted and checked for their column. They skip only the
        // test against the tree.
        if (outside.contains(name))
            continue;
        bool under = false;
        // The dots on both sides make the match end on a whole number and demand something below
        // the root. Under 1.3.6.1.2.1.1 the OID .1.3.6.1.2.1.1.5 passes, while .1.3.6.1.2.1.10.5
        // does not.
        for (const QString &root : scope.isEmpty() ? bases : QStringList{ scope })
            under = under || oid.startsWith(QLatin1Char('.') + root + QLatin1Char('.'));
        QVERIFY2(under, qPrintable(line));
    }
    // Without these two checks, a text in which no line matched the patterns would pass with
    // nothing examined.
    QVERIFY(!bases.isEmpty());
    QVERIFY(rows >= 6);
}

void TestSnmpMibReference::genericText()
{
    const QString text = snmpMibGenericText(QStringLiteral("CISCO-FLASH-MIB"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The thirteenth line is the last step, so unlike the reference texts this one ends without a
    // line feed, which would add an empty fourteenth entry.
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.at(0), QStringLiteral("MIB: CISCO-FLASH-MIB"));
    QCOMPARE(lines.at(2), QStringLiteral("Detailed OID information for this MIB is available in "
                                         "Cisco's MIB documentation."));
    QCOMPARE(lines.at(4), QStringLiteral("Common resources:"));
    const char *captions[] = { "Cisco MIB Locator", "SNMP Object Navigator", "IE3300 Config Guide" };
    // Only the caption and the start of the address are fixed here; the rest of each address may
    // change.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(lines.at(5 + i).startsWith(QStringLiteral("\u2022 %1: https://")
                                                .arg(QLatin1String(captions[i]))),
                 qPrintable(lines.at(5 + i)));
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
    // The patterns and expected lines here spell the community out, so a changed default shows up
    // at this line first.
    QCOMPARE(QString(ProvisioningSettings::kDefaultReadOnlyCommunity), QStringLiteral("harbor"));
    QStringList texts;
    for (const SnmpMibReference &r : snmpMibReferences())
        texts << r.text;
    // The text of the Test SNMP box is held to the same rule as the reference texts.
    texts << snmpTestText();
    static const QRegularExpression community(QStringLiteral("-c (\\S+)"));
    int v2c = 0;
    for (const QString &text : texts) {
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (!line.contains(QStringLiteral("snmpwalk")) && !line.contains(QStringLiteral("snmpget")))
                continue;
            // SNMPv3 identifies a user instead of sending a community, so these lines have none to
            // check.
            if (line.contains(QStringLiteral("-v3")))
                continue;
            ++v2c;
            // The placeholder is left open after "<switch", so a longer one starting with the same
            // word is accepted too.
            QVERIFY2(line.contains(QStringLiteral(" -v2c -c harbor <switch")), qPrintable(line));
            // One match means that no second community can stand further along the line.
            QCOMPARE(line.count(community), 1);
            QVERIFY(!line.contains(QStringLiteral("lantern")));
        }
    }
    // The map above lists 26 examples for its 17 names. The shared 802.1X text counts its one
    // example twice there and the PoE text its two, so 26 - 3 = 23 lines remain. The total also
    // shows that the filters above did not skip the lines they were meant to check.
    QCOMPARE(v2c, 24);   // 23 in the reference texts, one in the Test SNMP box
}

KESTRUNE_TEST_MAIN(TestSnmpMibReference)
#include "tst_snmpmibreference.moc"
