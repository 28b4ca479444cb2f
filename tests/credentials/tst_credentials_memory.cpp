// The Credentials page with the in-memory password store: what is remembered where, the
// restart, both migrations of older settings, store answers that come late or never, and
// the window's close.

#include "credentialskit.h"

#include "app/mainwindow.h"
#include "console/credentialstab.h"
#include "common/secretstore.h"
#include "filesizelimit.h"
#include "programfiles.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace credtest;
using kestrune::testkit::FileSizeLimit;
using kestrune::testkit::readAll;

namespace {

// The tests seed and read the store under these two names, so they have to equal the names the
// page itself uses; otherwise a seeded password would not show up in its field.
const QString kPasswordEntry = QStringLiteral("Credentials/password");
const QString kEnableEntry = QStringLiteral("Credentials/enablePassword");

// The three possible texts of the "Credentials Saved" box, compared in full, so a change of
// wording on the page has to be made here as well. The first needs a store that took the
// passwords, the second an unticked Remember box, the third a store that failed or stayed silent.
const QString kRemembered = QStringLiteral("Credentials saved and will be remembered on restart.");
const QString kSessionOnly = QStringLiteral("Credentials saved for this session only.");
const QString kNoStore = QStringLiteral("Credentials saved. The user name will be remembered on "
                                        "restart; the passwords are kept for this session only.");

// Counts the success boxes among all recorded calls. A critical box does not count, so a result of
// 0 shows that no success was claimed, even if the user was told something else.
int savedBoxes(const ScriptedPrompter &prompter)
{
    int n = 0;
    for (const ScriptedPrompter::Call &c : prompter.calls())
        if (c.kind == ScriptedPrompter::Kind::Information
            && c.title == QLatin1String("Credentials Saved"))
            ++n;
    return n;
}

} // namespace

// Each test seeds the settings file and the shared store, drives a page through its widgets, then
// checks the fields, the file, the store and the message boxes. A restart is played by destroying
// the first page at the end of an inner block and building a second one, so whatever the second
// shows has come from the file or the store. Checks that depend on a store answer use
// QTRY_COMPARE, which keeps the event loop running; plain QCOMPARE marks results that have to be
// there at once.
class TestCredentialsMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void rememberSurvivesRestart_data();
    void rememberSurvivesRestart();
    void sessionOnlySaveForgets();
    void unwritableSettingsFileIsReported_data();
    void unwritableSettingsFileIsReported();
    void clearAllKeepsRememberTicked();
    void fieldsLimitAndMasking();
    void quickActionsOnlySignal();

    void base64PasswordsLeaveTheFile_data();
    void base64PasswordsLeaveTheFile();
    void olderIdentityTakenOverOnce();
    void olderIdentityNotRemembering();

    void lateAnswerKeepsTypedPassword();
    void lateAnswerAfterPageIsGone();
    void saveBeforeStoreAnswersKeepsEntries();
    void noStoreAnswer_data();
    void noStoreAnswer();
    void unreadPasswordsKeptUnlessTyped_data();
    void unreadPasswordsKeptUnlessTyped();

    void closingWindowSaves_data();
    void closingWindowSaves();

private:
    // One store for the whole run. It outlives the pages, which are local to the tests, so entries
    // survive a page as they would a restart; init() keeps them from leaking into the next test.
    MemorySecretStore m_store;
};

void TestCredentialsMemory::initTestCase()
{
    SecretStore::setInstance(&m_store);
}

void TestCredentialsMemory::cleanupTestCase()
{
    // Taken out while m_store still exists, so that the instance does not go on pointing at a
    // destroyed member.
    SecretStore::setInstance(nullptr);
}

// Qt Test runs this before each test function and again before each data row, so a test can rely
// on no settings files, an empty store and prompt answers.
void TestCredentialsMemory::init()
{
    removeSettingsFiles();
    // Held jobs go before clear(): a row that ends with a silent store can leave writes waiting,
    // and one of those released after clear() would put its entry back into the emptied store.
    m_store.releaseHeld();
    m_store.clear();
    m_store.setResponseDelay(0);
    m_store.setFailing(false);
    // noStoreAnswer() shortens the timeout; without this line the tests after it would run with
    // the short one.
    m_store.setTimeoutMs(SecretStore::kDefaultTimeoutMs);
}

