#pragma once
// Test kit for the serial link: a pseudo-terminal pair from socat, and the scripted switch
// console (switchsim/switchsim.py) on one end of it. Both processes are started by the test
// and stopped by their own pid when the object goes, also when the test fails.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace kestrune::testkit {

// Milliseconds on the monotonic clock, the same clock the scripted console stamps with.
double monotonicMs();

// socat -d -d pty,raw,echo=0 pty,raw,echo=0, with the two /dev/pts/N paths it reports.
// The pair survives either end being closed and reopened; it ends when socat is killed.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // Starts socat and waits until it moves data. False with errorString() on failure.
    bool start(int timeoutMs = 5000);
    bool isRunning() const;
    qint64 pid() const;

    QString firstPath() const { return paths.value(0); }
    QString secondPath() const { return paths.value(1); }

    // Kills socat with SIGKILL: both ends hang up, as with a pulled adapter.
    void kill();
    // SIGTERM, then SIGKILL if it does not go within a second.
    void stop();

    QString errorString() const { return error; }

private:
    std::unique_ptr<QProcess> process;
    QStringList paths;
    QString error;
};

// One received or sent chunk of the scripted console, as it stamped it.
struct TranscriptEntry
{
    double tMs = 0;       // monotonic clock, see monotonicMs()
    bool received = true; // true: came from the program; false: the console wrote it
    QByteArray bytes;
};

// The scripted switch console on one end of a PtyPair (or any tty path).
class ScriptedSwitch
{
public:
    struct Options
    {
        QString scenario = QStringLiteral("default"); // folder name under switchsim/scenarios, or a path
        bool echo = false;        // return every byte unchanged instead of being a CLI
        int paceBaud = -1;        // -1: as the scenario says; 0: unpaced; else bytes paced at this rate
        int pageLength = -1;      // -1: as the scenario says
        QStringList extraArguments;
    };

    ScriptedSwitch();
    ~ScriptedSwitch();
    ScriptedSwitch(const ScriptedSwitch &) = delete;
    ScriptedSwitch &operator=(const ScriptedSwitch &) = delete;

    // Starts the console on the tty at path and waits until it has opened it.
    bool start(const QString &ttyPath, const Options &options, int timeoutMs = 5000);
    bool start(const QString &ttyPath) { return start(ttyPath, Options()); }
    void stop();
    bool isRunning() const;
    qint64 pid() const;
    QString errorString() const { return error; }

    // Queue bytes for the console to print as if the switch wrote them, after what it is
    // printing now; byteDelayMs > 0 writes them one at a time with that gap.
    void say(const QByteArray &bytes, int byteDelayMs = 0);
    // A gap of ms in what the console prints (between two say() calls, for instance).
    void pause(int ms);
    // The console goes silent: it reads and records but answers nothing until silent(false).
    void setSilent(bool silent);

    QString transcriptPath() const;
    QList<TranscriptEntry> transcript() const;
    QByteArray received() const;   // every byte that reached the console, in order
    QByteArray sent() const;       // every byte the console wrote
    // Runs the event loop until received() (or sent()) holds needle, or the time is up.
    bool waitForReceived(const QByteArray &needle, int timeoutMs = 5000) const;
    bool waitForSent(const QByteArray &needle, int timeoutMs = 5000) const;
    bool waitForReceivedCount(int count, int timeoutMs = 5000) const;

    static QString scriptPath();
    static QString scenariosDir();

private:
    void control(const QByteArray &line);

    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> workDir;
    QString error;
};

} // namespace kestrune::testkit
