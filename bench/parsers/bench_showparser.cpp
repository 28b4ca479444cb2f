// Time per call of the show-output readers on a 27-line "show interfaces status" table
// and a full "show version", both as the switch prints them (CRLF line ends).
//   bench_showparser [iterations]   (default 20000)

#include "console/prompt.h"
#include "console/showparser.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the program with code 2 when the file cannot be read, so callers need no check. The file
// must have bare LF line ends: a CRLF already in it would turn into CR CR LF.
QString fixture(const char *name)
{
    QFile f(QStringLiteral(KESTRUNE_SOURCE_DIR "/tests/fixtures/show/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
        std::exit(2);
    }
    return QString::fromUtf8(f.readAll()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Taking the callable as a template parameter lets the compiler inline it, so little call overhead
// enters the figure. The result is a mean over all calls: 20000 calls in 50 ms print as 2.50 us.
template <typename F>
void measure(const char *what, int iterations, F f)
{
    for (int i = 0; i < iterations / 10 + 1; ++i) // warm caches and the regex JIT
        f();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < iterations; ++i)
        f();
    const double us = double(t.nsecsElapsed()) / 1000.0 / iterations;
    std::printf("%-52s %10.2f us/call  (%d calls)\n", what, us, iterations);
}

// Writes to a volatile count as side effects, so the compiler cannot drop the stores or the values
// they need.
volatile qsizetype sink = 0; // keeps the results alive

} // namespace

int main(int argc, char **argv)
{
    // atoi gives 0 for text that is not a number, which then ends in the usage message.
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (iterations <= 0) {
        std::fprintf(stderr, "usage: %s [iterations > 0]\n", argv[0]);
        return 2;
    }
    const QString status = fixture("interfaces_status.txt");
    const QString version = fixture("show_version.txt");

    QMap<int, PortConfig> ports;
    // Ports are keyed from 1, not 0.
    for (int p = 1; p <= kPanelPortCount; ++p)
        ports.insert(p, panelPortRecord(p));

    measure("parseInterfaceStatus, 27-line table", iterations,
            [&] { sink = sink + ShowOutputParser::parseInterfaceStatus(status).size(); });
    measure("applyInterfaceStatus to 27 port records", iterations, [&] {
        sink = sink + ShowOutputParser::applyInterfaceStatus(ports, status).size();
    });
    // An empty SwitchInfo goes in on each call, so no call starts from an earlier result.
    measure("parseVersionOutput, full show version", iterations, [&] {
        sink = sink + ShowOutputParser::parseVersionOutput(version, SwitchInfo()).hostname.size();
    });
    measure("readersFor + endsWithPrompt, show version", iterations, [&] {
        sink = sink + int(ShowOutputParser::readersFor(version))
               + ConsolePrompt::endsWithPrompt(version);
    });
    return 0;
}
