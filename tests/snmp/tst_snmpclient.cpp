// SnmpClient against our scripted agent on loopback: what goes on the wire, re-sends and
// time-outs, walks and every way an agent can misbehave. Each case ends, none hangs.

#include "scriptedsnmpagent.h"
#include "snmp/snmpclient.h"
#include "testmain.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <climits>

using kestrune::testkit::ScriptedSnmpAgent;

namespace {

const QString kIfEntry = QStringLiteral("1.3.6.1.2.1.2.2.1");
const QString kBigTable = QStringLiteral("1.3.6.1.4.1.99991.1.1");

// One received request taken apart. The meaning of second and third depends on the PDU:
// non-repeaters and max-repetitions for GetBulk, otherwise the error status and error index, which
// a request sends as 0. The fields keep their defaults if the datagram ends before its PDU.
struct SentRequest
{
    int pdu = 0;
    int requestId = 0;
    int second = 0;
    int third = 0;
    QStringList oids;
};

// Reads a request the agent received, through the codec's own response decoder.
SentRequest parseRequest(const QByteArray &datagram)
{
    // Works on a copy because the PDU tag is overwritten below. The way to that tag starts at 1,
    // past the SEQUENCE tag, and steps over the message length, the version and the community;
    // each decode call moves pos behind what it read.
    QByteArray copy = datagram;
    int pos = 1;
    SnmpCodec::decodeLength(copy, pos);
    SnmpCodec::decodeInteger(copy, pos);
    SnmpCodec::decodeOctetString(copy, pos);
    SentRequest out;
    if (pos >= copy.size())
        return out;
    out.pdu = uchar(copy[pos]);
    // decodeResponse() refuses tags other than GetResponse. A request has the same layout, three
    // integers and a binding list, so changing this one octet is enough to have it decoded. The
    // true tag has been saved above.
    copy[pos] = char(SnmpDataType::GetResponse);
    const SnmpResponse r = SnmpCodec::decodeResponse(copy);
    out.requestId = r.requestId;
    out.second = r.errorStatus;
    out.third = r.errorIndex;
    for (const SnmpVarBind &vb : r.varbinds)
        out.oids << vb.oid;
    return out;
}

QStringList oidsOf(const QList<SnmpVarBind> &list)
{
    QStringList out;
    for (const SnmpVarBind &vb : list)
        out << vb.oid;
    return out;
}

// Twelve OIDs in the order a walk meets them, column by column: index 0 ends in .1.1, index 3 in
// .2.1 and index 9 in .10.1. They mirror the agent's table, so a change there must be made here
// too.
QStringList ifEntryOids()
{
    QStringList out;
    for (int col : {1, 2, 8, 10})
        for (int i = 1; i <= 3; ++i)
            out << QStringLiteral("1.3.6.1.2.1.2.2.1.%1.%2").arg(col).arg(i);
    return out;
}

QStringList bigTableOids(int rows)
{
    QStringList out;
    for (int r = 1; r <= rows; ++r)
        out << kBigTable + QLatin1Char('.') + QString::number(r);
    return out;
}

} // namespace

class SnmpClientTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void getIsAnsweredOnceAndDuplicatesAreDropped();
    void getNextAndGetBulkOnTheWire();
    void mappedAddressIsTheSameHost();
    void silenceIsResentThenTimesOut_data();
    void silenceIsResentThenTimesOut();
    void resendRepeatsTheRequestExactly();
    void defaultTiming();
    void answersFromElsewhereAreDropped_data();
    void answersFromElsewhereAreDropped();
    void lateAnswerAfterResendCountsOnce();
    void errorStatusOnPlainRequest();
    void malformedBindingDoesNotMisalignTheRest();
    void walkStopsAtTheEndOfItsSubtree();
    void walkEndsAtTheEndOfTheView_data();
    void walkEndsAtTheEndOfTheView();
    void walkEndsOnEmptyBindingList();
    void walkErrorInTheMiddle();
    void walkThatDoesNotAdvanceTimesOut();
    void walkSurvivesALateStepAnswer();
    void walkStepResendKeepsItsPlace();
    void walkTooLarge();
    void unusableOidsAreRefusedBeforeSending_data();
    void unusableOidsAreRefusedBeforeSending();
    void unconfiguredClient();
    void oversizedRequestIsRefused();
    void requestIdsWrapSkippingPending();
    void blockingGet();
    void blockingWalk();

private:
    // A client aimed at the agent. The default time-out outlasts any answer even on a busy
    // machine; cases about re-sends and time-outs pass their own.
    std::unique_ptr<SnmpClient> makeClient(int timeoutMs = 5000, int retries = 1);
    // What the agent has received, once at least `atLeast` requests are in and a moment
    // has passed for any extra ones to show.
    QList<ScriptedSnmpAgent::Received> received(int atLeast);
    QList<SentRequest> sent(int atLeast);

    // Shared by all the cases, so whatever a case changes in it lasts until init() sets it back.
    ScriptedSnmpAgent agent;
};

