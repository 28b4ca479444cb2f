// The provisioning settings in the window with the desktop's password store on a real Secret
// Service (gnome-keyring on a private bus): built as tst_provisioning_keyring with an unlocked
// keyring, and as tst_provisioning_nokeyring with none, which refuses every write at once.

#include "credentialskit.h"

#include "app/mainwindow.h"
#include "common/provisioningsettings.h"
#include "common/secretstore.h"
#include "keyringpeer.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTest>

#include <memory>
#include <optional>

using kestrune::testkit::KeyringPeer;
using PS = ProvisioningSettings;

namespace {
#ifdef KESTRUNE_NO_KEYRING
// Fixed when the test is built. The tests compare with kMode wherever the outcome depends on the
// keyring.
constexpr KeyringPeer::Mode kMode = KeyringPeer::Mode::NoKeyring;
#else
constexpr KeyringPeer::Mode kMode = KeyringPeer::Mode::Unlocked;
#endif

// Attribute and value in turn, as the peer's clear and lookup take them. They must match what the
// program stores, or a lookup finds nothing.
QStringList entry(PS::Secret s)
{
    return { QStringLiteral("user"), QStringLiteral("Provisioning/") + PS::settingsKey(s),
             QStringLiteral("server"), QCoreApplication::applicationName() };
}

QStringList groupKeys()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Provisioning"));
    return settings.childKeys();
}

// Finds the window's own settings object by its object name, so the tests work on the instance the
// window uses.
PS *settingsOf(MainWindow &w)
{
    return w.findChild<PS *>(QStringLiteral("provisioningSettings"));
}

// What the window's one read call answers, waiting for it.
PS::ReadResult readAll(MainWindow &w)
{
    std::optional<PS::ReadResult> got;
    settingsOf(w)->read(&w, [&](const PS::ReadResult &r) { got = r; });
    // The wait runs the event loop, which the answer from a real service needs. After 10 seconds
    // an empty result is returned.
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 10000))
        return {};
    return *got;
}

} // namespace

class TestProvisioningKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void changedValuesSurviveRestart();
    void plainValueLeavesTheFileOnceTheWindowIsBuilt();

private:
    // One peer serves all tests of the program, so init() has to remove the entries between them.
    KeyringPeer m_peer{ kMode };
};

void TestProvisioningKeyring::initTestCase()
{
    QVERIFY2(m_peer.start(QDir::homePath()), qPrintable(m_peer.error()));
    // Makes sure the tests run against the desktop's store and not a substitute.
    QVERIFY(qobject_cast<KeychainSecretStore *>(&SecretStore::instance()));
}

void TestProvisioningKeyring::cleanupTestCase()
{
    m_peer.stop();
}

// File and keyring are cleared together: a flag left without its entry would turn a read into an
// error.
void TestProvisioningKeyring::init()
{
    credtest::removeSettingsFiles();
    for (int i = 0; i < PS::kSecretCount; ++i)
        m_peer.secretTool(QStringList{ QStringLiteral("clear") } + entry(PS::Secret(i)));
}

// Saves all four values in one window and reads them in a second. Without a keyring the save
// reports false, yet the flags are written all the same.
void TestProvisioningKeyring::changedValuesSurviveRestart()
{
    const QString name = QStringLiteral("field-service-3");
    const QStringList secrets = { QStringLiteral("Kr-Prov-Pw-41"), QStringLiteral("k-ro-9f2e"),
                                  QStringLiteral("k-rw-4c7a") };
    ScriptedPrompter prompter;
    {
        MainWindow w;
        const PS::ReadResult first = readAll(w);
        QVERIFY(first.ok);
        // The defaults are spelled out, so a change to one of the constants fails here.
        QCOMPARE(first.values.accountName, QStringLiteral("drovane-1"));
        QCOMPARE(first.values.accountPassword, QStringLiteral("Velmora-8605"));
        QCOMPARE(first.values.readOnlyCommunity, QStringLiteral("harbor"));
        QCOMPARE(first.values.readWriteCommunity, QStringLiteral("lantern"));

        PS::Edit edit;
        edit.accountName = name;
        for (int i = 0; i < PS::kSecretCount; ++i)
            edit.secrets[i] = secrets[i];
        std::optional<bool> stored;
        settingsOf(w)->save(edit, &w, [&](bool ok) { stored = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(stored.has_value(), 10000);
        QCOMPARE(*stored, kMode == KeyringPeer::Mode::Unlocked);
        QVERIFY(w.close());
    }
    QCOMPARE(groupKeys(), (QStringList{ "accountName", "accountPasswordChanged",
                                        "readOnlyCommunityChanged",
                                        "readWriteCommunityChanged" }));
    // The keyring's own file is searched too: it must hold them encrypted only.
    QCOMPARE(credtest::filesHolding(secrets), QStringList());

    // The first window is gone, so this one knows only what the file and the keyring kept.
    MainWindow restarted;
    const PS::ReadResult again = readAll(restarted);
    if (kMode == KeyringPeer::Mode::Unlocked) {
        // Looked up through the peer, past the program's own reading code.
        for (int i = 0; i < PS::kSecretCount; ++i)
            QCOMPARE(m_peer.lookup(entry(PS::Secret(i))), secrets[i]);
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(again.values.accountName, name);
        QCOMPARE(again.values.accountPassword, secrets[0]);
        QCOMPARE(again.values.readOnlyCommunity, secrets[1]);
        QCOMPARE(again.values.readWriteCommunity, secrets[2]);
    } else {
        // Changed but not stored: an error, never the defaults.
        QVERIFY(!again.ok);
        // All three secrets are flagged and missing; the error names the first, the account
        // password.
        QCOMPARE(again.error, PS::errorText(PS::AccountPassword));
    }
}

void TestProvisioningKeyring::plainValueLeavesTheFileOnceTheWindowIsBuilt()
{
    {
        // Written and synced before the window exists, as an older settings file would be.
        QSettings settings;
        settings.setValue(QStringLiteral("Provisioning/readOnlyCommunity"),
                          QStringLiteral("k-plain-ro-5"));
        settings.sync();
    }
    MainWindow w;
    // Building the window is enough; no read has been asked for yet.
    QCOMPARE(groupKeys(), QStringList{ "readOnlyCommunityChanged" });
    QCOMPARE(credtest::filesHolding({ QStringLiteral("k-plain-ro-5") }), QStringList());
    // Holds in both modes, as the value is kept in memory for this run.
    QCOMPARE(readAll(w).values.readOnlyCommunity, QStringLiteral("k-plain-ro-5"));
    // The move into the keyring has to end before the lookup; only then does "not found" mean
    // refused.
    QVERIFY(settingsOf(w)->waitUntilIdle(10000));
    bool found = false;
    const QString stored = m_peer.lookup(entry(PS::ReadOnlyCommunity), &found);
    QCOMPARE(found, kMode == KeyringPeer::Mode::Unlocked);
    if (found)
        QCOMPARE(stored, QStringLiteral("k-plain-ro-5"));
}

KESTRUNE_TEST_MAIN(TestProvisioningKeyring)
#include "tst_provisioning_keyring.moc"
