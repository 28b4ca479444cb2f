// IperfWorker against a real iperf3 server, a refused port and a silent listener on
// 127.0.0.1: failures as the library reports them, stops at every stage, and nothing the
// library prints reaching our standard output. Whole tests and a stop in the middle of
// one run through the tab, in tst_iperftab.

#include "iperfpeer.h"
#include "iperfrecorder.h"
#include "testmain.h"

#include <QTemporaryFile>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using kestrune::testkit::IperfPeer;

namespace {

const QString kRefused =
    QStringLiteral("iperf3 test failed: unable to connect to server: Connection refused");

// One worker in a thread of the test's own, kept until the test has read it.
struct WorkerRun
{
    QThread thread;
    IperfWorker *worker = new IperfWorker;
    IperfRecorder recorder;

    WorkerRun(quint16 port, int duration)
    {
        worker->setHost(IperfPeer::host());
        worker->setPort(port);
        worker->setDuration(duration);
        recorder.attach(worker);
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, worker, &IperfWorker::runTest);
    }
    ~WorkerRun()
    {
        thread.quit();
        thread.wait();
        delete worker;
    }

    void start() { thread.start(); }

    // As the tab does: ask, and ask again every 100 ms while the library has nothing to
    // shut yet. Returns the recorder's time of the first request.
    qint64 stop()
    {
        const qint64 at = recorder.nowMs();
        worker->requestStop();
        QDeadlineTimer deadline(5000);
        while (!recorder.ended() && !deadline.hasExpired()) {
            QTest::qWait(100);
            worker->requestStop();
        }
        return at;
    }

    // Stops the thread once the worker reported its end.
    bool finish(int timeoutMs)
    {
        if (!recorder.waitForEnd(timeoutMs))
            return false;
        thread.quit();
        return thread.wait(5000);
    }
};

// Sockets among the process's open descriptors (libiperf keeps a random source open for good).
} // namespace

class IperfWorkerTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedPortFailsOnceWithTheLibraryText()
    {
        const quint16 port = IperfPeer::refusedPort();
        WorkerRun run(port, 3);
        run.start();
        QVERIFY(run.finish(15000));
        QCOMPARE(run.recorder.texts(IperfEvent::Error), QStringList { kRefused });
        const QStringList expectedLog = {
            QStringLiteral("=== iperf3 Bandwidth Test ==="),
            QStringLiteral("Server: 127.0.0.1:%1").arg(port),
            QStringLiteral("Duration: 3 seconds, Streams: 1, Direction: Upload"),
            QStringLiteral("---"),
            QStringLiteral("Connecting to server..."),
            kRefused,
        };
        QCOMPARE(run.recorder.texts(IperfEvent::Log), expectedLog);
        QVERIFY(run.recorder.eventsOf(IperfEvent::Finished).isEmpty());
    }

    // The listener took the connection and never answers: the library waits for it, and a
    // stop ends that wait the same way.
    void stopWhileTheServerIsSilent()
    {
        IperfPeer silent(IperfPeer::Kind::Silent);
        QVERIFY2(silent.start(), qPrintable(silent.error()));
        WorkerRun run(silent.port(), 3);
        run.start();
        QDeadlineTimer deadline(10000);
        while (silent.acceptedConnections() < 1 && !deadline.hasExpired())
            QTest::qWait(20);
        QCOMPARE(silent.acceptedConnections(), 1);
        QTest::qWait(200);
        QVERIFY(!run.recorder.ended());

        const qint64 stoppedAt = run.stop();
        QVERIFY(run.finish(5000));
        QCOMPARE(run.recorder.texts(IperfEvent::Error), QStringList { "Test cancelled" });
        QCOMPARE(run.recorder.texts(IperfEvent::Log).last(), QStringLiteral("Test stopped by user."));
        QVERIFY(run.recorder.eventsOf(IperfEvent::Error).first().atMs - stoppedAt < 1000);
    }

    // A stop that came before the thread started: nothing is run, the server never hears
    // of it.
    void stopBeforeTheThreadStartsRunsNothing()
    {
        IperfPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        WorkerRun run(peer.port(), 3);
        run.worker->requestStop();
        run.start();
        QVERIFY(run.finish(10000));
        QCOMPARE(run.recorder.texts(IperfEvent::Error), QStringList { "Test cancelled" });
        QCOMPARE(run.recorder.texts(IperfEvent::Log).last(), QStringLiteral("Test stopped by user."));
        QTest::qWait(300);
        QCOMPARE(peer.acceptedConnections(), 0);
        QVERIFY(peer.isRunning());
    }

    // The library keeps its error number across tests: each run must report its own
    // outcome. Meanwhile nothing reaches our standard output (the library would print its
    // JSON document there).
    void eachRunReportsItsOwnOutcomeAndPrintsNothing()
    {
        IperfPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));

        QTemporaryFile capture;
        QVERIFY(capture.open());
        fflush(stdout);
        const int savedStdout = ::dup(STDOUT_FILENO);
        QVERIFY(savedStdout >= 0);
        QVERIFY(::dup2(capture.handle(), STDOUT_FILENO) >= 0);

        QStringList outcomes;
        const quint16 ports[] = { IperfPeer::refusedPort(), peer.port(), IperfPeer::refusedPort() };
        for (quint16 port : ports) {
            WorkerRun run(port, 1);
            run.start();
            if (!run.finish(20000)) {
                outcomes << QStringLiteral("no end");
                continue;
            }
            const QStringList errors = run.recorder.texts(IperfEvent::Error);
            const auto finished = run.recorder.eventsOf(IperfEvent::Finished);
            if (!finished.isEmpty() && finished.first().b > 0)
                outcomes << QStringLiteral("finished");
            else
                outcomes << errors.join(QLatin1Char('|'));
        }

        fflush(stdout);
        ::dup2(savedStdout, STDOUT_FILENO);
        ::close(savedStdout);
        QCOMPARE(outcomes, (QStringList { kRefused, QStringLiteral("finished"), kRefused }));
        capture.seek(0);
        QCOMPARE(capture.readAll(), QByteArray());
    }
};

KESTRUNE_TEST_MAIN(IperfWorkerTest)
#include "tst_iperfworker.moc"
