/*
 * Turns the kit's checks and write results into boxes or a status text, with the wording taken
 * from DialogKit, the block writer and TimelineRunner.
 */
#include "dialogprompts.h"

#include "blockwriter.h"
#include "commandblock.h"
#include "common/prompter.h"
#include "console/timelinerunner.h"
#include "dialogkit.h"

#include <QLabel>

namespace DialogPrompts {

bool checkField(QWidget *parent, const QString &fieldLabel, const QString &text,
                ConfigValue::Field field)
{
    const QString refusal = DialogKit::invalidInputText(fieldLabel, text, field);
    if (refusal.isEmpty())
        return true;
    Prompter::instance().warning(parent, DialogKit::invalidInputTitle(), refusal);
    return false;
}

bool refuseWhileSequenceRuns(QWidget *parent, const SerialManager *link)
{
    // A null link never counts as running, so a dialog without one passes and can still show its
    // commands.
    if (!DialogKit::isSequenceRunning(link))
        return false;
    Prompter::instance().warning(parent, sequenceRunningTitle(), TimelineRunner::busyText());
    return true;
}

QString sequenceRunningTitle()
{
    return QStringLiteral("Sequence Running");
}

void showWriteFailed(QWidget *parent, const BlockWriteResult &result)
{
    Prompter::instance().warning(parent, writeFailedTitle(), writeFailedText(result.error));
}

void showSelectPort(QWidget *parent, const QString &text)
{
    Prompter::instance().information(parent, QStringLiteral("Select Port"), text);
}

void applyPortLines(QWidget *parent, SerialManager *link, const QStringList &lines,
                    QLabel *status, const QString &done)
{
    // Tested before writing, because writeBlock would report a missing link as a failure instead
    // of showing the lines; the status label stays as it was.
    if (!DialogKit::isConnected(link)) {
        Prompter::instance().information(
            parent, QStringLiteral("Commands to Apply"),
            QStringLiteral("Commands that would be sent:\n\n%1").arg(CommandBlock::text(lines)));
        return;
    }
    // A sequence that holds the console ends here too, as "Write failed:" followed by the busy
    // text.
    status->setText(writeBlock(link, lines).statusText(done));
}

} // namespace DialogPrompts
