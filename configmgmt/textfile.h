#pragma once
// Writing a whole small text file at once, with every failure seen: the open, a short write
// (a full disk, a file-size limit) and the final flush.

#include <QByteArray>
#include <QString>

class QFile;

namespace TextFile {

// Opens (creates or truncates) the file for writing in text mode; false with the reason.
bool open(QFile &file, QString *error = nullptr);

// Writes bytes into the open file and closes it. On a short write or a failed flush returns
// false with the system's reason and removes the file, so no truncated copy is left looking
// like a good one.
bool finish(QFile &file, const QByteArray &bytes, QString *error = nullptr);

// open() and finish() in one.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace TextFile
