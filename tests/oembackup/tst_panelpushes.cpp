// The front panel's pushes against the scripted console: a port's lines with the pauses
// between them, kept in the panel also while disconnected; the reinitialise on its timeline,
// its password only for a "Password:"; port 3 refused; the switch-wide settings; a value
// the switch would misread refused before anything is stored or typed.

#include "windowrig.h"

#include "console/timelinerunner.h"
#include "panel/portconfigdialog.h"
#include "panel/portwidget.h"
#include "panel/switchsettingsdialog.h"
#include "testmain.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

using namespace oembackup;

namespace {

// Serves both sides of the reinitialise test: it is the enable secret of the scripted console and
// the text looked for in what that console received.
const QByteArray kProvisioningPassword = "Velmora-8605";

// Clicks the real button instead of calling accept(), so the dialog's own check of the values runs
// and may keep it open. The dialog must own a button box with an OK button.
void pressOk(QDialog *d)
{
    d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// Offsets of the lines from the first one, as the console received them.
QList<double> offsets(const QList<double> &stamps)
{
    // Stamps of 5000, 5300 and 5500 become 0, 300 and 500. An empty list stays empty, as the loop
    // then never reads the first stamp.
    QList<double> out;
    for (double t : stamps)
        out.append(t - stamps.value(0));
    return out;
}

// Text for a failed comparison, rounded to whole milliseconds, such as "0 300 501".
QString describe(const QList<double> &got)
{
    QStringList parts;
    for (double t : got)
        parts << QString::number(qRound(t));
    return parts.join(QLatin1Char(' '));
}

// Compares each offset on its own, measured from the first line, so the slack does not add up
// along the sequence. Expected 300 with a slack of 60 accepts 240 to 360, both ends included.
bool near(const QList<double> &got, const QList<int> &expected, int slackMs)
{
    // A line that never arrived has to fail here; comparing just the common part would let a
    // cut-off sequence pass.
    if (got.size() != expected.size())
        return false;
    for (int i = 0; i < got.size(); ++i)
        if (qAbs(got.at(i) - expected.at(i)) > slackMs)
            return false;
    return true;
}

} // namespace

// Each test builds its own WindowRig, so no stored port or queued command leaks into the next. The
// dialogs are modal: a handler is registered with r.modal.on() first, and the signal or action
// that opens the dialog returns after the handler has dealt with it.
class TestPanelPushes : public QObject
{
    Q_OBJECT

private slots:
    void portPushWithItsPauses_data();
    void portPushWithItsPauses();
    void portPushIsASequenceThatReportsErrors();
    void portStoredWhileDisconnected();
    void reinitialiseOnItsTimeline_data();
    void reinitialiseOnItsTimeline();
    void unwiredPortOpensNothing();
    void doubleClickWhileBusyKeepsTheRefusal();
    void switchSettingsPush();
    void nothingStoredOrTyped_data();
    void nothingStoredOrTyped();
};

// The panel's port number says nothing about the interface number: 1 is Gi1/8, 25 is Gi1/5 and 26
// is Te1/1. The long name appears in the status bar, the short one in the typed lines.
void TestPanelPushes::portPushWithItsPauses_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("P1") << 1 << "GigabitEthernet1/8" << "Gi1/8";
    QTest::newRow("SFP1") << 25 << "GigabitEthernet1/5" << "Gi1/5";
    QTest::newRow("SFP2") << 26 << "TenGigabitEthernet1/1" << "Te1/1";
}

