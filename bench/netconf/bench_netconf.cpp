// A large NETCONF reply (interfaces of a native configuration) fed in 16 KiB pieces through
// our framing and reply-envelope pass, and the same bytes through python3-ncclient's
// session parser and RPCReply.parse. Prints figures only.
//   bench_netconf [--mb N] [--interfaces N] [--repeat N]     defaults 5, 1000, 5

#include "netconf/netconfframer.h"
#include "netconf/netconfmessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// interfaces must be at least 1, since it divides the byte budget. Names run from 1/1 to 1/48,
// then 2/1, so no two interfaces share one. The closing ]]>]]> is the NETCONF 1.0 end-of-message
// marker.
QByteArray buildReply(qsizetype bytes, int interfaces)
{
    QByteArray body;
    // The floor of 200 bytes means that a small budget over many interfaces gives a reply larger
    // than asked for.
    const qsizetype perInterface = std::max<qsizetype>(bytes / interfaces, 200);
    for (int i = 0; i < interfaces; ++i) {
        QByteArray one = "<GigabitEthernet><name>" + QByteArray::number(1 + i / 48) + '/'
            + QByteArray::number(1 + i % 48) + "</name><description>";
        const QByteArray tail = "</description><switchport><mode><access/></mode><access><vlan>"
                                "<vlan>10</vlan></vlan></access></switchport></GigabitEthernet>";
        // The description takes what the fixed markup leaves of the share. With 5,000,000 bytes
        // over 1000 interfaces the share is 5000; interface 1/1 has 46 bytes before the text and
        // 124 after it, so pad is 4830.
        const qsizetype pad = std::max<qsizetype>(perInterface - one.size() - tail.size(), 1);
        // The phrase is 18 bytes long, so pad / 18 + 1 copies always cover pad and left() cuts the
        // excess: 269 copies make 4842 bytes, cut to 4830.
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

    qint64 best = -1;
    for (int r = 0; r < std::max(repeat, 1); ++r) {
        QElapsedTimer t;
        t.start();
        // A new framer each round, so no buffered bytes carry over from the last one.
        NetconfFramer framer;
        int messages = 0;
        qsizetype dataLength = 0;
        for (qsizetype at = 0; at < reply.size(); at += piece) {
            framer.append(reply.mid(at, piece));
            QString m;
            QByteArray bytes;
            // As the session does: the text for the handlers, the bytes for the envelope.
            while (framer.next(&m, &bytes) == NetconfFramer::Next::Message) {
                ++messages;
                const netconf::ReplyEnvelope env = netconf::readReplyEnvelope(bytes);
                dataLength += env.dataLength;
            }
        }
        const qint64 ns = t.nsecsElapsed();
        // Checked after the clock is read, so it costs the figure nothing. The input holds exactly
        // one message, so any other count makes the timing meaningless.
        if (messages != 1 || dataLength <= 0) {
            out << "framing failed: " << messages << " messages\n";
            return 1;
        }
        best = best < 0 ? ns : std::min(best, ns);
    }
    // MB means 1e6 bytes here: 5,000,000 bytes in 20 ms give 250 MB/s.
    const double ours = reply.size() / 1e6 / (best / 1e9);
    out << QStringLiteral("ours (framing + envelope pass) MB/s: %1\n").arg(ours, 0, 'f', 1);

    QTemporaryFile file;
    if (!file.open() || file.write(reply) != reply.size()) {
        out << "ncclient: unavailable (cannot write the reply file)\n";
        return 0;
    }
    // The child opens the file by name, so bytes still in this process's write buffer would be
    // missing from its input.
    file.flush();
    QProcess py;
    // With stderr merged in, a Python error shows up in the text printed below.
    py.setProcessChannelMode(QProcess::MergedChannels);
    py.start(QStringLiteral("/usr/bin/python3"),
             { QStringLiteral(KESTRUNE_SOURCE_DIR "/bench/netconf/ncclient_bench.py"), file.fileName(),
               QString::number(piece), QString::number(std::max(repeat, 1)) });
    // Also false when python3 cannot be started. The comparison is optional, so the exit code
    // stays 0.
    if (!py.waitForFinished(600000)) {
        out << "ncclient: unavailable (no answer)\n";
        return 0;
    }
    const QString text = QString::fromUtf8(py.readAll()).trimmed();
    out << text << "\n";
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("ncclient MB/s: ([0-9.]+)")).match(text);
    // A ratio above 1 means our pass is the faster one.
    if (m.hasMatch() && m.captured(1).toDouble() > 0)
        out << QStringLiteral("ncclient ratio: %1\n").arg(ours / m.captured(1).toDouble(), 0, 'f', 2);
    return 0;
}
