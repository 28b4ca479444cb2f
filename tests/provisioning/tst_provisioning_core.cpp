// The provisioning settings without a window, over the in-memory password store: the one
// read call (held, failing, silent stores; flagged and unchanged secrets), values saved
// while the store refuses, the move of plain values out of the settings file, and the check
// of values typed into configuration lines.

#include "common/configvalue.h"
#include "common/provisioningsettings.h"
#include "common/secretstore.h"
#include "console/sessionengine.h"
#include "testmain.h"
#include "valuerefusal.h"

#include <QSettings>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using PS = ProvisioningSettings;

// The same string names a secret's entry in the password store and its older plain key in the
// settings file, so plainValuesLeaveTheFile can plant a value in the file and later look for it in
// the store under one name.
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

void writeKey(const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Provisioning/") + key, value);
    settings.sync();
}

// Collects what read() answers.
struct Reader
{
    int answers = 0;
    PS::ReadResult last;
    void ask(PS &settings, QObject *context)
    {
        // The callback keeps this, so a Reader has to stay alive until it was answered or until
        // the context given to read() is gone.
        settings.read(context, [this](const PS::ReadResult &r) {
            ++answers;
            last = r;
        });
    }
};

PS::Values defaults()
{
    return { PS::kDefaultAccountName, PS::kDefaultAccountPassword,
             PS::kDefaultReadOnlyCommunity, PS::kDefaultReadWriteCommunity };
}

QString valueOf(const PS::Values &v, PS::Secret s)
{
    // The last branch takes whatever is not one of the first two, so a further secret would be
    // read as the read-write community until it gets a branch of its own.
    return s == PS::AccountPassword     ? v.accountPassword
           : s == PS::ReadOnlyCommunity ? v.readOnlyCommunity
                                        : v.readWriteCommunity;
}

} // namespace

class TestProvisioningCore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readAnswersOnce_data();
    void readAnswersOnce();
    void savedWhileStoreFailsLastsTheSession();
    void secretEqualToDefaultDropsEntryAndFlag();
    void plainValuesLeaveTheFile_data();
    void plainValuesLeaveTheFile();
    void readerGoneGetsNoAnswer();

    void valueCheck_data();
    void valueCheck();

    void engineMasksRegisteredSources();

private:
    std::unique_ptr<MemorySecretStore> m_store;
};

// Qt Test runs this before each test function and each data row, so a row starts with no settings
// and an empty store, put in place before the test builds its ProvisioningSettings.
void TestProvisioningCore::init()
{
    QSettings().clear();
    m_store = std::make_unique<MemorySecretStore>();
    SecretStore::setInstance(m_store.get());
}

void TestProvisioningCore::cleanup()
{
    // The instance is a bare pointer to an object m_store owns, so it is withdrawn first; the
    // other way round it would point at a destroyed store in between.
    SecretStore::setInstance(nullptr);
    m_store.reset();
}

void TestProvisioningCore::readAnswersOnce_data()
{
    QTest::addColumn<QString>("store");      // normal, held, failing, silent
    QTest::addColumn<int>("flagged");        // the changed secret, -1 none
    QTest::addColumn<QString>("stored");     // its entry, empty: none
    QTest::addColumn<bool>("atOnce");        // answered inside the call
    QTest::addColumn<QString>("error");      // expected error text, empty: the values

    // No flag is set, so the defaults are known to be current and the answer has to come inside
    // the call, although this store would hold any job back.
    QTest::newRow("nothing changed, no store job") << "held" << -1 << "" << true << "";
    QTest::newRow("changed, stored") << "normal" << int(PS::ReadWriteCommunity) << "k-rw-77"
                                     << false << "";
    QTest::newRow("held until released") << "held" << int(PS::ReadOnlyCommunity) << "k-ro-held"
                                         << false << "";
    QTest::newRow("failing, unchanged: defaults") << "failing" << -1 << "" << true << "";
    QTest::newRow("failing, changed: error")
        << "failing" << int(PS::ReadWriteCommunity) << "k-rw-fail" << false
        << PS::errorText(PS::ReadWriteCommunity);
    QTest::newRow("silent, changed: error at the bound")
        << "silent" << int(PS::AccountPassword) << "k-pw-silent" << false
        << QStringLiteral("The provisioning account password is kept in the password store, "
                          "which did not answer. Nothing was sent to the switch.");
    // The store works but has nothing under the name. That counts as an error, since the flag says
    // the default is no longer the right value.
    QTest::newRow("changed, entry missing: error")
        << "normal" << int(PS::ReadOnlyCommunity) << "" << false
        << QStringLiteral("The read-only community is kept in the password store, which did "
                          "not answer. Nothing was sent to the switch.");
}

