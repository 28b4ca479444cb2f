#include "netconfpeer.h"

#include "childprocess.h"
#include "programfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune::testkit {

namespace {

// kSshd and kNetconfd are full paths because startPeer() uses execve, which does not search PATH;
// the other two end up in sshd's Subsystem line.
const char *const kSshd = "/usr/sbin/sshd";
const char *const kNetconfd = "/usr/sbin/netconfd";
const char *const kSubsystem = "/usr/sbin/netconf-subsystem";
const char *const kPython = "/usr/bin/python3";
// Start of the account's comment field in /etc/passwd, followed by the pid of the test that made
// it. sweepAccounts() finds leftovers by it, so both sides must use the same text.
const QString kAccountMark = QStringLiteral("kestrune test pid ");

struct Run
{
    // Stays -1 when the program did not start, ran out of time or was ended by a signal, so a test
    // for 0 covers those cases too.
    int exitCode = -1;
    QString out;
};

Run run(const QString &program, const QStringList &args, const QByteArray &input = QByteArray(),
        int timeoutMs = 15000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(5000))
        return r;
    if (!input.isEmpty())
        p.write(input);
    // Closing stdin gives the program its end of input; chpasswd reads until then and would
    // otherwise wait for the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

bool writeFile(const QString &path, const QByteArray &data, int mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        return false;
    f.close();
    // Set explicitly, since the mode of a newly created file depends on the umask, and the login
    // must be able to read some of these files.
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// sshd and netconfd each run in a session of their own, into a log others may read.
PeerCommand peerCommand(const QString &logPath)
{
    PeerCommand c;
    c.logPath = logPath;
    c.logMode = 0644;
    c.ownSession = true;
    return c;
}

QString randomText(int n)
{
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString s;
    // bounded() leaves out its upper limit and sizeof counts the closing null, so the - 1 keeps
    // that null from being drawn. No character is a colon, which chpasswd takes as the end of the
    // login name.
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return s;
}

} // namespace

// Whether the process exists and is not a zombie: one that has ended but was not reaped still has
// a stat file, with state Z.
bool NetconfPeer::processAlive(qint64 pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.isEmpty())
        return false;
    // The program name stands in parentheses and may itself hold spaces or a ')', so the search is
    // for the last one. In "812 (my) prog) S 1" the state S is two characters after it.
    const int close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat.at(close + 2) != 'Z';
}

NetconfPeer::NetconfPeer(Server server) : m_server(server) {}

NetconfPeer::~NetconfPeer()
{
    stop();
}

bool NetconfPeer::canUseThrowawayAccount()
{
    return ::geteuid() == 0;
}

QString NetconfPeer::skipReason()
{
    return canUseThrowawayAccount()
        ? QString()
        : QStringLiteral("password login and netconfd need a throwaway account, which only "
                         "root can create; key login cases still run");
}

// Needs the folder made by start(), so this and the accessors built on it are for use between
// start() and stop().
QString NetconfPeer::path(const QString &name) const
{
    return m_dir->path() + QLatin1Char('/') + name;
}

QString NetconfPeer::log() const
{
    return QString::fromLocal8Bit(readAll(path(QStringLiteral("sshd.log"))));
}

QString NetconfPeer::netconfdLog() const
{
    return QString::fromLocal8Bit(readAll(path(QStringLiteral("cwd/netconfd.log"))));
}

QString NetconfPeer::wrapperDir() const
{
    return path(QStringLiteral("bin"));
}

QString NetconfPeer::knownHostsFile() const
{
    return path(QStringLiteral("known_hosts"));
}

QString NetconfPeer::transcriptPath() const
{
    return path(QStringLiteral("transcript.jsonl"));
}

QString NetconfPeer::startupFile() const
{
    return path(QStringLiteral("cwd/startup.xml"));
}

