// Tools > Apply OEM Info... against the scripted console: every waiting line after the prompt
// of the one before, the enable prompt answered once, the account line masked, the banners on
// the switch afterwards; a wrong secret, a banner line that reads "Password:", a "^" or a
// value the switch would misread, a line the switch rejects, and the refusals before anything
// is typed.

#include "windowrig.h"

#include "app/oeminfo.h"
#include "app/oeminfodialog.h"
#include "common/provisioningsettings.h"
#include "console/timelinerunner.h"
#include "testmain.h"
#include "valuerefusal.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

using namespace oembackup;

namespace {

// The "&" is the menu's shortcut mark and part of the text the action is looked up by.
const QString kOemAction = QStringLiteral("Apply &OEM Info...");
// The tests also search the received bytes for this text, to count how often the enable password
// was typed.
const QString kEnable = QStringLiteral("Enable-Test2");
// The line as it must reach the switch, in the clear. Its name and password are the ones the tests
// pass to OemInfo::commandQueue; if one changes, the other has to follow.
const QByteArray kAccountLine = "username drovane-1 privilege 15 secret Velmora-8605";
// The time for a whole queue, not for one line: most lines wait for the prompt of the line before.
constexpr int kQueueTimeoutMs = 90000;

// What a test wants typed into the dialog. An empty hostname or banner means "leave the dialog's
// own text", so an empty MOTD banner needs the separate flag clearMotd.
struct Fill
{
    QString hostname;           // empty: the default
    QString serial = QStringLiteral("DRVN-0001");
    QString location;
    QString loginBanner;        // empty: the default
    QString motdBanner;         // empty: as the dialog builds it
    bool clearMotd = false;     // no MOTD banner at all
    bool apply = true;
};

// Fills the dialog when it shows and presses "Apply to Switch" (or Cancel); both port
// options cleared, so the queue is short.
void answerDialog(WindowRig &r, const Fill &fill)
{
    // fill is captured by value because the handler runs later, when the dialog shows. Several
    // callers pass a temporary Fill(), which is gone by then.
    r.modal.on<OemInfoDialog>([fill](OemInfoDialog *d) {
        if (!fill.hostname.isEmpty())
            d->findChild<QLineEdit *>(QStringLiteral("hostnameEdit"))->setText(fill.hostname);
        // Serial and location are set in every case, so an empty location really empties the
        // field.
        d->findChild<QLineEdit *>(QStringLiteral("serialEdit"))->setText(fill.serial);
        d->findChild<QLineEdit *>(QStringLiteral("locationEdit"))->setText(fill.location);
        if (!fill.loginBanner.isEmpty())
            d->findChild<QPlainTextEdit *>(QStringLiteral("loginBannerEdit"))
                ->setPlainText(fill.loginBanner);
        if (!fill.motdBanner.isEmpty() || fill.clearMotd)
            d->findChild<QPlainTextEdit *>(QStringLiteral("motdBannerEdit"))
                ->setPlainText(fill.motdBanner);
        // entriesOf sets the same two options to false. If the two functions differed, the queue
        // worked out by the test would not match the lines the switch received.
        d->findChild<QCheckBox *>(QStringLiteral("gi13Check"))->setChecked(false);
        d->findChild<QCheckBox *>(QStringLiteral("descriptionsCheck"))->setChecked(false);
        auto *buttons = d->findChild<QDialogButtonBox *>();
        buttons->button(fill.apply ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        // A dialog that stays open after the click is closed here, or its event loop would go on
        // and the test would hang.
        if (d->isVisible())
            d->reject();
    });
}

// The entries the dialog above hands over.
OemInfo::Entries entriesOf(const Fill &fill)
{
    // These entries have to equal what the dialog produces from the same Fill, since the tests
    // build the expected queue from them and compare it with the real traffic.
    OemInfo::Entries e;
    e.hostname = OemInfo::defaultHostname();
    e.partNumber = OemInfo::defaultPartNumber();
    e.serial = fill.serial;
    e.domain = OemInfo::defaultDomain();
    e.contact = OemInfo::defaultContact();
    e.location = fill.location;
    // Three cases: a banner given in fill is taken as it is, clearMotd gives an empty one, and
    // otherwise the banner is built from part number and serial.
    e.motdBanner = fill.motdBanner.isEmpty() && !fill.clearMotd
        ? OemInfo::motdBanner(e.partNumber, e.serial)
        : fill.motdBanner;
    e.loginBanner = fill.loginBanner.isEmpty() ? OemInfo::defaultLoginBanner() : fill.loginBanner;
    e.convertGi13 = false;
    e.setDescriptions = false;
    return e;
}

// The bytes expected on the line for one command. Blanks at both ends go unless the command is
// raw, and only the codes 32 to 126 stay: " exit " becomes "exit", and a tab inside a line is
// dropped.
QByteArray wireForm(const SessionEngine::QueuedCmd &c)
{
    QByteArray out;
    for (const QChar ch : c.raw ? c.cmd : c.cmd.trimmed())
        if (ch.unicode() >= 32 && ch.unicode() <= 126)
            out.append(char(ch.unicode()));
    return out;
}

// True when the last line is a prompt and nothing but white space follows it. "Drovane(config)#"
// and "Switch> " match; "Password: " and "Switch#show clock" do not. Latin-1 turns each byte into
// one character, so odd bytes cannot upset the match.
bool endsWithPrompt(const QByteArray &sent)
{
    static const QRegularExpression prompt(
        QStringLiteral("(^|\\n)[A-Za-z0-9_.-]+(\\([^)]*\\))?[#>]\\s*$"));
    return prompt.match(QString::fromLatin1(sent)).hasMatch();
}

// Every line that waits went out only once the console showed its prompt after the line
// before (the banner lines go without waiting, and "banner ... ^" is answered by its
// "Enter TEXT message").
void checkPacing(const QList<TranscriptEntry> &log, const QList<SessionEngine::QueuedCmd> &queue)
{
    // The lines are looked up in the form they have on the wire, because the queue still holds
    // blanks and characters that are not sent.
    QList<QByteArray> wanted;
    for (const SessionEngine::QueuedCmd &c : queue)
        wanted.append(wireForm(c));
    const QList<double> stamps = stampsOf(receivedLines(log), wanted);
    // Every queued line must have been found, or stamps and queue would not share their indexes
    // below. A failed check here leaves only this function; the test counts as failed, but its
    // caller goes on.
    QCOMPARE(stamps.size(), queue.size());
    for (int i = 1; i < queue.size(); ++i) {
        const SessionEngine::QueuedCmd &before = queue.at(i - 1);
        // Three pairs have no prompt between them: a line that does not wait, a line after one
        // that did not wait, and the first line after "banner ...".
        if (queue.at(i).noWait || before.noWait || before.cmd.startsWith(QLatin1String("banner ")))
            continue;
        // What the console sent between the two lines has to end in a prompt. An echo alone, or
        // output still running, means the later line went out too early.
        const QByteArray between = sentBetween(log, stamps.at(i - 1), stamps.at(i));
        QVERIFY2(endsWithPrompt(between),
                 qPrintable(QStringLiteral("\"%1\" went out after \"%2\" without a prompt: %3")
                                .arg(queue.at(i).cmd, before.cmd,
                                     QString::fromLatin1(between.right(80)))));
    }
}

// The banner as the switch shows it: "a\nb" becomes "a\r\nb\r\n", with a line end after the last
// line too. The text is copied first because replace() changes the string it is called on.
QByteArray asPrinted(const QString &banner)
{
    return QString(banner).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// qWait keeps the event loop running, so the window and the console go on working between two
// looks; a plain sleep would stop them. The last look also catches a box that came during the
// final 50 ms.
bool waitForBox(WindowRig &r, ScriptedPrompter::Kind kind, const QString &title, int ms)
{
    QElapsedTimer t;
    t.start();
    while (r.boxes(kind, title).isEmpty() && t.elapsed() < ms)
        QTest::qWait(50);
    return !r.boxes(kind, title).isEmpty();
}

} // namespace

// Each test starts a window on a scripted switch, plants an answer for the dialog, triggers the
// menu action, and then judges the message boxes, the status line and the bytes on the wire. The
// answer has to be planted before the trigger, because the dialog is modal and holds the test
// until it closes. The transcript gives the order of the lines, received() and sent() the plain
// bytes.
class TestOemConsole : public QObject
{
    Q_OBJECT

private slots:
    void appliesLineByLineWithTheEnableSecret();
    void wrongSecretAbortsWithoutCompletion();
    void bannerLineAskingForAPasswordGetsNothing();
    void rejectedLineNamedAtTheEnd();
    void refusedValueWritesNothing_data();
    void refusedValueWritesNothing();
    void refusedBeforeAnythingIsTyped();
};

void TestOemConsole::appliesLineByLineWithTheEnableSecret()
{
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("enable-secret")));
    QVERIFY(r.waitForSession("Switch>"));
    // The session starts at "Switch>", so the queue has to get through the enable prompt with this
    // password.
    r.setEnablePassword(kEnable);
    Fill fill;
    fill.location = QStringLiteral("Server Room A");
    answerDialog(r, fill);
    r.action(kOemAction)->trigger();
    // The dialog has been closed by the time trigger() returns, so this needs no waiting.
    QCOMPARE(r.modal.handled, 1);
    QTRY_COMPARE(r.status(), QStringLiteral("Applying OEM information to switch..."));

