/*
 * Runs two helper processes for serial tests: socat, which joins two pseudo-terminals, and a
 * Python script that plays the switch on one of them. A PtyPair has to be started first, because
 * its paths exist only once socat has reported them; one of them is then given to
 * ScriptedSwitch::start(). Commands reach the script as text lines on its standard input. What it
 * received and sent comes back through a transcript file, which the wait methods read again on
 * each poll while events keep running.
 */
#include "ptypair.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <functional>
#include <ctime>

namespace kestrune::testkit {

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and nanoseconds are joined into one value: 2 s and 500000000 ns give 2500.0.
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

namespace {

// Stops a child by its own pid: a polite signal first, then a hard one.
void stopByPid(QProcess *p, bool hard)
{
    // A null or finished process is accepted, so stop() may be called before start() and more than
    // once.
    if (!p || p->state() == QProcess::NotRunning)
        return;
    const qint64 pid = p->processId();
    // The pid must be above zero, because kill() with 0 would signal the test's own process group.
    if (pid > 0)
        ::kill(pid_t(pid), hard ? SIGKILL : SIGTERM);
    // waitForFinished() also reaps the child. With both waits used up, a stop takes about two
    // seconds.
    if (!p->waitForFinished(1000) && pid > 0) {
        ::kill(pid_t(pid), SIGKILL);
        p->waitForFinished(1000);
    }
}

// A child that outlives a crashed test would hold its pty (or keep serving it) forever.
void dieWithParent(QProcess *p)
{
    // The modifier runs in the child between fork and exec, and the setting survives the exec.
    // Linux ties it to the thread that started the child, so start() belongs on a thread that
    // outlives the helper.
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so something already true succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // The program under test may share this thread, so its events must run here or the awaited
        // bytes might never be sent.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

} // namespace

PtyPair::PtyPair() = default;

PtyPair::~PtyPair()
{
    stop();
}

// Blocks until socat is ready. Its log serves twice: as the sign of readiness and as the source of
// the two paths. An earlier socat is stopped first, and its paths are forgotten.
bool PtyPair::start(int timeoutMs)
{
    stop();
    paths.clear();
    error.clear();
    process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral("socat"));
    // The doubled -d raises the log level to the notices that name the ptys. Raw mode without echo
    // keeps the terminal layer from changing bytes or sending them back.
    process->setArguments({ QStringLiteral("-d"), QStringLiteral("-d"),
                            QStringLiteral("pty,raw,echo=0"), QStringLiteral("pty,raw,echo=0") });
    process->setProcessChannelMode(QProcess::SeparateChannels);
    dieWithParent(process.get());
    process->start();
    if (!process->waitForStarted(timeoutMs)) {
        error = QStringLiteral("socat did not start: ") + process->errorString();
        return false;
    }
    static const QRegularExpression ptyLine(QStringLiteral("PTY is (/dev/pts/\\d+)"));
    QByteArray log;
    QDeadlineTimer deadline(timeoutMs);
    // The log is collected across reads, so a phrase cut in two by a read is still found.
    while (!log.contains("starting data transfer loop")) {
        if (deadline.hasExpired() || process->state() == QProcess::NotRunning) {
            error = QStringLiteral("socat did not get ready: ") + QString::fromLocal8Bit(log);
            stop();
            return false;
        }
        // Short waits let the loop notice an expired deadline or an exited socat.
        process->waitForReadyRead(50);
        log += process->readAllStandardError();
    }
    // Matches keep the order of the log, so the first pty reported becomes firstPath() and the
    // second secondPath().
    auto it = ptyLine.globalMatch(QString::fromLocal8Bit(log));
    while (it.hasNext())
        paths << it.next().captured(1);
    if (paths.size() != 2) {
        error = QStringLiteral("socat reported no two ptys: ") + QString::fromLocal8Bit(log);
        stop();
        return false;
    }
    return true;
}

bool PtyPair::isRunning() const
{
    return process && process->state() != QProcess::NotRunning;
}

qint64 PtyPair::pid() const
{
    return isRunning() ? process->processId() : 0;
}

void PtyPair::kill()
{
    stopByPid(process.get(), true);
}

void PtyPair::stop()
{
    stopByPid(process.get(), false);
}

// ---------------------------------------------------------------------------------------

ScriptedSwitch::ScriptedSwitch() = default;

ScriptedSwitch::~ScriptedSwitch()
{
    // Has to happen while the QProcess still exists; the members are destroyed after this body.
    stop();
}

QString ScriptedSwitch::scriptPath()
{
    return testsDir() + QStringLiteral("/support/switchsim/switchsim.py");
}

QString ScriptedSwitch::scenariosDir()
{
    return testsDir() + QStringLiteral("/support/switchsim/scenarios");
}

// Builds the command line, starts the script and blocks until it prints READY. Returning earlier
// would let a test send bytes before the console has the tty open.
bool ScriptedSwitch::start(const QString &ttyPath, const Options &options, int timeoutMs)
{
    stop();
    error.clear();
    // Replacing the folder object deletes the previous folder with its transcript, so a test must
    // read the old transcript before starting again. After stop() alone it stays readable.
    workDir = std::make_unique<QTemporaryDir>();
    if (!workDir->isValid()) {
        error = QStringLiteral("no temporary folder for the transcript");
        return false;
    }
    // transcriptPath() is empty until workDir is set, which is why the folder is made first.
    QStringList args{ scriptPath(), QStringLiteral("--device"), ttyPath,
                      QStringLiteral("--transcript"), transcriptPath() };
    if (options.echo) {
        args << QStringLiteral("--echo");
    } else {
        // A slash marks a path: "default" becomes scenariosDir() + "/default", while "./mine" is
        // passed on as it is.
        const QString scenario = options.scenario.contains(QLatin1Char('/'))
            ? options.scenario : scenariosDir() + QLatin1Char('/') + options.scenario;
        args << QStringLiteral("--scenario") << scenario;
    }
    // Negative values leave the option out, so the scenario decides; 0 is a real value and is
    // passed on.
    if (options.paceBaud >= 0)
        args << QStringLiteral("--pace-baud") << QString::number(options.paceBaud);
    if (options.pageLength >= 0)
        args << QStringLiteral("--page-length") << QString::number(options.pageLength);
    args << options.extraArguments;

    process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral("/usr/bin/python3"));
    process->setArguments(args);
    // The script's error output goes straight to the test's own, so the error text below holds
    // only its standard output.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dieWithParent(process.get());
    process->start();
    if (!process->waitForStarted(timeoutMs)) {
        error = QStringLiteral("switchsim did not start: ") + process->errorString();
        return false;
    }
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    while (!out.contains("READY\n")) {
        if (deadline.hasExpired() || process->state() == QProcess::NotRunning) {
            error = QStringLiteral("switchsim did not get ready: ") + QString::fromLocal8Bit(out);
            stop();
            return false;
        }
        process->waitForReadyRead(50);
        out += process->readAllStandardOutput();
    }
    return true;
}

