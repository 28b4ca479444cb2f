// Management IP, switch credentials and factory reset from the main window against the
// scripted switch console: what reaches the console and when, what the program takes over
// at once, the secrets kept out of everything shown or saved, and every way to refuse.

#include "accessrig.h"
#include "valuerefusal.h"

#include "app/accessworkflows.h"
#include "console/sessionengine.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabWidget>

namespace {

using Kind = ScriptedPrompter::Kind;

// Looked up by object name, so the name set in the main window has to stay "webUiButton". The
// managementAddress test checks the pointer before using it.
QPushButton *webButton(const EnablingRig &r)
{
    return r.child<QPushButton>("webUiButton");
}

// The caption is given with its mnemonic ampersand, so a changed menu text has to be followed
// here.
QAction *webAction(const EnablingRig &r)
{
    return actionByText(*r.w, QStringLiteral("Open &Web UI in Browser"));
}

// The address as the front panel's own SwitchInfo holds it. It is empty until a management address
// has been taken over, which is why the refusal tests compare it with QString().
QString panelAddress(const EnablingRig &r)
{
    return r.child<SwitchPanelWidget>()->switchInfo().managementIp;
}

} // namespace

// The tests share one pattern: start a fresh EnablingRig, queue the prompter's answers, run the
// slot, then judge the recorded dialog calls and the switch's transcript. Answers have to be
// queued first because the dialogs open while the slot is running. Bytes are compared from a
// moment or a copy taken just before the slot, so the traffic of connecting does not count.
class TestAccessWindow : public QObject
{
    Q_OBJECT

private slots:
    void managementAddress_data();
    void managementAddress();
    void managementMaskRefused_data();
    void managementMaskRefused();
    void managementPrefill_data();
    void managementPrefill();
    void managementClosedPortAfterBothDialogs();
    void credentialsTyped_data();
    void credentialsTyped();
    void credentialsRefused_data();
    void credentialsRefused();
    void factoryResetAnswersTheReload_data();
    void factoryResetAnswersTheReload();
    void factoryResetStops_data();
    void factoryResetStops();
};

void TestAccessWindow::managementAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");        // empty: refused
    QTest::addColumn<QString>("serverFixture");  // a "show ip http server status" answer first
    QTest::newRow("commas and blanks") << " 10,1,2,3 " << "10.1.2.3" << "";
    QTest::newRow("lowest") << "0.0.0.0" << "0.0.0.0" << "";
    QTest::newRow("highest") << "255.255.255.255" << "255.255.255.255" << "";
    // The only row that first lets the program see a web server status. It makes the difference
    // between a web button that is merely visible and one that can be used.
    QTest::newRow("web server seen")
        << "10.1.2.3" << "10.1.2.3" << "show_ip_http_server_status_http.txt";
    QTest::newRow("group over 255") << "300.1.2.3" << "" << "";
    QTest::newRow("last group over 255") << "1.2.3.256" << "" << "";
    QTest::newRow("three groups") << "10.1.2" << "" << "";
    QTest::newRow("prefix length") << "10.1.2.3/24" << "" << "";
}

