// A large NETCONF reply (interfaces of a native configuration) fed in 16 KiB pieces through
// our framing and reply-envelope pass, and the same bytes through python3-ncclient's
// session parser and RPCReply.parse. Each side's clock runs from the first piece to the read
// reply; best and median of the runs. Prints figures only.
//   bench_netconf [--mb N] [--interfaces N] [--repeat N]     defaults 5, 1000, 5

#include "netconf/netconfframer.h"
#include "netconf/netconfmessages.h"
#include "netconf/netconftypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray buildReply(qsizetype bytes, int interfaces)
{
    QByteArray body;
    const qsizetype perInterface = std::max<qsizetype>(bytes / interfaces, 200);
    for (int i = 0; i < interfaces; ++i) {
        QByteArray one = "<GigabitEthernet><name>" + QByteArray::number(1 + i / 48) + '/'
            + QByteArray::number(1 + i % 48) + "</name><description>";
        const QByteArray tail = "</description><switchport><mode><access/></mode><access><vlan>"
                                "<vlan>10</vlan></vlan></access></switchport></GigabitEthernet>";
        const qsizetype pad = std::max<qsizetype>(perInterface - one.size() - tail.size(), 1);
        one += QByteArray("uplink to cabinet ").repeated(int(pad / 18 + 1)).left(pad) + tail;
        body += one;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rpc-reply xmlns=\"urn:ietf:params:xml:ns:"
           "netconf:base:1.0\" message-id=\"3\"><data><native xmlns=\"http://cisco.com/ns/yang/"
           "Cisco-IOS-XE-native\"><interface>"
        + body + "</interface></native></data></rpc-reply>]]>]]>";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    double mb = 5;
    int interfaces = 1000, repeat = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--mb"))
            mb = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--interfaces"))
            interfaces = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            repeat = args[i + 1].toInt();
    }
    const int piece = 16 * 1024;
    const QByteArray reply = buildReply(qsizetype(mb * 1e6), std::max(interfaces, 1));
    QTextStream out(stdout);
    out << "reply: " << reply.size() << " bytes, " << interfaces << " interfaces, pieces of "
        << piece << " bytes\n";

    // What a full read of the reply must find: its data text, counted by another reader.
    qsizetype expectedLength = 0;
    {
        QXmlStreamReader xml(reply.left(reply.size() - netconf::kDelimiterLength));
        int dataDepth = 0, depth = 0;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                if (!dataDepth && xml.name() == QLatin1String("data"))
                    dataDepth = depth;
                break;
            case QXmlStreamReader::EndElement:
                if (depth-- == dataDepth)
                    dataDepth = 0;
                break;
            case QXmlStreamReader::Characters:
                if (dataDepth)
                    expectedLength += xml.text().size();
                break;
            default:
                break;
            }
        }
    }

    std::vector<qint64> times;
    for (int r = 0; r < std::max(repeat, 1); ++r) {
        // As ncclient's side keeps its message and parsed reply, the last message's text and
        // bytes live past the clock: their release is not part of reading them.
        NetconfFramer framer;
        QString message;
        QByteArray bytes;
        netconf::ReplyEnvelope env;
        int messages = 0;
        QElapsedTimer t;
        t.start();
        for (qsizetype at = 0; at < reply.size(); at += piece) {
            framer.append(reply.mid(at, piece));
            // As the session does: the text for the handlers, the bytes for the envelope.
            while (framer.next(&message, &bytes) == NetconfFramer::Next::Message) {
                ++messages;
                env = netconf::readReplyEnvelope(bytes);
            }
        }
        times.push_back(t.nsecsElapsed());
        if (messages != 1 || env.messageId != QLatin1String("3") || env.error
            || env.dataLength != expectedLength || message.size() != reply.size() - 6) {
            out << "framing or envelope failed: " << messages << " messages, data length "
                << env.dataLength << " of " << expectedLength << "\n";
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const auto rate = [&](qint64 ns) { return reply.size() / 1e6 / (ns / 1e9); };
    const double ours = rate(times.front());
    out << QStringLiteral("ours (framing + envelope pass) MB/s: %1 (median %2)\n")
               .arg(ours, 0, 'f', 1)
               .arg(rate(times[times.size() / 2]), 0, 'f', 1);

    QTemporaryFile file;
    if (!file.open() || file.write(reply) != reply.size()) {
        out << "ncclient: unavailable (cannot write the reply file)\n";
        return 0;
    }
    file.flush();
    QProcess py;
    py.setProcessChannelMode(QProcess::MergedChannels);
    py.start(QStringLiteral("/usr/bin/python3"),
             { QStringLiteral(KESTRUNE_SOURCE_DIR "/bench/netconf/ncclient_bench.py"), file.fileName(),
               QString::number(piece), QString::number(std::max(repeat, 1)) });
    if (!py.waitForFinished(600000)) {
        out << "ncclient: unavailable (no answer)\n";
        return 0;
    }
    const QString text = QString::fromUtf8(py.readAll()).trimmed();
    out << text << "\n";
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("ncclient MB/s: ([0-9.]+)")).match(text);
    if (m.hasMatch() && m.captured(1).toDouble() > 0)
        out << QStringLiteral("ncclient ratio: %1\n").arg(ours / m.captured(1).toDouble(), 0, 'f', 2);
    return 0;
}
