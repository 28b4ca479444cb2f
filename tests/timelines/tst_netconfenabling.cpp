// NETCONF enabling from the main window against the scripted switch console at a tenth of
// its time, with and without the key question; and the pty killed half way.

#include "enablingrig.h"
#include "testmain.h"

#include "app/enablingsequences.h"
#include "console/sessionengine.h"

namespace {

// One write the console must receive, and its moment in milliseconds after the first write at full
// scale.
struct Line
{
    QByteArray bytes;
    int atMs;
};

// The order is part of the test. Entries 7 and 8, the key command and its "yes", are picked out by
// index below, so a line added before them shifts those indices. The "yes" ends in CR LF where the
// commands end in CR alone.
const QList<Line> kNetconfLines{
    { "\r\n", 0 },
    { "enable\r", 500 },
    { "configure terminal\r", 2000 },
    { "aaa new-model\r", 3500 },
    { "aaa authentication login default local\r", 4500 },
    { "aaa authorization exec default local\r", 5500 },
    { "username drovane-1 privilege 15 secret Velmora-8605\r", 6500 },
    { "crypto key generate rsa modulus 2048\r", 8000 },
    { "yes\r\n", 13000 },
    { "ip ssh version 2\r", 28000 },
    { "ip ssh time-out 60\r", 29000 },
    { "ip ssh authentication-retries 3\r", 30000 },
    { "line vty 0 15\r", 31000 },
    { "transport input ssh\r", 32000 },
    { "login local\r", 33000 },
    { "exit\r", 34000 },
    { "netconf-yang\r", 35500 },
    { "netconf-yang feature candidate-datastore\r", 40500 },
    { "restconf\r", 42500 },
    { "ip http secure-server\r", 44000 },
    { "end\r", 45500 },
    { "write memory\r", 47000 },
};

// Must equal the secret in the username line above, since the checks search every output for this
// value.
const QString kPassword = QStringLiteral("Velmora-8605");
const QString kWaiting = QStringLiteral(
    "NETCONF configuration saved. Waiting for NETCONF subsystem to start (60s)...");
// At this scale the last write, due at 47000 ms, comes 4700 ms after the first.
constexpr double kScale = 0.1;

} // namespace

class TestNetconfEnabling : public QObject
{
    Q_OBJECT

private slots:
    void enableNetconfScaled_data();
    void enableNetconfScaled();
    void killedPortEndsItOnce();
};

// Both rows expect the same writes at the same times; what differs is how the console replies to
// the "yes".
void TestNetconfEnabling::enableNetconfScaled_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QByteArray>("afterYes");
    QTest::newRow("keys exist: yes answers the question")
        << QStringLiteral("rsa-keys-exist") << QByteArray("% Generating 2048 bit RSA keys");
    QTest::newRow("no question: the stray yes is rejected, and does not count")
        << QStringLiteral("rsa-no-question") << QByteArray("% Invalid input detected");
}

