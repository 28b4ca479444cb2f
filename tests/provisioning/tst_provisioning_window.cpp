// The provisioning settings in the main window over the in-memory password store: the three
// secrets masked in what the scripted console prints back, and the settings dialog reached
// through the Edit menu.

#include "app/mainwindow.h"
#include "common/provisioningsettings.h"
#include "common/secretstore.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/terminalwidget.h"
#include "ptypair.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using kestrune::testkit::PtyPair;
using kestrune::testkit::ScriptedSwitch;
using PS = ProvisioningSettings;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every recording in the logs folder, its time stamps taken off, so a secret split over
// reads would show again.
QByteArray recordings()
{
    const QDir logs(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                    + QStringLiteral("/logs"));
    QByteArray recorded;
    for (const QString &name : logs.entryList({ QStringLiteral("ie3300_*.log") }, QDir::Files)) {
        for (const QByteArray &line : readFile(logs.filePath(name)).split('\n')) {
            const qsizetype stamp = line.startsWith('[') ? line.indexOf("] ") : -1;
            recorded += stamp > 0 ? line.mid(stamp + 2) : line;
        }
    }
    return recorded;
}

QAction *action(MainWindow &w, const QString &text)
{
    for (QAction *a : w.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

PS *settingsOf(MainWindow &w)
{
    return w.findChild<PS *>(QStringLiteral("provisioningSettings"));
}

} // namespace

class TestProvisioningWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secretsStayOutOfTerminalRecordingAndSavedText();

private:
    std::unique_ptr<MemorySecretStore> m_store;
};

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
    QVERIFY(sw.waitForSent("RW\r\n!\r\nend\r\nSwitch#", 15000));

    PS::Edit edit;
    edit.accountName = QStringLiteral("field-ops");
    edit.secrets[PS::AccountPassword] = QStringLiteral("Kr-Prov-Pw-41");
    edit.secrets[PS::ReadOnlyCommunity] = QStringLiteral("k3x");
    edit.secrets[PS::ReadWriteCommunity] = QStringLiteral("k-rw-4c7a");
    std::optional<bool> stored;
    settingsOf(*w)->save(edit, w.get(), [&](bool ok) { stored = ok; });
    QTRY_VERIFY(stored.has_value());
    type("show startup-config");
    QVERIFY(sw.waitForSent("k-rw-4c7a RW\r\n!\r\nend\r\nSwitch#", 15000));
    QTest::qWait(SessionEngine::HoldBackFlushMs + 200);

    int singleBytes = 0;
    for (const auto &e : sw.transcript())
        singleBytes += !e.received && e.bytes.size() == 1;
    QVERIFY(singleBytes > 300);

    const QTemporaryDir dir;
    const QString savedPath = dir.filePath(QStringLiteral("saved.log"));
    prompter.answerText(savedPath);
    QAction *save = action(*w, QStringLiteral("&Save Session Log..."));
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
                    { "saved text", readFile(savedPath) },
                    { "recording", recordings() } };
    for (const auto &out : outputs) {
        for (const char *secret : { "Velmora-8605", "harbor", "lantern", "Kr-Prov-Pw-41",
                                    "k-rw-4c7a" })
            QVERIFY2(!out.text.contains(secret), qPrintable(QStringLiteral("%1 holds %2")
                                                                .arg(QLatin1String(out.what),
                                                                     QLatin1String(secret))));
        QVERIFY2(out.text.contains("username drovane-1 privilege 15 secret " + mask),
                 out.what);
        QVERIFY2(out.text.contains("snmp-server community " + mask + " RW"), out.what);
        QVERIFY2(out.text.contains("snmp-server community k3x RO"), out.what);
    }
}

KESTRUNE_TEST_MAIN(TestProvisioningWindow)
#include "tst_provisioning_window.moc"
