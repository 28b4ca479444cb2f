// Our client against net-snmp's snmpd, printed in net-snmp's form and compared line for line
// with snmpget, snmpgetnext, snmpbulkget and snmpbulkwalk. The data source's counters are
// frozen while outputs are compared; sysUpTime and the snmp group are compared by type.
// After every case snmpd must have parsed everything (snmpInASNParseErrs 0) and counted at
// least as many packets as were sent.
#include "proberun.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QUdpSocket>
#include <QtTest>

using kestrune::testkit::SnmpdPeer;
using namespace kestrune::snmptest;

class TestSnmpdCompare : public QObject
{
    Q_OBJECT

private:
    SnmpdPeer peer;
    bool haveIpv6 = false;
    qint64 inPktsBefore = 0;
    int sentSinceBefore = 0;

    // Requests of the net-snmp tools are not counted exactly; each run sends at least one.
    SnmpdPeer::ToolResult netSnmp(const QString &tool, const QStringList &args,
                                  const QString &endpoint = QString())
    {
        ++sentSinceBefore;
        QStringList all = { QStringLiteral("-v2c"), QStringLiteral("-c"), SnmpdPeer::community(),
                            QStringLiteral("-m"), QString(), QStringLiteral("-On"),
                            QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-r"),
                            QStringLiteral("1") };
        all += args;
        all.insert(all.size() - args.size(), endpoint.isEmpty() ? peer.endpoint() : endpoint);
        return peer.runTool(tool, all, 60000);
    }

    ProbeResult probe(const QStringList &args, const QString &endpoint = QString())
    {
        ProbeResult r = runProbe(QStringList { QStringLiteral("-t"), QStringLiteral("1500"),
                                               endpoint.isEmpty() ? peer.endpoint() : endpoint }
                                 + args);
        sentSinceBefore += r.requestsSent;
        return r;
    }

    void compareOutputs(const ProbeResult &ours, const SnmpdPeer::ToolResult &theirs)
    {
        QVERIFY2(theirs.exitCode == 0, qPrintable(theirs.err));
        QVERIFY2(ours.exitCode == 0, qPrintable(ours.err));
        QVERIFY(!theirs.out.isEmpty());
        const QStringList a = typeOnlyWhereVolatile(lines(ours.out));
        const QStringList b = typeOnlyWhereVolatile(lines(theirs.out));
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            QCOMPARE(a.at(i), b.at(i));
        QCOMPARE(a.size(), b.size());
    }

private slots:
    void initTestCase()
    {
        peer.setBigTableRows(1234);
        QUdpSocket v6;
        haveIpv6 = v6.bind(QHostAddress::LocalHostIPv6, 0);
        peer.setListenIpv6(haveIpv6);
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        QVERIFY(peer.freezeCounters());
        QVERIFY2(QFile::exists(probePath()), qPrintable(probePath()));
    }

    void cleanupTestCase() { peer.stop(); }

