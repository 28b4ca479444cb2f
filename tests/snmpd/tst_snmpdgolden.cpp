// net-snmp's own packets as golden encodings. Each file in golden/ holds what snmpget,
// snmpgetnext or snmpbulkget sent (request id masked) and what snmpd answered, with the
// tool's printed output. Checked both ways: our encoder and our client build the same
// request octets, our decoder reads the answer to what the tool printed. A live case
// captures fresh packets through a recorder and compares them with the files; with
// KESTRUNE_UPDATE_GOLDEN=1 it rewrites them instead.
#include "netsnmpformat.h"
#include "packetmask.h"
#include "proberun.h"
#include "snmp/snmpclient.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

using kestrune::testkit::SnmpdPeer;
using namespace kestrune::snmptest;

namespace {

// One exchange to capture. The name serves as the golden file's name and as the test row's name,
// so it has to be unique and fit for both.
struct Case
{
    const char *name;
    const char *tool;       // snmpget, snmpgetnext or snmpbulkget
    // "LONG" is a marker that communityOf replaces by the 130-octet community; other values are
    // used as they stand.
    const char *community;
    int maxRepetitions;     // GetBulk only
    QStringList oids;
};

// 130 octets is past the 127 that a one-octet length can express, so the community's length takes
// the long form 81 82.
QString longCommunity()
{
    return QStringLiteral("c").repeated(130);
}

// The list drives all tests in this class. A new entry needs a golden file, which a run in update
// mode writes; until then the tests that read the files fail for it.
QList<Case> cases()
{
    QStringList row5, hc;
    for (int c = 1; c <= 14; ++c)
        row5 << QStringLiteral("1.3.6.1.2.1.2.2.1.%1.5").arg(c);
    for (int p = 1; p <= 20; ++p)
        hc << QStringLiteral("1.3.6.1.2.1.31.1.1.1.6.%1").arg(p);
    return {
        { "get-sysname", "snmpget", "public", 0, { "1.3.6.1.2.1.1.5.0" } },
        { "get-system-poll", "snmpget", "public", 0,
          { "1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0",
            "1.3.6.1.2.1.47.1.1.1.1.11.1" } },
        { "get-cpu-poll", "snmpget", "public", 0,
          { "1.3.6.1.4.1.9.9.109.1.1.1.1.6.1", "1.3.6.1.4.1.9.9.109.1.1.1.1.7.1",
            "1.3.6.1.4.1.9.9.109.1.1.1.1.8.1" } },
        { "get-memory-poll", "snmpget", "public", 0,
          { "1.3.6.1.4.1.9.9.48.1.1.1.5.1", "1.3.6.1.4.1.9.9.48.1.1.1.6.1" } },
        { "get-missing", "snmpget", "public", 0, { "1.3.6.1.2.1.99.0", "1.3.6.1.2.1.2.2.1.10.27" } },
        { "get-port-row", "snmpget", "public", 0, row5 },
        { "get-20-hc-counters", "snmpget", "public", 0, hc },
        { "get-32-bit-arc", "snmpget", "public", 0, { "1.3.6.1.4.1.4294967295.0" } },
        { "get-other-community", "snmpget", "Drovane ro 2024", 0, { "1.3.6.1.2.1.1.5.0" } },
        { "get-130-octet-community", "snmpget", "LONG", 0, { "1.3.6.1.2.1.1.5.0" } },
        { "getnext-system", "snmpgetnext", "public", 0, { "1.3.6.1.2.1.1" } },
        { "bulk-iftable", "snmpbulkget", "public", 10, { "1.3.6.1.2.1.2.2.1" } },
        { "bulk-errdisable", "snmpbulkget", "public", 2, { "1.3.6.1.4.1.9.9.548.1.3.1.1" } },
        { "bulk-hc-counters", "snmpbulkget", "public", 25, { "1.3.6.1.2.1.31.1.1.1.6" } },
        { "bulk-edge-values", "snmpbulkget", "public", 28, { "1.3.6.1.4.1.99991.2" } },
        { "bulk-end-of-view", "snmpbulkget", "public", 3, { "1.3.6.1.6.3.99" } },
    };
}

QString communityOf(const Case &c)
{
    return QLatin1String(c.community) == QLatin1String("LONG") ? longCommunity()
                                                                 : QString::fromLatin1(c.community);
}

// Any tool name other than the two tested here counts as a plain get.
SnmpDataType pduOf(const QString &tool)
{
    if (tool == QLatin1String("snmpgetnext"))
        return SnmpDataType::GetNextRequest;
    if (tool == QLatin1String("snmpbulkget"))
        return SnmpDataType::GetBulkRequest;
    return SnmpDataType::GetRequest;
}

QString goldenDir()
{
    return kestrune::testkit::testsDir() + QStringLiteral("/snmpd/golden");
}

// A golden file in memory. The defaults matter: a field that the file leaves out keeps its initial
// value, such as 0 repetitions for a get.
struct Golden
{
    QString tool;
    QString community;
    int maxRepetitions = 0;
    QStringList oids;
    QStringList request;  // masked hex octets
    QStringList response; // masked hex octets; empty when the agent stays silent
    QStringList output;   // what the tool printed
};

// Reads one "key: value" pair per line and adds to *g, so g should be freshly made; oid and output
// lines append to what is there. Lines that start with "#" or have no ": " are passed over.
bool readGolden(const QString &name, Golden *g)
{
    QFile f(goldenDir() + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // The first ": " ends the key, so "output: .1.3.6.1.2.1.1.5.0 = STRING: x" gives the key
        // output and keeps the later colon in the value.
        const int colon = line.indexOf(QLatin1String(": "));
        if (line.startsWith(QLatin1Char('#')) || colon < 0)
            continue;
        const QString key = line.left(colon), value = line.mid(colon + 2);
        if (key == QLatin1String("tool"))
            g->tool = value;
        else if (key == QLatin1String("community"))
            g->community = value;
        else if (key == QLatin1String("max-repetitions"))
            g->maxRepetitions = value.toInt();
        else if (key == QLatin1String("oid"))
            g->oids << value;
        else if (key == QLatin1String("request"))
            g->request = splitHex(value);
        else if (key == QLatin1String("response"))
            g->response = splitHex(value);
        else if (key == QLatin1String("output"))
            g->output << value;
    }
    // A file needs at least a tool and a request. A missing response is allowed, as it records
    // that the agent did not answer.
    return !g->tool.isEmpty() && !g->request.isEmpty();
}

// Writes the form that readGolden reads back, replacing an old file of that name and creating the
// directory if needed.
bool writeGolden(const QString &name, const Golden &g)
{
    QDir().mkpath(goldenDir());
    QFile f(goldenDir() + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString text = QStringLiteral("# Captured from net-snmp's %1 and the test snmpd; request id octets shown as ??.\n")
                       .arg(g.tool);
    text += QStringLiteral("tool: %1\ncommunity: %2\n").arg(g.tool, g.community);
    // Left out for the other tools, where reading gives the default 0 again.
    if (g.tool == QLatin1String("snmpbulkget"))
        text += QStringLiteral("max-repetitions: %1\n").arg(g.maxRepetitions);
    for (const QString &o : g.oids)
        text += QStringLiteral("oid: %1\n").arg(o);
    text += QStringLiteral("request: %1\n").arg(g.request.join(QLatin1Char(' ')));
    // No line at all for an unanswered request, which readGolden turns into an empty response
    // list.
    if (!g.response.isEmpty())
        text += QStringLiteral("response: %1\n").arg(g.response.join(QLatin1Char(' ')));
    // Each printed line gets its own entry, so the order of the printout is kept.
    for (const QString &o : g.output)
        text += QStringLiteral("output: %1\n").arg(o);
    return f.write(text.toUtf8()) > 0;
}

} // namespace

// Three tests read the golden files and need no snmpd. The fourth starts snmpd, captures the same
// exchanges anew and either compares them with the files or, in update mode, writes them.
class TestSnmpdGolden : public QObject
{
    Q_OBJECT

private:
    // Shared by the _data functions below. It is not a slot, so QtTest does not take it for a
    // test.
    void goldenRows()
    {
        QTest::addColumn<QString>("name");
        for (const Case &c : cases())
            QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }

private slots:
    void encoderBuildsNetSnmpRequests_data() { goldenRows(); }
    void encoderBuildsNetSnmpRequests()
    {
        QFETCH(QString, name);
        Golden g;
        QVERIFY2(readGolden(name, &g), qPrintable(name));
        SnmpClient client;
        client.setCommunity(g.community);
        const SnmpDataType pdu = pduOf(g.tool);
        // In a GetBulk the two integers after the id are non-repeaters and max-repetitions; in the
        // other requests the same places hold error status and error index, both 0.
        const QByteArray msg = client.encodeMessage(
            SnmpClient::encodePdu(pdu, kFilledRequestId, 0,
                                  pdu == SnmpDataType::GetBulkRequest ? g.maxRepetitions : 0,
                                  SnmpClient::encodeVarBindList(g.oids)));
        // The masked text is compared first because a failure then shows readable hex octets.
        QCOMPARE(maskRequestId(msg).join(QLatin1Char(' ')), g.request.join(QLatin1Char(' ')));
        // Compares the unmasked bytes as well, which works because the fixed id 0x12345678 takes
        // four octets, just as many as the mask.
        QCOMPARE(msg, fillRequestId(g.request));
    }

