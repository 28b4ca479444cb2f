#pragma once
// The VLAN and IGMP-snooping models of the NETCONF tab without widgets: the readers of the
// two kinds of reply and what the VLAN, IGMP VLAN and multicast group tables show.

#include "netconftypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace netconf {

// "vlan-list" (and "Vlan") entries with a number above 0, in document order; reading stops
// at the first reader error with the entries finished so far.
QList<NetconfVlanConfig> parseVlans(const QString &xml);
QStringList vlanRow(const NetconfVlanConfig &vlan);
QString vlansLoadedText(int count);

struct VlanIgmpInfo
{
    int vlanId = 0;
    bool enabled = true;
    bool immediateLeave = false;
    int querierInterval = 0;
};

struct McastGroup
{
    QString groupAddress;
    int vlan = 0;
    QString type = QStringLiteral("IGMP");
    QStringList ports;
};

struct MulticastData
{
    QList<VlanIgmpInfo> entries;
    QList<McastGroup> groups;
    // A snooping element under igmp: global snooping is configured on.
    bool snoopingElement = false;
};
MulticastData parseMulticast(const QString &xml);

// What the Multicast page shows for one reply. Without vlan-config entries, one default
// entry per known VLAN.
struct IgmpVlanRow
{
    QStringList cells;
    QString snoopingColour; // text colour of the "Snooping" cell
};
struct MulticastDisplay
{
    QList<IgmpVlanRow> vlanRows;
    QList<QStringList> groupRows;
    QString statusText;
};
MulticastDisplay multicastDisplay(const MulticastData &data, const QList<NetconfVlanConfig> &vlans);

} // namespace netconf
