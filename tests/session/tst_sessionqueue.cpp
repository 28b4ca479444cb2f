// The command queue against the scripted switch console: a silent switch, one step per
// line sent, the direct start with its password answer, aborts on authentication failure,
// and lines that do not wait for a prompt.

#include "sessionrig.h"
#include "testmain.h"

#include <QTest>

// Feeds command sequences to the engine's queue while the scripted console replies, stays mute or
// is given prompts by hand, then judges the result by what reached the console, when it arrived,
// and how often the completion callback ran. Each test builds its own Rig, so queue and transcript
// start empty. Where the console must stay mute, it is silenced before the first line is queued,
// since an ordinary reply would move the queue on. Gaps between lines are differences of
// transcript stamps, which keeps the test's own polling out of the measurement.
class TestSessionQueue : public QObject
{
    Q_OBJECT

private slots:
    void silentSwitchQueueMovesOnAfterTenSeconds();
    void severalPromptsAfterOneLineGiveOneStep();
    void directStartAnswersThePasswordPrompt_data();
    void directStartAnswersThePasswordPrompt();
    void noWaitLinesFollowEachOther();
    void confirmationsAndBannerEntry();
};

void TestSessionQueue::silentSwitchQueueMovesOnAfterTenSeconds()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("enable-secret")));
    r.sw.setSilent(true);
    // Holds stamps instead of a count: the size tells how often the callback ran, and the value is
    // compared with transcript stamps below.
    QList<double> completions;
    r.engine.enqueueCommands({ { QStringLiteral("show clock"), false },
                               { QStringLiteral("show users"), false } },
                             [&] { completions << monotonicMs(); });
    QVERIFY(r.engine.isQueueActive());
    QVERIFY(r.sw.waitForReceived("show users\r", 12000));
    QTRY_VERIFY_WITH_TIMEOUT(!completions.isEmpty(), 12000);
    // The wait above ends at the first completion; this leaves time for a wrong second one to
    // appear.
    QTest::qWait(300);
    QCOMPARE(completions.size(), 1);
    QVERIFY(!r.engine.isQueueActive());

    const QList<TranscriptEntry> log = r.sw.transcript();
    const double first = firstTime(log, true, "show clock\r");
    const double second = firstTime(log, true, "show users\r");
    // Stamps of 20 and 10060 give 10040, which is 40 off and passes; 10130 would fail.
    QVERIFY2(qAbs(second - first - 10000) <= 100, qPrintable(QString::number(second - first)));
    // The last line waits out its ten seconds too, so completion comes about twenty seconds after
    // the first line.
    QVERIFY2(qAbs(completions.first() - second - 10000) <= 100,
             qPrintable(QString::number(completions.first() - second)));
}

void TestSessionQueue::severalPromptsAfterOneLineGiveOneStep()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("enable-secret")));
    r.sw.setSilent(true);
    bool completed = false;
    r.engine.enqueueCommands({ { QStringLiteral("show clock"), false },
                               { QStringLiteral("show users"), false },
                               { QStringLiteral("show history"), false } },
                             [&] { completed = true; });
    // The prompts must follow the line on the wire, or they would not count as its answer.
    QVERIFY(r.sw.waitForReceived("show clock\r"));
    // Three reads ending in a prompt after the one line.
    r.sw.say("\r\nSwitch#");
    // The pauses keep the prompts in separate reads instead of one merged chunk.
    r.sw.pause(40);
    r.sw.say("\r\nSwitch#");
    r.sw.pause(40);
    r.sw.say(" \r\nSwitch#");
    QVERIFY(r.sw.waitForReceived("show users\r", 2000));
    const QList<TranscriptEntry> log = r.sw.transcript();
    // Measured from the first of the three prompts. They come roughly 40 ms apart, so all three
    // are in before the 150 ms minimum has passed and none can pass for the answer to "show
    // users".
    const double delay = firstTime(log, true, "show users\r") - firstTime(log, false, "Switch#");
    QVERIFY2(delay >= 150 && delay <= 400, qPrintable(QString::number(delay)));
    // Longer than the 400 ms a prompt-driven step may take but far short of the ten-second
    // timeout, so "show history" could appear here only through a surplus prompt.
    QTest::qWait(1500);
    QVERIFY(!r.sw.received().contains("show history"));
    QVERIFY(!completed);
    // Only "show history" is counted: "show users" left the queue when it was sent, though its
    // answer is still due.
    QCOMPARE(r.engine.queuedCount(), 1);
    r.engine.clearCommandQueue();
    // Clearing the queue drops the remaining line without reporting completion.
    QVERIFY(!completed);
}

void TestSessionQueue::directStartAnswersThePasswordPrompt_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("secret accepted") << QStringLiteral("enable-secret") << true;
    QTest::newRow("% Access denied") << QStringLiteral("enable-denied") << false;
}

