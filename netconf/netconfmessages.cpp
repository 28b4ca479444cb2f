#include "netconfmessages.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>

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

namespace {

// State of the envelope pass, on libxml2's SAX2 callbacks: a 5 MB reply is read in one go
// without building a tree or a QString of its data.
struct EnvelopeScan
{
    ReplyEnvelope env;
    xmlParserCtxtPtr ctxt = nullptr;
    int depth = 0;
    int dataDepth = 0;          // depth of the data element being counted, 0 outside
    bool inErrorMessage = false;
    QByteArray errorMessage;
};

EnvelopeScan *scanOf(void *ctx)
{
    return static_cast<EnvelopeScan *>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// Characters as QString counts them: UTF-16 code units of the UTF-8 text.
qsizetype utf16Length(const xmlChar *text, int len)
{
    qsizetype n = 0;
    int i = 0;
    // Plain ASCII, eight bytes at a time.
    for (; i + 8 <= len; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        n += 8;
    }
    for (; i < len; ++i) {
        const xmlChar c = text[i];
        if ((c & 0xC0) != 0x80)
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

void onStart(void *ctx, const xmlChar *localname, const xmlChar *, const xmlChar *, int, const xmlChar **,
             int attributeCount, int, const xmlChar **attributes)
{
    EnvelopeScan *s = scanOf(ctx);
    ++s->depth;
    if (s->dataDepth > 0)
        return; // the data subtree is only counted
    if (s->inErrorMessage) {
        // Its text is read as text only: a child element ends the pass.
        s->inErrorMessage = false;
        s->errorMessage.clear();
        xmlStopParser(s->ctxt);
        return;
    }
    const char *name = reinterpret_cast<const char *>(localname);
    if (!std::strcmp(name, "rpc-reply")) {
        // Attributes come as (localname, prefix, URI, value, end) pointer quintuples.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar **a = attributes + 5 * i;
            if (!a[1] && !std::strcmp(reinterpret_cast<const char *>(a[0]), "message-id"))
                s->env.messageId = QString::fromUtf8(reinterpret_cast<const char *>(a[3]),
                                                     qsizetype(a[4] - a[3]));
        }
    } else if (!std::strcmp(name, "ok")) {
        s->env.ok = true;
    } else if (!std::strcmp(name, "rpc-error")) {
        s->env.error = true;
    } else if (!std::strcmp(name, "error-message")) {
        s->inErrorMessage = true;
        s->errorMessage.clear();
    } else if (!std::strcmp(name, "data")) {
        s->dataDepth = s->depth;
        s->env.dataLength = 0;
    }
}

void onEnd(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    EnvelopeScan *s = scanOf(ctx);
    if (s->inErrorMessage) {
        s->env.errorMessage = QString::fromUtf8(s->errorMessage);
        s->inErrorMessage = false;
    }
    if (s->dataDepth == s->depth)
        s->dataDepth = 0;
    --s->depth;
}

void onCharacters(void *ctx, const xmlChar *text, int len)
{
    EnvelopeScan *s = scanOf(ctx);
    if (s->dataDepth > 0)
        s->env.dataLength += utf16Length(text, len);
    else if (s->inErrorMessage)
        s->errorMessage.append(reinterpret_cast<const char *>(text), len);
}

void onStructuredError(void *, xmlErrorPtr) {}

} // namespace

ReplyEnvelope readReplyEnvelope(const QString &message)
{
    return readReplyEnvelope(message.toUtf8());
}

ReplyEnvelope readReplyEnvelope(const QByteArray &utf8)
{
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = onStart;
    handler.endElementNs = onEnd;
    handler.characters = onCharacters;
    handler.ignorableWhitespace = onCharacters;
    handler.cdataBlock = onCharacters;
    handler.serror = onStructuredError;
    EnvelopeScan scan;
    // No entity is stored (no entityDecl handler) and nothing is loaded from outside, so a
    // reply cannot expand or fetch anything; HUGE lifts the text-size limit that a large
    // but plain configuration would hit.
    scan.ctxt = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
    if (!scan.ctxt)
        return scan.env;
    scan.ctxt->_private = &scan;
    xmlCtxtUseOptions(scan.ctxt, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC
                                     | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlSwitchEncoding(scan.ctxt, XML_CHAR_ENCODING_UTF8);
    xmlParseChunk(scan.ctxt, utf8.constData(), int(utf8.size()), 1);
    xmlFreeParserCtxt(scan.ctxt);
    return scan.env;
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
                writer.writeStartDocument(reader.documentVersion().toString());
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
