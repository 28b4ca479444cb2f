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
        reader.readNext();
        if (reader.hasError())
            return xml;
        if (reader.isCharacters() && reader.isWhitespace())
            continue;
        // The reader reports a document start also when the text has no declaration.
        if (reader.isStartDocument() && reader.documentVersion().isEmpty())
            continue;
        writer.writeCurrentToken(reader);
    }
    if (reader.hasError())
        return xml;
    // Auto-formatting opens the first element on a new line even with nothing before it.
    if (out.startsWith(QLatin1Char('\n')))
        out.remove(0, 1);
    return out;
}

} // namespace netconf