void TestCredentialsMemory::rememberSurvivesRestart_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("enable");
    QTest::newRow("ascii") << QStringLiteral("admin") << QStringLiteral("Pw-7f3a-Gh91")
                           << QStringLiteral("En-2c8d-Qz47");
    // Ł, € and the Cyrillic letters lie outside Latin-1, so a step that narrowed the text on its
    // way to the file or the store would change it and fail the comparison.
    QTest::newRow("non-ascii") << QStringLiteral("Jürgen Øster-Łukasz")
                               << QStringLiteral("Pässwört-€-9x") << QStringLiteral("Ёнабле-ß-4k");
}

void TestCredentialsMemory::rememberSurvivesRestart()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, enable);
    ScriptedPrompter prompter;
    {
        CredentialsTab tab;
        const Page p = page(&tab);
        QVERIFY(p.complete());
        typeLogin(p, user, password, enable);
        // With no settings files the box starts unticked, so a single click ticks it.
        p.remember->click();
        p.save->click();
        // The box may come after the click has returned, since its text depends on how the store
        // answered. lastCall() is read only once the box has been counted.
        QTRY_COMPARE(savedBoxes(prompter), 1);
        QCOMPARE(prompter.lastCall().text, kRemembered);
        QCOMPARE(tab.password(), password);
    }
    // The file holds the flag and the user name only; the passwords are in the store.
    const auto group = currentGroup();
    // QMap returns its keys sorted, so the expected list is in alphabetical order whatever order
    // the page wrote them in. Comparing the whole list also catches an extra key, such as a
    // password.
    QCOMPARE(group.keys(), (QStringList{ "rememberCredentials", "username" }));
    QCOMPARE(group.value("rememberCredentials").toBool(), true);
    QCOMPARE(group.value("username").toByteArray(), base64(user));
    QCOMPARE(m_store.secret(kPasswordEntry), password);
    QCOMPARE(m_store.secret(kEnableEntry), enable);
    QCOMPARE(filesHolding({ password, enable }), QStringList());

    CredentialsTab restarted;
    const Page p = page(&restarted);
    QCOMPARE(restarted.username(), user);   // at once, from the file
    QVERIFY(p.remember->isChecked());
    // Unlike the user name, the passwords come from the store and arrive through the event loop,
    // so they are waited for.
    QTRY_COMPARE(restarted.password(), password);
    QTRY_COMPARE(restarted.enablePassword(), enable);
}

// Starts from a remembered login, so the save has something to remove: both store entries and the
// user name in the file.
void TestCredentialsMemory::sessionOnlySaveForgets()
{
    m_store.setSecret(kPasswordEntry, QStringLiteral("old-pw"));
    m_store.setSecret(kEnableEntry, QStringLiteral("old-en"));
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("olduser") } });
    ScriptedPrompter prompter;
    {
        CredentialsTab tab;
        const Page p = page(&tab);
        QTRY_COMPARE(tab.password(), QStringLiteral("old-pw"));
        typeLogin(p, QStringLiteral("oper"), QStringLiteral("Sess-Pw-51"),
                  QStringLiteral("Sess-En-52"));
        // The page took the ticked state from the file, so this click unticks the box; the next
        // line makes sure of that.
        p.remember->click();
        QVERIFY(!p.remember->isChecked());
        p.save->click();
        // No waiting here: a session-only save reports before the click returns. The removal of
        // the store entries may take longer and is waited for below.
        QCOMPARE(savedBoxes(prompter), 1);
        QCOMPARE(prompter.lastCall().text, kSessionOnly);
        // The session engine goes on using them.
        QCOMPARE(tab.username(), QStringLiteral("oper"));
        QCOMPARE(tab.password(), QStringLiteral("Sess-Pw-51"));
        QCOMPARE(tab.enablePassword(), QStringLiteral("Sess-En-52"));
        QTRY_COMPARE(m_store.names(), QStringList());
    }
    const auto group = currentGroup();
    // The flag stays in the file as an explicit false, while the user name key is gone altogether.
    QCOMPARE(group.keys(), QStringList{ "rememberCredentials" });
    QCOMPARE(group.value("rememberCredentials").toBool(), false);

    CredentialsTab restarted;
    QVERIFY(!page(&restarted).remember->isChecked());
    // Gives a wrong answer from the store time to arrive. QTRY_COMPARE would not do for the checks
    // below, because the fields start empty and it would succeed at once.
    QTest::qWait(50);
    QCOMPARE(restarted.username(), QString());
    QCOMPARE(restarted.password(), QString());
    QCOMPARE(restarted.enablePassword(), QString());
}

