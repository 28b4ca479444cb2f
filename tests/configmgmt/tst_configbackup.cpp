// The scheduled-backup window: files written on demand and by its timer, the list, the
// settings, Delete and Restore on the listed folder, and boxes that never stack.
#include "consolerig.h"
#include "programfiles.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "configmgmt/configbackupdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace configmgmt_test;
using kestrune::testkit::readAll;

namespace {

// Matches the name from end to end: eight digits, an underscore and six digits before .txt. The
// stamp goes no finer than a second, so two backups made within the same second share one name.
const QRegularExpression kBackupName(QStringLiteral("^Drovane-Switch_config_\\d{8}_\\d{6}\\.txt$"));

// Takes the rows in display order, so a comparison with its result checks the sorting as well as
// the contents. The pointer from child() is used unchecked, so a renamed widget ends the run just
// after the "no child" warning.
QStringList listed(ConfigBackupDialog &d)
{
    QStringList out;
    auto *list = child<QListWidget>(&d, "backupList");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QString status(ConfigBackupDialog &d)
{
    return child<QLabel>(&d, "statusLabel")->text();
}

// Changes the text by program: QLineEdit emits textChanged for this, but neither textEdited nor
// editingFinished. Several tests rely on the list still showing the earlier folder afterwards.
void setFolder(ConfigBackupDialog &d, const QString &folder)
{
    child<QLineEdit>(&d, "folderEdit")->setText(folder);
}

// Has to run before a dialog is built, as the dialog takes its folder from this key when it opens.
// A change made through one QSettings object is visible at once to others in the same process.
void storeFolder(const QString &folder)
{
    QSettings().setValue(QStringLiteral("ConfigBackup/backupFolder"), folder);
}

// A failed QVERIFY here marks the test as failed but returns from this helper alone; the calling
// test carries on.
void touch(const QString &path, const QDateTime &modified)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("! kept\n");
    // The data must reach the file before its time is set. Bytes still buffered would be written
    // on close and would move the modification time to now, spoiling the order the list is checked
    // for.
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Gives regular files sorted by name, without hidden ones, and an empty list when the folder does
// not exist.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A prompter whose first warning stays open, as a real box does, running the event loop
// until release() is called; later boxes answer at once.
class HoldingPrompter : public ScriptedPrompter
{
public:
    // The base class records the call and picks the answer before the wait begins, so a test can
    // already count this box while it is open. The button chosen is returned once the loop ends.
    QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        const auto answer = ScriptedPrompter::warning(parent, title, text, buttons, defaultButton);
        if (!held) {
            // Set before the loop runs: a second warning raised from inside that loop must return
            // at once instead of entering the same loop again.
            held = true;
            // Ends the wait after 10 seconds if release() is not called, so a broken test fails
            // instead of hanging.
            QTimer guard;
            QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
            guard.start(10000);
            // Runs before exec(), so the hook may set up timers but must not call release()
            // directly: quitting a loop that is not yet running has no effect, and the wait would
            // then last until the guard fires.
            whileOpen();
            loop.exec();
        }
        return answer;
    }
    void release() { loop.quit(); }

    // Called once, for the held warning. The empty default is needed because calling an unset
    // std::function throws.
    std::function<void()> whileOpen = [] {};

private:
    bool held = false;
    QEventLoop loop;
};

} // namespace

// Qt Test calls the private slots in declaration order and runs init() before each test function
// and each data row. No test may therefore count on files or settings left by another; each _data
// slot supplies the rows for the slot of the same name.
class ConfigBackupTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void backupNowWritesTheFile_data();
    void backupNowWritesTheFile();
    void sameSecondAndMissingFolder();
    void listAndBrowse();
    void settingsRoundTrip();

    void deleteActsOnTheListedFolder_data();
    void deleteActsOnTheListedFolder();
    void deleteOfAFileRemovedMeanwhile();
    void restoreAndSelection();
    void failedWriteGivesTheErrorBox();

    void scheduleShotsWriteToTheConsole();
    void failingShotsNeverStackBoxes();

