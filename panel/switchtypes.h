#pragma once
// Switch and port records and the front-panel numbering of the Drovane unit; no widgets here.
// Every component that turns an interface name into a panel port uses the functions below.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// Stored as a plain int; values 0 to 5.
enum class PortStatus : int { Down = 0, Up = 1, Connected = 2, Error = 3, Disabled = 4, Unknown = 5 };

// Stored as a plain int; values 0 to 2.
enum class PortType : int { Copper = 0, Sfp = 1, SfpPlus = 2 };

// One front-panel port. A value-initialised record is all zero, empty and false
// (status Down, type Copper, speed code 0).
struct PortConfig
{
    int portNumber = 0;
    PortType type = PortType::Copper;
    PortStatus status = PortStatus::Down;
    int speed = 0; // 0 10M, 1 100M, 2 1G, 3 10G, 4 (or anything else) automatic
    QString vlan;
    QString mode; // "access", "trunk" or "routed"
    QString interfaceName; // full IOS name, "Not Available" for the unwired port
    QString panelLabel;
    QString connector; // "J2", "J3" or "J4"
    bool poeEnabled = false;
    quint64 txBytes = 0;
    quint64 rxBytes = 0;
    bool isWan = false;
    bool isLan = false;
    bool notConnected = false;
};

// The switch's identity and health. Empty texts and negative measurements mean "not read".
struct SwitchInfo
{
    QString hostname;
    QString model;
    QString serialNumber;
    QString unitSerial;
    QString iosVersion;
    QString uptime;
    QString managementIp;
    QString defaultGateway;
    double cpuUsage = -1.0;
    double memoryUsage = -1.0;
    double temperature = -1.0;
    QString powerStatus;
    int totalPorts = 27;
    int activePorts = 0;
};

// One row of the front-panel mapping table.
struct DrovanePortMapping
{
    QString ciscoPort; // short IOS name, the key ("Gi2/11", "Te1/1")
    QString panelLabel;
    QString connector;
};

Q_DECLARE_METATYPE(PortStatus)
Q_DECLARE_METATYPE(PortType)
Q_DECLARE_METATYPE(PortConfig)
Q_DECLARE_METATYPE(SwitchInfo)

// Front-panel numbering: ports 1 to 12 on J2, 13 to 24 on J3, 25 to 27 on J4; port 3 is not wired.
constexpr int kPanelPortCount = 27;
constexpr int kUnwiredPanelPort = 3;

// The 26 wired interfaces keyed by short name, in key order. Built once, never changed.
const QMap<QString, DrovanePortMapping> &getDrovanePortMappings();

// The row whose key equals ciscoPort exactly; otherwise {ciscoPort, "Unknown", "N/A"}.
DrovanePortMapping getDrovaneMapping(const QString &ciscoPort);

// Byte count in binary units: "512 B", "1.5 KB", "3.0 MB", "1.25 GB".
QString formatBytes(quint64 bytes);

// Short IOS name of panel port 1 to 27 ("Gi1/8" for 1, "Te1/2" for 27); empty for port 3
// and for numbers outside the panel.
QString panelPortShortName(int portNumber);

// Prefix swap only: "GigabitEthernet1/8" -> "Gi1/8", "TenGigabitEthernet1/1" -> "Te1/1";
// any other text is returned unchanged. Case-sensitive.
QString shortInterfaceName(const QString &fullName);

// The reverse: "Gi1/8" -> "GigabitEthernet1/8", "Te1/1" -> "TenGigabitEthernet1/1";
// any other text unchanged.
QString fullInterfaceName(const QString &shortName);

// Folds a full or short interface name to the short form: trims, swaps the prefix
// (TenGigabitEthernet, GigabitEthernet, FastEthernet) and drops the middle of a
// three-level name, so "GigabitEthernet1/8", "Gi1/8" and "Gi1/0/8" all give "Gi1/8".
// Other text comes back trimmed but otherwise unchanged. Case-sensitive.
QString foldInterfaceName(const QString &name);

// Panel port (1 to 27) of an interface name in any form foldInterfaceName accepts;
// 0 for none. Port 3 is never a result.
int panelPortForInterface(const QString &name);

// The record the panel stores for a port when it is built; a value-initialised
// record for numbers outside 1 to 27.
PortConfig panelPortRecord(int portNumber);

// The ports that count as active on the panel: those in Connected.
int connectedPortCount(const QList<PortConfig> &ports);

// Words the panel shows for a status and a speed code.
QString portStatusWord(PortStatus status);
QString portSpeedWord(int speedCode);
