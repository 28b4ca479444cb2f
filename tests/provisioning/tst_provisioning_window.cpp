// The provisioning settings in the main window over the in-memory password store: the three
// secrets masked in what the scripted console prints back, and the settings dialog reached
// through the Edit menu.

#include "app/mainwindow.h"
#include "common/provisioningsettings.h"
#include "common/provisioningsettingsdialog.h"
#include "common/secretstore.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/terminalwidget.h"
#include "programfiles.h"
#include "ptypair.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using kestrune::testkit::actionByText;
using kestrune::testkit::PtyPair;
using kestrune::testkit::readAll;
using kestrune::testkit::recordings;
using kestrune::testkit::ScriptedSwitch;
using PS = ProvisioningSettings;

namespace {


PS *settingsOf(MainWindow &w)
{
    // The settings are a child of the window and the same ones the dialog edits. Tests reach them
    // by object name; the result is null if no such child exists.
    return w.findChild<PS *>(QStringLiteral("provisioningSettings"));
}

QString entry(PS::Secret s)
{
    return QStringLiteral("Provisioning/") + PS::settingsKey(s);
}

QStringList groupKeys()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Provisioning"));
    return settings.childKeys();
}

// Marks a secret as changed without giving its value, as the settings file has it between runs.
// Tests that need it call this before building the MainWindow, so the flag is there when the
// settings are loaded.
void flag(PS::Secret s)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Provisioning/") + PS::settingsKey(s)
                          + QStringLiteral("Changed"),
                      true);
    settings.sync();
}

QLineEdit *field(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}

QPushButton *okButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// Chooses Edit > Provisioning Settings... and runs fn on the dialog once it is shown
// modally; returns when the dialog is gone. fn ends it (OK, Cancel) or it is cancelled.
bool throughDialog(MainWindow &w, const std::function<void(ProvisioningSettingsDialog *)> &fn)
{
    bool ran = false;
    // The dialog is modal, so trigger() may not return until it is closed. The timer is then
    // served by the dialog's own event loop, which is how fn gets to run.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<ProvisioningSettingsDialog *>(QApplication::activeModalWidget());
        // fn may let events run, and the timer would then fire inside it; ran, set before the
        // call, keeps fn from starting twice.
        if (!d || ran)
            return;
        ran = true;
        fn(d);
        // Closes a dialog that fn left open, for instance after a refused value. It also covers a
        // failed QCOMPARE in fn, which returns from the lambda alone, before fn's own closing
        // step.
        if (d->isVisible())
            d->reject();
    });
    poll.start();
    QAction *open = actionByText(w, QStringLiteral("&Provisioning Settings..."));
    if (!open)
        return false;
    open->trigger();
    // The result tells that fn ran and that no modal window is left; it does not tell whether the
    // checks inside fn passed.
    return QTest::qWaitFor([&] { return ran && !QApplication::activeModalWidget(); }, 10000);
}

} // namespace

class TestProvisioningWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secretsStayOutOfTerminalRecordingAndSavedText();

    void dialogChecksBeforeSaving_data();
    void dialogChecksBeforeSaving();
    void failedReadShowsPlaceholderAndKeepsTheStoredSecret_data();
    void failedReadShowsPlaceholderAndKeepsTheStoredSecret();
    void refusedStoreKeepsValuesForTheSession();
    void dialogFieldsAndButtons();

private:
    std::unique_ptr<MemorySecretStore> m_store;
};

// Runs before each data row too, so a secret or flag set up by one row cannot reach the next. The
// store is in place before the test builds its window.
void TestProvisioningWindow::init()
{
    QSettings().clear();
    m_store = std::make_unique<MemorySecretStore>();
    SecretStore::setInstance(m_store.get());
}

void TestProvisioningWindow::cleanup()
{
    SecretStore::setInstance(nullptr);
    m_store.reset();
}

