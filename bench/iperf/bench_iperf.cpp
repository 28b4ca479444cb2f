// Upload throughput on loopback of the iperf3 command-line client and of our worker, taken
// in turns against one iperf3 server (started without "-1"), each from its own result: the
// client's JSON document (end.sum_sent) and the worker's testFinished. Prints every run,
// the medians and the ratio worker / client; it never fails on time, only when a run fails.
//
//   bench_iperf [--seconds S] [--pairs N]      (default 5 s, 3 pairs)

#include "bandwidth/iperfworker.h"
#include "iperfpeer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using kestrune::testkit::IperfPeer;

namespace {

// Mbit/s of one "iperf3 -c" run, or a negative value with the reason printed.
double runClient(quint16 port, int seconds)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/iperf3"),
            { QStringLiteral("-c"), IperfPeer::host(), QStringLiteral("-p"), QString::number(port),
              QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-J") });
    if (!p.waitForFinished((seconds + 30) * 1000)) {
        p.kill();
        p.waitForFinished(2000);
        std::fprintf(stderr, "iperf3 -c did not finish\n");
        return -1;
    }
    const QJsonObject top = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    if (top.contains(QLatin1String("error"))) {
        std::fprintf(stderr, "iperf3 -c: %s\n", qPrintable(top.value("error").toString()));
        return -1;
    }
    const QJsonObject sent = top.value("end").toObject().value("sum_sent").toObject();
    const double seconds_ = sent.value("seconds").toDouble();
    return seconds_ > 0 ? sent.value("bytes").toDouble() * 8 / (seconds_ * 1e6) : -1;
}

// Mbit/s of one worker run in a thread of its own, as the tab runs it.
double runWorker(quint16 port, int seconds)
{
    QThread thread;
    auto *worker = new IperfWorker;
    worker->setHost(IperfPeer::host());
    worker->setPort(port);
    worker->setDuration(seconds);
    worker->moveToThread(&thread);
    double mbps = -1;
    QEventLoop loop;
    QObject::connect(&thread, &QThread::started, worker, &IperfWorker::runTest);
    QObject::connect(worker, &IperfWorker::testFinished, &loop,
                     [&](double rate, double, double, const QString &) {
                         mbps = rate;
                         loop.quit();
                     });
    QObject::connect(worker, &IperfWorker::testError, &loop, [&](const QString &message) {
        std::fprintf(stderr, "worker: %s\n", qPrintable(message));
        loop.quit();
    });
    QTimer::singleShot((seconds + 30) * 1000, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    thread.quit();
    thread.wait();
    delete worker;
    return mbps;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int seconds = 5;
    int pairs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--seconds"))
            seconds = std::max(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--pairs"))
            pairs = std::max(1, args.at(++i).toInt());
    }

    IperfPeer peer;
    peer.setOneOff(false);
    if (!peer.start()) {
        std::fprintf(stderr, "iperf3 server: %s\n", qPrintable(peer.error()));
        return 1;
    }
    std::printf("bench_iperf: upload on 127.0.0.1, %d s per run, %d pairs\n", seconds, pairs);
    std::vector<double> cli, ours;
    for (int i = 0; i < pairs; ++i) {
        const double c = runClient(peer.port(), seconds);
        const double w = runWorker(peer.port(), seconds);
        if (c <= 0 || w <= 0)
            return 1;
        cli.push_back(c);
        ours.push_back(w);
        std::printf("pair %d: cli %.0f Mbit/s, worker %.0f Mbit/s\n", i + 1, c, w);
        std::fflush(stdout);
    }
    const double mc = median(cli);
    const double mw = median(ours);
    std::printf("median cli: %.0f Mbit/s\nmedian worker: %.0f Mbit/s\nratio worker/cli: %.3f\n",
                mc, mw, mw / mc);
    return 0;
}
