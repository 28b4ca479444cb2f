#include "prompt.h"

#include <QRegularExpression>

namespace ConsolePrompt {

QString visibleLine(QStringView line)
{
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // A carriage return inside the line moves back to its start; what follows is what
    // shows, unless only blanks follow.
    const qsizetype cr = line.lastIndexOf(QLatin1Char('\r'));
    if (cr >= 0 && !line.mid(cr + 1).trimmed().isEmpty())
        line = line.mid(cr + 1);
    if (!line.contains(QLatin1Char('\b')))
        return line.toString();

    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\b')) {
            if (!out.isEmpty())
                out.chop(1);
        } else {
            out.append(c);
        }
    }
    return out;
}

QString lastLine(const QString &text)
{
    const qsizetype nl = text.lastIndexOf(QLatin1Char('\n'));
    return visibleLine(QStringView(text).mid(nl + 1));
}

bool isPromptLine(const QString &line)
{
    // Cheap pre-check: most lines do not end in a prompt character at all.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return false;
    const QChar last = line.at(end - 1);
    if (last != QLatin1Char('#') && last != QLatin1Char('>'))
        return false;

    static const QRegularExpression prompt(
        QStringLiteral("^[A-Za-z0-9_.-]+(\\([^)]*\\))?[#>]\\s*$"));
    return prompt.match(line).hasMatch();
}

bool endsWithPrompt(const QString &text)
{
    const QStringView window = QStringView(text).right(MaxPromptLine);
    if (text.size() <= MaxPromptLine || window.contains(QLatin1Char('\n')))
        return isPromptLine(lastLine(text));
    // The line is longer than any prompt: only what a carriage return puts in its place can be.
    QStringView line = window;
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const qsizetype cr = line.lastIndexOf(QLatin1Char('\r'));
    if (cr < 0 || line.mid(cr + 1).trimmed().isEmpty())
        return false;
    return isPromptLine(visibleLine(line.mid(cr + 1)));
}

bool startsWithPrompt(const QString &line)
{
    static const QRegularExpression prompt(QStringLiteral("^[A-Za-z0-9_.-]+(\\([^)]*\\))?[#>]"));
    return prompt.match(line).hasMatch();
}

} // namespace ConsolePrompt
