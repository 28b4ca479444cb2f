// Our client against net-snmp's snmpd, printed in net-snmp's form and compared line for line
// with snmpget, snmpgetnext, snmpbulkget and snmpbulkwalk. The data source's counters are
// frozen while outputs are compared; sysUpTime and the snmp group are compared by type.
// After every case snmpd must have parsed everything (snmpInASNParseErrs 0) and counted at
// least as many packets as were sent.
#include "countingrelay.h"
#include "netsnmpformat.h"
#include "proberun.h"
#include "snmp/snmpclient.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QUdpSocket>
#include <QtTest>

using kestrune::testkit::SnmpdPeer;
using namespace kestrune::snmptest;
using kestrune::snmpprobe::CountingRelay;
using kestrune::snmpprobe::formatBindings;

// One snmpd serves all cases. A typical case runs the net-snmp tool through netSnmp, our client
// through probe, and hands both results to compareOutputs. Both runners add to sentSinceBefore,
// which init sets to zero and cleanup checks against snmpd's own packet counter. A case that sends
// by another way has to add its requests itself, or that check covers less than was sent.
class TestSnmpdCompare : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and shared by the cases, so a case that changes its state, such
    // as thawing the counters, has to put it back.
    SnmpdPeer peer;
    bool haveIpv6 = false;
    // snmpd's packet counter as init read it; cleanup measures the growth from here.
    qint64 inPktsBefore = 0;
    // A lower bound, not an exact count: one for each tool run plus what the probe or a relay
    // counted.
    int sentSinceBefore = 0;

    // Requests of the net-snmp tools are not counted exactly; each run sends at least one.
    SnmpdPeer::ToolResult netSnmp(const QString &tool, const QStringList &args,
                                  const QString &endpoint = QString())
    {
        ++sentSinceBefore;
        // -On prints OIDs as numbers with a leading dot, the form that typeOnlyWhereVolatile looks
        // for. -t 2 and -r 1 allow two seconds for an answer and one re-send.
        QStringList all = { QStringLiteral("-v2c"), QStringLiteral("-c"), SnmpdPeer::community(),
                            QStringLiteral("-m"), QString(), QStringLiteral("-On"),
                            QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-r"),
                            QStringLiteral("1") };
        all += args;
        // The agent address goes between the fixed options and the caller's arguments: with ten
        // fixed items and two in args the list has 12, so it is inserted at index 10.
        all.insert(all.size() - args.size(), endpoint.isEmpty() ? peer.endpoint() : endpoint);
        return peer.runTool(tool, all, 60000);
    }

    // Runs our client with a timeout of 1500 ms, against the IPv4 endpoint unless another is
    // given. Re-sends are part of requestsSent, and they belong in the tally because snmpd counts
    // those packets as well.
    ProbeResult probe(const QStringList &args, const QString &endpoint = QString())
    {
        ProbeResult r = runProbe(QStringList { QStringLiteral("-t"), QStringLiteral("1500"),
                                               endpoint.isEmpty() ? peer.endpoint() : endpoint }
                                 + args);
        sentSinceBefore += r.requestsSent;
        return r;
    }

    // Checks the exit codes first, so that a failed run is reported with its error text and not as
    // a difference in lines. A failing check here returns from this helper alone; the calling case
    // is marked as failed but goes on with its next statement.
    void compareOutputs(const ProbeResult &ours, const SnmpdPeer::ToolResult &theirs)
    {
        QVERIFY2(theirs.exitCode == 0, qPrintable(theirs.err));
        QVERIFY2(ours.exitCode == 0, qPrintable(ours.err));
        // Without this, two empty printouts would count as equal.
        QVERIFY(!theirs.out.isEmpty());
        const QStringList a = typeOnlyWhereVolatile(lines(ours.out));
        const QStringList b = typeOnlyWhereVolatile(lines(theirs.out));
        // Lines are compared before the counts, so a failure names the first line that differs,
        // which tells more than two unequal sizes.
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            QCOMPARE(a.at(i), b.at(i));
        QCOMPARE(a.size(), b.size());
    }

