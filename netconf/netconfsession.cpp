#include "netconfsession.h"

#include "netconfmessages.h"
#include "netconfrpc.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

NetconfSession::NetconfSession(QObject *parent) : QObject(parent)
{
    m_helloTimer = new QTimer(this);
    m_helloTimer->setSingleShot(true);
    connect(m_helloTimer, &QTimer::timeout, this, &NetconfSession::onHelloTimeout);
}

// Disconnecting first keeps onFinished from running during the wait and emitting signals from an
// object that is being destroyed. It also means m_process stays set, so the child can be deleted
// here directly.
NetconfSession::~NetconfSession()
{
    if (m_process) {
        m_ending = true;
        // Nobody listens any more: the child goes without its handlers.
        m_process->disconnect(this);
        endChild(false);
        delete m_process;
        m_process = nullptr;
    }
}

qint64 NetconfSession::processId() const
{
    return m_process ? m_process->processId() : 0;
}

QString NetconfSession::cutForLog(const QString &text)
{
    // A character takes at most three UTF-8 bytes per UTF-16 unit: short texts need no count.
    if (text.size() * 3 <= kMaxLoggedBytes)
        return text;
    return cutForLog(text, text.toUtf8());
}

QString NetconfSession::cutForLog(const QString &text, const QByteArray &bytes)
{
    if (bytes.size() <= kMaxLoggedBytes)
        return text;
    // Cut on a character boundary: a continuation byte is never the first of the rest.
    int cut = kMaxLoggedBytes;
    // The top two bits of a UTF-8 continuation byte are 10. If the limit falls on the third byte
    // of a three-byte character, cut moves back two and the whole character is left out. Index cut
    // is valid, as the text is longer than the limit.
    while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(bytes.constData(), cut)
        + QStringLiteral("… (%1 bytes)").arg(bytes.size());
}

// Only traffic is shortened; other levels are logged in full.
void NetconfSession::log(const QString &level, const QString &text)
{
    if (level == QLatin1String("SENT") || level == QLatin1String("RECV"))
        emit logEntry(level, cutForLog(text));
    else
        emit logEntry(level, text);
}

// Stores the state before emitting, so listeners that ask the session see the new one. It emits on
// every call, even if the state is unchanged; close() can thus report Disconnected a second time.
void NetconfSession::setState(NetconfSessionState state)
{
    m_state = state;
    emit stateChanged(state);
}

// Blocks the caller for up to 2 seconds, plus half a second to clear up. A missing "which" also
// ends in false, because a process that did not start never finishes.
bool NetconfSession::sshpassInstalled()
{
    QProcess which;
    which.start(QStringLiteral("which"), { QStringLiteral("sshpass") });
    if (!which.waitForFinished(2000)) {
        which.kill();
        which.waitForFinished(500);
        return false;
    }
    return which.exitStatus() == QProcess::NormalExit && which.exitCode() == 0;
}

QString NetconfSession::connectingText(const netconf::SshTarget &target)
{
    return QStringLiteral("Connecting to %1:%2 as %3...")
        .arg(target.host, QString::number(target.port), target.user);
}

bool NetconfSession::open(const netconf::SshTarget &target)
{
    if (m_state != NetconfSessionState::Disconnected || m_process
        || !netconf::checkSshTarget(target).isEmpty())
        return false;
    const bool sshpass = !target.password.isEmpty() && sshpassInstalled();
    int passwordFd = -1;
    if (sshpass) {
        passwordFd = passwordPipe(target.password);
        if (passwordFd < 0) {
            log(QStringLiteral("ERROR"), QStringLiteral("Cannot hand the password to sshpass."));
            return false;
        }
    }
    m_target = target;
    m_ending = false;
    setState(NetconfSessionState::Connecting);

    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // A session of its own: no terminal for ssh to prompt on, and one group to end. The
    // password pipe is closed on exec everywhere but in this child.
    m_process->setChildProcessModifier([passwordFd] {
        ::setsid();
        if (passwordFd >= 0)
            ::fcntl(passwordFd, F_SETFD, 0);
    });
    connect(m_process, &QProcess::started, this, &NetconfSession::onStarted);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &NetconfSession::onReadyRead);
    connect(m_process, &QProcess::errorOccurred, this, &NetconfSession::onErrorOccurred);
    connect(m_process, &QProcess::finished, this, &NetconfSession::onFinished);

    const netconf::SshCommand cmd = netconf::buildSshCommand(target, sshpass, passwordFd);
    if (!cmd.warning.isEmpty())
        log(QStringLiteral("WARN"), cmd.warning);
    log(QStringLiteral("INFO"), connectingText(target));
    log(QStringLiteral("INFO"), netconf::commandLogLine(cmd));

    m_framer.clear();
    m_helloTimer->start(m_helloTimeoutMs);
    m_process->start(cmd.program, cmd.arguments, QIODevice::ReadWrite);
    // The child has its copy (or never started): the password leaves this process.
    if (passwordFd >= 0)
        ::close(passwordFd);
    return true;
}