// Follows one address from the dialog to the switch: the prompt, then either the refusal or the
// mask prompt, the immediate takeover by the SNMP tab, panel and web button, the timed console
// lines, and finally the prefill of a second run.
void TestAccessWindow::managementAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(QString, serverFixture);
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.connectAndSettle("Switch#"));
    QPushButton *button = webButton(r);
    QAction *action = webAction(r);
    QVERIFY(button && action);
    if (!serverFixture.isEmpty()) {
        // The answer is printed without a command having been typed. Its parsing happens later in
        // the event loop, so the enabled menu entry serves as the sign that it has been read.
        r.sw.say(printedFixture(serverFixture));
        QTRY_VERIFY(action->isEnabled());
    }
    // State from before the slot. A refusal has to leave the button's visibility as it was, and an
    // accepted address without a known web server has to leave its enabled state and tool tip
    // alone.
    const bool visibleBefore = button->isVisibleTo(r.w.get());
    const bool enabledBefore = button->isEnabled();
    const QString tipBefore = button->toolTip();
    const QString hostBefore = r.snmpTab()->getHost();

    r.prompter.answerText(typed);
    r.prompter.answerText(QStringLiteral("255.255.255.0"));   // the mask as prefilled
    // Taken before the slot runs, so that receivedSince() and the timeline check skip what
    // connecting had already sent.
    const double t0 = monotonicMs();
    run(r.w.get(), "onConfigureManagementIp");
    const ScriptedPrompter::Call asked = r.prompter.calls().value(0);
    QCOMPARE(asked.kind, Kind::Text);
    QCOMPARE(asked.title, QStringLiteral("Configure Management IP"));
    QCOMPARE(asked.text, ManagementIp::addressLabel());
    QCOMPARE(asked.echo, QLineEdit::Normal);

    if (address.isEmpty()) {
        QCOMPARE(r.prompter.calls().size(), 2);
        QCOMPARE(r.prompter.lastCall().kind, Kind::Warning);
        QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Invalid IP"));
        QCOMPARE(r.prompter.lastCall().text,
                 QStringLiteral("Please enter a valid IPv4 address (e.g. 192.168.1.1)."));
        // Gives a wrongly started timeline time to write something; compared at once, the
        // transcript could be empty just because the first line was still on its way.
        QTest::qWait(200);
        QCOMPARE(receivedSince(r.sw.transcript(), t0), QByteArray());
        QCOMPARE(r.snmpTab()->getHost(), hostBefore);
        QCOMPARE(panelAddress(r), QString());
        QCOMPARE(button->isVisibleTo(r.w.get()), visibleBefore);
        return;
    }

    const ScriptedPrompter::Call mask = r.prompter.calls().value(1);
    QCOMPARE(mask.title, QStringLiteral("Subnet Mask"));
    QCOMPARE(mask.text, QStringLiteral("Enter the subnet mask:"));
    QCOMPARE(mask.value, QStringLiteral("255.255.255.0"));
    // Taken over at once, before the switch has seen a line of it.
    QCOMPARE(r.snmpTab()->getHost(), address);
    QCOMPARE(panelAddress(r), address);
    QVERIFY(button->isVisibleTo(r.w.get()));
    // The address alone makes the button visible but does not enable it or the menu entry. Both
    // need the web server status as well, and the tool tip then carries the new address.
    if (serverFixture.isEmpty()) {
        QCOMPARE(button->isEnabled(), enabledBefore);
        QCOMPARE(button->toolTip(), tipBefore);
        QVERIFY(!action->isEnabled());
    } else {
        QVERIFY(button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("Open http://%1 in browser").arg(address));
        QVERIFY(action->isEnabled());
    }
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Configuring management IP: %1 255.255.255.0").arg(address));

    // The timeline is typed by timers after the slot has returned, so the transcript is examined
    // once "end" has arrived. The 5000 ms are an upper limit, not a delay.
    QTRY_VERIFY_WITH_TIMEOUT(r.sw.received().contains("end\r"), 5000);
    // Offsets count from the first write, not from t0. At scale 1.0 they are real milliseconds, so
    // a line due at 300 ms passes if it arrives between 200 and 400 ms.
    const QString fault = timelineKeptItsOffsets(
        r.sw.transcript(), t0, ManagementIp::timeline(address, QStringLiteral("255.255.255.0")),
        1.0, 100);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(r.sw.received().contains(
        QStringLiteral("ip address %1 255.255.255.0\r").arg(address).toLatin1()));
    // The address goes into the running configuration without being saved, and the switch has to
    // accept the lines as typed.
    QVERIFY(!r.sw.received().contains("write memory"));
    QVERIFY(!r.sw.sent().contains("% Invalid"));

    // The next run proposes the address just set.
    r.prompter.clear();
    // The cancel ends the second run at its first dialog, so lastCall() is the address prompt with
    // its proposed value.
    r.prompter.answerCancel();
    run(r.w.get(), "onConfigureManagementIp");
    QCOMPARE(r.prompter.lastCall().value, address);
}