void ScriptedSwitch::stop()
{
    if (process && process->state() != QProcess::NotRunning) {
        // The script sees the end of its input before the signal arrives.
        process->closeWriteChannel();
        stopByPid(process.get(), false);
    }
}

bool ScriptedSwitch::isRunning() const
{
    return process && process->state() != QProcess::NotRunning;
}

qint64 ScriptedSwitch::pid() const
{
    return isRunning() ? process->processId() : 0;
}

// Sends one command line, and drops it silently when the script is not running. Waiting for the
// write matters because the caller may not return to an event loop soon.
void ScriptedSwitch::control(const QByteArray &line)
{
    if (!isRunning())
        return;
    process->write(line + '\n');
    process->waitForBytesWritten(1000);
}

void ScriptedSwitch::say(const QByteArray &bytes, int byteDelayMs)
{
    // Hex keeps spaces and line ends in the data from breaking the command: say("ab\n", 5) sends
    // "say 61620a 5".
    control("say " + bytes.toHex() + ' ' + QByteArray::number(byteDelayMs));
}

void ScriptedSwitch::pause(int ms)
{
    control("pause " + QByteArray::number(ms));
}

void ScriptedSwitch::setSilent(bool silent)
{
    control(silent ? "silent 1" : "silent 0");
}

QString ScriptedSwitch::transcriptPath() const
{
    return workDir ? workDir->filePath(QStringLiteral("transcript.txt")) : QString();
}

// Reads the file afresh on each call, so it can be used while the script runs. "12.5 rx 6869"
// becomes a received chunk "hi" at 12.5 ms. A file that cannot be opened gives an empty list.
QList<TranscriptEntry> ScriptedSwitch::transcript() const
{
    // One line per chunk: "<t_ms> rx|tx <hex>".
    QList<TranscriptEntry> entries;
    QFile f(transcriptPath());
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3)
            continue;   // the last line may be still being written
        TranscriptEntry e;
        bool ok = false;
        e.tMs = parts[0].toDouble(&ok);
        if (!ok || (parts[1] != "rx" && parts[1] != "tx"))
            continue;
        e.received = parts[1] == "rx";
        e.bytes = QByteArray::fromHex(parts[2]);
        entries << e;
    }
    return entries;
}

QByteArray ScriptedSwitch::received() const
{
    // Chunks are joined, so a search also finds text that arrived in pieces.
    QByteArray all;
    for (const TranscriptEntry &e : transcript())
        if (e.received)
            all += e.bytes;
    return all;
}

QByteArray ScriptedSwitch::sent() const
{
    QByteArray all;
    for (const TranscriptEntry &e : transcript())
        if (!e.received)
            all += e.bytes;
    return all;
}

// Searches everything since start(), so a needle that came earlier succeeds at once. To wait for a
// repeat, use a byte count instead.
bool ScriptedSwitch::waitForReceived(const QByteArray &needle, int timeoutMs) const
{
    return waitUntil([&] { return received().contains(needle); }, timeoutMs);
}

bool ScriptedSwitch::waitForSent(const QByteArray &needle, int timeoutMs) const
{
    return waitUntil([&] { return sent().contains(needle); }, timeoutMs);
}

bool ScriptedSwitch::waitForReceivedCount(int count, int timeoutMs) const
{
    // The count is the total since start(), so add the bytes already received to the number of new
    // ones expected.
    return waitUntil([&] { return received().size() >= count; }, timeoutMs);
}

} // namespace kestrune::testkit
