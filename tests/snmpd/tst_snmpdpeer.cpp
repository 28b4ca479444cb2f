// The loopback snmpd peer itself: it answers on its own port, its switch objects are there,
// frozen counters hold still across walks, and running counters move and wrap at 2^32.
#include "snmpdpeer.h"
#include "testmain.h"

#include <QRegularExpression>
#include <QtTest>

#include <csignal>

using kestrune::testkit::SnmpdPeer;

// Checks the peer from outside, by running net-snmp's tools against it and comparing the text they
// print. One peer serves the whole run: initTestCase() starts it, cleanupTestCase() stops it, and
// its counter clock is state the tests share. A test that freezes the counters therefore thaws
// them once it has its readings, and the one that needs them running thaws them first instead of
// relying on that.
class TestSnmpdPeer : public QObject
{
    Q_OBJECT

private:
    SnmpdPeer peer;

    // Reads one number out of the printed line: "= Counter32: 500" at its end gives 500. All bits
    // set stands for no reading, as with a missing instance or another type such as INTEGER.
    quint64 numberAt(const QString &oid)
    {
        const auto r = peer.netSnmpGet({ oid });
        const QRegularExpression re(QStringLiteral("= (?:Counter32|Counter64|Gauge32): (\\d+)$"));
        const auto m = re.match(r.out.trimmed());
        return m.hasMatch() ? m.captured(1).toULongLong() : ~0ull;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(peer.start(), qPrintable(peer.error()));
    }

    void cleanupTestCase()
    {
        // Taken while the peer still runs, because the check after stop() needs the number.
        const qint64 pid = peer.pid();
        peer.stop();
        QVERIFY(!peer.isRunning());
        // Stopped by its own pid: nothing is left under that number for us.
        QVERIFY(pid > 0);
        // Signal 0 delivers nothing and only asks whether the process exists. The pid > 0 check
        // has to come first, since kill() takes 0 and negative numbers as process groups, and 0
        // would find the test itself.
        QCOMPARE(::kill(static_cast<pid_t>(pid), 0), -1);
    }

