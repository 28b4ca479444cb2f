// Snake-test VLANs from the main window against the scripted switch console at a tenth of the
// time: setup and removal line for line at their offsets, the enable password typed once and
// only after its prompt, nothing typed for it on a switch already privileged, Cancel and a
// closed port.

#include "accessrig.h"

#include "app/accessworkflows.h"
#include "console/sessionengine.h"

namespace {

// Measured gaps are divided by this before they are compared, so the 500 ms tolerance in the
// offset checks below is 50 ms of real time.
constexpr double kScale = 0.1;
const QString kSecret = QStringLiteral("Enable-Test2");   // the scenario's enable secret

// Typed lines end in a carriage return, so the stream is cut there and each piece is tested by its
// start. That keeps the counts apart: "vlan " matches "vlan 110" but neither "no vlan 110" nor
// "switchport access vlan 110".
int countOf(const QByteArray &stream, const QByteArray &lineStart)
{
    int n = 0;
    for (const QByteArray &line : stream.split('\r'))
        n += line.startsWith(lineStart);
    return n;
}

} // namespace

class TestSnakeTest : public QObject
{
    Q_OBJECT

private slots:
    void setupAndRemoval_data();
    void setupAndRemoval();
    void privilegedSwitchGetsNoPassword();
    void cancelAndClosedPort();
};

void TestSnakeTest::setupAndRemoval_data()
{
    QTest::addColumn<bool>("setup");
    QTest::newRow("setup") << true;
    QTest::newRow("removal") << false;
}

// Runs one whole workflow, then checks the transcript it left. The information box is awaited
// first because the workflow shows it after its last line, so the log read afterwards is complete.
// Offsets are measured from `first`, which timelineKeptItsOffsets hands back, and not from t0, so
// the time the dialog takes does not count.
void TestSnakeTest::setupAndRemoval()
{
    QFETCH(bool, setup);
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("enable-secret"), kScale));
    QVERIFY(setAccountPassword(r, kSecret));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.prompter.answerButton(setup ? QStringLiteral("Setup") : QStringLiteral("Remove"));
    // Taken before the workflow starts, so that whatever passed over the line while connecting
    // stays out of the checks.
    const double t0 = monotonicMs();
    run(r.w.get(), "onSnakeTestVlans");
    // The limit is real time: the setup box is due 56000 ms into the script, which is 5.6 s at
    // this scale.
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Information).size(), 1, 15000);

    const Timeline timeline =
        setup ? SnakeTest::setupTimeline(kSecret) : SnakeTest::removalTimeline(kSecret);
    const QList<TranscriptEntry> log = r.sw.transcript();
    double first = -1;
    const QString fault = timelineKeptItsOffsets(log, t0, timeline, kScale, 500, &first);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    const QByteArray received = receivedSince(log, t0);
    if (setup) {
        // Eleven VLANs with one name each, and two interfaces per VLAN, which makes 22.
        QCOMPARE(countOf(received, "vlan "), 11);
        QCOMPARE(countOf(received, "name SNAKE_PAIR_"), 11);
        QCOMPARE(countOf(received, "interface "), 22);
        const QList<double> last = receivedInOrder(
            log, t0, { "interface GigabitEthernet2/15\r", "switchport access vlan 110\r", "end\r",
                       "write memory\r" });
        // The interface line serves as an anchor for the order and its own time is not compared,
        // hence the i + 1. The access line at 52500 should arrive 5250 real ms after the first
        // line.
        const double expected[] = { 52500, 53000, 54000 };
        for (int i = 0; i < 3; ++i)
            QVERIFY2(qAbs((last.at(i + 1) - first) / kScale - expected[i]) <= 500,
                     qPrintable(QString::number((last.at(i + 1) - first) / kScale)));
    } else {
        QCOMPARE(countOf(received, "interface "), 22);
        QCOMPARE(countOf(received, "no vlan "), 11);
        const QList<double> last = receivedInOrder(log, t0, { "no vlan 110\r", "end\r" });
        QVERIFY(qAbs((last.at(0) - first) / kScale - 30500) <= 500);
        QVERIFY(qAbs((last.at(1) - first) / kScale - 31000) <= 500);
    }
    // Holds for both runs: 2/14 must not turn up in anything typed, although setup does configure
    // 2/15.
    QVERIFY(!received.contains("2/14"));

    // The enable password: once, after the switch asked for it, and never shown.
    QCOMPARE(received.count(kSecret.toLatin1()), 1);
    const QByteArray sent = r.sw.sent();
    QVERIFY(sent.contains("Password: "));
    // Entries are marked from the switch's side, so one that is not `received` is switch output.
    // Finds the first password prompt since t0; -1 stands for no prompt and fails the check on
    // asked below.
    const QList<double> asked = [&] {
        for (const TranscriptEntry &e : log)
            if (!e.received && e.tMs >= t0 && e.bytes.contains("Password:"))
                return QList<double>{ e.tMs };
        return QList<double>{ -1 };
    }();
    // The carriage return is part of the search, so this is the time of the complete password
    // line.
    const double typed = receivedInOrder(log, t0, { kSecret.toLatin1() + '\r' }).first();
    QVERIFY(asked.first() > 0);
    QVERIFY2(typed > asked.first(), qPrintable(QStringLiteral("%1 %2").arg(typed).arg(asked.first())));
    QVERIFY(!sent.contains("% Bad secrets"));

    const ScriptedPrompter::Call box = r.calls(ScriptedPrompter::Kind::Information).first();
    QCOMPARE(box.title, QStringLiteral("Snake Test VLANs"));
    QCOMPARE(box.parent, r.w.get());
    QCOMPARE(box.text, setup ? SnakeTest::setupDoneText() : SnakeTest::removalDoneText());
    // The box follows the last typed line by a pause: 2 s after "write memory" at 54000 for setup,
    // 3 s after "end" at 31000 for removal.
    const double due = setup ? 56000 : 34000;
    QVERIFY2(qAbs((box.atMs - first) / kScale - due) <= 1000,
             qPrintable(QString::number((box.atMs - first) / kScale)));
    QVERIFY(r.calls(ScriptedPrompter::Kind::Warning).isEmpty());
    QVERIFY(r.statusAt(setup ? SnakeTest::setupStatus() : SnakeTest::removalStatus()) >= t0);

    // Terminal text can be held back for a while before it is shown. Without this wait the secret
    // could still be on its way when the terminal is searched, and the check would pass too early.
    QTest::qWait(SessionEngine::HoldBackFlushMs + 50);
    QVERIFY(!r.terminalText().contains(kSecret));
    const QTemporaryDir dir;
    QVERIFY(!r.savedSessionText(dir).contains(kSecret.toLatin1()));
    r.serial()->disconnect();
    QVERIFY(!recordings().contains(kSecret.toLatin1()));
}

