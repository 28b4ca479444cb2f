// The session as the user meets it in the main window, against the scripted switch console
// on a pty: the refresh at line pace filling the console panel, Break and F5 from the
// keyboard, the authentication-failure box, the enable password for a typed "enable", the
// credentials requests' boxes, and secrets kept out of the terminal, recording and saved text.

#include "app/mainwindow.h"
#include "console/sessionengine.h"
#include "console/serialmanager.h"
#include "console/terminalwidget.h"
#include "panel/switchpanelwidget.h"
#include "programfiles.h"
#include "scriptedprompter.h"
#include "switchconsole.h"
#include "snmp/snmpmonitortab.h"
#include "testmain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using kestrune::testkit::actionByText;
using kestrune::testkit::logsDir;
using kestrune::testkit::monotonicMs;
using kestrune::testkit::readAll;
using kestrune::testkit::recordedText;
using kestrune::testkit::recordings;
using kestrune::testkit::TranscriptEntry;

namespace {

const QString kPassword = QStringLiteral("Kestrune-Test1");
const QString kEnable = QStringLiteral("Enable-Test2");

double firstTime(const QList<TranscriptEntry> &log, bool received, const QByteArray &needle)
{
    QByteArray stream;
    for (const TranscriptEntry &e : log) {
        if (e.received != received)
            continue;
        stream += e.bytes;
        if (stream.contains(needle))
            return e.tMs;
    }
    return -1;
}

// The window connected to the scripted console. The console comes first: the window closes
// the port before the console and the pty stop.
struct WindowRig : kestrune::testkit::SwitchConsole
{
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> w;