    void answersOnItsOwnPort()
    {
        QVERIFY(peer.port() > 1024);
        const auto r = peer.netSnmpGet({ QStringLiteral("1.3.6.1.2.1.1.5.0") });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral(".1.3.6.1.2.1.1.5.0 = STRING: \"IE3300-Lab\"\n"));
    }

    void programCommunityIsAccepted()
    {
        // The program's default community: a monitor left unconfigured still gets answers.
        const auto r = peer.runTool(QStringLiteral("snmpget"),
                                    { QStringLiteral("-v2c"), QStringLiteral("-c"),
                                      SnmpdPeer::programCommunity(), QStringLiteral("-m"), QString(),
                                      QStringLiteral("-On"), peer.endpoint(),
                                      QStringLiteral("1.3.6.1.2.1.1.5.0") });
        QCOMPARE(r.out, QStringLiteral(".1.3.6.1.2.1.1.5.0 = STRING: \"IE3300-Lab\"\n"));
    }

    void switchObjectsAreServed_data()
    {
        QTest::addColumn<QString>("oid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ifNumber") << "1.3.6.1.2.1.2.1.0" << "INTEGER: 28";
        QTest::newRow("ifDescr.26") << "1.3.6.1.2.1.2.2.1.2.26" << "STRING: \"TenGigabitEthernet1/2\"";
        QTest::newRow("ifName.3") << "1.3.6.1.2.1.31.1.1.1.1.3" << "STRING: \"Gi1/3\"";
        QTest::newRow("entPhysicalSerialNum.1") << "1.3.6.1.2.1.47.1.1.1.1.11.1" << "STRING: \"FDO2631M0AB\"";
        QTest::newRow("cpmCPUMonInterval.1") << "1.3.6.1.4.1.9.9.109.1.1.1.1.9.1" << "INTEGER: 5";
        QTest::newRow("ciscoMemoryPoolName.1") << "1.3.6.1.4.1.9.9.48.1.1.1.2.1" << "STRING: \"Processor\"";
        QTest::newRow("cempMemPoolName") << "1.3.6.1.4.1.9.9.221.1.1.1.1.3.1000.1" << "STRING: \"Processor\"";
        QTest::newRow("temperature state") << "1.3.6.1.4.1.9.9.13.1.3.1.6.1006" << "INTEGER: 1";
        QTest::newRow("supply B not present") << "1.3.6.1.4.1.9.9.13.1.5.1.3.2" << "INTEGER: 5";
        QTest::newRow("igmp snooping on") << "1.3.6.1.4.1.9.9.263.1.1.1.1.0" << "INTEGER: 1";
        QTest::newRow("igmp querier") << "1.3.6.1.4.1.9.9.263.1.1.2.1.4.10" << "IpAddress: 192.168.10.1";
        QTest::newRow("igmp reporter") << "1.3.6.1.2.1.85.1.2.1.4.239.1.1.2.7" << "IpAddress: 192.168.10.34";
        QTest::newRow("igmp interface querier") << "1.3.6.1.2.1.85.1.1.1.5.30" << "IpAddress: 192.168.1.1";
        QTest::newRow("fan B warning") << "1.3.6.1.4.1.9.9.13.1.4.1.3.2" << "INTEGER: 2";
        QTest::newRow("Vlan1") << "1.3.6.1.2.1.2.2.1.2.30" << "STRING: \"Vlan1\"";
        QTest::newRow("err-disabled port") << "1.3.6.1.4.1.9.9.548.1.3.1.1.2.20.0" << "INTEGER: 3";
        // Indexes have gaps: 26 and 30 are served, 27 is not. SNMPv2c reports this as a value, not
        // as an error.
        QTest::newRow("no such instance") << "1.3.6.1.2.1.2.2.1.2.27"
                                          << "No Such Instance currently exists at this OID";
    }

    void switchObjectsAreServed()
    {
        QFETCH(QString, oid);
        QFETCH(QString, expected);
        const auto r = peer.netSnmpGet({ oid });
        // The rows leave out the leading dot and the newline that the tool prints.
        QCOMPARE(r.out, QStringLiteral(".%1 = %2\n").arg(oid, expected));
    }

    void frozenCountersHoldStill()
    {
        QVERIFY(peer.freezeCounters());
        const auto a = peer.netSnmpWalk(QStringLiteral("1.3.6.1.2.1.2.2.1"));
        QThread::msleep(1100);
        const auto b = peer.netSnmpWalk(QStringLiteral("1.3.6.1.2.1.2.2.1"));
        // Thawed before the comparisons, since a failing QCOMPARE returns at once and would leave
        // the counters frozen for the next test.
        QVERIFY(peer.thawCounters());
        QCOMPARE(a.exitCode, 0);
        // One line for each value: 28 interfaces times 22 columns make 616.
        QCOMPARE(a.out.count(QLatin1Char('\n')), 28 * 22);
        QCOMPARE(b.out, a.out);
    }

    void runningCountersMove()
    {
        QVERIFY(peer.thawCounters());
        const quint64 first = numberAt(QStringLiteral("1.3.6.1.2.1.31.1.1.1.6.1"));
        QThread::msleep(1100);
        const quint64 second = numberAt(QStringLiteral("1.3.6.1.2.1.31.1.1.1.6.1"));
        // Must precede the comparison: a failed second reading is the largest quint64 and would
        // pass as movement.
        QVERIFY(first != ~0ull && second != ~0ull);
        QVERIFY2(second > first, qPrintable(QStringLiteral("%1 then %2").arg(first).arg(second)));
    }

    void counter32WrapsWhereCounter64GoesOn()
    {
        // Port 1's octet counters pass 2^32 about four seconds after the start.
        const QString in32 = QStringLiteral("1.3.6.1.2.1.2.2.1.10.1");
        const QString in64 = QStringLiteral("1.3.6.1.2.1.31.1.1.1.6.1");
        // Frozen, so the separate 32-bit and 64-bit reads see the same instant.
        QVERIFY(peer.freezeAt(3.0));
        const quint64 before32 = numberAt(in32), before64 = numberAt(in64);
        QVERIFY(peer.freezeAt(5.0));
        const quint64 after32 = numberAt(in32), after64 = numberAt(in64);
        QVERIFY(peer.thawCounters());
        QVERIFY(before32 > 0xF0000000ull);
        QVERIFY(after32 < before32);
        // The 32-bit step needs 2^32 added back: from 4294966296 to 500 it is 500 + 4294967296 -
        // 4294966296 = 1500.
        QCOMPARE(after64 - before64, (after32 + (1ull << 32) - before32));
        // The 32-bit counter is the low half of the 64-bit one.
        QCOMPARE(before64 % (1ull << 32), before32);
    }
};

KESTRUNE_TEST_MAIN(TestSnmpdPeer)
#include "tst_snmpdpeer.moc"
