// Throughput of the console view and of the window's receive road. Prints figures; never
// fails on time.
//
//   bench_terminal [size] [line]   sizes in bytes, or with a K or M suffix
//                                  (defaults: 10M of "show" output, a line of 10M)
//
// 1. The filter alone on coloured "show" output in 256-byte chunks.
// 2. TerminalWidget, shown, on the same chunks, three times; the clock stops once the last
//    chunk is in the document.
// 3. One line without a line feed through the main window's receive road (engine, terminal,
//    parsers), one 256-byte chunk per event-loop turn as the serial port delivers it: MB/s
//    of the first and of the last megabyte, the time until the whole line is in the
//    document, the longest event-loop stall, peak memory.

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <vector>
#include <cstdio>

#include <sys/resource.h>

#include "app/mainwindow.h"
#include "console/ansifilter.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/terminalwidget.h"

namespace {

constexpr int ChunkSize = 256;
constexpr qint64 MB = 1000 * 1000;
const QByteArray EndMarker = "\r\nEND-OF-BENCH";

qint64 parseSize(const char *arg)
{
    QByteArray text(arg);
    qint64 factor = 1;
    if (text.endsWith('K') || text.endsWith('k'))
        factor = 1000;
    else if (text.endsWith('M') || text.endsWith('m'))
        factor = MB;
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

// A line as a flood or a stuck device sends it: printable text, now and then a colour.
QByteArray longLine(qint64 size)
{
    QByteArray out;
    out.reserve(size);
    int i = 0;
    while (out.size() < size) {
        out += (i % 50 == 49) ? QByteArray("\x1b[33mwarn\x1b[0m ")
                              : "segment-" + QByteArray::number(i % 100000) + ' ';
        ++i;
    }
    out.truncate(size);
    return out;
}

double mbPerSecond(qint64 bytes, qint64 nsecs)
{
    return nsecs > 0 ? (double(bytes) / 1e6) / (double(nsecs) / 1e9) : 0.0;
}

long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

bool documentEndsWithMarker(QTextDocument *doc)
{
    return doc->lastBlock().text().endsWith(QLatin1String("END-OF-BENCH"));
}

void filterOnly(const QByteArray &data)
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

// One feed of the data into a fresh view, as it sits on the Terminal tab: shown, repainting
// as the event loop allows. Nanoseconds until the last chunk is in the document.
qint64 feedTerminalWidget(const QByteArray &data, int *linesKept)
{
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
    view.appendData(EndMarker);
    while (!documentEndsWithMarker(view.document()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const qint64 ns = timer.nsecsElapsed();
    *linesKept = view.document()->blockCount();
    return ns;
}

void terminalWidget(const QByteArray &data)
{
    // Three rounds: a machine busy with other work shows in the slower ones.
    std::vector<qint64> rounds;
    int lines = 0;
    for (int i = 0; i < 3; ++i)
        rounds.push_back(feedTerminalWidget(data, &lines));
    std::sort(rounds.begin(), rounds.end());
    std::printf("TerminalWidget: %.2f MB/s best, %.2f MB/s median of 3 (%lld bytes in chunks of %d, "
                "%d lines kept)\n",
                mbPerSecond(data.size(), rounds.front()), mbPerSecond(data.size(), rounds[1]),
                static_cast<long long>(data.size()), ChunkSize, lines);
}

void longLineThroughTheWindow(qint64 size)
{
    const QByteArray data = longLine(size);
    MainWindow window;
    window.resize(1300, 800);
    window.show();
    QCoreApplication::processEvents();
    auto *link = window.findChild<SerialManager *>();
    auto *view = window.findChild<TerminalWidget *>();
    auto *engine = window.findChild<SessionEngine *>();
    // The Terminal tab in front, as when the user watches the flood.
    window.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    qint64 pos = 0;
    qint64 firstMbNs = -1, lastMbStartNs = -1, lastFedNs = -1, lastTick = 0, longestStall = 0;
    const qint64 lastMbFrom = std::max<qint64>(0, size - MB);

    // One chunk per event-loop turn, as the port delivers them.
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        if (pos >= data.size()) {
            feeder.stop();
            emit link->dataReceived(EndMarker);
            return;
        }
        const qint64 n = std::min<qint64>(ChunkSize, data.size() - pos);
        if (lastMbStartNs < 0 && pos + n > lastMbFrom)
            lastMbStartNs = clock.nsecsElapsed();
        emit link->dataReceived(data.mid(pos, n));
        pos += n;
        // Both megabytes are timed alike: from their first chunk to their last one taken in.
        if (firstMbNs < 0 && pos >= std::min<qint64>(MB, size))
            firstMbNs = clock.nsecsElapsed();
        if (pos >= data.size())
            lastFedNs = clock.nsecsElapsed();
    });
    // A heartbeat: the longest gap between its ticks is the longest the window did not
    // answer.
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });

    clock.start();
    feeder.start();
    heartbeat.start();
    while (!documentEndsWithMarker(view->document()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const qint64 endNs = clock.nsecsElapsed();
    heartbeat.stop();

    const double first = mbPerSecond(std::min<qint64>(MB, size), firstMbNs);
    const double last = mbPerSecond(size - lastMbFrom, lastFedNs - lastMbStartNs);
    std::printf("one %.1f MB line: first MB %.2f MB/s, last MB %.2f MB/s (ratio %.2f), "
                "%.2f s in all\n",
                double(size) / MB, first, last, last > 0 ? first / last : 0.0, double(endNs) / 1e9);
    std::printf("one %.1f MB line: longest event-loop stall %.0f ms, peak memory %ld MB, "
                "engine response buffer %lld characters\n",
                double(size) / MB, double(longestStall) / 1e6, peakRssMb(),
                static_cast<long long>(engine->responseBuffer().size()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    const qint64 size = argc > 1 ? parseSize(argv[1]) : 10 * MB;
    const qint64 line = argc > 2 ? parseSize(argv[2]) : 10 * MB;
    if (size <= 0 || line <= 0) {
        std::fprintf(stderr, "usage: bench_terminal [size] [line size] (bytes, K or M suffix allowed)\n");
        return 2;
    }
    const QByteArray data = showOutput(size);
    filterOnly(data);
    terminalWidget(data);
    longLineThroughTheWindow(line);
    return 0;
}
