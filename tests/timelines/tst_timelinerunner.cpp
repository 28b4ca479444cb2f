// The timeline runner against the scripted switch console on a pty: steps at their scaled
// offsets, secret lines echoed masked, prompt answers typed only at their prompt with the
// login answer held off meanwhile, errors counted only for the timeline's own lines, one
// sequence at a time, and nothing left over once the connection ends.

#include "tests/session/sessionrig.h"
#include "testmain.h"

#include "console/timelinerunner.h"

#include <QTest>

namespace {

// A timeline's signals as the window would show them.
struct Seen
{
    QStringList statuses;
    QStringList boxes;      // "title|text" of information boxes
    QStringList errors;     // "title|text" of error warnings
    QStringList echoes;

    // Connects both sources to lambdas that write into this object, so a Seen has to stay where it
    // is once watch() has run. Tests then compare whole lists, which checks the order and the
    // absence of extra signals as well as the texts.
    void watch(TimelineRunner &runner, SessionEngine &engine)
    {
        // The int argument is dropped, so status durations are not compared anywhere in these
        // tests.
        QObject::connect(&runner, &TimelineRunner::statusMessage,
                         [this](const QString &t, int) { statuses << t; });
        QObject::connect(&runner, &TimelineRunner::information,
                         [this](const QString &t, const QString &x) { boxes << t + u'|' + x; });
        QObject::connect(&runner, &TimelineRunner::errorReported,
                         [this](const QString &t, const QString &x) { errors << t + u'|' + x; });
        QObject::connect(&engine, &SessionEngine::echoed,
                         [this](const QString &t) { echoes << t; });
    }
};

// The rig at its prompt with "terminal length 0" behind it, so nothing automatic is due.
bool settle(Rig &r, const QByteArray &prompt)
{
    // The first wait proves the command reached the console, the second that its echo and a new
    // prompt went out again. Only then is the console idle, so later traffic belongs to the test.
    r.wake();
    return r.sw.waitForReceived("terminal length 0\r\n", 5000)
        && r.sw.waitForSent("terminal length 0\r\n" + prompt, 3000);
}

// When the console received (or sent) needle, counting only chunks from `after` on.
double at(const QList<TranscriptEntry> &log, bool received, const QByteArray &needle,
          double after)
{
    // Entries before `after` are left out and one stamped exactly at `after` is kept. This keeps
    // traffic from settle() from being taken for a step; callers treat a negative result as not
    // found.
    QList<TranscriptEntry> later;
    for (const TranscriptEntry &e : log)
        if (e.tMs >= after)
            later << e;
    return firstTime(later, received, needle);
}

double rxAt(const QList<TranscriptEntry> &log, const QByteArray &needle, double after)
{
    return at(log, true, needle, after);
}

} // namespace

// Each test slot builds its own Rig, runner and Seen, so no state passes between tests or data
// rows. A slot ending in _data supplies the rows for the slot of the same name.
class TestTimelineRunner : public QObject
{
    Q_OBJECT

private slots:
    void stepsKeepTheirScaledOffsets();
    void promptAnswerOnlyAtItsPrompt_data();
    void promptAnswerOnlyAtItsPrompt();
    void errorsCountOnlyForOwnLines_data();
    void errorsCountOnlyForOwnLines();
    void oneSequenceAtATime();
    void connectionEndDropsTheRest_data();
    void connectionEndDropsTheRest();
};

