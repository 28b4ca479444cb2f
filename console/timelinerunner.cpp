#include "timelinerunner.h"

#include "serialmanager.h"
#include "sessionengine.h"
#include "switcherrors.h"
#include "timedsteps.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough for any error line; the rest of a very long line cannot be one.
constexpr int kPartialLineLimit = 512;

} // namespace

struct TimelineRunner::Run
{
    quint64 id = 0;
    Timeline timeline;
    quint64 generation = 0;       // the link's session the timeline was armed in
    int done = 0;                 // steps run so far
    int lastWrite = -1;
    int waitingPrompt = -1;       // a prompt answer that waits for its prompt
    int unresolvedPrompts = 0;    // prompt answers neither typed nor dropped yet
    bool tracksErrors = false;
    int questionStep = -1;        // a Questions step that waits for its questions
    QList<bool> answered;         // its replies typed so far
    quint64 questionToken = 0;    // the current wait; an older wait's timer finds it changed

    bool ownLineValid = false;
    quint64 ownLineMark = 0;      // the engine's line mark right after the timeline's last line
    QString ownLineShown;
    QString partialLine;
    bool failed = false;
    QString failedLine;
    QString failedReply;

    bool busy() const { return done <= lastWrite || waitingPrompt >= 0 || questionStep >= 0; }
};

TimelineRunner::TimelineRunner(SessionEngine *engine, SerialManager *link, QObject *parent)
    : QObject(parent), engine(engine), link(link), timers(new TimedSteps(this))
{
    connect(engine, &SessionEngine::received, this, &TimelineRunner::onReceived);
    connect(engine, &SessionEngine::textHandled, this, &TimelineRunner::onTextHandled);
}

TimelineRunner::~TimelineRunner()
{
    qDeleteAll(runs);
}

void TimelineRunner::setTimeScale(double s)
{
    if (s >= 0 && std::isfinite(s))
        scale = s;
}

void TimelineRunner::addBusySource(BusySource source)
{
    busySources.append(std::move(source));
}

QString TimelineRunner::busyText()
{
    return QStringLiteral("Another command sequence is still running \u2014 wait for it to finish.");
}

QString TimelineRunner::errorTitle()
{
    return QStringLiteral("Switch Reported an Error");
}

QString TimelineRunner::errorText(const QString &line, const QString &error)
{
    return QStringLiteral("The switch rejected a line of this sequence:\n\n  %1\n  %2\n\n"
                          "The other lines were sent. Check the terminal.")
        .arg(line, error);
}

QString TimelineRunner::errorStatus()
{
    return QStringLiteral("Sequence ended with errors \u2014 see the terminal.");
}

bool TimelineRunner::isBusy() const
{
    for (const Run *run : runs)
        if (run->busy())
            return true;
    if (engine->isQueueActive())
        return true;
    for (const BusySource &source : busySources)
        if (source())
            return true;
    return false;
}

bool TimelineRunner::refuseIfBusy()
{
    if (!isBusy())
        return false;
    emit statusMessage(busyText(), MessageMs);
    return true;
}

TimelineRunner::StartResult TimelineRunner::start(const Timeline &timeline)
{
    if (!link || !link->isConnected())
        return StartResult::NotConnected;
    if (refuseIfBusy())
        return StartResult::Busy;

    auto *run = new Run;
    run->id = ++lastRunId;
    run->timeline = timeline;
    run->generation = link->generation();
    run->lastWrite = timeline.lastWriteIndex();
    run->tracksErrors = timeline.hasClosing();
    for (const TimelineStep &step : timeline.steps)
        run->unresolvedPrompts += step.kind == TimelineStep::Kind::PromptAnswer;
    // From the start: the "enable" before the answer's step provokes its prompt.
    if (run->unresolvedPrompts > 0)
        engine->suspendLoginAnswers();
    runs.append(run);

    if (timeline.steps.isEmpty())
        removeRun(run);
    else
        scheduleFrom(run, 0, 0);
    return StartResult::Started;
}

void TimelineRunner::scheduleFrom(Run *run, int first, int baseMs)
{
    // From `first` on, each at its offset less baseMs, up to the next Questions step: what
    // follows that one is timed from its last answer.
    int dueNow = -1;
    const quint64 id = run->id;
    for (int i = first; i < run->timeline.steps.size(); ++i) {
        const TimelineStep &step = run->timeline.steps.at(i);
        const int ms = int(std::lround((step.atMs - baseMs) * scale));
        if (ms <= 0)
            dueNow = i;
        else
            timers->schedule(ms, [this, id, i] { advance(id, i); });
        if (step.kind == TimelineStep::Kind::Questions)
            break;
    }
    if (dueNow >= 0)
        advance(id, dueNow);
}

