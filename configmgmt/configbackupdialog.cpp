/*
 * Builds the backup window and runs its actions. The Backup Now button and the timer both end in
 * performBackup(), which opens the target, asks a connected console to print, puts the file in
 * place and returns its path; an empty path means the failure was already reported. The widgets
 * hold the current settings: loadSettings() fills them once at construction, and saveSettings()
 * reads them back on Apply Schedule and on destruction. The history list belongs to the folder it
 * was read from, so restore and delete look names up there and not in the edit field.
 */
#include "configbackupdialog.h"

#include "configmgmt/backupfiles.h"
#include "common/textfile.h"

#include "common/prompter.h"
#include "console/serialmanager.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using DialogWidgets::styledButton;

QString restoreInstructions()
{
    return QStringLiteral(
        "To restore this configuration:\n\n1. Connect to the switch\n2. Enter configuration "
        "mode: configure terminal\n3. Paste the configuration commands\n4. Save: copy "
        "running-config startup-config\n\nConfig file opened in backup folder.");
}

} // namespace

// The order matters: loadSettings() writes into widgets that setupUi() creates, and
// refreshBackupList() reads the folder that loadSettings() put into the edit field.
ConfigBackupDialog::ConfigBackupDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serial(serial)
{
    setWindowTitle(QStringLiteral("Scheduled Configuration Backup"));
    setMinimumSize(600, 500);
    setupUi();
    loadSettings();
    refreshBackupList();
    // Created stopped. Only onApplySchedule() starts it, so a check box restored as ticked does
    // not yet mean that backups run.
    scheduleTimer = new QTimer(this);
    scheduleTimer->setObjectName(QStringLiteral("scheduleTimer"));
    // Queued: Qt never re-enters a timer's own event, so a box opened inside it would hold
    // the schedule; from a posted call the shots keep their pace while a box is up.
    connect(scheduleTimer, &QTimer::timeout, this, &ConfigBackupDialog::onScheduledBackup,
            Qt::QueuedConnection);
}

// The child widgets still exist here, because the QWidget base destructor deletes them after this
// body. Edits are therefore stored even if Apply Schedule was never pressed.
ConfigBackupDialog::~ConfigBackupDialog()
{
    saveSettings();
}

void ConfigBackupDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    // The group boxes are created without a parent. Adding them to the layout installed on the
    // dialog makes them its children, so Qt deletes them together with the window.
    auto *settingsBox = new QGroupBox(QStringLiteral("Backup Settings"));
    auto *settingsForm = new QFormLayout(settingsBox);
    auto *folderRow = new QHBoxLayout;
    folderEdit = new QLineEdit;
    folderEdit->setObjectName(QStringLiteral("folderEdit"));
    folderEdit->setPlaceholderText(QStringLiteral("Select backup folder..."));
    browseButton = styledButton(QStringLiteral("Browse..."), "browseButton");
    connect(browseButton, &QPushButton::clicked, this, &ConfigBackupDialog::onBrowseFolder);
    folderRow->addWidget(folderEdit);
    folderRow->addWidget(browseButton);
    settingsForm->addRow(QStringLiteral("Backup Folder:"), folderRow);
    includeRunningCheck = new QCheckBox(QStringLiteral("Include running-config"));
    includeRunningCheck->setObjectName(QStringLiteral("includeRunningCheck"));
    includeRunningCheck->setChecked(true);
    settingsForm->addRow(includeRunningCheck);
    includeStartupCheck = new QCheckBox(QStringLiteral("Include startup-config"));
    includeStartupCheck->setObjectName(QStringLiteral("includeStartupCheck"));
    includeStartupCheck->setChecked(true);
    settingsForm->addRow(includeStartupCheck);
    layout->addWidget(settingsBox);

    auto *scheduleBox = new QGroupBox(QStringLiteral("Automatic Backup Schedule"));
    auto *scheduleForm = new QFormLayout(scheduleBox);
    enableScheduleCheck = new QCheckBox(QStringLiteral("Enable scheduled backups"));
    enableScheduleCheck->setObjectName(QStringLiteral("enableScheduleCheck"));
    scheduleForm->addRow(enableScheduleCheck);
    auto *intervalRow = new QHBoxLayout;
    intervalSpin = new QSpinBox;
    intervalSpin->setObjectName(QStringLiteral("intervalSpin"));
    // One minute to one day. The upper end also keeps the millisecond product in onApplySchedule()
    // within an int: 1440 * 60000 = 86,400,000. setValue() clamps to this range, whatever number
    // it is given.
    intervalSpin->setRange(1, 1440);
    intervalSpin->setValue(60);
    intervalSpin->setSuffix(QStringLiteral(" minutes"));
    applyScheduleButton = styledButton(QStringLiteral("Apply Schedule"), "applyScheduleButton");
    connect(applyScheduleButton, &QPushButton::clicked, this, &ConfigBackupDialog::onApplySchedule);
    intervalRow->addWidget(intervalSpin);
    intervalRow->addWidget(applyScheduleButton);
    intervalRow->addStretch();
    scheduleForm->addRow(QStringLiteral("Interval:"), intervalRow);
    nextBackupLabel =
        DialogWidgets::statusLabel(QStringLiteral("Next backup: Not scheduled"), "nextBackupLabel");
    scheduleForm->addRow(nextBackupLabel);
    layout->addWidget(scheduleBox);

    auto *historyBox = new QGroupBox(QStringLiteral("Backup History"));
    auto *historyLayout = new QVBoxLayout(historyBox);
    backupList = new QListWidget;
    backupList->setObjectName(QStringLiteral("backupList"));
    backupList->setAlternatingRowColors(true);
    historyLayout->addWidget(backupList);
    auto *buttons = new QHBoxLayout;
    backupNowButton = styledButton(QStringLiteral("Backup Now"), "backupNowButton");
    backupNowButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #4CAF50; color: white; font-weight: bold; "
        "padding: 6px 12px; border-radius: 4px; }"));
    connect(backupNowButton, &QPushButton::clicked, this, &ConfigBackupDialog::onBackupNow);
    restoreButton = styledButton(QStringLiteral("Restore Selected"), "restoreButton");
    connect(restoreButton, &QPushButton::clicked, this, &ConfigBackupDialog::onRestoreBackup);
    deleteButton = styledButton(QStringLiteral("Delete Selected"), "deleteButton");
    connect(deleteButton, &QPushButton::clicked, this, &ConfigBackupDialog::onDeleteBackup);
    refreshButton = styledButton(QStringLiteral("Refresh List"), "refreshButton");
    connect(refreshButton, &QPushButton::clicked, this, &ConfigBackupDialog::refreshBackupList);
    buttons->addWidget(backupNowButton);
    buttons->addWidget(restoreButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(refreshButton);
    buttons->addStretch();
    historyLayout->addLayout(buttons);
    layout->addWidget(historyBox);

    statusLabel = new QLabel(QStringLiteral("Ready"));
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setStyleSheet(QStringLiteral("color: #888; padding: 5px;"));
    layout->addWidget(statusLabel);

    layout->addLayout(DialogWidgets::closingRow(this));
}

void ConfigBackupDialog::loadSettings()
{
    // A default-constructed QSettings is opened from the application's organisation and
    // application names, so this function and saveSettings() reach the same store without sharing
    // an object.
    QSettings store;
    const BackupFiles::Settings s = BackupFiles::loadSettings(store);
    folderEdit->setText(s.folder);
    // Clamped by the spin box: an interval of 0 would show as 1, and the next saveSettings() would
    // store that 1.
    intervalSpin->setValue(s.interval);
    enableScheduleCheck->setChecked(s.enabled);
    includeRunningCheck->setChecked(s.includeRunning);
    includeStartupCheck->setChecked(s.includeStartup);
    currentBackupFolder = folderEdit->text();
}

