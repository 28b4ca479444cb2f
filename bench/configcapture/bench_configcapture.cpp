// The running-configuration capture's work per received chunk: a configuration of about
// 1 MB (the 12 KB test configuration repeated), then its end and the prompt, fed in 16-byte
// chunks as the window does it: appended to the buffer, the silence timer restarted, the
// end looked for on the buffer.
//   bench_configcapture [megabytes]   (default 1)

#include "console/configcapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kChunk = 16;

QString configuration(int megabytes)
{
    QFile f(QStringLiteral(KESTRUNE_SOURCE_DIR
                           "/tests/support/switchsim/scenarios/backup/show_running-config_12k.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
        std::exit(2);
    }
    QString body = QString::fromUtf8(f.readAll()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    body.chop(QStringLiteral("end\r\n").size());   // one end, at the very end
    QString text = QStringLiteral("terminal length 0\r\nSwitch#show running-config\r\n");
    const qsizetype want = qsizetype(megabytes) * 1024 * 1024;
    while (text.size() < want)
        text += body;
    return text + QStringLiteral("end\r\n\r\nSwitch#");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 1;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: %s [megabytes > 0]\n", argv[0]);
        return 2;
    }
    const QString text = configuration(megabytes);
    QTimer silence;
    silence.setSingleShot(true);

    QString buffer;
    qsizetype chunks = 0;
    qsizetype completeAt = -1;
    QElapsedTimer t;
    t.start();
    for (qsizetype at = 0; at < text.size(); at += kChunk) {
        buffer += QStringView(text).mid(at, kChunk);
        silence.start(ConfigCapture::SilenceMs);
        ++chunks;
        if (ConfigCapture::isComplete(buffer)) {
            completeAt = at + kChunk;
            break;
        }
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("capture of %lld characters in %lld chunks of %d: %.3f us/chunk, total %.1f ms\n",
                static_cast<long long>(text.size()), static_cast<long long>(chunks), kChunk,
                ms * 1000.0 / double(chunks), ms);
    if (completeAt < text.size()) {
        std::fprintf(stderr, "the end was %s\n", completeAt < 0 ? "never recognised"
                                                                : "recognised too early");
        return 1;
    }
    return 0;
}
