/*
 * Flattens an XML reply into a list of nodes linked by parent index, and builds the path, detail
 * and filter texts for browsing it. The parser keeps a stack of open elements, whose top is the
 * parent of the next start tag and the owner of the next text. The other functions work on plain
 * strings and never touch the tree.
 */
#include "yangtree.h"

#include <QXmlStreamReader>

namespace netconf {

YangTree parseYangTree(const QString &xml)
{
    YangTree tree;
    // Indices rather than pointers, because appending to the node list may move its elements.
    QList<int> open;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            YangNode node;
            node.name = reader.name().toString();
            node.ns = reader.namespaceUri().toString();
            node.parent = open.isEmpty() ? -1 : open.last();
            // The size before the append is the index the new node gets.
            open.append(int(tree.nodes.size()));
            tree.nodes.append(std::move(node));
            break;
        }
        case QXmlStreamReader::Characters:
            // Skipping whitespace keeps the indentation after a child element from overwriting
            // text already found.
            if (!open.isEmpty() && !reader.isWhitespace())
                tree.nodes[open.last()].value = reader.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty())
                open.removeLast();
            break;
        default:
            break;
        }
    }
    return tree;
}

QString yangPath(const QStringList &namesFromTop)
{
    QString path;
    for (const QString &name : namesFromTop)
        path += QLatin1Char('/') + name;
    return path;
}

QString yangDetailHtml(const QString &name, const QString &value, const QString &ns,
                       const QString &path, int children)
{
    // Server text is shown as text; only the marker for an element without a value is markup.
    const QString shownValue = value.isEmpty() ? QStringLiteral("<i>container</i>") : value.toHtmlEscaped();
    return QStringLiteral("<b>Element:</b> ") + name.toHtmlEscaped()
        + QStringLiteral("<br><b>Value:</b> ") + shownValue
        + QStringLiteral("<br><b>Namespace:</b> ") + ns.toHtmlEscaped()
        + QStringLiteral("<br><b>XPath:</b> ") + path.toHtmlEscaped()
        + QStringLiteral("<br><b>Children:</b> ") + QString::number(children);
}

// Blank text keeps the default ShowAll, "/" alone asks for no change, and "/native/interface"
// filters on "native"; later segments are ignored.
YangFilter yangFilter(const QString &text)
{
    YangFilter f;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return f;
    const QStringList pieces = trimmed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        f.action = YangFilter::Unchanged;
        return f;
    }
    f.action = YangFilter::ByFirstSegment;
    f.segment = pieces.first();
    return f;
}

} // namespace netconf