void SnmpClientTest::initTestCase()
{
    QVERIFY2(agent.start(25), qPrintable(agent.error()));
}

void SnmpClientTest::init()
{
    // Undoes what the previous case may have left: walkTooLarge() enlarges the table and turns the
    // log off, and a case that fails early can leave scripted steps unused, which would then
    // answer the first requests of the next case.
    QVERIFY(agent.command(QStringLiteral("rows 25")));
    QVERIFY(agent.setDefault(QStringLiteral("answer")));
    QVERIFY(agent.script({}));
    QVERIFY(agent.command(QStringLiteral("log on")));
    // Cases count the datagrams from zero and index them from the first, so the list has to start
    // empty.
    agent.clearReceived();
}

void SnmpClientTest::cleanupTestCase()
{
    agent.stop();
}

std::unique_ptr<SnmpClient> SnmpClientTest::makeClient(int timeoutMs, int retries)
{
    // Each client is new, so its request ids start at 1; several cases compare with 1 and 2
    // directly.
    auto client = std::make_unique<SnmpClient>();
    client->setTarget(ScriptedSnmpAgent::host(), agent.port());
    client->setCommunity(QStringLiteral("public"));
    client->setTimeout(timeoutMs);
    client->setRetries(retries);
    return client;
}

QList<ScriptedSnmpAgent::Received> SnmpClientTest::received(int atLeast)
{
    // The result is not checked here: if too few requests arrive within 3 s, the caller's
    // comparison of the size fails and shows the count. The 150 ms afterwards let a surplus
    // datagram arrive, so an exact count also covers requests that should not have been sent.
    agent.waitForReceived(atLeast, 3000);
    QTest::qWait(150);
    return agent.received();
}

QList<SentRequest> SnmpClientTest::sent(int atLeast)
{
    QList<SentRequest> out;
    for (const auto &r : received(atLeast))
        out << parseRequest(r.datagram);
    return out;
}

