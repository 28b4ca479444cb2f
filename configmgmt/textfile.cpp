/*
 * Writes a byte array to a file in text mode, reporting failure by return value and an optional
 * reason.
 */
#include "textfile.h"

#include <QFile>

namespace TextFile {

bool open(QFile &file, QString *error)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool finish(QFile &file, const QByteArray &bytes, QString *error)
{
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    // Read before close(), which can clear the error text.
    QString reason = file.errorString();
    file.close();
    if (ok && file.error() != QFileDevice::NoError) {
        ok = false;
        reason = file.errorString();
    }
    if (!ok) {
        file.remove();
        if (error)
            *error = reason;
    }
    return ok;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    // A failed open stops here, so finish() never removes a file that could not be opened.
    return open(file, error) && finish(file, bytes, error);
}

} // namespace TextFile