private:
    // Owns the current test's directory. Assigning a new one in init() deletes the previous
    // directory with its contents, so paths from an earlier test must not be kept.
    std::unique_ptr<QTemporaryDir> tmp;
};

// Dialogs save their settings when they are destroyed, so the store has to be emptied before each
// test, and before the folder is stored. The "backups" folder is named here but not created: tests
// that need files in it make it themselves, the others see how a missing folder is handled.
void ConfigBackupTest::init()
{
    QSettings().clear();
    tmp = std::make_unique<QTemporaryDir>();
    storeFolder(tmp->filePath(QStringLiteral("backups")));
}

// Each row pairs the two check boxes and the link with the lines expected after the file's header
// and the exact bytes expected at the console. With a link the file still holds a fixed line in
// place of the configuration, while the show commands go out on the wire.
void ConfigBackupTest::backupNowWritesTheFile_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("startup");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QByteArray>("console");

    const QString offline = QStringLiteral("! (Not connected - placeholder config)");
    const QString online = QStringLiteral("! (Config would be captured from serial response)");
    const QString run = QStringLiteral("!### RUNNING-CONFIG ###");
    const QString start = QStringLiteral("!### STARTUP-CONFIG ###");
    QTest::newRow("both offline") << true << true << false
                                  << QStringList{ run, offline, "!", start, offline } << QByteArray();
    // With both boxes clear a backup is still written, holding just the five header lines.
    QTest::newRow("neither offline") << false << false << false << QStringList() << QByteArray();
    QTest::newRow("both connected") << true << true << true
                                    << QStringList{ run, online, "!", start, online }
                                    << QByteArray("show running-config\nshow startup-config\n");
    // The "!" separator belongs to the running section: it is there even when no startup section
    // follows.
    QTest::newRow("running connected") << true << false << true << QStringList{ run, online, "!" }
                                       << QByteArray("show running-config\n");
    QTest::newRow("startup connected") << false << true << true << QStringList{ start, online }
                                       << QByteArray("show startup-config\n");
    QTest::newRow("neither connected") << false << false << true << QStringList() << QByteArray();
}

