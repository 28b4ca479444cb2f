// The Bandwidth Test tab against a real iperf3 server on 127.0.0.1: whole tests in both
// directions with one and two streams, a refused port, a stop and the tab's destruction in
// the middle of a test; and the parts that need no server (blank address, chart axes,
// remembered settings).

#include "bandwidth/iperfresult.h"
#include "bandwidth/iperftab.h"
#include "iperfpeer.h"
#include "iperfrecorder.h"
#include "testmain.h"

#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QThread>
#include <QValueAxis>
#include <QtTest>

#include <unistd.h>

using kestrune::testkit::IperfPeer;

namespace {

// Works the tab through its widgets and slots, without user events, and compares what it shows
// with the events an IperfRecorder took from the same worker. A networked case aims the tab at a
// local peer, calls startTest(), picks up tab.worker, tab.workerRef or tab.workerThread if it
// needs them, and then lets the event loop run until tab.workerThread is null again. The chart
// cases call resetChart() and onIntervalResult() directly and need no thread. Settings are the
// state that outlives a tab, so init() empties the tab's group before each case.
const QString kRefused =
    QStringLiteral("iperf3 test failed: unable to connect to server: Connection refused");

// The log's lines without their "[HH:mm:ss] " stamps.
QStringList logLines(const QTextEdit *log)
{
    QStringList out;
    // An empty log gives one empty string, because split() keeps empty parts, so last() on the
    // result has an element to return.
    for (const QString &line : log->toPlainText().split(QLatin1Char('\n'))) {
        // Anchored at the line's start, so "[12:34:56] ERROR: x" becomes "ERROR: x" and a line
        // without a stamp passes unchanged.
        static const QRegularExpression stamp(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] "));
        // remove() edits the string in place, hence the copy of the const line.
        out << QString(line).remove(stamp);
    }
    return out;
}

// Counts this process's sockets through the links in /proc/self/fd, where a socket's link reads
// like "socket:[12345]". Other descriptors are left out, so a file or random source that the
// library keeps open does not disturb a before-and-after comparison.
int openSockets()
{
    int n = 0;
    // QDir leaves sockets out of a listing unless QDir::System is given. The descriptor used for
    // the listing itself may appear too, but it is closed by the time of readlink(), which then
    // fails and adds nothing.
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    for (const QString &fd : fds) {
        // readlink() writes no terminator. The zeroed buffer and the limit of 63 bytes leave one
        // in place for qstrncmp().
        char target[64] = {};
        const QByteArray path = QByteArrayLiteral("/proc/self/fd/") + fd.toLatin1();
        if (::readlink(path.constData(), target, sizeof target - 1) > 0
            && qstrncmp(target, "socket:", 7) == 0)
            ++n;
    }
    return n;
}

} // namespace

class IperfTabTest : public QObject
{
    Q_OBJECT

    static void aimAt(IperfTab &tab, quint16 port, int duration)
    {
        // The blanks are deliberate: the tab has to trim the address before it connects and before
        // it stores it.
        tab.hostEdit->setText(QStringLiteral("  127.0.0.1 "));
        tab.portSpin->setValue(port);
        tab.durationSpin->setValue(duration);
    }

    // Until the finished handler has forgotten the thread.
    static bool waitUntilIdle(IperfTab &tab, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (tab.workerThread) {
            if (deadline.hasExpired())
                return false;
            // The tab clears workerThread from a handler that needs this thread's event loop. A
            // plain sleep here would keep the handler from running and the wait would end at its
            // deadline.
            QTest::qWait(20);
        }
        return true;
    }

    // Holds the worker thread for 6 s once the library has returned from a stop, as a
    // library that does not let go would: longer than the tab's 5-s wait.
    static void holdAfterStop(IperfWorker *w)
    {
        // The direct connection runs the lambda inside the emit, so the sleep blocks the thread
        // that logs the line. The match is on the exact text: if the worker's wording changes,
        // nothing is held and the two cases that rely on the hold fail.
        QObject::connect(w, &IperfWorker::logMessage, w, [](const QString &line) {
            if (line == QLatin1String("Test stopped by user."))
                QThread::sleep(6);
        }, Qt::DirectConnection);
    }