    template<typename T>
    T *child(const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    SerialManager *serial() const { return w->findChild<SerialManager *>(); }
    SessionEngine *engine() const { return w->findChild<SessionEngine *>(); }
    TerminalWidget *terminal() const { return w->findChild<TerminalWidget *>(); }
    SwitchPanelWidget *panel() const { return w->findChild<SwitchPanelWidget *>(); }

    void setCredentials(const QString &user, const QString &password, const QString &enable)
    {
        child<QLineEdit>("usernameEdit")->setText(user);
        child<QLineEdit>("passwordEdit")->setText(password);
        child<QLineEdit>("enablePasswordEdit")->setText(enable);
    }

    bool start(const QString &scenario, int paceBaud = -1)
    {
        if (!SwitchConsole::start(scenario, paceBaud))
            return false;
        w = std::make_unique<MainWindow>();
        w->show();
        return true;
    }

    // Connecting sends an Enter; the console shows its banner and the login or the prompt.
    bool connectLink() { return connect(*serial()); }

    // Logged in and "terminal length 0" answered by a fresh prompt.
    bool waitForSession(const QByteArray &prompt, int timeoutMs = 10000)
    {
        if (!sw.waitForReceived("terminal length 0\r\n", timeoutMs))
            return false;
        const QByteArray lengthAnswer = "terminal length 0\r\n" + prompt;
        return sw.waitForSent(lengthAnswer, 3000);
    }

    void typeLine(const QString &line)
    {
        auto *input = child<QLineEdit>("commandInput");
        input->setText(line);
        QTest::keyClick(input, Qt::Key_Return);
    }

    QAction *action(const QString &text) const { return actionByText(*w, text); }
};

// The recording a connection to this port writes to: the newest one named after the port
// (a name can come back within the same second, and then the file is appended to).
QString currentRecording(const QString &portName)
{
    const QString prefix = QStringLiteral("ie3300_") + portName.section(QLatin1Char('/'), -1)
        + QLatin1Char('_');
    const QFileInfoList files = QDir(logsDir()).entryInfoList(
        { prefix + QStringLiteral("*.log") }, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : files.first().filePath();
}

} // namespace

class TestSessionWindow : public QObject
{
    Q_OBJECT

private slots:
    void refreshAtLinePaceFillsThePanel();
    void breakAndRefreshFromTheKeyboard();
    void authenticationFailureAbortsWithItsBox();
    void typedEnableGetsTheEnablePassword();
    void credentialRequestsWarn();
    void webServerStateFromShowOutput();
    void portClickNamesThePort();
    void secretsStayOutOfTerminalRecordingAndSavedText();
    void upAndDownStepThroughTheHistory();
    void heldBackTextReachesTheRecordingAtDisconnect();
    void farEndKilledGivesOneLoss_data();
    void farEndKilledGivesOneLoss();
    void secretFormsStayOutOfTerminalRecordingAndSavedText_data();
    void secretFormsStayOutOfTerminalRecordingAndSavedText();
    void cleanupTestCase() { formsRig.reset(); }

private:
    // One session for every row of the forms table.
    std::unique_ptr<WindowRig> formsRig;
    QString formsRecording;
};

void TestSessionWindow::refreshAtLinePaceFillsThePanel()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("default"), 9600));
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch>"));
    QTest::qWait(200);

    const double t0 = monotonicMs();
    emit r.panel()->refreshRequested();
    QCOMPARE(r.w->statusBar()->currentMessage(), QStringLiteral("Refreshing switch information..."));
    // Each line's output ends with a prompt: two before the refresh, five after.
    QTRY_VERIFY_WITH_TIMEOUT(r.sw.sent().count("Switch>") >= 7, 30000);
    QTest::qWait(300);

    const QList<TranscriptEntry> log = r.sw.transcript();
    const std::pair<const char *, int> lines[] = {
        { "show version\r", 0 },
        { "show interfaces status\r", 500 },
        { "show processes cpu | include CPU\r", 1000 },
        { "show environment all\r", 1500 },
        { "show banner motd\r", 2000 },
    };
    // Offsets count from the first line as the console received it, so a late start of the
    // test's own clock does not count against the window.
    const double first = firstTime(log, true, lines[0].first);
    QVERIFY2(first - t0 >= -1, "show version went out before the refresh was asked for");
    for (const auto &[line, offset] : lines) {
        const double at = firstTime(log, true, line) - first;
        QVERIFY2(qAbs(at - offset) <= 100, qPrintable(QStringLiteral("%1 at %2 ms")
                                                          .arg(QLatin1String(line).trimmed())
                                                          .arg(at)));
    }
    // Typed ahead while the switch was still printing: no line was lost or cut.
    QVERIFY(!r.sw.sent().contains("% Invalid input"));

    const SwitchInfo info = r.panel()->switchInfo();
    QCOMPARE(info.hostname, QStringLiteral("Switch"));
    QCOMPARE(info.model, QStringLiteral("IE-3300-8T2X"));
    QCOMPARE(info.serialNumber, QStringLiteral("FDO2412J0AB"));
    QCOMPARE(info.iosVersion, QStringLiteral("17.9.4a"));
    QCOMPARE(info.uptime, QStringLiteral("2 weeks, 3 days, 4 hours, 17 minutes"));
    QCOMPARE(info.cpuUsage, 3.0);
    QCOMPARE(info.temperature, 43.0);
    QCOMPARE(info.powerStatus, QStringLiteral("OK"));
    QCOMPARE(info.unitSerial, QStringLiteral("DRVN-2412-00173"));
    // Nine ports of the table are connected; the information block counts them.
    QCOMPARE(info.activePorts, 9);
    bool shown = false;
    for (const QLabel *label : r.panel()->findChildren<QLabel *>())
        shown = shown || label->text() == QLatin1String("9/27 active");
    QVERIFY(shown);

    struct Row
    {
        int port;
        PortStatus status;
        const char *mode;
        const char *vlan; // nullptr: not stated by the table (trunk)
    };
    const Row rows[] = {
        { 1, PortStatus::Connected, "access", "30" },   { 2, PortStatus::Connected, "access", "10" },
        { 4, PortStatus::Connected, "access", "20" },   { 5, PortStatus::Down, "access", "1" },
        { 6, PortStatus::Down, "access", "1" },         { 7, PortStatus::Down, "access", "20" },
        { 8, PortStatus::Disabled, "access", "1" },     { 9, PortStatus::Down, "access", "1" },
        { 10, PortStatus::Connected, "access", "10" },  { 11, PortStatus::Connected, "access", "40" },
        { 12, PortStatus::Connected, "access", "10" },  { 13, PortStatus::Down, "access", "1" },
        { 14, PortStatus::Down, "access", "1" },        { 15, PortStatus::Connected, "access", "10" },
        { 16, PortStatus::Connected, "access", "99" },  { 17, PortStatus::Error, "access", "10" },
        { 18, PortStatus::Down, "access", "1" },        { 19, PortStatus::Down, "access", "1" },
        { 20, PortStatus::Down, "access", "1" },        { 21, PortStatus::Down, "access", "1" },
        { 22, PortStatus::Disabled, "access", "1" },    { 23, PortStatus::Down, "access", "1" },
        { 24, PortStatus::Down, "access", "1" },        { 25, PortStatus::Down, "access", "10" },
        { 26, PortStatus::Connected, "trunk", nullptr }, { 27, PortStatus::Down, "access", "1" },
    };
    for (const Row &row : rows) {
        const PortConfig port = r.panel()->portConfig(row.port);
        const QByteArray where = "port " + QByteArray::number(row.port);
        QVERIFY2(port.status == row.status, where.constData());
        QVERIFY2(port.mode == QLatin1String(row.mode), where.constData());
        if (row.vlan)
            QVERIFY2(port.vlan == QLatin1String(row.vlan), where.constData());
    }
}