// Runs one step of each plain kind at half time and compares the console's receive times, the
// echoes, the statuses and the closing box with what the timeline asked for.
void TestTimelineRunner::stepsKeepTheirScaledOffsets()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("privileged")));
    QVERIFY(settle(r, "Switch#"));
    TimelineRunner runner(&r.engine, &r.link);
    // Half scale turns the offsets 400, 800 and 1200 into 200, 400 and 600 ms, and the closing at
    // 1600 into 800 ms.
    runner.setTimeScale(0.5);
    Seen seen;
    seen.watch(runner, r.engine);

    Timeline t;
    t.raw(0, "\r\n")
        .echoed(400, QStringLiteral("  ! echoed  "))
        .unechoed(800, QStringLiteral("! unechoed"))
        .secret(1200, QStringLiteral("! secret Kx-Secret-77"), QStringLiteral("! secret ********"))
        .status(1400, QStringLiteral("Half way"), 3000)
        .closing(1600, QStringLiteral("All typed"), 5000, QStringLiteral("Done"),
                 QStringLiteral("Four steps."));
    const quint64 writesBefore = r.link.writeCount();
    // Taken before start(), so the transcript searches below can leave out what the rig exchanged
    // while settling.
    const double t0 = monotonicMs();
    QCOMPARE(runner.start(t), TimelineRunner::StartResult::Started);
    // No event loop has run since start(), so this holds only if start() writes the first step
    // itself instead of leaving it to a timer.
    QCOMPARE(r.link.writeCount(), writesBefore + 1);   // the offset-0 step went at once
    QTRY_COMPARE_WITH_TIMEOUT(seen.boxes.size(), 1, 5000);
    QCOMPARE(seen.boxes.first(), QStringLiteral("Done|Four steps."));
    QCOMPARE(seen.statuses, (QStringList{ QStringLiteral("Half way"), QStringLiteral("All typed") }));
    QVERIFY(!runner.isRunning());

    const QList<TranscriptEntry> log = r.sw.transcript();
    // The search begins 1 ms early so that the first write is still found if its stamp falls
    // marginally before t0.
    const double first = rxAt(log, "\r\n", t0 - 1);
    QVERIFY(first >= 0);
    // These are the offsets after scaling. The closing "\r" shows that line steps get their line
    // end from the runner, while raw() carried its own.
    const std::pair<QByteArray, int> lines[] = {
        { "! echoed\r", 200 }, { "! unechoed\r", 400 }, { "! secret Kx-Secret-77\r", 600 } };
    for (const auto &[line, offset] : lines) {
        // Times are measured from the arrival of the first step, not from t0, so a delay common to
        // all steps cancels out. An unscaled "! echoed" would come at 400 instead of 200 ms and
        // miss the 100 ms tolerance.
        const double at = rxAt(log, line, t0) - first;
        QVERIFY2(qAbs(at - offset) <= 100, qPrintable(QStringLiteral("%1 at %2 ms")
                                                         .arg(QString::fromLatin1(line).trimmed())
                                                         .arg(at)));
    }
    // The program's own echo: trimmed, and the secret line only as it is shown.
    QCOMPARE(seen.echoes,
             (QStringList{ QStringLiteral("! echoed\n"), QStringLiteral("! secret ********\n") }));
}

void TestTimelineRunner::promptAnswerOnlyAtItsPrompt_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<int>("sayPromptAtMs");   // -1: the test prints no prompt of its own
    QTest::addColumn<int>("nextStepMs");
    // How often the console must have received the timeline's own answer, the enable secret.
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("loginAnswers");    // answers of the automatic login meanwhile
    // The console itself asks after "enable", so the timeline answers once and the automatic
    // login, which would answer the same prompt, has to stay quiet.
    QTest::newRow("enable asks for it") << QStringLiteral("enable-secret")
                                        << QStringLiteral("enable") << -1 << 900 << 1 << 0;
    // At a privileged prompt "enable" brings no password question, so the answer must be dropped
    // and not typed as a command.
    QTest::newRow("already privileged") << QStringLiteral("privileged")
                                        << QStringLiteral("enable") << -1 << 900 << 0 << 0;
    // The prompt at 400 ms falls between the answer step at 300 and the next step at 1200, while
    // the runner is still waiting for it.
    QTest::newRow("prompt comes before the next step")
        << QStringLiteral("privileged") << QStringLiteral("! first") << 400 << 1200 << 1 << 0;
    // Dropped at the next step: the automatic login has the prompt again.
    QTest::newRow("prompt comes after the next step was due")
        << QStringLiteral("privileged") << QStringLiteral("! first") << 700 << 500 << 0 << 1;
}