// The problem column is the phrase the warning uses for the offending character, which
// invalidValueText() puts into the full message.
void TestAccessWindow::managementMaskRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a second word") << "255.255.255.0 secondary" << "a blank";
    QTest::newRow("a question mark") << "255.255.255.?" << "a \"?\"";
    // Both rows below expect this phrase. U+FF10 is a digit to Unicode but not an ASCII one, and a
    // tab is reported this way too rather than as "a blank".
    const QString ascii = QLatin1String(kestrune::testkit::outsideAscii());
    QTest::newRow("full-width digits") << "255.255.255.\uff10" << ascii;
    QTest::newRow("a tab inside") << "255.255.\t255.0" << ascii;
}

// Refused after both dialogs: nothing typed, and the address not taken over.
void TestAccessWindow::managementMaskRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.connectAndSettle("Switch#"));
    const QString hostBefore = r.snmpTab()->getHost();
    r.prompter.answerText(QStringLiteral("10.1.2.3"));
    r.prompter.answerText(typed);
    const double t0 = monotonicMs();
    run(r.w.get(), "onConfigureManagementIp");
    // Address prompt, mask prompt, warning. The address was valid by itself, so the unchanged host
    // and panel below show that the takeover waits for the mask to be accepted as well.
    QCOMPARE(r.prompter.calls().size(), 3);
    QCOMPARE(r.prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Invalid Value"));
    QCOMPARE(r.prompter.lastCall().text,
             kestrune::testkit::invalidValueText(QStringLiteral("subnet mask"), problem));
    QTest::qWait(500);
    QCOMPARE(receivedSince(r.sw.transcript(), t0), QByteArray());
    QCOMPARE(r.snmpTab()->getHost(), hostBefore);
    QCOMPARE(panelAddress(r), QString());
}

// The address prompt proposes the SNMP tab's host with its commas already folded to dots; with an
// empty host it falls back to 192.168.1.1.
void TestAccessWindow::managementPrefill_data()
{
    QTest::addColumn<QString>("snmpHost");
    QTest::addColumn<QString>("prefill");
    QTest::newRow("SNMP host with commas") << "10,0,0,5" << "10.0.0.5";
    QTest::newRow("nothing known") << "" << "192.168.1.1";
}

void TestAccessWindow::managementPrefill()
{
    QFETCH(QString, snmpHost);
    QFETCH(QString, prefill);
    EnablingRig r;
    QVERIFY(r.start(QString()));
    // Set in both rows: the empty value clears whatever host the tab started with, so that the
    // fallback is what gets tested.
    r.snmpTab()->setHost(snmpHost);
    r.prompter.answerCancel();
    run(r.w.get(), "onConfigureManagementIp");
    QCOMPARE(r.prompter.calls().size(), 1);   // Cancel ends it without a message
    QCOMPARE(r.prompter.lastCall().value, prefill);
}