void ConfigBackupDialog::saveSettings()
{
    QSettings store;
    BackupFiles::Settings s;
    s.folder = folderEdit->text();
    s.interval = intervalSpin->value();
    s.enabled = enableScheduleCheck->isChecked();
    s.includeRunning = includeRunningCheck->isChecked();
    s.includeStartup = includeStartupCheck->isChecked();
    BackupFiles::saveSettings(store, s);
}

// Reads the folder from the edit field again, so a path typed by hand takes effect in the list
// here and not while it is being typed. clear() deletes the items, which ends the selection and
// leaves any QListWidgetItem pointer taken earlier dangling.
void ConfigBackupDialog::refreshBackupList()
{
    backupList->clear();
    currentBackupFolder = folderEdit->text();
    // Set together with the list's content and nowhere else. If the user then types another
    // folder, the names on screen still resolve to the files they were read from.
    listedFolder = currentBackupFolder;
    backupList->addItems(BackupFiles::list(listedFolder));
}

void ConfigBackupDialog::onBrowseFolder()
{
    const QString chosen = Prompter::instance().getExistingDirectory(
        this, QStringLiteral("Select Backup Folder"), folderEdit->text(),
        QFileDialog::ShowDirsOnly);
    // An empty result means the user cancelled; the folder and the list stay as they are.
    if (chosen.isEmpty())
        return;
    folderEdit->setText(chosen);
    currentBackupFolder = chosen;
    refreshBackupList();
}

bool ConfigBackupDialog::isConnected() const
{
    return DialogKit::isConnected(serial);
}

// Both flags are needed to suppress a box. Say one shot fails and its box stays open: the next
// failing shot finds inScheduledShot and failureBoxOpen set and writes the status text only. Once
// the box is closed, a later failure opens a new one. A failure of Backup Now outside a shot gets
// its box in any case.
void ConfigBackupDialog::reportFailure(bool critical, const QString &title, const QString &text)
{
    if (inScheduledShot && failureBoxOpen) {
        statusLabel->setText(QStringLiteral("Scheduled backup failed: %1").arg(text));
        return;
    }
    // Raised before the box opens, because timer shots are still delivered while it waits for the
    // user.
    failureBoxOpen = true;
    if (critical)
        Prompter::instance().critical(this, title, text);
    else
        Prompter::instance().warning(this, title, text);
    failureBoxOpen = false;
}

// The target is opened before anything goes to the console, so a folder that cannot be written to
// fails without a command being typed into the switch's session. Each early return leaves the
// QSaveFile uncommitted, and its destructor then discards the temporary file.
QString ConfigBackupDialog::performBackup()
{
    currentBackupFolder = folderEdit->text();
    if (currentBackupFolder.isEmpty()) {
        reportFailure(false, QStringLiteral("No Folder"),
                      QStringLiteral("Please select a backup folder first."));
        return {};
    }
    // The result is not tested here: if the folder could not be created, the open below fails and
    // reports it.
    QDir().mkpath(currentBackupFolder);

    // Taken once, so that the file name and the content carry the same moment even if the clock
    // moves on during the console write.
    const QDateTime now = QDateTime::currentDateTime();
    QSaveFile file(BackupFiles::filePath(currentBackupFolder, now));
    // Reports the failure and yields the empty path that tells both callers to stop.
    const auto failed = [this] {
        reportFailure(true, QStringLiteral("Error"), QStringLiteral("Failed to create backup file."));
        return QString();
    };
    if (!TextFile::open(file))
        return failed();

    BackupFiles::Sections sections;
    sections.running = includeRunningCheck->isChecked();
    sections.startup = includeStartupCheck->isChecked();
    // Read once: the decision to type the commands and the remark stored in the file then agree,
    // even if the connection drops in between.
    const bool connected = isConnected();
    // The switch prints its configuration into the terminal; the file only marks the
    // sections, so a failed console write does not change what is stored.
    if (connected)
        writeBlock(serial, BackupFiles::consoleLines(sections));
    if (!TextFile::finish(file, BackupFiles::content(sections, connected, now).toUtf8()))
        return failed();
    return QFileInfo(file).absoluteFilePath();
}