void TestCredentialsMemory::unwritableSettingsFileIsReported_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("remembered") << true;
    QTest::newRow("session only") << false;
}

// The settings file cannot be written (a file-size limit, as a full disk): a critical box
// names it instead of "Credentials Saved"; the fields keep the texts.
void TestCredentialsMemory::unwritableSettingsFileIsReported()
{
    QFETCH(bool, remember);
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("olduser") } });
    const QString file = QSettings().fileName();
    const QByteArray before = readAll(file);
    // Proves that the seeded group really is in this file; otherwise the later comparison with the
    // old contents could match two empty reads.
    QVERIFY(before.contains("rememberCredentials"));
    ScriptedPrompter prompter;
    CredentialsTab tab;
    const Page p = page(&tab);
    typeLogin(p, QStringLiteral("oper"), QStringLiteral("Kr-Pw-61"), QString());
    // setChecked() instead of a click, because the box starts ticked from the file and the row
    // names the state wanted, not a change of it.
    p.remember->setChecked(remember);
    {
        // The limit holds for this block alone, around the click. The second save further down
        // needs it lifted, and the store is unaffected since it lives in memory.
        FileSizeLimit limit(8);
        QVERIFY(limit.isActive());
        p.save->click();
    }
    // A failed save has to leave the previous file whole, byte for byte, not cut short or emptied.
    QCOMPARE(readAll(file), before);
    QTRY_COMPARE(prompter.count(ScriptedPrompter::Kind::Critical), 1);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Save Error"));
    QVERIFY2(prompter.lastCall().text.contains(file), qPrintable(prompter.lastCall().text));
    // Leaves time for a success box that might follow the critical one before checking that there
    // is none.
    QTest::qWait(50);
    QCOMPARE(savedBoxes(prompter), 0);
    QCOMPARE(tab.username(), QStringLiteral("oper"));
    QCOMPARE(tab.password(), QStringLiteral("Kr-Pw-61"));

    // Once the file can be written, the save says so.
    p.save->click();
    QTRY_COMPARE(savedBoxes(prompter), 1);
    QCOMPARE(prompter.count(ScriptedPrompter::Kind::Critical), 1);
    // Lets the second save finish its work with the store before the page is destroyed.
    QVERIFY(tab.waitForSave());
}

// Clear All takes effect without Save: the click alone empties the fields, the store and the user
// name in the file, with no message box. Remember stays ticked, both on the page and after a
// restart.
void TestCredentialsMemory::clearAllKeepsRememberTicked()
{
    m_store.setSecret(kPasswordEntry, QStringLiteral("kept-pw"));
    m_store.setSecret(kEnableEntry, QStringLiteral("kept-en"));
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("keeper") } });
    ScriptedPrompter prompter;
    {
        CredentialsTab tab;
        const Page p = page(&tab);
        // Waits for the stored password to show first, so that the empty field below is the work
        // of the click and not of an answer still on its way.
        QTRY_COMPARE(tab.enablePassword(), QStringLiteral("kept-en"));
        p.clearAll->click();
        QCOMPARE(tab.username(), QString());
        QCOMPARE(tab.password(), QString());
        QCOMPARE(tab.enablePassword(), QString());
        QVERIFY(p.remember->isChecked());
        QTRY_COMPARE(m_store.names(), QStringList());
        QCOMPARE(prompter.calls().size(), 0);
    }
    QCOMPARE(currentGroup().keys(), QStringList{ "rememberCredentials" });

    CredentialsTab restarted;
    QVERIFY(page(&restarted).remember->isChecked());
    QTest::qWait(50);
    QCOMPARE(restarted.username(), QString());
    QCOMPARE(restarted.password(), QString());
}