    QVERIFY(waitForBox(r, ScriptedPrompter::Kind::Information, QStringLiteral("OEM Info Applied"),
                       kQueueTimeoutMs));
    QCOMPARE(r.prompter.lastCall().text,
             QStringLiteral("OEM information has been configured and saved to startup config."));
    QCOMPARE(r.status(), QStringLiteral("OEM information applied and saved."));
    // One box in the whole run: the success message, with no warning before it.
    QCOMPARE(r.prompter.calls().size(), 1);

    // The expected queue comes from the same function and the same values, not from a copied list,
    // so it follows changes to the command lines.
    const QList<SessionEngine::QueuedCmd> queue = OemInfo::commandQueue(
        entriesOf(fill), QStringLiteral("drovane-1"), QStringLiteral("Velmora-8605"));
    checkPacing(r.sw.transcript(), queue);
    // Location and serial number share one line. The closing "\r" shows that nothing was cut off
    // or added at its end.
    QVERIFY(r.sw.received().contains(
        "snmp-server location Server Room A, Drovane S/N: DRVN-0001\r"));
    QCOMPARE(r.sw.received().count(kEnable.toLatin1()), 1);
    // The switch needs the real password, so the wire carries it once in the clear. The checks
    // below make sure the terminal shows only the mask.
    QCOMPARE(r.sw.received().count(kAccountLine), 1);
    QTRY_VERIFY(r.terminalText().contains(
        QLatin1String("username drovane-1 privilege 15 secret ********")));
    QVERIFY(!r.terminalText().contains(QLatin1String("Velmora-8605")));
    QVERIFY(!r.sw.sent().contains("% Invalid"));

