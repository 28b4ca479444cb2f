/*
 * Writes a configuration and a control file into a temporary folder, launches snmpd on a picked
 * port and probes it over UDP until it replies. start() drives launch(), waitUntilAnswering() and
 * a warm-up get, and tries another port when snmpd has exited. The control file is the channel to
 * the data source: freezing and thawing rewrite it and leave the processes alone. The reading
 * helpers run command-line tools through runTool() against endpoint(), so they need a started
 * peer.
 */
#include "snmpdpeer.h"

#include "childprocess.h"
#include "testmain.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>

namespace kestrune::testkit {

namespace {

const char *const kSnmpd = "/usr/sbin/snmpd";
const char *const kPython = "/usr/bin/python3";

// Built-in snmpd modules whose subtrees our data source serves instead; smux is never needed.
const char *const kExcludedModules = "-smux,interface,ifTable,ifXTable";

// One OID from every subtree the data source serves, asked once at start so every
// pass_persist process is running before a test starts measuring.
const QStringList kWarmUpOids = {
    QStringLiteral("1.3.6.1.2.1.2.1.0"),
    QStringLiteral("1.3.6.1.2.1.31.1.1.1.1.1"),
    QStringLiteral("1.3.6.1.2.1.47.1.1.1.1.11.1"),
    QStringLiteral("1.3.6.1.2.1.85.1.2.1.4.239.1.1.2.7"),
    QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.6.1"),
    QStringLiteral("1.3.6.1.4.1.99991.2.11.0"),
};

// GetRequest for sysUpTime.0 with community "public" and request id 1, written out by hand
// so that waiting for the peer does not depend on the codec under test.
QByteArray readinessProbe()
{
    return QByteArray::fromHex("302602010104067075626c6963a019020101020100020100300e300c"
                               "06082b060102010103000500");
}

quint16 pickFreeUdpPort(bool ipv6Too)
{
    // Binding to port 0 lets the system choose. The socket closes on return, which frees the
    // number for snmpd; with IPv6 the same number must be free on ::1 too, because launch() uses
    // one port for both.
    QUdpSocket s;
    if (!s.bind(QHostAddress::LocalHost, 0))
        return 0;
    if (ipv6Too) {
        QUdpSocket s6;
        if (!s6.bind(QHostAddress::LocalHostIPv6, s.localPort()))
            return 0;
    }
    return s.localPort();
}

} // namespace

SnmpdPeer::SnmpdPeer() = default;

SnmpdPeer::~SnmpdPeer()
{
    stop();
}

QString SnmpdPeer::dataDir()
{
    return testsDir() + QStringLiteral("/support/snmpd");
}

QStringList SnmpdPeer::otherCommunities()
{
    // 13 characters repeated 16 times make 208, cut to 200. start() takes the long one with
    // last(), so it has to stay at the end of the list.
    return { QStringLiteral("Drövane-ro"), QStringLiteral("ro with space"),
             QStringLiteral("Drovane-long-").repeated(16).left(200) };
}

QString SnmpdPeer::endpoint() const
{
    return host() + QLatin1Char(':') + QString::number(m_port);
}

QString SnmpdPeer::endpoint6() const
{
    return m_ipv6 ? QStringLiteral("udp6:[::1]:") + QString::number(m_port) : QString();
}

QString SnmpdPeer::log() const
{
    QFile f(m_logPath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

bool SnmpdPeer::start()
{
    // The old snmpd has to be gone before m_dir is replaced below, which deletes the folder with
    // its configuration and log.
    stop();
    m_error.clear();
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrune-snmpd-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    const QString root = m_dir->path();
    QDir(root).mkpath(QStringLiteral("state"));
    QDir(root).mkpath(QStringLiteral("tools"));
    m_controlPath = root + QStringLiteral("/control");
    m_logPath = root + QStringLiteral("/snmpd.log");
    // Seconds with a fraction, the zero point freezeAt() counts from.
    m_startEpoch = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    if (!writeControl(QString()))
        return false;

    QFile tmpl(dataDir() + QStringLiteral("/snmpd.conf.in"));
    if (!tmpl.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1").arg(tmpl.fileName());
        return false;
    }
    QString conf = QString::fromUtf8(tmpl.readAll());
    conf.replace(QStringLiteral("@PYTHON@"), QLatin1String(kPython));
    conf.replace(QStringLiteral("@DATA@"), dataDir() + QStringLiteral("/switchdata.py"));
    conf.replace(QStringLiteral("@CONTROL@"), m_controlPath);
    conf.replace(QStringLiteral("@ROWS@"), QString::number(m_bigRows));
    conf.replace(QStringLiteral("@LONG_COMMUNITY@"), otherCommunities().last());
    for (const QString &c : std::as_const(m_extraCommunities)) {
        // A community with a space needs quotes to stay one word of the configuration line: ro x
        // becomes "ro x".
        const QString word = c.contains(QLatin1Char(' ')) ? QLatin1Char('"') + c + QLatin1Char('"') : c;
        conf += QStringLiteral("\nrocommunity %1 127.0.0.1\n").arg(word);
    }
    QFile out(root + QStringLiteral("/snmpd.conf"));
    if (!out.open(QIODevice::WriteOnly) || out.write(conf.toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(out.fileName());
        return false;
    }
    // Flushes the buffered text, so snmpd finds the whole file.
    out.close();

    // The port is free when picked but may be taken before snmpd binds it: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const quint16 port = pickFreeUdpPort(m_ipv6);
        if (port == 0)
            continue;
        // launch() returns before snmpd has shown whether it could bind, so a failure here is no
        // matter of the port and ends the start at once.
        if (!launch(port))
            return false;
        if (waitUntilAnswering(10000)) {
            const ToolResult warm = netSnmpGet(kWarmUpOids);
            // SNMPv2c reports a missing object in place of its value, and snmpget still exits with
            // 0, so the text is checked as well.
            if (warm.exitCode == 0 && !warm.out.contains(QLatin1String("No Such")))
                return true;
            m_error = QStringLiteral("data source did not answer: %1 %2\n%3")
                          .arg(warm.out, warm.err, log());
            stop();
            return false;
        }
        // Asked before stop(), after which the process is gone in either case. Only an snmpd that
        // exited by itself gets another port; one that runs but stays silent ends the start.
        const bool died = !isRunning();
        const QString why = log();
        stop();
        if (!died) {
            m_error = QStringLiteral("snmpd did not answer within 10 s:\n") + why;
            return false;
        }
        m_error = QStringLiteral("snmpd exited at start:\n") + why;
    }
    return false;
}

bool SnmpdPeer::launch(quint16 port)
{
    const QString root = m_dir->path();
    QString listen = QStringLiteral("udp:127.0.0.1:%1").arg(port);
    if (m_ipv6)
        listen += QStringLiteral(",udp6:[::1]:%1").arg(port);
    PeerCommand command;
    // -f keeps snmpd in the foreground, so the pid from startPeer() stays the one to watch and
    // stop. -C skips the default configuration files, leaving the one named by -c.
    command.args = { QLatin1String(kSnmpd), QStringLiteral("-f"), QStringLiteral("-Lo"),
                     QStringLiteral("-C"), QStringLiteral("-c"),
                     root + QStringLiteral("/snmpd.conf"), QStringLiteral("-I"),
                     QLatin1String(kExcludedModules), listen };
    const QString state = root + QStringLiteral("/state");
    command.environment.insert(QStringLiteral("MIBS"), QString());
    command.environment.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), state);
    command.environment.insert(QStringLiteral("SNMPCONFPATH"), state);
    command.logPath = m_logPath;
    m_pid = startPeer(command, &m_error);
    if (m_pid <= 0)
        return false;
    m_port = port;
    return true;
}

bool SnmpdPeer::waitUntilAnswering(int timeoutMs)
{
    QUdpSocket sock;
    if (!sock.bind(QHostAddress::LocalHost, 0))
        return false;
    const QByteArray probe = readinessProbe();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // An snmpd that has exited will not answer, so the wait ends here rather than at the
        // timeout.
        if (!isRunning())
            return false;
        // Sent again on each round, since a datagram that arrives before snmpd has its socket is
        // lost. Any reply counts; its content is not looked at.
        sock.writeDatagram(probe, QHostAddress::LocalHost, m_port);
        if (sock.waitForReadyRead(150)) {
            while (sock.hasPendingDatagrams())
                sock.receiveDatagram();
            return true;
        }
    }
    return false;
}