// Removes the accounts of earlier test processes that ended without stop(). Accounts of tests
// still running beside this one are kept, because their pid still exists.
void NetconfPeer::sweepAccounts()
{
    const QList<QByteArray> lines = readAll(QStringLiteral("/etc/passwd")).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split(':');
        if (f.size() < 5 || !QString::fromLocal8Bit(f.at(4)).startsWith(kAccountMark))
            continue;
        const qint64 pid = QString::fromLocal8Bit(f.at(4)).mid(kAccountMark.size()).toLongLong();
        // Signal 0 only asks whether the pid exists. Only ESRCH means it is gone; EPERM means it
        // runs under another user, so the account stays. The check for pid > 0 comes first because
        // kill() with 0 addresses the caller's whole process group.
        if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
            continue;
        run(QStringLiteral("userdel"), { QString::fromLocal8Bit(f.at(0)) });
    }
}

// Makes the login with useradd, gives it a random password and creates its home folder. The
// password goes to chpasswd on stdin, so it does not show up in the process list.
bool NetconfPeer::createAccount()
{
    sweepAccounts();
    const QString home = path(QStringLiteral("home"));
    for (int attempt = 0; attempt < 30; ++attempt) {
        // Each try draws a new name, so a clash with an existing one does not repeat: pid 4321
        // gives knc4321 and four more lower-case characters or digits.
        m_login = QStringLiteral("knc%1%2").arg(::getpid()).arg(randomText(4).toLower());
        const Run r = run(QStringLiteral("useradd"),
                          { QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-d"), home,
                            QStringLiteral("-s"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                            kAccountMark + QString::number(::getpid()), m_login });
        if (r.exitCode == 0) {
            // Set before the password step, so that stop() removes the account even when a later
            // step fails.
            m_accountCreated = true;
            break;
        }
        // Another test may hold the passwd lock.
        QThread::msleep(50 + QRandomGenerator::global()->bounded(100));
    }
    if (!m_accountCreated) {
        m_error = QStringLiteral("useradd failed");
        return false;
    }
    m_password = randomText(20);
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (run(QStringLiteral("chpasswd"), {}, (m_login + QLatin1Char(':') + m_password).toUtf8()
                                                 + '\n').exitCode == 0) {
            const passwd *pw = ::getpwnam(m_login.toLocal8Bit().constData());
            if (!pw)
                break;
            m_uid = pw->pw_uid;
            m_gid = pw->pw_gid;
            // useradd ran with -M and made no home folder; it is created here by root and then
            // handed to the login.
            QDir().mkpath(home);
            return ::chown(QFile::encodeName(home).constData(), m_uid, m_gid) == 0;
        }
        QThread::msleep(50 + QRandomGenerator::global()->bounded(100));
    }
    m_error = QStringLiteral("chpasswd failed");
    return false;
}

void NetconfPeer::removeAccount()
{
    if (!m_accountCreated)
        return;
    for (int attempt = 0; attempt < 30; ++attempt) {
        const Run r = run(QStringLiteral("userdel"), { m_login });
        if (r.exitCode == 0 || r.exitCode == 6) // 6: no such user
            break;
        QThread::msleep(50 + QRandomGenerator::global()->bounded(100));
    }
    // Cleared even if every try failed. Such an account still carries the mark, and
    // sweepAccounts() in a later test takes it once this pid is gone.
    m_accountCreated = false;
}

