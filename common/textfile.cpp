#include "textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace TextFile {

namespace {

// Symbolic links followed: true for a device, a pipe or a socket.
bool isSpecialFile(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

bool writeInPlace(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text)
        && file.write(bytes) == bytes.size() && file.flush();
    QString reason = file.errorString();
    file.close();
    if (ok && file.error() != QFileDevice::NoError) {
        ok = false;
        reason = file.errorString();
    }
    if (!ok && error)
        *error = reason;
    return ok;
}

} // namespace

bool open(QSaveFile &file, QString *error, Access access)
{
    const QString path = file.fileName();
    if (isSpecialFile(path)) {
        if (error)
            *error = QStringLiteral("Not a regular file");
        return false;
    }
    const bool existed = QFileInfo::exists(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    // Applies to the temporary file, which the rename then puts in place.
    if (ok && access == Access::OwnerOnly && !existed)
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ok)
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

bool finish(QSaveFile &file, const QByteArray &bytes, QString *error)
{
    // commit() does not notice a failed flush of buffered bytes: both are checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();   // the temporary file goes with the object
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool write(const QString &path, const QByteArray &bytes, QString *error, Access access)
{
    if (isSpecialFile(path))
        return writeInPlace(path, bytes, error);
    QSaveFile file(path);
    return open(file, error, access) && finish(file, bytes, error);
}

} // namespace TextFile