// With dup the agent answers each request twice. The first answer settles the request; the second
// must then raise neither responseReceived nor errorOccurred.
void SnmpClientTest::getIsAnsweredOnceAndDuplicatesAreDropped()
{
    QVERIFY(agent.setDefault(QStringLiteral("dup")));
    auto client = makeClient(2000);
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    const int id = client->get({QStringLiteral("1.3.6.1.2.1.1.5.0"), QStringLiteral("1.3.6.1.2.1.1.3.0"),
                                QStringLiteral("1.3.6.1.2.1.1.99.0")});
    QCOMPARE(id, 1);
    QVERIFY(responses.wait(2000));
    QTest::qWait(300); // room for the duplicate
    QCOMPARE(responses.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(responses[0][0].toInt(), id);
    const auto r = responses[0][1].value<SnmpResponse>();
    QVERIFY(r.success);
    QCOMPARE(r.requestId, id);
    QVERIFY(r.responseTimeMs >= 0 && r.responseTimeMs < 2000);
    QCOMPARE(r.varbinds.size(), 3);
    QCOMPARE(r.varbinds[0].valueString(), QStringLiteral("IE3300-Scripted"));
    QCOMPARE(r.varbinds[1].valueString(), QStringLiteral("1d 0h 0m 0s"));
    // An object the agent does not have is marked in its own binding; the response as a whole
    // still counts as a success and the other two values arrive.
    QCOMPARE(r.varbinds[2].type, int(SnmpDataType::NoSuchObject));

    // The request itself, octet for octet.
    QCOMPARE(received(1).size(), 1);
    const QByteArray expected = SnmpCodec::encodeMessage(
        QStringLiteral("public"),
        SnmpCodec::encodePdu(SnmpDataType::GetRequest, 1, 0, 0,
                             SnmpCodec::encodeVarBindList({QStringLiteral("1.3.6.1.2.1.1.5.0"),
                                                           QStringLiteral("1.3.6.1.2.1.1.3.0"),
                                                           QStringLiteral("1.3.6.1.2.1.1.99.0")})));
    QCOMPARE(agent.received()[0].datagram.toHex(' '), expected.toHex(' '));
}

void SnmpClientTest::getNextAndGetBulkOnTheWire()
{
    auto client = makeClient(2000);
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    const int next = client->getNext(QStringLiteral("1.3.6.1.2.1.2.2.1.8"));
    const int bulk = client->getBulk(QStringLiteral("1.3.6.1.2.1.2.2.1.2"), 4);
    QCOMPARE(next, 1);
    QCOMPARE(bulk, 2);
    QTRY_COMPARE_WITH_TIMEOUT(responses.count(), 2, 2000);
    QMap<int, SnmpResponse> byId;
    for (const auto &args : responses)
        byId.insert(args[0].toInt(), args[1].value<SnmpResponse>());
    QCOMPARE(oidsOf(byId[next].varbinds), QStringList{"1.3.6.1.2.1.2.2.1.8.1"});
    QCOMPARE(byId[next].varbinds[0].value, QVariant(qint32(1)));
    // GetBulk does not stop at the end of a column: four repetitions from column 2 give its three
    // rows and then the first row of column 8, the agent's next column.
    QCOMPARE(oidsOf(byId[bulk].varbinds),
             QStringList({"1.3.6.1.2.1.2.2.1.2.1", "1.3.6.1.2.1.2.2.1.2.2", "1.3.6.1.2.1.2.2.1.2.3",
                          "1.3.6.1.2.1.2.2.1.8.1"}));

    const QList<SentRequest> reqs = sent(2);
    QCOMPARE(reqs.size(), 2);
    QCOMPARE(reqs[0].pdu, int(SnmpDataType::GetNextRequest));
    QCOMPARE(reqs[0].second, 0);
    QCOMPARE(reqs[0].third, 0);
    QCOMPARE(reqs[1].pdu, int(SnmpDataType::GetBulkRequest));
    QCOMPARE(reqs[1].second, 0); // non-repeaters
    QCOMPARE(reqs[1].third, 4);  // max-repetitions
}

void SnmpClientTest::mappedAddressIsTheSameHost()
{
    // Aimed at the IPv4-mapped form, the answer comes from the plain IPv4 address.
    auto client = makeClient(2000);
    // Replaces the plain address set by makeClient(). If the sender were compared with the target
    // as written, the answer would be dropped and syncGet() would run into its limit.
    client->setTarget(QStringLiteral("::ffff:127.0.0.1"), agent.port());
    const SnmpResponse r = client->syncGet(QStringLiteral("1.3.6.1.2.1.1.5.0"), 3000);
    QVERIFY2(r.success, qPrintable(r.errorString));
    QCOMPARE(r.varbinds.value(0).valueString(), QStringLiteral("IE3300-Scripted"));
}

void SnmpClientTest::silenceIsResentThenTimesOut_data()
{
    QTest::addColumn<int>("retries");
    QTest::newRow("one re-send") << 1;
    QTest::newRow("no re-send") << 0;
    QTest::newRow("three re-sends") << 3;
}

void SnmpClientTest::silenceIsResentThenTimesOut()
{
    QFETCH(int, retries);
    QVERIFY(agent.setDefault(QStringLiteral("drop")));
    auto client = makeClient(300, retries);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    const int id = client->get(QStringLiteral("1.3.6.1.2.1.1.5.0"));
    QVERIFY(id > 0);
    // A second per copy and one to spare, against a time-out of 300 ms per copy; with three
    // re-sends that is 5 s for at least 1.2 s of waiting.
    QVERIFY(errors.wait(1000 * (retries + 2)));
    QCOMPARE(errors[0][0].toInt(), id);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("Request timed out"));
    QTest::qWait(600);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(responses.count(), 0);
    QCOMPARE(received(1 + retries).size(), 1 + retries);
    for (const auto &r : agent.received())
        QCOMPARE(r.datagram, agent.received().first().datagram);
}

void SnmpClientTest::resendRepeatsTheRequestExactly()
{
    // The first copy of each request is lost; the re-send must be the same request,
    // GetBulk with its own max-repetitions included.
    QVERIFY(agent.script({"drop", "drop"}));
    auto client = makeClient(1000);
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    const int bulk = client->getBulk(QStringLiteral("1.3.6.1.4.1.99991.1.1"), 25);
    const int next = client->getNext(QStringLiteral("1.3.6.1.2.1.1.4.0"));
    QTRY_COMPARE_WITH_TIMEOUT(responses.count(), 2, 6000);
    QMap<int, SnmpResponse> byId;
    for (const auto &args : responses)
        byId.insert(args[0].toInt(), args[1].value<SnmpResponse>());
    QCOMPARE(byId[bulk].varbinds.size(), 25);
    QCOMPARE(oidsOf(byId[next].varbinds), QStringList{"1.3.6.1.2.1.1.5.0"});

    const auto got = received(4);
    // Two first copies and two re-sends in the same order, so got[2] repeats got[0] and got[3]
    // repeats got[1].
    QCOMPARE(got.size(), 4);
    QCOMPARE(got[2].datagram.toHex(' '), got[0].datagram.toHex(' '));
    QCOMPARE(got[3].datagram.toHex(' '), got[1].datagram.toHex(' '));
    QCOMPARE(parseRequest(got[2].datagram).third, 25);
    QCOMPARE(parseRequest(got[3].datagram).pdu, int(SnmpDataType::GetNextRequest));
}

