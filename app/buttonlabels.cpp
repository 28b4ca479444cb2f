/*
 * Elides every text at its end, then shortens again only those labels that different texts share,
 * first in the middle and then at the start.
 */
#include "buttonlabels.h"

#include <QHash>

QStringList distinctElided(const QStringList &texts,
                           const std::function<QString(int, Qt::TextElideMode)> &elide)
{
    QStringList out;
    for (int i = 0; i < texts.size(); ++i)
        out.append(elide(i, Qt::ElideRight));
    for (const Qt::TextElideMode next : { Qt::ElideMiddle, Qt::ElideLeft }) {
        // Labels that two different texts share.
        QHash<QString, QString> firstText;
        // Identical texts may keep the same label; a clash needs two different texts behind it.
        QHash<QString, bool> clashes;
        for (int i = 0; i < out.size(); ++i) {
            const auto it = firstText.constFind(out.at(i));
            if (it == firstText.constEnd())
                firstText.insert(out.at(i), texts.at(i));
            else if (*it != texts.at(i))
                clashes.insert(out.at(i), true);
        }
        if (clashes.isEmpty())
            break;
        for (int i = 0; i < out.size(); ++i)
            if (clashes.contains(out.at(i)))
                out[i] = elide(i, next);
    }
    return out;
}
