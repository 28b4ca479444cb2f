#include "configcapture.h"

#include "prompt.h"
#include "switcherrors.h"

#include "common/textfile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace ConfigCapture {

namespace {

// No prompt line is longer; a longer last line is output, not a prompt.
constexpr qsizetype kPromptLimit = 256;
// How far back the end of the configuration is looked for behind the prompt.
constexpr qsizetype kLookBack = 4096;
// Enough of the buffer for isComplete() to judge as it would on the whole.
constexpr qsizetype kCompletionTail = 2 * kLookBack;

QStringView trimmedRight(QStringView s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// The last line before `to` that is not empty, as the terminal shows it, is exactly "end".
// Only the last kLookBack characters are looked at.
bool lastNonEmptyIsEnd(QStringView buffer, qsizetype to)
{
    const qsizetype floor = std::max<qsizetype>(0, buffer.size() - kLookBack);
    if (to <= floor)
        return false;
    QStringView window = buffer.mid(floor, to - floor);
    if (window.endsWith(QLatin1Char('\n')))
        window.chop(1);
    for (;;) {
        const qsizetype nl = window.lastIndexOf(QLatin1Char('\n'));
        // A line that starts before the window may be longer than it shows.
        if (nl < 0 && floor > 0)
            return false;
        const QString line = ConsolePrompt::visibleLine(window.mid(nl + 1));
        const QStringView shown = trimmedRight(line);
        if (!shown.isEmpty())
            return shown == QLatin1String("end");
        if (nl < 0)
            return false;
        window = window.left(nl);
    }
}

} // namespace

bool isComplete(QStringView buffer)
{
    // Most chunks end elsewhere than in a prompt character: decided without a search.
    const QStringView end = trimmedRight(buffer);
    if (end.isEmpty() || (end.back() != QLatin1Char('#') && end.back() != QLatin1Char('>')))
        return false;
    const qsizetype from = std::max<qsizetype>(0, buffer.size() - kPromptLimit);
    const qsizetype inTail = buffer.mid(from).lastIndexOf(QLatin1Char('\n'));
    if (inTail < 0)
        return false;   // no line before the prompt, or a last line too long for one
    const qsizetype nl = from + inTail;
    const QString last = ConsolePrompt::visibleLine(buffer.mid(nl + 1));
    if (!ConsolePrompt::isPromptLine(last))
        return false;
    return lastNonEmptyIsEnd(buffer, nl + 1);
}

bool endsWithEnd(QStringView buffer)
{
    return lastNonEmptyIsEnd(buffer, buffer.size());
}

bool isLogMessage(QStringView line)
{
    if (!line.contains(QLatin1Char('%')))
        return false;
    static const QRegularExpression tag(
        QStringLiteral("(?:^|[\\s:])%[A-Z][A-Z0-9_]*-[0-7]-[A-Z0-9_]+:"));
    return tag.match(line.toString()).hasMatch();
}

void Progress::start(qint64 nowMs)
{
    *this = Progress();
    lastLineMs = nowMs;
}

Progress::Event Progress::feed(QString &buffer, QStringView chunk, qint64 nowMs)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype nl = chunk.indexOf(QLatin1Char('\n'), from);
        if (nl < 0)
            break;
        pending += chunk.mid(from, nl + 1 - from);
        from = nl + 1;
        const QString line = ConsolePrompt::visibleLine(QStringView(pending).chopped(1));
        pendingMs = -1;
        // Log messages neither enter the file nor keep the capture going.
        if (isLogMessage(line)) {
            pending.clear();
            continue;
        }
        buffer += pending;
        pending.clear();
        lastLineMs = nowMs;
        const QStringView shown = QStringView(line).trimmed();
        if (!begun && (shown.startsWith(QLatin1String("Building configuration"))
                       || shown.startsWith(QLatin1String("Current configuration :")))) {
            begun = true;
        } else if (!begun && SwitchErrors::isErrorLine(line)) {
            refusedLine = shown.toString();
            return Event::Refused;
        }
    }
    if (from < chunk.size()) {
        pending += chunk.mid(from);
        pendingMs = nowMs;
    }

    // Only a prompt under way can close the configuration: decided without a search.
    const QStringView end = trimmedRight(pending);
    if (!begun || end.isEmpty() || (end.back() != QLatin1Char('#') && end.back() != QLatin1Char('>')))
        return Event::None;
    if (isComplete(buffer.right(kCompletionTail) + pending))
        return Event::Complete;
    return Event::None;
}

qint64 Progress::silenceEndsAt() const
{
    return std::max(lastLineMs, pendingMs) + SilenceMs;
}

QString Progress::text(const QString &buffer) const
{
    if (pending.isEmpty() || isLogMessage(ConsolePrompt::visibleLine(pending)))
        return buffer;
    return buffer + pending;
}

QString header(const QDateTime &when)
{
    return QStringLiteral("! Configuration backup from Kestrune\n! Date: %1\n!\n")
        .arg(when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

QString incompleteLine()
{
    return QStringLiteral("! INCOMPLETE: the switch stopped before the end of the configuration\n");
}

QString ownerOnly(QFileDevice &file)
{
    if (file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QString();
    return file.errorString();
}

bool writeFile(const QString &path, const QByteArray &content, QString *error,
               QString *notPrivate, const MakePrivate &makePrivate)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The file holds the communities in the clear; an existing file's wider mode is not kept.
    // A file system without permissions (a FAT stick, say) still gets the backup.
    QString privacy = makePrivate(file);
    if (!TextFile::finish(file, content, error))
        return false;
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    if (privacy.isEmpty() && (QFileInfo(path).permissions() & others))
        privacy = QStringLiteral("the file system does not keep the owner-only mode");
    if (notPrivate)
        *notPrivate = privacy;
    return true;
}

QString dialogTitle()
{
    return QStringLiteral("Backup Running Configuration");
}

QString fileFilter()
{
    return QStringLiteral("Text Files (*.txt);;Config Files (*.cfg);;All Files (*)");
}

QString proposedPath(const QString &folder, const QDateTime &when)
{
    return folder + QStringLiteral("/ie3300_config_")
        + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".txt");
}

QString capturingStatus()
{
    return QStringLiteral("Capturing configuration... Please wait.");
}

QString savedStatus(const QString &path)
{
    return QStringLiteral("Configuration saved: ") + path;
}

QString savedStatus(const QString &path, const QString &notPrivate)
{
    if (notPrivate.isEmpty())
        return savedStatus(path);
    return QStringLiteral("Configuration saved: %1 (the file could not be made private: %2)")
        .arg(path, notPrivate);
}

QString errorTitle()
{
    return QStringLiteral("Backup Error");
}

QString noDataText()
{
    return QStringLiteral("No configuration data captured.");
}

QString writeFailedText(const QString &path)
{
    return QStringLiteral("Could not write to file: ") + path;
}

QString incompleteTitle()
{
    return QStringLiteral("Backup Incomplete");
}

QString incompleteText(const QString &path)
{
    return QStringLiteral("The switch stopped sending before the end of the configuration.\n\n"
                          "What arrived was saved, marked incomplete, to:\n%1")
        .arg(path);
}

QString refusedTitle()
{
    return QStringLiteral("Backup Failed");
}

QString refusedText(const QString &switchLine)
{
    return QStringLiteral("The switch refused the command:\n\n  %1\n\nNo file was written.")
        .arg(switchLine);
}

} // namespace ConfigCapture
