#pragma once
// Prints decoded bindings the way net-snmp's command-line tools do with -On and no MIB
// files loaded, so our client's results can be compared with theirs as text.

#include "snmp/snmpcodec.h"

#include <QString>
#include <QStringList>

namespace kestrune::snmpprobe {

// ".1.3.6.1.2.1.1.5.0 = STRING: \"Switch\"" (may span lines: long hex, strings with line breaks).
QString formatBinding(const SnmpVarBind &binding);
// The part after " = ".
QString formatValue(const SnmpVarBind &binding);
// "Timeticks: (12345) 0:02:03.45" without the prefix: "(12345) 0:02:03.45".
QString formatTimeTicks(quint32 ticks);

// Output lines of several bindings, one binding after the other.
QStringList formatBindings(const QList<SnmpVarBind> &bindings);

} // namespace kestrune::snmpprobe