// The answer is the enable secret; the rig's login password would be the automatic answer.
void TestTimelineRunner::promptAnswerOnlyAtItsPrompt()
{
    QFETCH(QString, scenario);
    QFETCH(QString, firstLine);
    QFETCH(int, sayPromptAtMs);
    QFETCH(int, nextStepMs);
    QFETCH(int, typed);
    QFETCH(int, loginAnswers);
    Rig r;
    QVERIFY(r.open(scenario));
    QVERIFY(settle(r, scenario == QLatin1String("privileged") ? "Switch#" : "Switch>"));
    TimelineRunner runner(&r.engine, &r.link);
    Seen seen;
    seen.watch(runner, r.engine);

    Timeline t;
    // The answer step starts waiting at 300 ms and the following step ends that wait, whether or
    // not the prompt has come.
    t.echoed(0, firstLine)
        .promptAnswer(300, QStringLiteral("Password:"), kEnable)
        .echoed(nextStepMs, QStringLiteral("! next"));
    const double t0 = monotonicMs();
    QCOMPARE(runner.start(t), TimelineRunner::StartResult::Started);
    // With sayPromptAtMs at -1 any password prompt has to come from the console's own scenario.
    if (sayPromptAtMs >= 0) {
        QTest::qWait(sayPromptAtMs);
        r.sw.say("\r\nPassword: ");
    }
    QVERIFY(r.sw.waitForReceived("! next\r", 3000));
    // In the late row the prompt is printed at 700 ms, after "! next" at 500, so the wait above
    // returns at once. The 400 ms then give the automatic login time to answer; the other rows
    // only need a moment for stray input.
    QTest::qWait(sayPromptAtMs > nextStepMs ? 400 : 100);
    QVERIFY(!runner.isRunning());

    // The timeline and the login use different secrets, so the two counts tell which of them
    // answered.
    QCOMPARE(r.receivedCount(kEnable.toUtf8()), typed);
    QCOMPARE(r.receivedCount(kPassword.toUtf8()), loginAnswers);
    const QList<TranscriptEntry> log = r.sw.transcript();
    if (typed) {
        const double answer = rxAt(log, kEnable.toUtf8() + "\r", t0);
        // Arrival before "! next" is what shows the answer was typed during its own wait.
        QVERIFY(answer >= 0 && answer < rxAt(log, "! next\r", t0));
        // Only the row with the prompt at 400 ms is timed, since its answer was already waiting
        // from 300. After a real "enable" the prompt may stand before 300 ms, and the gap would
        // then measure the step's offset.
        if (sayPromptAtMs >= 0)   // as soon as it came
            QVERIFY2(answer - at(log, false, "Password: ", t0) <= 150, "answer was late");
    }
    // Never echoed by the program.
    QVERIFY(!seen.echoes.join(QString()).contains(kEnable));
}

void TestTimelineRunner::errorsCountOnlyForOwnLines_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("kind");          // how the rejected line goes out
    QTest::addColumn<QString>("shownLine");     // empty: no error is reported
    QTest::addColumn<QString>("reply");
    const QString invalid = QStringLiteral("% Invalid input detected at '^' marker.");
    QTest::newRow("own echoed line") << QStringLiteral("privileged") << QStringLiteral("echoed")
                                     << QStringLiteral("show bogus") << invalid;
    // The report has to name the line in its masked form, although the console received the real
    // one.
    QTest::newRow("own secret line, shown masked")
        << QStringLiteral("privileged") << QStringLiteral("secret")
        << QStringLiteral("show ********") << invalid;
    // The timeline's own line is accepted here and the rejected one comes from outside the runner,
    // so its closing must still report success.
    QTest::newRow("line typed meanwhile") << QStringLiteral("privileged")
                                          << QStringLiteral("typed") << QString() << invalid;
    // Raw bytes are not counted as a line of the timeline, so the same rejected command brings no
    // error.
    QTest::newRow("raw bytes") << QStringLiteral("privileged") << QStringLiteral("raw")
                               << QString() << invalid;
    // The login's answers come between the timeline's "enable" and the refusal, yet the error must
    // still be laid to "enable".
    QTest::newRow("login answer to own enable")
        << QStringLiteral("enable-secret") << QStringLiteral("enable")
        << QStringLiteral("enable") << QStringLiteral("% Bad secrets");
}

