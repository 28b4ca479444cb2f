#pragma once
// The running-configuration backup without widgets: a capture of "show running-config" as it
// comes in (begun, refused, ended, or gone silent), the backup file's layout, writing it, and
// the texts the user sees.

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <QStringView>

#include <functional>

namespace ConfigCapture {

// A capture that receives no line but log messages for this long has ended by silence.
constexpr int SilenceMs = 10000;
// Pause between "terminal length 0" and "show running-config", so paging is off first.
constexpr int LengthPauseMs = 500;

// True when the buffer's last line is a prompt and the line before it, empty lines aside,
// is exactly "end": the configuration is through and the switch waits again. Looks at the
// buffer's end only, so a capture can ask after every chunk.
bool isComplete(QStringView buffer);

// True when the last line that is not empty is exactly "end" (the prompt may be missing).
bool endsWithEnd(QStringView buffer);

// True for a line holding an IOS log message's tag ("%LINK-3-UPDOWN:": "%", facility, "-",
// a severity 0 to 7, "-", mnemonic, ":"), as a word of its own.
bool isLogMessage(QStringView line);

// One capture of "show running-config" as the console delivers it. The file's text grows
// line by line in the caller's buffer, without the log messages the console prints meanwhile;
// the line still under way is kept here until it ends. Times are the caller's clock in ms.
class Progress
{
public:
    enum class Event {
        None,
        Refused,    // an error line before the configuration began: refusal() has it
        Complete    // the configuration's "end" and the prompt after it
    };

    void start(qint64 nowMs);
    Event feed(QString &buffer, QStringView chunk, qint64 nowMs);

    // "Building configuration..." or "Current configuration :" has arrived.
    bool hasBegun() const { return begun; }
    QString refusal() const { return refusedLine; }
    // SilenceMs after the last line, or piece of the line under way, that is not a log
    // message: then the capture has ended by silence.
    qint64 silenceEndsAt() const;
    // The buffer and the line under way, unless that one is a log message.
    QString text(const QString &buffer) const;

private:
    QString pending;
    bool begun = false;
    QString refusedLine;
    qint64 lastLineMs = 0;
    qint64 pendingMs = -1;   // when the line under way last grew; -1: none under way
};

// The three "!" header lines, each with its line feed.
QString header(const QDateTime &when);
// The line that follows the header when the switch stopped before the end.
QString incompleteLine();

// Makes the file being written readable by its owner only; empty when done, else why not.
using MakePrivate = std::function<QString(QFileDevice &file)>;
QString ownerOnly(QFileDevice &file);

// Writes the file in one piece through a temporary file, readable by its owner only; on
// failure an existing file stays as it was and error gets the reason. A file system that
// refuses or ignores the owner-only mode does not stop the write: notPrivate then gets why.
bool writeFile(const QString &path, const QByteArray &content, QString *error = nullptr,
               QString *notPrivate = nullptr, const MakePrivate &makePrivate = ownerOnly);

QString dialogTitle();
QString fileFilter();
QString proposedPath(const QString &folder, const QDateTime &when);
QString capturingStatus();
QString savedStatus(const QString &path);
// "Configuration saved: <path> (the file could not be made private: <why>)"
QString savedStatus(const QString &path, const QString &notPrivate);
QString errorTitle();
QString noDataText();
QString writeFailedText(const QString &path);
QString incompleteTitle();
QString incompleteText(const QString &path);
QString refusedTitle();   // "Backup Failed"
QString refusedText(const QString &switchLine);

} // namespace ConfigCapture
