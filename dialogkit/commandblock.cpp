/*
 * Ends every line with a line feed; an empty list gives empty text.
 */
#include "commandblock.h"

namespace CommandBlock {

QString text(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += line + QLatin1Char('\n');
    return out;
}

} // namespace CommandBlock