// Holds the built-in time-out and number of re-sends to measured windows: two datagrams in all,
// the second about 3 s after the first, and the error 6.4 to 7.3 s after it. The agent's stamps
// and failedAt are both milliseconds since the epoch, so they can be subtracted.
void SnmpClientTest::defaultTiming()
{
    QVERIFY(agent.setDefault(QStringLiteral("drop")));
    // A stall of this process (a loaded or paused machine) delays the client's sweeps just
    // as it delays everything else; an attempt during which the event loop stalled is
    // measured again rather than blamed on the client.
    constexpr qint64 kStallMs = 150;
    // The first two attempts may be repeated after a stall; the third is judged whatever the stall
    // was, so the loop ends.
    for (int attempt = 1;; ++attempt) {
        agent.clearReceived();
        SnmpClient client; // default time-out and re-sends
        client.setTarget(ScriptedSnmpAgent::host(), agent.port());
        QSignalSpy errors(&client, &SnmpClient::errorOccurred);
        // Stamped when the client says it, not when this test's wait wakes up again.
        qint64 failedAt = 0;
        connect(&client, &SnmpClient::errorOccurred, this,
                [&failedAt] { failedAt = QDateTime::currentMSecsSinceEpoch(); },
                Qt::DirectConnection);
        QElapsedTimer probeClock;
        qint64 lastTick = 0;
        qint64 worstStall = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(20);
        connect(&probe, &QTimer::timeout, this, [&] {
            const qint64 now = probeClock.elapsed();
            // The gap between two ticks less the 20 ms due is time the event loop was held up:
            // ticks at 100 ms and 300 ms give 300 - 100 - 20 = 180, over the limit of 150.
            worstStall = qMax(worstStall, now - lastTick - 20);
            lastTick = now;
        });
        probeClock.start();
        probe.start();
        const int id = client.get(QStringLiteral("1.3.6.1.2.1.1.5.0"));
        QVERIFY(id > 0);
        QVERIFY(errors.wait(12000));
        probe.stop();
        QCOMPARE(errors[0][1].toString(), QStringLiteral("Request timed out"));
        QVERIFY(agent.waitForReceived(2, 1000));
        const auto got = agent.received();
        QCOMPARE(got.size(), 2);
        // Both measured from the moment the request reached the agent.
        const qint64 sentAt = got[0].epochMs;
        const qint64 resentAfter = got[1].epochMs - sentAt;
        const qint64 failedAfter = failedAt - sentAt;
        if (worstStall > kStallMs && attempt < 3) {
            qInfo("attempt %d: the event loop stalled for %lld ms, measuring again", attempt,
                  worstStall);
            continue;
        }
        QVERIFY2(resentAfter >= 2950 && resentAfter <= 3700,
                 qPrintable(QStringLiteral("re-sent after %1 ms").arg(resentAfter)));
        QVERIFY2(failedAfter >= 6400 && failedAfter <= 7300,
                 qPrintable(QStringLiteral("failed after %1 ms (event loop stalled up to %2 ms)")
                                .arg(failedAfter)
                                .arg(worstStall)));
        break;
    }
}

void SnmpClientTest::answersFromElsewhereAreDropped_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("another port") << "otherport";
    QTest::newRow("bad community length") << "badcommunity";
    // The SEQUENCE header takes 2 octets, the version 3 and the community 8, which makes 13; the
    // PDU header makes it 15. The 16th octet is the tag of the request id, so nothing of the id
    // itself is there to match.
    QTest::newRow("cut before the request id") << "truncate:16";
}

// An answer that cannot be tied to the request must count as silence: the re-send still goes out
// and the request ends in a time-out after both copies. If the bad datagram raised an error
// itself, a stray one could end a running request.
void SnmpClientTest::answersFromElsewhereAreDropped()
{
    QFETCH(QString, action);
    QVERIFY(agent.setDefault(action));
    auto client = makeClient(300, 1);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    const int id = client->get(QStringLiteral("1.3.6.1.2.1.1.5.0"));
    QVERIFY(errors.wait(3000));
    QCOMPARE(errors[0][0].toInt(), id);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("Request timed out"));
    QCOMPARE(responses.count(), 0);
    QCOMPARE(received(2).size(), 2);
}

