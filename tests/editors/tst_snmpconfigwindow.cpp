// The SNMP agent editor opened from the main window over the in-memory password store: the
// communities it gets from the provisioning settings (also once the store answers late), the
// settings' warning instead of the dialog, and the v3 passwords masked in the terminal, the
// recording and the saved text while the scripted console echoes them, with the communities
// of the v1 and v2c trap receivers.

#include "app/mainwindow.h"
#include "common/provisioningsettings.h"
#include "common/secretstore.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/terminalwidget.h"
#include "editors/snmpagentconfig.h"
#include "editors/snmpconfigdialog.h"
#include "dialogprobe.h"
#include "programfiles.h"
#include "ptypair.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using kestrune::testkit::actionByText;
using kestrune::testkit::PtyPair;
using kestrune::testkit::readAll;
using kestrune::testkit::recordings;
using kestrune::testkit::ScriptedSwitch;
using PS = ProvisioningSettings;

namespace {

using probe::child;


void changeSecret(MemorySecretStore &store, PS::Secret s, const QString &value)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Provisioning/") + PS::settingsKey(s) + QStringLiteral("Changed"),
                      true);
    settings.sync();
    store.setSecret(QStringLiteral("Provisioning/") + PS::settingsKey(s), value);
}

// Chooses Tools > Network > SNMP Config... and runs fn on the editor once it is shown
// modally; returns whether it was shown, once it is gone. fn may close it; else it is closed.
bool throughEditor(MainWindow &w, const std::function<void(SnmpConfigDialog *)> &fn)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<SnmpConfigDialog *>(QApplication::activeModalWidget());
        if (!d || ran)
            return;
        ran = true;
        fn(d);
        if (d->isVisible())
            d->accept();
    });
    poll.start();
    QAction *open = actionByText(w, QStringLiteral("S&NMP Config..."));
    if (!open || !open->isEnabled())
        return false;
    open->trigger();   // returns when the editor has closed, or at once without one
    QTest::qWait(50);
    return ran && !QApplication::activeModalWidget();
}

void addReceiver(QWidget &d, const char *host, const char *version, const char *community)
{
    child<QLineEdit>(d, "trapHostEdit")->setText(QLatin1String(host));
    child<QComboBox>(d, "trapVersionCombo")->setCurrentText(QLatin1String(version));
    child<QLineEdit>(d, "trapCommunityEdit")->setText(QLatin1String(community));
    child<QPushButton>(d, "addReceiverButton")->click();
}

void addUser(QWidget &d, const char *name, const char *auth, const char *authPw,
             const char *priv, const char *privPw)
{
    child<QLineEdit>(d, "usernameEdit")->setText(QLatin1String(name));
    child<QLineEdit>(d, "groupEdit")->setText(QStringLiteral("ops"));
    child<QComboBox>(d, "authProtocolCombo")->setCurrentText(QLatin1String(auth));
    child<QLineEdit>(d, "authPasswordEdit")->setText(QLatin1String(authPw));
    child<QComboBox>(d, "privProtocolCombo")->setCurrentText(QLatin1String(priv));
    child<QLineEdit>(d, "privPasswordEdit")->setText(QLatin1String(privPw));
    child<QPushButton>(d, "addUserButton")->click();
}

} // namespace

class TestSnmpConfigWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void communitiesComeFromTheSettings();
    void unreadableSettingWarnsInsteadOfOpening();
    void passwordsStayOutOfTerminalRecordingAndSavedText();

private:
    std::unique_ptr<MemorySecretStore> m_store;
};

void TestSnmpConfigWindow::init()
{
    QSettings().clear();
    m_store = std::make_unique<MemorySecretStore>();
    SecretStore::setInstance(m_store.get());
}

void TestSnmpConfigWindow::cleanup()
{
    SecretStore::setInstance(nullptr);
    m_store.reset();
}

// Changed communities, answered late by the store: the editor waits for them; its help
// texts still name the default.
void TestSnmpConfigWindow::communitiesComeFromTheSettings()
{
    changeSecret(*m_store, PS::ReadOnlyCommunity, QStringLiteral("k-ro-live1"));
    changeSecret(*m_store, PS::ReadWriteCommunity, QStringLiteral("k-rw-live2"));
    m_store->setResponseDelay(300);
    ScriptedPrompter prompter;
    MainWindow w;
    bool checked = false;
    QVERIFY(throughEditor(w, [&](SnmpConfigDialog *d) {
        auto *table = child<QTableWidget>(*d, "communityTable");
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("k-ro-live1"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("k-rw-live2"));
        QCOMPARE(child<QTableWidget>(*d, "trapReceiverTable")->item(0, 3)->text(),
                 QStringLiteral("k-ro-live1"));
        QCOMPARE(child<QLineEdit>(*d, "trapCommunityEdit")->placeholderText(),
                 QStringLiteral("k-ro-live1"));
        child<QPushButton>(*d, "testButton")->click();
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Test SNMP"));
        QVERIFY(prompter.lastCall().text.contains(QStringLiteral("snmpwalk -v2c -c harbor <switch-ip> system")));
        QVERIFY(!prompter.lastCall().text.contains(QStringLiteral("k-ro-live1")));
        checked = true;
    }));
    QVERIFY(checked);
    QCOMPARE(prompter.calls().size(), 1);
}

