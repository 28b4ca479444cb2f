#pragma once
// The enabling rig (main window, pty and scripted switch) with what the access workflows'
// tests need besides: running a slot as its button does, the browser caught by a URL handler,
// a "show" answer printed by the console, and a timeline's lines checked on the transcript.

#include "browsercatcher.h"
#include "enablingrig.h"

#include "console/timeline.h"
#include "testmain.h"

#include <QMetaObject>
#include <QUrl>

#include <optional>

namespace {

using accesskit::BrowserCatcher;

// A slot of the window, run as its button or menu entry runs it.
inline void run(MainWindow *w, const char *slot)
{
    QVERIFY2(QMetaObject::invokeMethod(w, slot), slot);
}

// A fixture of tests/fixtures/show as the console prints it: CR LF line ends, ending at the
// prompt, so the engine hands it to the parsers.
inline QByteArray printedFixture(const QString &name)
{
    QFile f(kestrune::testkit::testsDir() + QStringLiteral("/fixtures/show/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = f.readAll();
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return "\r\n" + text;
}

// What reaches the console for a timeline's writes (answers to prompts aside), in order.
inline QList<QPair<QByteArray, int>> wireLines(const Timeline &t)
{
    QList<QPair<QByteArray, int>> out;
    for (const TimelineStep &s : t.steps) {
        switch (s.kind) {
        case TimelineStep::Kind::RawBytes:
            out.append({ s.bytes, s.atMs });
            break;
        case TimelineStep::Kind::EchoedLine:
            out.append({ s.line.trimmed().toLatin1() + '\r', s.atMs });
            break;
        case TimelineStep::Kind::SecretLine:
        case TimelineStep::Kind::UnechoedLine:
            out.append({ s.line.toLatin1() + '\r', s.atMs });
            break;
        default:
            break;
        }
    }
    return out;
}

// Every write of the timeline reached the console after `after`, in order, each within
// `toleranceMs` of its offset (scaled back) from the first one. Empty when so, else the fault.
inline QString timelineKeptItsOffsets(const QList<TranscriptEntry> &log, double after,
                               const Timeline &t, double scale, double toleranceMs,
                               double *firstAt = nullptr)
{
    const QList<QPair<QByteArray, int>> lines = wireLines(t);
    QList<QByteArray> needles;
    for (const auto &l : lines)
        needles << l.first;
    const QList<double> times = receivedInOrder(log, after, needles);
    if (firstAt)
        *firstAt = times.value(0, -1);
    for (int i = 0; i < lines.size(); ++i) {
        if (times.at(i) < 0)
            return QStringLiteral("\"%1\" (%2 ms) never reached the console")
                .arg(QString::fromLatin1(lines.at(i).first).trimmed())
                .arg(lines.at(i).second);
        const double at = (times.at(i) - times.first()) / scale;
        if (qAbs(at - lines.at(i).second) > toleranceMs)
            return QStringLiteral("\"%1\" at %2 ms, due at %3 ms")
                .arg(QString::fromLatin1(lines.at(i).first).trimmed())
                .arg(at, 0, 'f', 0)
                .arg(lines.at(i).second);
    }
    return QString();
}

// Sets the provisioning account password; true once stored.
inline bool setAccountPassword(EnablingRig &r, const QString &password)
{
    using PS = ProvisioningSettings;
    PS::Edit edit;
    edit.accountName = QString::fromLatin1(PS::kDefaultAccountName);
    edit.secrets[PS::AccountPassword] = password;
    std::optional<bool> stored;
    r.child<PS>("provisioningSettings")->save(edit, r.w.get(), [&](bool ok) { stored = ok; });
    QDeadlineTimer deadline(5000);
    while (!stored && !deadline.hasExpired())
        QTest::qWait(10);
    return stored.value_or(false);
}

} // namespace
