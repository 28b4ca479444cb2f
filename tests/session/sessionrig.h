#pragma once
// The session engine on one end of a pty and the scripted switch console on the other,
// shared by the session tests.

#include "switchconsole.h"

#include "console/sessionengine.h"

#include <QDebug>
#include <QList>
#include <QObject>
#include <QStringList>

using kestrune::testkit::monotonicMs;
using kestrune::testkit::TranscriptEntry;

namespace {

const QString kUser = QStringLiteral("admin");
const QString kPassword = QStringLiteral("Kestrune-Test1");
const QString kEnable = QStringLiteral("Enable-Test2");

// When the console's received (rx) or written (tx) stream first held needle: the stamp of
// the chunk that completed it, or -1.
inline double firstTime(const QList<TranscriptEntry> &log, bool received, const QByteArray &needle,
                 int occurrence = 1)
{
    QByteArray stream;
    int found = 0;
    qsizetype from = 0;
    for (const TranscriptEntry &e : log) {
        if (e.received != received)
            continue;
        stream += e.bytes;
        for (;;) {
            const qsizetype at = stream.indexOf(needle, from);
            if (at < 0)
                break;
            from = at + 1;
            if (++found == occurrence)
                return e.tMs;
        }
    }
    return -1;
}

// The engine on one end of a pty, the scripted console on the other.
struct Rig : kestrune::testkit::ConsoleLink
{
    SessionEngine engine{ &link };
    SessionCredentials creds{ kUser, kPassword, kEnable };
    QString shown;
    QStringList notices;
    QStringList statuses;
    QStringList responses;
    int authFailures = 0;

    bool open(const QString &scenario, int paceBaud = -1)
    {
        engine.setCredentialsProvider([this] { return creds; });
        QObject::connect(&engine, &SessionEngine::received,
                         [this](const QString &t) { shown += t; });
        QObject::connect(&engine, &SessionEngine::notice,
                         [this](const QString &t) { notices << t; });
        QObject::connect(&engine, &SessionEngine::statusMessage,
                         [this](const QString &t, int) { statuses << t; });
        QObject::connect(&engine, &SessionEngine::responseReady,
                         [this](const QString &t) { responses << t; });
        QObject::connect(&engine, &SessionEngine::authenticationFailed,
                         [this] { ++authFailures; });
        QObject::connect(&link, &SerialManager::dataReceived, &engine,
                         [this](const QByteArray &d) { engine.receive(QString::fromUtf8(d)); });
        return ConsoleLink::open(scenario, paceBaud);
    }

    // What the program does on connecting: an Enter, so the switch shows where it is.
    void wake() { link.write("\r\n"); }

    int receivedCount(const QByteArray &needle) const { return int(sw.received().count(needle)); }
};

} // namespace