// The console prints the default account and communities, then changed ones, one byte per
// read. Each is masked while it is current; a 3-character community is too short to mask.
void TestProvisioningWindow::secretsStayOutOfTerminalRecordingAndSavedText()
{
    // The pair stands in for a serial line: the scripted switch opens the first end and
    // SerialManager the second, so the printed text reaches the terminal and the recording the way
    // a real session's would.
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch sw;
    ScriptedSwitch::Options o;
    o.scenario = QStringLiteral("provisioning-secrets");
    QVERIFY2(sw.start(pty.firstPath(), o), qPrintable(sw.errorString()));
    ScriptedPrompter prompter;
    auto w = std::make_unique<MainWindow>();
    // The scenario's login.
    w->findChild<QLineEdit *>(QStringLiteral("usernameEdit"))->setText(QStringLiteral("admin"));
    w->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))
        ->setText(QStringLiteral("Kestrune-Test1"));
    auto *serial = w->findChild<SerialManager *>();
    serial->setPortName(pty.secondPath());
    QVERIFY(serial->connect());
    QVERIFY(sw.waitForSent("terminal length 0\r\nSwitch#", 10000));

    auto type = [&](const char *line) {
        auto *input = w->findChild<QLineEdit *>(QStringLiteral("commandInput"));
        input->setText(QLatin1String(line));
        QTest::keyClick(input, Qt::Key_Return);
    };
    type("show running-config");
    // The first listing has to be out before the save below, since it prints the defaults, and
    // those stop being the current secrets once the new values are saved.
    QVERIFY(sw.waitForSent("RW\r\n!\r\nend\r\nSwitch#", 15000));

    PS::Edit edit;
    edit.accountName = QStringLiteral("field-ops");
    edit.secrets[PS::AccountPassword] = QStringLiteral("Kr-Prov-Pw-41");
    // Three characters, below the engine's minimum, so this community is expected in clear text at
    // the end while the other two secrets are masked.
    edit.secrets[PS::ReadOnlyCommunity] = QStringLiteral("k3x");
    edit.secrets[PS::ReadWriteCommunity] = QStringLiteral("k-rw-4c7a");
    std::optional<bool> stored;
    settingsOf(*w)->save(edit, w.get(), [&](bool ok) { stored = ok; });
    QTRY_VERIFY(stored.has_value());
    // The second listing prints the values just saved; masking them shows that the engine picks up
    // changed settings while the session is running.
    type("show startup-config");
    QVERIFY(sw.waitForSent("k-rw-4c7a RW\r\n!\r\nend\r\nSwitch#", 15000));
    // Waits longer than the engine holds text back, so that the end of the listing can reach the
    // terminal and the recording before they are compared.
    QTest::qWait(SessionEngine::HoldBackFlushMs + 200);

    // Each true adds 1, so this counts the one-byte pieces the switch sent. The floor of 300
    // guards what the test is about: secrets arrive cut apart, harbor as six pieces for example,
    // so masking has to work across reads.
    int singleBytes = 0;
    for (const auto &e : sw.transcript())
        singleBytes += !e.received && e.bytes.size() == 1;
    QVERIFY(singleBytes > 300);

    const QTemporaryDir dir;
    const QString savedPath = dir.filePath(QStringLiteral("saved.log"));
    prompter.answerText(savedPath);
    QAction *save = actionByText(*w, QStringLiteral("&Save Session Log..."));
    QVERIFY(save);
    save->trigger();
    const QString shown = w->findChild<TerminalWidget *>()->toPlainText();
    serial->disconnect();   // closes the recording

    const QByteArray mask = SessionEngine::maskText().toUtf8();
    const struct
    {
        const char *what;
        QByteArray text;
    } outputs[] = { { "terminal", shown.toUtf8() },
                    { "saved text", readAll(savedPath) },
                    { "recording", recordings() } };
    for (const auto &out : outputs) {
        for (const char *secret : { "Velmora-8605", "harbor", "lantern", "Kr-Prov-Pw-41",
                                    "k-rw-4c7a" })
            QVERIFY2(!out.text.contains(secret), qPrintable(QStringLiteral("%1 holds %2")
                                                                .arg(QLatin1String(out.what),
                                                                     QLatin1String(secret))));
        // The absence of secrets would also hold for an empty text. These lines have to be present
        // with the mask in place, which proves that the listing did come through.
        QVERIFY2(out.text.contains("username drovane-1 privilege 15 secret " + mask),
                 out.what);
        QVERIFY2(out.text.contains("snmp-server community " + mask + " RW"), out.what);
        QVERIFY2(out.text.contains("snmp-server community k3x RO"), out.what);
    }
}

