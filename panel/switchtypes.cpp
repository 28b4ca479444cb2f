/*
 * Answers questions about panel ports from one constant table whose index is the port number minus
 * 1. Two maps keyed by short interface name are derived from it on first use, one giving the port
 * number and one giving label and connector. Names of differing length are folded to the short
 * form before the port lookup, while the label lookup expects the short form already. Apart from
 * these maps and a compiled pattern, which do not change once built, the functions keep no state.
 */
#include "switchtypes.h"

#include <algorithm>

#include <QRegularExpression>

namespace {

// Plain character pointers let the whole table be a compile-time constant; the lookups turn them
// into QString when needed.
struct PanelSlot
{
    const char *label;
    const char *connector;
    const char *shortName; // nullptr: not wired
};

// Index = port number - 1.
constexpr PanelSlot kPanelSlots[kPanelPortCount] = {
    {"P1", "J2", "Gi1/8"},   {"P2", "J2", "Gi1/4"},   {"P3", "J2", nullptr},
    {"P4", "J2", "Gi1/6"},   {"P5", "J2", "Gi2/3"},   {"P6", "J2", "Gi2/7"},
    {"P7", "J2", "Gi1/7"},   {"P8", "J2", "Gi1/9"},   {"P9", "J2", "Gi2/4"},
    {"P10", "J2", "Gi2/1"},  {"P11", "J2", "Gi1/10"}, {"P12", "J2", "Gi1/3"},
    {"P13", "J3", "Gi2/6"},  {"P14", "J3", "Gi2/12"}, {"P15", "J3", "Gi2/2"},
    {"P16", "J3", "Gi2/8"},  {"P17", "J3", "Gi2/5"},  {"P18", "J3", "Gi2/10"},
    {"P19", "J3", "Gi2/13"}, {"P20", "J3", "Gi2/9"},  {"P21", "J3", "Gi2/11"},
    {"P22", "J3", "Gi2/16"}, {"P23", "J3", "Gi2/15"}, {"P24", "J3", "Gi2/14"},
    {"SFP1 i-BTN", "J4", "Gi1/5"}, {"SFP2 10Gig", "J4", "Te1/1"}, {"SFP3 10Gig", "J4", "Te1/2"},
};

// The conversions below cut off as many characters as these constants are long, so prefix and cut
// always agree.
const QString kGigabit = QStringLiteral("GigabitEthernet");
const QString kTenGigabit = QStringLiteral("TenGigabitEthernet");
const QString kFast = QStringLiteral("FastEthernet");

// The local static is filled on the first call and shared afterwards. Index 0 gives "Gi1/8" the
// value 1 and index 26 gives "Te1/2" the value 27; the slot without a short name is left out,
// which is why no lookup can yield it.
const QMap<QString, int> &shortNameToPort()
{
    static const QMap<QString, int> table = [] {
        QMap<QString, int> t;
        for (int i = 0; i < kPanelPortCount; ++i) {
            if (kPanelSlots[i].shortName)
                t.insert(QString::fromLatin1(kPanelSlots[i].shortName), i + 1);
        }
        return t;
    }();
    return table;
}

} // namespace

const QMap<QString, DrovanePortMapping> &getDrovanePortMappings()
{
    // The static keeps the returned reference valid for later use. Keys are ordered as text, so
    // "Gi1/10" comes before "Gi1/3".
    static const QMap<QString, DrovanePortMapping> table = [] {
        QMap<QString, DrovanePortMapping> t;
        for (const PanelSlot &s : kPanelSlots) {
            if (!s.shortName)
                continue;
            const QString key = QString::fromLatin1(s.shortName);
            t.insert(key, DrovanePortMapping{key, QString::fromLatin1(s.label),
                                             QString::fromLatin1(s.connector)});
        }
        return t;
    }();
    return table;
}

// A full name such as "GigabitEthernet1/8" is not a key, so convert it first. The fallback row
// keeps the requested name, so a caller can still display it.
DrovanePortMapping getDrovaneMapping(const QString &ciscoPort)
{
    const auto &table = getDrovanePortMappings();
    const auto it = table.constFind(ciscoPort);
    if (it != table.constEnd())
        return it.value();
    return DrovanePortMapping{ciscoPort, QStringLiteral("Unknown"), QStringLiteral("N/A")};
}

QString formatBytes(quint64 bytes)
{
    constexpr quint64 kKi = 1ull << 10;
    constexpr quint64 kMi = 1ull << 20;
    constexpr quint64 kGi = 1ull << 30;
    // The limits are exclusive: 1023 stays "1023 B", while 1024 already becomes "1.0 KB".
    if (bytes < kKi)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < kMi)
        return QStringLiteral("%1 KB").arg(double(bytes) / double(kKi), 0, 'f', 1);
    if (bytes < kGi)
        return QStringLiteral("%1 MB").arg(double(bytes) / double(kMi), 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(double(bytes) / double(kGi), 0, 'f', 2);
}

QString panelPortShortName(int portNumber)
{
    // The range check must come before the table access, which uses portNumber - 1 as its index.
    if (portNumber < 1 || portNumber > kPanelPortCount)
        return QString();
    const char *name = kPanelSlots[portNumber - 1].shortName;
    return name ? QString::fromLatin1(name) : QString();
}