void TestPanelPushes::portPushWithItsPauses()
{
    QFETCH(int, port);
    QFETCH(QString, fullName);
    QFETCH(QString, shortName);
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.waitForSession("Switch#"));

    QStringList dialogLines;
    PortConfig edited;
    // Has to be in place before the double click below, which does not return while the dialog is
    // open.
    r.modal.on<PortConfigDialog>([&](PortConfigDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("descriptionEdit"))->setText(QStringLiteral("cell uplink"));
        d->findChild<QLineEdit *>(QStringLiteral("accessVlanEdit"))->setText(QStringLiteral("20"));
        // Commands and configuration are read before OK, while the dialog still exists and holds
        // the edited values.
        dialogLines = d->getCommands(shortName);
        edited = d->getConfig();
        pressOk(d);
    });
    // Measures how long the double click holds up the window. The sequence takes at least half a
    // second, so a slot that waited for it would exceed the 400 ms allowed.
    QElapsedTimer slot;
    slot.start();
    emit r.panel()->portDoubleClicked(port);
    // The lines follow on their timers: the window never waits for them.
    QVERIFY2(slot.elapsed() < 400, qPrintable(QString::number(slot.elapsed())));
    QCOMPARE(r.modal.handled, 1);
    // The closing line has not arrived yet, which confirms that the sequence is still running
    // after the slot has returned.
    QVERIFY(!r.sw.received().contains("end\r"));
    QTRY_COMPARE_WITH_TIMEOUT(r.status(),
                              QStringLiteral("Port %1 configuration updated").arg(fullName), 5000);
    // Compared with what the dialog reported, not with fixed values, so the check also holds for
    // ports whose dialog treats the VLAN differently.
    QCOMPARE(r.panel()->portConfig(port).vlan, edited.vlan);
    QCOMPARE(r.panel()->portConfig(port).mode, edited.mode);
    if (port == 1)
        QCOMPARE(edited.vlan, QStringLiteral("20"));

    QCOMPARE(dialogLines.first(), QStringLiteral("interface ") + shortName);
    QCOMPARE(dialogLines.last(), QStringLiteral("exit"));
    QVERIFY(dialogLines.contains(QStringLiteral("description cell uplink")));
    // The dialog supplies the lines from "interface" to "exit"; the push adds the way into
    // configuration mode before them and "end" after them.
    QList<QByteArray> wanted{ "enable", "configure terminal" };
    for (const QString &line : dialogLines)
        wanted.append(line.toLatin1());
    wanted.append("end");
    QVERIFY(r.sw.waitForReceived("end\r"));
    const QList<double> got = offsets(stampsOf(receivedLines(r.sw.transcript()), wanted));
    // Timeline in ms: "enable" at 0, "configure terminal" at 300, the dialog's lines from 500 in
    // steps of 100. Five lines would run from 500 to 900, with "end" at 1000.
    QList<int> expected{ 0, 300 };
    int at = 500;
    for (int i = 0; i < dialogLines.size(); ++i, at += 100)
        expected.append(at);
    // The loop leaves "at" one step past the last dialog line, which is the time of "end".
    expected.append(at);
    QVERIFY2(near(got, expected, 60), qPrintable(describe(got)));
}

void TestPanelPushes::portPushIsASequenceThatReportsErrors()
{
    // Declared before the rig and so destroyed after it: the scenario's directory exists for as
    // long as the console may use it.
    QTemporaryDir dir;
    WindowRig r;
    // The stock scenario with one change: the console answers description lines with an error.
    QVERIFY(r.start(ownScenario(dir, QStringLiteral("privileged"),
                                { { QStringLiteral("config_reject"),
                                    QJsonArray{ QStringLiteral("description") } } })));
    QVERIFY(r.waitForSession("Switch#"));
    r.modal.on<PortConfigDialog>([](PortConfigDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("descriptionEdit"))->setText(QStringLiteral("cell uplink"));
        pressOk(d);
    });
    emit r.panel()->portDoubleClicked(1);
    QCOMPARE(r.modal.handled, 1);

    // While it types, nothing else may: the next dialog does not even open.
    r.modal.on<QDialog>([](QDialog *d) { d->reject(); });
    // Both ways to a dialog are tried while the port's lines are still being typed. Had either
    // opened, the handler would have counted it.
    r.action(QStringLiteral("Switch S&ettings..."))->trigger();
    emit r.panel()->portDoubleClicked(2);
    // The count was 1 after the first dialog, so registering a handler starts it afresh.
    QCOMPARE(r.modal.handled, 0);
    QCOMPARE(r.modal.strangers, 0);
    QCOMPARE(r.status(), TimelineRunner::busyText());

    const QString title = QStringLiteral("Switch Reported an Error");
    // The box comes later, from the running sequence, so the test has to poll for it. It names the
    // rejected line together with the switch's own answer.
    QTRY_VERIFY_WITH_TIMEOUT(!r.boxes(ScriptedPrompter::Kind::Warning, title).isEmpty(), 5000);
    QCOMPARE(r.boxes(ScriptedPrompter::Kind::Warning, title).first().text,
             TimelineRunner::errorText(QStringLiteral("description cell uplink"),
                                       QStringLiteral("% Invalid input detected at '^' marker.")));
    QCOMPARE(r.status(), TimelineRunner::errorStatus());
    QVERIFY(r.sw.received().contains("end\r"));   // the other lines were sent
}