void TestSessionWindow::breakAndRefreshFromTheKeyboard()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("enable-secret")));
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch>"));
    r.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.w.get()));
    r.sw.setSilent(true);

    bool completed = false;
    r.engine()->enqueueCommands({ { QStringLiteral("show clock"), false },
                                  { QStringLiteral("show users"), false } },
                                [&] { completed = true; });
    QVERIFY(r.sw.waitForReceived("show clock\r"));
    QTest::keyClick(r.w.get(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    const QString shown = r.terminal()->toPlainText();
    QVERIFY(shown.contains(QLatin1String("=== Command queue aborted ===")));
    QVERIFY(shown.indexOf(QLatin1String("=== Command queue aborted ==="))
            < shown.indexOf(QLatin1String("=== Break signal sent ===")));
    QCOMPARE(r.w->statusBar()->currentMessage(), QStringLiteral("Serial break sent"));
    QVERIFY(!r.engine()->isQueueActive());

    // A break without a sequence only says it was sent.
    r.child<QPushButton>("breakButton")->click();
    QCOMPARE(r.terminal()->toPlainText().count(QLatin1String("=== Command queue aborted ===")), 1);
    QCOMPARE(r.terminal()->toPlainText().count(QLatin1String("=== Break signal sent ===")), 2);

    QTest::keyClick(r.w.get(), Qt::Key_F5);
    QCOMPARE(r.w->statusBar()->currentMessage(), QStringLiteral("Refreshing port status..."));
    QVERIFY(r.sw.waitForReceived("show interfaces status\r"));
    QTest::qWait(300);
    QVERIFY(!completed);
    QVERIFY(!r.sw.received().contains("show users"));
}

void TestSessionWindow::authenticationFailureAbortsWithItsBox()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("enable-denied")));
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch>"));
    bool completed = false;
    r.engine()->startSequence({ { QStringLiteral("enable"), false, false },
                                { QStringLiteral("write memory"), false, false } },
                              kEnable, [&] { completed = true; });
    QTRY_COMPARE_WITH_TIMEOUT(r.prompter.count(ScriptedPrompter::Kind::Warning), 1, 5000);
    const ScriptedPrompter::Call box = r.prompter.lastCall();
    QCOMPARE(box.title, QStringLiteral("Authentication Failed"));
    QCOMPARE(box.text, QStringLiteral("The enable password was rejected by the switch.\n\n"
                                      "Please check the enable/secret password in the "
                                      "Credentials tab."));
    QCOMPARE(box.parent, r.w.get());
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Command sequence aborted \u2014 authentication failed."));
    QTest::qWait(500);
    QVERIFY(!completed);
    QVERIFY(!r.sw.received().contains("write memory"));
}

