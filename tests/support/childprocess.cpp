/*
 * Starts child processes with fork and execve, polls and reaps them with waitpid, and times a
 * single command with wait4. Argument arrays and encoded paths are built in the parent before the
 * fork, because the child may not allocate memory there. The functions share no state: the caller
 * keeps the pid, and peerRunning() and stopPeer() clear it through a reference.
 */
#include "childprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::testkit {

ExecStrings::ExecStrings(const QStringList &strings)
{
    for (const QString &s : strings)
        bytes.push_back(s.toLocal8Bit());
    // A second loop, so that the pointers are taken only when bytes has its final size.
    for (QByteArray &b : bytes)
        pointers.push_back(b.data());
    // execve finds the end of the array by this null; for an empty list it is also what first()
    // returns.
    pointers.push_back(nullptr);
}

// Returns as soon as the fork succeeds. Later failures show only as the child's exit: 125 for
// privileges, 126 for the folder, 127 for the exec.
qint64 startPeer(const PeerCommand &c, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return qint64(0);
    };
    const ExecStrings argv(c.args);
    const ExecStrings envp(c.environment.toStringList());
    const QByteArray workDir = QFile::encodeName(c.workDir);
    const int logFd = ::open(QFile::encodeName(c.logPath).constData(),
                             O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, c.logMode);
    if (logFd < 0)
        return fail(QStringLiteral("cannot open the log %1").arg(c.logPath));
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(logFd);
        return fail(QStringLiteral("fork failed"));
    }
    if (pid == 0) {
        // Child: only async-signal-safe calls. Dies with the test process, even on a crash.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would ever come; a changed parent
        // pid reveals that.
        if (::getppid() != parent)
            ::_exit(127);
        if (c.ownSession)
            ::setsid();
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0)
            ::dup2(devNull, 0);
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
        if (!workDir.isEmpty() && ::chdir(workDir.constData()) != 0)
            ::_exit(126);
        // Groups and gid go before the uid, since after setuid the process may no longer change
        // them.
        if (c.dropPrivileges
            && (::setgroups(0, nullptr) != 0 || ::setgid(c.gid) != 0 || ::setuid(c.uid) != 0))
            ::_exit(125);
        ::execve(argv.first(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(logFd);
    return pid;
}

bool reapIfGone(qint64 pid)
{
    int status = 0;
    const pid_t r = ::waitpid(pid_t(pid), &status, WNOHANG);
    // ECHILD means there is no such child to wait for, so it counts as gone.
    return r == pid || (r < 0 && errno == ECHILD);
}

bool peerRunning(qint64 &pid)
{
    if (pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(pid_t(pid), &status, WNOHANG) == 0)
        return true;
    // Reaped now (or by someone else): remember it is gone.
    pid = 0;
    return false;
}

void stopPeer(qint64 &pid)
{
    if (pid <= 0)
        return;
    const qint64 gone = pid;
    pid = 0;
    // Until it is reaped the pid cannot be reused, so the signals below can only reach this child.
    if (reapIfGone(gone))
        return;
    ::kill(pid_t(gone), SIGTERM);
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        if (reapIfGone(gone))
            return;
        QThread::msleep(10);
    }
    ::kill(pid_t(gone), SIGKILL);
    ::waitpid(pid_t(gone), nullptr, 0);
}

quint16 freeTcpPort()
{
    QTcpServer s;
    // Port 0 lets the kernel choose. The socket closes on return, so another process may take the
    // port afterwards.
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

TimedRun runTimed(const QStringList &argv, const QProcessEnvironment &env,
                  const QString &stdoutPath)
{
    const ExecStrings args(argv);
    const ExecStrings envp(env.toStringList());
    const QByteArray out = QFile::encodeName(stdoutPath);

    TimedRun run;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        const int fd =
            out.isEmpty() ? null : ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || null < 0)
            ::_exit(126);
        ::dup2(null, 0);
        ::dup2(fd, 1);
        ::dup2(null, 2);
        ::execve(args.first(), args.data(), envp.data());
        ::_exit(127);
    }
    run.started = true;
    int status = 0;
    struct rusage ru = {};
    ::wait4(pid, &status, 0, &ru);
    const auto t1 = std::chrono::steady_clock::now();
    run.wallMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    // User 1 s 200000 µs plus system 0 s 50000 µs gives 1000 + 250 = 1250 ms.
    run.cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0
        + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace kestrune::testkit