void TestProvisioningCore::readAnswersOnce()
{
    QFETCH(QString, store);
    QFETCH(int, flagged);
    QFETCH(QString, stored);
    QFETCH(bool, atOnce);
    QFETCH(QString, error);

    if (flagged >= 0) {
        writeKey(PS::settingsKey(PS::Secret(flagged)) + QStringLiteral("Changed"), true);
        if (!stored.isEmpty())
            m_store->setSecret(entry(PS::Secret(flagged)), stored);
    }
    // A delay of -1 keeps answers back until releaseHeld(). The flagged held row calls it below;
    // the silent row does not, so its read ends at the 150 ms set next.
    if (store == QLatin1String("held") || store == QLatin1String("silent"))
        m_store->setResponseDelay(-1);
    if (store == QLatin1String("silent"))
        m_store->setTimeoutMs(150);
    m_store->setFailing(store == QLatin1String("failing"));

    PS settings;
    settings.load();
    QObject context;
    Reader reader;
    reader.ask(settings, &context);
    // The test has not let events run since ask(), so a count of 1 here means an answer from
    // inside the call and 0 means one still pending.
    QCOMPARE(reader.answers, atOnce ? 1 : 0);

    // The held row without a flag was already answered above and has nothing to release. For the
    // flagged one, 50 ms of event processing must not bring an answer before the release.
    if (store == QLatin1String("held") && flagged >= 0) {
        QTest::qWait(50);
        QCOMPARE(reader.answers, 0);
        m_store->releaseHeld();
    }
    QTRY_COMPARE_WITH_TIMEOUT(reader.answers, 1, 3000);
    QCOMPARE(reader.last.error, error);
    QCOMPARE(reader.last.ok, error.isEmpty());
    if (reader.last.ok) {
        PS::Values expected = defaults();
        const PS::Values got = reader.last.values;
        QCOMPARE(got.accountName, expected.accountName);
        // Just the flagged secret may differ from its default: in the row "held until released"
        // the read-only community has to be k-ro-held and the other two their defaults.
        for (int i = 0; i < PS::kSecretCount; ++i) {
            const PS::Secret s = PS::Secret(i);
            QCOMPARE(valueOf(got, s), i == flagged ? stored : valueOf(expected, s));
        }
    }
    // A second reader is answered at once, from what the first read brought.
    Reader again;
    again.ask(settings, &context);
    QCOMPARE(again.answers, 1);
    // An error is kept like a value: the second reader gets the same text without a new wait.
    QCOMPARE(again.last.error, error);
    QTest::qWait(20);
    QCOMPARE(reader.answers, 1);
}

// Two settings objects over one settings file stand for two runs. In the first, a value the store
// refused stays usable; in the second it is lost, and the flag alone tells that the default is
// wrong.
void TestProvisioningCore::savedWhileStoreFailsLastsTheSession()
{
    m_store->setFailing(true);
    {
        // The inner scope ends the first run: its object, and with it the value held in memory, is
        // gone before the second one loads.
        PS settings;
        settings.load();
        PS::Edit edit;
        edit.accountName = QStringLiteral("field-7");
        edit.secrets[PS::ReadOnlyCommunity] = QStringLiteral("k-session-ro");
        // Empty until the callback runs, which keeps a save still under way apart from one that
        // answered false.
        std::optional<bool> stored;
        settings.save(edit, nullptr, [&](bool ok) { stored = ok; });
        QTRY_VERIFY(stored.has_value());
        QVERIFY(!*stored);

        Reader reader;
        reader.ask(settings, nullptr);
        QCOMPARE(reader.answers, 1);
        QVERIFY(reader.last.ok);
        QCOMPARE(reader.last.values.accountName, QStringLiteral("field-7"));
        QCOMPARE(reader.last.values.readOnlyCommunity, QStringLiteral("k-session-ro"));
        QVERIFY(settings.knownSecrets().contains(QStringLiteral("k-session-ro")));
    }
    // Next run: the file says it was changed, the store does not have it: never "harbor".
    QVERIFY(!m_store->contains(entry(PS::ReadOnlyCommunity)));
    QCOMPARE(groupKeys(), (QStringList{ "accountName", "readOnlyCommunityChanged" }));
    m_store->setFailing(false);
    PS restarted;
    restarted.load();
    Reader reader;
    reader.ask(restarted, nullptr);
    QTRY_COMPARE(reader.answers, 1);
    QCOMPARE(reader.last.error, PS::errorText(PS::ReadOnlyCommunity));
    QVERIFY(!restarted.knownSecrets().contains(PS::kDefaultReadOnlyCommunity));
}