// Writes what both server kinds need, then netconfd's own folders. With a throwaway account,
// createAccount() must have run before, because netconfd's files are given to m_uid and m_gid.
bool NetconfPeer::writeFiles()
{
    // QTemporaryDir opens its folder to the owner only. The login must get through it to reach
    // authorized_keys, the scenario file and netconfd's socket, hence 0755.
    const QString dir = m_dir->path();
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    QDir(dir).mkpath(QStringLiteral("bin"));
    if (run(QStringLiteral("ssh-keygen"), { QStringLiteral("-q"), QStringLiteral("-t"),
                                           QStringLiteral("ed25519"), QStringLiteral("-N"),
                                           QString(), QStringLiteral("-f"),
                                           path(QStringLiteral("host_key")) }).exitCode != 0
        || run(QStringLiteral("ssh-keygen"), { QStringLiteral("-q"), QStringLiteral("-t"),
                                              QStringLiteral("ed25519"), QStringLiteral("-N"),
                                              QString(), QStringLiteral("-f"),
                                              path(QStringLiteral("client_key")) }).exitCode != 0) {
        m_error = QStringLiteral("ssh-keygen failed");
        return false;
    }
    // The transcript is writable for everyone because the subsystem runs as the login, which need
    // not be the user that creates the file here. known_hosts starts empty, so the host key is
    // unknown to the client at first.
    if (!writeFile(path(QStringLiteral("authorized_keys")),
                   readAll(path(QStringLiteral("client_key.pub"))), 0644)
        || !writeFile(knownHostsFile(), QByteArray(), 0644)
        || !writeFile(path(QStringLiteral("control.json")), "{}", 0644)
        || !writeFile(transcriptPath(), QByteArray(), 0666)) {
        m_error = QStringLiteral("cannot write the peer's files");
        return false;
    }
    if (!setClientIgnoresTerm(false)) {
        m_error = QStringLiteral("cannot write the ssh wrapper");
        return false;
    }
    {
        // Key login by default; useClientWrapper() may switch to password login.
        const QByteArray cfg = "Host *\n  UserKnownHostsFile " + QFile::encodeName(knownHostsFile())
            + "\n  GlobalKnownHostsFile /dev/null\n  IdentityFile "
            + QFile::encodeName(path(QStringLiteral("client_key")))
            + "\n  IdentitiesOnly yes\n  PubkeyAuthentication yes\n  KbdInteractiveAuthentication no\n"
              "  LogLevel ERROR\n";
        if (!writeFile(path(QStringLiteral("ssh_config")), cfg, 0644)) {
            m_error = QStringLiteral("cannot write the ssh client config");
            return false;
        }
    }
    if (m_server == Server::Netconfd) {
        // One enabled and one disabled interface. Their types and elements come from the two
        // modules that launchNetconfd() loads with --module, so a change here may need another
        // module there.
        const QString startup = QStringLiteral(
            "<config xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n"
            "  <interfaces xmlns=\"urn:ietf:params:xml:ns:yang:ietf-interfaces\">\n"
            "    <interface><name>eth0</name><type xmlns:ianaift=\"urn:ietf:params:xml:ns:yang:"
            "iana-if-type\">ianaift:ethernetCsmacd</type><enabled>true</enabled></interface>\n"
            "    <interface><name>eth1</name><type xmlns:ianaift=\"urn:ietf:params:xml:ns:yang:"
            "iana-if-type\">ianaift:ethernetCsmacd</type><enabled>false</enabled></interface>\n"
            "  </interfaces>\n</config>\n");
        QDir(dir).mkpath(QStringLiteral("ncx"));
        QDir(dir).mkpath(QStringLiteral("cwd"));
        if (!writeFile(startupFile(), startup.toUtf8(), 0644)) {
            m_error = QStringLiteral("cannot write the netconfd startup file");
            return false;
        }
        // netconfd runs as the login: it creates its socket in ncx, and has cwd as its working
        // folder with the log and the startup file in it.
        for (const char *p : { "ncx", "cwd", "cwd/startup.xml" })
            ::chown(QFile::encodeName(path(QLatin1String(p))).constData(), m_uid, m_gid);
    }
    return true;
}