// "enable" typed or clicked, also abbreviated, makes the next "Password:" get the enable
// password; the login keeps the login password.
void TestSessionWindow::typedEnableGetsTheEnablePassword()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("login")));
    r.setCredentials(QStringLiteral("admin"), kPassword, kEnable);
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch>"));

    QPushButton *enableButton = nullptr;
    for (QPushButton *b : r.w->findChildren<QPushButton *>())
        if (b->property("command").toString() == QLatin1String("enable"))
            enableButton = b;
    QVERIFY(enableButton);
    enableButton->click();
    QVERIFY2(r.sw.waitForSent("Password: \r\nSwitch#", 3000), r.sw.received().constData());
    QCOMPARE(r.sw.received().count(kEnable.toUtf8() + "\r\n"), 1);

    r.typeLine(QStringLiteral("disable"));
    QVERIFY(r.sw.waitForSent("disable\r\nSwitch>", 3000));
    r.typeLine(QStringLiteral("EN"));
    QTRY_COMPARE_WITH_TIMEOUT(r.sw.sent().count("Switch#"), 2, 3000);
    QCOMPARE(r.sw.received().count(kEnable.toUtf8() + "\r\n"), 2);
    QCOMPARE(r.sw.received().count(kPassword.toUtf8() + "\r\n"), 1);
    QVERIFY(!r.sw.sent().contains("% Bad secrets"));
}

void TestSessionWindow::credentialRequestsWarn()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("default")));
    r.setCredentials(QStringLiteral("admin"), kPassword, kEnable);
    r.child<QPushButton>("loginButton")->click();
    r.child<QPushButton>("enableButton")->click();
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::Warning), 2);
    for (const ScriptedPrompter::Call &call : r.prompter.calls()) {
        QCOMPARE(call.title, QStringLiteral("Not Connected"));
        QCOMPARE(call.text, QStringLiteral("Please connect to a serial port first."));
    }
    r.prompter.clear();
    QVERIFY(r.connectLink());
    r.setCredentials(QString(), kPassword, kEnable);
    r.child<QPushButton>("loginButton")->click();
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::Warning), 1);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Missing Credentials"));
    QCOMPARE(r.prompter.lastCall().text, QStringLiteral("Please enter a username."));
    QVERIFY(!r.sw.received().contains(kPassword.toUtf8()));
}

// "show ip http server status" typed by the user reaches the web-server state: the button
// appears with the address from the SNMP page (commas read as dots), and it and the menu
// entry are enabled.
void TestSessionWindow::webServerStateFromShowOutput()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("default")));
    r.w->findChild<SnmpMonitorTab *>()->setHost(QStringLiteral("192,168,1,10"));
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch>"));
    auto *button = r.child<QPushButton>("webUiButton");
    QVERIFY(button->isHidden());

    r.typeLine(QStringLiteral("show ip http server status"));
    QTRY_VERIFY_WITH_TIMEOUT(!button->isHidden(), 5000);
    QCOMPARE(button->toolTip(), QStringLiteral("Open https://192.168.1.10 in browser (HTTPS active)"));
    QVERIFY(button->isEnabled());
    QVERIFY(r.action(QStringLiteral("Open &Web UI in Browser"))->isEnabled());
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Web UI detected: https://192.168.1.10"));
}

void TestSessionWindow::portClickNamesThePort()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("default")));
    emit r.panel()->portClicked(12);
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Selected port: P12 (GigabitEthernet1/3)"));
    emit r.panel()->refreshRequested();
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Not connected - cannot refresh switch info"));
    QTest::keyClick(r.w.get(), Qt::Key_F5);   // disabled while not connected
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Not connected - cannot refresh switch info"));
    QVERIFY(r.prompter.calls().isEmpty());
}

