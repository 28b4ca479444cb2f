// The editors and configuration dialogs while one of the window's command sequences holds the
// console (the link says so): every writing action shows "Sequence Running" before any other
// box and writes nothing; a scheduled backup shot and the syslog viewer's auto-refresh only
// say in their status line that they skipped the turn, and go out at the next one after it.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "switchconsole.h"
#include "testmain.h"

#include "configmgmt/configbackupdialog.h"
#include "configmgmt/configdiffdialog.h"
#include "configmgmt/firmwareupdatedialog.h"
#include "console/serialmanager.h"
#include "console/timelinerunner.h"
#include "editors/acleditordialog.h"
#include "editors/dot1xdialog.h"
#include "editors/portsecuritydialog.h"
#include "editors/snmpconfigdialog.h"
#include "editors/spanningtreedialog.h"
#include "editors/syslogviewerdialog.h"
#include "editors/vlaneditordialog.h"

#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Console = kestrune::testkit::ConsoleLink;

template <typename T>
std::unique_ptr<QDialog> make(SerialManager *link)
{
    return std::make_unique<T>(link);
}

std::unique_ptr<QDialog> makeDialog(const QString &kind, SerialManager *link)
{
    using Factory = std::unique_ptr<QDialog> (*)(SerialManager *);
    static const QHash<QString, Factory> factories = {
        { "vlan", &make<VlanEditorDialog> },       { "stp", &make<SpanningTreeDialog> },
        { "snmp", &make<SnmpConfigDialog> },       { "syslog", &make<SyslogViewerDialog> },
        { "acl", &make<AclEditorDialog> },         { "port security", &make<PortSecurityDialog> },
        { "802.1X", &make<Dot1xDialog> },          { "firmware", &make<FirmwareUpdateDialog> },
        { "diff", &make<ConfigDiffDialog> },       { "backup", &make<ConfigBackupDialog> },
    };
    return factories.value(kind)(link);
}

// One dialog on the scripted console, its link reporting a sequence while `running` is set,
// and a folder of its own for a backup.
struct Rig
{
    Console c;
    bool running = true;
    const QTemporaryDir folder;
    std::unique_ptr<QDialog> d;

    bool open(const QString &kind)
    {
        if (!c.open())
            return false;
        c.link.setSequenceCheck([this] { return running; });
        d = makeDialog(kind, &c.link);
        if (auto *backupFolder = d->findChild<QLineEdit *>(QStringLiteral("folderEdit")))
            backupFolder->setText(folder.path());
        return true;
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
};

// What the console received so far, once a marker written after it has arrived.
QByteArray receivedBeforeMark(Console &c)
{
    c.link.write(QByteArray("!mark\n"));
    if (!c.sw.waitForReceived("!mark\n"))
        return QByteArrayLiteral("<no mark>");
    QByteArray all = c.sw.received();
    all.chop(6);
    return all;
}

} // namespace

class TestOneSequence : public QObject
{
    Q_OBJECT

private slots:
    void actionRefused_data();
    void actionRefused();
    void timerTurnSkipped_data();
    void timerTurnSkipped();
};

void TestOneSequence::actionRefused_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    const struct
    {
        const char *dialog;
        QStringList buttons;
    } actions[] = {
        { "vlan", { "Refresh", "Apply Trunk Configuration", "Apply to Switch" } },
        { "stp", { "Refresh", "Set Root Primary", "Set Root Secondary", "Apply Global Settings",
                   "Apply Port Settings" } },
        { "snmp", { "Refresh Config", "Apply to Switch" } },
        { "syslog", { "Refresh Now", "Clear Log", "Configure Syslog Server",
                      "Apply Logging Configuration" } },
        { "acl", { "Refresh", "Apply ACL" } },
        { "port security", { "Refresh Status", "Clear Violation", "Show MAC Addresses",
                             "Apply Changes" } },
        { "802.1X", { "Refresh Status", "Show Statistics", "Enable 802.1X Globally",
                      "Apply Configuration" } },
        { "firmware", { "Check Version", "Start Firmware Upgrade", "Verify Image",
                        "Set Boot Variable" } },
        { "diff", { "Fetch Configurations" } },
        { "backup", { "Backup Now" } },
    };
    for (const auto &a : actions)
        for (const QString &b : a.buttons)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(a.dialog), b)))
                << QString::fromLatin1(a.dialog) << b;
}