    void init()
    {
        inPktsBefore = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInPkts));
        QVERIFY(inPktsBefore > 0);
        sentSinceBefore = 0;
    }

    void cleanup()
    {
        QCOMPARE(peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInASNParseErrs)), 0);
        const qint64 grown = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInPkts)) - inPktsBefore;
        QVERIFY2(grown >= sentSinceBefore,
                 qPrintable(QStringLiteral("snmpInPkts grew by %1, %2 requests sent")
                                .arg(grown).arg(sentSinceBefore)));
    }

    void get_data()
    {
        QTest::addColumn<QStringList>("oids");
        QTest::newRow("sysName") << QStringList { "1.3.6.1.2.1.1.5.0" };
        QTest::newRow("system poll") << QStringList { "1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0",
                                                      "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0",
                                                      "1.3.6.1.2.1.47.1.1.1.1.11.1" };
        QTest::newRow("cpu poll") << QStringList { "1.3.6.1.4.1.9.9.109.1.1.1.1.6.1",
                                                   "1.3.6.1.4.1.9.9.109.1.1.1.1.7.1",
                                                   "1.3.6.1.4.1.9.9.109.1.1.1.1.8.1" };
        QTest::newRow("memory poll") << QStringList { "1.3.6.1.4.1.9.9.48.1.1.1.5.1",
                                                      "1.3.6.1.4.1.9.9.48.1.1.1.6.1" };
        QStringList row;
        for (int c = 1; c <= 22; ++c)
            row << QStringLiteral("1.3.6.1.2.1.2.2.1.%1.5").arg(c);
        QTest::newRow("ifTable row of port 5") << row;
        QStringList hc;
        for (int p = 1; p <= 26; ++p)
            hc << QStringLiteral("1.3.6.1.2.1.31.1.1.1.6.%1").arg(p);
        QTest::newRow("ifHCInOctets of 26 ports") << hc;
        QStringList edges;
        for (int i = 1; i <= 28; ++i)
            edges << QStringLiteral("1.3.6.1.4.1.99991.2.%1.0").arg(i);
        QTest::newRow("edge values") << edges;
        QTest::newRow("missing among present")
            << QStringList { "1.3.6.1.2.1.99.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.2.2.1.2.27",
                             "1.3.6.1.2.1.1.5" };
        QTest::newRow("32-bit arc") << QStringList { "1.3.6.1.4.1.4294967295.0" };
        // About 5 KB of answer in one datagram.
        QTest::newRow("100 long hex strings")
            << QStringList(100, QStringLiteral("1.3.6.1.4.1.99991.2.7.0"));
    }

    void get()
    {
        QFETCH(QStringList, oids);
        const auto theirs = netSnmp(QStringLiteral("snmpget"), oids);
        const auto ours = probe(QStringList { QStringLiteral("get") } + oids);
        compareOutputs(ours, theirs);
        QCOMPARE(ours.requestsSent, 1);
    }

    void walk_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("system group") << "1.3.6.1.2.1.1";
        QTest::newRow("interfaces group") << "1.3.6.1.2.1.2";
        QTest::newRow("ifTable entry") << "1.3.6.1.2.1.2.2.1";
        QTest::newRow("ifInOctets column") << "1.3.6.1.2.1.2.2.1.10";
        QTest::newRow("ifXTable entry") << "1.3.6.1.2.1.31.1.1.1";
        QTest::newRow("entity") << "1.3.6.1.2.1.47";
        QTest::newRow("cisco cpu") << "1.3.6.1.4.1.9.9.109";
        QTest::newRow("cisco memory pool") << "1.3.6.1.4.1.9.9.48";
        QTest::newRow("cisco enhanced memory pool") << "1.3.6.1.4.1.9.9.221";
        QTest::newRow("cisco environment") << "1.3.6.1.4.1.9.9.13.1";
        QTest::newRow("cisco err-disable") << "1.3.6.1.4.1.9.9.548.1.3.1.1";
        QTest::newRow("igmp snooping") << "1.3.6.1.4.1.9.9.263.1.1";
        QTest::newRow("igmp interface table") << "1.3.6.1.2.1.85.1.1";
        QTest::newRow("edge values") << "1.3.6.1.4.1.99991.2";
        QTest::newRow("1234-row table") << "1.3.6.1.4.1.99991.1";
        QTest::newRow("snmp group") << "1.3.6.1.2.1.11";
        QTest::newRow("a leaf") << "1.3.6.1.2.1.1.5.0";
        QTest::newRow("nothing there") << "1.3.6.1.2.1.99";
        QTest::newRow("up to the end of the MIB view") << "1.3.6.1.6.3.16";
    }

    void walk()
    {
        QFETCH(QString, root);
        const auto theirs = netSnmp(QStringLiteral("snmpbulkwalk"), { QStringLiteral("-Cr10"), root });
        const auto ours = probe({ QStringLiteral("walk"), root });
        compareOutputs(ours, theirs);
        // One GetBulk per ten bindings at least, nothing re-sent on loopback.
        QVERIFY(ours.requestsSent >= lines(theirs.out).size() / 10);
    }

    void getNextAndBulk_data()
    {
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("theirs");
        QTest::newRow("getnext from the system group")
            << QStringList { "getnext", "1.3.6.1.2.1.1" } << "snmpgetnext"
            << QStringList { "1.3.6.1.2.1.1" };
        QTest::newRow("getnext into the cisco objects")
            << QStringList { "getnext", "1.3.6.1.4.1.9" } << "snmpgetnext"
            << QStringList { "1.3.6.1.4.1.9" };
        QTest::newRow("bulk of 25 across ifTable columns")
            << QStringList { "bulk", "25", "1.3.6.1.2.1.2.2.1.10.20" } << "snmpbulkget"
            << QStringList { "-Cn0", "-Cr25", "1.3.6.1.2.1.2.2.1.10.20" };
        QTest::newRow("bulk of 30 over the edge values and beyond")
            << QStringList { "bulk", "30", "1.3.6.1.4.1.99991.2" } << "snmpbulkget"
            << QStringList { "-Cn0", "-Cr30", "1.3.6.1.4.1.99991.2" };
        QTest::newRow("bulk of 200, which snmpd cuts to 100")
            << QStringList { "bulk", "200", "1.3.6.1.2.1.2.2.1.2" } << "snmpbulkget"
            << QStringList { "-Cn0", "-Cr200", "1.3.6.1.2.1.2.2.1.2" };
        QTest::newRow("bulk past the end of the MIB view")
            << QStringList { "bulk", "5", "1.3.6.1.6.3.99" } << "snmpbulkget"
            << QStringList { "-Cn0", "-Cr5", "1.3.6.1.6.3.99" };
    }

    void getNextAndBulk()
    {
        QFETCH(QStringList, ours);
        QFETCH(QString, tool);
        QFETCH(QStringList, theirs);
        const auto t = netSnmp(tool, theirs);
        const auto o = probe(ours);
        compareOutputs(o, t);
        QCOMPARE(o.requestsSent, 1);
    }

    void ipv6Target()
    {
        if (!haveIpv6)
            QSKIP("no IPv6 loopback here");
        const QString port = QString::number(peer.port());
        const QStringList oids = { QStringLiteral("1.3.6.1.2.1.1.5.0"),
                                   QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.6.1") };
        const auto theirs = netSnmp(QStringLiteral("snmpget"), oids, peer.endpoint6());
        const auto ours = probe(QStringList { QStringLiteral("get") } + oids,
                                QStringLiteral("[::1]:") + port);
        compareOutputs(ours, theirs);
        const auto theirWalk = netSnmp(QStringLiteral("snmpbulkwalk"),
                                       { QStringLiteral("-Cr10"), QStringLiteral("1.3.6.1.4.1.9.9.13.1") },
                                       peer.endpoint6());
        const auto ourWalk = probe({ QStringLiteral("walk"), QStringLiteral("1.3.6.1.4.1.9.9.13.1") },
                                   QStringLiteral("[::1]:") + port);
        compareOutputs(ourWalk, theirWalk);
    }

    void runningCountersMatchByType()
    {
        // While the counters run, the same objects come back in the same order and types.
        QVERIFY(peer.thawCounters());
        const auto theirs = netSnmp(QStringLiteral("snmpbulkwalk"), { QStringLiteral("-Cr10"),
                                                                      QStringLiteral("1.3.6.1.2.1.2.2.1") });
        QThread::msleep(300);
        const auto ours = probe({ QStringLiteral("walk"), QStringLiteral("1.3.6.1.2.1.2.2.1") });
        QVERIFY(peer.freezeCounters());
        QCOMPARE(ours.exitCode, 0);
        auto shape = [](const QStringList &in) {
            QStringList out;
            for (const QString &l : in)
                out << l.left(l.indexOf(QLatin1String(": ")) + 1);
            return out;
        };
        QCOMPARE(shape(lines(ours.out)), shape(lines(theirs.out)));
        QVERIFY(ours.out != theirs.out);
    }

    void wrongCommunityTimesOut()
    {
        const qint64 badBefore = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInBadCommunityNames));
        const ProbeResult r = runProbe({ QStringLiteral("-c"), QStringLiteral("not-the-community"),
                                         QStringLiteral("-t"), QStringLiteral("300"),
                                         QStringLiteral("-r"), QStringLiteral("1"), peer.endpoint(),
                                         QStringLiteral("get"), QStringLiteral("1.3.6.1.2.1.1.5.0") });
        sentSinceBefore += r.requestsSent;
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QLatin1String("Error: Request timed out\n")), qPrintable(r.err));
        QCOMPARE(r.requestsSent, 2);
        const qint64 badAfter = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInBadCommunityNames));
        QCOMPARE(badAfter - badBefore, 2);
    }
};

KESTRUNE_TEST_MAIN(TestSnmpdCompare)
#include "tst_snmpdcompare.moc"
