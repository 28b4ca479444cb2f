#pragma once
// Generated iperf3 JSON result documents, shaped as libiperf writes them for a client test
// (intervals with one entry per stream and a sum, then the end records), for tests and
// benchmarks that need long or many-stream results without running such a test.

#include <QByteArray>
#include <QVector>

namespace kestrune::testkit {

struct IperfDocumentShape
{
    int streams = 1;
    int seconds = 10;
    bool reverse = false;
    // Each stream's nominal rate; the intervals vary around it so no two look alike.
    double mbpsPerStream = 900;
};

QByteArray generatedIperfResult(const IperfDocumentShape &shape);

// The rate the generator gives stream `stream` (0-based) in interval `interval` (0-based).
double generatedIntervalMbps(const IperfDocumentShape &shape, int stream, int interval);

} // namespace kestrune::testkit