void ConfigBackupTest::backupNowWritesTheFile()
{
    QFETCH(bool, running);
    QFETCH(bool, startup);
    QFETCH(bool, connected);
    QFETCH(QStringList, sections);
    QFETCH(QByteArray, console);

    // Declared ahead of the dialog so that the link outlives it: locals are destroyed in reverse
    // order, and the dialog holds a pointer to rig.link.
    ConsoleRig rig;
    if (connected)
        QVERIFY(rig.open());
    ScriptedPrompter prompter;
    ConfigBackupDialog d(connected ? &rig.link : nullptr);
    child<QCheckBox>(&d, "includeRunningCheck")->setChecked(running);
    child<QCheckBox>(&d, "includeStartupCheck")->setChecked(startup);
    // The date line in the file has whole seconds, so it can read earlier than the click. With a
    // click at 5.7 s the stamp says 5 s; taking one second off moves the lower bound to 4.7 s and
    // the check holds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(&d, "backupNowButton");
    QCOMPARE(prompter.calls().size(), 0);

    const QString folder = tmp->filePath(QStringLiteral("backups"));
    const QStringList files = filesIn(folder);
    QCOMPARE(files.size(), 1);
    QVERIFY2(kBackupName.match(files[0]).hasMatch(), qPrintable(files[0]));
    QCOMPARE(status(d), QStringLiteral("Backup created: %1").arg(files[0]));
    QCOMPARE(listed(d), files);

    QFile file(QDir(folder).filePath(files[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith('\n'));
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    // The final newline makes split() return one empty string at the end, which is not a line of
    // the file. Without it "both offline" has 5 header lines and 5 section lines, 10 in all.
    lines.removeLast();
    QCOMPARE(lines.size(), 5 + sections.size());
    QCOMPARE(lines[0], QStringLiteral("! Drovane Configuration Backup"));
    QCOMPARE(lines[1], QStringLiteral("! Hostname: Drovane-Switch"));
    QVERIFY(lines[2].startsWith(QStringLiteral("! Date: ")));
    // Position 8 is the first character after "! Date: ".
    const QDateTime stamped = QDateTime::fromString(lines[2].mid(8), Qt::TextDate);
    QVERIFY2(stamped >= before && stamped <= QDateTime::currentDateTime(), qPrintable(lines[2]));
    QCOMPARE(lines[3], QStringLiteral("! Tool: Drovane-Tools by Talnor Systems"));
    QCOMPARE(lines[4], QStringLiteral("!"));
    QCOMPARE(lines.mid(5), sections);

    // The end mark sent by takeReceived() follows whatever the dialog wrote, so the comparison
    // also catches extra commands, and for "neither connected" it proves that nothing was sent.
    if (connected)
        QCOMPARE(rig.takeReceived(), console);
}

// Two backups in one second have the same name, so the second takes the place of the first and one
// file remains, without any box. The folder is two levels deep and missing, so the backup must
// also create the whole path.
void ConfigBackupTest::sameSecondAndMissingFolder()
{
    ScriptedPrompter prompter;
    const QString folder = tmp->filePath(QStringLiteral("new/deeper"));
    ConfigBackupDialog d(nullptr);
    setFolder(d, folder);
    // Both clicks inside one second: wait for the start of one if need be.
    while (QTime::currentTime().msec() > 700)
        QTest::qWait(20);
    click(&d, "backupNowButton");
    click(&d, "backupNowButton");
    QCOMPARE(prompter.calls().size(), 0);
    QCOMPARE(filesIn(folder).size(), 1);
    QCOMPARE(listed(d), filesIn(folder));
}

void ConfigBackupTest::listAndBrowse()
{
    const QString folder = tmp->filePath(QStringLiteral("picked"));
    // Creates the picked folder and, inside it, a directory whose name ends in .txt. The list must
    // leave that out although its name fits.
    QVERIFY(QDir().mkpath(folder + "/sub.txt"));
    const QDateTime base = QDateTime::currentDateTime().addDays(-2);
    touch(folder + "/a.txt", base);
    touch(folder + "/b.cfg", base.addSecs(3600));
    touch(folder + "/c.log", base.addSecs(7200));
    touch(folder + "/d.txt", base.addSecs(10800));

    ScriptedPrompter prompter;
    ConfigBackupDialog d(nullptr);
    QVERIFY(listed(d).isEmpty()); // the stored folder does not exist yet
    // The answer has to be set before the click, since the box is answered while click() is still
    // running. A cancelled choice leaves the field as it was.
    prompter.answerCancel();
    click(&d, "browseButton");
    QCOMPARE(child<QLineEdit>(&d, "folderEdit")->text(), tmp->filePath("backups"));
    prompter.answerText(folder);
    click(&d, "browseButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Directory);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Select Backup Folder"));
    QCOMPARE(prompter.lastCall().value, tmp->filePath("backups"));
    QCOMPARE(child<QLineEdit>(&d, "folderEdit")->text(), folder);
    // Newest first: d.txt is three hours after the base time, b.cfg one hour, a.txt none. The
    // two-hour-old step, c.log, is missing because of its extension, not its age.
    QCOMPARE(listed(d), QStringList({ "d.txt", "b.cfg", "a.txt" }));
}

// Follows the settings through three stages: values stored beforehand and read on opening, values
// saved by Apply, and values saved when the dialog is destroyed. The inner blocks matter, as their
// ends are what destroys the dialog.
void ConfigBackupTest::settingsRoundTrip()
{
    {
        QSettings s;
        s.setValue("ConfigBackup/enabled", true);
        s.setValue("ConfigBackup/interval", 5000);   // beyond the spin box: clamped
        s.setValue("ConfigBackup/includeRunning", false);
    }
    {
        ConfigBackupDialog d(nullptr);
        QVERIFY(child<QCheckBox>(&d, "enableScheduleCheck")->isChecked());
        QVERIFY(!child<QCheckBox>(&d, "includeRunningCheck")->isChecked());
        // This key was not stored, so the checked box shows the default.
        QVERIFY(child<QCheckBox>(&d, "includeStartupCheck")->isChecked());
        QCOMPARE(child<QSpinBox>(&d, "intervalSpin")->value(), 1440);
        QCOMPARE(child<QLabel>(&d, "nextBackupLabel")->text(),
                 QStringLiteral("Next backup: Not scheduled"));
        // A stored "enabled" ticks the box but does not start the timer; the schedule stays idle
        // after opening until Apply is clicked.
        QVERIFY(!child<QTimer>(&d, "scheduleTimer")->isActive());

        // Apply Schedule saves at once.
        child<QSpinBox>(&d, "intervalSpin")->setValue(30);
        child<QCheckBox>(&d, "enableScheduleCheck")->setChecked(false);
        click(&d, "applyScheduleButton");
        QCOMPARE(QSettings().value("ConfigBackup/interval").toInt(), 30);
        QCOMPARE(QSettings().value("ConfigBackup/enabled").toBool(), false);

        // Closing saves too, without Apply.
        setFolder(d, QStringLiteral("/srv/elsewhere"));
        child<QCheckBox>(&d, "includeRunningCheck")->setChecked(true);
        child<QCheckBox>(&d, "includeStartupCheck")->setChecked(false);
        // The edited folder is not yet in the store while the dialog lives, which shows that the
        // later value comes from closing and not from the edit itself.
        QCOMPARE(QSettings().value("ConfigBackup/backupFolder").toString(), tmp->filePath("backups"));
    }
    QSettings s;
    QCOMPARE(s.value("ConfigBackup/backupFolder").toString(), QStringLiteral("/srv/elsewhere"));
    QCOMPARE(s.value("ConfigBackup/includeRunning").toBool(), true);
    QCOMPARE(s.value("ConfigBackup/includeStartup").toBool(), false);
    // A fresh dialog must show what the earlier one left: the 30 minutes from Apply and the
    // cleared box from closing.
    ConfigBackupDialog again(nullptr);
    QCOMPARE(child<QSpinBox>(&again, "intervalSpin")->value(), 30);
    QVERIFY(!child<QCheckBox>(&again, "includeStartupCheck")->isChecked());
}

// A Backup Now that fails must not move Delete away from the folder the list shows.
void ConfigBackupTest::deleteActsOnTheListedFolder_data()
{
    // Two ways for Backup Now to fail with the field no longer naming the listed folder: no folder
    // at all, and a usable folder where the write breaks off.
    QTest::addColumn<bool>("emptyField");
    QTest::newRow("field emptied") << true;
    QTest::newRow("other folder typed, write fails") << false;
}

// Both folders hold a shared.txt, so a Delete that followed the field would remove the wrong file
// without any error. The listed copy is 60 seconds newer than older.txt, which puts it in row 0,
// the row selected below.
void ConfigBackupTest::deleteActsOnTheListedFolder()
{
    QFETCH(bool, emptyField);
    const QString listedFolder = tmp->filePath("backups");
    const QString otherFolder = tmp->filePath("other");
    QVERIFY(QDir().mkpath(listedFolder));
    QVERIFY(QDir().mkpath(otherFolder));
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    touch(listedFolder + "/shared.txt", base.addSecs(60));
    touch(listedFolder + "/older.txt", base);
    touch(otherFolder + "/shared.txt", base);

    ScriptedPrompter prompter;
    ConfigBackupDialog d(nullptr);
    QCOMPARE(listed(d), QStringList({ "shared.txt", "older.txt" }));
    child<QListWidget>(&d, "backupList")->setCurrentRow(0);

    if (emptyField) {
        setFolder(d, QString());
        click(&d, "backupNowButton");
        QCOMPARE(prompter.lastCall().title, QStringLiteral("No Folder"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Please select a backup folder first."));
    } else {
        setFolder(d, otherFolder);
        // The first header line alone is 30 characters, so 16 bytes are too few for any backup.
        // The limit lasts to the end of this block and must not cover the delete that follows.
        FileSizeLimit limit(16);
        QVERIFY(limit.isActive());
        click(&d, "backupNowButton");
    }
    if (!emptyField) {
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Critical);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Error"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Failed to create backup file."));
        QCOMPARE(filesIn(otherFolder), QStringList{ "shared.txt" }); // no truncated backup left
    }
    // A failure after a click is told by a box; the status line keeps its opening text.
    QCOMPARE(status(d), QStringLiteral("Ready"));

    prompter.answer(QMessageBox::Yes);
    click(&d, "deleteButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Question);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Confirm Delete"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Delete backup:\nshared.txt?"));
    QCOMPARE(status(d), QStringLiteral("Backup deleted"));
    QCOMPARE(filesIn(listedFolder), QStringList{ "older.txt" });
    // The file of the same name in the folder typed into the field must survive.
    QCOMPARE(filesIn(otherFolder), QStringList{ "shared.txt" });
}

// The file vanishes while its row is still shown. Answering No touches nothing, so the stale row
// stays; answering Yes makes the removal fail, which is reported in the status line, and the list
// is read again, dropping the row.
void ConfigBackupTest::deleteOfAFileRemovedMeanwhile()
{
    const QString folder = tmp->filePath("backups");
    QVERIFY(QDir().mkpath(folder));
    touch(folder + "/gone.txt", QDateTime::currentDateTime());
    touch(folder + "/stays.cfg", QDateTime::currentDateTime().addSecs(-60));
    ScriptedPrompter prompter;
    ConfigBackupDialog d(nullptr);
    child<QListWidget>(&d, "backupList")->setCurrentRow(0);
    QVERIFY(QFile::remove(folder + "/gone.txt"));

    prompter.answer(QMessageBox::No);
    click(&d, "deleteButton");
    QCOMPARE(status(d), QStringLiteral("Ready"));
    QCOMPARE(listed(d), QStringList({ "gone.txt", "stays.cfg" }));

    prompter.answer(QMessageBox::Yes);
    click(&d, "deleteButton");
    QCOMPARE(status(d), QStringLiteral("Could not delete backup: gone.txt"));
    QCOMPARE(listed(d), QStringList{ "stays.cfg" });
}

void ConfigBackupTest::restoreAndSelection()
{
    const QString folder = tmp->filePath("backups");
    QVERIFY(QDir().mkpath(folder));
    touch(folder + "/one.txt", QDateTime::currentDateTime());
    ScriptedPrompter prompter;
    ConfigBackupDialog d(nullptr);

    // The list has one row but none is selected on opening, so each of the two clicks gives its
    // own notice.
    click(&d, "restoreButton");
    click(&d, "deleteButton");
    QCOMPARE(prompter.calls().size(), 2);
    QCOMPARE(prompter.calls()[0].title, QStringLiteral("Select Backup"));
    QCOMPARE(prompter.calls()[0].text, QStringLiteral("Please select a backup to restore."));
    QCOMPARE(prompter.calls()[1].text, QStringLiteral("Please select a backup to delete."));

    child<QListWidget>(&d, "backupList")->setCurrentRow(0);
    click(&d, "restoreButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Information);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Restore Backup"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("To restore this configuration:\n\n1. Connect to the switch\n2. Enter "
                            "configuration mode: configure terminal\n3. Paste the configuration "
                            "commands\n4. Save: copy running-config startup-config\n\nConfig file "
                            "opened in backup folder."));

    // Editing the field without a refresh leaves Restore on the listed folder.
    setFolder(d, tmp->filePath("elsewhere"));
    click(&d, "restoreButton");
    // Two notices and two Restore boxes make 4. "elsewhere" was not created, so a Restore that
    // looked there would have found no file.
    QCOMPARE(prompter.calls().size(), 4);
    QVERIFY(QFile::remove(folder + "/one.txt"));
    click(&d, "restoreButton");
    // With the file gone from the listed folder, Restore shows no box, and the count stays at 4.
    QCOMPARE(prompter.calls().size(), 4);
}

// Covers a failed write twice: with no earlier backup, where the folder must end up empty, and
// after a good one, which must not be damaged even if the new file has the same name.
void ConfigBackupTest::failedWriteGivesTheErrorBox()
{
    ScriptedPrompter prompter;
    ConfigBackupDialog d(nullptr);
    const QString folder = tmp->filePath("backups");
    {
        // The limit applies inside this block; it has to be lifted before the good backup is
        // written further down.
        FileSizeLimit limit(10);
        QVERIFY(limit.isActive());
        click(&d, "backupNowButton");
    }
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Critical);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Error"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Failed to create backup file."));
    QCOMPARE(status(d), QStringLiteral("Ready"));
    QVERIFY(QDir(folder).exists()); // the folder created on the way stays
    QVERIFY(filesIn(folder).isEmpty());
    QVERIFY(listed(d).isEmpty());

    // A failed backup right after a good one: in the same second it has the same name, and
    // the good one stays byte for byte either way, with nothing left beside it.
    click(&d, "backupNowButton");
    const QStringList written = filesIn(folder);
    QCOMPARE(written.size(), 1);
    const QByteArray good = readAll(folder + QLatin1Char('/') + written.first());
    // Shows that the next limit of 10 bytes is really short of a whole backup, so the second
    // failure is not an accident of the content.
    QVERIFY(good.size() > 10);
    {
        FileSizeLimit limit(10);
        click(&d, "backupNowButton");
    }
    // One box from the first failure, none from the good backup, one from the second failure.
    QCOMPARE(prompter.calls().size(), 2);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Error"));
    // Hidden files are asked for as well, because a leftover temporary file with a leading dot
    // would escape filesIn().
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), written);
    QCOMPARE(readAll(folder + QLatin1Char('/') + written.first()), good);
}