void ConfigBackupDialog::onBackupNow()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serial))
        return;
    // On failure the status line and the list are left alone.
    const QString path = performBackup();
    if (path.isEmpty())
        return;
    statusLabel->setText(QStringLiteral("Backup created: %1").arg(QFileInfo(path).fileName()));
    refreshBackupList();
}

void ConfigBackupDialog::onScheduledBackup()
{
    // "show running-config" typed into a running sequence would land in it (in the middle of
    // a banner, say). The shot is skipped without a box; the timer brings the next one.
    if (DialogKit::isSequenceRunning(serial)) {
        statusLabel->setText(
            QStringLiteral("Backup skipped: another command sequence is running."));
        return;
    }
    // Up only around performBackup(), where reportFailure() uses it to tell an unattended shot
    // from a button press.
    inScheduledShot = true;
    const QString path = performBackup();
    inScheduledShot = false;
    // Returning here keeps the failure text that reportFailure() may have put into the status
    // line.
    if (path.isEmpty())
        return;
    statusLabel->setText(QStringLiteral("Scheduled backup: %1")
                             .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))));
    refreshBackupList();
}

// Only joins the two parts; whether the file still exists is for the caller to find out.
QString ConfigBackupDialog::listedFilePath(const QString &name) const
{
    return QDir(listedFolder).filePath(name);
}

void ConfigBackupDialog::onDeleteBackup()
{
    // Null when the list is empty or no row is current, as after a refresh.
    const QListWidgetItem *item = backupList->currentItem();
    if (!item) {
        Prompter::instance().information(this, QStringLiteral("Select Backup"),
                                         QStringLiteral("Please select a backup to delete."));
        return;
    }
    // Taken before the question: a scheduled shot may refill the list while it is open.
    const QString name = item->text();
    const QString path = listedFilePath(name);
    if (Prompter::instance().question(this, QStringLiteral("Confirm Delete"),
                                      QStringLiteral("Delete backup:\n%1?").arg(name),
                                      QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Fails, for example, if the file has vanished since it was listed. The list is rebuilt in
    // either case, so it shows what is on the disk now.
    const bool removed = QFile::remove(path);
    refreshBackupList();
    statusLabel->setText(removed ? QStringLiteral("Backup deleted")
                                 : QStringLiteral("Could not delete backup: %1").arg(name));
}

// Sends nothing to the switch. The file is opened only to test that it can be read and is closed
// again unread; the user then gets the steps to carry out by hand.
void ConfigBackupDialog::onRestoreBackup()
{
    const QListWidgetItem *item = backupList->currentItem();
    if (!item) {
        Prompter::instance().information(this, QStringLiteral("Select Backup"),
                                         QStringLiteral("Please select a backup to restore."));
        return;
    }
    QFile file(listedFilePath(item->text()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    file.close();
    Prompter::instance().information(this, QStringLiteral("Restore Backup"), restoreInstructions());
}

// Start on a running timer restarts it, so the first backup comes one full interval after the
// click, not at once. A new value in the spin box has no effect on a running schedule until this
// slot runs.
void ConfigBackupDialog::onApplySchedule()
{
    saveSettings();
    if (enableScheduleCheck->isChecked()) {
        // With 60 minutes this is 3,600,000 ms, and a click at 14:00:00 shows 15:00:00. QTime
        // wraps at midnight: a click at 23:30:00 shows 00:30:00, without a date.
        const int ms = intervalSpin->value() * 60000;
        scheduleTimer->start(ms);
        nextBackupLabel->setText(
            QStringLiteral("Next backup: %1")
                .arg(QTime::currentTime().addMSecs(ms).toString(QStringLiteral("hh:mm:ss"))));
        statusLabel->setText(QStringLiteral("Scheduled backups enabled"));
    } else {
        scheduleTimer->stop();
        nextBackupLabel->setText(QStringLiteral("Next backup: Not scheduled"));
        statusLabel->setText(QStringLiteral("Scheduled backups disabled"));
    }
}
