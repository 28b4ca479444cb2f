// Throughput of the console view: "show" output with colour codes fed to TerminalWidget in
// 256-byte chunks, as the serial port hands it over. Prints MB/s; never fails on time.
//
//   bench_terminal [size]     size in bytes, or with a K or M suffix (default 10M)

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <cstdio>

#include "console/ansifilter.h"
#include "console/terminalwidget.h"

namespace {

constexpr int ChunkSize = 256;

qint64 parseSize(const char *arg)
{
    QByteArray text(arg);
    qint64 factor = 1;
    if (text.endsWith('K') || text.endsWith('k'))
        factor = 1000;
    else if (text.endsWith('M') || text.endsWith('m'))
        factor = 1000 * 1000;
    if (factor != 1)
        text.chop(1);
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n > 0 ? n * factor : -1;
}

QByteArray showOutput(qint64 size)
{
    static const char *const states[] = { "\x1b[1;32mconnected\x1b[0m ", "\x1b[31mnotconnect\x1b[0m",
                                          "\x1b[33mdisabled\x1b[0m  ", "\x1b[1;31merr-disabled\x1b[0m" };
    QByteArray out;
    out.reserve(size + 256);
    int round = 0;
    while (out.size() < size) {
        out += "Switch#show interfaces status\r\n\r\n"
               "Port      Name               Status       Vlan       Duplex  Speed Type\r\n";
        for (int port = 1; port <= 24 && out.size() < size; ++port) {
            out += "Gi1/" + QByteArray::number(port).leftJustified(6) + "\xc2\xb7uplink-"
                + QByteArray::number(round % 1000).leftJustified(9) + states[(port + round) % 4]
                + "  " + QByteArray::number(1 + port % 4).leftJustified(10)
                + " a-full a-1000 10/100/1000BaseTX\r\n";
        }
        out += "\x1b[7m --More-- \x1b[0m\b\b\b\b\b\b\b\b\b\b          \b\b\b\b\b\b\b\b\b\b"
               "Switch#show processes cpu | include CPU\r\n"
               "CPU utilization for five seconds: 4%/0%; one minute: 5%; five minutes: 5%\r\n";
        ++round;
    }
    out.truncate(size);
    return out;
}

double mbPerSecond(qint64 bytes, qint64 nsecs)
{
    return nsecs > 0 ? (double(bytes) / 1e6) / (double(nsecs) / 1e9) : 0.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const qint64 size = argc > 1 ? parseSize(argv[1]) : 10 * 1000 * 1000;
    if (size <= 0) {
        std::fprintf(stderr, "usage: bench_terminal [size in bytes, K or M suffix allowed]\n");
        return 2;
    }
    const QByteArray data = showOutput(size);

    // The filter alone: decoding, escape parsing and control filtering.
    {
        AnsiFilter filter;
        QList<AnsiTextRun> runs;
        qint64 chars = 0;
        QElapsedTimer timer;
        timer.start();
        for (qint64 pos = 0; pos < data.size(); pos += ChunkSize) {
            runs.clear();
            filter.feed(QByteArrayView(data).sliced(pos, qMin<qint64>(ChunkSize, data.size() - pos)), runs);
            for (const AnsiTextRun &r : std::as_const(runs))
                chars += r.text.size();
        }
        const qint64 ns = timer.nsecsElapsed();
        std::printf("filter only:   %.1f MB/s (%lld bytes -> %lld characters)\n",
                    mbPerSecond(data.size(), ns), static_cast<long long>(data.size()),
                    static_cast<long long>(chars));
    }

    // The view as it sits on the Terminal tab: shown, repainting as the event loop allows.
    TerminalWidget view;
    view.resize(1000, 600);
    view.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    int chunks = 0;
    for (qint64 pos = 0; pos < data.size(); pos += ChunkSize) {
        view.appendData(data.mid(pos, ChunkSize));
        if (++chunks % 64 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const qint64 ns = timer.nsecsElapsed();
    std::printf("TerminalWidget: %.2f MB/s (%lld bytes in %d chunks of %d, %.2f s, %d lines kept)\n",
                mbPerSecond(data.size(), ns), static_cast<long long>(data.size()), chunks, ChunkSize,
                double(ns) / 1e9, view.document()->blockCount());
    return 0;
}