void TestSnmpConfigWindow::unreadableSettingWarnsInsteadOfOpening()
{
    changeSecret(*m_store, PS::ReadOnlyCommunity, QStringLiteral("k-ro-kept"));
    m_store->setFailing(true);
    ScriptedPrompter prompter;
    MainWindow w;
    QVERIFY(!throughEditor(w, [](SnmpConfigDialog *) {}));
    QTRY_COMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Provisioning Settings"));
    QCOMPARE(prompter.lastCall().text, PS::errorText(PS::ReadOnlyCommunity));
    QVERIFY(w.findChildren<SnmpConfigDialog *>().isEmpty());
}

// The editor closes right after Apply: the echo that comes later is still masked, until
// the link disconnects. A password under the engine's four-character floor is not masked.
void TestSnmpConfigWindow::passwordsStayOutOfTerminalRecordingAndSavedText()
{
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch sw;
    ScriptedSwitch::Options o;
    o.scenario = QStringLiteral("privileged");
    QVERIFY2(sw.start(pty.firstPath(), o), qPrintable(sw.errorString()));
    ScriptedPrompter prompter;
    MainWindow w;
    auto *serial = w.findChild<SerialManager *>();
    serial->setPortName(pty.secondPath());
    QVERIFY(serial->connect());
    QVERIFY(sw.waitForSent("Switch#", 10000));

    QVERIFY(throughEditor(w, [&](SnmpConfigDialog *d) {
        addUser(*d, "adm", "SHA", "Kr-Auth-Pw-71", "AES-128", "Kr-Priv-Pw-93");
        addUser(*d, "low", "MD5", "k9x", "None", "");
        child<QLineEdit>(*d, "communityEdit")->setText(QStringLiteral("k-comm-5a"));
        child<QPushButton>(*d, "addCommunityButton")->click();
        addReceiver(*d, "10.1.1.1", "v2c", "trapsecret");
        addReceiver(*d, "10.1.1.2", "v1", "k-v1-trap");
        addReceiver(*d, "10.1.1.3", "v3", "trapuser");
        prompter.answer(QMessageBox::Yes);
        child<QPushButton>(*d, "applyButton")->click();
    }));
    QVERIFY(sw.waitForReceived("Kr-Auth-Pw-71 priv aes 128 Kr-Priv-Pw-93\n"));
    QVERIFY(sw.waitForReceived("snmp-server host 10.1.1.1 version 2c trapsecret\n"));
    QVERIFY(sw.waitForSent("end\r\nSwitch#", 15000));
    QTest::qWait(SessionEngine::HoldBackFlushMs + 200);
    QVERIFY(sw.sent().contains("Kr-Auth-Pw-71"));   // the echo did carry them

    const QTemporaryDir dir;
    const QString savedPath = dir.filePath(QStringLiteral("saved.log"));
    prompter.answerText(savedPath);
    actionByText(w, QStringLiteral("&Save Session Log..."))->trigger();
    const QString shown = w.findChild<TerminalWidget *>()->toPlainText();
    auto *engine = w.findChild<SessionEngine *>(QStringLiteral("sessionEngine"));
    QCOMPARE(engine->maskSecrets(QStringLiteral("Kr-Priv-Pw-93")), SessionEngine::maskText());
    serial->disconnect();   // closes the recording and ends the registration
    QCOMPARE(engine->maskSecrets(QStringLiteral("Kr-Priv-Pw-93 k-comm-5a")),
             QStringLiteral("Kr-Priv-Pw-93 k-comm-5a"));

    const struct
    {
        const char *what;
        QByteArray text;
    } outputs[] = { { "terminal", shown.toUtf8() },
                    { "saved text", readAll(savedPath) },
                    { "recording", recordings() } };
    for (const auto &out : outputs) {
        for (const char *secret : { "Kr-Auth-Pw-71", "Kr-Priv-Pw-93", "k-comm-5a", "harbor", "lantern",
                                    "trapsecret", "k-v1-trap" })
            QVERIFY2(!out.text.contains(secret),
                     qPrintable(QStringLiteral("%1 holds %2").arg(QLatin1String(out.what),
                                                                  QLatin1String(secret))));
        QVERIFY2(out.text.contains("snmp-server user adm ops v3 auth sha ******** priv aes 128 ********"),
                 out.what);
        // The default read-only community and the one added, both masked.
        QVERIFY2(out.text.count("snmp-server community ******** ro") >= 2, out.what);
        QVERIFY2(out.text.contains("snmp-server user low ops v3 auth md5 k9x"), out.what);
        // A v1 or v2c trap receiver's community is a password; a v3 receiver's user is not.
        QVERIFY2(out.text.contains("snmp-server host 10.1.1.1 version 2c ********"), out.what);
        QVERIFY2(out.text.contains("snmp-server host 10.1.1.2 version 1 ********"), out.what);
        QVERIFY2(out.text.contains("snmp-server host 10.1.1.3 version 3 trapuser"), out.what);
    }
}

KESTRUNE_TEST_MAIN(TestSnmpConfigWindow)
#include "tst_snmpconfigwindow.moc"