// The console echoes the login password once as a mistyped command and once inside the
// running configuration, one byte per read; none of it shows, is recorded or is saved.
void TestSessionWindow::secretsStayOutOfTerminalRecordingAndSavedText()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("masking")));
    r.setCredentials(QStringLiteral("admin"), kPassword, kEnable);
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch#"));

    r.typeLine(kPassword);
    QVERIFY(r.sw.waitForSent("% Unknown command", 5000));
    r.typeLine(QStringLiteral("show running-config"));
    QVERIFY(r.sw.waitForSent("\r\nend\r\nSwitch#", 15000));
    QTest::qWait(SessionEngine::HoldBackFlushMs + 200);

    // The console did send them in the clear, a byte at a time.
    QCOMPARE(r.sw.sent().count(kPassword.toUtf8()), 3);
    QVERIFY(r.sw.sent().contains(kEnable.toUtf8()));
    int singleBytes = 0;
    for (const TranscriptEntry &e : r.sw.transcript())
        singleBytes += !e.received && e.bytes.size() == 1;
    QVERIFY(singleBytes > 200);

    const QString shown = r.terminal()->toPlainText();
    QVERIFY2(!shown.contains(kPassword) && !shown.contains(kEnable), qPrintable(shown));
    QVERIFY(shown.contains(QLatin1String("username admin privilege 15 password 0 ")
                           + SessionEngine::maskText()));
    QVERIFY(shown.contains(QLatin1String("enable password ") + SessionEngine::maskText()));

    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.log"));
    r.prompter.answerText(saved);
    QAction *save = r.action(QStringLiteral("&Save Session Log..."));
    QVERIFY(save);
    save->trigger();
    const QByteArray savedText = readAll(saved);
    QVERIFY(savedText.contains("password 0 " + SessionEngine::maskText().toUtf8()));
    QVERIFY(!savedText.contains(kPassword.toUtf8()) && !savedText.contains(kEnable.toUtf8()));

    r.serial()->disconnect();   // closes the recording
    // The recording stamps each read on a line of its own; joined without the stamps, a
    // secret split over reads would show again.
    const QByteArray recorded = recordings();   // this session's and those of earlier cases
    QVERIFY(recorded.contains("password 0 " + SessionEngine::maskText().toUtf8()));
    QVERIFY(!recorded.contains(kPassword.toUtf8()) && !recorded.contains(kEnable.toUtf8()));
}

// Up and Down in the command line, as keys: back through what was sent, forward again,
// an empty line past the newest; typing starts over at the newest.
void TestSessionWindow::upAndDownStepThroughTheHistory()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("default")));
    auto *input = r.child<QLineEdit>("commandInput");
    QTest::keyClick(input, Qt::Key_Up);   // disabled while not connected: nothing at all
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch>"));
    input->setFocus();

    input->setText(QStringLiteral("draft"));
    QTest::keyClick(input, Qt::Key_Up);   // no history yet: the draft stays
    QCOMPARE(input->text(), QStringLiteral("draft"));
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->text(), QStringLiteral("draft"));
    input->clear();

    for (const char *line : { "show clock", "show users", "show version" })
        r.typeLine(QLatin1String(line));
    auto step = [&](Qt::Key key) {
        QTest::keyClick(input, key);
        return input->text();
    };
    QCOMPARE(step(Qt::Key_Up), QStringLiteral("show version"));
    QCOMPARE(step(Qt::Key_Up), QStringLiteral("show users"));
    QCOMPARE(step(Qt::Key_Up), QStringLiteral("show clock"));
    QCOMPARE(step(Qt::Key_Up), QStringLiteral("show clock"));
    QCOMPARE(step(Qt::Key_Down), QStringLiteral("show users"));
    QCOMPARE(step(Qt::Key_Down), QStringLiteral("show version"));
    QCOMPARE(step(Qt::Key_Down), QString());
    QCOMPARE(step(Qt::Key_Down), QString());

    // An edit ends the stepping: Up starts from the newest again.
    QCOMPARE(step(Qt::Key_Up), QStringLiteral("show version"));
    QCOMPARE(step(Qt::Key_Up), QStringLiteral("show users"));
    QTest::keyClicks(input, QStringLiteral("x"));
    QCOMPARE(step(Qt::Key_Up), QStringLiteral("show version"));

    // A line from the history is sent like a typed one.
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(r.sw.waitForReceived("show version\rshow version\r"));
}