void TestCredentialsMemory::fieldsLimitAndMasking()
{
    CredentialsTab tab;
    const Page p = page(&tab);
    // Each field gets 70 characters and keeps the first 64; the last 6 key presses have no effect.
    const QString longText(70, QLatin1Char('k'));
    typeLogin(p, longText, longText, longText);
    QCOMPARE(tab.username(), QString(64, QLatin1Char('k')));
    QCOMPARE(tab.password(), QString(64, QLatin1Char('k')));
    QCOMPARE(tab.enablePassword(), QString(64, QLatin1Char('k')));

    QCOMPARE(p.username->echoMode(), QLineEdit::Normal);
    QCOMPARE(p.password->echoMode(), QLineEdit::Password);
    QCOMPARE(p.enablePassword->echoMode(), QLineEdit::Password);
    // Show Passwords switches both password fields together and back again; the user name stays
    // readable throughout.
    p.showPasswords->click();
    QCOMPARE(p.password->echoMode(), QLineEdit::Normal);
    QCOMPARE(p.enablePassword->echoMode(), QLineEdit::Normal);
    p.showPasswords->click();
    QCOMPARE(p.password->echoMode(), QLineEdit::Password);
    QCOMPARE(p.enablePassword->echoMode(), QLineEdit::Password);
    QCOMPARE(p.username->echoMode(), QLineEdit::Normal);
}

// Each button emits its own signal once and nothing else. The counts are checked after both
// clicks, so a button wired to the other's signal would show.
void TestCredentialsMemory::quickActionsOnlySignal()
{
    ScriptedPrompter prompter;
    CredentialsTab tab;
    const Page p = page(&tab);
    QSignalSpy login(&tab, &CredentialsTab::loginRequested);
    QSignalSpy enable(&tab, &CredentialsTab::enableRequested);
    p.login->click();
    QCOMPARE(login.count(), 1);
    QCOMPARE(enable.count(), 0);
    p.enable->click();
    QCOMPARE(login.count(), 1);
    QCOMPARE(enable.count(), 1);
    QCOMPARE(prompter.calls().size(), 0);
}

void TestCredentialsMemory::base64PasswordsLeaveTheFile_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("remembering") << true;
    QTest::newRow("not remembering") << false;
}

// A current settings file that still holds Base64 passwords: they leave it whether or not Remember
// is set. The flag decides if they move to the store or are dropped.
void TestCredentialsMemory::base64PasswordsLeaveTheFile()
{
    QFETCH(bool, remember);
    const QString pw = QStringLiteral("Legacy-Pw-31");
    const QString en = QStringLiteral("Legacy-En-32");
    writeCurrentGroup({ { "rememberCredentials", remember },
                        { "username", base64("legacy") },
                        { "password", base64(pw) },
                        { "enablePassword", base64(en) } });

    // The constructor does the clean-up itself. The group is read straight afterwards, with no
    // event loop in between, so a removal put off until the store answers would fail here.
    CredentialsTab tab;
    // Right after the start the file holds neither password.
    const auto group = currentGroup();
    QVERIFY(!group.contains("password"));
    QVERIFY(!group.contains("enablePassword"));
    QCOMPARE(filesHolding({ pw, en }), QStringList());
    if (remember) {
        QCOMPARE(tab.username(), QStringLiteral("legacy"));
        // The passwords taken from the file show at once, without a round trip through the store;
        // their arrival in the store is waited for separately.
        QCOMPARE(tab.password(), pw);
        QCOMPARE(tab.enablePassword(), en);
        QTRY_COMPARE(m_store.secret(kPasswordEntry), pw);
        QTRY_COMPARE(m_store.secret(kEnableEntry), en);
    } else {
        QTest::qWait(50);
        QCOMPARE(tab.password(), QString());
        QCOMPARE(tab.enablePassword(), QString());
        QCOMPARE(m_store.names(), QStringList());
    }
}

