#pragma once
// What the monitor makes of each poll result, without widgets: the system-information,
// CPU and memory replies, the interface and err-disable walks with their rates and the
// front-panel states they give, the environment and IGMP walks, and the texts and colours
// the pages show for them.

#include "panel/switchtypes.h"
#include "snmp/snmpcodec.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace SnmpReadings {

// ---- System information -------------------------------------------------------------

// Label texts of the reply's bindings; a binding the reply lacks leaves its label alone.
struct SystemInfoLabels
{
    std::optional<QString> description;
    std::optional<QString> upTime;
    std::optional<QString> name;
    std::optional<QString> location;
};

// Reads the system-information reply into `info` (model, IOS version, uptime, host name,
// unit serial, serial number; fields the reply does not carry keep their values) and
// returns the four label texts.
SystemInfoLabels readSystemInfo(const QList<SnmpVarBind> &binds, SwitchInfo &info);

// The Uptime label's form: "59m", "1h 0m", "1d 0h 0m"; 0 ticks give the value's own text.
QString upTimeLabelText(const SnmpVarBind &upTime);

// ---- CPU and memory ----------------------------------------------------------------

struct CpuReading
{
    double fiveSec = 0;
    double oneMin = 0;
    double fiveMin = 0;
};
CpuReading readCpu(const QList<SnmpVarBind> &binds);

struct MemoryReading
{
    quint64 used = 0;
    quint64 free = 0;
};
MemoryReading readMemory(const QList<SnmpVarBind> &binds);
// Used share in percent; nullopt when used and free are both 0.
std::optional<double> memoryPercent(quint64 used, quint64 free);

// ---- Interfaces ----------------------------------------------------------------------

struct InterfaceStats
{
    QString description;
    int adminStatus = 0;
    int operStatus = 0;
    bool errDisabled = false;
    quint64 inOctets = 0;
    quint64 outOctets = 0;
    qint64 lastUpdate = 0;   // ms since the epoch of the latest interface walk that had it
    double inRate = 0;       // bit/s
    double outRate = 0;
};
using InterfaceTable = QMap<int, InterfaceStats>;

// Folds an interface walk taken at `nowMs` into the records: descriptions, states and the
// rates since the previous walk (Counter32 differences taken modulo 2^32).
void applyInterfaceWalk(InterfaceTable &table, const QList<SnmpVarBind> &binds, qint64 nowMs);
// The err-disable flags become those of this walk; unknown ifIndexes are dropped. Only this
// walk changes them: the short err-disable walk nearly always ends before the interface walk
// of its cycle, so a flag the interface walk cleared would hardly ever be seen.
void applyErrDisableWalk(InterfaceTable &table, const QList<SnmpVarBind> &binds);

// Panel port of an interface description; 0 when it has none.
int ciscoIfDescrToPortIndex(const QString &description);

struct PanelPortState
{
    int port = 0;
    PortStatus status = PortStatus::Down;
    quint64 txBytes = 0;
    quint64 rxBytes = 0;
};
struct PanelDrive
{
    QList<PanelPortState> ports;   // in ifIndex order
    int activePorts = 0;
};
// The ports the interfaces give (Null, Vlan, Loopback and names off the panel have none).
PanelDrive panelDrive(const InterfaceTable &table);

// Sums of inRate and outRate over the interfaces whose operStatus is up.
struct RateTotals
{
    double in = 0;
    double out = 0;
};
RateTotals totalRates(const InterfaceTable &table);

// ---- Environment -------------------------------------------------------------------

// The environment monitor's state words: 1 "Normal" ... 6 "Not Functioning"; other
// numbers their decimal text.
QString envMonStateText(int state);

struct EnvironmentRow
{
    QString sensor;
    QString type;
    QString value;
    QString status;
};
struct EnvironmentReading
{
    QList<EnvironmentRow> rows;
    std::optional<int> temperature;   // the last temperature value of the walk
    QString powerStatus;              // worst supply state; empty when none was read
    QString coolingStatus;            // worst fan state; empty when none was read
};
EnvironmentReading readEnvironment(const QList<SnmpVarBind> &binds);

// ---- Multicast -----------------------------------------------------------------------

struct VlanSnoopInfo
{
    int vlanId = 0;
    bool snoopingEnabled = true;
    QString querierAddress;
    bool querierActive = false;
    int igmpVersion = 2;
};
struct IgmpSnoopingReading
{
    std::optional<bool> globalEnabled;   // nullopt: the walk did not say
    QList<VlanSnoopInfo> vlans;          // ascending VLAN
    QString statusText;
};
IgmpSnoopingReading readIgmpSnooping(const QList<SnmpVarBind> &binds);
// The rich text of the global label.
QString igmpGlobalText(const std::optional<bool> &enabled);

struct McastEntry
{
    QString groupAddress;
    int ifIndex = 0;
    QString reporter;
    quint32 lastReported = 0;
};
struct IgmpCacheReading
{
    QList<McastEntry> entries;   // by key "group.ifIndex", text order
    QString statusText;
};
IgmpCacheReading readIgmpCache(const QList<SnmpVarBind> &binds);
// The four cells of a membership row; the interface is named by its description when known.
QStringList igmpCacheCells(const McastEntry &entry, const InterfaceTable &interfaces);

// ---- Texts and colours ---------------------------------------------------------------

// "%1d %2h %3m %4s" of a count of hundredths of a second.
QString formatUptime(quint32 ticks);

QString cpuDetailText(const CpuReading &cpu);
QString memoryDetailText(quint64 used, quint64 free);

// Progress-bar chunk style sheets; each threshold is strict (a value equal to it takes
// the lower step).
QString cpuBarStyle(double percent);
QString memoryBarStyle(double percent);
QString temperatureBarStyle(double celsius);

} // namespace SnmpReadings
