/*
 * Supplies the parts of a backup that need no window: stored settings, file path, file text,
 * console commands and folder listing. The functions keep no state between calls; the caller
 * passes in the settings store, the time and the chosen sections. Giving content() and
 * consoleLines() the same Sections keeps the file's markers in line with what the console is asked
 * to print.
 */
#include "backupfiles.h"

#include <QDir>
#include <QSettings>

namespace BackupFiles {

namespace {

const char *const kGroup = "ConfigBackup";

QString sectionComment(bool connected)
{
    return connected ? QStringLiteral("! (Config would be captured from serial response)")
                     : QStringLiteral("! (Not connected - placeholder config)");
}

} // namespace

QString hostName()
{
    return QStringLiteral("Drovane-Switch");
}

QString defaultFolder()
{
    return QDir::homePath() + QStringLiteral("/Drovane-Backups");
}

Settings loadSettings(QSettings &store)
{
    Settings s;
    store.beginGroup(QLatin1String(kGroup));
    s.folder = store.value(QStringLiteral("backupFolder"), defaultFolder()).toString();
    // The range is not checked here, and stored text that is not a number reads as 0, so the
    // caller has to limit the value.
    s.interval = store.value(QStringLiteral("interval"), 60).toInt();
    s.enabled = store.value(QStringLiteral("enabled"), false).toBool();
    s.includeRunning = store.value(QStringLiteral("includeRunning"), true).toBool();
    s.includeStartup = store.value(QStringLiteral("includeStartup"), true).toBool();
    store.endGroup();
    return s;
}

void saveSettings(QSettings &store, const Settings &s)
{
    store.beginGroup(QLatin1String(kGroup));
    store.setValue(QStringLiteral("backupFolder"), s.folder);
    store.setValue(QStringLiteral("interval"), s.interval);
    store.setValue(QStringLiteral("enabled"), s.enabled);
    store.setValue(QStringLiteral("includeRunning"), s.includeRunning);
    store.setValue(QStringLiteral("includeStartup"), s.includeStartup);
    store.endGroup();
}

QString filePath(const QString &folder, const QDateTime &when)
{
    // The three-argument arg() replaces all markers in one pass, so a folder name containing "%2"
    // stays as it is. A time of 14:07:09 ends the name in "_140709.txt".
    return QStringLiteral("%1/%2_config_%3.txt")
        .arg(folder, hostName(), when.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

QString content(const Sections &sections, bool connected, const QDateTime &when)
{
    // With both sections the file has 5 + 3 + 2 = 10 lines; with neither, just these five.
    QStringList lines = {
        QStringLiteral("! Drovane Configuration Backup"),
        QStringLiteral("! Hostname: ") + hostName(),
        QStringLiteral("! Date: ") + when.toString(Qt::TextDate),
        QStringLiteral("! Tool: Drovane-Tools by Talnor Systems"),
        QStringLiteral("!"),
    };
    if (sections.running) {
        lines << QStringLiteral("!### RUNNING-CONFIG ###") << sectionComment(connected)
              << QStringLiteral("!");
    }
    if (sections.startup)
        lines << QStringLiteral("!### STARTUP-CONFIG ###") << sectionComment(connected);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList consoleLines(const Sections &sections)
{
    QStringList lines;
    if (sections.running)
        lines << QStringLiteral("show running-config");
    if (sections.startup)
        lines << QStringLiteral("show startup-config");
    return lines;
}

QStringList list(const QString &folder)
{
    const QDir dir(folder);
    // QDir takes an empty path as the current directory, so without the first test an empty folder
    // setting would list the working directory. The names returned carry no folder; the caller
    // must join them to it.
    if (folder.isEmpty() || !dir.exists())
        return {};
    return dir.entryList({ QStringLiteral("*.txt"), QStringLiteral("*.cfg") }, QDir::Files,
                         QDir::Time);
}

} // namespace BackupFiles
