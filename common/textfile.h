#pragma once
// Writing a whole text file at once. The bytes go to a temporary file beside the target,
// which replaces it only once every byte reached the disk: a failed write (a full disk, a
// file-size limit) leaves an older file of that name whole, and no truncated copy behind.

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace TextFile {

// Who may read a file that did not exist before: the default mode, or the owner only. An
// existing file keeps its own mode.
enum class Access { Default, OwnerOnly };

// Starts the write (the temporary file); false with the reason. An existing target that is
// no regular file (a device, a pipe) is refused: a renamed file would take its place.
bool open(QSaveFile &file, QString *error = nullptr, Access access = Access::Default);

// Writes the bytes and puts the file in place. On a short write or a failed flush or rename
// returns false with the system's reason; the target is then as it was.
bool finish(QSaveFile &file, const QByteArray &bytes, QString *error = nullptr);

// open() and finish() in one; a device or a pipe chosen as the target is written to as it is.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr,
           Access access = Access::Default);

} // namespace TextFile
