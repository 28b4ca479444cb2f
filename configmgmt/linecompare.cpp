/*
 * Finds the lines of each text that occur nowhere in the other, by set lookup and not by position.
 * A line that only moved, or is repeated a different number of times, is not reported; a missing
 * line is listed once for each copy, in its text's order.
 */
#include "linecompare.h"

#include <QSet>

namespace LineCompare {

namespace {

bool skipped(const QString &line, Skip skip)
{
    if (skip == Skip::Nothing)
        return false;
    // Only a '!' in the first column counts; an indented one is reported like other text.
    return line.trimmed().isEmpty() || line.startsWith(QLatin1Char('!'));
}

void appendMissing(const QStringList &lines, const QSet<QString> &other, Side side, Skip skip,
                   QList<MarkedLine> &out)
{
    for (const QString &line : lines) {
        if (!other.contains(line) && !skipped(line, skip))
            out.append({ side, line });
    }
}

} // namespace

QStringList splitLines(const QString &text)
{
    // A closing line feed yields a last empty entry: "a\n" becomes "a" and "".
    return text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
}

QList<MarkedLine> byMembership(const QString &first, const QString &second, Skip skip)
{
    const QStringList a = splitLines(first);
    const QStringList b = splitLines(second);
    const QSet<QString> setA(a.cbegin(), a.cend());
    const QSet<QString> setB(b.cbegin(), b.cend());
    QList<MarkedLine> out;
    appendMissing(a, setB, Side::FirstOnly, skip, out);
    appendMissing(b, setA, Side::SecondOnly, skip, out);
    return out;
}

QString markedText(const MarkedLine &line)
{
    switch (line.side) {
    case Side::FirstOnly:
        return QStringLiteral("+ ") + line.text;
    case Side::SecondOnly:
        return QStringLiteral("- ") + line.text;
    case Side::Both:
        break;
    }
    return QStringLiteral("  ") + line.text;
}

} // namespace LineCompare
