/*
 * Turns iperf3's JSON output into per-stream records, and those into the totals, rates and summary
 * text shown to the user. readIperfResult does the parsing and tolerates absent members, which
 * become zero, empty or -1. buildReport then works from the records alone, while
 * buildFallbackReport needs just a byte count and a duration. Rates are in decimal megabits per
 * second throughout.
 */
#include "iperfresult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace bandwidth {

QString formatBytes(double bytes)
{
    if (bytes >= 1e9)
        return QStringLiteral("%1 GBytes").arg(bytes / 1e9, 0, 'f', 2);
    if (bytes >= 1e6)
        return QStringLiteral("%1 MBytes").arg(bytes / 1e6, 0, 'f', 2);
    if (bytes >= 1000)
        return QStringLiteral("%1 KBytes").arg(bytes / 1000, 0, 'f', 2);
    return QStringLiteral("%1 Bytes").arg(bytes, 0, 'f', 0);
}

namespace {

int socketOf(const QJsonObject &o)
{
    const QJsonValue v = o.value(QLatin1String("socket"));
    // Gives -1 when the member is absent, not a number or not a whole number; readIperfResult
    // treats a negative socket as unknown.
    return v.isDouble() ? v.toInt(-1) : -1;
}

double number(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toDouble(0);
}

// The member may hold any JSON type. Objects and arrays are kept as compact JSON so that their
// content still reaches the message.
QString errorText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return v.toVariant().toString();
}

} // namespace

IperfResult readIperfResult(const QByteArray &text)
{
    IperfResult result;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    // Text that doesn't parse, or whose top level is not an object, returns a result with isJson
    // still false and no streams.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return result;
    result.isJson = true;
    const QJsonObject top = doc.object();
    // An error doesn't end the reading: streams and intervals present in the same document are
    // still collected.
    if (top.contains(QLatin1String("error"))) {
        result.failed = true;
        result.error = errorText(top.value(QLatin1String("error")));
    }

    const QJsonArray ends = top.value(QLatin1String("end")).toObject()
                                .value(QLatin1String("streams")).toArray();
    for (const QJsonValue &entry : ends) {
        const QJsonObject stream = entry.toObject();
        const QJsonValue senderValue = stream.value(QLatin1String("sender"));
        const QJsonValue receiverValue = stream.value(QLatin1String("receiver"));
        if (!senderValue.isObject() && !receiverValue.isObject())
            continue;
        const QJsonObject sender = senderValue.toObject();
        const QJsonObject receiver = receiverValue.toObject();
        IperfStreamResult s;
        // The sender's socket is preferred, and the receiver's is used only when there is no
        // sender record. This number is the key for finding the stream's intervals below.
        s.socket = senderValue.isObject() ? socketOf(sender) : socketOf(receiver);
        s.bytesSent = number(sender, "bytes");
        s.bytesReceived = number(receiver, "bytes");
        s.senderSeconds = number(sender, "seconds");
        result.streams.append(s);
    }

    const QJsonArray intervals = top.value(QLatin1String("intervals")).toArray();
    for (IperfStreamResult &s : result.streams) {
        // Without this check, a stream of unknown socket (-1) would match every interval entry
        // that also lacks a socket.
        if (s.socket < 0)
            continue;
        for (const QJsonValue &interval : intervals) {
            const QJsonArray streams = interval.toObject().value(QLatin1String("streams")).toArray();
            for (const QJsonValue &v : streams) {
                const QJsonObject o = v.toObject();
                if (socketOf(o) == s.socket)
                    s.intervals.append({ number(o, "bytes"), number(o, "seconds") });
            }
        }
    }
    return result;
}

IperfReport buildReport(const IperfResult &result, bool reverse, int duration, int numStreams)
{
    IperfReport report;
    double sent = 0;
    double received = 0;
    double senderSeconds = 0;
    for (const IperfStreamResult &s : result.streams) {
        sent += s.bytesSent;
        received += s.bytesReceived;
        // Bytes are summed over the streams but time is not, since parallel streams share the same
        // span. The value kept is that of the last stream.
        senderSeconds = s.senderSeconds;
        double t = 0;
        for (const IperfInterval &i : s.intervals) {
            // Skips zero and negative lengths, and NaN too, because the comparison is negated.
            // This keeps the division below defined.
            if (!(i.seconds > 0))
                continue;
            t += i.seconds;
            // An interval of 125,000,000 bytes in 1 second gives 8 * 125,000,000 / 1,000,000 =
            // 1000 Mbits/sec. The time t restarts at zero for each stream.
            report.intervals.append({ t, 8 * i.bytes / (i.seconds * 1e6), i.bytes });
        }
    }
    report.totalBytes = reverse ? received : sent;
    report.seconds = senderSeconds > 0 ? senderSeconds : duration;
    report.mbps = report.seconds > 0 ? 8 * report.totalBytes / (1e6 * report.seconds) : 0;
    report.summary = QStringLiteral("Transfer: %1\n").arg(formatBytes(report.totalBytes))
        + QStringLiteral("Bandwidth: %1 Mbits/sec\n").arg(report.mbps, 0, 'f', 2)
        + QStringLiteral("Duration: %1 seconds\n").arg(report.seconds, 0, 'f', 2)
        + QStringLiteral("Streams: %1\n").arg(numStreams)
        + QStringLiteral("Intervals reported: %1\n").arg(report.intervals.size());
    return report;
}

IperfReport buildFallbackReport(double totalBytes, int duration)
{
    IperfReport report;
    report.totalBytes = totalBytes;
    report.seconds = duration;
    // For example, 12,500,000 bytes over 10 seconds is 10 Mbits/sec. A duration of zero or less
    // gives a rate of 0.
    report.mbps = duration > 0 ? totalBytes * 8 / (1e6 * duration) : 0;
    report.summary = QStringLiteral("Transfer: %1, Bandwidth: %2 Mbits/sec")
                         .arg(formatBytes(totalBytes), QString::number(report.mbps, 'f', 2));
    return report;
}

} // namespace bandwidth