    // The switch holds the dialog's banners now.
    const qsizetype mark = r.sw.sent().size();
    r.typeLine(QStringLiteral("show banner motd"));
    // The prompt now reads "Drovane#", so this also shows that the new hostname took effect. The
    // banner must stand between the command and the next prompt, with nothing added.
    QVERIFY(r.sw.waitForSent("Drovane#show banner motd\r\n"
                             + asPrinted(OemInfo::motdBanner(QStringLiteral("DROVANE-111001"),
                                                             QStringLiteral("DRVN-0001")))
                             + "Drovane#"));
    r.typeLine(QStringLiteral("show banner login"));
    QVERIFY(r.sw.waitForSent("show banner login\r\n" + asPrinted(OemInfo::defaultLoginBanner())
                             + "Drovane#"));
    QVERIFY(r.sw.sent().size() > mark);
}

void TestOemConsole::wrongSecretAbortsWithoutCompletion()
{
    QTemporaryDir dir;
    WindowRig r;
    // With a single attempt the switch gives up after the first wrong password and does not ask
    // again.
    QVERIFY(r.start(ownScenario(dir, QStringLiteral("enable-secret"),
                                { { QStringLiteral("enable_attempts"), 1 } })));
    QVERIFY(r.waitForSession("Switch>"));
    r.setEnablePassword(QStringLiteral("Wrong-Secret9"));
    answerDialog(r, Fill());
    r.action(kOemAction)->trigger();

    QVERIFY(waitForBox(r, ScriptedPrompter::Kind::Warning, QStringLiteral("Authentication Failed"),
                       10000));
    QCOMPARE(r.prompter.lastCall().text,
             QStringLiteral("The enable password was rejected by the switch.\n\n"
                            "Please check the enable/secret password in the Credentials tab."));
    // The checks that follow are about things that must not happen. The wait gives a late box or a
    // late command the time to appear.
    QTest::qWait(600);
    QVERIFY(!r.engine()->isQueueActive());
    QVERIFY(r.boxes(ScriptedPrompter::Kind::Information, QStringLiteral("OEM Info Applied")).isEmpty());
    // The sequence has to stop at the enable step; configuration lines typed at "Switch>" would
    // only be rejected.
    QVERIFY(!r.sw.received().contains("configure terminal"));
    QCOMPARE(r.status(), QStringLiteral("Command sequence aborted \u2014 authentication failed."));
}