int NetconfSession::passwordPipe(const QString &password)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    // Written whole before the child starts; a password beyond the pipe's room is refused
    // rather than waited on.
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const QByteArray bytes = password.toUtf8();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fds[1], bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fds[1]);
    if (done != bytes.size()) {
        ::close(fds[0]);
        return -1;
    }
    return fds[0];
}

void NetconfSession::onStarted()
{
    setState(NetconfSessionState::HelloExchange);
    log(QStringLiteral("INFO"), QStringLiteral("SSH process started, waiting for server hello..."));
}

// One read may hold several messages or only part of one. The loop hands out each complete message
// and leaves the rest in the framer until more data comes.
void NetconfSession::onReadyRead()
{
    if (!m_process)
        return;
    QProcess *const child = m_process;
    m_framer.append(child->readAllStandardOutput());
    QString message;
    QByteArray bytes;
    for (;;) {
        const NetconfFramer::Next next = m_framer.next(&message, &bytes);
        if (next == NetconfFramer::Next::NeedMore)
            return;
        if (next == NetconfFramer::Next::Overflow) {
            m_framer.clear();
            log(QStringLiteral("ERROR"),
                QStringLiteral("Reply larger than 64 MiB without an end marker - disconnecting."));
            close();
            return;
        }
        processMessage(message, bytes);
        // A handler may have ended the session.
        if (m_process != child)
            return;
    }
}

void NetconfSession::processMessage(const QString &message, const QByteArray &bytes)
{
    // The framer's bytes spare encoding a large reply again just to cut it for the log.
    emit logEntry(QStringLiteral("RECV"), cutForLog(message, bytes));
    if (m_state == NetconfSessionState::HelloExchange) {
        parseHello(message);
        return;
    }
    // The raw bytes are available only while messageReceived is being emitted, so a listener must
    // use or copy them before it returns.
    m_currentBytes = bytes;
    emit messageReceived(message);
    m_currentBytes.clear();
}

void NetconfSession::parseHello(const QString &message)
{
    const netconf::ServerHello hello = netconf::parseServerHello(message);
    if (hello.hasSessionId)
        m_sessionId = hello.sessionId;
    m_capabilities = hello.capabilities;
    if (m_capabilities.isEmpty()) {
        log(QStringLiteral("ERROR"),
            QStringLiteral("Failed to parse server hello or no capabilities received."));
        setState(NetconfSessionState::Error);
        return;
    }
    m_helloTimer->stop();
    writeText(netconf::clientHello());
    setState(NetconfSessionState::Connected);
    log(QStringLiteral("INFO"), QStringLiteral("Connected! Session ID: %1, %2 capabilities")
                                    .arg(m_sessionId, QString::number(m_capabilities.size())));
    emit helloCompleted();
    emit statusMessage(QStringLiteral("NETCONF connected to %1 (session %2)")
                           .arg(m_target.host, m_sessionId));
}

// Does not look at the session state, since the client hello is written while it is still
// HelloExchange; sendRpc adds that check for requests.
void NetconfSession::writeText(const QString &text)
{
    if (!m_process || m_process->state() != QProcess::Running)
        return;
    m_process->write(text.toUtf8());
    log(QStringLiteral("SENT"), text);
}

// True means the text was handed to the child's write buffer, not that the server received it.
// Callers use false to cancel work that depends on the reply.
bool NetconfSession::sendRpc(const QString &messageId, const QString &body)
{
    if (m_state != NetconfSessionState::Connected) {
        log(QStringLiteral("ERROR"), QStringLiteral("Cannot send RPC: not connected."));
        return false;
    }
    if (!m_process || m_process->state() != QProcess::Running)
        return false;
    writeText(netconf::rpcEnvelope(messageId, body));
    return true;
}

// Uses up and returns an id even if the RPC is refused; callers that must know the outcome use
// sendRpc.
QString NetconfSession::send(const QString &body)
{
    const QString id = takeMessageId();
    sendRpc(id, body);
    return id;
}

void NetconfSession::onErrorOccurred(QProcess::ProcessError error)
{
    // A child ended on the owner's request "crashes" by its signal: that is no error.
    if (m_ending && error == QProcess::Crashed)
        return;
    const QString text = m_process ? m_process->errorString() : QStringLiteral("Unknown error");
    log(QStringLiteral("ERROR"), QStringLiteral("SSH process error: ") + text);
    setState(NetconfSessionState::Error);
    emit statusMessage(QStringLiteral("NETCONF SSH error: ") + text);
}

