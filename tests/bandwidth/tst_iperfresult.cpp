// The bandwidth test's byte formatter and its reading of iperf3 JSON result documents:
// documents captured from iperf3 3.12 on loopback, and small ones for the odd cases.

#include "bandwidth/iperfresult.h"
#include "iperfdocument.h"
#include "testmain.h"

#include <QFile>
#include <QtTest>

using namespace bandwidth;

namespace {

// A file that can't be opened gives an empty array, which readIperfResult reports as not JSON, so
// a captured-document row then stops at its isJson check.
QByteArray fixture(const QString &name)
{
    QFile f(kestrune::testkit::testsDir() + QStringLiteral("/fixtures/iperf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the figures as finished text, so a row states exactly what the report should print, unit
// and rounding included. The three-string arg() fills %1 to %3 in one pass, and the two after it
// fill %4 and %5. The line end after the last line is part of the expected text.
QString summary(const char *transfer, const char *mbps, const char *seconds, int streams,
                int intervals)
{
    return QStringLiteral("Transfer: %1\nBandwidth: %2 Mbits/sec\nDuration: %3 seconds\n"
                          "Streams: %4\nIntervals reported: %5\n")
        .arg(QLatin1String(transfer), QLatin1String(mbps), QLatin1String(seconds))
        .arg(streams)
        .arg(intervals);
}

// "t/Mbit/s" of each point, rounded as the log would show them.
QStringList points(const QVector<IperfIntervalPoint> &list)
{
    // Points are compared as text because the captured rates are not round numbers: an expected
    // value needs only three decimals of time and two of rate. A point at 1 s with 8 Mbit/s
    // becomes "1.000/8.00".
    QStringList out;
    for (const IperfIntervalPoint &p : list)
        out << QStringLiteral("%1/%2").arg(p.seconds, 0, 'f', 3).arg(p.mbps, 0, 'f', 2);
    return out;
}

// Shows the per-stream intervals of a report, not its totals; a test of the totals has to pass
// report.totals to the list overload itself.
QStringList points(const IperfReport &r)
{
    return points(r.intervals);
}

// What the generator put into each interval, summed over its streams.
QStringList generatedTotals(const kestrune::testkit::IperfDocumentShape &shape)
{
    // Works out the expected chart points from the generator's own rates, without going through
    // buildReport, so the two calculations can be held against each other.
    QVector<IperfIntervalPoint> totals;
    for (int i = 0; i < shape.seconds; ++i) {
        IperfIntervalPoint p;
        // Interval i ends at i + 1 seconds: a shape of 5 seconds gives points at 1, 2, 3, 4 and 5.
        p.seconds = i + 1;
        // The rates are added onto the new point, so this relies on its mbps starting at zero.
        for (int s = 0; s < shape.streams; ++s)
            p.mbps += kestrune::testkit::generatedIntervalMbps(shape, s, i);
        totals.append(p);
    }
    return points(totals);
}

} // namespace

// Qt Test runs a slot named X once for each row that X_data adds. The values of a row must follow
// the order and types of its addColumn calls, and QFETCH finds a column by its name, so the
// variable name and type have to match the column.
class IperfResultTest : public QObject
{
    Q_OBJECT

private slots:
    // The steps are powers of 1000, not 1024. Plain bytes print without decimals, larger units
    // with two.
    void formatBytesSteps_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0 Bytes";
        QTest::newRow("999") << 999.0 << "999 Bytes";
        QTest::newRow("1000") << 1000.0 << "1.00 KBytes";
        QTest::newRow("1.5e6") << 1500000.0 << "1.50 MBytes";
        // The unit is chosen before rounding: 999999999 is still below 1e9, so it is divided by
        // 1e6, and 999.999999 then rounds up to 1000.00.
        QTest::newRow("just under 1e9") << 999999999.0 << "1000.00 MBytes";
        QTest::newRow("1e9") << 1e9 << "1.00 GBytes";
    }

    void formatBytesSteps()
    {
        QFETCH(double, bytes);
        QFETCH(QString, text);
        QCOMPARE(bandwidth::formatBytes(bytes), text);
    }

    // The expected rate comes from the unrounded time, not from the printed duration. For the
    // upload, 8 * 4038328320 / 1e6 is 32306.63 Mbit; over the printed 2.00 s that would be
    // 16153.31, but the sender's time is about 2.001 s, which gives 16144.79.
    void capturedDocuments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("streams");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("intervals");
        QTest::addColumn<QString>("summary");

        // An upload counts what was sent; the two streams' intervals come one stream after
        // the other, each counted from its own start.
        QTest::newRow("upload") << "upload.json" << false << 1 << 4038328320.0
                                << QStringList { "1.001/17228.56", "2.001/15060.90" }
                                << summary("4.04 GBytes", "16144.79", "2.00", 1, 2);
        // A download counts what arrived (the server sent a little more).
        QTest::newRow("download") << "download.json" << true << 1 << 4431675286.0
                                  << QStringList { "1.000/17279.56", "2.000/18173.01" }
                                  << summary("4.43 GBytes", "17719.62", "2.00", 1, 2);
        // Two streams with two intervals each count as four reported intervals, and the time falls
        // back to 1.001 where the second stream begins. The total adds the bytes of both streams,
        // while the duration stays that of one stream because they run side by side.
        QTest::newRow("two streams")
            << "two_streams.json" << false << 2 << 4694999040.0
            << QStringList { "1.001/10232.19", "2.001/8536.13", "1.001/10242.56", "2.001/8525.55" }
            << summary("4.69 GBytes", "18769.41", "2.00", 2, 4);
    }

    void capturedDocuments()
    {
        QFETCH(QString, file);
        QFETCH(bool, reverse);
        QFETCH(int, streams);
        QFETCH(double, total);
        QFETCH(QStringList, intervals);
        QFETCH(QString, summary);

        const IperfResult result = readIperfResult(fixture(file));
        QVERIFY(result.isJson);
        QVERIFY(!result.failed);
        // Has to come before the use of streams.last() below: a failed QCOMPARE leaves the test,
        // so last() is not reached on an empty list.
        QCOMPARE(result.streams.size(), streams);
        // The configured duration of 10 s differs from the 2 s of the captured tests, so a report
        // that used it in place of the document's time would fail on its rate and summary.
        const IperfReport report = buildReport(result, reverse, 10, streams);
        QCOMPARE(report.totalBytes, total);
        QCOMPARE(points(report), intervals);
        QCOMPARE(report.summary, summary);
        // The rate is the total over the last stream's sender time in both directions, so a
        // download too divides the received bytes by senderSeconds.
        QCOMPARE(report.mbps, 8 * total / (1e6 * result.streams.last().senderSeconds));
    }

    // Separates two outcomes: a text that doesn't parse as a JSON object is neither JSON nor a
    // failure, whereas an object with an "error" key is JSON and failed.
    void failedAndForeignTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isJson");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("error");

        QTest::newRow("refused") << fixture(QStringLiteral("error.json")) << true << true
                                 << "unable to connect to server: Connection refused";
        QTest::newRow("not json") << fixture(QStringLiteral("not_json.txt")) << false << false
                                  << "";
        QTest::newRow("empty") << QByteArray() << false << false << "";
        // An array is valid JSON but not a result document, so the error inside it is not picked
        // up.
        QTest::newRow("array") << QByteArray("[{\"error\": \"x\"}]") << false << false << "";
        // The first 900 bytes of a good document no longer parse, and nothing is salvaged from
        // them: no streams and no error text.
        QTest::newRow("cut short") << fixture(QStringLiteral("upload.json")).left(900) << false
                                   << false << "";
        // An error that is a number still counts as a failure and is turned into text.
        QTest::newRow("error not a text") << QByteArray("{\"error\": 42}") << true << true << "42";
        // The presence of the key decides, not its text: an empty error is still a failed test.
        QTest::newRow("empty error") << QByteArray("{\"error\": \"\"}") << true << true << "";
    }