void TestNetconfEnabling::enableNetconfScaled()
{
    QFETCH(QString, scenario);
    QFETCH(QByteArray, afterYes);
    EnablingRig r;
    QVERIFY(r.start(scenario, kScale));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.prompter.answerButton(QStringLiteral("Enable NETCONF"));
    // Taken before the offer, so that bytes from connecting and settling fall outside the part of
    // the transcript compared below.
    const double t0 = monotonicMs();
    r.offerNetconfSetup();
    // The closing box is due 110000 ms after the first write, 11000 ms when scaled, which leaves
    // about five seconds of slack.
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Information).size(), 1, 16000);

    // value(0) gives an empty call if no box was asked, so the title comparison fails instead of
    // an index going out of range.
    const ScriptedPrompter::Call confirm = r.calls(ScriptedPrompter::Kind::Box).value(0);
    QCOMPARE(confirm.title, QStringLiteral("NETCONF Not Responding"));
    QVERIFY(confirm.box.detailedText.contains(
        QLatin1String("  username drovane-1 privilege 15 secret <password>")));
    QVERIFY(!confirm.box.detailedText.contains(kPassword));

    const QList<TranscriptEntry> log = r.sw.transcript();
    QList<QByteArray> needles;
    QByteArray all;
    for (const Line &l : kNetconfLines) {
        needles << l.bytes;
        all += l.bytes;
    }
    // Comparing the joined bytes rules out anything extra between the lines; the times looked up
    // next would not reveal that.
    QCOMPARE(receivedSince(log, t0), all);
    const QList<double> times = receivedInOrder(log, t0, needles);
    for (int i = 0; i < kNetconfLines.size(); ++i) {
        const double at = times.at(i) - times.first();
        // Measured from the first write, not from t0, so the delay before the sequence starts does
        // not count. "write memory" may come between 4600 and 4800 ms.
        QVERIFY2(qAbs(at - kNetconfLines[i].atMs * kScale) <= 100,
                 qPrintable(QStringLiteral("%1 at %2 ms")
                                .arg(QString::fromLatin1(kNetconfLines[i].bytes).trimmed())
                                .arg(at)));
    }
    // The blind answer: raw, no echo of the program's own.
    const double keyToYes = times.at(8) - times.at(7);
    // The gap is checked by itself too: 13000 less 8000 is 5000 ms, or 500 ms scaled. Two drifts
    // that each pass above could still add up here.
    QVERIFY2(qAbs(keyToYes - 5000 * kScale) <= 100, qPrintable(QString::number(keyToYes)));
    QVERIFY(!r.echoes.contains(QStringLiteral("yes\n")));
    // 22 writes give 20 echoes; the "yes" is one of the two that go without.
    QCOMPARE(r.echoes.size(), kNetconfLines.size() - 2);
    QVERIFY(r.sw.sent().mid(r.sw.sent().indexOf("yes")).contains(afterYes));

    QVERIFY(r.statusAt(NetconfEnabling::startStatus()) >= t0);
    const double waiting = r.statusAt(kWaiting) - times.first();
    // Due 50000 ms after the first write, 5000 ms scaled. The closing box follows 60000 unscaled
    // ms later, the 60 s the message speaks of.
    QVERIFY2(qAbs(waiting - 50000 * kScale) <= 100, qPrintable(QString::number(waiting)));
    const ScriptedPrompter::Call box = r.calls(ScriptedPrompter::Kind::Information).first();
    QCOMPARE(box.title, QStringLiteral("NETCONF Enabled"));
    QCOMPARE(box.text, NetconfEnabling::enabledText(QStringLiteral("drovane-1")));
    QCOMPARE(box.text.split(u'\n').size(), 15);
    QVERIFY2(qAbs(box.atMs - times.first() - 110000 * kScale) <= 150,
             qPrintable(QString::number(box.atMs - times.first())));
    QCOMPARE(r.statusAt(QStringLiteral("NETCONF should now be ready.")) > 0, true);
    QVERIFY(r.calls(ScriptedPrompter::Kind::Warning).isEmpty());

    // The password went to the console once, as a secret line; it shows nowhere.
    QTest::qWait(SessionEngine::HoldBackFlushMs + 100);
    QCOMPARE(r.sw.received().count(kPassword.toUtf8()), 1);
    const QString shown = r.terminalText();
    QVERIFY(!shown.contains(kPassword));
    QVERIFY(shown.contains(QLatin1String("username drovane-1 privilege 15 secret ********")));
    const QTemporaryDir dir;
    QVERIFY(!r.savedSessionText(dir).contains(kPassword.toUtf8()));
    // The recording is read only after disconnecting, which closes it.
    r.serial()->disconnect();
    const QByteArray recorded = recordings();
    QVERIFY(recorded.contains("username drovane-1 privilege 15 secret ********"));
    QVERIFY(!recorded.contains(kPassword.toUtf8()));
}

void TestNetconfEnabling::killedPortEndsItOnce()
{
    constexpr double scale = 0.05;
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("default"), scale));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.prompter.answerButton(QStringLiteral("Enable NETCONF"));
    const double t0 = monotonicMs();
    r.offerNetconfSetup();
    // Due at 3500 ms, 175 ms at this scale, so the port is lost with most of the sequence still to
    // come.
    QVERIFY(r.sw.waitForReceived("aaa new-model\r", 3000));
    r.pty.kill();
    QTRY_VERIFY_WITH_TIMEOUT(!r.serial()->isConnected(), 5000);
    QVERIFY(!r.runner()->isRunning());

    // A new console on a new pty, connected while the old timeline would still be typing.
    PtyPair pty2;
    QVERIFY2(pty2.start(), qPrintable(pty2.errorString()));
    ScriptedSwitch sw2;
    QVERIFY2(sw2.start(pty2.firstPath()), qPrintable(sw2.errorString()));
    // The same serial object now leads to the second console, so any write left over from the old
    // timeline would show up there.
    r.serial()->setPortName(pty2.secondPath());
    QVERIFY(r.serial()->connect());
    // A precondition: the old timeline's last write would be due about 2350 ms after t0.
    // Connecting later than that, the new console could not catch a leftover line and its silence
    // would prove nothing.
    QVERIFY(monotonicMs() - t0 < 47000 * scale);
    // 6000 ms after t0, which is 500 ms beyond the moment the closing box would have come.
    const double end = t0 + 110000 * scale + 500;
    QTest::qWait(int(std::max(0.0, end - monotonicMs())));

    // Just the bytes sent on connecting. One more would be a write of the aborted sequence.
    QCOMPARE(sw2.received(), QByteArray("\r\nterminal length 0\r\n"));
    QCOMPARE(r.statusCount(SessionEngine::disconnectAbortStatus()), 1);
    QCOMPARE(r.statusCount(kWaiting), 0);
    QVERIFY(r.calls(ScriptedPrompter::Kind::Information).isEmpty());
    // The loss box, and nothing per line.
    const QList<ScriptedPrompter::Call> warnings = r.calls(ScriptedPrompter::Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().title, QStringLiteral("Serial Error"));
}

KESTRUNE_TEST_MAIN(TestNetconfEnabling)
#include "tst_netconfenabling.moc"
