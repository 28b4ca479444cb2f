#pragma once
// What the tests read back from the program: files' bytes and modes, the terminal
// recordings with their time stamps taken off, and a window's action found by its text.

#include <QByteArray>
#include <QString>

class QAction;
class QObject;

namespace kestrune::testkit {

// The file's bytes; empty when it cannot be read.
QByteArray readAll(const QString &path);
// Replaces the file's contents; false when not all of them were written.
bool writeAll(const QString &path, const QByteArray &bytes);
// The permission bits (as 0700), or -1 when the path cannot be examined.
int modeOf(const QString &path);

// The folder the program writes its terminal recordings to.
QString logsDir();
// A recording's text without its "[time] " stamps, so a line split over reads is whole again.
QByteArray recordedText(const QString &path);
// Every "ie3300_*.log" recording in the logs folder, stamps taken off, one after another.
QByteArray recordings();

// The first action below root with this text ("&" marks included); null when there is none.
QAction *actionByText(const QObject &root, const QString &text);

} // namespace kestrune::testkit
