#pragma once
// The configuration diff's example configurations and its plain-text report.

#include <QDateTime>
#include <QString>

namespace DiffReport {

// The two 13-line example configurations loaded by a fetch, no line end after the last line.
QString exampleRunningConfig();
QString exampleStartupConfig();

// "config_diff_yyyyMMdd_HHmmss.txt"
QString suggestedFileName(const QDateTime &when);

// Title, time stamp, 51 "=", then the running and startup texts each followed by "\n\n",
// then the "+ "/"- " lines followed by "\n". Plain text whatever the file is called.
QString text(const QString &running, const QString &startup, const QString &differences,
             const QDateTime &when);

} // namespace DiffReport