void TestProvisioningWindow::dialogChecksBeforeSaving_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");   // empty: taken
    QTest::addColumn<QString>("saved");     // what the store then holds for the field

    const QString head = QStringLiteral("The %1 cannot be typed into the switch's "
                                        "configuration: it contains %2.\n\nChange it and try again.");
    QTest::newRow("blank in a community")
        << "readOnlyCommunityEdit" << "a b"
        << head.arg("read-only community", "a blank") << "";
    QTest::newRow("question mark")
        << "readWriteCommunityEdit" << "ab?"
        << head.arg("read-write community", "a \"?\"") << "";
    QTest::newRow("outside printable ASCII")
        << "readOnlyCommunityEdit" << "hårbor"
        << head.arg("read-only community", "a character outside printable ASCII") << "";
    QTest::newRow("blank in the account name")
        << "accountNameEdit" << "field ops" << head.arg("account name", "a blank") << "";
    QTest::newRow("question mark in the password")
        << "accountPasswordEdit" << "Kr?pw"
        << head.arg("provisioning account password", "a \"?\"") << "";
    // A password may hold a blank where a community may not, so this is saved as typed. It matches
    // the free text rule, under which a blank is fine and a question mark is not.
    QTest::newRow("blank in the password is taken")
        << "accountPasswordEdit" << "a b" << "" << "a b";
    // An empty field means the default here, not an empty community. The saved column is empty as
    // well, because a default gets no store entry.
    QTest::newRow("empty field saves the default")
        << "readWriteCommunityEdit" << "" << "" << "";
}

// The read-write community starts changed ("k-rw-old"), the rest at their defaults. A refused
// value keeps the dialog open and the store as it was.
void TestProvisioningWindow::dialogChecksBeforeSaving()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, saved);

    // A changed secret needs both the flag and the entry, and they are set before the window loads
    // them. Being there in each row, they also show whether a refused or unrelated save disturbs
    // another secret.
    flag(PS::ReadWriteCommunity);
    m_store->setSecret(entry(PS::ReadWriteCommunity), QStringLiteral("k-rw-old"));
    ScriptedPrompter prompter;
    MainWindow w;
    bool stillOpen = false;
    QVERIFY(throughDialog(w, [&](ProvisioningSettingsDialog *d) {
        QLineEdit *f = field(d, edit.toLatin1().constData());
        QCOMPARE(field(d, "readWriteCommunityEdit")->text(), QStringLiteral("k-rw-old"));
        // Deleting as a separate step matters for the row that types nothing: without it k-rw-old
        // would stay in the field.
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        QTest::keyClicks(f, typed);
        okButton(d)->click();
        // Read inside the callback, since throughDialog() cancels a dialog that is still open as
        // soon as this returns.
        stillOpen = d->isVisible();
    }));
    QCOMPARE(stillOpen, !refusal.isEmpty());
    QVERIFY(settingsOf(w)->waitUntilIdle(3000));
    if (!refusal.isEmpty()) {
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Value"));
        QCOMPARE(prompter.lastCall().text, refusal);
        QCOMPARE(m_store->names(), QStringList{ entry(PS::ReadWriteCommunity) });
        QCOMPARE(m_store->secret(entry(PS::ReadWriteCommunity)), QStringLiteral("k-rw-old"));
        QCOMPARE(groupKeys(), QStringList{ "readWriteCommunityChanged" });
        return;
    }
    QCOMPARE(prompter.calls().size(), 0);
    // An accepted row with nothing in saved is the default one: k-rw-old has to be gone from the
    // store together with its flag, and the settings have to give the default again.
    if (saved.isEmpty()) {
        QCOMPARE(m_store->names(), QStringList());
        QCOMPARE(groupKeys(), QStringList());
        QCOMPARE(settingsOf(w)->secret(PS::ReadWriteCommunity)->value(),
                 PS::kDefaultReadWriteCommunity);
    } else {
        QCOMPARE(m_store->secret(entry(PS::AccountPassword)), saved);
        QCOMPARE(groupKeys(),
                 (QStringList{ "accountPasswordChanged", "readWriteCommunityChanged" }));
    }
}

