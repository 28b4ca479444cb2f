#include "iperfresult.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>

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
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return result;
    result.isJson = true;
    const QJsonObject top = doc.object();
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
        s.socket = senderValue.isObject() ? socketOf(sender) : socketOf(receiver);
        s.bytesSent = number(sender, "bytes");
        s.bytesReceived = number(receiver, "bytes");
        s.senderSeconds = number(sender, "seconds");
        result.streams.append(s);
    }

    // Each interval once: a stream's records are found by its socket, not by scanning every
    // interval for every stream.
    QHash<int, QVector<int>> streamsBySocket;
    for (int i = 0; i < result.streams.size(); ++i) {
        if (result.streams.at(i).socket >= 0)
            streamsBySocket[result.streams.at(i).socket].append(i);
    }
    const QJsonArray intervals = top.value(QLatin1String("intervals")).toArray();
    for (const QJsonValue &interval : intervals) {
        const QJsonArray streams = interval.toObject().value(QLatin1String("streams")).toArray();
        for (const QJsonValue &v : streams) {
            const QJsonObject o = v.toObject();
            const auto owners = streamsBySocket.constFind(socketOf(o));
            if (owners == streamsBySocket.constEnd())
                continue;
            const IperfInterval record { number(o, "bytes"), number(o, "seconds") };
            for (int owner : *owners)
                result.streams[owner].intervals.append(record);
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
    // The n-th interval of every stream is the n-th interval of the test.
    QVector<IperfIntervalPoint> totals;
    QVector<bool> counted;
    for (const IperfStreamResult &s : result.streams) {
        sent += s.bytesSent;
        received += s.bytesReceived;
        senderSeconds = s.senderSeconds;
        double t = 0;
        for (qsizetype n = 0; n < s.intervals.size(); ++n) {
            const IperfInterval &i = s.intervals.at(n);
            if (!(i.seconds > 0))
                continue;
            t += i.seconds;
            const double mbps = 8 * i.bytes / (i.seconds * 1e6);
            report.intervals.append({ t, mbps, i.bytes });
            if (totals.size() <= n) {
                totals.resize(n + 1);
                counted.resize(n + 1);
            }
            IperfIntervalPoint &total = totals[n];
            total.seconds = std::max(total.seconds, t);
            total.mbps += mbps;
            total.bytes += i.bytes;
            counted[n] = true;
        }
    }
    for (qsizetype n = 0; n < totals.size(); ++n) {
        if (!counted.at(n))
            continue;
        IperfIntervalPoint p = totals.at(n);
        if (!report.totals.isEmpty())
            p.seconds = std::max(p.seconds, report.totals.last().seconds);
        report.totals.append(p);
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

QList<QPointF> totalPoints(const IperfReport &report)
{
    QList<QPointF> points;
    points.reserve(report.totals.size());
    for (const IperfIntervalPoint &p : report.totals)
        points.append(QPointF(p.seconds, p.mbps));
    return points;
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
