/*
 * Builds a timeline one step at a time and answers the questions the runner asks about it. Each
 * builder method appends one step and returns the same timeline, so calls can be chained. Nothing
 * here sorts or checks offsets, so calls must come in rising order of atMs. Fields that a kind
 * doesn't use keep their defaults.
 */
#include "timeline.h"

#include "sessionengine.h"

QString TimelineStep::echoText() const
{
    switch (kind) {
    case Kind::EchoedLine:
        return line.trimmed();
    case Kind::SecretLine:
        return shown;
    case Kind::UnechoedLine:
    case Kind::PromptAnswer:
        // The runner quotes this text when the switch rejects the line, so the real one must not
        // be returned here.
        return SessionEngine::maskText();
    case Kind::RawBytes:
        return QString::fromLatin1(bytes);
    case Kind::Questions:
    case Kind::Status:
    case Kind::Closing:
        // Empty, as these have no single line of their own; a Questions step is reported through
        // the `shown` of each reply.
        break;
    }
    return QString();
}

namespace {

TimelineStep step(int atMs, TimelineStep::Kind kind)
{
    TimelineStep s;
    s.atMs = atMs;
    s.kind = kind;
    return s;
}

} // namespace

Timeline &Timeline::raw(int atMs, const QByteArray &bytes)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::RawBytes);
    s.bytes = bytes;
    steps.append(s);
    return *this;
}

Timeline &Timeline::echoed(int atMs, const QString &line)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::EchoedLine);
    s.line = line;
    steps.append(s);
    return *this;
}

Timeline &Timeline::unechoed(int atMs, const QString &line)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::UnechoedLine);
    s.line = line;
    steps.append(s);
    return *this;
}

Timeline &Timeline::secret(int atMs, const QString &line, const QString &shown)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::SecretLine);
    s.line = line;
    s.shown = shown;
    steps.append(s);
    return *this;
}

Timeline &Timeline::promptAnswer(int atMs, const QString &prompt, const QString &answer)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::PromptAnswer);
    s.prompt = prompt;
    // The answer shares `line` with the typed lines, and echoText() masks it by kind.
    s.line = answer;
    steps.append(s);
    return *this;
}

Timeline &Timeline::questions(int atMs, const QList<TimelineStep::Reply> &replies, int waitMs)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::Questions);
    s.replies = replies;
    s.waitMs = waitMs;
    steps.append(s);
    return *this;
}

Timeline &Timeline::status(int atMs, const QString &text, int timeoutMs)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::Status);
    s.status = text;
    s.statusMs = timeoutMs;
    steps.append(s);
    return *this;
}

Timeline &Timeline::closing(int atMs, const QString &status, int statusMs,
                            const QString &boxTitle, const QString &boxText)
{
    TimelineStep s = step(atMs, TimelineStep::Kind::Closing);
    s.status = status;
    s.statusMs = statusMs;
    s.boxTitle = boxTitle;
    s.boxText = boxText;
    steps.append(s);
    return *this;
}

// The runner watches for error replies only when this is true.
bool Timeline::hasClosing() const
{
    for (const TimelineStep &s : steps)
        if (s.kind == TimelineStep::Kind::Closing)
            return true;
    return false;
}

// For echoed, status, echoed, closing this gives 2, and the run counts as busy until that third
// step has run. With -1, writes never make it busy.
int Timeline::lastWriteIndex() const
{
    for (int i = int(steps.size()) - 1; i >= 0; --i)
        if (steps.at(i).writes())
            return i;
    return -1;
}