void TestProvisioningWindow::failedReadShowsPlaceholderAndKeepsTheStoredSecret_data()
{
    // The store starts with k-ro-kept in each row. It ends with k-ro-new in the single case where
    // text is still in the field when OK is pressed.
    QTest::addColumn<QString>("typed");    // typed into the unread field
    QTest::addColumn<bool>("cleared");     // and erased again
    QTest::addColumn<bool>("ok");          // false: the dialog is closed
    QTest::addColumn<QString>("stored");   // the store's entry afterwards
    QTest::newRow("untouched") << "" << false << true << "k-ro-kept";
    QTest::newRow("typed and cleared") << "k-ro-new" << true << true << "k-ro-kept";
    QTest::newRow("typed and cleared, closed") << "k-ro-new" << true << false << "k-ro-kept";
    QTest::newRow("typed") << "k-ro-new" << false << true << "k-ro-new";
}

// An unread secret left empty is never saved, whatever was typed and erased meanwhile: its
// default would replace the changed secret in the store and on the switch.
void TestProvisioningWindow::failedReadShowsPlaceholderAndKeepsTheStoredSecret()
{
    QFETCH(QString, typed);
    QFETCH(bool, cleared);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    flag(PS::ReadOnlyCommunity);
    m_store->setSecret(entry(PS::ReadOnlyCommunity), QStringLiteral("k-ro-kept"));
    // The store fails while the window is built and the dialog opens, so the flagged community
    // ends up unread even though its entry exists.
    m_store->setFailing(true);
    ScriptedPrompter prompter;
    MainWindow w;
    QVERIFY(throughDialog(w, [&](ProvisioningSettingsDialog *d) {
        // The store answers again by now: OK must not write over what it holds.
        m_store->setFailing(false);
        QLineEdit *ro = field(d, "readOnlyCommunityEdit");
        QCOMPARE(ro->text(), QString());
        QCOMPARE(ro->placeholderText(), QStringLiteral("Not read from the password store"));
        QCOMPARE(field(d, "readWriteCommunityEdit")->text(), QStringLiteral("lantern"));
        QCOMPARE(field(d, "readWriteCommunityEdit")->placeholderText(), QString());
        QTest::keyClicks(ro, typed);
        if (cleared) {
            ro->selectAll();
            QTest::keyClick(ro, Qt::Key_Backspace);
            QCOMPARE(ro->text(), QString());
        }
        if (ok)
            okButton(d)->click();
    }));
    QVERIFY(settingsOf(w)->waitUntilIdle(3000));
    QCOMPARE(prompter.calls().size(), 0);
    QCOMPARE(m_store->secret(entry(PS::ReadOnlyCommunity)), stored);
    QCOMPARE(groupKeys(), QStringList{ "readOnlyCommunityChanged" });
    // The store working again does not by itself make the secret readable: after a dialog that
    // left it alone, the setting still counts as unreadable and does not turn into the default.
    if (stored == QLatin1String("k-ro-kept"))
        QCOMPARE(settingsOf(w)->secret(PS::ReadOnlyCommunity)->state(),
                 SecretSetting::State::Unreadable);
}

