#pragma once
// The ssh command line of a NETCONF session and the diagnosis of an ssh that ended during
// the connect. The password is in no command line and no environment: sshpass reads it
// from a pipe whose read end the child inherits.

#include <QString>
#include <QStringList>

#include <optional>

namespace netconf {

struct SshTarget
{
    QString host;
    int port = 830;
    QString user;
    QString password;
};

// A refusal text for a host or user name ssh could read as an option or that holds blanks
// or control characters; empty when both are acceptable.
QString checkSshTarget(const SshTarget &target);

struct SshCommand
{
    QString program;
    QStringList arguments;
    bool usesSshpass = false;
    // WARN line to log before starting, empty for none.
    QString warning;
};
// passwordFd: the descriptor sshpass reads the password from (used only with sshpass).
SshCommand buildSshCommand(const SshTarget &target, bool sshpassAvailable, int passwordFd = -1);
// "Command: %1 %2" as the log shows it.
QString commandLogLine(const SshCommand &command);

struct SshFailure
{
    QString errorText;
    // Status-bar text; empty when the failure offers the NETCONF setup instead.
    QString statusText;
    bool offerSetup = false;
};
// Which failure an ssh exit during the connect stands for (stderr searched
// case-insensitively); nullopt for exit code 0.
std::optional<SshFailure> diagnoseSshExit(int exitCode, const QString &stderrText,
                                          const QString &host, int port);

} // namespace netconf
