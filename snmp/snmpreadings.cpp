/*
 * Turns lists of SNMP variable bindings into readings, table rows and display texts, with a
 * separate reader for each kind of reply. Readers recognise a binding by its OID, and table
 * readers split the part after the table root into column and index with arcsBelow(), then convert
 * the value through numberOf() and its wrappers. Most readers build a fresh result, but the
 * InterfaceTable is state carried from one poll to the next: applyInterfaceWalk() creates and
 * updates its entries, applyErrDisableWalk() only marks entries already there, and panelDrive(),
 * totalRates() and igmpCacheCells() read it afterwards.
 */
#include "snmpreadings.h"

#include "snmp/snmpclient.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace SnmpReadings {

namespace {

// These are full instance OIDs, compared for equality once a leading dot is removed.
const QString kSysDescr = QStringLiteral("1.3.6.1.2.1.1.1.0");
const QString kSysUpTime = QStringLiteral("1.3.6.1.2.1.1.3.0");
const QString kSysName = QStringLiteral("1.3.6.1.2.1.1.5.0");
const QString kSysLocation = QStringLiteral("1.3.6.1.2.1.1.6.0");
const QString kEntitySerial = QStringLiteral("1.3.6.1.2.1.47.1.1.1.1.11.1");

// The CPU and memory OIDs stop at the column, without a row index, so they are matched as parents
// and a value is accepted from whichever row it comes.
const QString kCpu5sec = QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.6");
const QString kCpu1min = QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.7");
const QString kCpu5min = QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.8");
const QString kPoolUsed = QStringLiteral("1.3.6.1.4.1.9.9.48.1.1.1.5");
const QString kPoolFree = QStringLiteral("1.3.6.1.4.1.9.9.48.1.1.1.6");

const QString kIfEntry = QStringLiteral("1.3.6.1.2.1.2.2.1");
const QString kErrDisableEntry = QStringLiteral("1.3.6.1.4.1.9.9.548.1.3.1.1");

const QString kEnvMon = QStringLiteral("1.3.6.1.4.1.9.9.13.1");
const QString kVoltageState = QStringLiteral("1.3.6.1.4.1.9.9.13.1.2.1.7");
const QString kTemperatureValue = QStringLiteral("1.3.6.1.4.1.9.9.13.1.3.1.3");
const QString kTemperatureState = QStringLiteral("1.3.6.1.4.1.9.9.13.1.3.1.6");
const QString kFanState = QStringLiteral("1.3.6.1.4.1.9.9.13.1.4.1.3");
const QString kSupplyState = QStringLiteral("1.3.6.1.4.1.9.9.13.1.5.1.3");

const QString kIgmpSnooping = QStringLiteral("1.3.6.1.4.1.9.9.263.1.1");
const QString kIgmpCache = QStringLiteral("1.3.6.1.2.1.85.1.2");

// Octet counters in the interface table are 32 bits wide and restart at 0 after 4294967295;
// differences are reduced modulo this value.
constexpr quint64 kWrap32 = quint64(1) << 32;

// These types stand in for a value when the agent has no such object or the walk ran past its last
// one.
bool isException(const SnmpVarBind &vb)
{
    return vb.type == SnmpDataType::NoSuchObject || vb.type == SnmpDataType::NoSuchInstance
        || vb.type == SnmpDataType::EndOfMibView;
}

// The arcs of `oid` after `root`; nullopt when it is not below root or an arc is not an
// unsigned 32-bit number.
std::optional<QList<quint32>> arcsBelow(const QString &oid, const QString &root)
{
    if (!SnmpCodec::isOidChildOf(oid, root))
        return std::nullopt;
    // Both OIDs lose a leading dot first, so that the length of the root is a valid offset into
    // the other text.
    QString o = oid.startsWith(QLatin1Char('.')) ? oid.mid(1) : oid;
    QString r = root.startsWith(QLatin1Char('.')) ? root.mid(1) : root;
    QList<quint32> arcs;
    if (o.size() == r.size())
        return arcs;
    // The extra 1 skips the dot after the root. With kIfEntry as root, 1.3.6.1.2.1.2.2.1.10.3
    // leaves "10.3" and gives the arcs 10 and 3.
    const QStringList pieces = o.mid(r.size() + 1).split(QLatin1Char('.'));
    for (const QString &p : pieces) {
        bool ok = false;
        // Conversion fails on an empty piece as well as on a number above 4294967295, and one bad
        // arc rejects the whole OID.
        const quint32 v = p.toUInt(&ok);
        if (!ok)
            return std::nullopt;
        arcs.append(v);
    }
    return arcs;
}

// The binding's value as a number, for the integer types; nullopt for anything else.
std::optional<qint64> numberOf(const SnmpVarBind &vb)
{
    switch (vb.type) {
    case SnmpDataType::Integer:
        return qint64(vb.value.toInt());
    case SnmpDataType::Counter32:
    case SnmpDataType::Gauge32:
    case SnmpDataType::TimeTicks:
        return qint64(vb.value.toUInt());
    case SnmpDataType::Counter64: {
        const quint64 v = vb.value.toULongLong();
        // Values beyond the signed range are capped instead of turning negative; unsignedOf()
        // reads Counter64 directly to keep the full range.
        return v > quint64(LLONG_MAX) ? LLONG_MAX : qint64(v);
    }
    default:
        return std::nullopt;
    }
}

// A number that does not convert gives 0, as the table rows expect.
int intOf(const SnmpVarBind &vb)
{
    const qint64 v = numberOf(vb).value_or(0);
    // Clamping keeps a large unsigned value from wrapping to a negative int: a Gauge32 of
    // 4000000000 becomes 2147483647.
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// Reads a count without a sign. Negative integers and types that are not numeric both give 0.
quint64 unsignedOf(const SnmpVarBind &vb)
{
    if (vb.type == SnmpDataType::Counter64)
        return vb.value.toULongLong();
    const qint64 v = numberOf(vb).value_or(0);
    return v < 0 ? 0 : quint64(v);
}

// How bad a state is, for the Power Supply and Cooling summaries: absent units count
// least, so "Not Present" shows only when every unit is absent.
int severity(int state)
{
    // The results are ranks for comparison only, not states. Unknown numbers rank with Warning,
    // above Normal but below Critical, so an unexpected state is not hidden by healthy units.
    switch (state) {
    case 5: return 0;   // Not Present
    case 1: return 1;   // Normal
    case 3: return 3;   // Critical
    case 4: return 4;   // Shutdown
    case 6: return 5;   // Not Functioning
    default: return 2;  // Warning, and numbers the table does not know
    }
}

// Folds one unit's state into the running worst. The first state is taken whatever its rank, and
// on a tie the earlier one stays. States 5, 1, 3 leave 5, then 1, then 3.
void keepWorst(std::optional<int> &worst, int state)
{
    if (!worst || severity(state) > severity(*worst))
        worst = state;
}

QString chunkStyle(const char *colour)
{
    return QStringLiteral("QProgressBar::chunk { background-color: %1; }")
        .arg(QLatin1String(colour));
}

} // namespace

// ---- System information -------------------------------------------------------------

QString upTimeLabelText(const SnmpVarBind &upTime)
{
    // TimeTicks count hundredths of a second. A value of 0, or one that does not convert, falls
    // back to the binding's own text.
    const quint32 t = upTime.value.toUInt();
    if (t == 0)
        return upTime.valueString();
    const quint32 s = t / 100;
    // 8640000 ticks are one day. For 9000000 ticks s is 90000, which gives "1d 1h 0m"; below a day
    // the leading units that would be zero are dropped.
    if (t >= 8640000)
        return QStringLiteral("%1d %2h %3m").arg(s / 86400).arg((s % 86400) / 3600).arg((s % 3600) / 60);
    if (s < 3600)
        return QStringLiteral("%1m").arg((s % 3600) / 60);
    return QStringLiteral("%1h %2m").arg(s / 3600).arg((s % 3600) / 60);
}

// Fills the labels afresh from the bindings but changes info only where a usable value was found,
// so fields of info without a match keep what an earlier poll put there.
SystemInfoLabels readSystemInfo(const QList<SnmpVarBind> &binds, SwitchInfo &info)
{
    // The patterns are static so that they are compiled once and not on each poll. The model
    // capture runs up to the next comma or closing parenthesis, hence the trimming later.
    static const QRegularExpression modelPattern(
        QStringLiteral("(IE-3300[^,)]*|ESS-?3300[^,)]*|CAT3K[^,)]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression versionPattern(QStringLiteral("Version\\s+([\\d.]+[A-Za-z]*)"));
    static const QRegularExpression unitSerialPattern(
        QStringLiteral("(?:Drovane\\s+)?S/N:\\s*(DRVN-[A-Za-z0-9-]+)"));

    SystemInfoLabels labels;
    for (const SnmpVarBind &vb : binds) {
        // An object the agent does not have carries no value to show.
        if (isException(vb))
            continue;
        const QString oid = vb.oid.startsWith(QLatin1Char('.')) ? vb.oid.mid(1) : vb.oid;
        if (oid == kSysDescr) {
            const QString text = vb.valueString();
            labels.description = text;
            const QRegularExpressionMatch model = modelPattern.match(text);
            // A specific model name wins; the general name is used only when the pattern finds
            // nothing and the description still names the family.
            if (model.hasMatch())
                info.model = model.captured(1).trimmed();
            else if (text.contains(QLatin1String("Catalyst")))
                info.model = QStringLiteral("Catalyst IE3300");
            const QRegularExpressionMatch version = versionPattern.match(text);
            if (version.hasMatch())
                info.iosVersion = version.captured(1);
        } else if (oid == kSysUpTime) {
            const QString text = upTimeLabelText(vb);
            labels.upTime = text;
            info.uptime = text;
        } else if (oid == kSysName) {
            const QString text = vb.valueString();
            labels.name = text;
            info.hostname = text;
        } else if (oid == kSysLocation) {
            const QString text = vb.valueString();
            labels.location = text;
            // The unit serial is looked for inside the location text, and the capture keeps its
            // letter prefix. The label still shows the whole location.
            const QRegularExpressionMatch serial = unitSerialPattern.match(text);
            if (serial.hasMatch())
                info.unitSerial = serial.captured(1);
        } else if (oid == kEntitySerial) {
            const QString serial = vb.valueString().trimmed();
            // An agent may answer with an empty or blank serial; that must not wipe out one
            // already known.
            if (!serial.isEmpty())
                info.serialNumber = serial;
        }
    }
    return labels;
}

// ---- CPU and memory ----------------------------------------------------------------

CpuReading readCpu(const QList<SnmpVarBind> &binds)
{
    CpuReading cpu;
    for (const SnmpVarBind &vb : binds) {
        // Bindings without a number, exceptions included, are skipped so that the field keeps its
        // default instead of being set to 0.
        const std::optional<qint64> n = numberOf(vb);
        if (!n)
            continue;
        if (SnmpCodec::isOidChildOf(vb.oid, kCpu5sec))
            cpu.fiveSec = double(*n);
        else if (SnmpCodec::isOidChildOf(vb.oid, kCpu1min))
            cpu.oneMin = double(*n);
        else if (SnmpCodec::isOidChildOf(vb.oid, kCpu5min))
            cpu.fiveMin = double(*n);
    }
    return cpu;
}

// Takes the used and free counts from their columns. If several rows arrive for one column, the
// last one stands; they are not added up.
MemoryReading readMemory(const QList<SnmpVarBind> &binds)
{
    MemoryReading memory;
    for (const SnmpVarBind &vb : binds) {
        if (!numberOf(vb))
            continue;
        if (SnmpCodec::isOidChildOf(vb.oid, kPoolUsed))
            memory.used = unsignedOf(vb);
        else if (SnmpCodec::isOidChildOf(vb.oid, kPoolFree))
            memory.free = unsignedOf(vb);
    }
    return memory;
}

std::optional<double> memoryPercent(quint64 used, quint64 free)
{
    // Without any counts there is no percentage to give, and the division below would be 0 by 0.
    // Used 300 and free 100 give 75.
    if (used == 0 && free == 0)
        return std::nullopt;
    // In doubles: the sum of two 64-bit counts may not fit 64 bits.
    return double(used) * 100.0 / (double(used) + double(free));
}

// ---- Interfaces ----------------------------------------------------------------------

void applyInterfaceWalk(InterfaceTable &table, const QList<SnmpVarBind> &binds, qint64 nowMs)
{
    QList<int> seen;
    for (const SnmpVarBind &vb : binds) {
        const std::optional<QList<quint32>> arcs = arcsBelow(vb.oid, kIfEntry);
        // Column and ifIndex, nothing else.
        if (!arcs || arcs->size() != 2 || (*arcs)[1] == 0 || (*arcs)[1] > quint32(INT_MAX))
            continue;
        const int ifIndex = int((*arcs)[1]);
        // Indexing creates the entry when an interface is met for the first time, with lastUpdate
        // not yet set.
        InterfaceStats &s = table[ifIndex];
        if (!seen.contains(ifIndex))
            seen.append(ifIndex);
        // Seconds since this interface was last updated, or 0 if it never was. The rate branches
        // need a positive value, which also covers a clock that stood still or went back.
        const double elapsed = s.lastUpdate > 0 ? (nowMs - s.lastUpdate) / 1000.0 : 0.0;
        switch ((*arcs)[0]) {
        case 2:
            s.description = vb.value.toString();
            break;
        case 7:
            s.adminStatus = intOf(vb);
            break;
        case 8:
            s.operStatus = intOf(vb);
            break;
        case 10: {
            const quint64 v = unsignedOf(vb);
            // The unsigned difference modulo 2^32 stays right across one counter wrap: from
            // 4294967000 to 704 it is 1000 octets, which over 10 seconds is 800 bits per second.
            // Without an earlier non-zero count the rate is left as it was, and the new count
            // becomes the baseline.
            if (s.lastUpdate > 0 && s.inOctets != 0 && elapsed > 0)
                s.inRate = double((v - s.inOctets) % kWrap32) * 8.0 / elapsed;
            s.inOctets = v;
            break;
        }
        case 16: {
            const quint64 v = unsignedOf(vb);
            if (s.lastUpdate > 0 && s.outOctets != 0 && elapsed > 0)
                s.outRate = double((v - s.outOctets) % kWrap32) * 8.0 / elapsed;
            s.outOctets = v;
            break;
        }
        default:
            break;
        }
    }
    // The stamp is set only after the loop, because an interface's columns arrive as separate
    // bindings and must all measure against the previous walk. Set earlier, elapsed would be 0 for
    // the counters that follow.
    for (int ifIndex : std::as_const(seen))
        table[ifIndex].lastUpdate = nowMs;
}

void applyErrDisableWalk(InterfaceTable &table, const QList<SnmpVarBind> &binds)
{
    // Flags are cleared first, since an interface that has recovered is simply absent from the
    // walk. An empty list therefore clears them all.
    for (InterfaceStats &s : table)
        s.errDisabled = false;
    for (const SnmpVarBind &vb : binds) {
        // Indexed by ifIndex and VLAN; the ifIndex is the next-to-last arc.
        const std::optional<QList<quint32>> arcs = arcsBelow(vb.oid, kErrDisableEntry);
        if (!arcs || arcs->size() < 3)
            continue;
        // Counting from the end makes the column arc irrelevant: arcs 2, 10101, 0 give ifIndex
        // 10101 with VLAN 0.
        const quint32 ifIndex = arcs->at(arcs->size() - 2);
        if (ifIndex > quint32(INT_MAX))
            continue;
        // A lookup that does not insert, so an unknown ifIndex leaves no empty entry in the table.
        auto it = table.find(int(ifIndex));
        if (it != table.end())
            it->errDisabled = true;
    }
}

int ciscoIfDescrToPortIndex(const QString &description)
{
    return panelPortForInterface(description);
}

// Builds the port states for the panel from the interface table. Entries without a description,
// logical interfaces and names that map to port 0 are left out.
PanelDrive panelDrive(const InterfaceTable &table)
{
    PanelDrive drive;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const InterfaceStats &s = it.value();
        if (s.description.isEmpty() || s.description.startsWith(QLatin1String("Null"))
            || s.description.startsWith(QLatin1String("Vlan"))
            || s.description.startsWith(QLatin1String("Loopback")))
            continue;
        const int port = ciscoIfDescrToPortIndex(s.description);
        if (port == 0)
            continue;
        PanelPortState state;
        state.port = port;
        // The order decides the status: the error flag outranks an administrative shutdown, which
        // outranks the link state. A port with adminStatus 2 is shown as Disabled whatever its
        // operStatus.
        if (s.errDisabled)
            state.status = PortStatus::Error;
        else if (s.adminStatus == 2)
            state.status = PortStatus::Disabled;
        else if (s.operStatus == 1)
            state.status = PortStatus::Connected;
        else
            state.status = PortStatus::Down;
        // Directions are seen from the switch: octets going out are transmitted, octets coming in
        // are received.
        state.txBytes = s.outOctets;
        state.rxBytes = s.inOctets;
        drive.ports.append(state);
        // Counts by link state alone, independently of the status chosen above.
        if (s.operStatus == 1)
            ++drive.activePorts;
    }
    return drive;
}

RateTotals totalRates(const InterfaceTable &table)
{
    RateTotals totals;
    for (const InterfaceStats &s : table) {
        // An interface that is not up may still hold a rate from an earlier walk, so it is left
        // out of the sum. Unlike in panelDrive(), logical interfaces that are up do count.
        if (s.operStatus != 1)
            continue;
        totals.in += s.inRate;
        totals.out += s.outRate;
    }
    return totals;
}

// ---- Environment -------------------------------------------------------------------

QString envMonStateText(int state)
{
    switch (state) {
    case 1: return QStringLiteral("Normal");
    case 2: return QStringLiteral("Warning");
    case 3: return QStringLiteral("Critical");
    case 4: return QStringLiteral("Shutdown");
    case 5: return QStringLiteral("Not Present");
    case 6: return QStringLiteral("Not Functioning");
    // An unknown state is shown as its bare number.
    default: return QString::number(state);
    }
}

// Makes a row for each binding under the environment root and, in the same pass, gathers the
// temperature and the worst supply and fan states for the summaries.
EnvironmentReading readEnvironment(const QList<SnmpVarBind> &binds)
{
    EnvironmentReading reading;
    std::optional<int> worstSupply;
    std::optional<int> worstFan;
    for (const SnmpVarBind &vb : binds) {
        if (!SnmpCodec::isOidChildOf(vb.oid, kEnvMon))
            continue;
        EnvironmentRow row;
        row.sensor = SnmpClient::oidToName(vb.oid);
        row.type = vb.typeString();
        row.value = vb.valueString();
        // Stays for bindings that are not state columns, such as descriptions and measured values.
        row.status = QStringLiteral("OK");
        const bool supply = SnmpCodec::isOidChildOf(vb.oid, kSupplyState);
        const bool fan = SnmpCodec::isOidChildOf(vb.oid, kFanState);
        if (supply || fan || SnmpCodec::isOidChildOf(vb.oid, kTemperatureState)
            || SnmpCodec::isOidChildOf(vb.oid, kVoltageState)) {
            // Voltage and temperature states affect only their own row; supply and fan states also
            // feed a summary. A state that is not a number reads as 0, and its row shows "0".
            const int state = intOf(vb);
            row.status = envMonStateText(state);
            if (supply)
                keepWorst(worstSupply, state);
            if (fan)
                keepWorst(worstFan, state);
        } else if (SnmpCodec::isOidChildOf(vb.oid, kTemperatureValue)) {
            // The last numeric temperature in the list is the one reported when there are several
            // sensors.
            if (const std::optional<qint64> n = numberOf(vb))
                reading.temperature = int(std::clamp<qint64>(*n, INT_MIN, INT_MAX));
        }
        reading.rows.append(row);
    }
    // Without any supply or fan state the summary text keeps its default.
    if (worstSupply)
        reading.powerStatus = envMonStateText(*worstSupply);
    if (worstFan)
        reading.coolingStatus = envMonStateText(*worstFan);
    return reading;
}

// ---- Multicast -----------------------------------------------------------------------

IgmpSnoopingReading readIgmpSnooping(const QList<SnmpVarBind> &binds)
{
    IgmpSnoopingReading reading;
    // A walk delivers the table column by column, so the values of one VLAN are spread over the
    // list and are collected here by VLAN number.
    QMap<int, VlanSnoopInfo> vlans;
    for (const SnmpVarBind &vb : binds) {
        const std::optional<QList<quint32>> arcs = arcsBelow(vb.oid, kIgmpSnooping);
        if (!arcs || arcs->size() < 2)
            continue;
        // Arcs starting 1, 1 belong to the global switch; 1 means enabled and other numbers mean
        // not enabled.
        if ((*arcs)[0] == 1 && (*arcs)[1] == 1) {
            reading.globalEnabled = intOf(vb) == 1;
            continue;
        }
        // The per-VLAN table: entry, column, VLAN.
        if (arcs->size() != 4 || (*arcs)[0] != 2 || (*arcs)[1] != 1)
            continue;
        // For example, the arcs 2, 1, 4, 10 are column 4 of VLAN 10.
        const quint32 vlan = (*arcs)[3];
        if (vlan < 1 || vlan > quint32(INT_MAX))
            continue;
        auto it = vlans.find(int(vlan));
        if (it == vlans.end()) {
            VlanSnoopInfo fresh;
            fresh.vlanId = int(vlan);
            it = vlans.insert(int(vlan), fresh);
        }
        switch ((*arcs)[2]) {
        case 1:
            it->snoopingEnabled = intOf(vb) == 1;
            break;
        case 4:
            it->querierAddress = vb.valueString();
            it->querierActive = !it->querierAddress.isEmpty()
                && it->querierAddress != QLatin1String("0.0.0.0");
            break;
        case 7:
            it->igmpVersion = intOf(vb);
            break;
        default:
            break;
        }
    }
    // The map hands out its values in ascending VLAN order.
    reading.vlans = vlans.values();
    // The message about missing data appears only when the walk returned nothing; bindings without
    // a VLAN row give "0 VLAN(s) monitored".
    if (!reading.vlans.isEmpty() || !binds.isEmpty())
        reading.statusText = QStringLiteral("IGMP snooping: %1 VLAN(s) monitored").arg(reading.vlans.size());
    else
        reading.statusText = QStringLiteral("No IGMP snooping data available (MIB may not be supported)");
    return reading;
}

// Keeps "not reported" apart from "disabled". The coloured states are HTML, so the text has to be
// shown as rich text.
QString igmpGlobalText(const std::optional<bool> &enabled)
{
    if (!enabled)
        return QStringLiteral("Global IGMP Snooping: Unknown");
    return QStringLiteral("Global IGMP Snooping: %1")
        .arg(*enabled ? QStringLiteral("<span style='color:#2ecc71;'>Enabled</span>")
                      : QStringLiteral("<span style='color:#e74c3c;'>Disabled</span>"));
}

IgmpCacheReading readIgmpCache(const QList<SnmpVarBind> &binds)
{
    IgmpCacheReading reading;
    // The columns of one membership arrive in separate bindings and are joined here under a key
    // made from its index.
    QMap<QString, McastEntry> entries;
    for (const SnmpVarBind &vb : binds) {
        // Entry, column, the four octets of the group address, the ifIndex.
        const std::optional<QList<quint32>> arcs = arcsBelow(vb.oid, kIgmpCache);
        if (!arcs || arcs->size() != 7 || (*arcs)[0] != 1)
            continue;
        // Rejects index parts that cannot be an address octet or do not fit an int.
        if ((*arcs)[2] > 255 || (*arcs)[3] > 255 || (*arcs)[4] > 255 || (*arcs)[5] > 255
            || (*arcs)[6] > quint32(INT_MAX))
            continue;
        const QString group = QStringLiteral("%1.%2.%3.%4")
                                  .arg((*arcs)[2]).arg((*arcs)[3]).arg((*arcs)[4]).arg((*arcs)[5]);
        const int ifIndex = int((*arcs)[6]);
        // The interface is part of the key, so a group joined on two interfaces gives two entries.
        // Arcs 1, 5, 239, 1, 2, 3, 10 are column 5 of the key "239.1.2.3.10".
        const QString key = group + QLatin1Char('.') + QString::number(ifIndex);
        auto it = entries.find(key);
        if (it == entries.end())
            it = entries.insert(key, McastEntry{ group, ifIndex, QString(), 0 });
        if ((*arcs)[1] == 4)
            it->reporter = vb.valueString();
        else if ((*arcs)[1] == 5)
            it->lastReported = vb.value.toUInt();
    }
    reading.entries = entries.values();
    reading.statusText = reading.entries.isEmpty()
        ? QStringLiteral("No active multicast groups detected")
        : QStringLiteral("%1 multicast group(s) active").arg(reading.entries.size());
    return reading;
}

// Gives the cells in the order group, interface, reporter, last report. The interface name comes
// from the table filled by the interface walk; until that has a description, the ifIndex is shown.
QStringList igmpCacheCells(const McastEntry &entry, const InterfaceTable &interfaces)
{
    const auto it = interfaces.constFind(entry.ifIndex);
    const QString where = it != interfaces.constEnd() && !it->description.isEmpty()
        ? it->description
        : QString::number(entry.ifIndex);
    return { entry.groupAddress, where, entry.reporter,
             entry.lastReported == 0 ? QStringLiteral("-") : formatUptime(entry.lastReported) };
}

// ---- Texts and colours ---------------------------------------------------------------

QString formatUptime(quint32 ticks)
{
    // Ticks are hundredths of a second: 8647300 gives 86473 seconds and so "1d 0h 1m 13s". Unlike
    // in upTimeLabelText(), zero units are kept.
    const quint32 s = ticks / 100;
    return QStringLiteral("%1d %2h %3m %4s")
        .arg(s / 86400)
        .arg((s % 86400) / 3600)
        .arg((s % 3600) / 60)
        .arg(s % 60);
}

QString cpuDetailText(const CpuReading &cpu)
{
    return QStringLiteral("5s: %1%  1m: %2%  5m: %3%")
        .arg(cpu.fiveSec, 0, 'f', 1)
        .arg(cpu.oneMin, 0, 'f', 1)
        .arg(cpu.fiveMin, 0, 'f', 1);
}

QString memoryDetailText(quint64 used, quint64 free)
{
    return QStringLiteral("Used: %1  Free: %2").arg(formatBytes(used), formatBytes(free));
}

// The limits are exclusive and tested from the top down: 80 is still orange, and anything above it
// is red. The memory and temperature styles work the same way with their own limits.
QString cpuBarStyle(double percent)
{
    if (percent > 80)
        return chunkStyle("#e74c3c");
    if (percent > 60)
        return chunkStyle("#f39c12");
    return chunkStyle("#27ae60");
}

QString memoryBarStyle(double percent)
{
    if (percent > 90)
        return chunkStyle("#e74c3c");
    if (percent > 75)
        return chunkStyle("#f39c12");
    return chunkStyle("#3498db");
}

QString temperatureBarStyle(double celsius)
{
    if (celsius > 70)
        return chunkStyle("#e74c3c");
    if (celsius > 55)
        return chunkStyle("#f39c12");
    return chunkStyle("#27ae60");
}

} // namespace SnmpReadings