TimelineRunner::Run *TimelineRunner::find(quint64 id) const
{
    for (Run *run : runs)
        if (run->id == id)
            return run;
    return nullptr;
}

void TimelineRunner::advance(quint64 id, int index)
{
    Run *run = find(id);
    if (!run)
        return;
    // Meant for the session it was armed in only.
    if (!link->isConnected() || link->generation() != run->generation) {
        connectionLost();
        return;
    }
    // Timers of one timeline fire in order; should two come in one turn, none is skipped.
    while (run->done <= index) {
        const int k = run->done++;
        runStep(run, k);
        if (!find(id))
            return;
    }
    if (run->done >= run->timeline.steps.size() && run->waitingPrompt < 0
        && run->questionStep < 0)
        finish(run, nullptr);
}

void TimelineRunner::runStep(Run *run, int index)
{
    const TimelineStep &step = run->timeline.steps.at(index);
    // A prompt answer whose prompt has not come by the next step is not typed at all.
    if (run->waitingPrompt >= 0)
        resolvePrompt(run);

    switch (step.kind) {
    case TimelineStep::Kind::RawBytes:
        link->write(step.bytes);
        break;
    case TimelineStep::Kind::EchoedLine:
        engine->sendCommand(step.line);
        noteOwnLine(run, step);
        break;
    case TimelineStep::Kind::UnechoedLine:
        engine->sendRawLine(step.line);
        noteOwnLine(run, step);
        break;
    case TimelineStep::Kind::SecretLine:
        engine->sendSecretLine(step.line, step.shown);
        noteOwnLine(run, step);
        break;
    case TimelineStep::Kind::PromptAnswer:
        if (engine->lastLineEndsWith(step.prompt))
            typeAnswer(run, index);
        else if (index + 1 < run->timeline.steps.size())
            run->waitingPrompt = index;
        else
            resolvePrompt(run);
        break;
    case TimelineStep::Kind::Questions:
        run->questionStep = index;
        run->answered = QList<bool>(step.replies.size(), false);
        // A sequence that went wrong already must not confirm what comes next (a reload
        // after a refused erase, say).
        if (run->failed) {
            endWithError(run);
            break;
        }
        waitForQuestion(run);
        answerQuestions(run);
        break;
    case TimelineStep::Kind::Status:
        emit statusMessage(run->failed ? errorStatus() : step.status, step.statusMs);
        break;
    case TimelineStep::Kind::Closing:
        finish(run, &step);
        break;
    }
}

void TimelineRunner::noteOwnLine(Run *run, const TimelineStep &step)
{
    noteOwnLine(run, step.kind == TimelineStep::Kind::EchoedLine
                         ? engine->maskSecrets(step.echoText())
                         : step.echoText());
}

void TimelineRunner::noteOwnLine(Run *run, const QString &shown)
{
    run->ownLineValid = true;
    run->ownLineMark = engine->lineMark();
    run->ownLineShown = shown;
}

void TimelineRunner::waitForQuestion(Run *run)
{
    const TimelineStep &step = run->timeline.steps.at(run->questionStep);
    const quint64 id = run->id;
    const quint64 token = ++run->questionToken;
    timers->schedule(std::max(1, int(std::lround(step.waitMs * scale))),
                     [this, id, token] { questionTimedOut(id, token); });
}

void TimelineRunner::answerQuestions(Run *run)
{
    const int index = run->questionStep;
    const TimelineStep &step = run->timeline.steps.at(index);
    for (int i = 0; i < step.replies.size(); ++i) {
        const TimelineStep::Reply &reply = step.replies.at(i);
        if (run->answered.at(i) || !engine->lastLineEndsWith(reply.prompt))
            continue;
        run->answered[i] = true;
        if (reply.line.isEmpty())
            link->write(reply.bytes);
        else
            engine->sendCommand(reply.line);
        noteOwnLine(run, reply.shown);
        if (!reply.last) {
            // The next question shows only once the console has taken this answer.
            waitForQuestion(run);
            return;
        }
        run->questionStep = -1;
        ++run->questionToken;
        if (run->done >= run->timeline.steps.size())
            finish(run, nullptr);
        else
            scheduleFrom(run, index + 1, step.atMs);
        return;
    }
}