bool SnmpdPeer::isRunning() const
{
    return peerRunning(m_pid);
}

void SnmpdPeer::stop()
{
    stopPeer(m_pid);
}

bool SnmpdPeer::writeControl(const QString &frozenLine)
{
    // Written to a new file and renamed, so the data source never reads half a file.
    const QString tmp = m_controlPath + QStringLiteral(".new");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write the control file");
        return false;
    }
    // The file is replaced whole, so the start line is repeated each time and a missing frozen
    // line means thawed. With a start of 1000, freezeAt(12) writes "start 1000.000" and "frozen
    // 1012.000".
    QByteArray text = "start " + QByteArray::number(m_startEpoch, 'f', 3) + '\n';
    if (!frozenLine.isEmpty())
        text += frozenLine.toLatin1() + '\n';
    f.write(text);
    // Closing flushes the text; renaming first could expose an incomplete file.
    f.close();
    // POSIX rename() replaces the existing file in one step, while QFile::rename() refuses when
    // the target exists.
    return ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(m_controlPath).constData()) == 0;
}

bool SnmpdPeer::freezeCounters()
{
    return writeControl(QStringLiteral("frozen ")
                        + QString::number(QDateTime::currentMSecsSinceEpoch() / 1000.0, 'f', 3));
}

bool SnmpdPeer::freezeAt(double secondsSinceStart)
{
    return writeControl(QStringLiteral("frozen ")
                        + QString::number(m_startEpoch + secondsSinceStart, 'f', 3));
}

