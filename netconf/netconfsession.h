#pragma once
// NetconfSession: one NETCONF 1.0 session over an ssh child process. It starts ssh (through
// sshpass for a password) in a session of its own, frames the output, does the hello
// exchange, wraps RPCs in their envelope, counts message-ids for the life of the object and
// diagnoses an ssh that ends during the connect. Ends the owner asked for are not diagnosed.
// It writes its log through logEntry and never touches a widget.

#include "netconfframer.h"
#include "netconfssh.h"
#include "netconftypes.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

class QTimer;

class NetconfSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultHelloTimeoutMs = 30000;
    // SENT and RECV log texts beyond this many bytes are cut.
    static constexpr int kMaxLoggedBytes = 64 * 1024;
    // A close is over within kCloseBudgetMs of its start: the close-session write, then
    // waits for the child ending by itself, after SIGTERM and after SIGKILL, each until the
    // given point of the budget.
    static constexpr int kCloseBudgetMs = 3000;
    static constexpr int kCloseWriteMs = 500;
    static constexpr int kCloseGracefulMs = 1500;
    static constexpr int kCloseTermMs = 2500;

    explicit NetconfSession(QObject *parent = nullptr);
    // Ends a running child without diagnosis or setup offer.
    ~NetconfSession() override;

    void setHelloTimeout(int ms) { m_helloTimeoutMs = ms; }
    int helloTimeout() const { return m_helloTimeoutMs; }

    // Starts ssh for the target (state Connecting). The caller has checked the state and the
    // target (checkSshTarget); returns false when it refuses anyway.
    bool open(const netconf::SshTarget &target);
    // "Connecting to %1:%2 as %3..." for the target.
    static QString connectingText(const netconf::SshTarget &target);
    // Disconnect: close-session when connected, then ends the child's process group.
    void close();

    NetconfSessionState state() const { return m_state; }
    bool isConnected() const { return m_state == NetconfSessionState::Connected; }

    // The id the next RPC gets, and taking it (the counter never goes back).
    QString peekMessageId() const { return QString::number(m_nextMessageId); }
    QString takeMessageId() { return QString::number(m_nextMessageId++); }
    int nextMessageId() const { return m_nextMessageId; }
    // Wraps the body and writes it; false when not connected (logged) or the child is gone.
    bool sendRpc(const QString &messageId, const QString &body);
    // Takes the next id and sends; returns the id.
    QString send(const QString &body);

    QString sessionId() const { return m_sessionId; }
    QStringList serverCapabilities() const { return m_capabilities; }
    QString host() const { return m_target.host; }
    QProcess *process() const { return m_process; }
    qint64 processId() const;

    // One log line; SENT and RECV texts over 64 KiB are cut to their first 64 KiB.
    void log(const QString &level, const QString &text);
    static QString cutForLog(const QString &text);
    static QString cutForLog(const QString &text, const QByteArray &utf8);

    // While messageReceived is being handled: the message's UTF-8 bytes; empty otherwise.
    const QByteArray &currentMessageBytes() const { return m_currentBytes; }

signals:
    void stateChanged(NetconfSessionState state);
    void logEntry(const QString &level, const QString &text);
    void statusMessage(const QString &text);
    void setupRequested();
    // After the server hello was accepted and the client hello sent (state Connected).
    void helloCompleted();
    // A complete message after the hello exchange.
    void messageReceived(const QString &message);

private:
    void setState(NetconfSessionState state);
    void onStarted();
    void onReadyRead();
    void onErrorOccurred(QProcess::ProcessError error);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onHelloTimeout();
    void processMessage(const QString &message, const QByteArray &bytes);
    void parseHello(const QString &message);
    void writeText(const QString &text);
    void endChild(bool closeSent);
    static bool sshpassInstalled();
    // A pipe holding the password, its write end closed; the read end (close-on-exec), or
    // -1 when the password could not be written whole.
    static int passwordPipe(const QString &password);

    QProcess *m_process = nullptr;
    QTimer *m_helloTimer = nullptr;
    NetconfFramer m_framer;
    NetconfSessionState m_state = NetconfSessionState::Disconnected;
    netconf::SshTarget m_target;
    int m_nextMessageId = 1;
    int m_helloTimeoutMs = kDefaultHelloTimeoutMs;
    QString m_sessionId;
    QStringList m_capabilities;
    QByteArray m_currentBytes;
    // Set while the owner ends the child: its exit is then not diagnosed.
    bool m_ending = false;
};
