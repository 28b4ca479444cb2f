#include "iperfworker.h"

#include "iperfresult.h"

#include <cstdint>   // iperf_api.h uses the fixed-width types without including them
#include <iperf_api.h>

#include <csignal>
#include <mutex>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ending a test early makes the library write on a shut socket; that must not end the program.
void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGPIPE, &action, nullptr);
    });
}

// The library's text for its error number; some texts also take the system's errno, so
// this runs right after the failing call.
QString libraryError(int number)
{
    const char *text = iperf_strerror(number);
    return text ? QString::fromLocal8Bit(text) : QString();
}

} // namespace

IperfWorker::IperfWorker(QObject *parent)
    : QObject(parent), m_ref(std::make_shared<IperfWorkerRef>())
{
    m_ref->m_worker = this;
}

IperfWorker::~IperfWorker()
{
    {
        std::lock_guard<std::mutex> guard(m_ref->m_mutex);
        m_ref->m_worker = nullptr;
    }
    releaseTest();
}

quint64 IperfWorker::currentBytesSent() const
{
    QMutexLocker locker(&m_lock);
    if (!test || !running)
        return 0;
    sampleTraffic();
    return m_traffic.sent();
}

quint64 IperfWorker::currentBytesReceived() const
{
    QMutexLocker locker(&m_lock);
    if (!test || !running)
        return 0;
    sampleTraffic();
    return m_traffic.received();
}

void IperfWorker::sampleTraffic() const
{
    m_traffic.sample(iperf_get_control_socket(test));
}

void IperfWorker::requestStop()
{
    stopRequested = true;
    QMutexLocker locker(&m_lock);
    if (!test || !running)
        return;
    // The library closes its control socket before the run returns and the number may be
    // reused at once, so only a socket that is still connected to the server is shut.
    const int fd = iperf_get_control_socket(test);
    if (fd < 0 || fd == m_shutControlFd || !m_traffic.isServerSocket(fd))
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return;
    ::shutdown(fd, SHUT_RDWR);
    m_shutControlFd = fd;
    m_shutControlDevice = st.st_dev;
    m_shutControlInode = st.st_ino;
}

QByteArray IperfWorker::resultJson() const
{
    QMutexLocker locker(&m_lock);
    return m_json;
}

void IperfWorker::fail(const QString &message)
{
    emit logMessage(message);
    emit testError(message);
}

void IperfWorker::releaseTest()
{
    iperf_test *done = nullptr;
    int shutFd = -1;
    {
        QMutexLocker locker(&m_lock);
        done = test;
        test = nullptr;
        shutFd = m_shutControlFd;
        m_shutControlFd = -1;
    }
    if (done)
        iperf_free_test(done);
    // After an early end the library leaves the control socket open; close it when the
    // number still names the very socket the stop shut down.
    struct stat st {};
    if (shutFd >= 0 && ::fstat(shutFd, &st) == 0 && S_ISSOCK(st.st_mode)
        && st.st_dev == m_shutControlDevice && st.st_ino == m_shutControlInode)
        ::close(shutFd);
}

void IperfWorker::runTest()
{
    ignoreBrokenPipes();
    emit logMessage(QStringLiteral("=== iperf3 Bandwidth Test ==="));
    emit logMessage(QStringLiteral("Server: %1:%2").arg(host, QString::number(port)));
    emit logMessage(QStringLiteral("Duration: %1 seconds, Streams: %2, Direction: %3")
                        .arg(QString::number(duration), QString::number(numStreams),
                             reverse ? QStringLiteral("Download (Reverse)")
                                     : QStringLiteral("Upload")));
    emit logMessage(QStringLiteral("---"));

    iperf_test *created = iperf_new_test();
    if (!created) {
        emit testError(QStringLiteral("Failed to create iperf3 test object"));
        return;
    }
    {
        QMutexLocker locker(&m_lock);
        test = created;
    }

    // The library never clears its error number itself.
    i_errno = 0;
    if (iperf_defaults(created) < 0) {
        emit testError(QStringLiteral("Failed to set iperf3 defaults: %1")
                           .arg(libraryError(i_errno)));
        releaseTest();
        return;
    }
    const QByteArray hostName = host.toUtf8();
    iperf_set_test_role(created, 'c');
    iperf_set_test_server_hostname(created, hostName.constData());
    iperf_set_test_server_port(created, port);
    iperf_set_test_duration(created, duration);
    iperf_set_test_num_streams(created, numStreams);
    iperf_set_test_reporter_interval(created, 1.0);
    iperf_set_test_stats_interval(created, 1.0);
    iperf_set_test_json_output(created, 1);
    iperf_set_test_connect_timeout(created, 5000);
    if (reverse)
        iperf_set_test_reverse(created, 1);
    // The library's own report and JSON copy would go to our standard output.
    iperf_set_test_logfile(created, "/dev/null");

    emit logMessage(QStringLiteral("Connecting to server..."));

    // Resolved outside the lock: a slow name service must not hold up the GUI thread.
    bandwidth::ServerTraffic traffic;
    traffic.setServer(hostName, port);
    {
        QMutexLocker locker(&m_lock);
        m_traffic = traffic;
    }

    if (stopRequested) {
        emit logMessage(QStringLiteral("Test stopped by user."));
        emit testError(QStringLiteral("Test cancelled"));
        releaseTest();
        return;
    }

    i_errno = 0;
    running = true;
    const int rc = iperf_run_client(created);
    const QString runError = rc < 0 ? libraryError(i_errno) : QString();
    running = false;

    if (stopRequested) {
        emit logMessage(QStringLiteral("Test stopped by user."));
        emit testError(QStringLiteral("Test cancelled"));
        releaseTest();
        return;
    }
    if (rc < 0) {
        fail(QStringLiteral("iperf3 test failed: %1").arg(runError));
        releaseTest();
        return;
    }

    const char *jsonText = iperf_get_test_json_output_string(created);
    const QByteArray json = jsonText ? QByteArray(jsonText) : QByteArray();
    quint64 liveTotal = 0;
    {
        QMutexLocker locker(&m_lock);
        m_json = json;
        liveTotal = reverse ? m_traffic.received() : m_traffic.sent();
    }
    const bandwidth::IperfResult result = bandwidth::readIperfResult(json);
    if (result.failed) {
        // With JSON on the library reports a failed run as a success and says so here.
        fail(QStringLiteral("iperf3 test failed: %1").arg(result.error));
        releaseTest();
        return;
    }
    if (result.isJson) {
        emit logMessage(QStringLiteral("Test completed. Parsing results..."));
        const bandwidth::IperfReport report =
            bandwidth::buildReport(result, reverse, duration, numStreams);
        for (const bandwidth::IperfIntervalPoint &p : report.intervals)
            emit intervalResult(p.seconds, p.mbps, p.bytes);
        emit intervalTotals(bandwidth::totalPoints(report));
        emit logMessage(report.summary);
        emit testFinished(report.mbps, report.totalBytes, report.seconds, report.summary);
    } else {
        const bandwidth::IperfReport report = bandwidth::buildFallbackReport(double(liveTotal), duration);
        emit logMessage(report.summary);
        emit testFinished(report.mbps, report.totalBytes, report.seconds, report.summary);
    }
    releaseTest();
}