    // Makes sure a stop meets a library that already has its connection and is waiting for the
    // server, not one that is still starting.
    static bool waitForConnection(const IperfPeer &peer)
    {
        QDeadlineTimer deadline(10000);
        while (peer.acceptedConnections() < 1) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

private slots:
    void init()
    {
        // A tab stores its fields when it is destroyed, so without this the address and port of
        // one case would be the starting values of the next.
        QSettings().remove(QStringLiteral("IperfTab"));
    }

    void runsToCompletion_data()
    {
        // Direction decides which live counter and which JSON sum is checked; the second stream
        // makes the interval times start over once.
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("streams");
        QTest::newRow("upload-1") << false << 1;
        QTest::newRow("upload-2") << false << 2;
        QTest::newRow("download-1") << true << 1;
        QTest::newRow("download-2") << true << 2;
    }

    void runsToCompletion()
    {
        QFETCH(bool, reverse);
        QFETCH(int, streams);
        IperfPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));

        IperfTab tab;
        aimAt(tab, peer.port(), 3);
        tab.streamsSpin->setValue(streams);
        tab.directionCombo->setCurrentIndex(reverse ? 1 : 0);
        QSignalSpy messages(&tab, &IperfTab::statusMessage);
        tab.startTest();
        QVERIFY(tab.worker);
        QVERIFY(!tab.startButton->isEnabled());
        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Running..."));
        IperfRecorder recorder;
        recorder.attach(tab.worker);
        const std::shared_ptr<IperfWorkerRef> ref = tab.workerRef;

        // The live counter, read between the tab's own polls.
        QVector<quint64> live;
        bool sawLivePoint = false;
        QDeadlineTimer deadline(20000);
        while (!recorder.ended() && !deadline.hasExpired()) {
            QTest::qWait(200);
            // Live points: above 0 Mbit/s, none in the first 500 ms.
            for (const QPointF &p : tab.series->points()) {
                QVERIFY(p.x() > 0.5);
                sawLivePoint = sawLivePoint || p.y() > 0;
            }
            ref->with([&](IperfWorker &w) {
                if (w.isRunning())
                    live << (reverse ? w.currentBytesReceived() : w.currentBytesSent());
            });
        }
        QVERIFY(waitUntilIdle(tab, 10000));
        QVERIFY(tab.startButton->isEnabled());
        QVERIFY(!ref->with([](IperfWorker &) {}));   // the worker is gone with its thread

        QVERIFY2(recorder.eventsOf(IperfEvent::Error).isEmpty(),
                 qPrintable(recorder.texts(IperfEvent::Error).join(QLatin1Char('\n'))));
        const QVector<IperfEvent> finished = recorder.eventsOf(IperfEvent::Finished);
        QCOMPARE(finished.size(), 1);
        const IperfEvent &done = finished.first();
        QCOMPARE(done.liveSent, quint64(0));
        QCOMPARE(done.liveReceived, quint64(0));

        QVERIFY(live.size() >= 5);
        bool rose = false;
        for (int i = 1; i < live.size(); ++i) {
            QVERIFY(live.at(i) >= live.at(i - 1));
            rose = rose || live.at(i) > live.at(i - 1);
        }
        QVERIFY(rose);

        // The total is the JSON's own sum for this side of the test.
        const QJsonObject end = QJsonDocument::fromJson(done.json).object().value("end").toObject();
        const double localSum = end.value(reverse ? "sum_received" : "sum_sent").toObject()
                                    .value("bytes").toDouble();
        QVERIFY(localSum > 0);
        QCOMPARE(done.b, localSum);

        // Three intervals (one more or less) per stream, stream after stream.
        const QVector<IperfEvent> intervals = recorder.eventsOf(IperfEvent::Interval);
        QVector<QVector<IperfEvent>> perStream { {} };
        for (int i = 0; i < intervals.size(); ++i) {
            if (i > 0 && intervals.at(i).a < intervals.at(i - 1).a)
                perStream.append(QVector<IperfEvent>());
            perStream.last().append(intervals.at(i));
        }
        QCOMPARE(perStream.size(), streams);
        qsizetype longest = 0;
        for (const QVector<IperfEvent> &s : perStream) {
            QVERIFY2(s.size() >= 2 && s.size() <= 4, qPrintable(QString::number(s.size())));
            longest = std::max(longest, s.size());
        }

