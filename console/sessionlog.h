#pragma once
// SessionLog: the file rules of session recordings and saved session text: names, the
// start and end markers, each read's text with a time stamp before every line of it, and
// folders and files that only their owner can read (recordings can hold running
// configurations).

#include <QDateTime>
#include <QFile>
#include <QString>

namespace SessionLog {

// The port part of a recording name: the last "/"-separated part of the short port name,
// every character outside A-Z, a-z, 0-9, "_" and "-" replaced by "_" ("pts/7" -> "7").
QString portPart(const QString &portName);

// "ie3300_<port>_<yyyyMMdd_HHmmss>.log"
QString recordingFileName(const QString &portName, const QDateTime &when);
// "ie3300_session_<yyyyMMdd_hhmmss>.log"
QString savedSessionFileName(const QDateTime &when);

QString startMarker(const QDateTime &when);   // "\n=== Session Started: <ISO> ===\n\n"
QString endMarker(const QDateTime &when);     // "\n=== Session Ended: <ISO> ===\n"

// What one received chunk adds to a recording: escape sequences and control characters
// removed (tab and line feed kept), then "[<stamp>] <line>\n" for every line, the empty
// piece after a final line feed left out. Empty when nothing is left to record.
QString recordedLines(const QString &chunk, const QDateTime &stamp);

// Creates the folder (and missing parents) with mode 0700 for the folder itself; an
// existing folder is tightened to 0700. False when it cannot be made or tightened.
bool makePrivateFolder(const QString &path);

// Opens file with mode, creating it with mode 0600 when it does not exist yet.
bool openPrivateFile(QFile &file, QIODevice::OpenMode mode);

} // namespace SessionLog
