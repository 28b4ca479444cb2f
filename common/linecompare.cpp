/*
 * Offers two comparisons over the same split lines. byMembership() asks a hash set of the other
 * text for each line and ignores position. inOrder() turns lines into numbers, drops those without
 * a counterpart, lets Differ find the longest common sequence of the rest, and then walks both
 * original texts, filling the gaps between matches with one-sided lines.
 */
#include "linecompare.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace LineCompare {

namespace {

bool skipped(const QString &line, Skip skip)
{
    if (skip == Skip::Nothing)
        return false;
    return line.trimmed().isEmpty() || line.startsWith(QLatin1Char('!'));
}

// The output follows `lines`, not the set, so order and repeats survive.
void appendMissing(const QStringList &lines, const QSet<QString> &other, Side side, Skip skip,
                   QList<MarkedLine> &out)
{
    for (const QString &line : lines) {
        if (!other.contains(line) && !skipped(line, skip))
            out.append({ side, line });
    }
}

} // namespace

// A "\r" before the break stays in the line, so "a\r" and "a" count as different lines.
QStringList splitLines(const QString &text)
{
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

namespace {

// Myers' O(ND) comparison in linear space (middle snake, divide and conquer) over lines
// numbered by content, so comparing two lines is comparing two ints.
class Differ
{
public:
    // Only references are kept: both vectors must outlive the Differ.
    Differ(const std::vector<int> &a, const std::vector<int> &b) : m_a(a), m_b(b) {}

    // Matched index pairs, increasing in both.
    std::vector<std::pair<int, int>> run()
    {
        compare(0, int(m_a.size()), 0, int(m_b.size()));
        // Moves the result out, so an object is good for one run.
        return std::move(m_matches);
    }

private:
    // A diagonal stretch of equal lines, from (x0, y0) to (x1, y1), as offsets from the a0 and b0
    // of the range. It may be empty, and both sides have the same length.
    struct Snake
    {
        int x0, y0, x1, y1;
    };

    // Appends the matches of a[a0, a1) and b[b0, b1) in increasing order: common head, left part,
    // snake, right part, common tail. inOrder() relies on that order.
    void compare(int a0, int a1, int b0, int b1)
    {
        // Trimming the ends is more than a shortcut. What is left needs at least two edits, so the
        // middle snake leaves each half with fewer edits and the recursion ends.
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0])
            m_matches.emplace_back(a0++, b0++);
        int suffix = 0;
        while (a0 < a1 && b0 < b1 && m_a[a1 - 1] == m_b[b1 - 1]) {
            --a1;
            --b1;
            ++suffix;
        }
        // If either range is used up, the rest of the other has no match and nothing is added.
        if (a0 < a1 && b0 < b1) {
            const Snake s = middleSnake(a0, a1, b0, b1);
            compare(a0, a0 + s.x0, b0, b0 + s.y0);
            for (int x = s.x0, y = s.y0; x < s.x1; ++x, ++y)
                m_matches.emplace_back(a0 + x, b0 + y);
            compare(a0 + s.x1, a1, b0 + s.y1, b1);
        }
        // a1 and b1 now point at the start of the common tail, which is appended last to keep the
        // order.
        for (int i = 0; i < suffix; ++i)
            m_matches.emplace_back(a1 + i, b1 + i);
    }

    // Both ranges non-empty and without a common first or last line.
    Snake middleSnake(int a0, int a1, int b0, int b1)
    {
        // Two searches run toward each other, one from the start and one from the end. Diagonal k
        // is x - y; vf[k] and vr[k] hold the furthest x reached on it after d edits, the reverse
        // one counted from the end.
        const int n = a1 - a0;
        const int m = b1 - b0;
        const int delta = n - m;
        const bool odd = (delta & 1) != 0;
        // At most n + m edits are needed and each side makes half, rounded up. The arrays reach
        // one diagonal further on both sides: for n = 3, m = 2, dMax is 3, k runs from -4 to 4 and
        // there are 9 slots.
        const int dMax = (n + m + 1) / 2;
        const int off = dMax + 1;
        m_forward.assign(size_t(2 * dMax + 3), 0);
        m_reverse.assign(size_t(2 * dMax + 3), 0);
        int *vf = m_forward.data() + off;
        int *vr = m_reverse.data() + off;
        for (int d = 0; d <= dMax; ++d) {
            for (int k = -d; k <= d; k += 2) {
                // Comes from diagonal k + 1 by skipping a line of b, or from k - 1 by skipping one
                // of a, whichever gets further. At d = 0 it reads vf[1], whose zero fill gives the
                // starting point.
                int x = (k == -d || (k != d && vf[k - 1] < vf[k + 1])) ? vf[k + 1] : vf[k - 1] + 1;
                int y = x - k;
                const int xs = x, ys = y;
                while (x < n && y < m && m_a[a0 + x] == m_b[b0 + y]) {
                    ++x;
                    ++y;
                }
                vf[k] = x;
                // The same diagonal seen from the other end. The reverse search has finished only
                // d - 1 rounds here, hence the narrower range; the two paths meet when their x
                // values together cover n.
                const int kr = delta - k;
                if (odd && kr >= -(d - 1) && kr <= d - 1 && vf[k] + vr[kr] >= n)
                    return { xs, ys, x, y };
            }
            for (int k = -d; k <= d; k += 2) {
                int x = (k == -d || (k != d && vr[k - 1] < vr[k + 1])) ? vr[k + 1] : vr[k - 1] + 1;
                int y = x - k;
                const int xs = x, ys = y;
                while (x < n && y < m && m_a[a1 - 1 - x] == m_b[b1 - 1 - y]) {
                    ++x;
                    ++y;
                }
                vr[k] = x;
                const int kf = delta - k;
                // With an even delta the paths can only meet after equal rounds, so the reverse
                // pass tests it, against forward values of this same d. The result is turned back
                // into offsets from the start, which swaps the snake's ends.
                if (!odd && kf >= -d && kf <= d && vf[kf] + vr[k] >= n)
                    return { n - x, m - y, n - xs, m - ys };
            }
        }
        return { 0, 0, 0, 0 }; // not reached: the paths meet by dMax
    }

    const std::vector<int> &m_a;
    const std::vector<int> &m_b;
    std::vector<int> m_forward;
    std::vector<int> m_reverse;
    std::vector<std::pair<int, int>> m_matches;
};

} // namespace