// Here the closed port is reported after both dialogs have been answered, unlike the factory
// reset, which reports it before its first box. Nothing is taken over: host, panel and web button
// stay as they were.
void TestAccessWindow::managementClosedPortAfterBothDialogs()
{
    EnablingRig r;
    QVERIFY(r.start(QString()));
    const QString host = r.snmpTab()->getHost();
    r.prompter.answerText(QStringLiteral("10.1.2.3"));
    r.prompter.answerText(QStringLiteral("255.255.0.0"));
    run(r.w.get(), "onConfigureManagementIp");
    QCOMPARE(r.prompter.calls().size(), 3);
    QCOMPARE(r.prompter.calls().at(0).kind, Kind::Text);
    QCOMPARE(r.prompter.calls().at(1).kind, Kind::Text);
    QCOMPARE(r.prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Not Connected"));
    QCOMPARE(r.prompter.lastCall().text, QStringLiteral("Please connect to a serial port first."));
    QCOMPARE(r.snmpTab()->getHost(), host);
    QCOMPARE(panelAddress(r), QString());
    QVERIFY(!webButton(r)->isVisibleTo(r.w.get()));
}

// endAt is the offset in ms of the timeline's last write. The line for the enable password is one
// more step and moves that write from 600 to 900.
void TestAccessWindow::credentialsTyped_data()
{
    QTest::addColumn<QString>("enable");
    QTest::addColumn<int>("endAt");
    QTest::newRow("no enable password") << QString() << 600;
    QTest::newRow("with an enable password") << QStringLiteral("Enable-Pass2") << 900;
}

// Checks the question, the timed lines and above all the secrets: they have to reach the switch
// exactly as typed, yet appear masked on the terminal, in the saved session and in the recordings.
void TestAccessWindow::credentialsTyped()
{
    QFETCH(QString, enable);
    QFETCH(int, endAt);
    const QString user = QStringLiteral("fieldtech");
    const QString password = QStringLiteral("Field-Pass1");
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.connectAndSettle("Switch#"));
    r.setCredentials(user, password, enable);
    // Starts on the first page so that index 1, checked after the slot, proves that the slot
    // changed the page.
    r.child<QTabWidget>()->setCurrentIndex(0);
    r.prompter.answer(QMessageBox::Yes);
    const double t0 = monotonicMs();
    run(r.w.get(), "onSetCredentials");

    const ScriptedPrompter::Call question = r.prompter.calls().value(0);
    QCOMPARE(question.kind, Kind::Question);
    QCOMPARE(question.title, QStringLiteral("Set Username/Password"));
    // The question is built from the user name and whether an enable password is set; neither
    // password is passed to it.
    QCOMPARE(question.text, SwitchCredentials::questionText(user, !enable.isEmpty()));
    QCOMPARE(int(question.buttons), int(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(r.child<QTabWidget>()->currentIndex(), 1);
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Username/password configured on switch"));

    QTRY_VERIFY_WITH_TIMEOUT(r.sw.received().contains("end\r"), 5000);
    const Timeline timeline = SwitchCredentials::timeline(user, password, enable);
    // The enable secret is the optional fourth line. wireLines() includes secret lines in clear,
    // so the comparisons below cover the real bytes.
    QCOMPARE(wireLines(timeline).size(), enable.isEmpty() ? 3 : 4);
    QCOMPARE(wireLines(timeline).last().second, endAt);
    const QString fault = timelineKeptItsOffsets(r.sw.transcript(), t0, timeline, 1.0, 100);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Joined without separators, since every entry brings its own line end. Equality with the
    // received bytes also rules out additional input between or after the lines.
    QByteArray all;
    for (const auto &line : wireLines(timeline))
        all += line.first;
    QCOMPARE(receivedSince(r.sw.transcript(), t0), all);

    // Each secret reached the console once and the switch echoed it; nothing shown or kept
    // holds it.
    QTest::qWait(SessionEngine::HoldBackFlushMs + 50);
    QStringList secrets{ password };
    // An empty string is contained in every text, so adding an unset enable password would make
    // the "not shown" checks below fail.
    if (!enable.isEmpty())
        secrets << enable;
    const QTemporaryDir dir;
    const QByteArray saved = r.savedSessionText(dir);
    const QString shown = r.terminalText();
    for (const QString &secret : secrets) {
        QCOMPARE(r.sw.received().count(secret.toLatin1()), 1);
        // The echo has to carry the secret; otherwise its absence from the terminal and the saved
        // text would prove nothing about the masking.
        QVERIFY(r.sw.sent().contains(secret.toLatin1()));
        QVERIFY2(!shown.contains(secret), qPrintable(shown));
        QVERIFY(!saved.contains(secret.toLatin1()));
    }
    // The masked lines have to be there, so that hiding a secret by dropping its whole line does
    // not pass. The enable line is expected exactly when an enable password was given.
    QVERIFY(shown.contains(QLatin1String("username fieldtech privilege 15 secret ********")));
    QCOMPARE(shown.contains(QLatin1String("enable secret ********")), !enable.isEmpty());
    // The port is closed before the recordings are read, so they cover the session up to its end.
    r.serial()->disconnect();
    const QByteArray recorded = recordings();
    QVERIFY(recorded.contains("username fieldtech privilege 15 secret ********"));
    for (const QString &secret : secrets)
        QVERIFY(!recorded.contains(secret.toLatin1()));
}

// Each row has a single thing wrong, so the expected box can come from that one check only. The
// umlaut row takes its text from invalidValueText() and thus tests that the slot shows that text,
// not how it is worded.
void TestAccessWindow::credentialsRefused_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString missing =
        QStringLiteral("Please set username and password in the Credentials tab first.");
    QTest::newRow("closed port") << false << "fieldtech" << "Field-Pass1" << "Not Connected"
                                 << "Please connect to a serial port first.";
    QTest::newRow("no user name") << true << "" << "Field-Pass1" << "Missing Credentials"
                                  << missing;
    QTest::newRow("no password") << true << "fieldtech" << "" << "Missing Credentials" << missing;
    QTest::newRow("umlaut in the password")
        << true << "fieldtech" << QStringLiteral("P\u00e4sswort1") << "Invalid Value"
        << SwitchCredentials::invalidValueText(QStringLiteral("fieldtech"),
                                               QStringLiteral("P\u00e4sswort1"), QString());
}

void TestAccessWindow::credentialsRefused()
{
    QFETCH(bool, connected);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, title);
    QFETCH(QString, text);
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    if (connected)
        QVERIFY(r.connectAndSettle("Switch#"));
    r.setCredentials(user, password, QString());
    const QByteArray before = r.sw.received();
    // Queued although no question is expected: if one did appear, it would be answered with Yes,
    // and the call count and the received bytes would both reveal it.
    r.prompter.answer(QMessageBox::Yes);
    run(r.w.get(), "onSetCredentials");
    QCOMPARE(r.prompter.calls().size(), 1);   // no question
    QCOMPARE(r.prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, title);
    QCOMPARE(r.prompter.lastCall().text, text);
    QTest::qWait(200);
    QCOMPARE(r.sw.received(), before);
}