// The account holds the same password as in the other test, so its absence from the typed bytes
// comes from the switch's state and not from a missing setting. The expected timeline is still
// built with the secret: the remaining lines have to keep their offsets although the password is
// left out.
void TestSnakeTest::privilegedSwitchGetsNoPassword()
{
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged"), kScale));
    QVERIFY(setAccountPassword(r, kSecret));
    QVERIFY(r.connectAndSettle("Switch#"));
    r.prompter.answerButton(QStringLiteral("Remove"));
    const double t0 = monotonicMs();
    run(r.w.get(), "onSnakeTestVlans");
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Information).size(), 1, 10000);
    const QString fault = timelineKeptItsOffsets(r.sw.transcript(), t0,
                                                 SnakeTest::removalTimeline(kSecret), kScale, 500);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(!r.sw.received().contains(kSecret.toLatin1()));
    QVERIFY(!r.sw.sent().contains("% Invalid input"));
}

// The first half runs before any connection is made: the warning has to be the single prompt, so
// the choice between setup and removal is not offered. The second half connects and cancels that
// choice.
void TestSnakeTest::cancelAndClosedPort()
{
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("enable-secret"), kScale));
    run(r.w.get(), "onSnakeTestVlans");
    QCOMPARE(r.prompter.calls().size(), 1);
    QCOMPARE(r.prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Not Connected"));
    QCOMPARE(r.prompter.lastCall().text,
             QStringLiteral("Please connect to the switch via serial first."));

    QVERIFY(r.connectAndSettle("Switch>"));
    // Connecting may already have typed something, so the check after Cancel compares with this
    // copy and not with an empty stream.
    const QByteArray before = r.sw.received();
    r.prompter.clear();
    r.prompter.answerCancel();
    run(r.w.get(), "onSnakeTestVlans");
    QCOMPARE(r.prompter.calls().size(), 1);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Snake Test VLANs"));
    QCOMPARE(r.prompter.lastCall().box.buttons.size(), 2);
    QTest::qWait(300);   // the leading line end would be out at once
    QCOMPARE(r.sw.received(), before);
    // Counts cannot be negative, so a sum of zero means that neither status was shown.
    QCOMPARE(r.statusCount(SnakeTest::setupStatus()) + r.statusCount(SnakeTest::removalStatus()), 0);
}

KESTRUNE_TEST_MAIN(TestSnakeTest)
#include "tst_snaketest.moc"