// Writes sshd_config for this port and starts sshd. It returns once the process is started, not
// when it answers; waitForBanner() checks that.
bool NetconfPeer::launchSshd(int port)
{
    QString subsystem;
    // The port and socket path given to the subsystem are the ones launchNetconfd() passes to
    // netconfd; if one side changes, the bridge no longer finds its server.
    if (m_server == Server::Netconfd)
        subsystem = QStringLiteral("%1 --ncxserver-sockname=%2@%3")
                        .arg(QLatin1String(kSubsystem)).arg(port)
                        .arg(path(QStringLiteral("ncx/ncxserver.sock")));
    else
        subsystem = QStringLiteral("%1 %2 %3").arg(QLatin1String(kPython),
                                                   testsDir() + QStringLiteral("/support/netconfserver/netconfserver.py"),
                                                   path(QStringLiteral("control.json")));
    // Password login is offered only with the throwaway account, the one login whose password is
    // known here.
    const bool root = canUseThrowawayAccount();
    // StrictModes is off because sshd would otherwise check the owner and mode of authorized_keys
    // and the folders above it, which lie in a temporary folder. AllowUsers limits logins to
    // m_login.
    const QString conf = QStringLiteral(
        "Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile none\nAuthorizedKeysFile %3\n"
        "StrictModes no\nUsePAM no\nPasswordAuthentication %4\nKbdInteractiveAuthentication no\n"
        "PubkeyAuthentication yes\nPermitRootLogin no\nAllowUsers %5\nPrintMotd no\nUseDNS no\n"
        "MaxStartups 50\nLogLevel INFO\nSubsystem netconf %6\n")
        .arg(port).arg(path(QStringLiteral("host_key")), path(QStringLiteral("authorized_keys")),
                       root ? QStringLiteral("yes") : QStringLiteral("no"), m_login, subsystem);
    if (!writeFile(path(QStringLiteral("sshd_config")), conf.toUtf8(), 0644)) {
        m_error = QStringLiteral("cannot write sshd_config");
        return false;
    }
    // sshd started as root refuses to run without its privilege separation folder, which is
    // missing where no system sshd was ever started.
    if (root)
        QDir().mkpath(QStringLiteral("/run/sshd"));
    PeerCommand c = peerCommand(path(QStringLiteral("sshd.log")));
    // -D keeps sshd in the foreground, so the pid from startPeer() is the daemon's own and
    // stopPeer() reaches it. -e sends its messages to stderr and thus into sshd.log, which log()
    // reads.
    c.args = { QLatin1String(kSshd), QStringLiteral("-D"), QStringLiteral("-e"),
               QStringLiteral("-f"), path(QStringLiteral("sshd_config")) };
    m_sshdPid = startPeer(c);
    m_port = port;
    if (m_sshdPid <= 0) {
        m_error = QStringLiteral("cannot start sshd");
        return false;
    }
    return true;
}

// Runs after launchSshd(), which sets the m_port passed on here. On failure sshd is left running
// until stop().
bool NetconfPeer::launchNetconfd()
{
    PeerCommand c = peerCommand(path(QStringLiteral("netconfd.out")));
    c.args = { QLatin1String(kNetconfd),
               QStringLiteral("--port=%1").arg(m_port),
               QStringLiteral("--target=candidate"), QStringLiteral("--with-startup=true"),
               QStringLiteral("--startup=") + startupFile(),
               QStringLiteral("--ncxserver-sockname=") + path(QStringLiteral("ncx/ncxserver.sock")),
               QStringLiteral("--module=iana-if-type"), QStringLiteral("--module=ietf-interfaces"),
               QStringLiteral("--log=") + path(QStringLiteral("cwd/netconfd.log")),
               QStringLiteral("--log-level=info") };
    if (m_superuser)
        c.args << QStringLiteral("--superuser=") + m_login;
    // The environment is a copy of the test's own, and changing the uid does not change HOME;
    // without this netconfd would look in the home of the user running the test.
    c.environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    c.workDir = path(QStringLiteral("cwd"));
    c.dropPrivileges = true;
    c.uid = m_uid;
    c.gid = m_gid;
    m_netconfdPid = startPeer(c);
    if (m_netconfdPid <= 0) {
        m_error = QStringLiteral("cannot start netconfd");
        return false;
    }
    if (!waitForSocket(15000)) {
        // netconfd.out has what it printed to stdout and stderr, netconfd.log what it logged
        // itself; a failed start may show in just one of them.
        m_error = QStringLiteral("netconfd did not open its socket:\n")
            + QString::fromLocal8Bit(readAll(path(QStringLiteral("netconfd.out")))) + netconfdLog();
        return false;
    }
    return true;
}

