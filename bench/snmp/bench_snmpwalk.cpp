// Walk of a table of N rows (default 10,000) by our client and by net-snmp's snmpbulkwalk
// -Cr10, one after the other in the same run, against two agents: the scripted agent's fast
// replies (so the figures are mostly the client's own cost) and snmpd with a pass_persist
// table. Both clients run as child processes printing to a file, measured the same way:
// wall time around the child, CPU time (user + system) from wait4. Prints medians and the
// ratios ours / net-snmp; it never fails on time, only when a walk comes back incomplete.
//
//   bench_snmpwalk [--rows N] [--repeat K]

#include "childprocess.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using kestrune::testkit::SnmpdPeer;

namespace {

const char *const kTableRoot = "1.3.6.1.4.1.99991.1";

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
    int lines = -1;
    int exitCode = -1;
};

// Runs argv with stdout into `outPath`, stderr discarded; measures it alone.
Sample runChild(const QStringList &argv, const QProcessEnvironment &env, const QString &outPath)
{
    const kestrune::testkit::TimedRun run = kestrune::testkit::runTimed(argv, env, outPath);
    Sample s;
    if (!run.started)
        return s;
    s.wallMs = run.wallMs;
    s.cpuMs = run.cpuMs;
    s.exitCode = run.exitCode;
    QFile f(outPath);
    if (f.open(QIODevice::ReadOnly))
        s.lines = f.readAll().count('\n');
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

struct Figures
{
    double wall = 0, cpu = 0;
};

Figures medians(const std::vector<Sample> &samples)
{
    std::vector<double> w, c;
    for (const Sample &s : samples) {
        w.push_back(s.wallMs);
        c.push_back(s.cpuMs);
    }
    return { median(w), median(c) };
}

// Runs both clients `repeat` times against host:port, alternating. False on a short walk.
bool compareClients(const char *agentName, quint16 port, int rows, int repeat,
                    const QProcessEnvironment &env, const QString &dir)
{
    const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
    const QStringList ours = { QStringLiteral(KESTRUNE_SNMPPROBE), QStringLiteral("-t"),
                               QStringLiteral("3000"), endpoint, QStringLiteral("walk"),
                               QLatin1String(kTableRoot) };
    const QStringList theirs = { QStringLiteral("/usr/bin/snmpbulkwalk"), QStringLiteral("-v2c"),
                                 QStringLiteral("-c"), QStringLiteral("public"), QStringLiteral("-m"),
                                 QString(), QStringLiteral("-On"), QStringLiteral("-Cr10"),
                                 QStringLiteral("-t"), QStringLiteral("3"), endpoint,
                                 QLatin1String(kTableRoot) };
    // A single get shows what process start-up alone costs each client.
    const QStringList oursGet = { ours.at(0), endpoint, QStringLiteral("get"),
                                  QLatin1String(kTableRoot) + QStringLiteral(".1.1") };
    QStringList theirsGet = theirs;
    theirsGet[0] = QStringLiteral("/usr/bin/snmpget");
    theirsGet.removeAll(QStringLiteral("-Cr10"));
    theirsGet.last() = oursGet.last();
    std::vector<Sample> ga, gb;

    std::vector<Sample> a, b;
    bool complete = true;
    // One untimed round first: page cache, pass_persist start-up, the agent's table build.
    runChild(ours, env, dir + QStringLiteral("/warm.txt"));
    runChild(theirs, env, dir + QStringLiteral("/warm.txt"));
    for (int i = 0; i < repeat; ++i) {
        ga.push_back(runChild(oursGet, env, dir + QStringLiteral("/get.txt")));
        gb.push_back(runChild(theirsGet, env, dir + QStringLiteral("/get.txt")));
        a.push_back(runChild(ours, env, dir + QStringLiteral("/ours.txt")));
        b.push_back(runChild(theirs, env, dir + QStringLiteral("/theirs.txt")));
        for (const Sample *s : { &a.back(), &b.back() }) {
            if (s->exitCode != 0 || s->lines != rows) {
                std::printf("  incomplete walk: exit %d, %d lines of %d\n", s->exitCode, s->lines, rows);
                complete = false;
            }
        }
    }
    const Figures fa = medians(a), fb = medians(b), fga = medians(ga), fgb = medians(gb);
    std::printf("%-16s one get: snmpprobe wall %.1f ms cpu %.1f ms, snmpget wall %.1f ms cpu %.1f ms\n",
                agentName, fga.wall, fga.cpu, fgb.wall, fgb.cpu);
    std::printf("%-16s snmpprobe     wall %9.1f ms   cpu %9.1f ms\n", agentName, fa.wall, fa.cpu);
    std::printf("%-16s snmpbulkwalk  wall %9.1f ms   cpu %9.1f ms\n", agentName, fb.wall, fb.cpu);
    std::printf("%-16s ours/net-snmp wall ratio %.2f   cpu ratio %.2f\n", agentName,
                fb.wall > 0 ? fa.wall / fb.wall : 0.0, fb.cpu > 0 ? fa.cpu / fb.cpu : 0.0);
    std::fflush(stdout);
    return complete;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int rows = 10000;
    int repeat = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rows"))
            rows = qMax(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--repeat"))
            repeat = qMax(1, args.at(++i).toInt());
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    std::printf("SNMP walk of %d rows under %s, median of %d run(s), each client a child process\n",
                rows, kTableRoot, repeat);
    bool ok = true;

    // The scripted agent's fast replies.
    QProcess agent;
    agent.start(QStringLiteral("/usr/bin/python3"),
                { kestrune::testkit::testsDir() + QStringLiteral("/support/snmpagent/snmpagent.py"),
                  QStringLiteral("--rows"), QString::number(rows), QStringLiteral("--quiet") });
    quint16 agentPort = 0;
    if (agent.waitForStarted(5000) && agent.waitForReadyRead(10000)) {
        const QList<QByteArray> words = agent.readLine().trimmed().split(' ');
        if (words.size() >= 2 && words.at(0) == "PORT")
            agentPort = static_cast<quint16>(words.at(1).toUInt());
    }
    SnmpdPeer peer; // also provides the tool environment (no MIBs, no user config)
    peer.setBigTableRows(rows);
    if (!peer.start()) {
        std::printf("snmpd did not start: %s\n", qPrintable(peer.error()));
        ok = false;
    }
    const QProcessEnvironment env = peer.toolEnvironment();

    if (agentPort == 0) {
        std::printf("scripted agent did not start\n");
        ok = false;
    } else {
        ok = compareClients("scripted agent", agentPort, rows, repeat, env, dir.path()) && ok;
    }
    agent.closeWriteChannel();
    if (!agent.waitForFinished(3000)) {
        agent.kill();
        agent.waitForFinished(1000);
    }

    if (peer.isRunning())
        ok = compareClients("snmpd", peer.port(), rows, repeat, env, dir.path()) && ok;
    peer.stop();
    return ok ? 0 : 1;
}
