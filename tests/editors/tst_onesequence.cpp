// The editors and configuration dialogs while one of the window's command sequences holds the
// console (the link says so): every writing action shows "Sequence Running" before any other
// box and writes nothing; a scheduled backup shot only says it was skipped, writes no file and
// comes again at the next interval; the syslog viewer's timer tick the same without a box.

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
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Console = kestrune::testkit::ConsoleLink;

std::unique_ptr<QDialog> makeDialog(const QString &kind, SerialManager *link)
{
    if (kind == QLatin1String("vlan"))
        return std::make_unique<VlanEditorDialog>(link);
    if (kind == QLatin1String("stp"))
        return std::make_unique<SpanningTreeDialog>(link);
    if (kind == QLatin1String("snmp"))
        return std::make_unique<SnmpConfigDialog>(link);
    if (kind == QLatin1String("syslog"))
        return std::make_unique<SyslogViewerDialog>(link);
    if (kind == QLatin1String("acl"))
        return std::make_unique<AclEditorDialog>(link);
    if (kind == QLatin1String("port security"))
        return std::make_unique<PortSecurityDialog>(link);
    if (kind == QLatin1String("802.1X"))
        return std::make_unique<Dot1xDialog>(link);
    if (kind == QLatin1String("firmware"))
        return std::make_unique<FirmwareUpdateDialog>(link);
    if (kind == QLatin1String("diff"))
        return std::make_unique<ConfigDiffDialog>(link);
    return std::make_unique<ConfigBackupDialog>(link);
}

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
    void scheduledShotSkipsAndComesAgain();
    void syslogTickSkipsWithoutABox();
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
    Console c;
    QVERIFY(c.open());
    bool running = true;
    c.link.setSequenceCheck([&running] { return running; });
    const QTemporaryDir folder;
    ScriptedPrompter prompter;
    std::unique_ptr<QDialog> d = makeDialog(dialog, &c.link);
    if (auto *server = d->findChild<QLineEdit *>(QStringLiteral("serverIpEdit")))
        server->setText(QStringLiteral("10.0.0.9"));
    if (auto *tftp = d->findChild<QLineEdit *>(QStringLiteral("tftpServerEdit")))
        tftp->setText(QStringLiteral("10.0.0.5"));
    if (auto *file = d->findChild<QLineEdit *>(QStringLiteral("tftpFileEdit")))
        file->setText(QStringLiteral("image.bin"));
    if (auto *backupFolder = d->findChild<QLineEdit *>(QStringLiteral("folderEdit")))
        backupFolder->setText(folder.path());
    const QString status = d->findChild<QLabel *>(QStringLiteral("statusLabel"))
        ? probe::statusLine(*d) : QString();
    probe::click(d.get(), button);
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Sequence Running"));
    QCOMPARE(prompter.lastCall().text, TimelineRunner::busyText());
    QCOMPARE(prompter.lastCall().parent, d.get());
    QCOMPARE(receivedBeforeMark(c), QByteArray());
    if (!status.isEmpty())
        QCOMPARE(probe::statusLine(*d), status);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void TestOneSequence::scheduledShotSkipsAndComesAgain()
{
    Console c;
    QVERIFY(c.open());
    bool running = true;
    c.link.setSequenceCheck([&running] { return running; });
    const QTemporaryDir folder;
    ScriptedPrompter prompter;
    ConfigBackupDialog d(&c.link);
    probe::child<QLineEdit>(d, "folderEdit")->setText(folder.path());
    probe::child<QCheckBox>(d, "enableScheduleCheck")->setChecked(true);
    probe::clickNamed(d, "applyScheduleButton");
    auto *timer = probe::child<QTimer>(d, "scheduleTimer");
    int shots = 0;
    connect(timer, &QTimer::timeout, this, [&] { ++shots; });
    timer->setInterval(30);

    QTRY_VERIFY(shots >= 2);
    QCOMPARE(probe::statusLine(d),
             QStringLiteral("Backup skipped: another command sequence is running."));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(prompter.calls().size(), 0);
    QCOMPARE(receivedBeforeMark(c), QByteArray());
    QVERIFY(timer->isActive());

    // The sequence has ended: the next shot writes its file and types its lines.
    running = false;
    QTRY_VERIFY(probe::statusLine(d).startsWith(QLatin1String("Scheduled backup: ")));
    timer->stop();
    QVERIFY(!QDir(folder.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(c.sw.waitForReceived("show running-config\nshow startup-config\n"));
    QCOMPARE(prompter.calls().size(), 0);
}

void TestOneSequence::syslogTickSkipsWithoutABox()
{
    Console c;
    QVERIFY(c.open());
    bool running = true;
    c.link.setSequenceCheck([&running] { return running; });
    ScriptedPrompter prompter;
    SyslogViewerDialog d(&c.link);
    auto *timer = probe::child<QTimer>(d, "autoRefreshTimer");
    probe::child<QCheckBox>(d, "autoRefreshCheck")->setChecked(true);
    int ticks = 0;
    connect(timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer->setInterval(30);

    QTRY_VERIFY(ticks >= 2);
    QCOMPARE(probe::statusLine(d),
             QStringLiteral("Refresh skipped: another command sequence is running."));
    QCOMPARE(prompter.calls().size(), 0);
    QCOMPARE(receivedBeforeMark(c), QByteArray());

    running = false;
    QTRY_COMPARE(probe::statusLine(d), QStringLiteral("Fetching syslog..."));
    timer->stop();
    QVERIFY(c.sw.waitForReceived("show logging\n"));
}

KESTRUNE_TEST_MAIN(TestOneSequence)
#include "tst_onesequence.moc"