    void clientSendsNetSnmpRequests_data() { goldenRows(); }
    void clientSendsNetSnmpRequests()
    {
        // The bytes our client puts on the wire, caught by a socket standing in for the agent.
        QFETCH(QString, name);
        Golden g;
        QVERIFY2(readGolden(name, &g), qPrintable(name));
        QUdpSocket agent;
        // Port 0 lets the system pick a free port, which the client is then given as its target.
        QVERIFY(agent.bind(QHostAddress::LocalHost, 0));
        SnmpClient client;
        client.setTarget(QStringLiteral("127.0.0.1"), agent.localPort());
        client.setCommunity(g.community);
        int id = -1;
        // A getnext or bulk case uses its first OID alone, since these two calls take one.
        if (g.tool == QLatin1String("snmpgetnext"))
            id = client.getNext(g.oids.value(0));
        else if (g.tool == QLatin1String("snmpbulkget"))
            id = client.getBulk(g.oids.value(0), g.maxRepetitions);
        else
            id = client.get(g.oids);
        QVERIFY(id > 0);
        // The datagram may be there before the wait begins, so the socket is asked first; waiting
        // alone could then time out.
        QVERIFY(agent.hasPendingDatagrams() || agent.waitForReadyRead(2000));
        const QNetworkDatagram d = agent.receiveDatagram();
        // Only the masked form can be compared, as the client chose the id itself.
        QCOMPARE(maskRequestId(d.data()).join(QLatin1Char(' ')), g.request.join(QLatin1Char(' ')));
    }

