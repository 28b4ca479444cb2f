#include "iperfpeer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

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

quint16 pickFreeTcpPort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

bool reapIfGone(qint64 pid)
{
    int status = 0;
    const pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

// True when /proc/net/tcp has a listening socket on 127.0.0.1 at this port.
bool listensOn(quint16 port)
{
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields.at(1) == local && fields.at(3) == "0A")
            return true;
    }
    return false;
}

} // namespace

IperfPeer::IperfPeer(Kind kind) : m_kind(kind) {}

IperfPeer::~IperfPeer()
{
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
    return text.count(QStringLiteral("Accepted connection from"))
        + text.count(QStringLiteral(" connected to "));
}

quint16 IperfPeer::refusedPort()
{
    return pickFreeTcpPort();
}

bool IperfPeer::start()
{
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
        const quint16 port = pickFreeTcpPort();
        if (port == 0)
            continue;
        m_port = port;
        QStringList argv = { QLatin1String(kIperf3), QStringLiteral("-s"), QStringLiteral("-B"),
                             host(), QStringLiteral("-p"), QString::number(port),
                             QStringLiteral("--forceflush") };
        if (m_oneOff)
            argv << QStringLiteral("-1");
        if (!launch(argv))
            return false;
        if (waitUntilListening(10000))
            return true;
        const bool died = !isRunning();
        m_error = (died ? QStringLiteral("iperf3 exited at start:\n")
                        : QStringLiteral("iperf3 did not listen within 10 s:\n"))
            + log();
        stop();
        if (!died)
            return false;
    }
    return false;
}

bool IperfPeer::launch(const QStringList &args)
{
    std::vector<QByteArray> argStore;
    for (const QString &a : args)
        argStore.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const int logFd = ::open(QFile::encodeName(m_logPath).constData(),
                             O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) {
        m_error = QStringLiteral("cannot open the peer's log");
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(logFd);
        m_error = QStringLiteral("fork failed");
        return false;
    }
    if (pid == 0) {
        // Child: only async-signal-safe calls. Dies with the test process, even on a crash.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0)
            ::dup2(devNull, 0);
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(logFd);
    m_pid = pid;
    return true;
}

bool IperfPeer::waitUntilListening(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!isRunning())
            return false;
        if (listensOn(m_port))
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool IperfPeer::isRunning() const
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG);
    if (r == 0)
        return true;
    m_pid = 0;
    return false;
}

bool IperfPeer::waitForExit(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

void IperfPeer::stop()
{
    if (m_pid <= 0)
        return;
    const qint64 pid = m_pid;
    m_pid = 0;
    if (reapIfGone(pid))
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        if (reapIfGone(pid))
            return;
        QThread::msleep(10);
    }
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    int status = 0;
    ::waitpid(static_cast<pid_t>(pid), &status, 0);
}

} // namespace kestrune::testkit