        // The live points gave way to one point per interval, in time order, with the
        // rates of all streams summed.
        QVERIFY(sawLivePoint);
        const QList<QPointF> points = tab.series->points();
        QCOMPARE(points.size(), longest);
        for (qsizetype k = 0; k < longest; ++k) {
            double x = 0, y = 0;
            for (const QVector<IperfEvent> &s : perStream) {
                if (k < s.size()) {
                    x = std::max(x, s.at(k).a);
                    y += s.at(k).b;
                }
            }
            QCOMPARE(points.at(k).y(), y);
            QCOMPARE(points.at(k).x(), x);
            if (k > 0)
                QVERIFY(points.at(k).x() >= points.at(k - 1).x());
        }

        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Completed"));
        QVERIFY(tab.statusLabel->styleSheet().contains(QLatin1String("color: green")));
        QCOMPARE(tab.progressBar->value(), 100);
        QCOMPARE(tab.bandwidthLabel->text(),
                 QStringLiteral("Bandwidth: %1 Mbits/sec").arg(done.a, 0, 'f', 2));
        QCOMPARE(tab.transferLabel->text(),
                 QStringLiteral("Transfer: ") + bandwidth::formatBytes(done.b));
        QCOMPARE(tab.durationLabel->text(), QStringLiteral("Duration: %1 sec").arg(done.c, 0, 'f', 2));
        QCOMPARE(messages.last().at(0).toString(),
                 QStringLiteral("iperf3 test completed: %1 Mbits/sec").arg(done.a, 0, 'f', 2));

