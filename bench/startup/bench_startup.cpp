// Start-up time: from starting the process to its first painted frame, for the program and
// for a bare Qt main window, alternating so that a busy machine weighs on both alike.
// Prints both medians and "startup ratio: X"; never fails on time.
//
//   bench_startup [rounds]   (default 20)
// Run it under the display to be measured (Xvfb, or QT_QPA_PLATFORM=offscreen).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Milliseconds to "painted", or -1 when the probe did not get there.
double startOnce(const QString &program, const QString &home)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fresh home each time: nobody's settings, and the same work on every start.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    probe.start(program, {});
    QByteArray out;
    while (!out.contains("painted\n")) {
        if (!probe.waitForReadyRead(10000))
            break;
        out += probe.readAllStandardOutput();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    probe.waitForFinished(5000);
    return out.contains("painted\n") ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: bench_startup [rounds > 0]\n");
        return 2;
    }
    std::vector<double> ours, bare;
    for (int i = 0; i < rounds + 1; ++i) {
        QTemporaryDir homeA, homeB;
        const double a = startOnce(QStringLiteral(STARTUP_APP), homeA.path());
        const double b = startOnce(QStringLiteral(STARTUP_BARE), homeB.path());
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "a probe did not paint (program %.0f, bare %.0f)\n", a, b);
            return 1;
        }
        if (i > 0) { // the first round warms the file cache
            ours.push_back(a);
            bare.push_back(b);
        }
    }
    const double o = median(ours), b = median(bare);
    std::printf("program: %.1f ms to the first painted frame (median of %d)\n", o, rounds);
    std::printf("bare QMainWindow: %.1f ms (median of %d)\n", b, rounds);
    std::printf("startup ratio: %.2f\n", b > 0 ? o / b : 0.0);
    return 0;
}
