#pragma once
// The spanning-tree editor's records and texts, without widgets: the example instances, the
// global configuration text, the port block, the root lines and the table's colours, symbols
// and guard names.

#include <QList>
#include <QString>
#include <QStringList>

struct StpPortInfo
{
    QString port;       // short interface name
    QString role;       // "Root", "Desg", "Altn", "Back"
    QString state;      // "FWD", "BLK", "LRN", "LIS", "DIS"
    int cost = 0;
    int priority = 0;
    QString linkType;   // "P2p", "P2p Edge"
    bool bpduGuard = false;
    bool rootGuard = false;
    bool loopGuard = false;
    bool portFast = false;
};

struct StpInstance
{
    int vlanId = 0;
    QString bridgeId;       // "32769.001a.2b3c.4d5e"
    QString rootBridgeId;
    int rootCost = 0;
    QString rootPort;       // empty when this switch is the root
    int bridgePriority = 0;
    QList<StpPortInfo> ports;
};

// The three example instances (VLAN 1, 10, 20) with their ports.
QList<StpInstance> exampleStpInstances();

// "This Bridge:" of an instance: "<bridge ID> (priority <n>)".
QString stpBridgeText(const StpInstance &instance);

// What the Global Settings and STP Status tabs hold; the defaults are the dialog's start values.
struct StpGlobalSettings
{
    QString mode = QStringLiteral("rapid-pvst");
    bool backboneFast = false;
    bool uplinkFast = false;
    bool etherChannelGuard = true;
    bool loopGuardDefault = false;
    bool bpduGuardDefault = false;
    int helloTime = 2;
    int maxAge = 20;
    int forwardDelay = 15;
};

// The global configuration text; a feature that is off and a timer at its default give no
// line (there is no "no" form). Every line ends in "\n".
QString generateStpConfig(const StpGlobalSettings &settings);

// The lines of that text Apply Global Settings writes: every one not beginning with "!".
QStringList stpGlobalCommands(const QString &configText);

struct StpPortSettings
{
    QString port;
    int priority = 128;
    int cost = 4;
    bool portFast = false;
    bool bpduGuard = false;
    bool bpduFilter = false;
    bool rootGuard = false;
    bool loopGuard = false;
};

// "interface <port>" and six settings lines; root guard wins over loop guard.
QStringList stpPortBlock(const StpPortSettings &settings);

// "configure terminal", "spanning-tree vlan <vlan> root primary|secondary", "end".
QStringList stpRootCommands(int vlan, bool primary);

// What Refresh asks the switch: "show spanning-tree", "show spanning-tree summary".
QStringList stpRefreshCommands();

// Colour name of a state text ("#ffffff" for an unknown one) and symbol of a role (⚪ for an
// unknown one); exact, case-sensitive.
QString stpStateColor(const QString &state);
QString stpRoleIcon(const QString &role);

// The guards that are on, in the order BPDU, Root, Loop, PortFast, joined by ", ".
QString stpGuardText(const StpPortInfo &port);