        const QStringList summary = done.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(summary.size(), 5);
        QCOMPARE(summary.at(0), QStringLiteral("Transfer: ") + bandwidth::formatBytes(done.b));
        QCOMPARE(summary.at(3), QStringLiteral("Streams: %1").arg(streams));
        QCOMPARE(summary.at(4), QStringLiteral("Intervals reported: %1").arg(intervals.size()));
        const QStringList log = logLines(tab.resultsText);
        const qsizetype at = log.indexOf(summary.at(0));
        QVERIFY(at >= 0);
        QCOMPARE(log.mid(at, 5), summary);
    }

    void refusedPortShowsTheErrorOnce()
    {
        IperfTab tab;
        aimAt(tab, IperfPeer::refusedPort(), 3);
        QSignalSpy messages(&tab, &IperfTab::statusMessage);
        tab.startTest();
        QVERIFY(waitUntilIdle(tab, 15000));

        const QStringList log = logLines(tab.resultsText);
        // count() compares whole entries, so the bare line and the one prefixed with "ERROR: " are
        // counted apart and each has to appear exactly once.
        QCOMPARE(log.count(kRefused), 1);
        QCOMPARE(log.count(QStringLiteral("ERROR: ") + kRefused), 1);
        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Error"));
        QVERIFY(tab.statusLabel->styleSheet().contains(QLatin1String("color: red")));
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("iperf3 error: ") + kRefused);
        QVERIFY(tab.startButton->isEnabled());
    }

    // Stop 1.5 s into a 10-s test: the worker cancels within a second, Start is back only
    // once the thread has ended, no result is reported, the server sees the test end and
    // no socket is left open behind it.
    void stopEndsTheTestAsCancelled()
    {
        IperfPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        // Taken once the peer is up, so that whatever start() opened is already in the figure and
        // a difference at the end comes from the test run.
        const int socketsBefore = openSockets();
        IperfTab tab;
        aimAt(tab, peer.port(), 10);
        tab.startTest();
        IperfRecorder recorder;
        recorder.attach(tab.worker);
        QTest::qWait(1500);
        QVERIFY(!tab.startButton->isEnabled());
        QVERIFY(tab.stopButton->isEnabled());

        // Read from the recorder's clock, the same one that stamps its events, so the two times
        // can be subtracted below.
        const qint64 stoppedAt = recorder.nowMs();
        tab.stopTest();
        // The thread has ended when stopTest() returns, but the tab may not have handled that yet;
        // a cleared pointer and a finished thread are both right here.
        QVERIFY(tab.workerThread == nullptr || tab.workerThread->isFinished());
        QVERIFY(tab.startButton->isEnabled());
        // This holds only until the event loop runs. The worker's "Test cancelled" reaches the tab
        // during the wait below and turns the label to "Error".
        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Stopped"));

        QVERIFY(waitUntilIdle(tab, 5000));
        const QVector<IperfEvent> errors = recorder.eventsOf(IperfEvent::Error);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().text, QStringLiteral("Test cancelled"));
        QVERIFY2(errors.first().atMs - stoppedAt < 1000,
                 qPrintable(QString::number(errors.first().atMs - stoppedAt)));
        QVERIFY(recorder.eventsOf(IperfEvent::Finished).isEmpty());
        const QStringList log = logLines(tab.resultsText);
        QCOMPARE(log.mid(log.size() - 3),
                 (QStringList { "Stopping test...", "Test stopped by user.", "ERROR: Test cancelled" }));
        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Error"));
        QVERIFY(tab.statusLabel->styleSheet().contains(QLatin1String("color: red")));
        QVERIFY2(peer.waitForExit(5000), qPrintable(peer.log()));
        QCOMPARE(openSockets(), socketsBefore);
    }

    // Closing the window during a test: no abort, and the server sees the test end.
    void destroyingTheTabMidTestEndsIt()
    {
        IperfPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        auto *tab = new IperfTab;
        aimAt(*tab, peer.port(), 10);
        tab->startTest();
        QTest::qWait(1500);
        QVERIFY(tab->worker);
        delete tab;
        QVERIFY2(peer.waitForExit(5000), qPrintable(peer.log()));
        // Runs the event loop with the tab gone, so that anything still queued from the ended test
        // is delivered before the case ends.
        QTest::qWait(100);
        // The destructor has stored the address, without the blanks that aimAt() typed around it.
        QCOMPARE(QSettings().value(QStringLiteral("IperfTab/host")).toString(),
                 QStringLiteral("127.0.0.1"));
    }

    // A thread that outlasts the wait is never killed: the tab says "Stopping..." and keeps
    // Start locked until the thread has ended.
    void stopThatOutlastsTheWaitKeepsStartLocked()
    {
        IperfPeer silent(IperfPeer::Kind::Silent);
        QVERIFY2(silent.start(), qPrintable(silent.error()));
        IperfTab tab;
        aimAt(tab, silent.port(), 3);
        tab.startTest();
        holdAfterStop(tab.worker);
        QVERIFY(waitForConnection(silent));

        tab.stopTest();
        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Stopping..."));
        QCOMPARE(tab.statusLabel->styleSheet(), QStringLiteral("font-weight: bold; color: orange;"));
        // The thread is held for 6 s and the tab waits 5 s, so about one second remains in which
        // it is still running when stopTest() returns.
        QVERIFY(tab.workerThread && tab.workerThread->isRunning());
        QVERIFY(!tab.startButton->isEnabled());

        QVERIFY(waitUntilIdle(tab, 10000));
        QVERIFY(tab.startButton->isEnabled());
        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Error"));
        QCOMPARE(logLines(tab.resultsText).last(), QStringLiteral("ERROR: Test cancelled"));
    }

    // Destroyed while its thread cannot end yet: no abort; thread and worker go by
    // themselves once it has ended, and reach the destroyed tab no more.
    void destroyingTheTabWhileTheThreadHangsOnLeavesItToEnd()
    {
        IperfPeer silent(IperfPeer::Kind::Silent);
        QVERIFY2(silent.start(), qPrintable(silent.error()));
        auto *tab = new IperfTab;
        aimAt(*tab, silent.port(), 3);
        tab->startTest();
        holdAfterStop(tab->worker);
        IperfRecorder recorder;
        recorder.attach(tab->worker);
        // The handle and the guarded pointer are copied before the delete, as the tab's own
        // members cannot be read after it. The QPointer turns null when the thread object is
        // destroyed, which is what the timed check below waits for.
        const std::shared_ptr<IperfWorkerRef> ref = tab->workerRef;
        const QPointer<QThread> thread = tab->workerThread;
        QVERIFY(waitForConnection(silent));

        delete tab;
        QVERIFY(thread);
        QVERIFY(thread->isRunning());
        QVERIFY(recorder.waitForEnd(10000));
        QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);
        QVERIFY(!ref->with([](IperfWorker &) {}));
        QCOMPARE(recorder.texts(IperfEvent::Error), QStringList { "Test cancelled" });
    }

    void blankAddressIsRefused()
    {
        IperfTab tab;
        // A tab character between spaces: the address has to be blank after trimming, not merely
        // empty.
        tab.hostEdit->setText(QStringLiteral(" \t "));
        QSignalSpy messages(&tab, &IperfTab::statusMessage);
        tab.startTest();
        QVERIFY(!tab.workerThread);
        QVERIFY(tab.startButton->isEnabled());
        QCOMPARE(tab.statusLabel->text(), QStringLiteral("Error: No server IP specified"));
        QVERIFY(tab.statusLabel->styleSheet().contains(QLatin1String("color: red")));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Please enter a server IP address"));
    }

    void timeAxisTicks_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("labels");   // each tick's label names its own time
        QTest::newRow("5") << 5 << 6 << "%.0f";
        QTest::newRow("20") << 20 << 21 << "%.0f";
        QTest::newRow("25") << 25 << 21 << "%.2f";
        QTest::newRow("30") << 30 << 21 << "%.1f";
        QTest::newRow("3600") << 3600 << 21 << "%.0f";
    }

    void timeAxisTicks()
    {
        QFETCH(int, duration);
        QFETCH(int, ticks);
        IperfTab tab;
        tab.durationSpin->setValue(duration);
        tab.resetChart();
        QCOMPARE(tab.axisX->tickCount(), ticks);
        QCOMPARE(tab.axisX->max(), double(duration));
        QFETCH(QString, labels);
        QCOMPARE(tab.axisX->labelFormat(), labels);
    }

    // Above 90 % of the throughput axis it grows to 1.2 times the rate and never shrinks
    // during a test; the time axis likewise. The totals take the place of the live points,
    // except when there are none (a run without a result document). The next start begins
    // at 0..100 again.
    void axesGrowAndResetPerTest()
    {
        IperfTab tab;
        tab.durationSpin->setValue(10);
        tab.resetChart();
        tab.series->append(0.6, 40);
        tab.onIntervalTotals({});
        QCOMPARE(tab.series->points(), QList<QPointF>{ QPointF(0.6, 40) });
        const QList<QPointF> totals { { 1, 95 }, { 2, 50 }, { 9.5, 60 } };
        tab.onIntervalTotals(totals);
        QCOMPARE(tab.series->points(), totals);
        QCOMPARE(tab.axisY->max(), 114.0);
        QCOMPARE(tab.axisX->max(), 11.4);
        QCOMPARE(tab.axisX->labelFormat(), QStringLiteral("%.2f"));   // ticks 1.14 s apart
        QCOMPARE(tab.progressBar->value(), 95);
        tab.onIntervalTotals({ { 12, 60 } });
        QCOMPARE(tab.axisY->max(), 114.0);
        QCOMPARE(tab.progressBar->value(), 100);
        tab.resetChart();
        QCOMPARE(tab.axisY->max(), 100.0);
        QCOMPARE(tab.axisX->max(), 10.0);
        QCOMPARE(tab.axisX->labelFormat(), QStringLiteral("%.0f"));
        QVERIFY(tab.series->points().isEmpty());
    }

    void settingsRoundTrip()
    {
        {
            // The inner scope destroys this tab, which is the moment its fields are stored; the
            // second tab then reads them.
            IperfTab tab;
            QCOMPARE(tab.hostEdit->text(), QString());
            QCOMPARE(tab.portSpin->value(), 5201);
            QCOMPARE(tab.durationSpin->value(), 10);
            tab.hostEdit->setText(QStringLiteral("  10.20.30.40 "));
            tab.portSpin->setValue(5301);
            tab.durationSpin->setValue(25);
            tab.streamsSpin->setValue(4);
            tab.directionCombo->setCurrentIndex(1);
        }
        IperfTab tab;
        QCOMPARE(tab.hostEdit->text(), QStringLiteral("10.20.30.40"));
        QCOMPARE(tab.portSpin->value(), 5301);
        QCOMPARE(tab.durationSpin->value(), 25);
        // Streams and direction are not remembered: the 4 and the reverse direction set above come
        // back as 1 and index 0.
        QCOMPARE(tab.streamsSpin->value(), 1);
        QCOMPARE(tab.directionCombo->currentIndex(), 0);
        QCOMPARE(tab.directionCombo->currentData().toBool(), false);
    }
};

KESTRUNE_TEST_MAIN(IperfTabTest)
#include "tst_iperftab.moc"