    void decoderReadsSnmpdAnswers_data() { goldenRows(); }
    void decoderReadsSnmpdAnswers()
    {
        QFETCH(QString, name);
        Golden g;
        QVERIFY2(readGolden(name, &g), qPrintable(name));
        if (g.response.isEmpty()) {
            // No answer means that the tool had nothing to print, so the file must not list any
            // output either.
            QVERIFY(g.output.isEmpty());
            return; // snmpd stays silent for a community it does not know
        }
        // The mask is filled with a known id to make the answer decodable, and the decoder has to
        // give that same id back below.
        const SnmpResponse r = SnmpClient::decodeResponse(fillRequestId(g.response));
        QVERIFY2(r.success, qPrintable(r.errorString));
        QCOMPARE(r.requestId, kFilledRequestId);
        QCOMPARE(r.errorStatus, 0);
        // The decoded bindings, printed in net-snmp's form, must equal what the tool printed for
        // the same answer.
        QCOMPARE(kestrune::snmpprobe::formatBindings(r.varbinds), g.output);
    }

    // Loops over the cases inside one function and not as data rows, so snmpd and the recorder are
    // started once for all of them.
    void netSnmpStillSendsThese()
    {
        // Fresh captures: the requests equal the files, the answers decode to the printout.
        const bool update = qEnvironmentVariableIntValue("KESTRUNE_UPDATE_GOLDEN") == 1;
        SnmpdPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        // A fixed instant of the data source, so its values are the same on every run.
        QVERIFY(peer.freezeAt(100.0));

        QProcess recorder;
        recorder.start(QStringLiteral("/usr/bin/python3"),
                       { SnmpdPeer::dataDir() + QStringLiteral("/udprecorder.py"),
                         QStringLiteral("--forward"), QString::number(peer.port()) });
        QVERIFY(recorder.waitForStarted(5000));
        // The recorder's first line names the port it listens on, and the tools cannot be pointed
        // at it before that line is read.
        QVERIFY(recorder.waitForReadyRead(5000));
        const QByteArray portLine = recorder.readLine().trimmed();
        QVERIFY2(portLine.startsWith("port "), portLine.constData());
        // mid(5) drops the word "port" and the space after it.
        const QString via = QStringLiteral("127.0.0.1:") + QString::fromLatin1(portLine.mid(5));
        // A failing QVERIFY returns from the function, and so may happen at many points below; the
        // guard ends the recorder on each of these ways out. It closes the recorder's input, waits
        // up to three seconds and then kills it.
        auto closeRecorder = qScopeGuard([&] {
            recorder.closeWriteChannel();
            if (!recorder.waitForFinished(3000)) {
                recorder.kill();
                recorder.waitForFinished(1000);
            }
        });

        for (const Case &c : cases()) {
            const QString tool = QString::fromLatin1(c.tool);
            const QString community = communityOf(c);
            // snmpd answers its own community here and stays silent for others. This decides the
            // timeout, the expected exit code and whether a response is awaited.
            const bool silent = community != SnmpdPeer::community();
            QStringList args = { QStringLiteral("-v2c"), QStringLiteral("-c"), community,
                                 QStringLiteral("-m"), QString(), QStringLiteral("-On"),
                                 QStringLiteral("-t"), silent ? QStringLiteral("0.3") : QStringLiteral("2"),
                                 QStringLiteral("-r"), QStringLiteral("0") };
            // -r 0 above turns re-sends off, so one tool run means one request. GetBulk adds its
            // two numbers, with no non-repeaters.
            if (pduOf(tool) == SnmpDataType::GetBulkRequest)
                args << QStringLiteral("-Cn0") << QStringLiteral("-Cr%1").arg(c.maxRepetitions);
            args << via << c.oids;
            const auto result = peer.runTool(tool, args);
            // The tool has to fail when no answer comes; a zero exit code would mean that snmpd
            // accepted a community it should not know.
            QVERIFY2(silent ? result.exitCode != 0 : result.exitCode == 0,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), result.err)));
            // The recorder prints each datagram as it passes; the tool has ended, so they are in.
            QByteArray request, response;
            QElapsedTimer wait;
            wait.start();
            // Waits up to three seconds for the request and, unless the case is silent, for the
            // response. Each wait inside lasts at most 200 ms, so the time limit is looked at
            // often enough.
            while ((request.isEmpty() || (!silent && response.isEmpty())) && wait.elapsed() < 3000) {
                if (!recorder.canReadLine() && !recorder.waitForReadyRead(200))
                    continue;
                // Takes complete lines only, since a datagram's line may arrive from the pipe in
                // pieces.
                while (recorder.canReadLine()) {
                    const QByteArray l = recorder.readLine().trimmed();
                    // Just the first request and the first response are kept. The offsets 8 and 9
                    // are the lengths of "request " and "response ".
                    if (l.startsWith("request ") && request.isEmpty())
                        request = QByteArray::fromHex(l.mid(8));
                    else if (l.startsWith("response ") && response.isEmpty())
                        response = QByteArray::fromHex(l.mid(9));
                }
            }
            QVERIFY2(!request.isEmpty(), c.name);
            QVERIFY2(silent || !response.isEmpty(), c.name);

