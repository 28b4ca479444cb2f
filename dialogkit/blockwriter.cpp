/*
 * Sends a list of console lines over the link and turns the outcome into a BlockWriteResult, whose
 * error text the dialogs show in a status line or a box.
 */
#include "blockwriter.h"

#include "dialogkit.h"

#include "console/serialmanager.h"
#include "console/timelinerunner.h"

QString BlockWriteResult::statusText(const QString &successText) const
{
    return ok ? successText : writeFailedText(error);
}

BlockWriteResult writeBlock(SerialManager *link, const QStringList &lines)
{
    BlockWriteResult result;
    if (!link) {
        result.ok = false;
        result.error = SerialLink::portNotOpenText();
        return result;
    }
    if (DialogKit::isSequenceRunning(link)) {
        result.ok = false;
        result.error = TimelineRunner::busyText();
        return result;
    }
    // A failure midway leaves the earlier lines sent: if the second of three writes fails,
    // linesWritten is 1 and the third is not tried.
    for (const QString &line : lines) {
        if (link->write(line + QLatin1Char('\n')) < 0) {
            result.ok = false;
            result.error = link->lastError();
            return result;
        }
        ++result.linesWritten;
    }
    return result;
}

QString writeFailedText(const QString &error)
{
    return QStringLiteral("Write failed: %1").arg(error);
}

QString writeFailedTitle()
{
    return QStringLiteral("Write Failed");
}
