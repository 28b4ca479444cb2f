#pragma once
// A timeline as lines of text, one a step: offset, kind, what goes out, what is shown, so a
// test compares a whole sequence in one QCOMPARE and a failure prints the step that differs.

#include "console/timeline.h"

#include <QStringList>

// Whether a closing step's line carries its box's text or only its title.
enum class ClosingText { TitleOnly, WithBoxText };

inline QString describeStep(const TimelineStep &s, ClosingText closing)
{
    using Kind = TimelineStep::Kind;
    switch (s.kind) {
    case Kind::RawBytes:
        return QStringLiteral("%1 raw %2").arg(s.atMs).arg(QString::fromLatin1(s.bytes.toHex()));
    case Kind::EchoedLine:
        return QStringLiteral("%1 echoed %2").arg(s.atMs).arg(s.line);
    case Kind::UnechoedLine:
        return QStringLiteral("%1 unechoed %2").arg(s.atMs).arg(s.line);
    case Kind::SecretLine:
        return QStringLiteral("%1 secret %2 | %3").arg(s.atMs).arg(s.line, s.shown);
    case Kind::PromptAnswer:
        return QStringLiteral("%1 answer %2 %3").arg(s.atMs).arg(s.prompt, s.line);
    case Kind::Questions: {
        QStringList replies;
        for (const TimelineStep::Reply &r : s.replies)
            replies << QStringLiteral("%1 -> %2%3")
                           .arg(r.prompt,
                                r.line.isEmpty() ? QString::fromLatin1(r.bytes.toHex()) : r.line,
                                r.last ? QStringLiteral(" (last)") : QString());
        return QStringLiteral("%1 questions within %2: %3")
            .arg(s.atMs)
            .arg(s.waitMs)
            .arg(replies.join(QStringLiteral(" | ")));
    }
    case Kind::Status:
        return QStringLiteral("%1 status %2 (%3)").arg(s.atMs).arg(s.status).arg(s.statusMs);
    case Kind::Closing: {
        const QString line = QStringLiteral("%1 closing %2 (%3) box %4")
                                 .arg(s.atMs)
                                 .arg(s.status)
                                 .arg(s.statusMs)
                                 .arg(s.boxTitle);
        return closing == ClosingText::WithBoxText ? line + QStringLiteral(": ") + s.boxText
                                                   : line;
    }
    }
    return QString();
}

inline QStringList describeTimeline(const Timeline &t, ClosingText closing)
{
    QStringList out;
    for (const TimelineStep &s : t.steps)
        out << describeStep(s, closing);
    return out;
}
