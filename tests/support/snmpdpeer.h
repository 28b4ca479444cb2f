#pragma once
// SnmpdPeer: a real net-snmp agent on 127.0.0.1 for tests and benchmarks. It runs snmpd
// from our configuration template on a free port chosen at start, with the switch objects
// snmpd lacks served by our pass_persist data source, and stops it by its pid.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kestrune::testkit {

class SnmpdPeer
{
public:
    SnmpdPeer();
    ~SnmpdPeer();
    SnmpdPeer(const SnmpdPeer &) = delete;
    SnmpdPeer &operator=(const SnmpdPeer &) = delete;

    // Rows of the large benchmark table under 1.3.6.1.4.1.99991.1.1 (0: none). Set before start().
    void setBigTableRows(int rows) { m_bigRows = rows; }

    // Also listen on [::1] at the same port (the one snmpd argument then names both).
    void setListenIpv6(bool on) { m_ipv6 = on; }

    // A further read-only community on 127.0.0.1, one configuration line each. Set before start().
    void addReadOnlyCommunity(const QString &community) { m_extraCommunities << community; }

    // Starts snmpd and waits until it answers (and every data-source subtree has answered
    // once). On failure returns false with the reason, snmpd's log included, in error().
    bool start();
    // SIGTERM to snmpd's pid, SIGKILL if it has not gone after 3 s. Safe to call twice.
    void stop();
    bool isRunning() const;

    static QString host() { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>", the agent argument of the net-snmp tools.
    QString endpoint() const;
    // "udp6:[::1]:<port>" when listening on IPv6 too, else empty.
    QString endpoint6() const;
    qint64 pid() const { return m_pid; }
    QString error() const { return m_error; }
    QString log() const;
    static QString community() { return QStringLiteral("public"); }
    // The program's default read-only community, which snmpd accepts too.
    static QString programCommunity() { return QStringLiteral("harbor"); }
    // Further read communities snmpd accepts: UTF-8, with a space, and one of 200 octets.
    static QStringList otherCommunities();

    // The data source's counters and gauges stay where they are until thawCounters().
    bool freezeCounters();
    // Freezes them at the given number of seconds after the data source's start.
    bool freezeAt(double secondsSinceStart);
    bool thawCounters();

    // Runs a net-snmp tool (snmpget, snmpbulkwalk, ...) with MIB loading off and no user
    // or system configuration read. Arguments go unchanged, after the ones given here.
    struct ToolResult {
        int exitCode = -1;
        QString out;
        QString err;
        bool finished = false;
    };
    ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs = 15000) const;
    // "snmpget -v2c -c public -m '' -On <endpoint> oids..." output lines.
    ToolResult netSnmpGet(const QStringList &oids) const;
    // "snmpbulkwalk -v2c -c public -m '' -On -Cr10 <endpoint> root" output lines.
    ToolResult netSnmpWalk(const QString &root) const;
    // One Counter32/INTEGER read with snmpget; -1 when it cannot be read.
    qint64 readNumber(const QString &oid) const;
    // Environment for the net-snmp tools (MIBS empty, persistent and config folders ours).
    QProcessEnvironment toolEnvironment() const;

    // Folder of the configuration template and the data-source script.
    static QString dataDir();

    // The standard snmp group counters this fixture's checks read.
    static constexpr const char *snmpInPkts = "1.3.6.1.2.1.11.1.0";
    static constexpr const char *snmpInBadCommunityNames = "1.3.6.1.2.1.11.4.0";
    static constexpr const char *snmpInASNParseErrs = "1.3.6.1.2.1.11.6.0";

private:
    bool launch(quint16 port);
    bool waitUntilAnswering(int timeoutMs);
    bool writeControl(const QString &frozenLine);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_controlPath;
    QString m_logPath;
    double m_startEpoch = 0;
    mutable qint64 m_pid = 0; // cleared once the process is found gone
    quint16 m_port = 0;
    int m_bigRows = 0;
    bool m_ipv6 = false;
    QStringList m_extraCommunities;
    QString m_error;
};

} // namespace kestrune::testkit
