#pragma once
// TimelineRunner: runs timelines on the console. Every step gets its own precise single-shot
// timer when the timeline is armed, so steps keep their offsets whatever the switch answers.
// The runner also keeps the rule of one command sequence at a time, drops what is left of a
// timeline when the connection ends, and notes the first line of a timeline that the switch
// rejected, so its end can say so instead of reporting success.

#include "timeline.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class SerialManager;
class SessionEngine;
class TimedSteps;

class TimelineRunner : public QObject
{
    Q_OBJECT

public:
    enum class StartResult { Started, Busy, NotConnected };

    static constexpr int MessageMs = 5000;

    // Neither is owned. Lines go through the engine, raw bytes straight to the link.
    TimelineRunner(SessionEngine *engine, SerialManager *link, QObject *parent = nullptr);
    ~TimelineRunner() override;

    // Offsets are multiplied by this when a timeline is armed; 1.0 in the program, smaller
    // in tests.
    void setTimeScale(double scale);
    double timeScale() const { return scale; }

    // Further command sequences (a capture, say) that count as running while they say so.
    // The engine's command queue counts already.
    using BusySource = std::function<bool()>;
    void addBusySource(BusySource source);

    // A sequence runs: a timeline between its arming and its last write, the command queue,
    // or a busy source.
    bool isBusy() const;
    // While busy: shows busyText() and answers true; the caller then writes nothing.
    bool refuseIfBusy();

    // Arms the timeline: steps at offset 0 run at once, the others on their timers. Busy:
    // the refusal is shown and nothing is written. Not connected: nothing happens; the
    // caller shows its own warning.
    StartResult start(const Timeline &timeline);

    // Some timeline still has steps to come (its closing step, maybe).
    bool isRunning() const { return !runs.isEmpty(); }

    // The link went: every step still to come is dropped, and when a timeline or the
    // command queue was running, the abort text shows once.
    void connectionLost();

    static QString busyText();
    static QString errorTitle();
    static QString errorText(const QString &line, const QString &error);
    static QString errorStatus();

signals:
    void statusMessage(const QString &text, int timeoutMs);
    // A closing step's information box.
    void information(const QString &title, const QString &text);
    // In place of the information box when the switch rejected a line of the timeline.
    void errorReported(const QString &title, const QString &text);

private:
    struct Run;

    Run *find(quint64 id) const;
    void advance(quint64 id, int index);
    void runStep(Run *run, int index);
    void noteOwnLine(Run *run, const TimelineStep &step);
    void noteOwnLine(Run *run, const QString &shown);
    void typeAnswer(Run *run, int index);
    void resolvePrompt(Run *run);
    void scheduleFrom(Run *run, int first, int baseMs);
    void waitForQuestion(Run *run);
    void answerQuestions(Run *run);
    void questionTimedOut(quint64 id, quint64 token);
    void endWithError(Run *run);
    void finish(Run *run, const TimelineStep *closing);
    void removeRun(Run *run);
    void onReceived(const QString &text);
    void onTextHandled();

    SessionEngine *engine = nullptr;
    SerialManager *link = nullptr;
    // Every step timer of every timeline; a lost connection drops them all at once.
    TimedSteps *timers = nullptr;
    double scale = 1.0;
    QList<BusySource> busySources;
    QList<Run *> runs;
    quint64 lastRunId = 0;
    quint64 abortNoticeGeneration = 0;
    bool abortNoticeShown = false;
};