void NetconfSession::onFinished(int exitCode, QProcess::ExitStatus)
{
    m_helloTimer->stop();
    // Kept because setState overwrites it, and the diagnosis below depends on how far the session
    // had come.
    const NetconfSessionState before = m_state;
    if (before != NetconfSessionState::Disconnected) {
        QString errText;
        if (m_process) {
            // Error output is a separate channel and must be selected before reading; it is read
            // now because the process is released below.
            m_process->setReadChannel(QProcess::StandardError);
            errText = QString::fromUtf8(m_process->readAll()).trimmed();
            m_process->setReadChannel(QProcess::StandardOutput);
        }
        if (!errText.isEmpty())
            log(QStringLiteral("SSH"), errText);
        log(QStringLiteral("INFO"), QStringLiteral("SSH process exited (code %1)").arg(exitCode));
        // Listeners are told while m_process is still set, so a call to open() from within this
        // signal is refused.
        setState(NetconfSessionState::Disconnected);
        const bool connecting = before == NetconfSessionState::Connecting
            || before == NetconfSessionState::HelloExchange;
        // The exit is explained only if it came before the session was up and was not asked for
        // through close().
        if (connecting && !m_ending) {
            if (const auto failure =
                    netconf::diagnoseSshExit(exitCode, errText, m_target.host, m_target.port)) {
                log(QStringLiteral("ERROR"), failure->errorText);
                if (failure->offerSetup)
                    emit setupRequested();
                else
                    emit statusMessage(failure->statusText);
            }
        }
    }
    if (m_process) {
        // Deletion is deferred because this code runs inside a signal of that very process.
        // Clearing the pointer tells the waiting code that the child is gone.
        m_process->deleteLater();
        m_process = nullptr;
    }
}

void NetconfSession::endChild(bool closeSent)
{
    // However the child behaves, it is gone within the budget of the close.
    const QDeadlineTimer budget(kCloseBudgetMs);
    const auto waitUntil = [&budget](QProcess *child, int msIntoBudget) {
        const qint64 left = budget.remainingTime() - (kCloseBudgetMs - msIntoBudget);
        return child->waitForFinished(int(qMax<qint64>(left, 0)));
    };
    QProcess *const child = m_process;
    const qint64 pid = child->processId();
    if (closeSent && child->state() == QProcess::Running) {
        // End of input lets ssh deliver the close-session and leave on its own.
        child->waitForBytesWritten(kCloseWriteMs);
        child->closeWriteChannel();
        if (waitUntil(child, kCloseGracefulMs) || m_process != child)
            return;
    }
    if (pid > 0) {
        // ssh runs as the leader of its own group; sshpass's ssh is ended by sshpass.
        ::kill(-pid_t(pid), SIGTERM);
        if (waitUntil(child, kCloseTermMs) || m_process != child)
            return;
        ::kill(-pid_t(pid), SIGKILL);
        waitUntil(child, kCloseBudgetMs);
        log(QStringLiteral("WARN"), QStringLiteral("SSH process did not exit; killed."));
    } else if (child->state() != QProcess::NotRunning) {
        child->kill();
        waitUntil(child, kCloseBudgetMs);
    }
}

void NetconfSession::close()
{
    bool closeSent = false;
    // The close-session has to go first, while the state still lets sendRpc through.
    if (m_state == NetconfSessionState::Connected)
        closeSent = sendRpc(takeMessageId(), netconf::closeSessionBody());
    m_ending = true;
    if (QProcess *const child = m_process) {
        endChild(closeSent);
        // The finished handler may have released the child during the wait.
        if (m_process == child) {
            m_process->deleteLater();
            m_process = nullptr;
        }
    }
    m_helloTimer->stop();
    setState(NetconfSessionState::Disconnected);
    log(QStringLiteral("INFO"), QStringLiteral("Session disconnected."));
}

void NetconfSession::onHelloTimeout()
{
    if (m_state != NetconfSessionState::Connecting && m_state != NetconfSessionState::HelloExchange)
        return;
    log(QStringLiteral("ERROR"), QStringLiteral("Connection timeout - NETCONF server not responding."));
    emit statusMessage(QStringLiteral("NETCONF connection timeout"));
    // m_ending is set in here, so the exit brings no diagnosis and no second setup request. The
    // signal below follows once the state is Disconnected, when a listener can open a session
    // again.
    close();
    emit setupRequested();
}