// Checks the schedule as Apply sets it up, then shortens the timer to see real shots. Each timeout
// must send one set of commands, so the number of shots counted gives the exact bytes the console
// should have received.
void ConfigBackupTest::scheduleShotsWriteToTheConsole()
{
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    ConfigBackupDialog d(&rig.link);
    auto *timer = child<QTimer>(&d, "scheduleTimer");
    child<QCheckBox>(&d, "enableScheduleCheck")->setChecked(true);
    child<QSpinBox>(&d, "intervalSpin")->setValue(2);
    // Two minutes are 120 seconds for the label and 120000 ms for the timer. The time is taken
    // just before the click, hence the tolerance of 2 seconds below.
    const QTime expectedNext = QTime::currentTime().addSecs(120);
    click(&d, "applyScheduleButton");
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 120000);
    QCOMPARE(status(d), QStringLiteral("Scheduled backups enabled"));
    const QString next = child<QLabel>(&d, "nextBackupLabel")->text();
    QVERIFY(next.startsWith(QStringLiteral("Next backup: ")));
    // The prefix "Next backup: " is 13 characters long; the rest is the time.
    const QTime shown = QTime::fromString(next.mid(13), QStringLiteral("hh:mm:ss"));
    QVERIFY2(shown.isValid() && qAbs(shown.secsTo(expectedNext)) <= 2, qPrintable(next));

    // The test's own short interval, then two shots with both sections.
    int shots = 0;
    connect(timer, &QTimer::timeout, this, [&] { ++shots; });
    // Changing the interval of a running timer restarts it with the new value, so there is no need
    // to click Apply again.
    timer->setInterval(30);
    QTRY_VERIFY(shots >= 2);
    child<QCheckBox>(&d, "includeRunningCheck")->setChecked(false);
    // No events are handled between the end of the wait and this line, so no shot can slip in: the
    // shots up to here had both sections, the later ones have startup alone. With 2 shots here and
    // 3 at the end, the console must hold two pairs and one single command.
    const int withBoth = shots;
    QTRY_VERIFY(shots >= withBoth + 1);
    child<QCheckBox>(&d, "enableScheduleCheck")->setChecked(false);
    click(&d, "applyScheduleButton");
    QVERIFY(!timer->isActive());
    QCOMPARE(status(d), QStringLiteral("Scheduled backups disabled"));
    QCOMPARE(child<QLabel>(&d, "nextBackupLabel")->text(), QStringLiteral("Next backup: Not scheduled"));

    const QByteArray both("show running-config\nshow startup-config\n");
    const QByteArray startupOnly("show startup-config\n");
    // Read after the timer has stopped, so both the count and the stream are final.
    QCOMPARE(rig.takeReceived(), both.repeated(withBoth) + startupOnly.repeated(shots - withBoth));
    QCOMPARE(prompter.calls().size(), 0);
    QVERIFY(!listed(d).isEmpty());
}

