#pragma once
// IperfPeer: a real iperf3 server ("iperf3 -s -B 127.0.0.1 -p PORT") on a free port chosen at
// start, or a silent listener (/usr/bin/python3) that accepts connections and never says a
// word. Started by the test itself and stopped by its pid; traffic stays on 127.0.0.1.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kestrune::testkit {

class IperfPeer
{
public:
    enum class Kind {
        Server,  // iperf3 -s
        Silent   // accepts and says nothing
    };

    explicit IperfPeer(Kind kind = Kind::Server);
    ~IperfPeer();
    IperfPeer(const IperfPeer &) = delete;
    IperfPeer &operator=(const IperfPeer &) = delete;

    // The server serves one test and exits ("-1"); off, it serves test after test. Set
    // before start().
    void setOneOff(bool on) { m_oneOff = on; }

    // Starts the peer and waits until it listens. On failure returns false with the reason
    // (and the peer's output) in error().
    bool start();
    // SIGTERM to its pid, SIGKILL if it has not gone after 3 s. Safe to call twice.
    void stop();
    bool isRunning() const;
    // Waits until the peer has exited by itself (a one-off server after its test).
    bool waitForExit(int timeoutMs);

    static QString host() { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    qint64 pid() const { return m_pid; }
    QString error() const { return m_error; }
    QString log() const;
    // Control and data connections the peer has accepted so far.
    int acceptedConnections() const;

    // A port on 127.0.0.1 that nothing listens on: a connection to it is refused.
    static quint16 refusedPort();

private:
    bool launch(const QStringList &argv);
    bool waitUntilListening(int timeoutMs);

    Kind m_kind;
    bool m_oneOff = true;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_logPath;
    mutable qint64 m_pid = 0;   // cleared once the process is found gone
    quint16 m_port = 0;
    QString m_error;
};

} // namespace kestrune::testkit
