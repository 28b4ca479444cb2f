#include "netconfmessages.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace netconf {

ServerHello parseServerHello(const QString &message)
{
    ServerHello hello;
    QXmlStreamReader xml(message);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("session-id")) {
            hello.sessionId = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            hello.hasSessionId = true;
        } else if (name == QLatin1String("capability")) {
            hello.capabilities << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return hello;
}

ReplyEnvelope readReplyEnvelope(const QString &message)
{
    ReplyEnvelope env;
    QXmlStreamReader xml(message);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("rpc-reply")) {
            env.messageId = xml.attributes().value(QLatin1String("message-id")).toString();
        } else if (name == QLatin1String("ok")) {
            env.ok = true;
        } else if (name == QLatin1String("rpc-error")) {
            env.error = true;
        } else if (name == QLatin1String("error-message")) {
            env.errorMessage = xml.readElementText();
        } else if (name == QLatin1String("data")) {
            // Counted without keeping the text: a large reply is not copied again.
            qsizetype length = 0;
            int depth = 1;
            while (depth > 0 && !xml.atEnd()) {
                switch (xml.readNext()) {
                case QXmlStreamReader::StartElement: ++depth; break;
                case QXmlStreamReader::EndElement: --depth; break;
                case QXmlStreamReader::Characters:
                case QXmlStreamReader::EntityReference: length += xml.text().size(); break;
                default: break;
                }
            }
            env.dataLength = length;
        }
    }
    return env;
}

QString formatXml(const QString &xml)
{
    QXmlStreamReader reader(xml);
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // Reported also for a text without a declaration.
            if (!reader.documentVersion().isEmpty())
                writer.writeStartDocument(reader.documentVersion().toString(),
                                          reader.isStandaloneDocument());
            break;
        case QXmlStreamReader::StartElement: {
            // Written by qualified name: prefixes and namespace declarations stay as sent.
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations()) {
                const QString attr = ns.prefix().isEmpty()
                    ? QStringLiteral("xmlns")
                    : QStringLiteral("xmlns:") + ns.prefix().toString();
                writer.writeAttribute(attr, ns.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute &a : reader.attributes())
                writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isWhitespace())
                break;
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(reader.name().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return xml;
    // Auto-formatting opens the first element on a new line even with nothing before it.
    if (out.startsWith(QLatin1Char('\n')))
        out.remove(0, 1);
    return out;
}

} // namespace netconf
