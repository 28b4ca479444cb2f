// libFuzzer target for what the NETCONF client reads from the switch: the framer (fed in
// pieces whose sizes the input chooses), the server hello, the reply envelope (whole and in
// such pieces), the content decision, the system-information parsers, the XML re-indenting,
// the interface, VLAN, multicast and element-tree readers and the line comparison. None may
// crash, hang or lose a message, and the framer must hand back every byte it was given.

#include "common/linecompare.h"
#include "netconf/netconfcontent.h"
#include "netconf/netconfdispatch.h"
#include "netconf/netconfframer.h"
#include "netconf/netconfmessages.h"
#include "netconf/netconfinterfaces.h"
#include "netconf/netconfsysteminfo.h"
#include "netconf/netconfvlans.h"
#include "netconf/yangtree.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QXmlStreamReader>

#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Every line of both texts once, in order.
void checkInOrder(const QString &first, const QString &second)
{
    QStringList a, b;
    for (const LineCompare::MarkedLine &l : LineCompare::inOrder(first, second)) {
        if (l.side != LineCompare::Side::SecondOnly)
            a << l.text;
        if (l.side != LineCompare::Side::FirstOnly)
            b << l.text;
    }
    if (a != LineCompare::splitLines(first) || b != LineCompare::splitLines(second))
        abort();
}

void readViews(const QString &message, const netconf::ReplyEnvelope &env, const QString &formatted)
{
    QList<NetconfInterfaceConfig> records = netconf::parseInterfaceRecords(message);
    const netconf::OperStatusMerge merge = netconf::mergeOperStatus(records, message);
    if (merge.matched < 0 || merge.records != records.size())
        abort();
    for (const NetconfInterfaceConfig &r : records)
        if (netconf::interfaceRow(r).cells.size() != 9)
            abort();
    for (const netconf::PanelPortState &p : netconf::panelDrive(records).ports)
        if (p.port < 1 || p.port > kPanelPortCount || p.port == kUnwiredPanelPort)
            abort();
    const QList<NetconfVlanConfig> vlans = netconf::parseVlans(message);
    for (const NetconfVlanConfig &v : vlans)
        if (v.id <= 0)
            abort();
    (void)netconf::multicastDisplay(netconf::parseMulticast(message), vlans);
    const netconf::YangTree tree = netconf::parseYangTree(message);
    for (int i = 0; i < tree.nodes.size(); ++i)
        if (tree.nodes.at(i).parent >= i)
            abort();
    (void)netconf::contentSteps(message, env);
    // The data element stands alone: it reads without an error.
    const QString data = netconf::dataElement(message);
    if (!data.isEmpty()) {
        QXmlStreamReader reader(data);
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            abort();
    }
    if (netconf::compareConfigs(message, message).differing != 0)
        abort();
    checkInOrder(message, formatted);
}

bool sameEnvelope(const netconf::ReplyEnvelope &a, const netconf::ReplyEnvelope &b)
{
    return a.messageId == b.messageId && a.ok == b.ok && a.error == b.error
        && a.errorMessage == b.errorMessage && a.dataLength == b.dataLength;
}

// As libxml2 reads a whole document: no error, namespaces included.
bool wellFormed(const QByteArray &bytes)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return false;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC
                                          | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = doc && ctxt->wellFormed && ctxt->nsWellFormed;
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return ok;
}

void readMessage(const QString &message, const QByteArray &bytes, int piece)
{
    (void)netconf::parseServerHello(message);
    const netconf::ReplyEnvelope env = netconf::readReplyEnvelope(message);
    // The session reads the envelope from the framer's bytes: both roads must agree.
    if (!sameEnvelope(netconf::readReplyEnvelope(bytes), env))
        abort();
    // The envelope pass feeds its parser in pieces: the elements it notes never depend on
    // them, and a well-formed reply reads the same in all (a broken one may count text the
    // parser held back at its error).
    const netconf::ReplyEnvelope inPieces = netconf::readReplyEnvelope(bytes, piece);
    if (inPieces.messageId != env.messageId || inPieces.ok != env.ok || inPieces.error != env.error)
        abort();
    if (!sameEnvelope(inPieces, env) && wellFormed(bytes))
        abort();
    if (env.dataLength < 0 || env.dataLength > message.size())
        abort();
    (void)netconf::contentKind(message, env);
    (void)netconf::replyNotice(env);
    SwitchInfo info;
    netconf::applySystemConfig(info, netconf::parseSystemConfig(message), QStringLiteral("h"));
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
    netconf::applyHardwareData(info, netconf::parseHardwareData(message), QStringLiteral("h"), now);
    const QString formatted = netconf::formatXml(message);
    readViews(message, env, formatted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: piece size for the framer (1 to 256 bytes).
    const int piece = int(data[0]) + 1;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    NetconfFramer framer;
    for (qsizetype at = 0; at < input.size(); at += piece) {
        framer.append(input.mid(at, piece));
        QString m;
        QByteArray bytes;
        NetconfFramer::Next n;
        while ((n = framer.next(&m, &bytes)) == NetconfFramer::Next::Message) {
            if (m.isEmpty() || QString::fromUtf8(bytes).trimmed() != m)
                abort(); // empty messages are skipped; the bytes are the message's
            readMessage(m, bytes, piece);
        }
        if (n == NetconfFramer::Next::Overflow)
            abort(); // inputs are far below the cap
    }
    // Whatever follows the last marker (markers found left to right) is still pending.
    qsizetype end = 0;
    for (qsizetype at; (at = input.indexOf("]]>]]>", end)) >= 0;)
        end = at + 6;
    if (framer.pendingSize() != input.size() - end)
        abort();
    // The text after the last marker is read as a message too (a reply cut short).
    const QString rest = QString::fromUtf8(framer.pending());
    readMessage(rest, rest.toUtf8(), piece);
    return 0;
}