void TestCredentialsMemory::olderIdentityTakenOverOnce()
{
    const QString pw = QStringLiteral("Older-Pw-41");
    const QString en = QStringLiteral("Older-En-42");
    const QString user = QStringLiteral("Ältere");
    writeOlderGroup({ { "rememberCredentials", true },
                      { "username", base64(user) },
                      { "password", base64(pw) },
                      { "enablePassword", base64(en) } });
    // A key outside the login group, to show that the takeover removes that group and not the
    // whole older file.
    writeOlderKey(QStringLiteral("Other/kept"), 7);
    {
        CredentialsTab first;
        QVERIFY(page(&first).remember->isChecked());
        QCOMPARE(first.username(), user);
        QTRY_COMPARE(first.password(), pw);
        QTRY_COMPARE(first.enablePassword(), en);
        // The first page has to stay alive until both passwords are in the store, so that the
        // checks after the block see a finished takeover.
        QTRY_COMPARE(m_store.secret(kPasswordEntry), pw);
        QTRY_COMPARE(m_store.secret(kEnableEntry), en);
    }
    QCOMPARE(olderGroup(), (QMap<QString, QVariant>()));
    QCOMPARE(olderKey(QStringLiteral("Other/kept")).toInt(), 7);   // only its login group goes
    const auto group = currentGroup();
    QCOMPARE(group.keys(), (QStringList{ "rememberCredentials", "username" }));
    QCOMPARE(group.value("username").toByteArray(), base64(user));
    QCOMPARE(filesHolding({ pw, en }), QStringList());

    // Later starts read only the current identity.
    writeOlderGroup({ { "rememberCredentials", true },
                      { "username", base64("someone-else") },
                      { "password", base64("Other-Pw") } });
    // The older group now names another user, but the current identity already has a login. The
    // second page shows that one, and the refilled older group is left untouched.
    CredentialsTab second;
    QCOMPARE(second.username(), user);
    QTRY_COMPARE(second.password(), pw);
    QCOMPARE(olderGroup().value("username").toByteArray(), base64("someone-else"));
}

// An older login with the flag off is not taken over: the page stays empty, the older group stays
// where it is, and no flag is written for the current identity.
void TestCredentialsMemory::olderIdentityNotRemembering()
{
    writeOlderGroup({ { "rememberCredentials", false }, { "username", base64("nobody") } });
    CredentialsTab tab;
    QVERIFY(!page(&tab).remember->isChecked());
    QCOMPARE(tab.username(), QString());
    QCOMPARE(olderGroup().value("username").toByteArray(), base64("nobody"));
    QVERIFY(!currentGroup().contains("rememberCredentials"));
}

void TestCredentialsMemory::lateAnswerKeepsTypedPassword()
{
    m_store.setSecret(kPasswordEntry, QStringLiteral("stored-pw"));
    m_store.setSecret(kEnableEntry, QStringLiteral("stored-en"));
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("late") } });
    // A delay of -1 holds the store's jobs until releaseHeld(), which lets the test type before
    // the answers come.
    m_store.setResponseDelay(-1);

    CredentialsTab tab;
    QCOMPARE(tab.username(), QStringLiteral("late"));   // the user name does not wait
    QCOMPARE(tab.password(), QString());
    type(page(&tab).password, QStringLiteral("typed"));
    m_store.releaseHeld();
    // The untouched field takes its stored password, which shows that answers are getting through;
    // the field typed into keeps its text.
    QTRY_COMPARE(tab.enablePassword(), QStringLiteral("stored-en"));
    QCOMPARE(tab.password(), QStringLiteral("typed"));
}

void TestCredentialsMemory::lateAnswerAfterPageIsGone()
{
    m_store.setSecret(kPasswordEntry, QStringLiteral("stored-pw"));
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("gone") } });
    m_store.setResponseDelay(-1);
    {
        MainWindow window;
        QVERIFY(window.findChild<CredentialsTab *>());
        // Both password reads must still be pending, or the window would be destroyed with nothing
        // outstanding and the test would prove nothing.
        QVERIFY(m_store.heldJobs() >= 2);
    }
    // The answers find nothing to call back into (the sanitizer build would object).
    m_store.releaseHeld();
    // Runs the event loop so that any answer queued for the destroyed page would be delivered now.
    QTest::qWait(20);
    QCOMPARE(m_store.secret(kPasswordEntry), QStringLiteral("stored-pw"));
}

