#pragma once
// NetconfPeer: OpenSSH's sshd on 127.0.0.1 with a NETCONF subsystem, for tests, benchmarks
// and screenshots. The subsystem is our scripted server (netconfserver/netconfserver.py,
// scenario from a control file, transcript on the monotonic clock) or netconfd. Everything
// runs from a folder of its own, is started by this object and stopped by its pid.
//
// As root the login is a throwaway account with a random password, removed in stop();
// accounts left by a crashed run are swept at start. Otherwise the login is the current user
// with key login only (sshd cannot check another user's password), and netconfd is not
// offered (it writes the login's ~/.yuma).
//
// ssh reads ~/.ssh from the passwd home whatever HOME says: useClientWrapper() puts an `ssh`
// first on PATH that adds -F with this peer's client config and known-hosts file.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kestrune::testkit {

class NetconfPeer
{
public:
    enum class Server { Scripted, Netconfd };

    explicit NetconfPeer(Server server = Server::Scripted);
    ~NetconfPeer();
    NetconfPeer(const NetconfPeer &) = delete;
    NetconfPeer &operator=(const NetconfPeer &) = delete;

    // Password login (and netconfd) need a throwaway account: root only.
    static bool canUseThrowawayAccount();
    // Why a password or netconfd case is skipped here, empty when it is not.
    static QString skipReason();

    // netconfd only: the login may edit (superuser); otherwise access control refuses edits.
    void setNetconfdSuperuser(bool on) { m_superuser = on; }

    bool start();
    void stop();
    QString error() const { return m_error; }
    QString log() const;

    static QString host() { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString login() const { return m_login; }
    QString password() const { return m_password; }

    // The client wrapper's folder goes first on this process's PATH; key login (BatchMode)
    // or password login (publickey off) in its config.
    void useClientWrapper(bool passwordLogin = false);
    // The wrapper starts ssh with SIGTERM ignored (ssh keeps an ignored SIGTERM ignored).
    bool setClientIgnoresTerm(bool on);
    QString wrapperDir() const;
    QString knownHostsFile() const;
    // Records another key for this server, so ssh refuses the real one.
    bool recordWrongHostKey();
    // sshd no longer accepts the client key.
    bool refuseClientKey();

    // Scripted server: the scenario the next connection reads (a transcript key is added).
    bool setScenario(const QJsonObject &scenario);
    QString transcriptPath() const;
    QList<QJsonObject> transcript() const;
    QByteArray transcriptText() const;

    // netconfd: its startup file, log and the datastore reads by netconf tools.
    QString startupFile() const;
    QString netconfdLog() const;

    // Live processes whose parent is pid, and whether a pid is a live process.
    static QList<qint64> childrenOf(qint64 pid);
    static bool processAlive(qint64 pid);

private:
    bool createAccount();
    void removeAccount();
    static void sweepAccounts();
    static QList<qint64> processesOf(uint uid);
    bool writeFiles();
    bool launchSshd(int port);
    bool launchNetconfd();
    bool waitForBanner(int timeoutMs);
    bool waitForSocket(int timeoutMs);
    QString path(const QString &name) const;

    Server m_server;
    bool m_superuser = true;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_login;
    QString m_password;
    bool m_accountCreated = false;
    uint m_uid = 0;
    uint m_gid = 0;
    int m_port = 0;
    qint64 m_sshdPid = 0;
    qint64 m_netconfdPid = 0;
    QString m_error;
};

} // namespace kestrune::testkit