// The fields an action checks hold good values, so only the sequence can stop it.
void TestOneSequence::actionRefused()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    Rig r;
    QVERIFY(r.open(dialog));
    QDialog *d = r.d.get();
    ScriptedPrompter prompter;
    if (auto *server = d->findChild<QLineEdit *>(QStringLiteral("serverIpEdit")))
        server->setText(QStringLiteral("10.0.0.9"));
    if (auto *tftp = d->findChild<QLineEdit *>(QStringLiteral("tftpServerEdit")))
        tftp->setText(QStringLiteral("10.0.0.5"));
    if (auto *file = d->findChild<QLineEdit *>(QStringLiteral("tftpFileEdit")))
        file->setText(QStringLiteral("image.bin"));
    const QString status = d->findChild<QLabel *>(QStringLiteral("statusLabel"))
        ? probe::statusLine(*d) : QString();
    probe::click(d, button);
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Sequence Running"));
    QCOMPARE(prompter.lastCall().text, TimelineRunner::busyText());
    QCOMPARE(prompter.lastCall().parent, d);
    QCOMPARE(receivedBeforeMark(r.c), QByteArray());
    if (!status.isEmpty())
        QCOMPARE(probe::statusLine(*d), status);
    QCOMPARE(r.files(), QStringList());
}

void TestOneSequence::timerTurnSkipped_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("check");      // switches the timer on
    QTest::addColumn<QString>("timer");
    QTest::addColumn<QString>("skipped");    // the status line of a skipped turn
    QTest::addColumn<QString>("resumed");    // how the status line of the next turn begins
    QTest::addColumn<QByteArray>("lines");
    QTest::newRow("scheduled backup")
        << "backup" << "enableScheduleCheck" << "scheduleTimer"
        << "Backup skipped: another command sequence is running." << "Scheduled backup: "
        << QByteArray("show running-config\nshow startup-config\n");
    QTest::newRow("syslog auto-refresh")
        << "syslog" << "autoRefreshCheck" << "autoRefreshTimer"
        << "Refresh skipped: another command sequence is running." << "Fetching syslog..."
        << QByteArray("show logging\n");
}

// A turn during the sequence writes nothing (for the backup no file either) and opens no
// box; the timer keeps running, and the first turn after the sequence goes out as usual.
void TestOneSequence::timerTurnSkipped()
{
    QFETCH(QString, dialog);
    QFETCH(QString, check);
    QFETCH(QString, timer);
    QFETCH(QString, skipped);
    QFETCH(QString, resumed);
    QFETCH(QByteArray, lines);
    Rig r;
    QVERIFY(r.open(dialog));
    QDialog *d = r.d.get();
    ScriptedPrompter prompter;
    const bool backup = dialog == QLatin1String("backup");
    d->findChild<QCheckBox *>(check)->setChecked(true);
    if (backup)
        probe::clickNamed(*d, "applyScheduleButton");
    auto *turns = d->findChild<QTimer *>(timer);
    QVERIFY(turns && turns->isActive());
    int shots = 0;
    connect(turns, &QTimer::timeout, this, [&] { ++shots; });
    turns->setInterval(30);

    QTRY_VERIFY(shots >= 2);
    QCOMPARE(probe::statusLine(*d), skipped);
    QCOMPARE(r.files(), QStringList());
    QCOMPARE(prompter.calls().size(), 0);
    QCOMPARE(receivedBeforeMark(r.c), QByteArray());
    QVERIFY(turns->isActive());

    r.running = false;
    QTRY_VERIFY(probe::statusLine(*d).startsWith(resumed));
    turns->stop();
    QVERIFY(r.c.sw.waitForReceived(lines));
    QCOMPARE(r.files().isEmpty(), !backup);
    QCOMPARE(prompter.calls().size(), 0);
}

KESTRUNE_TEST_MAIN(TestOneSequence)
#include "tst_onesequence.moc"