void TestOemConsole::bannerLineAskingForAPasswordGetsNothing()
{
    QTemporaryDir dir;
    WindowRig r;
    // No enable secret: "enable" goes straight to "#", no "Password:" follows it. The echo
    // comes a byte at a time, so the console's last line reads "Password:" for a while.
    QVERIFY(r.start(ownScenario(dir, QStringLiteral("default"),
                                { { QStringLiteral("start"), QStringLiteral("prompt") },
                                  { QStringLiteral("byte_delay_ms"),
                                    QJsonObject{ { QStringLiteral("echo"), 5 } } } })));
    QVERIFY(r.waitForSession("Switch>"));
    // The password is set although the switch never asks for it. Otherwise there would be nothing
    // to send by mistake, and the check below would prove nothing.
    r.setEnablePassword(kEnable);
    Fill fill;
    fill.clearMotd = true;
    // The second line starts with the very word a password prompt uses. At 5 ms a byte its echo
    // stands as "Password:" at the end of the console text before the rest follows.
    fill.loginBanner = QStringLiteral("Authorised personnel only.\nPassword: ask the shift lead");
    answerDialog(r, fill);
    r.action(kOemAction)->trigger();

    QVERIFY(waitForBox(r, ScriptedPrompter::Kind::Information, QStringLiteral("OEM Info Applied"),
                       kQueueTimeoutMs));
    // Not even once: an answer here would put the enable password into the banner text.
    QVERIFY(!r.sw.received().contains(kEnable.toLatin1()));
    checkPacing(r.sw.transcript(),
                OemInfo::commandQueue(entriesOf(fill), QStringLiteral("drovane-1"),
                                      QStringLiteral("Velmora-8605")));
    // The banner read back from the switch shows both lines unchanged, with nothing typed in
    // between.
    r.typeLine(QStringLiteral("show banner login"));
    QVERIFY(r.sw.waitForSent("show banner login\r\n" + asPrinted(fill.loginBanner) + "Drovane#"));
}

void TestOemConsole::rejectedLineNamedAtTheEnd()
{
    QTemporaryDir dir;
    WindowRig r;
    // The scripted switch rejects the line that starts with "snmp-server contact". The session
    // starts at "Switch#", so no enable password is needed on the way.
    QVERIFY(r.start(ownScenario(dir, QStringLiteral("privileged"),
                                { { QStringLiteral("config_reject"),
                                    QJsonArray{ QStringLiteral("snmp-server contact") } } })));
    QVERIFY(r.waitForSession("Switch#"));
    r.setEnablePassword(kEnable);
    answerDialog(r, Fill());
    r.action(kOemAction)->trigger();

    const QString title = QStringLiteral("Switch Reported an Error");
    QVERIFY(waitForBox(r, ScriptedPrompter::Kind::Warning, title, kQueueTimeoutMs));
    // The warning names the whole line with its value, not just the command, together with the
    // switch's own words.
    QCOMPARE(r.boxes(ScriptedPrompter::Kind::Warning, title).first().text,
             TimelineRunner::errorText(
                 QStringLiteral("snmp-server contact ") + OemInfo::defaultContact(),
                 QStringLiteral("% Invalid input detected at '^' marker.")));
    // The queue went on to its end all the same.
    QVERIFY(r.sw.received().contains("write memory\r"));
    // A success box could still follow the warning, so the test waits a little before it checks
    // that none came.
    QTest::qWait(300);
    QVERIFY(r.boxes(ScriptedPrompter::Kind::Information, QStringLiteral("OEM Info Applied")).isEmpty());
    QCOMPARE(r.status(), TimelineRunner::errorStatus());
}

// "entry" names the field that gets the value, while title and text are those of the warning
// expected for it. The other fields keep values that are accepted.
void TestOemConsole::refusedValueWritesNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("\"^\" in the login banner")
        << "login" << "Authorised only ^ here" << "Invalid Banner"
        << OemInfo::invalidBannerText(QStringLiteral("login"));
    // Typed, it would reach the switch as "Zrich".
    using kestrune::testkit::invalidValueText;
    QTest::newRow("umlaut in the location")
        << "location" << "Z\u00fcrich" << "Invalid Value"
        << invalidValueText("location", kestrune::testkit::outsideAscii());
    // A hostname is a single word on the command line, so "Drovane 7" would arrive as two.
    QTest::newRow("blank in the hostname") << "hostname" << "Drovane 7" << "Invalid Value"
                                           << invalidValueText("hostname", "a blank");
}

