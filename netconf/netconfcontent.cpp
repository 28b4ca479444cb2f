/*
 * Decides which steps a reply's content sets going, cuts the data element out of a reply and
 * compares two such elements line by line. compareConfigs runs both replies through dataElement
 * and formatXml first, so the envelopes around the data do not count as differences. The functions
 * keep no state between calls.
 */
#include "netconfcontent.h"

#include "common/linecompare.h"
#include "netconfdispatch.h"

#include <QMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace netconf {

// Only a Configuration reply gets past the switch. One with interfaces but no VLAN data yields
// ShowConfiguration, ParseInterfaces, PopulateTree; the tree step comes after the parse steps.
QList<ContentStep> contentSteps(const QString &message, const ReplyEnvelope &env, bool vlansParsed)
{
    switch (contentKind(message, env)) {
    case ContentKind::None:
        return {};
    case ContentKind::OperStatus:
        return { ContentStep::MergeOperStatus };
    case ContentKind::Configuration:
        break;
    }
    QList<ContentStep> steps{ ContentStep::ShowConfiguration };
    if (holdsNativeInterfaces(message))
        steps << ContentStep::ParseInterfaces;
    if (!vlansParsed && holdsVlanData(message))
        steps << ContentStep::ParseVlans;
    steps << ContentStep::PopulateTree;
    return steps;
}

QString dataElement(const QString &reply)
{
    QXmlStreamReader reader(reply);
    // Namespace declarations of the open elements, outermost first.
    QList<QXmlStreamNamespaceDeclarations> scopes;
    QString out;
    QXmlStreamWriter writer(&out);
    int depth = 0; // inside the data element when above 0
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0 && reader.name() != QLatin1String("data")) {
                scopes.append(reader.namespaceDeclarations());
                continue;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            QMap<QString, QString> declared;
            // The copy loses its ancestors, so their declarations move onto the data element.
            // Scopes are inserted outermost first and the element's own last, so for a prefix
            // declared twice the inner URI replaces the outer one, as XML scoping demands.
            if (depth == 0) {
                for (const QXmlStreamNamespaceDeclarations &scope : std::as_const(scopes))
                    for (const QXmlStreamNamespaceDeclaration &ns : scope)
                        declared.insert(ns.prefix().toString(), ns.namespaceUri().toString());
            }
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations())
                declared.insert(ns.prefix().toString(), ns.namespaceUri().toString());
            for (auto it = declared.cbegin(); it != declared.cend(); ++it)
                writer.writeAttribute(it.key().isEmpty() ? QStringLiteral("xmlns")
                                                         : QStringLiteral("xmlns:") + it.key(),
                                      it.value());
            for (const QXmlStreamAttribute &a : reader.attributes())
                writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            // Outside data, an end tag closes an element skipped above, and its declarations go
            // out of scope with it.
            if (depth == 0) {
                if (!scopes.isEmpty())
                    scopes.removeLast();
                continue;
            }
            writer.writeEndElement();
            // Nested elements called data only raise depth, so the copy ends at the outermost
            // one's end tag. Malformed input before that point ends the loop and gives an empty
            // text.
            if (--depth == 0)
                return out;
        } else if (depth > 0 && token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            writer.writeCharacters(reader.text().toString());
        }
    }
    // No data element, or one that did not end.
    return QString();
}

// A line present on one side only counts once, so a value that shows up as one "- " and one "+ "
// line adds 2: "Compare: 2 line(s) differ".
ConfigComparison compareConfigs(const QString &runningReply, const QString &candidateReply)
{
    const QString running = formatXml(dataElement(runningReply));
    const QString candidate = formatXml(dataElement(candidateReply));
    ConfigComparison result;
    QStringList lines;
    for (const LineCompare::MarkedLine &line : LineCompare::inOrder(running, candidate)) {
        switch (line.side) {
        case LineCompare::Side::FirstOnly:
            lines << QStringLiteral("- ") + line.text;
            ++result.differing;
            break;
        case LineCompare::Side::SecondOnly:
            lines << QStringLiteral("+ ") + line.text;
            ++result.differing;
            break;
        case LineCompare::Side::Both:
            lines << QStringLiteral("  ") + line.text;
            break;
        }
    }
    result.text = lines.join(QLatin1Char('\n'));
    result.statusText = result.differing > 0
        ? QStringLiteral("Compare: %1 line(s) differ").arg(result.differing)
        : QStringLiteral("Compare: running and candidate are identical");
    return result;
}

} // namespace netconf
