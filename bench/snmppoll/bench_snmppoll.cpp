// CPU time of one SNMP poll cycle against snmpd on loopback with the switch's objects (a
// 26-port interface table): the monitor page in this process (client, readers and the
// front-panel and chart updates, offscreen) against net-snmp's tools asking the same, one
// snmpbulkwalk -Cr10 per walked table and one snmpget per GET, each a child process measured
// with wait4. snmpd's own time counts for neither. Prints medians; never fails on time.
//
//   bench_snmppoll [--cycles N]

#include "childprocess.h"
#include "monitorkit.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using kestrune::testkit::SnmpdPeer;

namespace {

double processCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Runs argv with its output into /dev/null; its CPU time (user + system) in ms, or -1 when
// it failed.
double childCpuMs(const QStringList &argv, const QProcessEnvironment &env)
{
    const kestrune::testkit::TimedRun run = kestrune::testkit::runTimed(argv, env);
    return run.exitCode == 0 ? run.cpuMs : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The cycle as net-snmp's tools ask it: the same GETs and walks.
double netSnmpCycleMs(const SnmpdPeer &peer)
{
    const QStringList common = { QStringLiteral("-v2c"), QStringLiteral("-c"),
                                 SnmpdPeer::programCommunity(), QStringLiteral("-m"), QString(),
                                 QStringLiteral("-On"), QStringLiteral("-t"), QStringLiteral("3"),
                                 peer.endpoint() };
    double total = 0;
    for (const SnmpPollRequestSpec &spec : SnmpPoll::plan()) {
        QStringList argv = { spec.walk ? QStringLiteral("/usr/bin/snmpbulkwalk")
                                       : QStringLiteral("/usr/bin/snmpget") };
        argv += common;
        if (spec.walk)
            argv.insert(1, QStringLiteral("-Cr10"));
        argv += spec.oids;
        const double ms = childCpuMs(argv, peer.toolEnvironment());
        if (ms < 0)
            return -1;
        total += ms;
    }
    return total;
}

} // namespace

int main(int argc, char *argv[])
{
    kestrune::testkit::isolateUserFolders();
    QApplication app(argc, argv);
    kestrune::testkit::setProgramIdentity();
    int cycles = 20;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("--cycles"))
            cycles = qMax(1, args.at(++i).toInt());

    SnmpdPeer peer;
    if (!peer.start()) {
        std::printf("snmpd did not start: %s\n", qPrintable(peer.error()));
        return 1;
    }
    SnmpMonitorTab tab;
    tab.setHost(SnmpdPeer::host());
    tab.findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(peer.port());
    // The first cycle (start-up, first allocations) is not counted, on either side.
    tab.startMonitoring();
    if (!tab.isMonitoring() || !monitorkit::waitUntilIdle(tab) || netSnmpCycleMs(peer) < 0) {
        std::printf("the first poll cycle did not complete\n");
        return 1;
    }

    std::vector<double> ours, theirs;
    int interfaces = 0;
    for (int i = 0; i < cycles; ++i) {
        const double before = processCpuMs();
        tab.refreshNow();
        if (!monitorkit::waitUntilIdle(tab)) {
            std::printf("poll cycle %d did not complete\n", i + 1);
            return 1;
        }
        ours.push_back(processCpuMs() - before);
        interfaces = int(tab.interfaceStatistics().size());
        const double t = netSnmpCycleMs(peer);
        if (t < 0) {
            std::printf("net-snmp's cycle %d failed\n", i + 1);
            return 1;
        }
        theirs.push_back(t);
    }
    tab.stopMonitoring();
    peer.stop();

    const double a = median(ours), b = median(theirs);
    std::printf("SNMP poll cycle (%lld GETs and walks, %d interfaces), median of %d cycle(s)\n",
                static_cast<long long>(SnmpPoll::plan().size()), interfaces, cycles);
    std::printf("poll cycle cpu ms: ours %.2f net-snmp %.2f ratio %.3f\n", a, b, b > 0 ? a / b : 0.0);
    return 0;
}
