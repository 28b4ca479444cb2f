#pragma once
// Line comparison of two texts for the configuration views. It returns marked lines; each
// page turns them into its own display (coloured HTML, "+ "/"- " text).

#include <QList>
#include <QString>
#include <QStringList>

namespace LineCompare {

enum class Side {
    Both,        // the line is in both texts
    FirstOnly,   // only in the first text
    SecondOnly,  // only in the second text
};

struct MarkedLine
{
    Side side = Side::Both;
    QString text;

    bool operator==(const MarkedLine &other) const
    {
        return side == other.side && text == other.text;
    }
    bool operator!=(const MarkedLine &other) const { return !(*this == other); }
};

// Which lines a comparison leaves out of its result.
enum class Skip {
    Nothing,
    // Lines blank after trimming, and lines whose first character is "!" (IOS comments).
    // A line with blanks before its "!" is kept.
    BlankAndComment,
};

// The text split at "\n", empty parts kept ("a\n\nb" is three lines, "" is one empty line).
QStringList splitLines(const QString &text);

// Comparison by membership, not by alignment: a line is listed when the identical line
// (case and blanks included) occurs nowhere in the other text. First the first text's such
// lines in their order, then the second's; a repeated line is listed each time, a line that
// only moved is not listed, and no Both lines are returned.
QList<MarkedLine> byMembership(const QString &first, const QString &second,
                               Skip skip = Skip::Nothing);

// Comparison in order: the shortest edit script turning the first text's lines into the
// second's. Every line of both texts comes once, in order, marked Both, FirstOnly or
// SecondOnly; within a run of changes the first text's lines come before the second's.
// A line added beside an identical one is listed, unlike by membership.
QList<MarkedLine> inOrder(const QString &first, const QString &second);

// "+ " for a line only in the first text, "- " for one only in the second, "  " for both,
// followed by the line.
QString markedText(const MarkedLine &line);

} // namespace LineCompare