QList<MarkedLine> inOrder(const QString &first, const QString &second)
{
    const QStringList a = splitLines(first);
    const QStringList b = splitLines(second);
    QHash<QString, int> numbers;
    std::vector<int> na, nb;
    na.reserve(size_t(a.size()));
    nb.reserve(size_t(b.size()));
    for (const QString &line : a) {
        auto it = numbers.find(line);
        // Numbers are handed out as 0, 1, 2 and so on, without holes, so they can index the count
        // vectors.
        if (it == numbers.end())
            it = numbers.insert(line, int(numbers.size()));
        na.push_back(it.value());
    }
    std::vector<int> countA(numbers.size(), 0);
    for (int n : na)
        ++countA[size_t(n)];
    std::vector<int> countB(numbers.size(), 0);
    for (const QString &line : b) {
        const auto it = numbers.constFind(line);
        // A line unknown to the first text gets -1 and is not entered in the table; it must not be
        // used as an index.
        const int n = it == numbers.constEnd() ? -1 : it.value();
        nb.push_back(n);
        if (n >= 0)
            ++countB[size_t(n)];
    }

    // A line that is not in the other text can never match: leaving it out keeps the script
    // shortest and keeps two unrelated texts cheap.
    std::vector<int> ra, rb, mapA, mapB;
    for (int i = 0; i < int(na.size()); ++i) {
        if (countB[size_t(na[size_t(i)])] > 0) {
            ra.push_back(na[size_t(i)]);
            // mapA and mapB lead from a position in the reduced list back to the line's position
            // in the full text.
            mapA.push_back(i);
        }
    }
    for (int j = 0; j < int(nb.size()); ++j) {
        if (nb[size_t(j)] >= 0 && countA[size_t(nb[size_t(j)])] > 0) {
            rb.push_back(nb[size_t(j)]);
            mapB.push_back(j);
        }
    }

    QList<MarkedLine> out;
    out.reserve(a.size() + b.size());
    int i = 0, j = 0;
    // Emits the lines before a match, the first text's first. Lines left out of ra and rb come
    // back here.
    const auto gap = [&](int toA, int toB) {
        for (; i < toA; ++i)
            out.append({ Side::FirstOnly, a.at(i) });
        for (; j < toB; ++j)
            out.append({ Side::SecondOnly, b.at(j) });
    };
    // For "A\nB" against "B\nA" the only match is B, at index 1 and 0: the gap yields "+ A", then
    // B as Both, and the last gap yields "- A".
    for (const auto &[ri, rj] : Differ(ra, rb).run()) {
        gap(mapA[size_t(ri)], mapB[size_t(rj)]);
        out.append({ Side::Both, a.at(i) });
        ++i;
        ++j;
    }
    gap(int(a.size()), int(b.size()));
    return out;
}

// "+" belongs to the first text, so a caller who wants added lines to show "+" passes the newer
// text first.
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