            Golden fresh;
            fresh.tool = tool;
            fresh.community = community;
            fresh.maxRepetitions = c.maxRepetitions;
            fresh.oids = c.oids;
            fresh.request = maskRequestId(request);
            fresh.response = silent ? QStringList() : maskRequestId(response);
            fresh.output = silent ? QStringList() : lines(result.out);
            // maskRequestId returns an empty list for a packet it cannot parse, so this also
            // checks the capture itself.
            QVERIFY2(!fresh.request.isEmpty(), c.name);

            // Comes before the update branch, so a file is written only if our decoder agrees with
            // the printout. The answer is decoded as captured, with its real id.
            if (!silent) {
                const SnmpResponse r = SnmpClient::decodeResponse(response);
                QVERIFY2(r.success, c.name);
                QCOMPARE(kestrune::snmpprobe::formatBindings(r.varbinds), fresh.output);
            }
            if (update) {
                // In update mode the files are replaced and not compared, so such a run says
                // nothing about whether they were still right.
                QVERIFY(writeGolden(QString::fromLatin1(c.name), fresh));
                continue;
            }
            Golden kept;
            QVERIFY2(readGolden(QString::fromLatin1(c.name), &kept), c.name);
            // Both sides have the id masked and its size made equal, so a difference here lies in
            // another part of the request.
            QCOMPARE(fresh.request, kept.request);
            // Only what does not change on its own is compared with the kept answer.
            if (!silent && QLatin1String(c.name) != QLatin1String("get-system-poll"))
                QCOMPARE(fresh.output, kept.output);
        }
        while (recorder.canReadLine())
            recorder.readLine();
    }
};

KESTRUNE_TEST_MAIN(TestSnmpdGolden)
#include "tst_snmpdgolden.moc"