void TestSessionQueue::directStartAnswersThePasswordPrompt()
{
    QFETCH(QString, scenario);
    QFETCH(bool, accepted);
    Rig r;
    QVERIFY(r.open(scenario));
    int completions = 0;
    // The password is handed over beside the steps, not as one of them; the queue types it when
    // the prompt appears.
    r.engine.startSequence({ { QStringLiteral("enable"), false, false },
                             { QStringLiteral("write memory"), false, false } },
                           kEnable, [&] { ++completions; });
    QVERIFY(r.sw.waitForReceived("enable\r" + kEnable.toUtf8() + "\r", 3000));
    const QList<TranscriptEntry> log = r.sw.transcript();
    const double delay = firstTime(log, true, kEnable.toUtf8()) - firstTime(log, false, "Password: ");
    QVERIFY2(delay >= 150 && delay <= 400, qPrintable(QString::number(delay)));

    if (accepted) {
        QVERIFY(r.sw.waitForReceived("write memory\r", 3000));
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 3000);
        QVERIFY(r.statuses.isEmpty());
        QCOMPARE(r.authFailures, 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(r.authFailures, 1, 3000);
        QCOMPARE(r.statuses, QStringList{ SessionEngine::authAbortStatus() });
        // Pins the wording itself, since the comparison above would follow any change to the
        // function.
        QCOMPARE(SessionEngine::authAbortStatus(),
                 QStringLiteral("Command sequence aborted \u2014 authentication failed."));
        QVERIFY(!r.engine.isQueueActive());
        QTest::qWait(1000);   // past any step a stray timer could still run
        QVERIFY(!r.sw.received().contains("write memory"));
        QCOMPARE(completions, 0);
        // The failure text never reaches the parsers.
        for (const QString &resp : std::as_const(r.responses))
            QVERIFY(!resp.contains(QLatin1String("Access denied")));
    }
    // The password is typed once, never echoed by the program, never shown.
    QCOMPARE(r.receivedCount(kEnable.toUtf8()), 1);
    QVERIFY(!r.shown.contains(kEnable));
}

void TestSessionQueue::noWaitLinesFollowEachOther()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("enable-secret")));
    r.sw.setSilent(true);
    int completions = 0;
    r.engine.startSequence({ { QStringLiteral("one"), true, true },
                             { QStringLiteral("two"), true, true },
                             { QStringLiteral("three"), true, true } },
                           QString(), [&] { ++completions; });
    // Two seconds is less than one step's timeout, so with a mute console the lines must have gone
    // out unprompted.
    QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 2000);
    const QList<TranscriptEntry> log = r.sw.transcript();
    const double t1 = firstTime(log, true, "one\r");
    const double t2 = firstTime(log, true, "two\r");
    const double t3 = firstTime(log, true, "three\r");
    // Stamps of 5, 110 and 205 give gaps of 105 and 95, both within 50 of the expected 100.
    QVERIFY2(qAbs(t2 - t1 - 100) <= 50 && qAbs(t3 - t2 - 100) <= 50,
             qPrintable(QStringLiteral("%1 %2").arg(t2 - t1).arg(t3 - t2)));
}

// A configuration sequence as a workflow runs it: the key-size question gets an empty line,
// "[yes/no]" a "yes", "Enter TEXT message" moves on, and the banner's lines go without
// waiting; each answer arms one step, so the sequence never waits for its timeouts.
void TestSessionQueue::confirmationsAndBannerEntry()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("enable-secret")));
    int completions = 0;
    const double started = monotonicMs();
    r.engine.startSequence({ { QStringLiteral("enable"), false, false },
                             { QStringLiteral("configure terminal"), false, false },
                             { QStringLiteral("crypto key generate rsa"), false, false },
                             { QStringLiteral("crypto key zeroize rsa"), false, false },
                             { QStringLiteral("banner motd ^"), false, false },
                             { QStringLiteral("Drovane line one"), true, true },
                             { QStringLiteral("^"), false, false },
                             { QStringLiteral("end"), false, false } },
                           kEnable, [&] { ++completions; });
    QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 8000);
    // Below the ten-second timeout, so not even one step can have waited it out.
    QVERIFY(monotonicMs() - started < 8000);
    // The bare "\r" after "generate rsa" and the "yes" after "zeroize rsa" are the queue's own
    // answers. Comparing the whole stream also catches a doubled answer or a line out of order.
    QCOMPARE(r.sw.received(),
             "enable\r" + kEnable.toUtf8() + "\rconfigure terminal\rcrypto key generate rsa\r\r"
             "crypto key zeroize rsa\ryes\rbanner motd ^\rDrovane line one\r^\rend\r");
    QVERIFY(r.sw.sent().endsWith("Switch#"));
    QVERIFY(!r.sw.sent().contains("% Invalid input"));
    // Shows that the console took the empty line as an answer to the key-size question.
    QVERIFY(r.sw.sent().contains("% Generating 2048 bit RSA keys"));
}

KESTRUNE_TEST_MAIN(TestSessionQueue)
#include "tst_sessionqueue.moc"
