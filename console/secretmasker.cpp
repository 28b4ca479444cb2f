#include "secretmasker.h"

#include <QVector>

#include <algorithm>

namespace {

int longestOf(const QStringList &secrets)
{
    int longest = 0;
    for (const QString &s : secrets)
        longest = std::max(longest, int(s.size()));
    return longest;
}

void keepRight(QString &text, int limit)
{
    if (text.size() > limit)
        text.remove(0, text.size() - limit);
}

// Appends text with the attributes of `like`, merged into the last run when they agree.
void appendTo(QList<AnsiTextRun> &out, QStringView text, const AnsiTextRun &like)
{
    if (text.isEmpty())
        return;
    if (!out.isEmpty() && out.last().rgb == like.rgb && out.last().bold == like.bold) {
        out.last().text.append(text);
        return;
    }
    out.append(AnsiTextRun{ text.toString(), like.rgb, like.bold });
}

QString plainText(const QList<AnsiTextRun> &runs)
{
    QString out;
    for (const AnsiTextRun &r : runs)
        out += r.text;
    return out;
}

} // namespace

QString SecretMasker::maskText()
{
    return QStringLiteral("********");
}

QList<AnsiTextRun> SecretMasker::feed(const QList<AnsiTextRun> &runs, const QStringList &secrets)
{
    QList<AnsiTextRun> pieces = std::exchange(m_held, {});
    for (const AnsiTextRun &r : runs)
        appendTo(pieces, r.text, r);
    if (secrets.isEmpty()) {
        m_context.clear();
        return pieces;
    }
    const int longest = longestOf(secrets);

    // The piece as one text, each character knowing the run it came from.
    QString work;
    QVector<int> runOf;
    for (int k = 0; k < pieces.size(); ++k) {
        work += pieces.at(k).text;
        runOf.insert(runOf.size(), pieces.at(k).text.size(), k);
    }

    // The end of what went out already takes part in the search, so a secret whose start
    // went out earlier still has its rest masked.
    const QString full = m_context + work;
    const int base = int(m_context.size());
    QVector<bool> masked(full.size(), false);
    for (const QString &s : secrets) {
        for (qsizetype at = full.indexOf(s); at >= 0; at = full.indexOf(s, at + 1))
            std::fill(masked.begin() + at, masked.begin() + at + s.size(), true);
    }

    // Hold back the longest unmasked end that could still grow into a secret.
    int holdFrom = int(full.size());
    for (int p = std::max(base, int(full.size()) - (longest - 1)); p < full.size(); ++p) {
        if (std::any_of(masked.begin() + p, masked.end(), [](bool m) { return m; }))
            continue;
        const QStringView rest = QStringView(full).mid(p);
        const bool couldGrow = std::any_of(secrets.begin(), secrets.end(), [&](const QString &s) {
            return s.size() > rest.size() && QStringView(s).startsWith(rest);
        });
        if (couldGrow) {
            holdFrom = p;
            break;
        }
    }

    QList<AnsiTextRun> shown;
    for (int i = base; i < holdFrom;) {
        const AnsiTextRun &like = pieces.at(runOf.at(i - base));
        if (masked[i]) {
            // One mask per masked stretch, in the attributes of its first character.
            if (i == base || !masked[i - 1])
                appendTo(shown, maskText(), like);
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < holdFrom && !masked[j] && runOf.at(j - base) == runOf.at(i - base))
            ++j;
        appendTo(shown, QStringView(full).mid(i, j - i), like);
        i = j;
    }
    for (int i = holdFrom; i < full.size(); ++i)
        appendTo(m_held, QStringView(full).mid(i, 1), pieces.at(runOf.at(i - base)));
    m_context = full.left(holdFrom);
    keepRight(m_context, longest - 1);
    return shown;
}

QString SecretMasker::feed(const QString &text, const QStringList &secrets)
{
    return plainText(feed(QList<AnsiTextRun>{ AnsiTextRun{ text } }, secrets));
}

QList<AnsiTextRun> SecretMasker::flush(const QStringList &secrets)
{
    QList<AnsiTextRun> shown = std::exchange(m_held, {});
    m_context += plainText(shown);
    keepRight(m_context, std::max(0, longestOf(secrets) - 1));
    return shown;
}

QString SecretMasker::flushText(const QStringList &secrets)
{
    return plainText(flush(secrets));
}

void SecretMasker::reset()
{
    m_held.clear();
    m_context.clear();
}