void TestOemConsole::refusedValueWritesNothing()
{
    QFETCH(QString, entry);
    QFETCH(QString, value);
    QFETCH(QString, title);
    QFETCH(QString, text);
    WindowRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.waitForSession("Switch#"));
    r.setEnablePassword(kEnable);
    // Taken before the dialog opens, so that the comparison at the end covers everything this
    // action might send.
    const QByteArray before = r.sw.received();
    // The choice below yields the field itself, so one assignment fills whichever was picked. A
    // name other than "login" or "location" ends up in the hostname.
    Fill fill;
    (entry == QLatin1String("login")      ? fill.loginBanner
     : entry == QLatin1String("location") ? fill.location
                                          : fill.hostname) = value;
    answerDialog(r, fill);
    r.action(kOemAction)->trigger();
    QCOMPARE(r.modal.handled, 1);
    // Exactly one box: a refused value must not be followed by a second warning or a success
    // message.
    QCOMPARE(r.prompter.calls().size(), 1);
    QCOMPARE(r.prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, title);
    QCOMPARE(r.prompter.lastCall().text, text);
    QTest::qWait(300);
    // Equal to the snapshot, so not even "enable" or an empty line was typed.
    QCOMPARE(r.sw.received(), before);
    QVERIFY(!r.engine()->isQueueActive());
}

void TestOemConsole::refusedBeforeAnythingIsTyped()
{
    {
        WindowRig r;
        r.startWindow();
        answerDialog(r, Fill());
        // The menu entry is greyed out while disconnected; the slot still checks.
        QVERIFY(!r.action(kOemAction)->isEnabled());
        // The slot is called by its name, since a disabled action does not fire. The call returns
        // false if no such slot exists, so renaming it shows up here.
        QVERIFY(QMetaObject::invokeMethod(r.w.get(), "onApplyOemInfo"));
        // The answer was planted all the same: a dialog that opened by mistake would be counted
        // and closed, not left waiting.
        QCOMPARE(r.modal.handled, 0);
        QCOMPARE(r.boxes(ScriptedPrompter::Kind::Warning, QStringLiteral("Not Connected")).size(), 1);
    }

    WindowRig r;
    QVERIFY(r.start(QStringLiteral("privileged")));
    QVERIFY(r.waitForSession("Switch#"));
    // One snapshot serves all the refusals below; the last line of the test compares against it.
    const QByteArray before = r.sw.received();

    // No enable password in the Credentials tab: after the dialog, nothing queued.
    answerDialog(r, Fill());
    r.action(kOemAction)->trigger();
    QCOMPARE(r.modal.handled, 1);
    QCOMPARE(r.boxes(ScriptedPrompter::Kind::Warning, QStringLiteral("Missing Enable Password"))
                 .first()
                 .text,
             QStringLiteral("Please set the enable/secret password in the Credentials tab "
                            "first.\n\nThe OEM setup requires privileged EXEC mode."));

    // An account name the switch would misread.
    r.setEnablePassword(kEnable);
    const QString key = QStringLiteral("Provisioning/")
        + QLatin1String(ProvisioningSettings::kAccountNameKey);
    // The name is written to the settings and then loaded into the form, past whatever checks the
    // form makes on typing. The blank would split it into two words on the account line.
    QSettings().setValue(key, QStringLiteral("drovane 1"));
    r.w->findChild<ProvisioningSettings *>()->load();
    answerDialog(r, Fill());
    r.action(kOemAction)->trigger();
    QTRY_COMPARE(r.boxes(ScriptedPrompter::Kind::Warning, QStringLiteral("Invalid Value")).size(), 1);
    QVERIFY(r.prompter.lastCall().text.contains(QLatin1String("account name")));
    // The settings outlive this window, so the key is removed and the form loaded again. Otherwise
    // the next step would start with the bad name.
    QSettings().remove(key);
    r.w->findChild<ProvisioningSettings *>()->load();

    // Another sequence running: no dialog at all.
    r.sw.setSilent(true);
    // The switch is silent, so "show clock" gets no prompt back and its sequence stays active
    // while the action is tried.
    r.engine()->enqueueCommands({ { QStringLiteral("show clock"), false } }, {});
    answerDialog(r, Fill());
    r.action(kOemAction)->trigger();
    // The dialogs above were counted as 1, so the count has to start anew with each answer
    // planted.
    QCOMPARE(r.modal.handled, 0);
    QCOMPARE(r.status(), TimelineRunner::busyText());
    // No answer will ever come from the silent switch, so the waiting sequence is ended by hand.
    r.engine()->clearCommandQueue();

    QTest::qWait(300);
    // The only new bytes are the test's own command. None of the refusals since the snapshot sent
    // anything.
    QCOMPARE(r.sw.received(), before + "show clock\r");
}

KESTRUNE_TEST_MAIN(TestOemConsole)
#include "tst_oemconsole.moc"