bool NetconfPeer::waitForSocket(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    const QString sock = path(QStringLiteral("ncx/ncxserver.sock"));
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(sock))
            return true;
        // Ends the wait early when netconfd has exited, rather than after the full 15 s. The pid
        // is cleared because it is reaped and may be given to another process, which stopPeer()
        // must not signal.
        if (reapIfGone(m_netconfdPid)) {
            m_netconfdPid = 0;
            return false;
        }
        QThread::msleep(20);
    }
    return false;
}

// Waits until sshd greets a client. The deadline is checked only between tries, and one try may
// take 500 ms to connect and 2 s to read, so 10 s can become about 12.5 s.
bool NetconfPeer::waitForBanner(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (reapIfGone(m_sshdPid)) {
            m_sshdPid = 0;
            return false;
        }
        QTcpSocket s;
        s.connectToHost(host(), quint16(m_port));
        // A connection alone does not prove that sshd is behind it; an SSH server opens with a
        // line such as "SSH-2.0-...".
        if (s.waitForConnected(500) && s.waitForReadyRead(2000) && s.readAll().startsWith("SSH-"))
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool NetconfPeer::start()
{
    // A second start() begins anew, with another folder, other keys and, for root, another
    // account.
    stop();
    m_error.clear();
    if (m_server == Server::Netconfd && !canUseThrowawayAccount()) {
        m_error = skipReason();
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrune-netconf-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    if (canUseThrowawayAccount()) {
        if (!createAccount())
            return false;
    } else {
        // Without root, sshd can only log in the user it runs as, so the tests use that user with
        // key login.
        const passwd *pw = ::getpwuid(::geteuid());
        m_login = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
        m_uid = ::geteuid();
        m_gid = ::getegid();
    }
    if (!writeFiles())
        return false;
    // freeTcpPort() only tells that the port was free when asked, and another program may take it
    // before sshd does. Each try therefore takes a new port and rewrites sshd_config.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = freeTcpPort();
        if (port == 0 || !launchSshd(port))
            continue;
        if (waitForBanner(10000)) {
            // Only sshd's start is tried again; a netconfd that fails ends start() at once.
            if (m_server == Server::Netconfd && !launchNetconfd())
                return false;
            return true;
        }
        stopPeer(m_sshdPid);
        m_error = QStringLiteral("sshd did not answer:\n") + log();
    }
    return false;
}

void NetconfPeer::stop()
{
    stopPeer(m_netconfdPid);
    stopPeer(m_sshdPid);
    // The condition matters beyond removeAccount(): without a throwaway account m_uid is the user
    // running the test, and the loop would kill that user's processes, this one included. With
    // one, userdel refuses an account that still has processes.
    if (m_accountCreated) {
        // Sessions of the login that sshd left behind go before the account.
        for (const qint64 pid : processesOf(m_uid))
            ::kill(pid_t(pid), SIGKILL);
        removeAccount();
    }
    m_dir.reset();
}

// Sets the login method in ssh_config and makes this process, and programs it starts from now on,
// find bin/ssh before the system's ssh.
void NetconfPeer::useClientWrapper(bool passwordLogin)
{
    QByteArray cfg = "Host *\n  UserKnownHostsFile " + QFile::encodeName(knownHostsFile())
        + "\n  GlobalKnownHostsFile /dev/null\n  IdentityFile "
        + QFile::encodeName(path(QStringLiteral("client_key")))
        + "\n  IdentitiesOnly yes\n  KbdInteractiveAuthentication no\n  LogLevel ERROR\n";
    cfg += passwordLogin ? "  PubkeyAuthentication no\n  PasswordAuthentication yes\n"
                         : "  PubkeyAuthentication yes\n  PasswordAuthentication no\n";
    writeFile(path(QStringLiteral("ssh_config")), cfg, 0644);
    const QByteArray current = qgetenv("PATH");
    const QByteArray dir = QFile::encodeName(wrapperDir());
    // The check keeps repeated calls from adding the folder again. With PATH at /usr/bin the first
    // call gives <folder>/bin:/usr/bin and a second leaves it so.
    if (!current.startsWith(dir + ':'))
        qputenv("PATH", dir + ':' + current);
}

bool NetconfPeer::setClientIgnoresTerm(bool on)
{
    // A signal ignored by the shell stays ignored across exec, so ssh starts out deaf to SIGTERM.
    // exec also keeps the pid, so whoever started the wrapper holds the pid of ssh itself.
    const QByteArray wrapper = QByteArray("#!/bin/sh\n") + (on ? "trap '' TERM\n" : "")
        + "exec /usr/bin/ssh -F '" + QFile::encodeName(path(QStringLiteral("ssh_config")))
        + "' \"$@\"\n";
    return writeFile(path(QStringLiteral("bin/ssh")), wrapper, 0755);
}

// Puts a newly made key into known_hosts under this server's address, so that the key sshd
// presents does not match. Needs the port from start().
bool NetconfPeer::recordWrongHostKey()
{
    const QString other = path(QStringLiteral("other_key"));
    // ssh-keygen asks before it overwrites a key file, so the files of an earlier call go first.
    QFile::remove(other);
    QFile::remove(other + QStringLiteral(".pub"));
    if (run(QStringLiteral("ssh-keygen"), { QStringLiteral("-q"), QStringLiteral("-t"),
                                           QStringLiteral("ed25519"), QStringLiteral("-N"),
                                           QString(), QStringLiteral("-f"), other }).exitCode != 0)
        return false;
    const QList<QByteArray> pub = readAll(other + QStringLiteral(".pub")).split(' ');
    if (pub.size() < 2)
        return false;
    const QByteArray line = "[" + host().toLatin1() + "]:" + QByteArray::number(m_port) + ' '
        + pub.at(0) + ' ' + pub.at(1).trimmed() + '\n';
    return writeFile(knownHostsFile(), line, 0644);
}

bool NetconfPeer::refuseClientKey()
{
    // sshd reads this file at each login, so the key is refused from the next connection on,
    // without a restart; sessions already open go on.
    return writeFile(path(QStringLiteral("authorized_keys")), QByteArray(), 0644);
}

bool NetconfPeer::setScenario(const QJsonObject &scenario)
{
    QJsonObject s = scenario;
    // Inserted into the copy last, so it replaces a transcript entry of the caller's and the
    // server's records land where transcript() reads.
    s.insert(QStringLiteral("transcript"), transcriptPath());
    return writeFile(path(QStringLiteral("control.json")), QJsonDocument(s).toJson(), 0644);
}

QByteArray NetconfPeer::transcriptText() const
{
    return readAll(transcriptPath());
}

QList<QJsonObject> NetconfPeer::transcript() const
{
    QList<QJsonObject> out;
    for (const QByteArray &line : readAll(transcriptPath()).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // A line that does not parse, such as a last one still being written, is left out, so this
        // can be called while the server is at work.
        const QJsonDocument d = QJsonDocument::fromJson(line);
        if (d.isObject())
            out << d.object();
    }
    return out;
}

QList<qint64> NetconfPeer::processesOf(uint uid)
{
    QList<qint64> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        bool ok = false;
        const qint64 p = e.toLongLong(&ok);
        struct stat st {};
        // The owner of a /proc folder tells whose process it is. Names that are not numbers are
        // skipped, and a process that ends during the loop fails stat() or processAlive() and is
        // left out.
        if (ok && ::stat(QStringLiteral("/proc/%1").arg(p).toLocal8Bit().constData(), &st) == 0
            && st.st_uid == uid && processAlive(p))
            out << p;
    }
    return out;
}

QList<qint64> NetconfPeer::childrenOf(qint64 pid)
{
    QList<qint64> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        bool ok = false;
        const qint64 p = e.toLongLong(&ok);
        if (!ok)
            continue;
        const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(p));
        const int close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        // What follows the program name begins with the state and the parent's pid: "901 (sshd) S
        // 812 ..." gives "S" and "812", so 901 is listed for pid 812. Grandchildren are not
        // followed.
        const QList<QByteArray> f = stat.mid(close + 2).split(' ');
        if (f.size() > 1 && f.at(1).toLongLong() == pid && processAlive(p))
            out << p;
    }
    return out;
}

} // namespace kestrune::testkit