void TestTimelineRunner::errorsCountOnlyForOwnLines()
{
    QFETCH(QString, scenario);
    QFETCH(QString, kind);
    QFETCH(QString, shownLine);
    QFETCH(QString, reply);
    Rig r;
    const QString secret = QStringLiteral("Kx-Secret-41");
    r.engine.addSecretSource([secret] { return QStringList{ secret }; });
    // The automatic answer to the enable prompt is this wrong password, three times.
    r.creds = { kUser, QStringLiteral("Wrong-Login-3"), QString() };
    QVERIFY(r.open(scenario));
    QVERIFY(settle(r, scenario == QLatin1String("privileged") ? "Switch#" : "Switch>"));
    TimelineRunner runner(&r.engine, &r.link);
    Seen seen;
    seen.watch(runner, r.engine);

    Timeline t;
    if (kind == QLatin1String("echoed") || kind == QLatin1String("enable"))
        t.echoed(0, kind == QLatin1String("enable") ? QStringLiteral("enable")
                                                    : QStringLiteral("show bogus"));
    else if (kind == QLatin1String("secret"))
        t.secret(0, QStringLiteral("show ") + secret, QStringLiteral("show ********"));
    else if (kind == QLatin1String("raw"))
        t.raw(0, "show bogus\r");
    else
        t.echoed(0, QStringLiteral("! fine"));
    // The three login answers to "enable" take about 700 ms.
    t.closing(1300, QStringLiteral("Typed."), 5000, QStringLiteral("Done"), QStringLiteral("All."));
    QCOMPARE(runner.start(t), TimelineRunner::StartResult::Started);
    if (kind == QLatin1String("typed")) {
        // The prompt has to be back after "! fine" before the other command goes out, or the
        // rejection could be taken for a reply to the timeline's line.
        QVERIFY(r.sw.waitForSent("! fine\r\nSwitch#"));
        r.engine.sendCommand(QStringLiteral("show bogus"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!runner.isRunning(), 4000);
    QTest::qWait(100);
    // Proves the console really rejected something; without it the rows that expect no error could
    // pass because nothing had happened.
    QVERIFY(r.shown.contains(reply));
    if (shownLine.isEmpty()) {
        // With no error of its own the timeline ends as written, with its box and its closing
        // status.
        QCOMPARE(seen.boxes, QStringList{ QStringLiteral("Done|All.") });
        QVERIFY(seen.errors.isEmpty());
        QCOMPARE(seen.statuses.last(), QStringLiteral("Typed."));
    } else {
        // An own error replaces the information box and is reported exactly once, with the error
        // status as the last one shown.
        QVERIFY(seen.boxes.isEmpty());
        QCOMPARE(seen.errors,
                 QStringList{ TimelineRunner::errorTitle() + u'|'
                              + TimelineRunner::errorText(shownLine, reply) });
        QCOMPARE(seen.statuses.last(), TimelineRunner::errorStatus());
        QVERIFY(!seen.errors.first().contains(secret));
    }
}

void TestTimelineRunner::oneSequenceAtATime()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("privileged")));
    QVERIFY(settle(r, "Switch#"));
    TimelineRunner runner(&r.engine, &r.link);
    Seen seen;
    seen.watch(runner, r.engine);
    bool capturing = false;
    // The source reads `capturing` by reference, so flipping the variable changes what isBusy()
    // returns without telling the runner.
    runner.addBusySource([&] { return capturing; });

    Timeline first;
    // The last write is at 300 ms and the closing at 900, which leaves 600 ms in which the
    // sequence is running but no longer busy.
    first.raw(0, "\r\n").echoed(300, QStringLiteral("! first")).closing(900, QString(), 0,
                                                                      QStringLiteral("First"),
                                                                      QString());
    Timeline second;
    second.echoed(0, QStringLiteral("! second"));

    QVERIFY(!runner.isBusy());
    QCOMPARE(runner.start(first), TimelineRunner::StartResult::Started);
    QVERIFY(runner.isBusy());
    const quint64 writes = r.link.writeCount();
    QCOMPARE(runner.start(second), TimelineRunner::StartResult::Busy);
    QVERIFY(runner.refuseIfBusy());
    // A refused start must leave the link untouched, including the offset-0 step that start()
    // would otherwise write at once.
    QCOMPARE(r.link.writeCount(), writes);
    // Both the refused start() and refuseIfBusy() show the busy text, hence two copies of it.
    QCOMPARE(seen.statuses, QStringList(2, TimelineRunner::busyText()));

    // After its last write the first no longer holds the console, though its box is to come.
    QVERIFY(r.sw.waitForReceived("! first\r", 2000));
    // "! first" arrives at about 300 ms, so this wait ends by about 800, still before the closing
    // at 900. Passing therefore means the console was released by the last write and not by the
    // box.
    QTRY_VERIFY_WITH_TIMEOUT(!runner.isBusy(), 500);
    QVERIFY(runner.isRunning());
    QCOMPARE(runner.start(second), TimelineRunner::StartResult::Started);
    QVERIFY(r.sw.waitForReceived("! second\r", 2000));
    // The first sequence's box must still come although a second was started meanwhile. The second
    // has no closing, so one box is the full count.
    QTRY_COMPARE_WITH_TIMEOUT(seen.boxes.size(), 1, 2000);

    // The command queue and a busy source count as running sequences too.
    r.sw.setSilent(true);
    r.engine.enqueueCommands({ { QStringLiteral("! queued"), false } }, [] {});
    QVERIFY(runner.isBusy());
    r.engine.clearCommandQueue();
    QVERIFY(!runner.isBusy());
    capturing = true;
    QCOMPARE(runner.start(second), TimelineRunner::StartResult::Busy);
    capturing = false;
    QVERIFY(!runner.refuseIfBusy());
}

