/*
 * Collects a worker's signals into one time-stamped list that the test can read while the worker
 * still runs. attach connects four signals directly, so each handler appends its event under the
 * mutex before the emitting thread goes on, and the list keeps the order of emission. Readers take
 * a copy under the same mutex and filter that. Attach before the worker starts, or its first
 * signals are lost. waitForEnd polls for a finished or error event.
 */
#pragma once
// Records what an IperfWorker emits, in the worker's own thread and as it happens, with the
// time of each signal on one clock the test reads too.

#include "bandwidth/iperfworker.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTest>
#include <QVector>

#include <memory>

struct IperfEvent
{
    enum Kind { Log, Interval, Finished, Error };
    Kind kind = Log;
    QString text;          // log line, error or summary
    double a = 0, b = 0, c = 0;   // interval: seconds, Mbit/s, bytes; finished: Mbit/s, bytes, seconds
    qint64 atMs = 0;
    // Finished only: what the worker showed at that moment.
    QByteArray json;
    quint64 liveSent = 0, liveReceived = 0;

    // The meaning of a, b and c depends on the kind, so callers must pass them in the order given
    // at the fields.
    static IperfEvent make(Kind kind, const QString &text, double a = 0, double b = 0, double c = 0)
    {
        IperfEvent e;
        e.kind = kind;
        e.text = text;
        e.a = a;
        e.b = b;
        e.c = c;
        return e;
    }
};

class IperfRecorder
{
public:
    // The clock starts with the recorder, so atMs and nowMs both count from its creation and not
    // from the start of a test.
    IperfRecorder() : m_state(std::make_shared<State>()) { m_state->clock.start(); }

    void attach(IperfWorker *w)
    {
        // The handlers hold their own reference to the state, so a signal that arrives after the
        // recorder is gone still has a valid list to write to.
        auto state = m_state;
        auto add = [state](IperfEvent e) {
            QMutexLocker locker(&state->mutex);
            e.atMs = state->clock.elapsed();
            state->events.append(e);
        };
        QObject::connect(w, &IperfWorker::logMessage, w, [add](const QString &line) {
            add(IperfEvent::make(IperfEvent::Log, line));
        }, Qt::DirectConnection);
        QObject::connect(w, &IperfWorker::testError, w, [add](const QString &message) {
            add(IperfEvent::make(IperfEvent::Error, message));
        }, Qt::DirectConnection);
        QObject::connect(w, &IperfWorker::intervalResult, w, [add](double s, double m, double b) {
            add(IperfEvent::make(IperfEvent::Interval, QString(), s, m, b));
        }, Qt::DirectConnection);
        QObject::connect(w, &IperfWorker::testFinished, w,
                         [add, w](double m, double b, double s, const QString &summary) {
            // The signal's order is rate, bytes, seconds, unlike an interval's seconds, rate,
            // bytes. The worker's own figures are read here, inside the signal, because later they
            // may have changed.
            IperfEvent e = IperfEvent::make(IperfEvent::Finished, summary, m, b, s);
            e.json = w->resultJson();
            e.liveSent = w->currentBytesSent();
            e.liveReceived = w->currentBytesReceived();
            add(e);
        }, Qt::DirectConnection);
    }

    qint64 nowMs() const { return m_state->clock.elapsed(); }

    QVector<IperfEvent> events() const
    {
        QMutexLocker locker(&m_state->mutex);
        return m_state->events;
    }

    QVector<IperfEvent> eventsOf(IperfEvent::Kind kind) const
    {
        QVector<IperfEvent> out;
        for (const IperfEvent &e : events())
            if (e.kind == kind)
                out.append(e);
        return out;
    }

    QStringList texts(IperfEvent::Kind kind) const
    {
        QStringList out;
        for (const IperfEvent &e : eventsOf(kind))
            out << e.text;
        return out;
    }

    bool ended() const
    {
        // Looks at two separate copies of the list, which does no harm: events are only ever
        // added, so an end once seen stays seen.
        return !eventsOf(IperfEvent::Finished).isEmpty() || !eventsOf(IperfEvent::Error).isEmpty();
    }

    // Keeps the test thread's event loop turning while it waits.
    bool waitForEnd(int timeoutMs) const
    {
        QDeadlineTimer deadline(timeoutMs);
        // The end is checked before the deadline, so a worker that has already ended gives true
        // even with a timeout of zero.
        while (!ended()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

private:
    struct State
    {
        QMutex mutex;
        QElapsedTimer clock;
        QVector<IperfEvent> events;
    };
    std::shared_ptr<State> m_state;
};