    void failedAndForeignTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, isJson);
        QFETCH(bool, failed);
        QFETCH(QString, error);

        const IperfResult result = readIperfResult(text);
        QCOMPARE(result.isJson, isJson);
        QCOMPARE(result.failed, failed);
        QCOMPARE(result.error, error);
        if (!isJson)
            QVERIFY(result.streams.isEmpty());
    }

    // Streams without a result record are skipped, intervals of no length are not
    // reported, the last stream's sender time decides, and none means the configured one.
    void oddDocuments_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("intervals");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("seconds");

        // With no streams the total is 0 and the time is the configured 7 s, so the rate comes out
        // as 0 instead of a division by zero.
        QTest::newRow("no streams") << QByteArray("{\"end\": {}}") << false << QStringList()
                                    << 0.0 << 7.0;
        // The empty first stream is skipped and socket 4 remains. As an upload its total is the
        // sender's 2000000 bytes, not the receiver's 1000000. Its interval of 1000000 bytes in 1 s
        // is 8 Mbit/s.
        QTest::newRow("stream without record")
            << QByteArray(R"({"end": {"streams": [{}, {"sender": {"socket": 4, "bytes": 2000000,
                 "seconds": 2}, "receiver": {"socket": 4, "bytes": 1000000}}]},
                 "intervals": [{"streams": [{"socket": 4, "bytes": 1000000, "seconds": 1}]}]})")
            << false << QStringList { "1.000/8.00" } << 2000000.0 << 2.0;
        // Two of the four intervals drop out: the one of 0 s, and the one of socket 9, which has
        // no end record. The last one starts where the kept one ended, so it ends at 1 + 0.5 = 1.5
        // s, and 2000000 bytes in 0.5 s is 32 Mbit/s. The total is the end record's, not the sum
        // of the intervals.
        QTest::newRow("zero-length interval")
            << QByteArray(R"({"end": {"streams": [{"sender": {"socket": 4, "bytes": 3000000,
                 "seconds": 2}, "receiver": {"socket": 4, "bytes": 3000000}}]},
                 "intervals": [{"streams": [{"socket": 4, "bytes": 1000000, "seconds": 1}]},
                               {"streams": [{"socket": 4, "bytes": 5, "seconds": 0}]},
                               {"streams": [{"socket": 9, "bytes": 7, "seconds": 1}]},
                               {"streams": [{"socket": 4, "bytes": 2000000, "seconds": 0.5}]}]})")
            << false << QStringList { "1.000/8.00", "1.500/32.00" } << 3000000.0 << 2.0;
        // Matched by socket, whatever order an interval lists its streams in.
        QTest::newRow("streams listed in another order")
            << QByteArray(R"({"end": {"streams": [
                 {"sender": {"socket": 4, "bytes": 2000000, "seconds": 2},
                  "receiver": {"socket": 4, "bytes": 2000000}},
                 {"sender": {"socket": 5, "bytes": 6000000, "seconds": 2},
                  "receiver": {"socket": 5, "bytes": 6000000}}]},
                 "intervals": [{"streams": [{"socket": 5, "bytes": 3000000, "seconds": 1},
                                            {"socket": 4, "bytes": 1000000, "seconds": 1}]},
                               {"streams": [{"socket": 4, "bytes": 1000000, "seconds": 1},
                                            {"socket": 5, "bytes": 3000000, "seconds": 1}]}]})")
            << false << QStringList { "1.000/8.00", "2.000/8.00", "1.000/24.00", "2.000/24.00" }
            << 8000000.0 << 2.0;
        // As a download the total is 900000 + 900000. The last stream's sender time is 0, so the
        // configured 7 s applies; the first stream's 3 s is not used in its place.
        QTest::newRow("last sender time zero")
            << QByteArray(R"({"end": {"streams": [
                 {"sender": {"socket": 4, "bytes": 1000000, "seconds": 3},
                  "receiver": {"socket": 4, "bytes": 900000}},
                 {"sender": {"socket": 5, "bytes": 1000000, "seconds": 0},
                  "receiver": {"socket": 5, "bytes": 900000}}]}})")
            << true << QStringList() << 1800000.0 << 7.0;
    }

    void oddDocuments()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reverse);
        QFETCH(QStringList, intervals);
        QFETCH(double, total);
        QFETCH(double, seconds);

        const IperfResult result = readIperfResult(text);
        QVERIFY(result.isJson);
        // No document here lasts 7 s, so a 7 in the result can only be the configured duration.
        const IperfReport report = buildReport(result, reverse, 7, 1);
        QCOMPARE(points(report), intervals);
        QCOMPARE(report.totalBytes, total);
        QCOMPARE(report.seconds, seconds);
        QCOMPARE(report.mbps, 8 * total / (1e6 * seconds));
        // The count in the summary is that of the intervals kept, so skipped ones must not be
        // counted.
        QVERIFY(report.summary.endsWith(
            QStringLiteral("Intervals reported: %1\n").arg(intervals.size())));
    }

    // The chart's line: one point per interval, the rates of all streams summed, at the
    // latest end any stream gave that interval, never going back in time.
    void intervalTotals_data()
    {
        using kestrune::testkit::IperfDocumentShape;
        using kestrune::testkit::generatedIperfResult;
        QTest::addColumn<QByteArray>("text");
        // In the zero-length row below, socket 4 adds nothing to the second interval and its clock
        // stays at 1 s, so that point is socket 5 alone: 8 Mbit/s at 2 s. In the third interval
        // socket 4 ends at 2 s and socket 5 at 3 s; the point takes the later end and the sum, 16
        // Mbit/s at 3 s.
        QTest::addColumn<QStringList>("totals");

        IperfDocumentShape one;
        one.seconds = 5;
        IperfDocumentShape three;
        three.streams = 3;
        three.seconds = 5;
        QTest::newRow("one stream") << generatedIperfResult(one) << generatedTotals(one);
        QTest::newRow("three streams") << generatedIperfResult(three) << generatedTotals(three);
        // The rates are summed before rounding. The rounded intervals of the two streams, 10232.19
        // and 10242.56, would add up to 20474.75, but the exact sum rounds to 20474.74.
        QTest::newRow("captured, two streams") << fixture(QStringLiteral("two_streams.json"))
                                               << QStringList { "1.001/20474.74", "2.001/17061.68" };
        // A one-second test: the second stream's interval ends later than the first's.
        QTest::newRow("one interval, two streams")
            << QByteArray(R"({"end": {"streams": [
                 {"sender": {"socket": 4, "bytes": 1000000, "seconds": 1},
                  "receiver": {"socket": 4, "bytes": 1000000}},
                 {"sender": {"socket": 5, "bytes": 2000000, "seconds": 1},
                  "receiver": {"socket": 5, "bytes": 2000000}}]},
                 "intervals": [{"streams": [{"socket": 4, "bytes": 1000000, "seconds": 1},
                                            {"socket": 5, "bytes": 2500000, "seconds": 1.25}]}]})")
            << QStringList { "1.250/24.00" };
        // A zero-length interval adds nothing; the other stream still counts in it.
        QTest::newRow("zero-length interval in one stream")
            << QByteArray(R"({"end": {"streams": [
                 {"sender": {"socket": 4, "bytes": 2000000, "seconds": 2},
                  "receiver": {"socket": 4, "bytes": 2000000}},
                 {"sender": {"socket": 5, "bytes": 3000000, "seconds": 3},
                  "receiver": {"socket": 5, "bytes": 3000000}}]},
                 "intervals": [
                   {"streams": [{"socket": 4, "bytes": 1000000, "seconds": 1},
                                {"socket": 5, "bytes": 1000000, "seconds": 1}]},
                   {"streams": [{"socket": 4, "bytes": 0, "seconds": 0},
                                {"socket": 5, "bytes": 1000000, "seconds": 1}]},
                   {"streams": [{"socket": 4, "bytes": 1000000, "seconds": 1},
                                {"socket": 5, "bytes": 1000000, "seconds": 1}]}]})")
            << QStringList { "1.000/16.00", "2.000/8.00", "3.000/16.00" };
        // Without intervals the list is empty; there is no placeholder point at zero.
        QTest::newRow("no intervals") << QByteArray("{\"end\": {}}") << QStringList();
    }

    void intervalTotals()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, totals);
        // One configured stream is passed for every row, including those with two or three, so the
        // totals must follow the streams in the document.
        const IperfReport report = buildReport(readIperfResult(text), false, 10, 1);
        QCOMPARE(points(report.totals), totals);
        // Checks the order on the unrounded times, which the text comparison above shows only to
        // three decimals. Starting at 1 leaves lists of no or one point without a check.
        for (qsizetype i = 1; i < report.totals.size(); ++i)
            QVERIFY(report.totals.at(i).seconds >= report.totals.at(i - 1).seconds);
    }

    // With no result document there is only a byte count and the configured time: 8 * 12500000 /
    // (1e6 * 10) = 10 Mbit/s. The summary is then a single line without a line end, unlike the
    // five lines of a full report.
    void fallbackReportUsesConfiguredDuration()
    {
        const IperfReport r = buildFallbackReport(12500000, 10);
        QCOMPARE(r.mbps, 10.0);
        QCOMPARE(r.seconds, 10.0);
        QCOMPARE(r.summary, QStringLiteral("Transfer: 12.50 MBytes, Bandwidth: 10.00 Mbits/sec"));
    }
};

// The include after this brings in moc's output for the Q_OBJECT class defined in this source
// file; without it the class's meta-object would be undefined at link time.
KESTRUNE_TEST_MAIN(IperfResultTest)
#include "tst_iperfresult.moc"
