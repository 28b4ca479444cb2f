// The Credentials page and the window's close when the desktop's password store cannot take
// the passwords: a keyring daemon that never answers (built as tst_credentials_hanging) or one
// without a keyring that refuses at once (tst_credentials_nokeyring). Saving says the
// passwords cannot be remembered, closing still ends soon, and no password reaches a file.

#include "credentialskit.h"

#include "app/mainwindow.h"
#include "console/credentialstab.h"
#include "common/secretstore.h"
#include "keyringpeer.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace credtest;
using kestrune::testkit::KeyringPeer;

namespace {
#ifdef KESTRUNE_KEYRING_HANGING
constexpr KeyringPeer::Mode kMode = KeyringPeer::Mode::Hanging;
#else
constexpr KeyringPeer::Mode kMode = KeyringPeer::Mode::NoKeyring;
#endif
} // namespace

class TestCredentialsUnavailable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void saveSaysNothingIsRemembered();
    void closingEndsSoonAndRemembersNothing();
    void base64PasswordsStillLeaveTheFile();

private:
    KeyringPeer m_peer{ kMode };
};

void TestCredentialsUnavailable::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    QVERIFY(qobject_cast<KeychainSecretStore *>(&SecretStore::instance()));
}

void TestCredentialsUnavailable::cleanupTestCase()
{
    m_peer.stop();
}

void TestCredentialsUnavailable::init()
{
    removeSettingsFiles();
}

void TestCredentialsUnavailable::saveSaysNothingIsRemembered()
{
    const QString pw = QStringLiteral("Hang-Pw-81");
    const QString en = QStringLiteral("Hang-En-82");
    ScriptedPrompter prompter;
    CredentialsTab tab;
    const Page p = page(&tab);
    typeLogin(p, QStringLiteral("hung"), pw, en);
    p.remember->click();
    p.save->click();
    QTRY_COMPARE_WITH_TIMEOUT(prompter.calls().size(), 1, 15000);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Credentials Saved"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("Credentials saved. The user name will be remembered on restart; "
                            "the passwords are kept for this session only."));
    QCOMPARE(tab.password(), pw);
    QCOMPARE(currentGroup().keys(), (QStringList{ "rememberCredentials", "username" }));
    QCOMPARE(filesHolding({ pw, en }), QStringList());
}

void TestCredentialsUnavailable::closingEndsSoonAndRemembersNothing()
{
    const QString pw = QStringLiteral("Hang-Close-Pw-91");
    const QString en = QStringLiteral("Hang-Close-En-92");
    ScriptedPrompter prompter;
    {
        MainWindow window;
        window.show();
        CredentialsTab *tab = window.findChild<CredentialsTab *>();
        QVERIFY(tab);
        const Page p = page(tab);
        typeLogin(p, QStringLiteral("closer"), pw, en);
        p.remember->click();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(window.close());
        // A hang guard, not a speed figure: the close gives up on the store by itself.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }
    QCOMPARE(prompter.calls().size(), 0);
    QCOMPARE(currentGroup().keys(), (QStringList{ "rememberCredentials", "username" }));
    QCOMPARE(filesHolding({ pw, en }), QStringList());

    CredentialsTab restarted;
    QCOMPARE(restarted.username(), QStringLiteral("closer"));
    QTest::qWait(SecretStore::instance().timeoutMs() + 300);
    QCOMPARE(restarted.password(), QString());
    QCOMPARE(restarted.enablePassword(), QString());
}

void TestCredentialsUnavailable::base64PasswordsStillLeaveTheFile()
{
    const QString pw = QStringLiteral("Hang-Legacy-Pw-11");
    const QString en = QStringLiteral("Hang-Legacy-En-12");
    writeCurrentGroup({ { "rememberCredentials", true },
                        { "username", base64("legacy") },
                        { "password", base64(pw) },
                        { "enablePassword", base64(en) } });
    CredentialsTab tab;
    const auto group = currentGroup();
    QVERIFY(!group.contains("password"));
    QVERIFY(!group.contains("enablePassword"));
    // Usable for this session even though the store cannot take them.
    QCOMPARE(tab.password(), pw);
    QCOMPARE(tab.enablePassword(), en);
    if (kMode == KeyringPeer::Mode::Hanging)
        QVERIFY(!tab.waitForSave(500));   // the store has not answered
    QCOMPARE(filesHolding({ pw, en }), QStringList());
    QVERIFY(tab.waitForSave(CredentialsTab::kCloseWaitMs));   // it gave up within the bound
}

KESTRUNE_TEST_MAIN(TestCredentialsUnavailable)
#include "tst_credentials_unavailable.moc"