private slots:
    // Row count and IPv6 listening are set before start. The counters are frozen once snmpd runs,
    // because each case reads the same objects twice, first with the tool and then with our
    // client.
    void initTestCase()
    {
        peer.setBigTableRows(1234);
        QUdpSocket v6;
        // Binding to ::1 on port 0, which lets the system choose a free port, shows whether this
        // machine has an IPv6 loopback. snmpd is asked to listen on IPv6 only if it has.
        haveIpv6 = v6.bind(QHostAddress::LocalHostIPv6, 0);
        peer.setListenIpv6(haveIpv6);
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        QVERIFY(peer.freezeCounters());
        QVERIFY2(QFile::exists(probePath()), qPrintable(probePath()));
    }

    void cleanupTestCase() { peer.stop(); }

    // QtTest calls this before each data row, so the counts start anew for every row and not just
    // for every test function.
    void init()
    {
        inPktsBefore = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInPkts));
        // The read is itself a packet that snmpd counts, so a working agent reports at least 1.
        QVERIFY(inPktsBefore > 0);
        sentSinceBefore = 0;
    }

    // Also runs after a case that failed or was skipped, so such a case must leave the tally in a
    // state that still holds.
    void cleanup()
    {
        QCOMPARE(peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInASNParseErrs)), 0);
        const qint64 grown = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInPkts)) - inPktsBefore;
        // At least, not equal: the growth also includes the counter reads made by cleanup and by
        // some cases, and re-sends of the net-snmp tools.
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
        // All 22 columns for one interface index, so that one answer mixes the types found in the
        // table.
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
        // One OID that exists stands among three that do not name an instance: an unknown group,
        // index 27 just past the 26 ports polled above, and sysName without its ".0". SNMPv2c
        // answers this binding by binding, so the whole request still succeeds.
        QTest::newRow("missing among present")
            << QStringList { "1.3.6.1.2.1.99.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.2.2.1.2.27",
                             "1.3.6.1.2.1.1.5" };
        // 4294967295 is 2^32 - 1, the largest sub-identifier. In base 128 it needs five octets: 8f
        // ff ff ff 7f.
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
        // The OIDs of a row travel in a single message; a higher count would mean that the client
        // split the request or sent it again.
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
        QTest::newRow("igmp cache table") << "1.3.6.1.2.1.85.1.2";
        QTest::newRow("edge values") << "1.3.6.1.4.1.99991.2";
        QTest::newRow("1234-row table") << "1.3.6.1.4.1.99991.1";
        QTest::newRow("snmp group") << "1.3.6.1.2.1.11";
        // The root is itself an instance with nothing below it, so this row checks that our walk
        // treats such a root as snmpbulkwalk does.
        QTest::newRow("a leaf") << "1.3.6.1.2.1.1.5.0";
        QTest::newRow("nothing there") << "1.3.6.1.2.1.99";
        // Here the walk ends because the agent has no further objects, while most roots above end
        // at the first OID outside the subtree.
        QTest::newRow("up to the end of the MIB view") << "1.3.6.1.6.3.16";
    }

    void walk()
    {
        QFETCH(QString, root);
        // -Cr10 asks for ten repetitions per GetBulk.
        const auto theirs = netSnmp(QStringLiteral("snmpbulkwalk"), { QStringLiteral("-Cr10"), root });
        const auto ours = probe({ QStringLiteral("walk"), root });
        compareOutputs(ours, theirs);
        // One GetBulk per ten bindings at least, nothing re-sent on loopback.
        QVERIFY(ours.requestsSent >= lines(theirs.out).size() / 10);
    }

    // Each row gives the same request in two notations. The probe takes the repetition count as a
    // plain argument, the tool as -Cr; -Cn0 means no non-repeaters, so the one OID is repeated
    // from the start.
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
        // Our client has to accept an answer shorter than it asked for. The check for one request
        // in getNextAndBulk also shows that it does not go on to fetch the rest.
        QTest::newRow("bulk of 200, which snmpd cuts to 100")
            << QStringList { "bulk", "200", "1.3.6.1.2.1.2.2.1.2" } << "snmpbulkget"
            << QStringList { "-Cn0", "-Cr200", "1.3.6.1.2.1.2.2.1.2" };
        // The start lies beyond the last object, so what is compared is how both sides print the
        // end of the view.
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
        // These are single exchanges, unlike a walk, so exactly one packet may leave.
        QCOMPARE(o.requestsSent, 1);
    }

    // Repeats one get and one walk over IPv6. Both helpers take the endpoint as an argument, so
    // the comparison is the same as for IPv4.
    void ipv6Target()
    {
        if (!haveIpv6)
            QSKIP("no IPv6 loopback here");
        const QString port = QString::number(peer.port());
        const QStringList oids = { QStringLiteral("1.3.6.1.2.1.1.5.0"),
                                   QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.6.1") };
        const auto theirs = netSnmp(QStringLiteral("snmpget"), oids, peer.endpoint6());
        // The brackets keep the colons of the address apart from the one before the port.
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

    // Sends three gets and five walks without waiting in between, then compares each result with a
    // separate net-snmp run. This shows that answers reach the right request when several are open
    // at once.
    void pollCycleAtOnce()
    {
        // The monitor's whole poll cycle in flight together on one client, as the tab sends it.
        const QList<QStringList> gets = {
            { "1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0",
              "1.3.6.1.2.1.47.1.1.1.1.11.1" },
            { "1.3.6.1.4.1.9.9.109.1.1.1.1.6.1", "1.3.6.1.4.1.9.9.109.1.1.1.1.7.1",
              "1.3.6.1.4.1.9.9.109.1.1.1.1.8.1" },
            { "1.3.6.1.4.1.9.9.48.1.1.1.5.1", "1.3.6.1.4.1.9.9.48.1.1.1.6.1" },
        };
        const QStringList walks = { "1.3.6.1.2.1.2.2.1", "1.3.6.1.4.1.9.9.548.1.3.1.1",
                                    "1.3.6.1.4.1.9.9.13.1", "1.3.6.1.4.1.9.9.263.1.1",
                                    "1.3.6.1.2.1.85.1.2" };
        // The client runs inside the test here, so there is no probe to report a count; the relay
        // between client and snmpd counts instead.
        CountingRelay relay;
        QVERIFY(relay.start(QHostAddress(SnmpdPeer::host()), peer.port()));
        SnmpClient client;
        client.setTarget(relay.address(), relay.port());
        client.setCommunity(SnmpdPeer::community());
        client.setTimeout(1500);
        // Keyed by request id because the answers may arrive in another order than the requests
        // went out.
        QMap<int, QStringList> got;
        QStringList errors;
        connect(&client, &SnmpClient::responseReceived, this, [&](int id, const SnmpResponse &r) {
            // A failed answer is stored as its error text, so the comparison further down fails
            // and shows that text.
            got[id] = r.success ? formatBindings(r.varbinds) : QStringList { r.errorString };
        });
        connect(&client, &SnmpClient::walkCompleted, this,
                [&](int id, const QList<SnmpVarBind> &b) { got[id] = formatBindings(b); });
        connect(&client, &SnmpClient::errorOccurred, this,
                [&](int id, const QString &e) { errors << QStringLiteral("%1: %2").arg(id).arg(e); });
        // Holds the ids in sending order, gets before walks; the loops at the end find their
        // results by that position.
        QList<int> ids;
        for (const QStringList &g : gets)
            ids << client.get(g);
        for (const QString &w : walks)
            ids << client.walk(w);
        // -1 is what the client returns for a request it refuses. Such an id would never get a
        // result of its own, so it is ruled out before the wait.
        QVERIFY(!ids.contains(-1));
        // Waits until the results and errors together make up all eight requests. Errors count as
        // well, so a failure ends the wait early and its message is shown below.
        QTRY_VERIFY_WITH_TIMEOUT(got.size() + errors.size() == ids.size(), 10000);
        // Added before the checks that may leave the function, so that cleanup sees these requests
        // after a failure too.
        sentSinceBefore += relay.requestsRelayed();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        for (int i = 0; i < gets.size(); ++i) {
            const auto theirs = netSnmp(QStringLiteral("snmpget"), gets.at(i));
            // The first get includes sysUpTime, which moves on between the two reads even while
            // the counters are frozen.
            QCOMPARE(typeOnlyWhereVolatile(got.value(ids.at(i))), typeOnlyWhereVolatile(lines(theirs.out)));
        }
        for (int i = 0; i < walks.size(); ++i) {
            const auto theirs = netSnmp(QStringLiteral("snmpbulkwalk"), { QStringLiteral("-Cr10"), walks.at(i) });
            // The walks follow the three gets in ids, so walk 0 is at index 3. None of the walked
            // subtrees holds sysUpTime or the snmp group, so values are compared in full.
            QCOMPARE(got.value(ids.at(gets.size() + i)), lines(theirs.out));
        }
    }

    // Checks the calls that return their result directly, with the same relay count and the same
    // net-snmp printouts as the signal-based ones.
    void blockingVariants()
    {
        CountingRelay relay;
        QVERIFY(relay.start(QHostAddress(SnmpdPeer::host()), peer.port()));
        SnmpClient client;
        client.setTarget(relay.address(), relay.port());
        client.setCommunity(SnmpdPeer::community());
        client.setTimeout(1500);
        const SnmpResponse walked = client.syncWalk(QStringLiteral("1.3.6.1.2.1.31.1.1.1"), 10000);
        // The second OID has no instance. got.success must still be true, since a missing object
        // is reported in its own binding and not as an error of the request.
        const SnmpResponse got = client.syncGet(QStringList { QStringLiteral("1.3.6.1.2.1.1.5.0"),
                                                              QStringLiteral("1.3.6.1.2.1.2.2.1.2.27") },
                                                5000);
        sentSinceBefore += relay.requestsRelayed();
        QVERIFY2(walked.success, qPrintable(walked.errorString));
        QVERIFY2(got.success, qPrintable(got.errorString));
        QCOMPARE(formatBindings(walked.varbinds),
                 lines(netSnmp(QStringLiteral("snmpbulkwalk"),
                               { QStringLiteral("-Cr10"), QStringLiteral("1.3.6.1.2.1.31.1.1.1") }).out));
        QCOMPARE(formatBindings(got.varbinds),
                 lines(netSnmp(QStringLiteral("snmpget"), { QStringLiteral("1.3.6.1.2.1.1.5.0"),
                                                            QStringLiteral("1.3.6.1.2.1.2.2.1.2.27") }).out));
    }

    void oidOfMoreThan128ArcsIsRefused()
    {
        // SNMP allows at most 128 sub-identifiers; snmpd drops a longer OID as unparsable,
        // so the client refuses it before anything is sent.
        QString oid = QStringLiteral("1.3.6.1");
        // Four arcs plus 125 make 129, one more than the limit.
        for (int i = 0; i < 125; ++i)
            oid += QStringLiteral(".1");
        QCOMPARE(oid.count(QLatin1Char('.')) + 1, 129);
        const quint64 before = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInPkts));
        SnmpClient client;
        client.setTarget(SnmpdPeer::host(), peer.port());
        client.setCommunity(SnmpdPeer::community());
        QSignalSpy errors(&client, &SnmpClient::errorOccurred);
        QCOMPARE(client.get(oid), -1);
        QCOMPARE(errors.size(), 1);
        // The error carries id 0, as no request was made that it could belong to.
        QCOMPARE(errors.first().at(0).toInt(), 0);
        QVERIFY(errors.first().at(1).toString().contains(QLatin1String("at most 128 arcs")));
        // Dropping the last arc leaves exactly 128, which has to pass; together with the refusal
        // above this fixes the limit from both sides.
        const QString longest = oid.left(oid.lastIndexOf(QLatin1Char('.')));
        QVERIFY(SnmpCodec::oidEncodingProblem(longest).isEmpty());
        // The second read counts itself, hence before + 1. Anything higher would mean that the
        // refused request had gone out after all.
        QCOMPARE(peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInPkts)), before + 1);
    }

    void runningCountersMatchByType()
    {
        // While the counters run, the same objects come back in the same order and types.
        QVERIFY(peer.thawCounters());
        const auto theirs = netSnmp(QStringLiteral("snmpbulkwalk"), { QStringLiteral("-Cr10"),
                                                                      QStringLiteral("1.3.6.1.2.1.2.2.1") });
        // Gives the counters time to move between the two walks, which the last check relies on.
        QThread::msleep(300);
        const auto ours = probe({ QStringLiteral("walk"), QStringLiteral("1.3.6.1.2.1.2.2.1") });
        // Frozen again before the comparisons, because a failing one leaves the function and the
        // later cases need steady values.
        QVERIFY(peer.freezeCounters());
        QCOMPARE(ours.exitCode, 0);
        // Keeps each line up to the colon after the type: ".1.3.6.1.2.1.2.2.1.10.1 = Counter32:
        // 42" becomes ".1.3.6.1.2.1.2.2.1.10.1 = Counter32:".
        auto shape = [](const QStringList &in) {
            QStringList out;
            for (const QString &l : in)
                out << l.left(l.indexOf(QLatin1String(": ")) + 1);
            return out;
        };
        QCOMPARE(shape(lines(ours.out)), shape(lines(theirs.out)));
        // Proves that the counters really ran; with equal values the case would show no more than
        // the frozen walks do.
        QVERIFY(ours.out != theirs.out);
    }

    void otherCommunities_data()
    {
        QTest::addColumn<QString>("community");
        // Rows are named by the size in UTF-8 octets, which is what the length field holds and may
        // exceed the number of characters.
        for (const QString &c : SnmpdPeer::otherCommunities())
            QTest::newRow(qPrintable(QStringLiteral("%1 octets").arg(c.toUtf8().size()))) << c;
    }

    void otherCommunities()
    {
        // The community goes out as its UTF-8 octets, in whatever length form it needs.
        QFETCH(QString, community);
        const qint64 badBefore = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInBadCommunityNames));
        const QStringList oids = { QStringLiteral("1.3.6.1.2.1.1.5.0") };
        const ProbeResult ours = runProbe(QStringList { QStringLiteral("-c"), community,
                                                        QStringLiteral("-t"), QStringLiteral("1500"),
                                                        peer.endpoint(), QStringLiteral("get") }
                                          + oids);
        sentSinceBefore += ours.requestsSent;
        // netSnmp always passes the default community, so the tool is run directly here and its
        // request is added to the tally by hand.
        ++sentSinceBefore;
        const auto theirs = peer.runTool(QStringLiteral("snmpget"),
                                         { QStringLiteral("-v2c"), QStringLiteral("-c"), community,
                                           QStringLiteral("-m"), QString(), QStringLiteral("-On"),
                                           peer.endpoint(), oids.first() });
        compareOutputs(ours, theirs);
        QCOMPARE(ours.requestsSent, 1);
        // An unchanged counter shows that snmpd knew the community in both requests.
        QCOMPARE(peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInBadCommunityNames)), badBefore);
    }

    // snmpd drops a request with an unknown community without answering, so the client can only
    // time out. The short 300 ms timeout keeps the case quick.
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
        // -r 1 allows one re-send after the first try, which makes two packets.
        QCOMPARE(r.requestsSent, 2);
        const qint64 badAfter = peer.readNumber(QString::fromLatin1(SnmpdPeer::snmpInBadCommunityNames));
        // snmpd counted both packets as bad community names. The counter reads in between use a
        // valid community and add nothing.
        QCOMPARE(badAfter - badBefore, 2);
    }
};

KESTRUNE_TEST_MAIN(TestSnmpdCompare)
#include "tst_snmpdcompare.moc"