// The first copy is answered after 2.5 s; the re-send, which goes out after more than 1 s, is
// answered at once. That prompt answer settles the request, and the late one with the same id must
// then be ignored.
void SnmpClientTest::lateAnswerAfterResendCountsOnce()
{
    QVERIFY(agent.script({"delay:2500", "answer"}));
    auto client = makeClient(1000);
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    QElapsedTimer clock;
    qint64 answeredAfter = -1;
    // Taken inside the emit and counted from get(), so it includes the wait before the re-send:
    // for an answer after 1300 ms the client may report at most 300 ms.
    connect(client.get(), &SnmpClient::responseReceived, this,
            [&] { answeredAfter = clock.elapsed(); }, Qt::DirectConnection);
    clock.start();
    const int id = client->get(QStringLiteral("1.3.6.1.2.1.1.5.0"));
    QVERIFY(responses.wait(5000));
    const auto r = responses[0][1].value<SnmpResponse>();
    // Measured from the re-send, which the prompt answer belongs to; the re-send left more
    // than the time-out after the first copy.
    QVERIFY2(r.responseTimeMs >= 0 && r.responseTimeMs <= answeredAfter - 1000,
             qPrintable(QStringLiteral("%1 ms of %2 ms").arg(r.responseTimeMs).arg(answeredAfter)));
    QTest::qWait(int(qMax<qint64>(0, 3200 - clock.elapsed()))); // past the late first answer
    QCOMPARE(responses.count(), 1);
    QCOMPARE(responses[0][0].toInt(), id);
    QCOMPARE(errors.count(), 0);
}

// The agent answers with error status 2 at index 1. For a plain request that is still an answer:
// it comes through responseReceived with success false and the bindings filled in, while a failing
// walk reports through errorOccurred, as walkErrorInTheMiddle() shows.
void SnmpClientTest::errorStatusOnPlainRequest()
{
    QVERIFY(agent.setDefault(QStringLiteral("error:2:1")));
    auto client = makeClient();
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    const int id = client->get(QStringLiteral("1.3.6.1.2.1.1.5.0"));
    QVERIFY(responses.wait(2000));
    QCOMPARE(responses[0][0].toInt(), id);
    const auto r = responses[0][1].value<SnmpResponse>();
    QVERIFY(!r.success);
    QCOMPARE(r.errorString, QStringLiteral("SNMP error status: 2, index: 1"));
    QCOMPARE(oidsOf(r.varbinds), QStringList{"1.3.6.1.2.1.1.5.0"});
}

// The agent spoils the value of the middle binding. That binding keeps its OID and its tag and
// gets the value 0, and decoding goes on at the right place, so the third one still reads Lab.
void SnmpClientTest::malformedBindingDoesNotMisalignTheRest()
{
    QVERIFY(agent.setDefault(QStringLiteral("badbinding")));
    auto client = makeClient();
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    client->get({QStringLiteral("1.3.6.1.2.1.1.4.0"), QStringLiteral("1.3.6.1.2.1.1.5.0"),
                 QStringLiteral("1.3.6.1.2.1.1.6.0")});
    QVERIFY(responses.wait(2000));
    const auto r = responses[0][1].value<SnmpResponse>();
    QCOMPARE(oidsOf(r.varbinds),
             QStringList({"1.3.6.1.2.1.1.4.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"}));
    QCOMPARE(r.varbinds[1].type, int(SnmpDataType::Counter64));
    QCOMPARE(r.varbinds[1].value, QVariant(quint64(0)));
    QCOMPARE(r.varbinds[2].valueString(), QStringLiteral("Lab"));
}

// A walk is a chain of GetBulk requests for ten bindings each. The first returns objects 1 to 10
// of the twelve; the second, asked from the tenth, returns the last two and then objects outside
// the subtree, which are left out and end the walk.
void SnmpClientTest::walkStopsAtTheEndOfItsSubtree()
{
    auto client = makeClient(5000);
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    const int id = client->walk(kIfEntry);
    QVERIFY(id > 0);
    QVERIFY(done.wait(5000));
    QCOMPARE(done[0][0].toInt(), id);
    const auto results = done[0][1].value<QList<SnmpVarBind>>();
    QCOMPARE(oidsOf(results), ifEntryOids());
    QCOMPARE(results.last().type, int(SnmpDataType::Counter32));
    QCOMPARE(results.last().value, QVariant(quint32(0xFFFFFFF3u)));
    QCOMPARE(errors.count(), 0);

    // Two GetBulk steps: from the root, then from the tenth binding.
    const QList<SentRequest> reqs = sent(2);
    QCOMPARE(reqs.size(), 2);
    for (const SentRequest &r : reqs) {
        QCOMPARE(r.pdu, int(SnmpDataType::GetBulkRequest));
        // Both steps carry the id that walk() returned. A walk therefore takes a single id, and
        // the id alone cannot tell an answer to an old step from one to the current step.
        QCOMPARE(r.requestId, id);
        QCOMPARE(r.second, 0);
        QCOMPARE(r.third, 10);
    }
    QCOMPARE(reqs[0].oids, QStringList{kIfEntry});
    QCOMPARE(reqs[1].oids, QStringList{ifEntryOids().at(9)});
}

