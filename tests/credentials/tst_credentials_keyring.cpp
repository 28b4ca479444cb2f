// The Credentials page with the program's own password store on a real Secret Service
// (gnome-keyring on a private bus): the entries secret-tool finds, the restart, and both
// migrations of older settings.

#include "credentialskit.h"

#include "console/credentialstab.h"
#include "common/secretstore.h"
#include "keyringpeer.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace credtest;
using kestrune::testkit::KeyringPeer;

namespace {

// The attributes of an entry as the keychain library files it: our key and service name.
QStringList entry(const char *key)
{
    // Alternates attribute names and values, the form in which both the clear command and lookup()
    // receive them.
    return { QStringLiteral("user"), QLatin1String(key), QStringLiteral("server"),
             QCoreApplication::applicationName() };
}

} // namespace

// Runs the page against one keyring that is started once and shared by all tests. Qt Test calls
// init() before each of them, so every test starts without settings files and without the two
// password entries, and none depends on what an earlier one stored.
class TestCredentialsKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void rememberSurvivesRestart();
    void base64PasswordsMoveIntoKeyring();
    void olderIdentityMovesIntoKeyring();
    void clearAllRemovesEntries();

private:
    QString found(const char *key, bool *present = nullptr) const;
    bool bothGone() const;

    KeyringPeer m_peer{ KeyringPeer::Mode::Unlocked };
};

void TestCredentialsKeyring::initTestCase()
{
    // The keyring's files go into this test's HOME, so the search below covers them too.
    QVERIFY2(m_peer.start(QDir::homePath()), qPrintable(m_peer.error()));
    // The program's default store: the desktop keyring through the keychain library.
    QVERIFY(qobject_cast<KeychainSecretStore *>(&SecretStore::instance()));
}

void TestCredentialsKeyring::cleanupTestCase()
{
    m_peer.stop();
}

void TestCredentialsKeyring::init()
{
    removeSettingsFiles();
    for (const char *key : { "Credentials/password", "Credentials/enablePassword" })
        m_peer.secretTool(QStringList{ QStringLiteral("clear") } + entry(key));
    // The outcome of the clear commands is not looked at; this check decides whether the test may
    // start.
    QVERIFY(bothGone());
}

QString TestCredentialsKeyring::found(const char *key, bool *present) const
{
    // Asks the keyring through the peer instead of the program's SecretStore, so the page's writes
    // are confirmed from outside.
    return m_peer.lookup(entry(key), present);
}

bool TestCredentialsKeyring::bothGone() const
{
    // Both start as true, so a lookup that left its flag untouched would count as an entry still
    // present.
    bool pw = true, en = true;
    found("Credentials/password", &pw);
    found("Credentials/enablePassword", &en);
    return !pw && !en;
}

