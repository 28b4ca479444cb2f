/*
 * Turns a connection target into the program and arguments that start ssh for NETCONF, and turns
 * the way that ssh ended into texts for the user. The functions keep no state and neither start
 * nor log anything: refusals, warnings and diagnoses go back as values. checkSshTarget belongs
 * before buildSshCommand, which puts host and user into the destination unchecked. The options
 * chosen for the command also decide which failures diagnoseSshExit gets to see.
 */
#include "netconfssh.h"

namespace netconf {

namespace {

// True for a leading '-' or for a blank or control character anywhere, so "-oX", "sw 1" and a name
// ending in a newline are all refused. An empty name gives false.
bool unsafeName(const QString &text)
{
    if (text.startsWith(QLatin1Char('-')))
        return true;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

// The host is tested first, so when both names are bad only the host's text comes back.
QString checkSshTarget(const SshTarget &target)
{
    if (unsafeName(target.host))
        return QStringLiteral("The switch address must not start with '-' or contain spaces or "
                              "control characters.");
    if (unsafeName(target.user))
        return QStringLiteral("The username must not start with '-' or contain spaces or "
                              "control characters.");
    return QString();
}

SshCommand buildSshCommand(const SshTarget &target, bool sshpassAvailable, int passwordFd)
{
    // The leading '+' adds the older algorithms to ssh's defaults instead of replacing them. With
    // accept-new an unknown host key is stored without a prompt, while a changed one is still
    // refused and ends up in the host key case of diagnoseSshExit.
    QStringList options = {
        QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=accept-new"),
        QStringLiteral("-o"),
        QStringLiteral("KexAlgorithms=+diffie-hellman-group14-sha1,diffie-hellman-group-exchange-sha256"),
        QStringLiteral("-o"), QStringLiteral("HostKeyAlgorithms=+ssh-rsa"),
        QStringLiteral("-o"), QStringLiteral("PubkeyAcceptedAlgorithms=+ssh-rsa"),
        QStringLiteral("-o"), QStringLiteral("Ciphers=+aes128-cbc,aes256-cbc"),
        QStringLiteral("-o"), QStringLiteral("ConnectTimeout=10"),
    };
    // Without a password there is nobody to answer a prompt: ssh must fail instead.
    if (target.password.isEmpty())
        options << QStringLiteral("-o") << QStringLiteral("BatchMode=yes");
    options << QStringLiteral("-p") << QString::number(target.port);
    // "--" ends ssh's options, so the destination is never read as one.
    const QStringList tail = { QStringLiteral("-s"), QStringLiteral("--"),
                               target.user + QLatin1Char('@') + target.host,
                               QStringLiteral("netconf") };
    SshCommand cmd;
    // A password without sshpass still starts plain ssh, without BatchMode but with a warning; no
    // password at all is key login and needs no warning.
    if (!sshpassAvailable || target.password.isEmpty()) {
        cmd.program = QStringLiteral("ssh");
        cmd.arguments = options + tail;
        if (!sshpassAvailable && !target.password.isEmpty())
            cmd.warning = QStringLiteral("sshpass not installed - password auth may fail. "
                                         "Install with: sudo apt install sshpass");
    } else {
        cmd.program = QStringLiteral("sshpass");
        // sshpass takes its own options up to the word ssh, and the rest is ssh's command line.
        // Only the descriptor's number is passed, so the child must have the pipe open under that
        // same number.
        cmd.arguments = QStringList{ QStringLiteral("-d"), QString::number(passwordFd),
                                     QStringLiteral("ssh") }
            + options + tail;
        cmd.usesSshpass = true;
    }
    return cmd;
}

// The arguments are joined without quoting, so the line is for reading. With sshpass it shows the
// descriptor number, not the password.
QString commandLogLine(const SshCommand &command)
{
    return QStringLiteral("Command: ") + command.program + QLatin1Char(' ')
        + command.arguments.join(QLatin1Char(' '));
}

// The tests run from top to bottom and the first match wins, so a stderr with several known
// phrases gets the earliest case.
std::optional<SshFailure> diagnoseSshExit(int exitCode, const QString &stderrText,
                                          const QString &host, int port)
{
    if (exitCode == 0)
        return std::nullopt;
    const auto has = [&](const char *needle) {
        return stderrText.contains(QLatin1String(needle), Qt::CaseInsensitive);
    };
    SshFailure f;
    // sshpass exits with 5 for a wrong password, which is enough without any stderr text. Plain
    // ssh reports its own errors with 255, so there the phrase decides.
    if (exitCode == 5 || has("Permission denied")) {
        f.errorText = QStringLiteral("Authentication failed - check username and password.");
        f.statusText = QStringLiteral("NETCONF authentication failed - check credentials");
    } else if (has("Host key verification failed")) {
        // known_hosts lists a host on port 22 by its bare name and on another port as [host]:port.
        // Host sw1 on port 830 gives "[sw1]:830", quoted because a shell would take the brackets
        // as a pattern.
        const QString entry = port == 22
            ? host
            : QStringLiteral("\"[%1]:%2\"").arg(host, QString::number(port));
        f.errorText = QStringLiteral("Host key verification failed - the switch's SSH key has "
                                     "changed.\nIf that is expected: ssh-keygen -R ")
            + entry;
        f.statusText = QStringLiteral("NETCONF: host key mismatch");
    } else if (has("Connection refused")) {
        f.errorText = QStringLiteral("Connection refused on port %1.\nNETCONF-YANG may not be "
                                     "enabled on the switch.").arg(port);
        f.offerSetup = true;
    } else if (has("No route to host") || has("Network is unreachable")
               || has("Connection timed out")) {
        f.errorText = QStringLiteral("Cannot reach switch. Check:\n"
                                     "  - Switch management IP is configured\n"
                                     "  - Network connectivity to the switch\n"
                                     "  - SNMP Monitor tab shows the correct IP");
        f.statusText = QStringLiteral("NETCONF: cannot reach switch");
    } else if (has("no matching")) {
        f.errorText = QStringLiteral("SSH algorithm negotiation failed.\nThis may indicate an SSH "
                                     "version mismatch.");
        f.statusText = QStringLiteral("NETCONF: SSH algorithm mismatch");
    } else {
        f.errorText = QStringLiteral("NETCONF connection failed (exit code %1).\nCheck the RPC "
                                     "Console log for details.").arg(exitCode);
        f.offerSetup = true;
    }
    return f;
}

} // namespace netconf