// Saving a secret with a new value and then with its default has to leave the file and the store
// as if it had not been changed. The read-write community shows that the second save removes
// nothing else.
void TestProvisioningCore::secretEqualToDefaultDropsEntryAndFlag()
{
    PS settings;
    settings.load();
    PS::Edit edit;
    edit.secrets[PS::AccountPassword] = QStringLiteral("k-pw-changed");
    edit.secrets[PS::ReadWriteCommunity] = QStringLiteral("k-rw-changed");
    std::optional<bool> stored;
    settings.save(edit, nullptr, [&](bool ok) { stored = ok; });
    QTRY_VERIFY(stored.has_value());
    QVERIFY(*stored);
    QCOMPARE(m_store->secret(entry(PS::AccountPassword)), QStringLiteral("k-pw-changed"));
    QCOMPARE(groupKeys(), (QStringList{ "accountPasswordChanged", "readWriteCommunityChanged" }));

    edit.accountName.clear();   // the default
    edit.secrets[PS::AccountPassword] = QString(PS::kDefaultAccountPassword);
    // An unset optional means no change, unlike the default's text one line up, which removes the
    // entry. So k-rw-changed has to survive this save.
    edit.secrets[PS::ReadWriteCommunity].reset();   // left as it is
    // Without this, the wait below would pass on the first save's answer.
    stored.reset();
    settings.save(edit, nullptr, [&](bool ok) { stored = ok; });
    QTRY_VERIFY(stored.has_value());
    QVERIFY(*stored);
    QCOMPARE(m_store->names(), QStringList{ entry(PS::ReadWriteCommunity) });
    QCOMPARE(groupKeys(), QStringList{ "readWriteCommunityChanged" });
    QCOMPARE(settings.secret(PS::AccountPassword)->value(), PS::kDefaultAccountPassword);
    QCOMPARE(settings.accountName(), PS::kDefaultAccountName);
}

void TestProvisioningCore::plainValuesLeaveTheFile_data()
{
    QTest::addColumn<bool>("failing");
    QTest::newRow("store answers") << false;
    QTest::newRow("store refuses") << true;
}

// Values of an older form under the secrets' own keys: out of the file at once, known for
// this run, flagged unless they are the default.
void TestProvisioningCore::plainValuesLeaveTheFile()
{
    QFETCH(bool, failing);
    writeKey(QStringLiteral("readOnlyCommunity"), QStringLiteral("k-plain-ro"));
    writeKey(QStringLiteral("readWriteCommunity"), QString(PS::kDefaultReadWriteCommunity));
    m_store->setFailing(failing);

    PS settings;
    settings.load();
    // Synced at once: another reader of the file sees them gone before any store answer.
    QCOMPARE(groupKeys(), QStringList{ "readOnlyCommunityChanged" });
    Reader reader;
    reader.ask(settings, nullptr);
    QCOMPARE(reader.answers, 1);
    QCOMPARE(reader.last.values.readOnlyCommunity, QStringLiteral("k-plain-ro"));
    QCOMPARE(reader.last.values.readWriteCommunity, PS::kDefaultReadWriteCommunity);
    QVERIFY(settings.waitUntilIdle(3000));
    QCOMPARE(m_store->names(),
             failing ? QStringList() : QStringList{ entry(PS::ReadOnlyCommunity) });
    QCOMPARE(m_store->secret(entry(PS::ReadOnlyCommunity)),
             failing ? QString() : QStringLiteral("k-plain-ro"));
}

// The context decides whether a reader is still called. The Reader itself lives on past the
// context, so its count can show that no call came.
void TestProvisioningCore::readerGoneGetsNoAnswer()
{
    writeKey(QStringLiteral("accountPasswordChanged"), true);
    m_store->setSecret(entry(PS::AccountPassword), QStringLiteral("k-pw-late"));
    m_store->setResponseDelay(-1);
    PS settings;
    settings.load();
    Reader reader;
    {
        QObject context;
        reader.ask(settings, &context);
    }
    m_store->releaseHeld();
    QTest::qWait(20);
    QCOMPARE(reader.answers, 0);
    // Dropping the reader does not drop the read: the late answer still fills the settings.
    QCOMPARE(settings.secret(PS::AccountPassword)->value(), QStringLiteral("k-pw-late"));
}