// Each row changes how the scripted switch answers and states the exact bytes it should then
// receive. In the error rows, errorLine is the command blamed in the warning and errorReply the
// switch's line quoted with it.
void TestAccessWindow::factoryResetAnswersTheReload_data()
{
    QTest::addColumn<QJsonObject>("keys");        // on top of the default switch
    QTest::addColumn<QByteArray>("typed");       // what the console received, in order
    QTest::addColumn<QString>("errorLine");      // empty: the reset went through
    QTest::addColumn<QString>("errorReply");
    // A lone "\r\n" first, then "enable", "write erase", another "\r\n" to confirm the erase, and
    // "reload". This part is the same in every row, a refused erase included; the rows differ in
    // what follows the reload.
    const QByteArray toReload = "\r\nenable\rwrite erase\r\r\nreload\r";
    // The erase leaves the running configuration unsaved: the reload asks about it first.
    QTest::newRow("saveQuestion") << QJsonObject() << toReload + "no\r\r\n" << "" << "";
    // Without the save question, the first thing after "reload" is the confirmation, so no "no" is
    // typed.
    QTest::newRow("plainConfirm")
        << QJsonObject{ { QStringLiteral("save_question"), QStringLiteral("never") } }
        << toReload + "\r\n" << "" << "";
    // The save question is answered with "no" once. When the switch asks again, the run stops with
    // an error instead of repeating the answer or sending the confirming "\r\n".
    QTest::newRow("keepsAsking")
        << QJsonObject{ { QStringLiteral("save_question"), QStringLiteral("insist") } }
        << toReload + "no\r" << "no" << "% Please answer 'yes' or 'no'.";
    // The silent reload prints no question, so nothing is confirmed. The reply quoted in the
    // warning is then the prompt line with the echoed command.
    QTest::newRow("asksNothing")
        << QJsonObject{ { QStringLiteral("commands"),
                          QJsonObject{ { QStringLiteral("reload"),
                                         QJsonObject{ { QStringLiteral("mode"),
                                                        QStringLiteral("privileged") },
                                                      { QStringLiteral("silent"), true } } } } } }
        << toReload << "reload" << "Switch#reload";
    // A reload after a refused erase would restart the switch as it was: it is not confirmed.
    QTest::newRow("eraseRefused")
        << QJsonObject{ { QStringLiteral("commands"),
                          QJsonObject{ { QStringLiteral("write erase"),
                                         QJsonObject{ { QStringLiteral("mode"),
                                                        QStringLiteral("privileged") },
                                                      { QStringLiteral("text"),
                                                        QStringLiteral("% Invalid input detected "
                                                                       "at '^' marker.\n") } } } } } }
        << toReload << "write erase" << "% Invalid input detected at '^' marker.";
}