void TestCredentialsKeyring::rememberSurvivesRestart()
{
    const QString user = QStringLiteral("Jürgen");
    const QString pw = QStringLiteral("Kr-Pw-8e1f-Ä");
    const QString en = QStringLiteral("Kr-En-5b2c-Ø");
    // Declared outside the block, so it outlives the first tab.
    ScriptedPrompter prompter;
    {
        // The restart is played within one process: this tab is destroyed at the end of the block,
        // and a new one must then restore the login from what was stored.
        CredentialsTab tab;
        const Page p = page(&tab);
        QVERIFY(p.complete());
        typeLogin(p, user, pw, en);
        p.remember->click();
        p.save->click();
        // Saving finishes later than the click, so the test polls for up to ten seconds until the
        // confirmation is recorded. Only then are the entries read.
        QTRY_COMPARE_WITH_TIMEOUT(prompter.calls().size(), 1, 10000);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Credentials Saved"));
        QCOMPARE(prompter.lastCall().text,
                 QStringLiteral("Credentials saved and will be remembered on restart."));
    }
    QCOMPARE(found("Credentials/password"), pw);
    QCOMPARE(found("Credentials/enablePassword"), en);
    // The passwords must not appear among the settings. QMap returns its keys sorted, so the
    // expected order does not depend on the order of writing.
    QCOMPARE(currentGroup().keys(), (QStringList{ "rememberCredentials", "username" }));
    // The search covers the keyring's own file, which must hold them encrypted only.
    QVERIFY(QFile::exists(QDir::homePath() + QStringLiteral("/.local/share/keyrings/login.keyring")));
    QCOMPARE(filesHolding({ pw, en }), QStringList());

    CredentialsTab restarted;
    QCOMPARE(restarted.username(), user);
    // The user name is there as soon as the tab is built, whereas the passwords are polled for
    // because they may arrive later.
    QTRY_COMPARE_WITH_TIMEOUT(restarted.password(), pw, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(restarted.enablePassword(), en, 10000);
}

void TestCredentialsKeyring::base64PasswordsMoveIntoKeyring()
{
    const QString pw = QStringLiteral("Kr-Legacy-Pw-17");
    const QString en = QStringLiteral("Kr-Legacy-En-18");
    // Must be in place before the tab is built, since the move starts with its construction. The
    // user name is encoded too: "legacy" is stored as "bGVnYWN5".
    writeCurrentGroup({ { "rememberCredentials", true },
                        { "username", base64("legacy") },
                        { "password", base64(pw) },
                        { "enablePassword", base64(en) } });
    CredentialsTab tab;
    // Read straight after construction, without waiting: the Base64 passwords must already have
    // left the settings, while the tab already offers them decoded.
    const auto group = currentGroup();
    QVERIFY(!group.contains("password"));
    QVERIFY(!group.contains("enablePassword"));
    QCOMPARE(tab.password(), pw);
    QCOMPARE(tab.enablePassword(), en);
    // The keyring is compared only after this wait, because the entries may be written after the
    // constructor has returned.
    QVERIFY(tab.waitForSave(10000));
    QCOMPARE(found("Credentials/password"), pw);
    QCOMPARE(found("Credentials/enablePassword"), en);
    QCOMPARE(filesHolding({ pw, en }), QStringList());
}

void TestCredentialsKeyring::olderIdentityMovesIntoKeyring()
{
    const QString pw = QStringLiteral("Kr-Older-Pw-27");
    const QString en = QStringLiteral("Kr-Older-En-28");
    writeOlderGroup({ { "rememberCredentials", true },
                      { "username", base64("older") },
                      { "password", base64(pw) },
                      { "enablePassword", base64(en) } });
    {
        CredentialsTab tab;
        QVERIFY(page(&tab).remember->isChecked());
        QCOMPARE(tab.username(), QStringLiteral("older"));
        QCOMPARE(tab.password(), pw);
        QVERIFY(tab.waitForSave(10000));
    }
    // The whole older group has to go, including the user name and the remember flag, not just the
    // passwords.
    QCOMPARE(olderGroup(), (QMap<QString, QVariant>()));
    QCOMPARE(found("Credentials/password"), pw);
    QCOMPARE(found("Credentials/enablePassword"), en);
    QCOMPARE(filesHolding({ pw, en }), QStringList());

    // With the older group empty, this second tab can no longer draw on it, so the login has to
    // come from where the first tab moved it.
    CredentialsTab restarted;
    QCOMPARE(restarted.username(), QStringLiteral("older"));
    QTRY_COMPARE_WITH_TIMEOUT(restarted.enablePassword(), en, 10000);
}

void TestCredentialsKeyring::clearAllRemovesEntries()
{
    ScriptedPrompter prompter;
    CredentialsTab tab;
    const Page p = page(&tab);
    typeLogin(p, QStringLiteral("clearme"), QStringLiteral("Kr-Clear-Pw"),
              QStringLiteral("Kr-Clear-En"));
    p.remember->click();
    p.save->click();
    QTRY_COMPARE_WITH_TIMEOUT(prompter.calls().size(), 1, 10000);
    // Proves that an entry existed; otherwise finding none after the clearing would show nothing.
    QCOMPARE(found("Credentials/password"), QStringLiteral("Kr-Clear-Pw"));

    p.clearAll->click();
    // Clearing brings up no prompt to poll for, so its end is awaited through the tab itself.
    QVERIFY(tab.waitForSave(10000));
    QVERIFY(bothGone());
    // The user name is gone as well; only the remember flag's key stays behind.
    QCOMPARE(currentGroup().keys(), QStringList{ "rememberCredentials" });
    // Still the one prompt from saving: Clear All added none.
    QCOMPARE(prompter.calls().size(), 1);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
KESTRUNE_TEST_MAIN(TestCredentialsKeyring)
#include "tst_credentials_keyring.moc"
