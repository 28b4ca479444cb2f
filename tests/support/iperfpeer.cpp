#include "iperfpeer.h"

#include "childprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace kestrune::testkit {

namespace {

const char *const kIperf3 = "/usr/bin/iperf3";
const char *const kPython = "/usr/bin/python3";

// Accepts on 127.0.0.1 at a port of its own choosing, tells it, and holds every
// connection open without reading or writing.
const char *const kSilentListener = R"(
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
print("port", s.getsockname()[1], flush=True)
held = []
while True:
    c, a = s.accept()
    held.append(c)
    print("accepted", a[1], flush=True)
)";

// True when /proc/net/tcp has a listening socket on 127.0.0.1 at this port.
bool listensOn(quint16 port)
{
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The table prints address and port in hex: port 5201 becomes "0100007F:1451", and port 80 is
    // padded to "0050".
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Field 1 is the local address and field 3 the state, 0A for listening. The size check
        // skips the empty last line.
        if (fields.size() > 3 && fields.at(1) == local && fields.at(3) == "0A")
            return true;
    }
    return false;
}

} // namespace

IperfPeer::IperfPeer(Kind kind) : m_kind(kind) {}

IperfPeer::~IperfPeer()
{
    // Runs before the members are destroyed, so the process is gone before its folder is.
    stop();
}

QString IperfPeer::log() const
{
    QFile f(m_logPath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

int IperfPeer::acceptedConnections() const
{
    const QString text = log();
    if (m_kind == Kind::Silent)
        return text.count(QRegularExpression(QStringLiteral("^accepted "),
                                             QRegularExpression::MultilineOption));
    // iperf3 logs the control connection with the first text and each data stream with the second,
    // so a TCP test with one stream counts 2.
    return text.count(QStringLiteral("Accepted connection from"))
        + text.count(QStringLiteral(" connected to "));
}

quint16 IperfPeer::refusedPort()
{
    return freeTcpPort();
}

bool IperfPeer::start()
{
    // The old process must be gone before its log folder is replaced below.
    stop();
    m_error.clear();
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrune-iperf-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    m_logPath = m_dir->path() + QStringLiteral("/peer.log");

    if (m_kind == Kind::Silent) {
        if (!launch({ QLatin1String(kPython), QStringLiteral("-c"), QLatin1String(kSilentListener) }))
            return false;
        const QRegularExpression portLine(QStringLiteral("^port (\\d+)$"),
                                          QRegularExpression::MultilineOption);
        // One limit of 10 s covers both the port line and the wait for the listening socket.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && isRunning()) {
            const QRegularExpressionMatch m = portLine.match(log());
            if (m.hasMatch()) {
                m_port = quint16(m.captured(1).toUInt());
                if (waitUntilListening(int(deadline.remainingTime())))
                    return true;
                break;
            }
            QThread::msleep(10);
        }
        m_error = QStringLiteral("the silent listener did not start:\n") + log();
        stop();
        return false;
    }

    // The port is free when picked but may be taken before iperf3 binds it: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const quint16 port = freeTcpPort();
        if (port == 0)
            continue;
        // Set before the launch because waitUntilListening() looks for m_port.
        m_port = port;
        // --forceflush gets the output into the log while the server still runs, so log() can be
        // read during a test.
        QStringList argv = { QLatin1String(kIperf3), QStringLiteral("-s"), QStringLiteral("-B"),
                             host(), QStringLiteral("-p"), QString::number(port),
                             QStringLiteral("--forceflush") };
        if (m_oneOff)
            argv << QStringLiteral("-1");
        if (!launch(argv))
            return false;
        if (waitUntilListening(10000))
            return true;
        // Asked before stop(), which clears the pid and would make every peer look dead.
        const bool died = !isRunning();
        m_error = (died ? QStringLiteral("iperf3 exited at start:\n")
                        : QStringLiteral("iperf3 did not listen within 10 s:\n"))
            + log();
        stop();
        // Only an early exit, as when the port was taken meanwhile, leads to another attempt; a
        // process that hangs ends the loop.
        if (!died)
            return false;
    }
    return false;
}

bool IperfPeer::launch(const QStringList &args)
{
    PeerCommand command;
    command.args = args;
    command.logPath = m_logPath;
    m_pid = startPeer(command, &m_error);
    return m_pid > 0;
}

bool IperfPeer::waitUntilListening(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // A peer that has died fails at once instead of using up the timeout.
        if (!isRunning())
            return false;
        if (listensOn(m_port))
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Const, yet it may set the mutable m_pid to 0, after which port() and log() still answer for the
// ended peer.
bool IperfPeer::isRunning() const
{
    return peerRunning(m_pid);
}

bool IperfPeer::waitForExit(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning()) {
        // On timeout the peer is left running; stopping it is up to the caller.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

void IperfPeer::stop()
{
    stopPeer(m_pid);
}

} // namespace kestrune::testkit
