#pragma once
// The interface model of the NETCONF tab without widgets: the records read from the native
// interface configuration, the link state folded in from ietf-interfaces, the panel
// numbering (the panel's own table), and what the interface table and the panel show.

#include "netconftypes.h"
#include "panel/switchtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace netconf {

// One RPC log line: level ("INFO", "WARN") and text.
struct LogLine
{
    QString level;
    QString text;
};

// A solid background; `set` false leaves the table's own alternating colours.
struct RowColour
{
    bool set = false;
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RowColour &o) const
    {
        return set == o.set && (!set || (red == o.red && green == o.green && blue == o.blue));
    }
};

// Panel port of an exact short name ("Gi1/8" -> 1), looked up in the panel's table without
// folding; -1 when the name is not one of the unit's 26 interfaces.
int netconfIfNameToPortIndex(const QString &shortName);
// Label for the interface table: the panel label and connector ("P24 (J3)") for ports 1 to
// 24, the table's own SFP labels ("SFP2 10G (J4)") for 25 to 27; empty for any other name.
QString netconfIfNameToDrovane(const QString &shortName);

// Records of the native interface configuration, in document order. A "GigabitEthernet" or
// "TenGigabitEthernet" element anywhere starts a record; a record whose element did not end
// (reader error, broken XML) is dropped, finished ones are kept.
QList<NetconfInterfaceConfig> parseInterfaceRecords(const QString &xml);

struct OperStatusMerge
{
    int records = 0;
    int matched = 0;
};
// Folds the ietf-interfaces oper-status and admin-status entries into the records (names
// folded with foldInterfaceName): operStatus set, admin "down" sets shutdown, "up" never
// clears it. Records the reply does not mention keep their state.
OperStatusMerge mergeOperStatus(QList<NetconfInterfaceConfig> &records, const QString &xml);
LogLine mergeStartLine(int records);
LogLine mergeResultLine(const OperStatusMerge &merge);

// An interface edit whose commit returned ok, with what it sent.
struct InterfaceEdit
{
    enum class Kind { Shutdown, AccessVlan, WholeForm };
    Kind kind = Kind::WholeForm;
    NetconfInterfaceConfig sent; // the name and the fields the edit carried
};
// Folds a committed edit into every record of its name: only the leaves it sent change. A
// changed shutdown forgets the link state, which the switch has not reported since.
void applyCommittedEdit(QList<NetconfInterfaceConfig> &records, const InterfaceEdit &edit);

// The nine cells of a table row and its background.
struct InterfaceRow
{
    QStringList cells;
    RowColour background;
};
InterfaceRow interfaceRow(const NetconfInterfaceConfig &iface);
PortStatus interfacePortStatus(const NetconfInterfaceConfig &iface);

// What the panel gets: the ports of the records that have one, and how many are up.
struct PanelPortState
{
    int port = 0;
    PortStatus status = PortStatus::Unknown;
    QString vlan;
    QString mode;
    bool poeEnabled = false;
};
struct PanelDrive
{
    QList<PanelPortState> ports;
    int activePorts = 0;
};
PanelDrive panelDrive(const QList<NetconfInterfaceConfig> &records);

QString interfacesLoadedText(int count);
QString interfacesLoadedWithLinkText(int count);

} // namespace netconf
