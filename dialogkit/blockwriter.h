#pragma once
// The block writer: every console write of the editors and configuration dialogs goes
// through it. One action's lines go out as one burst, back to back in the calling slot,
// each as one SerialManager::write(QString) of the line plus "\n", without pacing and
// without waiting for a prompt. The first failing write ends the burst. While one of the
// window's command sequences holds the console, nothing is written.

#include <QString>
#include <QStringList>

class SerialManager;

struct BlockWriteResult
{
    bool ok = true;
    QString error;      // the link's lastError() after the write that failed
    int linesWritten = 0;

    explicit operator bool() const { return ok; }
    // successText after a good block, otherwise "Write failed: <error>".
    QString statusText(const QString &successText) const;
};

// Writes each line followed by "\n". A null link writes nothing and fails with
// "Port not open", as a closed one does; while a sequence runs it fails with the runner's
// busy text. The dialogs refuse such an action before it starts (DialogPrompts); this is
// the last guard.
BlockWriteResult writeBlock(SerialManager *link, const QStringList &lines);

// "Write failed: %1" with the link's error, and the title of the box that shows it where an
// action reports success in a box.
QString writeFailedText(const QString &error);
QString writeFailedTitle();   // "Write Failed"