void TestPanelPushes::portStoredWhileDisconnected()
{
    WindowRig r;
    // Opens the window without a session; the console is never started here.
    r.startWindow();
    r.modal.on<PortConfigDialog>([](PortConfigDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("accessVlanEdit"))->setText(QStringLiteral("30"));
        pressOk(d);
    });
    // Storing does not depend on a connection: the edited VLAN is in the panel and the status
    // reads as after a push, though no line could be sent.
    emit r.panel()->portDoubleClicked(1);
    QCOMPARE(r.modal.handled, 1);
    QCOMPARE(r.panel()->portConfig(1).vlan, QStringLiteral("30"));
    QCOMPARE(r.status(), QStringLiteral("Port GigabitEthernet1/8 configuration updated"));
    QCOMPARE(r.prompter.calls().size(), 0);   // no "Not Connected" per line

    // Reinitialising consists of typed lines alone, so without a session it is refused. The
    // refusal goes to the status bar and raises no box.
    r.modal.on<PortConfigDialog>([](PortConfigDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("reinitializeButton"))->click();
    });
    emit r.panel()->portDoubleClicked(1);
    QCOMPARE(r.status(), QStringLiteral("Not connected - cannot reinitialize port"));
    QCOMPARE(r.prompter.calls().size(), 0);
}

void TestPanelPushes::reinitialiseOnItsTimeline_data()
{
    QTest::addColumn<bool>("asksPassword");
    QTest::newRow("enable asks for the password") << true;
    QTest::newRow("already privileged") << false;
}

void TestPanelPushes::reinitialiseOnItsTimeline()
{
    QFETCH(bool, asksPassword);
    QTemporaryDir dir;
    WindowRig r;
    // The two scenarios differ in where the session starts: at "Switch>", where "enable" asks for
    // the password, or at "Switch#", where it does not.
    const QString scenario = asksPassword
        ? ownScenario(dir, QStringLiteral("enable-secret"),
                      { { QStringLiteral("enable_secret"), QString::fromLatin1(kProvisioningPassword) } })
        : QStringLiteral("privileged");
    QVERIFY(r.start(scenario));
    QVERIFY(r.waitForSession(asksPassword ? "Switch>" : "Switch#"));
    // Kept to show at the end that the VLAN typed into the dialog was dropped.
    const PortConfig before = r.panel()->portConfig(1);

    r.modal.on<PortConfigDialog>([](PortConfigDialog *d) {
        // An edit that is never confirmed with OK: the button below reinitialises the port and
        // must not store it.
        d->findChild<QLineEdit *>(QStringLiteral("accessVlanEdit"))->setText(QStringLiteral("40"));
        d->findChild<QPushButton *>(QStringLiteral("reinitializeButton"))->click();
    });
    emit r.panel()->portDoubleClicked(1);
    QCOMPARE(r.modal.handled, 1);
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), QStringLiteral("Port GigabitEthernet1/8 reinitialized"),
                              5000);
    QVERIFY(r.sw.waitForReceived("end\r"));
    // Gives late lines time to arrive, so that the counts and the "not contained" checks below see
    // the finished exchange.
    QTest::qWait(200);

    const QList<WireLine> lines = receivedLines(r.sw.transcript());
    QList<QByteArray> wanted{ "enable", "configure terminal", "interface Gi1/8", "shutdown",
                              "no shutdown", "exit", "end" };
    // "shutdown" at 900 and "no shutdown" at 1400 leave the port down for half a second, and
    // another 500 ms pass before "exit". The gap from 0 to 600 has room for the password.
    QList<int> expected{ 0, 600, 800, 900, 1400, 1900, 2000 };
    if (asksPassword) {
        // Both lists get their entry at index 1, or texts and times would no longer match. The
        // later times stay as they are: the password at 300 falls into a pause that exists in
        // either case.
        wanted.insert(1, kProvisioningPassword);
        expected.insert(1, 300);
    }
    const QList<double> stamps = stampsOf(lines, wanted);
    const QList<double> got = offsets(stamps);
    QVERIFY2(near(got, expected, 100), qPrintable(describe(got)));
    if (asksPassword) {
        // Typed only once the console asked for it.
        const QByteArray before = sentBetween(r.sw.transcript(), stamps.at(0), stamps.at(1));
        // Looks at what the console sent between "enable" and the password. It uses the raw
        // stamps, since the offsets no longer match the transcript's times.
        QVERIFY(before.contains("Password: "));
        QCOMPARE(r.sw.received().count(kProvisioningPassword), 1);
    } else {
        // At "Switch#" no question comes. A password typed regardless would be taken as a command
        // and be readable on the terminal.
        QVERIFY(!r.sw.received().contains(kProvisioningPassword));
    }
    QVERIFY(!r.sw.sent().contains("% Invalid"));
    QVERIFY(!r.terminalText().contains(QString::fromLatin1(kProvisioningPassword)));
    // The reinitialise changes nothing that is stored.
    QCOMPARE(r.panel()->portConfig(1).vlan, before.vlan);
}

