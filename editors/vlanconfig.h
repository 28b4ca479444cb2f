#pragma once
// The VLAN editor's records and texts, without widgets: the example VLANs, the whole VLAN
// configuration, the trunk block of one port and the port lists of one VLAN.

#include <QList>
#include <QString>
#include <QStringList>

struct VlanInfo
{
    int id = 0;
    QString name;
    QString status;        // "active" for every VLAN the editor holds
    QStringList ports;     // short interface names, in the order they were added
    QString description;   // only a comment line in the generated text
};

// The six example VLANs the editor opens with (1, 10, 20, 30, 99, 100).
QList<VlanInfo> exampleVlans();

// Index of the first record with this id, or -1.
int indexOfVlan(const QList<VlanInfo> &vlans, int id);

// The name a VLAN created without one gets: "VLAN<id>".
QString defaultVlanName(int id);

// The editor port list without the record's ports, in the list's order.
QStringList availablePorts(const VlanInfo &vlan);

// The whole VLAN configuration: header comments, a "vlan" block for every VLAN but 1, an
// access block per member port (VLAN 1's included) in record order, "end". Lines end in "\n".
QString generateVlanConfig(const QList<VlanInfo> &vlans);

// The interface block of Apply Trunk Configuration. mode is the lower-cased mode text
// ("trunk", "access", "dynamic auto", "dynamic desirable"); only "trunk" adds the
// encapsulation, allowed-VLAN (unless allowedVlans is exactly "all") and native lines.
QStringList trunkBlock(const QString &port, const QString &mode, const QString &allowedVlans,
                       int nativeVlan);

// What Refresh asks the switch: "show vlan brief", "show interfaces trunk".
QStringList vlanRefreshCommands();
