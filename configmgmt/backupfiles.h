#pragma once
// The scheduled-backup files: their settings, name, content and listing. A backup file holds
// a comment header and a marker per included section, not the configuration itself.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QSettings;

namespace BackupFiles {

// The host name in every backup; the switch's own host name is not used.
QString hostName();   // "Drovane-Switch"

// Settings group "ConfigBackup".
struct Settings
{
    QString folder;             // "backupFolder", default home + "/Drovane-Backups"
    int interval = 60;          // "interval", minutes
    bool enabled = false;       // "enabled": the check box only, never starts the schedule
    bool includeRunning = true; // "includeRunning"
    bool includeStartup = true; // "includeStartup"
};
QString defaultFolder();
Settings loadSettings(QSettings &store);
void saveSettings(QSettings &store, const Settings &settings);

struct Sections
{
    bool running = true;
    bool startup = true;
};

// "<folder>/Drovane-Switch_config_yyyyMMdd_HHmmss.txt"; two backups in one second share it.
QString filePath(const QString &folder, const QDateTime &when);

// The file's lines joined with "\n": five header lines, then per included section its
// marker and one comment line (the running section closed by "!"). The comment says
// whether the console was connected at the time.
QString content(const Sections &sections, bool connected, const QDateTime &when);

// What the console is asked to print: "show running-config" and/or "show startup-config".
QStringList consoleLines(const Sections &sections);

// The folder's plain "*.txt" and "*.cfg" files, newest modification first; empty when the
// folder does not exist.
QStringList list(const QString &folder);

} // namespace BackupFiles