void TestCredentialsMemory::saveBeforeStoreAnswersKeepsEntries()
{
    m_store.setSecret(kPasswordEntry, QStringLiteral("stored-pw"));
    m_store.setSecret(kEnableEntry, QStringLiteral("stored-en"));
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("quick") } });
    m_store.setResponseDelay(-1);
    ScriptedPrompter prompter;

    CredentialsTab tab;
    type(page(&tab).enablePassword, QStringLiteral("new-en"));
    page(&tab).save->click();
    m_store.releaseHeld();
    // The empty password field, still waiting for its entry, did not overwrite it.
    QCOMPARE(m_store.secret(kPasswordEntry), QStringLiteral("stored-pw"));
    // Needs no waiting: the held write has been carried out by the time releaseHeld() returns. The
    // box comes later and is waited for.
    QCOMPARE(m_store.secret(kEnableEntry), QStringLiteral("new-en"));
    QTRY_COMPARE(savedBoxes(prompter), 1);
    QCOMPARE(prompter.lastCall().text, kRemembered);
    // The password read was not dropped by the save: its answer still fills the empty field.
    QCOMPARE(tab.password(), QStringLiteral("stored-pw"));
    QCOMPARE(tab.enablePassword(), QStringLiteral("new-en"));
}

void TestCredentialsMemory::noStoreAnswer_data()
{
    QTest::addColumn<bool>("failing");
    QTest::newRow("silent store") << false;
    QTest::newRow("store answers with an error") << true;
}

// A silent store and one that reports errors must end alike: the user name is remembered, the
// passwords last for the session, and no file receives them as a substitute.
void TestCredentialsMemory::noStoreAnswer()
{
    QFETCH(bool, failing);
    if (failing)
        m_store.setFailing(true);
    else
        m_store.setResponseDelay(-1);
    // Ends the silent row's wait soon enough for QTRY_COMPARE, whose default limit is five
    // seconds. The 2000 given to waitForSave() leaves ample room above it.
    m_store.setTimeoutMs(300);
    const QString pw = QStringLiteral("NoStore-Pw-61");
    const QString en = QStringLiteral("NoStore-En-62");
    ScriptedPrompter prompter;
    {
        CredentialsTab tab;
        const Page p = page(&tab);
        typeLogin(p, QStringLiteral("nostore"), pw, en);
        p.remember->click();
        p.save->click();
        QTRY_COMPARE(savedBoxes(prompter), 1);
        QCOMPARE(prompter.lastCall().text, kNoStore);
        QCOMPARE(tab.password(), pw);   // still there for this session
        QVERIFY(tab.waitForSave(2000));
    }
    QCOMPARE(m_store.names(), QStringList());
    QCOMPARE(currentGroup().keys(), (QStringList{ "rememberCredentials", "username" }));
    QCOMPARE(filesHolding({ pw, en }), QStringList());

    CredentialsTab restarted;
    QCOMPARE(restarted.username(), QStringLiteral("nostore"));
    // Longer than the 300 ms timeout, so the restarted page has given up on its reads before the
    // fields are checked.
    QTest::qWait(400);
    QCOMPARE(restarted.password(), QString());
    QCOMPARE(restarted.enablePassword(), QString());
}

void TestCredentialsMemory::unreadPasswordsKeptUnlessTyped_data()
{
    QTest::addColumn<QString>("typed");    // typed into the password field
    QTest::addColumn<bool>("cleared");     // and erased again
    QTest::addColumn<bool>("closed");      // the window's save on closing, not the button
    QTest::addColumn<QString>("stored");   // the password's entry afterwards
    QTest::newRow("untouched, saved") << "" << false << false << "kept-pw";
    QTest::newRow("untouched, closed") << "" << false << true << "kept-pw";
    QTest::newRow("typed and cleared, saved") << "Typed-Pw-81" << true << false << "kept-pw";
    QTest::newRow("typed and cleared, closed") << "Typed-Pw-81" << true << true << "kept-pw";
    // The one row in which the entry changes: text left in the field replaces it. With the same
    // text typed and erased, the field is empty again and "kept-pw" stays.
    QTest::newRow("typed, saved") << "Typed-Pw-81" << false << false << "Typed-Pw-81";
}

