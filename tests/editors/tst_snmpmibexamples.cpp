// The MIB reference's example commands run against a real net-snmp agent on loopback that
// serves the read-only default community beside another one: each example whose numeric
// target the agent or our data source serves is run as written, the agent's address for
// "<switch>" and MIB loading off (no Cisco or IF-MIB definitions here), and must print a value.

#include "snmpdpeer.h"
#include "testmain.h"

#include "common/provisioningsettings.h"
#include "editors/snmpmibreference.h"

#include <QTest>

using kestrune::testkit::SnmpdPeer;

class TestSnmpMibExamples : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void examplesRunAsWritten_data();
    void examplesRunAsWritten();
    void otherCommunityServedBeside();

private:
    SnmpdPeer m_peer;
};

void TestSnmpMibExamples::initTestCase()
{
    m_peer.addReadOnlyCommunity(ProvisioningSettings::kDefaultReadOnlyCommunity);
    m_peer.addReadOnlyCommunity(QStringLiteral("k-ro-other"));
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
}

void TestSnmpMibExamples::cleanupTestCase()
{
    m_peer.stop();
}

void TestSnmpMibExamples::examplesRunAsWritten_data()
{
    QTest::addColumn<QString>("line");
    for (const char *example : {
             "snmpwalk -v2c -c harbor <switch> 1.3.6.1.2.1.1",
             "snmpwalk -v2c -c harbor <switch> 1.3.6.1.2.1.31.1.1.1.1",
             "snmpwalk -v2c -c harbor <switch> 1.3.6.1.2.1.47.1.1.1.1.7",
             "snmpwalk -v2c -c harbor <switch> 1.3.6.1.2.1.47.1.1.1.1.11",
             "snmpwalk -v2c -c harbor <switch> 1.3.6.1.4.1.9.9.13.1.3",
             "snmpwalk -v2c -c harbor <switch> 1.3.6.1.4.1.9.9.48.1.1.1.5",
             "snmpwalk -v2c -c harbor <switch> 1.3.6.1.4.1.9.9.48.1.1.1.6",
             "snmpget -v2c -c harbor <switch> 1.3.6.1.4.1.9.9.109.1.1.1.1.6.1",
             "snmpget -v2c -c harbor <switch> 1.3.6.1.4.1.9.9.109.1.1.1.1.8.1",
         })
        QTest::newRow(example) << QString::fromLatin1(example);
}

void TestSnmpMibExamples::examplesRunAsWritten()
{
    QFETCH(QString, line);
    // The line stands in a reference text as it is run here.
    bool written = false;
    for (const SnmpMibReference &r : snmpMibReferences())
        written = written || r.text.contains(QStringLiteral("\n  ") + line + QLatin1Char('\n'));
    QVERIFY2(written, qPrintable(line));

    QStringList args = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString program = args.takeFirst();
    args.replaceInStrings(QStringLiteral("<switch>"), m_peer.endpoint());
    args.prepend(QString());
    args.prepend(QStringLiteral("-m"));
    const SnmpdPeer::ToolResult r = m_peer.runTool(program, args);
    QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral(" = ")), qPrintable(r.out + r.err));
    for (const char *nothing : { "No Such Object", "No Such Instance", "No more variables" })
        QVERIFY2(!r.out.contains(QLatin1String(nothing)), qPrintable(r.out));
}

void TestSnmpMibExamples::otherCommunityServedBeside()
{
    const SnmpdPeer::ToolResult r = m_peer.runTool(
        QStringLiteral("snmpget"), { "-v2c", "-c", "k-ro-other", "-m", "", "-Oqv", m_peer.endpoint(),
                                     "1.3.6.1.2.1.1.5.0" });
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("\"IE3300-Lab\""));
}

KESTRUNE_TEST_MAIN(TestSnmpMibExamples)
#include "tst_snmpmibexamples.moc"
