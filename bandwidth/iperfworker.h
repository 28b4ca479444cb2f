#pragma once
// IperfWorker runs one iperf3 client test through libiperf in the thread it was moved to and
// reports it as signals. The live byte counters and the stop request may be called from
// another thread while the test runs.

#include "servertraffic.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

struct iperf_test;

class IperfWorker;

// Lets another thread reach a worker that its own thread may delete at any moment: the
// worker's destructor clears the reference under the same lock.
class IperfWorkerRef
{
public:
    // Runs f(worker) while the worker exists; false when it is gone.
    template <typename F>
    bool with(F &&f)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_worker)
            return false;
        f(*m_worker);
        return true;
    }

private:
    friend class IperfWorker;
    std::mutex m_mutex;
    IperfWorker *m_worker = nullptr;
};

class IperfWorker : public QObject
{
    Q_OBJECT
public:
    explicit IperfWorker(QObject *parent = nullptr);
    ~IperfWorker() override;

    // Called before the worker moves to its thread.
    void setHost(const QString &value) { host = value; }
    void setPort(int value) { port = value; }
    void setDuration(int value) { duration = value; }
    void setNumStreams(int value) { numStreams = value; }
    void setReverse(bool value) { reverse = value; }

    // Safe from any thread.
    quint64 currentBytesSent() const;
    quint64 currentBytesReceived() const;
    void requestStop();
    bool isRunning() const { return running.load(); }

    // The JSON result text of the finished run; empty before and when there was none.
    QByteArray resultJson() const;

    std::shared_ptr<IperfWorkerRef> reference() const { return m_ref; }

public slots:
    void runTest();

signals:
    void intervalResult(double seconds, double mbps, double bytes);
    // Once after the intervals: one point (end in seconds, Mbit/s) per interval of the test,
    // the streams summed, in time order.
    void intervalTotals(const QList<QPointF> &points);
    void testFinished(double mbps, double totalBytes, double seconds, const QString &summary);
    void testError(const QString &message);
    void logMessage(const QString &line);

private:
    void sampleTraffic() const;
    void releaseTest();
    void fail(const QString &message);

    QString host;
    int port = 5201;
    int duration = 10;
    int numStreams = 1;
    bool reverse = false;
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> running { false };
    iperf_test *test = nullptr;

    // Guards `test`, the traffic counts and what a stop shut down.
    mutable QMutex m_lock;
    mutable bandwidth::ServerTraffic m_traffic;
    int m_shutControlFd = -1;
    quint64 m_shutControlDevice = 0;
    quint64 m_shutControlInode = 0;
    QByteArray m_json;
    std::shared_ptr<IperfWorkerRef> m_ref;
};
