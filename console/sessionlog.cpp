/*
 * Turns times, port names and received text into file names and log text, and makes the private
 * folder and files that hold them. The text functions touch no disk and read no clock: the caller
 * passes the time and writes out what they return. Nothing carries over between calls, so a line
 * split over two chunks becomes two stamped lines. The folder has to exist before a file in it can
 * be created, so makePrivateFolder comes before openPrivateFile.
 */
#include "sessionlog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace SessionLog {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool keptCharacter(QChar c)
{
    // Drops carriage returns, so CR LF ends a line as LF alone, and also 127 to 159. Surrogate
    // halves lie above 160, so characters stored as pairs survive whole.
    const ushort u = c.unicode();
    return u == 9 || u == 10 || (u >= 32 && u <= 126) || u >= 160;
}

} // namespace

QString portPart(const QString &portName)
{
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_-]"));
    // Without a "/" lastIndexOf gives -1, so mid(0) keeps the whole name.
    QString part = portName.mid(portName.lastIndexOf(QLatin1Char('/')) + 1);
    part.replace(unsafe, QStringLiteral("_"));
    return part;
}

QString recordingFileName(const QString &portName, const QDateTime &when)
{
    return QStringLiteral("ie3300_%1_%2.log")
        .arg(portPart(portName), when.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

QString savedSessionFileName(const QDateTime &when)
{
    // With no AM/PM mark in the format, hh runs from 00 to 23, just as HH does.
    return QStringLiteral("ie3300_session_") + when.toString(QStringLiteral("yyyyMMdd_hhmmss"))
        + QStringLiteral(".log");
}

QString startMarker(const QDateTime &when)
{
    return QStringLiteral("\n=== Session Started: %1 ===\n\n")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
}

QString endMarker(const QDateTime &when)
{
    return QStringLiteral("\n=== Session Ended: %1 ===\n")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
}

QString recordedLines(const QString &chunk, const QDateTime &stamp)
{
    static const QRegularExpression ansiEsc(QStringLiteral("\x1B\\[[0-9;]*[A-Za-z]"));
    QString text = chunk;
    // Must come before the character filter: that drops the escape character, and "[0m" would then
    // stay behind as text.
    text.remove(ansiEsc);
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : std::as_const(text))
        if (keptCharacter(c))
            cleaned.append(c);

    const QString prefix = QLatin1Char('[')
        + stamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QStringLiteral("] ");
    const QStringList parts = cleaned.split(QLatin1Char('\n'));
    QString out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // "a\n\nb\n" splits into "a", "", "b", "": the inner empty line is stamped, the last piece
        // is not.
        if (i == parts.size() - 1 && parts.at(i).isEmpty())
            break;
        out += prefix + parts.at(i) + QLatin1Char('\n');
    }
    return out;
}

bool makePrivateFolder(const QString &path)
{
    QDir dir(path);
    if (!dir.exists()) {
        // Missing parents get the default mode; only the last folder is made private.
        const QString parent = QFileInfo(dir.absolutePath()).absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        // Created with its final mode, so it is never readable by others even for a moment.
        if (!QDir().mkdir(dir.absolutePath(), kOwnerOnlyFolder) && !dir.exists())
            return false;
    }
    // Also reached when the folder already existed or appeared between the check and mkdir.
    return QFile::setPermissions(dir.absolutePath(), kOwnerOnlyFolder);
}

bool openPrivateFile(QFile &file, QIODevice::OpenMode mode)
{
    // Giving the mode to open, not setting it afterwards, leaves a new file no moment with wider
    // rights.
    return file.open(mode, kOwnerOnlyFile);
}

} // namespace SessionLog