void TestProvisioningWindow::refusedStoreKeepsValuesForTheSession()
{
    ScriptedPrompter prompter;
    MainWindow w;
    m_store->setFailing(true);
    QVERIFY(throughDialog(w, [&](ProvisioningSettingsDialog *d) {
        QLineEdit *ro = field(d, "readOnlyCommunityEdit");
        ro->selectAll();
        QTest::keyClicks(ro, QStringLiteral("k-ro-session"));
        okButton(d)->click();
    }));
    QTRY_COMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Provisioning Settings"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("No password store answered: the changed values are kept for this "
                            "session only."));
    std::optional<PS::ReadResult> got;
    settingsOf(w)->read(&w, [&](const PS::ReadResult &r) { got = r; });
    // There is no wait here: the value is in memory, so read() has to call back before it returns.
    // Testing got first keeps the dereference valid if it did not.
    QVERIFY(got && got->ok);
    QCOMPARE(got->values.readOnlyCommunity, QStringLiteral("k-ro-session"));
}

void TestProvisioningWindow::dialogFieldsAndButtons()
{
    ScriptedPrompter prompter;
    MainWindow w;
    QVERIFY(throughDialog(w, [&](ProvisioningSettingsDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Provisioning Settings"));
        const char *secrets[] = { "accountPasswordEdit", "readOnlyCommunityEdit",
                                  "readWriteCommunityEdit" };
        QCOMPARE(field(d, "accountNameEdit")->text(), QStringLiteral("drovane-1"));
        QCOMPARE(field(d, "accountNameEdit")->echoMode(), QLineEdit::Normal);
        auto *show = d->findChild<QCheckBox *>(QStringLiteral("showSecretsCheck"));
        QCOMPARE(show->text(), QStringLiteral("Show secrets"));
        // The box is clicked when its state differs from the wanted one, so the passes cover
        // hidden, shown and hidden again.
        for (bool shown : { false, true, false }) {
            if (show->isChecked() != shown)
                show->click();
            for (const char *name : secrets)
                QCOMPARE(field(d, name)->echoMode(),
                         shown ? QLineEdit::Normal : QLineEdit::Password);
        }
        // The note's figure is the engine's own floor.
        auto *note = d->findChild<QLabel *>(QStringLiteral("shortSecretNote"));
        QCOMPARE(note->text(), QStringLiteral("Secrets shorter than %1 characters are not "
                                              "hidden in the terminal.")
                                   .arg(SessionEngine::MinSecretLength));

        QLineEdit *pw = field(d, "accountPasswordEdit");
        // Selecting first makes the typed text replace the default. Of the 70 characters typed,
        // the field keeps 64 and drops the last six.
        pw->selectAll();
        QTest::keyClicks(pw, QString(70, QLatin1Char('x')));
        QCOMPARE(pw->text().size(), 64);
        QLineEdit *name = field(d, "accountNameEdit");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("other"));
        // Changes the fields alone: both edits above are replaced by the defaults, and nothing is
        // saved by it, as the empty store and settings group at the end show.
        d->findChild<QPushButton *>(QStringLiteral("restoreDefaultsButton"))->click();
        QCOMPARE(pw->text(), QStringLiteral("Velmora-8605"));
        QCOMPARE(name->text(), QStringLiteral("drovane-1"));
        QCOMPARE(field(d, "readOnlyCommunityEdit")->text(), QStringLiteral("harbor"));
        pw->selectAll();
        QTest::keyClicks(pw, QStringLiteral("Kr-not-saved"));
        d->reject();
    }));
    QVERIFY(settingsOf(w)->waitUntilIdle(3000));
    QCOMPARE(m_store->names(), QStringList());
    QCOMPARE(groupKeys(), QStringList());
    QCOMPARE(settingsOf(w)->secret(PS::AccountPassword)->value(), PS::kDefaultAccountPassword);
}

KESTRUNE_TEST_MAIN(TestProvisioningWindow)
#include "tst_provisioning_window.moc"
