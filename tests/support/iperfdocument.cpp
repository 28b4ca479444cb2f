/*
 * Writes an iperf3-style JSON result as text, straight into one byte array, without running
 * iperf3. generatedIperfResult() appends the start, intervals and end parts in that order; the
 * byte counts come from generatedIntervalMbps(), and record() formats the interval and end
 * entries. The bytes added up per stream during the intervals feed the end records, so the totals
 * agree with the intervals, and sent equals received.
 */
#include "iperfdocument.h"

namespace kestrune::testkit {

namespace {

constexpr int kFirstSocket = 5;

QByteArray num(double v)
{
    // Fifteen significant digits keep byte counts below 1e15 in plain notation: 112500000, not
    // 1.125e+08.
    return QByteArray::number(v, 'g', 15);
}

// One interval or end record of one stream (or their sum without a socket).
QByteArray record(int socket, double start, double end, double bytes, bool sender)
{
    const double seconds = end - start;
    QByteArray r = "{";
    if (socket >= 0)
        r += "\"socket\": " + QByteArray::number(socket) + ", ";
    // A record of no length gets a rate of 0; the division would give inf or nan, which JSON
    // cannot hold.
    r += "\"start\": " + num(start) + ", \"end\": " + num(end) + ", \"seconds\": " + num(seconds)
        + ", \"bytes\": " + num(bytes) + ", \"bits_per_second\": "
        + num(seconds > 0 ? bytes * 8 / seconds : 0) + ", \"retransmits\": 0, \"omitted\": false"
        + ", \"sender\": " + (sender ? "true" : "false") + "}";
    return r;
}

} // namespace

double generatedIntervalMbps(const IperfDocumentShape &shape, int stream, int interval)
{
    // A fixed ripple of a few per cent, different for each stream.
    const int step = (interval * 7 + stream * 13) % 11;
    // step runs from 0 to 10, so the factor runs from 0.95 to 1.05. Stream 1 in interval 0 gives
    // 13 % 11 = 2, hence 0.97, or 873 Mbps of a nominal 900.
    return shape.mbpsPerStream * (0.95 + 0.01 * step);
}

QByteArray generatedIperfResult(const IperfDocumentShape &shape)
{
    const bool sender = !shape.reverse;
    QByteArray out;
    out.reserve(qsizetype(shape.streams) * shape.seconds * 240 + 4096);
    out += "{\"start\": {\"connected\": [";
    for (int s = 0; s < shape.streams; ++s) {
        if (s)
            out += ", ";
        out += "{\"socket\": " + QByteArray::number(kFirstSocket + s)
            + ", \"local_host\": \"127.0.0.1\", \"remote_host\": \"127.0.0.1\"}";
    }
    out += "], \"test_start\": {\"protocol\": \"TCP\", \"num_streams\": "
        + QByteArray::number(shape.streams) + ", \"duration\": " + QByteArray::number(shape.seconds)
        + ", \"reverse\": " + (shape.reverse ? "1" : "0") + "}}, \"intervals\": [";

    QVector<double> totals(shape.streams, 0);
    for (int i = 0; i < shape.seconds; ++i) {
        if (i)
            out += ", ";
        out += "{\"streams\": [";
        double sum = 0;
        for (int s = 0; s < shape.streams; ++s) {
            // An interval lasts one second, so 873 Mbps becomes 109125000 bytes.
            const double bytes = generatedIntervalMbps(shape, s, i) * 1e6 / 8;
            totals[s] += bytes;
            sum += bytes;
            if (s)
                out += ", ";
            out += record(kFirstSocket + s, i, i + 1, bytes, sender);
        }
        out += "], \"sum\": " + record(-1, i, i + 1, sum, sender) + "}";
    }

    out += "], \"end\": {\"streams\": [";
    double all = 0;
    for (int s = 0; s < shape.streams; ++s) {
        if (s)
            out += ", ";
        all += totals[s];
        out += "{\"sender\": " + record(kFirstSocket + s, 0, shape.seconds, totals[s], true)
            + ", \"receiver\": " + record(kFirstSocket + s, 0, shape.seconds, totals[s], false)
            + "}";
    }
    out += "], \"sum_sent\": " + record(-1, 0, shape.seconds, all, true)
        + ", \"sum_received\": " + record(-1, 0, shape.seconds, all, false) + "}}\n";
    return out;
}

} // namespace kestrune::testkit