// Runs the whole reset against a switch at its user prompt, from the two confirmations to either
// the closing message or the error box.
void TestAccessWindow::factoryResetAnswersTheReload()
{
    QFETCH(QJsonObject, keys);
    QFETCH(QByteArray, typed);
    QFETCH(QString, errorLine);
    QFETCH(QString, errorReply);
    // Offsets are shortened to a tenth, and measured times are divided by this again: a step due
    // at 1000 ms comes after about 100 real ms, and 100 / 0.1 gives 1000.
    constexpr double scale = 0.1;
    const QTemporaryDir dir;
    EnablingRig r;
    QVERIFY(r.start(kestrune::testkit::ownScenario(dir, QStringLiteral("default"), keys), scale));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.prompter.answerButton(QStringLiteral("Continue..."));
    // Blanks around the phrase are accepted. Those inside it are not, as factoryResetStops()
    // shows.
    r.prompter.answerText(QStringLiteral("  FACTORY RESET  "));
    const double t0 = monotonicMs();
    run(r.w.get(), "onFactoryReset");
    // A run ends in exactly one box, information or warning, so waiting for their sum covers the
    // rows of both outcomes.
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(Kind::Information).size() + r.calls(Kind::Warning).size(),
                              1, 5000);

    const ScriptedPrompter::Call confirm = r.prompter.calls().value(0);
    QCOMPARE(confirm.kind, Kind::Box);
    QCOMPARE(confirm.box.title, QStringLiteral("Factory Reset"));
    QCOMPARE(confirm.box.defaultButton, MessageBoxSpec::CancelDefault);
    const ScriptedPrompter::Call typedBox = r.prompter.calls().value(1);
    QCOMPARE(typedBox.kind, Kind::Text);
    QCOMPARE(typedBox.title, QStringLiteral("Confirm Factory Reset"));
    QCOMPARE(typedBox.text, FactoryReset::typedLabel());
    QCOMPARE(typedBox.value, QString());
    QVERIFY(typedBox.textOptions.richTextLabel);
    QCOMPARE(typedBox.textOptions.okButtonText, QStringLiteral("Reset Switch"));
    QCOMPARE(typedBox.textOptions.cancelButtonText, QStringLiteral("Cancel"));
    QVERIFY(r.statusAt(FactoryReset::startStatus()) >= t0);

    // The lines up to "reload" at their offsets.
    const QList<TranscriptEntry> log = r.sw.transcript();
    Timeline upToReload = FactoryReset::timeline();
    // Steps 0 to 4 end with "reload". Later input depends on the switch's questions, so it is
    // checked by its bytes rather than by fixed offsets.
    upToReload.steps = upToReload.steps.mid(0, 5);
    double first = -1;
    // The tolerance applies to times already scaled back: 500 ms here are 50 real ms.
    const QString fault = timelineKeptItsOffsets(log, t0, upToReload, scale, 500, &first);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Leaves time for a surplus answer to arrive before the exact comparison, which matters most
    // in the rows where the reload must stay unconfirmed.
    QTest::qWait(200);
    QCOMPARE(receivedSince(r.sw.transcript(), t0), typed);

    if (!errorLine.isEmpty()) {
        const ScriptedPrompter::Call warning = r.calls(Kind::Warning).first();
        QCOMPARE(warning.title, TimelineRunner::errorTitle());
        QCOMPARE(warning.text, TimelineRunner::errorText(errorLine, errorReply));
        QVERIFY(r.calls(Kind::Information).isEmpty());
        QVERIFY(!r.sw.sent().contains("System Bootstrap"));   // still up
        return;
    }
    QVERIFY(r.sw.sent().contains("Erase of nvram: complete"));
    const ScriptedPrompter::Call done = r.calls(Kind::Information).first();
    QCOMPARE(done.title, QStringLiteral("Factory Reset"));
    QCOMPARE(done.text, FactoryReset::doneText());
    QVERIFY(r.calls(Kind::Warning).isEmpty());
    QVERIFY(r.sw.sent().contains("System Bootstrap"));   // it reloaded
    QVERIFY(!r.sw.sent().contains("Building configuration"));   // without saving
    // A second after the confirmation reached the console.
    const double confirmed = receivedInOrder(log, t0, { "reload\r", "\r\n" }).at(1);
    // The "\r\n" is looked for after "reload\r", so the earlier ones that woke the console and
    // confirmed the erase are not mistaken for it. A negative time means that it was not found.
    QVERIFY(confirmed > 0);
    // A box shown 100 real ms after the confirmation gives 100 / 0.1 - 1000 = 0; anything from 50
    // to 150 ms passes.
    QVERIFY2(qAbs((done.atMs - confirmed) / scale - 1000) <= 500,
             qPrintable(QString::number((done.atMs - confirmed) / scale)));
}

