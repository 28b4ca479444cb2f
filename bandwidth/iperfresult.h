#pragma once
// The JSON result document of one iperf3 client test, read into plain records, and the
// figures the bandwidth test reports from it.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

namespace bandwidth {

// Decimal units ("1.50 MBytes"). Kept apart from the front panel's binary formatter.
QString formatBytes(double bytes);

struct IperfInterval
{
    double bytes = 0;
    double seconds = 0;
};

struct IperfStreamResult
{
    int socket = -1;
    double bytesSent = 0;
    double bytesReceived = 0;
    // As the sending side measured it: the server's in a download.
    double senderSeconds = 0;
    QVector<IperfInterval> intervals;
};

struct IperfResult
{
    bool isJson = false;     // the text was a JSON object
    bool failed = false;     // it has a top-level "error" member
    QString error;           // that member's text
    QVector<IperfStreamResult> streams;   // streams with a result record, in document order
};

IperfResult readIperfResult(const QByteArray &text);

struct IperfIntervalPoint
{
    double seconds = 0;   // end of the interval, counted from the start of its stream
    double mbps = 0;
    double bytes = 0;
};

struct IperfReport
{
    QVector<IperfIntervalPoint> intervals;   // stream by stream
    // One per interval of the test, the streams summed, at the latest end a stream gave it;
    // in time order.
    QVector<IperfIntervalPoint> totals;
    double totalBytes = 0;
    double seconds = 0;
    double mbps = 0;
    QString summary;
};

// What a successful test reports. A download counts the bytes received, an upload those
// sent; without a sender time the configured duration stands in.
IperfReport buildReport(const IperfResult &result, bool reverse, int duration, int numStreams);

// The totals as chart points: (end in seconds, Mbit/s).
QList<QPointF> totalPoints(const IperfReport &report);

// The report of a run that left no JSON result: the live total over the configured duration.
IperfReport buildFallbackReport(double totalBytes, int duration);

} // namespace bandwidth