void SnmpClientTest::walkEndsAtTheEndOfTheView_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("oids");
    // The agent answers the end of its view with endOfMibView on the requested OID itself.
    QTest::newRow("after two objects") << "1.3.6.1.6"
                                       << QStringList{"1.3.6.1.6.3.1.1.6.1.0", "1.3.6.1.6.3.1.1.6.2.0"};
    QTest::newRow("nothing left at all") << "1.3.6.1.7" << QStringList();
}

// The end mark itself must not show up among the results, and it ends the walk at once: the single
// datagram received shows that no second step was sent.
void SnmpClientTest::walkEndsAtTheEndOfTheView()
{
    QFETCH(QString, root);
    QFETCH(QStringList, oids);
    auto client = makeClient(5000);
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    QElapsedTimer clock;
    clock.start();
    client->walk(root);
    QVERIFY(done.wait(4000)); // well before the 5000 ms time-out
    QCOMPARE(oidsOf(done[0][1].value<QList<SnmpVarBind>>()), oids);
    QVERIFY(clock.elapsed() < 4000);
    QCOMPARE(received(1).size(), 1);
}

// The first step gives rows 1 to 10; the second gets a response without bindings. The walk then
// completes with the ten rows it has, though the table holds 25.
void SnmpClientTest::walkEndsOnEmptyBindingList()
{
    QVERIFY(agent.script({"answer", "empty"}));
    auto client = makeClient();
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    client->walk(kBigTable);
    QVERIFY(done.wait(2000));
    QCOMPARE(oidsOf(done[0][1].value<QList<SnmpVarBind>>()), bigTableOids(10));
}

// Error status 5 on the second step ends the walk through errorOccurred under the walk's id. The
// ten rows of the first step are not handed out, since walkCompleted does not come.
void SnmpClientTest::walkErrorInTheMiddle()
{
    QVERIFY(agent.script({"answer", "error:5:1"}));
    auto client = makeClient(1000);
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    const int id = client->walk(kBigTable);
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors[0][0].toInt(), id);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("SNMP error status: 5, index: 1"));
    QTest::qWait(1700); // nothing more comes: no re-send, no time-out, no completion
    QCOMPARE(errors.count(), 1);
    QCOMPARE(done.count(), 0);
    QCOMPARE(received(2).size(), 2);
}

// The agent keeps answering with row 1. For the first step, asked from the column, that is
// progress; for the second, asked from row 1, it is not, so the step is sent again and in the end
// times out. Without this rule the walk would ask for the same row for ever.
void SnmpClientTest::walkThatDoesNotAdvanceTimesOut()
{
    QVERIFY(agent.setDefault(QStringLiteral("fixed:1.3.6.1.4.1.99991.1.1.1")));
    auto client = makeClient(300, 1);
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    const int id = client->walk(kBigTable);
    QVERIFY(errors.wait(3000));
    QCOMPARE(errors[0][0].toInt(), id);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("Request timed out"));
    QCOMPARE(done.count(), 0);
    // First step, the second step and its one re-send.
    QCOMPARE(received(3).size(), 3);
}

// The second step is sent again after 800 ms and the walk goes on from the prompt answer. The
// first answer, held back for 2 s, carries the same request id; it must add no rows, cause no
// second completion and raise no error.
void SnmpClientTest::walkSurvivesALateStepAnswer()
{
    // The second step's first answer comes after its re-send has been answered.
    QVERIFY(agent.script({"answer", "delay:2000"}));
    auto client = makeClient(800, 1);
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    client->walk(kBigTable);
    QVERIFY(done.wait(6000));
    // Until the late copy, due 2 s after the second step reached the agent, is in.
    QVERIFY(agent.waitForReceived(2, 1000));
    const qint64 lateDue = agent.received()[1].epochMs + 2000;
    // Leaves 300 ms of slack after the due time. qWait() keeps the event loop running so that the
    // client reads the late datagram, and qMax() covers a walk that finished after it.
    QTest::qWait(int(qMax<qint64>(0, lateDue + 300 - QDateTime::currentMSecsSinceEpoch())));
    QCOMPARE(done.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(oidsOf(done[0][1].value<QList<SnmpVarBind>>()), bigTableOids(25));
}

// The re-send of a later step must ask from row 10 again, with the same max-repetitions; starting
// over from the root would fetch rows 1 to 10 a second time.
void SnmpClientTest::walkStepResendKeepsItsPlace()
{
    QVERIFY(agent.script({"answer", "drop"}));
    auto client = makeClient(1000, 1);
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    client->walk(kBigTable);
    QVERIFY(done.wait(6000));
    const QList<SentRequest> reqs = sent(3);
    QVERIFY(reqs.size() >= 3);
    QCOMPARE(agent.received()[2].datagram, agent.received()[1].datagram);
    QCOMPARE(reqs[2].oids, QStringList{kBigTable + QStringLiteral(".10")});
    QCOMPARE(reqs[2].third, 10);
    QCOMPARE(oidsOf(done[0][1].value<QList<SnmpVarBind>>()), bigTableOids(25));
}

// A table five rows longer than kMaxWalkBindings must end in an error, neither growing the list
// without bound nor passing off a cut one as complete. The log is off because the walk sends one
// request for every ten rows.
void SnmpClientTest::walkTooLarge()
{
    QVERIFY(agent.command(QStringLiteral("log off")));
    QVERIFY(agent.command(QStringLiteral("rows %1").arg(SnmpClient::kMaxWalkBindings + 5)));
    auto client = makeClient(2000, 1);
    QSignalSpy done(client.get(), &SnmpClient::walkCompleted);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    const int id = client->walk(kBigTable);
    QVERIFY(errors.wait(60000));
    QCOMPARE(errors[0][0].toInt(), id);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("Walk too large"));
    QCOMPARE(done.count(), 0);
}