// Text held back as the possible start of a secret is flushed at a disconnect: into the
// terminal and into the recording, before its end marker.
void TestSessionWindow::heldBackTextReachesTheRecordingAtDisconnect()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("default")));
    r.setCredentials(QStringLiteral("admin"), kPassword, kEnable);
    QVERIFY(r.connectLink());
    QVERIFY(r.waitForSession("Switch>"));
    const QString file = currentRecording(r.serial()->portName());
    QVERIFY(!file.isEmpty());

    // Disconnect in the turn the text arrives: its end ("Kestr") is still held back then.
    QObject::connect(r.engine(), &SessionEngine::displayed, r.w.get(),
                     [&r](const QList<AnsiTextRun> &runs) {
                         for (const AnsiTextRun &run : runs)
                             if (run.text.contains(QLatin1String("last words")))
                                 QTimer::singleShot(0, r.w.get(), [&r] { r.serial()->disconnect(); });
                     });
    r.sw.say("\r\nlast words Kestr");
    QTRY_VERIFY_WITH_TIMEOUT(!r.serial()->isConnected(), 5000);

    const QString shown = r.terminal()->toPlainText();
    QVERIFY(shown.contains(QLatin1String("last words Kestr\n=== Disconnected ===")));
    // This session is the last one in the file.
    const QByteArray recorded = readAll(file);
    const qsizetype held = recorded.lastIndexOf("] Kestr\n");
    QVERIFY2(held > recorded.lastIndexOf("=== Session Started:"), recorded.constData());
    QVERIFY(held < recorded.lastIndexOf("=== Session Ended:"));
}

// The far end killed ten times over, idle or at any moment of a refresh: each window says
// "Device disconnected" once, in the terminal and in one box, whichever call met the dying
// port first, and the refresh lines still to come are dropped instead of warning.
void TestSessionWindow::farEndKilledGivesOneLoss_data()
{
    QTest::addColumn<bool>("midRefresh");
    QTest::newRow("idle") << false;
    QTest::newRow("mid-refresh") << true;
}

void TestSessionWindow::farEndKilledGivesOneLoss()
{
    QFETCH(bool, midRefresh);
    constexpr int kRigs = 10;
    // Side by side: each kill is a race of its own, and together they take the time of one.
    // Each rig installs its prompter over the one before, so they go in reverse.
    struct Rigs : std::vector<std::unique_ptr<WindowRig>>
    {
        ~Rigs()
        {
            while (!empty())
                pop_back();
        }
    } rigs;
    for (int i = 0; i < kRigs; ++i) {
        rigs.push_back(std::make_unique<WindowRig>());
        QVERIFY(rigs.back()->start(QStringLiteral("default")));
        QVERIFY(rigs.back()->connectLink());
    }
    ScriptedPrompter &prompter = rigs.back()->prompter;   // the one installed last
    for (auto &r : rigs)
        QVERIFY(r->waitForSession("Switch>"));
    prompter.clear();

    for (int i = 0; i < kRigs; ++i) {
        WindowRig *r = rigs[i].get();
        if (midRefresh) {
            emit r->panel()->refreshRequested();
            // Spread over the refresh: before, between and after its timed lines.
            QTimer::singleShot(50 + 210 * i, [r] { r->pty.kill(); });
        } else {
            r->pty.kill();
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(rigs.begin(), rigs.end(),
                                         [](auto &r) { return !r->serial()->isConnected(); }),
                             8000);
    // Past the refresh's last line, and a presence period for anything late.
    QTest::qWait(midRefresh ? 2300 : 500);

    for (int i = 0; i < kRigs; ++i) {
        const QString where = QStringLiteral("window %1").arg(i);
        const QString shown = rigs[i]->terminal()->toPlainText();
        QCOMPARE(shown.count(QLatin1String("=== Error: Device disconnected ===")), 1);
        QCOMPARE(shown.count(QLatin1String("=== Error:")), 1);
        QCOMPARE(shown.count(QLatin1String("=== Disconnected ===")), 1);
        QStringList boxes;
        for (const ScriptedPrompter::Call &c : prompter.calls())
            if (c.parent == rigs[i]->w.get())
                boxes << c.title + QStringLiteral(": ") + c.text;
        QVERIFY2(boxes == QStringList{ QStringLiteral("Serial Error: Device disconnected") },
                 qPrintable(where + QStringLiteral(": ") + boxes.join(QStringLiteral(" | "))));
    }
}

// The stored password comes back from the console with an escape sequence or a control
// character inside it, which the terminal and the recording take out: the joined text must
// be masked there too.
void TestSessionWindow::secretFormsStayOutOfTerminalRecordingAndSavedText_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QList<QByteArray>>("pieces");   // said one after another, 20 ms apart
    QTest::addColumn<int>("byteDelayMs");
    using L = QList<QByteArray>;
    QTest::newRow("plain") << QByteArray("F1") << L{ "Kz9vTq4Lmw" } << 0;
    QTest::newRow("one byte per read") << QByteArray("F2") << L{ "Kz9vTq4Lmw" } << 3;
    QTest::newRow("escape split") << QByteArray("F3") << L{ "Kz9vT\x1b[", "1mq4Lmw\x1b[0m" } << 0;
    QTest::newRow("CSI inside") << QByteArray("F4") << L{ "Kz9vT\x1b[1mq4Lmw\x1b[0m" } << 0;
    QTest::newRow("NUL inside") << QByteArray("F5") << L{ QByteArray("Kz9vT\0q4Lmw", 11) } << 0;
    QTest::newRow("CR inside") << QByteArray("F6") << L{ "Kz9vT\rq4Lmw" } << 0;
}