bool SnmpdPeer::thawCounters()
{
    return writeControl(QString());
}

QProcessEnvironment SnmpdPeer::toolEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString tools = m_dir ? m_dir->path() + QStringLiteral("/tools") : QDir::tempPath();
    env.insert(QStringLiteral("MIBS"), QString());
    env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), tools);
    env.insert(QStringLiteral("SNMPCONFPATH"), tools);
    return env;
}

SnmpdPeer::ToolResult SnmpdPeer::runTool(const QString &program, const QStringList &args,
                                         int timeoutMs) const
{
    ToolResult r;
    QProcess p;
    p.setProcessEnvironment(toolEnvironment());
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
        r.err = p.errorString();
        return r;
    }
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(2000);
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // -1 covers a tool that ran out of time or crashed; one that did not start keeps the same
    // value from ToolResult's default. Output written before a kill is still returned.
    r.exitCode = r.finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

SnmpdPeer::ToolResult SnmpdPeer::netSnmpGet(const QStringList &oids) const
{
    // Two seconds a try and one retry give up after about 4 s, well inside runTool()'s default of
    // 15 s.
    QStringList args = { QStringLiteral("-v2c"), QStringLiteral("-c"), community(),
                         QStringLiteral("-m"), QString(), QStringLiteral("-On"),
                         QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-r"),
                         QStringLiteral("1"), endpoint() };
    args += oids;
    return runTool(QStringLiteral("snmpget"), args);
}

SnmpdPeer::ToolResult SnmpdPeer::netSnmpWalk(const QString &root) const
{
    const QStringList args = { QStringLiteral("-v2c"), QStringLiteral("-c"), community(),
                               QStringLiteral("-m"), QString(), QStringLiteral("-On"),
                               QStringLiteral("-Cr10"), QStringLiteral("-t"), QStringLiteral("2"),
                               QStringLiteral("-r"), QStringLiteral("1"), endpoint(), root };
    // A walk takes many requests, about 100 for 1000 rows at 10 a reply, hence the longer limit.
    return runTool(QStringLiteral("snmpbulkwalk"), args, 60000);
}

qint64 SnmpdPeer::readNumber(const QString &oid) const
{
    // -Oqv prints the bare value, without OID or type, so the whole output parses as a number.
    const QStringList args = { QStringLiteral("-v2c"), QStringLiteral("-c"), community(),
                               QStringLiteral("-m"), QString(), QStringLiteral("-Oqv"),
                               QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-r"),
                               QStringLiteral("1"), endpoint(), oid };
    const ToolResult r = runTool(QStringLiteral("snmpget"), args);
    if (r.exitCode != 0)
        return -1;
    bool ok = false;
    const qint64 v = r.out.trimmed().toLongLong(&ok);
    // Text such as "No Such Object" comes with exit code 0 and is turned into -1 here. A real
    // value of -1 looks the same as a failure.
    return ok ? v : -1;
}

} // namespace kestrune::testkit