void SnmpClientTest::unusableOidsAreRefusedBeforeSending_data()
{
    QTest::addColumn<QString>("oid");
    QTest::newRow("one arc") << "1";
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "1.3.6.1.x.5";
    QTest::newRow("empty arc") << "1.3.6.1..5";
    QTest::newRow("over 32 bits") << "1.3.6.1.4294967296";
    QTest::newRow("first arc 3") << "3.6.1";
    // The first two arcs share one octet: 2 x 40 + 100 = 180, which does not fit in seven bits.
    QTest::newRow("first octet over 127") << "2.100.1";
}

// One bad OID refuses the whole call, even next to a good one as in the get() here. The errors are
// counted with no event loop in between, so they must be raised inside the calls; their id is 0
// because no request id was given out.
void SnmpClientTest::unusableOidsAreRefusedBeforeSending()
{
    QFETCH(QString, oid);
    auto client = makeClient();
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    QCOMPARE(client->get({QStringLiteral("1.3.6.1.2.1.1.5.0"), oid}), -1);
    QCOMPARE(client->getNext(oid), -1);
    QCOMPARE(client->getBulk(oid, 10), -1);
    QCOMPARE(client->walk(oid), -1);
    QCOMPARE(errors.count(), 4);
    for (const auto &args : errors) {
        QCOMPARE(args[0].toInt(), 0);
        QVERIFY2(args[1].toString().startsWith(QStringLiteral("Invalid OID \"%1\"").arg(oid)),
                 qPrintable(args[1].toString()));
    }
    // Nothing went out and no id was used up.
    QCOMPARE(client->get(QStringLiteral("1.3.6.1.2.1.1.5.0")), 1);
    QCOMPARE(received(1).size(), 1);
    QCOMPARE(parseRequest(agent.received()[0].datagram).oids, QStringList{"1.3.6.1.2.1.1.5.0"});
}

// Keeps count of the ids while the client is not fully set up: the refused get() and getNext()
// take none and the walk takes 1, so the first request that goes out has id 2.
void SnmpClientTest::unconfiguredClient()
{
    SnmpClient client;
    QSignalSpy errors(&client, &SnmpClient::errorOccurred);
    QVERIFY(!client.isReady());
    QCOMPARE(client.get(QStringLiteral("1.3.6.1.2.1.1.5.0")), -1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors[0][0].toInt(), 0);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("SNMP client not configured"));

    // A walk takes its id and fails at the send, leaving nothing behind to time out.
    QCOMPARE(client.walk(QStringLiteral("1.3.6.1.2.1.1")), -1);
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors[1][0].toInt(), 1);
    QVERIFY(!errors[1][1].toString().isEmpty());
    client.setTimeout(100);
    QTest::qWait(700);
    QCOMPARE(errors.count(), 2);

    client.setTarget(ScriptedSnmpAgent::host(), agent.port());
    client.setCommunity(QString());
    QVERIFY(!client.isReady());
    QCOMPARE(client.getNext(QStringLiteral("1.3.6.1")), -1);
    QCOMPARE(errors.last()[1].toString(), QStringLiteral("SNMP client not configured"));
    client.setCommunity(QStringLiteral("public"));
    QVERIFY(client.isReady());
    QCOMPARE(client.get(QStringLiteral("1.3.6.1.2.1.1.5.0")), 2);
}

// Each binding takes 14 octets: a header of 2, the OID with 10 and NULL with 2. 6000 of them make
// 84000 octets, more than the 65507 that fit in one UDP datagram over IPv4, so the send fails.
void SnmpClientTest::oversizedRequestIsRefused()
{
    auto client = makeClient(100, 0);
    QSignalSpy errors(client.get(), &SnmpClient::errorOccurred);
    const QStringList many(6000, QStringLiteral("1.3.6.1.2.1.1.5.0"));
    QCOMPARE(client->get(many), -1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors[0][0].toInt(), 1); // the id was taken, the datagram never left
    QVERIFY(!errors[0][1].toString().isEmpty());
    QTest::qWait(700);
    QCOMPARE(errors.count(), 1); // nothing registered that could time out
    QCOMPARE(received(0).size(), 0);
    QCOMPARE(client->get(QStringLiteral("1.3.6.1.2.1.1.5.0")), 2);
}