void TestProvisioningCore::valueCheck_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<ConfigValue::Field>("field");
    QTest::addColumn<QString>("problem");

    using F = ConfigValue::Field;
    const QString ascii = QLatin1String(kestrune::testkit::outsideAscii());
    const QString question = QStringLiteral("a \"?\"");
    const QString blank = QStringLiteral("a blank");
    // Expected text for each kind of field and bad character; an empty one means the character is
    // allowed. So "ab?" is refused as one word and as free text but taken as a banner line, and
    // "Server Room" is refused as one word alone.
    const struct
    {
        const char *name;
        F field;
        QString question, accent, blank, tab;
    } kinds[] = {
        { "one word", F::OneWord, question, ascii, blank, ascii },
        { "free text", F::FreeText, question, ascii, QString(), ascii },
        { "banner line", F::BannerLine, QString(), ascii, QString(), ascii },
    };
    for (const auto &k : kinds) {
        const QByteArray name(k.name);
        QTest::newRow(name + ": plain") << "harbor-7_X.~!^" << k.field << "";
        QTest::newRow(name + ": question mark") << "ab?" << k.field << k.question;
        QTest::newRow(name + ": accented letter") << "Z\u00fcrich" << k.field << k.accent;
        QTest::newRow(name + ": blank") << "Server Room" << k.field << k.blank;
        QTest::newRow(name + ": tab") << "ab\tc" << k.field << k.tab;
    }
    QTest::newRow("line feed") << "ab\nend" << F::BannerLine << ascii;
    // 0x7f lies inside ASCII but is a control character, so it is refused with the same text as an
    // accented letter.
    QTest::newRow("delete") << QString("ab") + QChar(0x7f) << F::FreeText << ascii;
    QTest::newRow("outside ASCII wins over a blank") << "\u00e9 b?" << F::OneWord << ascii;
    // The blank comes first in the value, yet the question mark is reported: the kind of problem
    // decides, not its position.
    QTest::newRow("question mark wins over a blank") << "a ?" << F::OneWord << question;
}

void TestProvisioningCore::valueCheck()
{
    QFETCH(QString, value);
    QFETCH(ConfigValue::Field, field);
    QFETCH(QString, problem);
    QCOMPARE(ConfigValue::problem(value, field), problem);
    const QString text = ConfigValue::invalidValueText(QStringLiteral("read-only community"),
                                                       value, field);
    QCOMPARE(text, problem.isEmpty() ? QString()
                                     : kestrune::testkit::invalidValueText(
                                           QStringLiteral("read-only community"), problem));
}

// Sources are asked at every use, so a value changed later is masked; a removed source is not,
// and one list, longest first, holds them all with the login's.
void TestProvisioningCore::engineMasksRegisteredSources()
{
    SessionEngine engine(nullptr);
    engine.setCredentialsProvider([] { return SessionCredentials{ "admin", "harbor", "" }; });
    // harbor-7 starts with the login's harbor. If the shorter one were replaced first, the mask
    // would be followed by a readable "-7", so this pair tests the longest-first order.
    QStringList provisioning{ QStringLiteral("Velmora-8605"), QStringLiteral("harbor-7") };
    // Captured by reference, so the write to provisioning[0] below reaches the engine with no
    // further call.
    const int a = engine.addSecretSource([&] { return provisioning; });
    const int b = engine.addSecretSource([] { return QStringList{ "v3-auth-pw", "abc" }; });
    const QString m = SessionEngine::maskText();
    // abc stays readable although its source is registered: three characters are under the
    // engine's minimum length.
    QCOMPARE(engine.maskSecrets("secret Velmora-8605 community harbor-7 harbor auth v3-auth-pw abc"),
             "secret " + m + " community " + m + " " + m + " auth " + m + " abc");
    provisioning[0] = QStringLiteral("Kr-Prov-Pw-41");
    QCOMPARE(engine.maskSecrets("Velmora-8605 Kr-Prov-Pw-41"), "Velmora-8605 " + m);
    engine.removeSecretSource(b);
    QCOMPARE(engine.maskSecrets("v3-auth-pw Kr-Prov-Pw-41"), "v3-auth-pw " + m);
    engine.removeSecretSource(a);
    // With both sources removed, the login's password is still masked, as it comes from the
    // credentials provider.
    QCOMPARE(engine.maskSecrets("Kr-Prov-Pw-41 harbor"), "Kr-Prov-Pw-41 " + m);
}

KESTRUNE_TEST_MAIN(TestProvisioningCore)
#include "tst_provisioning_core.moc"