void TimelineRunner::questionTimedOut(quint64 id, quint64 token)
{
    Run *run = find(id);
    if (!run || run->questionStep < 0 || run->questionToken != token)
        return;
    if (!link->isConnected() || link->generation() != run->generation) {
        connectionLost();
        return;
    }
    run->failed = true;
    run->failedLine = run->ownLineShown;
    run->failedReply = engine->lastShownLine();
    endWithError(run);
}

void TimelineRunner::endWithError(Run *run)
{
    // The rest is not typed; the closing step reports the error in place of its box.
    const TimelineStep *closing = nullptr;
    for (const TimelineStep &step : run->timeline.steps)
        if (step.kind == TimelineStep::Kind::Closing)
            closing = &step;
    finish(run, closing);
}

void TimelineRunner::typeAnswer(Run *run, int index)
{
    const TimelineStep &step = run->timeline.steps.at(index);
    engine->sendRawLine(step.line);
    noteOwnLine(run, step);
    if (run->waitingPrompt == index)
        run->waitingPrompt = -1;
    if (--run->unresolvedPrompts == 0)
        engine->resumeLoginAnswers();
}

void TimelineRunner::resolvePrompt(Run *run)
{
    run->waitingPrompt = -1;
    if (--run->unresolvedPrompts == 0)
        engine->resumeLoginAnswers();
}

void TimelineRunner::finish(Run *run, const TimelineStep *closing)
{
    // Copied first: the run goes before anything is shown, so a box's own event loop meets
    // the runner idle.
    const bool failed = run->failed;
    const QString line = run->failedLine;
    const QString reply = run->failedReply;
    const TimelineStep end = closing ? *closing : TimelineStep();
    removeRun(run);
    if (!closing)
        return;
    if (failed) {
        emit statusMessage(errorStatus(), end.statusMs > 0 ? end.statusMs : MessageMs);
        emit errorReported(errorTitle(), errorText(line, reply));
        return;
    }
    if (!end.status.isEmpty())
        emit statusMessage(end.status, end.statusMs);
    if (!end.boxTitle.isEmpty())
        emit information(end.boxTitle, end.boxText);
}

void TimelineRunner::removeRun(Run *run)
{
    runs.removeOne(run);
    if (run->unresolvedPrompts > 0)
        engine->resumeLoginAnswers();
    // A run ends after its last timer or with all of them (connectionLost); a late timer
    // of an ended run finds no run by its id.
    delete run;
}

void TimelineRunner::connectionLost()
{
    const bool wasRunning = !runs.isEmpty() || engine->isQueueActive();
    timers->cancelAll();
    while (!runs.isEmpty())
        removeRun(runs.constFirst());
    if (!wasRunning)
        return;
    // Once per end of a connection, whoever notices it first.
    const quint64 generation = link ? link->generation() : 0;
    if (abortNoticeShown && abortNoticeGeneration == generation)
        return;
    abortNoticeShown = true;
    abortNoticeGeneration = generation;
    emit statusMessage(SessionEngine::disconnectAbortStatus(), MessageMs);
}

void TimelineRunner::onReceived(const QString &text)
{
    for (Run *run : std::as_const(runs)) {
        if (!run->tracksErrors || run->failed)
            continue;
        QString work = run->partialLine + text;
        const qsizetype cut = work.lastIndexOf(QLatin1Char('\n'));
        run->partialLine = cut < 0 ? work : work.mid(cut + 1);
        if (run->partialLine.size() > kPartialLineLimit)
            run->partialLine.clear();
        if (cut < 0)
            continue;
        const QStringList lines = work.left(cut).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (!SwitchErrors::isErrorLine(line))
                continue;
            // Only a reply to the timeline's own line counts, not one to a line typed
            // meanwhile, to raw bytes, or to nothing of ours yet.
            if (run->ownLineValid && engine->lineMark() == run->ownLineMark) {
                run->failed = true;
                run->failedLine = run->ownLineShown;
                run->failedReply = line.trimmed();
            }
            break;
        }
    }
}

void TimelineRunner::onTextHandled()
{
    // Copied: typing an answer may end a run.
    const QList<Run *> current = runs;
    for (Run *run : current) {
        if (!runs.contains(run))
            continue;
        if (run->questionStep >= 0) {
            if (run->failed)
                endWithError(run);
            else
                answerQuestions(run);
            continue;
        }
        if (run->waitingPrompt < 0)
            continue;
        const int index = run->waitingPrompt;
        if (engine->lastLineEndsWith(run->timeline.steps.at(index).prompt)) {
            typeAnswer(run, index);
            if (run->done >= run->timeline.steps.size())
                finish(run, nullptr);
        }
    }
}