// With an empty folder every scheduled backup fails. The first failure opens a box that is held
// open; further failures must be told in the status line, without a second box and without ending
// the schedule.
void ConfigBackupTest::failingShotsNeverStackBoxes()
{
    HoldingPrompter prompter;
    ConfigBackupDialog d(nullptr);
    auto *timer = child<QTimer>(&d, "scheduleTimer");
    setFolder(d, QString());
    child<QCheckBox>(&d, "enableScheduleCheck")->setChecked(true);
    click(&d, "applyScheduleButton");

    int shots = 0;
    connect(timer, &QTimer::timeout, this, [&] { ++shots; });
    QStringList seenWhileOpen;
    bool stillRunning = false;
    // Has to be in place before the short interval is set, as the hook is called from within the
    // first warning.
    prompter.whileOpen = [&] {
        // The first shot's box is up: two more shots come while it stays open.
        auto *waiter = new QTimer(&d);
        // The pointer is captured by value because the local variable is gone when the timer
        // fires; the test's own locals are captured by reference and outlive the dialog.
        connect(waiter, &QTimer::timeout, &d, [&, waiter] {
            if (shots < 3)
                return;
            waiter->stop();
            // Noted before the test stops the timer itself, otherwise it could not tell whether
            // the failures had already stopped it.
            stillRunning = timer->isActive();
            timer->stop();
            // The shots already fired finish before the box is closed.
            QTimer::singleShot(30, &d, [&] {
                // The status is read while the box is still open, so it shows what the later shots
                // reported and not what follows after closing.
                seenWhileOpen << status(d);
                prompter.release();
            });
        });
        waiter->start(5);
    };
    timer->setInterval(20);
    QTRY_VERIFY(shots >= 3);
    QTRY_VERIFY(!timer->isActive());
    // The box is released 30 ms after the timer stops. Waiting 60 ms lets that happen before the
    // results are compared; without it seenWhileOpen could still be empty.
    QTest::qWait(60);

    QCOMPARE(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("No Folder"));
    QCOMPARE(seenWhileOpen,
             QStringList{ "Scheduled backup failed: Please select a backup folder first." });
    QVERIFY(stillRunning);
    // Counts boxes of every kind, so a failure shown as something other than a warning would be
    // noticed too.
    QCOMPARE(prompter.calls().size(), 1);
}

KESTRUNE_TEST_MAIN(ConfigBackupTest)
#include "tst_configbackup.moc"
