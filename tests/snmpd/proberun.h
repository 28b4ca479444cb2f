#pragma once
// Runs the snmpprobe tool (our client, net-snmp's output form) as a child process and
// compares its lines with net-snmp's.

#include <QString>
#include <QStringList>

namespace kestrune::snmptest {

struct ProbeResult
{
    int exitCode = -1;
    QString out;
    QString err;
    int requestsSent = 0; // counted by the probe's relay, re-sends included
};

// snmpprobe --count <args>; time limit in ms for the whole run.
ProbeResult runProbe(const QStringList &args, int timeoutMs = 60000);
QString probePath();

// Output text as lines, without the empty piece after the last line break.
QStringList lines(const QString &text);
// Lines whose value changes between two reads on its own (sysUpTime, the snmp group's
// counters) keep only their OID and type.
QStringList typeOnlyWhereVolatile(const QStringList &lines);

} // namespace kestrune::snmptest
