#include "configcapture.h"

#include "prompt.h"

#include <QSaveFile>

#include <algorithm>

namespace ConfigCapture {

namespace {

// No prompt line is longer; a longer last line is output, not a prompt.
constexpr qsizetype kPromptLimit = 256;
// How far back the end of the configuration is looked for behind the prompt.
constexpr qsizetype kLookBack = 4096;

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

QString header(const QDateTime &when)
{
    return QStringLiteral("! Configuration backup from Kestrune\n! Date: %1\n!\n")
        .arg(when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

QString incompleteLine()
{
    return QStringLiteral("! INCOMPLETE: the switch stopped before the end of the configuration\n");
}

bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    // The file holds the communities in the clear; an existing file's wider mode is not kept.
    ok = ok && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // commit() does not notice a failed flush of buffered bytes: check both first.
    ok = ok && file.write(content) == content.size() && file.flush();
    const QString reason = file.errorString();
    if (!ok) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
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

} // namespace ConfigCapture
