/*
 * Gives tests raw access to files and finds actions in a window. Recordings pass from readAll()
 * through recordedText(), which strips stamps and line ends, and recordings() joins the results in
 * the file name order QDir gives.
 */
#include "programfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace kestrune::testkit {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

int modeOf(const QString &path)
{
    struct stat st{};
    // The mask 07777 keeps the setuid, setgid and sticky bits beside the permissions.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QString logsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/logs");
}

QByteArray recordedText(const QString &path)
{
    QByteArray text;
    for (const QByteArray &line : readAll(path).split('\n')) {
        // Line ends are dropped with the stamps: "[1] ab\n[2] cd" becomes "abcd". Only a leading
        // '[' marks a stamp, so other lines stay whole.
        const qsizetype stamp = line.startsWith('[') ? line.indexOf("] ") : -1;
        text += stamp > 0 ? line.mid(stamp + 2) : line;
    }
    return text;
}

QByteArray recordings()
{
    const QDir logs(logsDir());
    QByteArray recorded;
    for (const QString &name : logs.entryList({ QStringLiteral("ie3300_*.log") }, QDir::Files))
        recorded += recordedText(logs.filePath(name));
    return recorded;
}

QAction *actionByText(const QObject &root, const QString &text)
{
    for (QAction *a : root.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace kestrune::testkit