QString shortInterfaceName(const QString &fullName)
{
    // TenGigabitEthernet does not start with GigabitEthernet, so the order is free.
    if (fullName.startsWith(kGigabit))
        return QStringLiteral("Gi") + fullName.mid(kGigabit.size());
    if (fullName.startsWith(kTenGigabit))
        return QStringLiteral("Te") + fullName.mid(kTenGigabit.size());
    return fullName;
}

QString fullInterfaceName(const QString &shortName)
{
    // A full name also starts with "Gi". Without the second test "GigabitEthernet1/8" would turn
    // into "GigabitEthernetgabitEthernet1/8".
    if (shortName.startsWith(QLatin1String("Gi")) && !shortName.startsWith(kGigabit))
        return kGigabit + shortName.mid(2);
    if (shortName.startsWith(QLatin1String("Te")) && !shortName.startsWith(kTenGigabit))
        return kTenGigabit + shortName.mid(2);
    return shortName;
}

// The prefix is swapped first because the pattern below knows only the two-letter forms.
// "GigabitEthernet1/0/8" becomes "Gi1/0/8", the groups capture "Gi1" and "8", and the result is
// "Gi1/8". A two-level name does not match and keeps its numbers.
QString foldInterfaceName(const QString &name)
{
    QString s = name.trimmed();
    if (s.startsWith(kTenGigabit))
        s = QStringLiteral("Te") + s.mid(kTenGigabit.size());
    else if (s.startsWith(kGigabit))
        s = QStringLiteral("Gi") + s.mid(kGigabit.size());
    else if (s.startsWith(kFast))
        s = QStringLiteral("Fa") + s.mid(kFast.size());

    static const QRegularExpression threeLevel(
        QStringLiteral("^((?:Gi|Te|Fa)\\d+)/\\d+/(\\d+)$"));
    const QRegularExpressionMatch m = threeLevel.match(s);
    if (m.hasMatch())
        s = m.captured(1) + QLatin1Char('/') + m.captured(2);
    return s;
}

// A name that folds well but is not on the panel, such as "Fa1/8", gets the default 0, and so does
// an empty one.
int panelPortForInterface(const QString &name)
{
    return shortNameToPort().value(foldInterfaceName(name), 0);
}

PortConfig panelPortRecord(int portNumber)
{
    PortConfig c;
    if (portNumber < 1 || portNumber > kPanelPortCount)
        return c;
    const PanelSlot &s = kPanelSlots[portNumber - 1];
    // Ports 25 to 27 are cages. Port 25 becomes Sfp with speed code 2, ports 26 and 27 become
    // SfpPlus with code 3, and the copper ports get code 4.
    const bool sfpCage = portNumber > 24;
    c.portNumber = portNumber;
    c.type = portNumber == 25 ? PortType::Sfp : (sfpCage ? PortType::SfpPlus : PortType::Copper);
    c.vlan = QStringLiteral("1");
    c.panelLabel = QString::fromLatin1(s.label);
    c.connector = QString::fromLatin1(s.connector);
    // Label and connector are already set, so the unwired port can still be drawn. Returning here
    // keeps the null short name away from the interface name below and leaves isLan false.
    if (!s.shortName) {
        c.status = PortStatus::Disabled;
        c.speed = 4;
        c.mode = QStringLiteral("access");
        c.interfaceName = QStringLiteral("Not Available");
        c.notConnected = true;
        return c;
    }
    c.status = PortStatus::Down;
    c.interfaceName = fullInterfaceName(QString::fromLatin1(s.shortName));
    if (sfpCage) {
        c.speed = c.type == PortType::Sfp ? 2 : 3;
        c.mode = QStringLiteral("trunk");
    } else {
        c.speed = 4;
        c.mode = QStringLiteral("access");
        c.isLan = true;
    }
    return c;
}

QString portStatusWord(PortStatus status)
{
    // There is no default case, so a compiler can warn when a new status lacks a word. Unknown and
    // values outside the enum both reach the final return.
    switch (status) {
    case PortStatus::Down: return QStringLiteral("Down");
    case PortStatus::Up: return QStringLiteral("Up");
    case PortStatus::Connected: return QStringLiteral("Connected");
    case PortStatus::Error: return QStringLiteral("Error");
    case PortStatus::Disabled: return QStringLiteral("Disabled");
    case PortStatus::Unknown: break;
    }
    return QStringLiteral("Unknown");
}

QString portSpeedWord(int speedCode)
{
    switch (speedCode) {
    case 0: return QStringLiteral("10 Mbps");
    case 1: return QStringLiteral("100 Mbps");
    case 2: return QStringLiteral("1 Gbps");
    case 3: return QStringLiteral("10 Gbps");
    // Covers code 4 as well as any other number, negative ones included.
    default: return QStringLiteral("Auto");
    }
}

// A port in state Up is not counted; only Connected is.
int connectedPortCount(const QList<PortConfig> &ports)
{
    return int(std::count_if(ports.begin(), ports.end(),
                             [](const PortConfig &p) { return p.status == PortStatus::Connected; }));
}
