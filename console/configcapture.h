#pragma once
// The running-configuration backup without widgets: when a capture of "show running-config"
// has reached its end, the backup file's layout, writing it, and the texts the user sees.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace ConfigCapture {

// A capture that receives nothing for this long has ended by silence.
constexpr int SilenceMs = 10000;
// Pause between "terminal length 0" and "show running-config", so paging is off first.
constexpr int LengthPauseMs = 500;

// True when the buffer's last line is a prompt and the line before it, empty lines aside,
// is exactly "end": the configuration is through and the switch waits again. Looks at the
// buffer's end only, so a capture can ask after every chunk.
bool isComplete(QStringView buffer);

// True when the last line that is not empty is exactly "end" (the prompt may be missing).
bool endsWithEnd(QStringView buffer);

// The three "!" header lines, each with its line feed.
QString header(const QDateTime &when);
// The line that follows the header when the switch stopped before the end.
QString incompleteLine();

// Writes the file in one piece through a temporary file, readable by its owner only; on
// failure an existing file stays as it was and error gets the reason.
bool writeFile(const QString &path, const QByteArray &content, QString *error = nullptr);

QString dialogTitle();
QString fileFilter();
QString proposedPath(const QString &folder, const QDateTime &when);
QString capturingStatus();
QString savedStatus(const QString &path);
QString errorTitle();
QString noDataText();
QString writeFailedText(const QString &path);
QString incompleteTitle();
QString incompleteText(const QString &path);

} // namespace ConfigCapture
