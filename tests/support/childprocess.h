#pragma once
// The test peers' processes (snmpd, iperf3, sshd, netconfd): started with fork and exec, so
// the test holds their pids and they die with it, and stopped by those pids. Also the timed
// run of a command for the benchmarks.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

namespace kestrune::testkit {

// argv or envp for execve: the strings' bytes and the null-ended array of pointers into them.
class ExecStrings
{
public:
    explicit ExecStrings(const QStringList &strings);
    ExecStrings(const ExecStrings &) = delete;
    ExecStrings &operator=(const ExecStrings &) = delete;
    char *const *data() const { return pointers.data(); }
    const char *first() const { return pointers.front(); }

private:
    std::vector<QByteArray> bytes;
    std::vector<char *> pointers;
};

// What a peer is started with.
struct PeerCommand
{
    QStringList args;   // the program's full path first
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString logPath;    // stdout and stderr are appended to it
    int logMode = 0600; // when the log is created
    QString workDir;    // empty: the test's own
    bool ownSession = false;      // setsid(): a session and process group of its own
    bool dropPrivileges = false;  // to uid and gid, without supplementary groups
    uint uid = 0;
    uint gid = 0;
};

// fork and execve with stdin from /dev/null; the child gets SIGTERM when the test process
// ends, even by a crash. Its pid, or 0 with the reason in *error.
qint64 startPeer(const PeerCommand &command, QString *error = nullptr);

// True when the child has ended: reaped now, or before (by us or anyone).
bool reapIfGone(qint64 pid);
// Whether the child still runs; once it has ended, pid is cleared.
bool peerRunning(qint64 &pid);
// SIGTERM, SIGKILL when it has not gone within 3 s, reaped either way; pid is cleared.
// Nothing for a pid of 0.
void stopPeer(qint64 &pid);

// A port on 127.0.0.1 that nothing listened on when asked; 0 when none could be had.
quint16 freeTcpPort();

// A command run alone and waited for, as a benchmark measures it: stdin and stderr on
// /dev/null, stdout into stdoutPath (truncated) or /dev/null. exitCode is -1 when it could
// not start or did not exit by itself; wall time counts from before the fork.
struct TimedRun
{
    bool started = false;
    int exitCode = -1;
    double wallMs = 0;
    double cpuMs = 0;   // user + system
};
TimedRun runTimed(const QStringList &argv, const QProcessEnvironment &env,
                  const QString &stdoutPath = QString());

} // namespace kestrune::testkit