// cancelledBox tells a wrong phrase, which is answered with a message, from Cancel, which ends the
// run silently. The phrase has to match in case and inner blanks.
void TestAccessWindow::factoryResetStops_data()
{
    QTest::addColumn<QString>("button");   // empty: Cancel
    QTest::addColumn<QString>("typed");    // empty: Cancel
    QTest::addColumn<bool>("cancelledBox");
    QTest::newRow("lower case") << "Continue..." << "factory reset" << true;
    QTest::newRow("two blanks inside") << "Continue..." << "FACTORY  RESET" << true;
    QTest::newRow("other words") << "Continue..." << "yes" << true;
    QTest::newRow("cancel at the warning") << "" << "" << false;
    QTest::newRow("cancel at the typed confirmation") << "Continue..." << "" << false;
}

void TestAccessWindow::factoryResetStops()
{
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(bool, cancelledBox);
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("privileged"), 0.1));

    // A closed port is reported before any box.
    run(r.w.get(), "onFactoryReset");
    QCOMPARE(r.prompter.calls().size(), 1);
    QCOMPARE(r.prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Not Connected"));
    // Removes the closed-port warning from the record; otherwise the count of zero warnings
    // expected after a cancel would fail.
    r.prompter.clear();

    QVERIFY(r.connectAndSettle("Switch#"));
    const QByteArray before = r.sw.received();
    // Answers are queued in dialog order: the warning box first, then the typed phrase. Cancelling
    // the warning ends the run, so no second answer is needed.
    if (button.isEmpty()) {
        r.prompter.answerCancel();
    } else {
        r.prompter.answerButton(button);
        if (typed.isEmpty())
            r.prompter.answerCancel();
        else
            r.prompter.answerText(typed);
    }
    run(r.w.get(), "onFactoryReset");
    if (cancelledBox) {
        QCOMPARE(r.calls(Kind::Information).size(), 1);
        QCOMPARE(r.prompter.lastCall().title, QStringLiteral("Factory Reset Cancelled"));
        QCOMPARE(r.prompter.lastCall().text, FactoryReset::cancelledText());
    } else {
        QCOMPARE(r.calls(Kind::Information).size(), 0);
        QCOMPARE(r.calls(Kind::Warning).size(), 0);
    }
    // At scale 0.1 this wait covers 3000 ms of the timeline, long enough for its first lines to
    // show up had it been started.
    QTest::qWait(300);
    QCOMPARE(r.sw.received(), before);
    QCOMPARE(r.statusCount(FactoryReset::startStatus()), 0);
}

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file rather
// than in a header.
KESTRUNE_TEST_MAIN(TestAccessWindow)
#include "tst_accesswindow.moc"
