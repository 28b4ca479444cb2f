#pragma once
// The "Scheduled Configuration Backup" window: writes backup files on demand or every N
// minutes while it is open, lists the folder's backups newest first, shows restore
// instructions and deletes files. Folder, interval and check boxes live in "ConfigBackup".

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class SerialManager;

class ConfigBackupDialog : public QDialog
{
    Q_OBJECT
public:
    // serial may be null: the backups are then written with placeholder sections.
    ConfigBackupDialog(SerialManager *serial, QWidget *parent = nullptr);
    ~ConfigBackupDialog() override;

private slots:
    void onBrowseFolder();
    void onBackupNow();
    void onScheduledBackup();
    void onDeleteBackup();
    void onRestoreBackup();
    void onApplySchedule();
    void refreshBackupList();

private:
    void setupUi();
    void loadSettings();
    void saveSettings();
    // Full path of the file written, or empty when nothing was written.
    QString performBackup();
    // A failure box of performBackup; while one is open, a scheduled shot only sets the
    // status text, so shots of an unattended schedule never stack boxes.
    void reportFailure(bool critical, const QString &title, const QString &text);
    bool isConnected() const;
    // The listed file of that name, in the folder the list was built from.
    QString listedFilePath(const QString &name) const;

    SerialManager *serial = nullptr;
    QString currentBackupFolder;
    QString listedFolder;
    QTimer *scheduleTimer = nullptr;
    bool inScheduledShot = false;
    bool failureBoxOpen = false;

    QLineEdit *folderEdit = nullptr;
    QPushButton *browseButton = nullptr;
    QCheckBox *includeRunningCheck = nullptr;
    QCheckBox *includeStartupCheck = nullptr;
    QCheckBox *enableScheduleCheck = nullptr;
    QSpinBox *intervalSpin = nullptr;
    QPushButton *applyScheduleButton = nullptr;
    QLabel *nextBackupLabel = nullptr;
    QListWidget *backupList = nullptr;
    QPushButton *backupNowButton = nullptr;
    QPushButton *restoreButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *refreshButton = nullptr;
    QLabel *statusLabel = nullptr;
};
