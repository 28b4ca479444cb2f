// The end of a bandwidth test, without a peer: generated iperf3 results of long and
// many-stream tests, read by the result reader and fed through the shown Bandwidth Test tab
// as the worker reports them. Prints the reader's time and the longest stall of the GUI
// thread from the first reported interval until the tab shows "Completed" and has painted;
// it never fails on time.
//
//   bench_iperfend [--quick]      (--quick: smaller documents, for CI)

#include "bandwidth/iperfresult.h"
#include "bandwidth/iperftab.h"
#include "iperfdocument.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineSeries>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cstdio>

using kestrune::testkit::IperfDocumentShape;
using kestrune::testkit::generatedIperfResult;

namespace {

// Reports a result the way the worker does once its run has returned, from its own thread.
class ResultFeeder : public QObject
{
    Q_OBJECT
public:
    QByteArray json;
    IperfDocumentShape shape;

public slots:
    void run()
    {
        const bandwidth::IperfResult result = bandwidth::readIperfResult(json);
        const bandwidth::IperfReport report =
            bandwidth::buildReport(result, shape.reverse, shape.seconds, shape.streams);
        emit logMessage(QStringLiteral("Test completed. Parsing results..."));
        for (const bandwidth::IperfIntervalPoint &p : report.intervals)
            emit intervalResult(p.seconds, p.mbps, p.bytes);
        emit intervalTotals(bandwidth::totalPoints(report));
        emit logMessage(report.summary);
        emit testFinished(report.mbps, report.totalBytes, report.seconds, report.summary);
    }

signals:
    void intervalResult(double seconds, double mbps, double bytes);
    void intervalTotals(const QList<QPointF> &points);
    void testFinished(double mbps, double totalBytes, double seconds, const QString &summary);
    void logMessage(const QString &line);
};

// The longest time between two turns of a 1-ms timer on the GUI thread.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_tick.start();
    }
    double stop()
    {
        m_tick.stop();
        return m_longest / 1e6;
    }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Longest stall in ms while the tab, shown and holding the live points of the test, takes
// the generated result; negative when the tab never said "Completed".
double endOfTestStall(const IperfDocumentShape &shape)
{
    IperfTab tab;
    tab.resize(1200, 800);
    tab.show();
    tab.findChild<QSpinBox *>(QStringLiteral("durationSpin"))->setValue(shape.seconds);
    QChart *chart = tab.findChild<QChartView *>(QStringLiteral("chartView"))->chart();
    auto *series = qobject_cast<QLineSeries *>(chart->series().first());
    // What the 200-ms poll leaves in the series by the end of the test.
    QList<QPointF> live;
    const double total = shape.streams * shape.mbpsPerStream;
    for (int i = 3; i <= shape.seconds * 5; ++i)
        live.append(QPointF(i / 5.0, total * (0.95 + 0.01 * (i % 11))));
    series->replace(live);
    for (QAbstractAxis *axis : chart->axes()) {
        auto *value = qobject_cast<QValueAxis *>(axis);
        if (value && axis->orientation() == Qt::Horizontal)
            value->setRange(0, 1.2 * shape.seconds);
        else if (value)
            value->setRange(0, 1.2 * total * 1.05);
    }
    spin(300);

    QThread thread;
    ResultFeeder feeder;
    feeder.json = generatedIperfResult(shape);
    feeder.shape = shape;
    feeder.moveToThread(&thread);
    QObject::connect(&feeder, &ResultFeeder::intervalTotals, &tab, &IperfTab::onIntervalTotals);
    QObject::connect(&feeder, &ResultFeeder::testFinished, &tab, &IperfTab::onTestFinished);
    QObject::connect(&feeder, &ResultFeeder::logMessage, &tab, &IperfTab::onLogMessage);
    QObject::connect(&thread, &QThread::started, &feeder, &ResultFeeder::run);

    auto *status = tab.findChild<QLabel *>(QStringLiteral("statusLabel"));
    StallMeter meter;
    meter.start();
    thread.start();
    QElapsedTimer waited;
    waited.start();
    while (status->text() != QLatin1String("Completed") && waited.elapsed() < 600000)
        spin(5);
    const bool completed = status->text() == QLatin1String("Completed");
    spin(300);   // the chart's repaint belongs to the end of the test
    const double longest = meter.stop();
    thread.quit();
    thread.wait();
    return completed ? longest : -1;
}

double readerMs(const IperfDocumentShape &shape, double *megabytes)
{
    const QByteArray json = generatedIperfResult(shape);
    *megabytes = json.size() / 1e6;
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        const bandwidth::IperfResult result = bandwidth::readIperfResult(json);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (result.streams.size() != shape.streams
            || result.streams.first().intervals.size() != shape.seconds) {
            std::fprintf(stderr, "the reader lost streams or intervals\n");
            return -1;
        }
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The tab keeps its fields in the settings store: a folder of the bench's own.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));

    IperfDocumentShape reader;
    reader.streams = quick ? 32 : 128;
    reader.seconds = 600;
    double megabytes = 0;
    const double ms = readerMs(reader, &megabytes);
    if (ms < 0)
        return 1;
    std::printf("result reader, %d streams x %d s (%.1f MB): %.1f ms (best of 3)\n",
                reader.streams, reader.seconds, megabytes, ms);
    std::fflush(stdout);

    IperfDocumentShape single;
    single.seconds = quick ? 600 : 3600;
    IperfDocumentShape many;
    many.streams = 32;
    many.seconds = quick ? 60 : 600;
    many.mbpsPerStream = 300;
    for (const IperfDocumentShape &shape : { single, many }) {
        const double stall = endOfTestStall(shape);
        if (stall < 0) {
            std::fprintf(stderr, "the tab never showed \"Completed\"\n");
            return 1;
        }
        std::printf("end of test, %d stream(s) x %d s: longest stall %.1f ms\n", shape.streams,
                    shape.seconds, stall);
        std::fflush(stdout);
    }
    return 0;
}

#include "bench_iperfend.moc"