// Passwords the store did not give back show empty; an empty field then never removes them.
void TestCredentialsMemory::unreadPasswordsKeptUnlessTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, cleared);
    QFETCH(bool, closed);
    QFETCH(QString, stored);
    m_store.setSecret(kPasswordEntry, QStringLiteral("kept-pw"));
    m_store.setSecret(kEnableEntry, QStringLiteral("kept-en"));
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("unread") } });
    m_store.setFailing(true);
    ScriptedPrompter prompter;
    {
        CredentialsTab tab;
        const Page p = page(&tab);
        QTest::qWait(100);   // both reads have failed
        // The store works again before the save, so an entry that survives was spared by the page
        // and not by a write that failed.
        m_store.setFailing(false);
        QCOMPARE(tab.password(), QString());
        type(p.password, typed);
        if (cleared) {
            // Erased with a real key press, as a user would, so the field has been edited although
            // it ends up empty.
            p.password->selectAll();
            QTest::keyClick(p.password, Qt::Key_Backspace);
            QCOMPARE(tab.password(), QString());
        }
        if (closed)
            tab.saveSettings();
        else
            p.save->click();
        // The entries are compared without waiting after the block, so the save has to be complete
        // before the page goes.
        QVERIFY(tab.waitForSave(2000));
    }
    QCOMPARE(m_store.secret(kPasswordEntry), stored);
    QCOMPARE(m_store.secret(kEnableEntry), QStringLiteral("kept-en"));
    QCOMPARE(currentGroup().value(QStringLiteral("rememberCredentials")).toBool(), true);
}

void TestCredentialsMemory::closingWindowSaves_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("ticked") << true;
    QTest::newRow("unticked") << false;
}

void TestCredentialsMemory::closingWindowSaves()
{
    QFETCH(bool, remember);
    m_store.setSecret(kPasswordEntry, QStringLiteral("before-pw"));
    m_store.setSecret(kEnableEntry, QStringLiteral("before-en"));
    writeCurrentGroup({ { "rememberCredentials", true }, { "username", base64("before") } });
    // Answers take a while: the close has to wait for them.
    m_store.setResponseDelay(200);
    ScriptedPrompter prompter;
    {
        MainWindow window;
        window.show();
        CredentialsTab *tab = window.findChild<CredentialsTab *>();
        QVERIFY(tab);
        const Page p = page(tab);
        // The reads are delayed as well. Waiting for them first makes this a close after a normal
        // load, with the old login on the page.
        QTRY_COMPARE(tab->enablePassword(), QStringLiteral("before-en"));
        typeLogin(p, QStringLiteral("closer"), QStringLiteral("Close-Pw-71"),
                  QStringLiteral("Close-En-72"));
        if (!remember)
            p.remember->click();
        QVERIFY(window.close());
        // The save on closing is silent, unlike the Save button, which reports its result in a
        // box.
        QCOMPARE(prompter.calls().size(), 0);
        // By the end of the close the store has the result.
        if (remember) {
            // Plain comparisons on purpose: no event loop runs after close() returns, so writes
            // merely started by it, each 200 ms away from completion, would not be seen here.
            QCOMPARE(m_store.secret(kPasswordEntry), QStringLiteral("Close-Pw-71"));
            QCOMPARE(m_store.secret(kEnableEntry), QStringLiteral("Close-En-72"));
        } else {
            // Unticked, the close removes the entries that were there before and does not store
            // the newly typed passwords.
            QCOMPARE(m_store.names(), QStringList());
        }
    }
    m_store.setResponseDelay(0);
    CredentialsTab restarted;
    if (remember) {
        QCOMPARE(restarted.username(), QStringLiteral("closer"));
        QTRY_COMPARE(restarted.password(), QStringLiteral("Close-Pw-71"));
    } else {
        QCOMPARE(restarted.username(), QString());
        QVERIFY(!page(&restarted).remember->isChecked());
    }
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file,
// so its generated code has to be compiled together with it.
KESTRUNE_TEST_MAIN(TestCredentialsMemory)
#include "tst_credentials_memory.moc"