void TestTimelineRunner::connectionEndDropsTheRest_data()
{
    QTest::addColumn<bool>("toldByTheWindow");
    QTest::addColumn<bool>("queueRunning");
    QTest::newRow("told on disconnect") << true << false;
    QTest::newRow("noticed by the next step") << false << false;
    QTest::newRow("command queue dropped too") << true << true;
}

void TestTimelineRunner::connectionEndDropsTheRest()
{
    QFETCH(bool, toldByTheWindow);
    QFETCH(bool, queueRunning);
    Rig r;
    QVERIFY(r.open(QStringLiteral("privileged")));
    QVERIFY(settle(r, "Switch#"));
    TimelineRunner runner(&r.engine, &r.link);
    Seen seen;
    seen.watch(runner, r.engine);
    if (toldByTheWindow) {
        // The runner is the context object, so the handler is cut off when the runner is
        // destroyed, which happens before the Rig and its link go.
        QObject::connect(&r.link, &SerialManager::disconnected, &runner, [&] {
            runner.connectionLost();
            r.engine.reset();
        });
    }
    // Stays at zero only if no remaining step is sent through the engine while the link is closed.
    int notConnected = 0;
    QObject::connect(&r.engine, &SessionEngine::notConnected, [&] { ++notConnected; });

    Timeline t;
    t.raw(0, "\r\n");
    // Steps fall at 100 to 600 ms and the closing at 800. The link is cut after step 1, so five
    // steps and the closing are still due.
    for (int i = 1; i <= 6; ++i)
        t.echoed(100 * i, QStringLiteral("! step %1").arg(i));
    t.closing(800, QStringLiteral("Typed."), 5000, QStringLiteral("Done"), QString());
    QCOMPARE(runner.start(t), TimelineRunner::StartResult::Started);
    if (queueRunning) {
        // Past the one-sequence check, as a sequence started before the rule would be.
        r.engine.enqueueCommands({ { QStringLiteral("! queued"), false },
                                   { QStringLiteral("! queued 2"), false } }, [] {});
    }
    QVERIFY(r.sw.waitForReceived("! step 1\r", 2000));
    r.link.disconnect();
    if (toldByTheWindow)
        runner.connectionLost();   // a second notice of the same end shows nothing more
    // The link is open again before the 200 ms step is due. In the row without a notice the runner
    // therefore cannot rely on finding the link closed; it has to see that this is another
    // connection.
    QVERIFY(r.link.connect());
    const QByteArray before = r.sw.received();
    // Longer than the 800 ms to the closing, so every dropped step would have had its turn.
    QTest::qWait(1000);

    QVERIFY(!runner.isRunning());
    // Exactly one status in every row: the abort text is not repeated by the second notice, and
    // "Typed." never appears.
    QCOMPARE(seen.statuses, QStringList{ SessionEngine::disconnectAbortStatus() });
    QVERIFY(seen.boxes.isEmpty());
    QCOMPARE(notConnected, 0);
    QCOMPARE(r.sw.received(), before);   // nothing typed into the new connection
}

// The .moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
KESTRUNE_TEST_MAIN(TestTimelineRunner)
#include "tst_timelinerunner.moc"