void TestPanelPushes::unwiredPortOpensNothing()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.waitForSession("Switch#"));
    // Taken once the session is ready, so the comparison at the end covers just what the double
    // click may have caused.
    const QByteArray before = r.sw.received();
    // Accepts any dialog, so whichever one opened would be counted and closed instead of blocking
    // the test.
    r.modal.on<QDialog>([](QDialog *d) { d->reject(); });
    emit r.panel()->portDoubleClicked(3);
    QCOMPARE(r.modal.handled, 0);
    QCOMPARE(r.status(), QStringLiteral("Port 3 is not wired - nothing to configure"));
    // Lines are typed on timers; an immediate comparison would miss one that is sent a little
    // later.
    QTest::qWait(100);
    QCOMPARE(r.sw.received(), before);
}

// A double click as the window system delivers it (press, release, press, double click) on
// a port tile while a sequence runs: no dialog, and the refusal stays in the status bar
// instead of giving way to the click's "Selected port".
void TestPanelPushes::doubleClickWhileBusyKeepsTheRefusal()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.waitForSession("Switch#"));
    // The panel may lie on a tab that is not in front. Its tile would then be invisible and could
    // not take a mouse event, so the tab holding the panel is selected first.
    for (QTabWidget *tabs : r.w->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(r.panel()))
                tabs->setCurrentIndex(i);
    QVERIFY(QTest::qWaitForWindowExposed(r.w.get()));
    PortWidget *tile = nullptr;
    for (PortWidget *t : r.panel()->findChildren<PortWidget *>())
        if (t->number() == 1)
            tile = t;
    QVERIFY(tile && tile->isVisible());
    // The events go to the top-level window, so the tile's centre has to be expressed in that
    // window's coordinates.
    const QPoint at = tile->mapTo(r.w.get(), tile->rect().center());
    const QString selected = QStringLiteral("Selected port: P1 (GigabitEthernet1/8)");
    // Proves that the position hits the tile and that a plain click does write "Selected port",
    // the text that must not appear further down.
    QTest::mouseClick(r.w->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(r.status(), selected);

    // With the console silent the queued command gets no answer, so the engine stays busy for the
    // rest of the test.
    r.sw.setSilent(true);
    r.engine()->enqueueCommands({ { QStringLiteral("show clock"), false } }, {});
    r.modal.on<QDialog>([](QDialog *d) { d->reject(); });
    QTest::mouseDClick(r.w->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(r.modal.handled, 0);
    QCOMPARE(r.status(), TimelineRunner::busyText());
    // The first comparison catches a direct overwrite, this pause one that arrives later from the
    // event loop.
    QTest::qWait(300);
    QCOMPARE(r.status(), TimelineRunner::busyText());
    // Drops the command that will not be answered, so the rig is not torn down with it still
    // queued.
    r.engine()->clearCommandQueue();
}

void TestPanelPushes::switchSettingsPush()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.waitForSession("Switch#"));
    QStringList dialogLines;
    r.modal.on<SwitchSettingsDialog>([&](SwitchSettingsDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("hostnameEdit"))->setText(QStringLiteral("cell-7"));
        // Read before OK for the same reason as in the port test. These lines already contain the
        // whole sequence, from "configure terminal" to "write memory".
        dialogLines = d->getCommands();
        pressOk(d);
    });
    QElapsedTimer slot;
    slot.start();
    r.action(QStringLiteral("Switch S&ettings..."))->trigger();
    QVERIFY2(slot.elapsed() < 400, qPrintable(QString::number(slot.elapsed())));
    QCOMPARE(r.modal.handled, 1);
    // The panel has the new hostname as soon as the action returns, before the lines have all been
    // typed; the status text follows at the end of the sequence.
    QCOMPARE(r.panel()->switchInfo().hostname, QStringLiteral("cell-7"));
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), QStringLiteral("Switch settings updated"), 5000);

    QCOMPARE(dialogLines.first(), QStringLiteral("configure terminal"));
    QVERIFY(dialogLines.contains(QStringLiteral("hostname cell-7")));
    QList<QByteArray> wanted;
    QList<int> expected;
    for (int i = 0; i < dialogLines.size(); ++i) {
        wanted.append(dialogLines.at(i).toLatin1());
        // An even step of 100 ms from the first line, with no longer pauses: the fourth line is
        // due at 300.
        expected.append(100 * i);
    }
    QVERIFY(r.sw.waitForReceived("write memory\r"));
    const QList<WireLine> lines = receivedLines(r.sw.transcript());
    const QList<double> got = offsets(stampsOf(lines, wanted));
    QVERIFY2(near(got, expected, 60), qPrintable(describe(got)));
    // Unlike a port push, this one sends no "enable" of its own, so the session must already be
    // privileged.
    for (const WireLine &l : lines)
        QVERIFY(l.text != "enable");
}