void TestSessionWindow::secretFormsStayOutOfTerminalRecordingAndSavedText()
{
    QFETCH(QByteArray, label);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, byteDelayMs);
    const QString secret = QStringLiteral("Kz9vTq4Lmw");
    if (!formsRig) {
        formsRig = std::make_unique<WindowRig>();
        QVERIFY(formsRig->start(QStringLiteral("default")));
        formsRig->setCredentials(QStringLiteral("admin"), secret, kEnable);
        QVERIFY(formsRig->connectLink());
        QVERIFY(formsRig->waitForSession("Switch>"));
        formsRecording = currentRecording(formsRig->serial()->portName());
        QVERIFY(!formsRecording.isEmpty());
    }
    WindowRig &r = *formsRig;

    r.sw.say("\r\n" + label + ": ");
    for (const QByteArray &piece : std::as_const(pieces)) {
        r.sw.say(piece, byteDelayMs);
        r.sw.pause(20);
    }
    r.sw.say(" end-" + label + "\r\n");
    QVERIFY(r.sw.waitForSent(" end-" + label + "\r\n", 5000));
    const QString line = QString::fromLatin1(label) + QStringLiteral(": ")
        + SessionEngine::maskText() + QStringLiteral(" end-") + QString::fromLatin1(label);
    QTRY_VERIFY_WITH_TIMEOUT(r.terminal()->toPlainText().contains(line), 3000);

    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.log"));
    r.prompter.answerText(saved);
    r.action(QStringLiteral("&Save Session Log..."))->trigger();
    const QByteArray savedText = readAll(saved);
    QVERIFY(savedText.contains(line.toUtf8()));
    QTRY_VERIFY(recordedText(formsRecording).contains(line.toUtf8()));

    // Neither the secret nor its halves stand anywhere.
    for (const QByteArray &part : { QByteArray("Kz9vTq4Lmw"), QByteArray("Kz9vT"), QByteArray("q4Lmw") }) {
        QVERIFY2(!r.terminal()->toPlainText().contains(QLatin1String(part)), part.constData());
        QVERIFY2(!savedText.contains(part), part.constData());
        QVERIFY2(!recordedText(formsRecording).contains(part), part.constData());
    }
}

KESTRUNE_TEST_MAIN(TestSessionWindow)
#include "tst_sessionwindow.moc"