void SnmpClientTest::requestIdsWrapSkippingPending()
{
    QVERIFY(agent.setDefault(QStringLiteral("drop")));
    // A time-out of a minute and an agent that drops everything keep the requests waiting, so
    // their ids stay taken.
    auto client = makeClient(60000, 0);
    const QString oid = QStringLiteral("1.3.6.1.2.1.1.5.0");
    QCOMPARE(client->get(oid), 1);
    QCOMPARE(client->walk(oid), 2);
    // Jumps to the end of the range. The next ids are INT_MAX - 1 and INT_MAX; then the count goes
    // back to 1, passes over 1 and the walk's 2, which are still waiting, and gives 3.
    client->requestIdCounter = INT_MAX - 1;
    QCOMPARE(client->get(oid), INT_MAX - 1);
    QCOMPARE(client->getNext(oid), INT_MAX);
    QCOMPARE(client->get(oid), 3); // 1 and 2 are still waiting
    QCOMPARE(client->nextRequestId(), 4);
    QList<int> ids;
    for (const SentRequest &r : sent(5))
        ids << r.requestId;
    QCOMPARE(ids, QList<int>({1, 2, INT_MAX - 1, INT_MAX, 3}));
}

// syncGet() has a limit of its own beside the client's time-out, and whichever runs out first ends
// the call. If it is the limit, the request stays pending in the client; if it is the time-out,
// the caller gets the client's error.
void SnmpClientTest::blockingGet()
{
    auto client = makeClient(2000);
    SnmpResponse r = client->syncGet(QStringLiteral("1.3.6.1.2.1.1.5.0"), 2000);
    QVERIFY2(r.success, qPrintable(r.errorString));
    QCOMPARE(r.varbinds.value(0).valueString(), QStringLiteral("IE3300-Scripted"));
    QCOMPARE(r.requestId, 1);

    // Too short a limit: the call gives up, the late answer still reaches other receivers.
    QVERIFY(agent.setDefault(QStringLiteral("delay:1500")));
    QSignalSpy responses(client.get(), &SnmpClient::responseReceived);
    QElapsedTimer clock;
    clock.start();
    r = client->syncGet({QStringLiteral("1.3.6.1.2.1.1.5.0")}, 200);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!r.success);
    QCOMPARE(r.errorString, QStringLiteral("Request timed out"));
    QVERIFY(responses.count() == 0);
    QVERIFY(responses.wait(4000));
    QCOMPARE(responses[0][0].toInt(), 2);

    // The client's own failure comes through as is.
    QVERIFY(agent.setDefault(QStringLiteral("drop")));
    client->setTimeout(200);
    client->setRetries(0);
    r = client->syncGet(QStringLiteral("1.3.6.1.2.1.1.5.0"), 5000);
    QCOMPARE(r.errorString, QStringLiteral("Request timed out"));
    QVERIFY2(r.responseTimeMs < 3000, qPrintable(QString::number(r.responseTimeMs))); // not the 5000 ms limit

    r = client->syncGet(QStringLiteral("1..3"), 1000);
    QCOMPARE(r.errorString, QStringLiteral("Failed to send request"));
}

void SnmpClientTest::blockingWalk()
{
    auto client = makeClient();
    SnmpResponse r = client->syncWalk(kIfEntry, 3000);
    QVERIFY2(r.success, qPrintable(r.errorString));
    QCOMPARE(oidsOf(r.varbinds), ifEntryOids());
    QCOMPARE(r.requestId, 0);

    QVERIFY(agent.script({"answer", "error:5:1"}));
    r = client->syncWalk(kIfEntry, 3000);
    QVERIFY(!r.success);
    QCOMPARE(r.errorString, QStringLiteral("SNMP error status: 5, index: 1"));
    // The first step had already read ten rows; they are dropped, so a failed walk cannot be
    // mistaken for a short table.
    QVERIFY(r.varbinds.isEmpty());

    QVERIFY(agent.setDefault(QStringLiteral("drop")));
    // The limit of 200 ms runs out long before the client's 5000 ms, so the text is syncWalk()'s
    // own and differs from the client's.
    r = client->syncWalk(kIfEntry, 200);
    QCOMPARE(r.errorString, QStringLiteral("Walk timed out"));

    client->setTarget(QString(), 161);
    r = client->syncWalk(kIfEntry, 200);
    QCOMPARE(r.errorString, QStringLiteral("Failed to send request"));
}

KESTRUNE_TEST_MAIN(SnmpClientTest)
#include "tst_snmpclient.moc"