void TestPanelPushes::nothingStoredOrTyped_data()
{
    QTest::addColumn<bool>("misread");
    QTest::newRow("cancelled") << false;
    // OK with such a value gives the box and leaves the dialog open; the test then cancels.
    QTest::newRow("OK with a value the switch would misread") << true;
}

void TestPanelPushes::nothingStoredOrTyped()
{
    QFETCH(bool, misread);
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.waitForSession("Switch#"));
    // Everything the two dialogs could change is recorded here: the console's input, the port, the
    // switch settings and the status text.
    const QByteArray before = r.sw.received();
    const PortConfig port = r.panel()->portConfig(1);
    const SwitchInfo info = r.panel()->switchInfo();
    const QString status = r.status();
    // Starts as true and is combined with "and", so one dialog that closes on a refused OK is
    // enough to fail the test. The cancelled row never touches it.
    bool stayedOpen = true;
    const auto tryOk = [misread, &stayedOpen](QDialog *d) {
        if (!misread)
            return;
        pressOk(d);
        // By now the click has returned and the warning box has been answered. A dialog that had
        // accepted the value would be hidden.
        stayedOpen = stayedOpen && d->isVisible();
    };

    r.modal.on<PortConfigDialog>([&](PortConfigDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("accessVlanEdit"))->setText(QStringLiteral("50"));
        d->findChild<QLineEdit *>(QStringLiteral("descriptionEdit"))
            ->setText(misread ? QStringLiteral("Z\u00fcrich uplink") : QStringLiteral("uplink"));
        // In the cancelled row this does nothing, so a valid value is typed and then dropped by
        // reject(). In the other row OK is tried first and reject() closes the dialog that stayed
        // open.
        tryOk(d);
        d->reject();
    });
    emit r.panel()->portDoubleClicked(1);
    r.modal.on<SwitchSettingsDialog>([&](SwitchSettingsDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("hostnameEdit"))
            ->setText(misread ? QStringLiteral("core 1") : QStringLiteral("other"));
        tryOk(d);
        d->reject();
    });
    // Opens the second dialog after the first one has closed. "core 1" is refused for its blank,
    // the port's description for its umlaut.
    r.action(QStringLiteral("Switch S&ettings..."))->trigger();
    QCOMPARE(r.modal.handled, 1);
    QVERIFY(stayedOpen);

    const QList<ScriptedPrompter::Call> refusals =
        r.boxes(ScriptedPrompter::Kind::Warning, QStringLiteral("Invalid Value"));
    // One box per dialog in the misread row, in the order of opening: description, then hostname.
    // Cancelling raises none.
    QCOMPARE(refusals.size(), misread ? 2 : 0);
    if (misread) {
        QVERIFY(refusals.at(0).text.startsWith(QLatin1String("The description cannot be typed")));
        QVERIFY(refusals.at(1).text.startsWith(QLatin1String("The hostname cannot be typed")));
    }
    // Waits for lines that might still be sent on a timer before the console's input is compared.
    QTest::qWait(200);
    QCOMPARE(r.sw.received(), before);
    QCOMPARE(r.panel()->portConfig(1).vlan, port.vlan);
    QCOMPARE(r.panel()->switchInfo().hostname, info.hostname);
    // The status text must be the old one as well: neither an "updated" message nor the refusal,
    // which appears in its box, may replace it.
    QCOMPARE(r.status(), status);
}

KESTRUNE_TEST_MAIN(TestPanelPushes)
#include "tst_panelpushes.moc"
