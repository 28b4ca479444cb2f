#pragma once
// ShowOutputParser: reads what the switch prints for its "show" commands into the front
// panel's records. Plain functions without state: each takes the caller's current record
// and hands back a copy in which only the fields the text supplies have changed.

#include "panel/switchtypes.h"

#include <QFlags>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace ShowOutputParser {

// The readers one piece of console text goes to; one text may feed several.
enum Reader : unsigned {
    InterfaceStatus = 1u << 0, // "show interfaces status"
    Version = 1u << 1,         // "show version"
    Cpu = 1u << 2,             // "show processes cpu | include CPU"
    Environment = 1u << 3,     // "show environment all"
    HttpServer = 1u << 4,      // "show ip http server status"
    UnitSerial = 1u << 5,      // the unit serial in the banner; every text is searched
};
Q_DECLARE_FLAGS(Readers, Reader)

// Which readers apply, by case-sensitive words anywhere in the text. The caller runs them
// in the enumeration's order, each on the record the one before handed back.
Readers readersFor(const QString &text);

// One table line of "show interfaces status" that names a panel port.
struct InterfaceStatusLine
{
    QString interfaceName; // short name as printed ("Gi1/10")
    int port = 0;          // panel port, 1 to 27
    PortStatus status = PortStatus::Down;
    QString mode; // "access", "trunk" or "routed"; empty when the line gives none
    QString vlan; // access VLAN as printed ("10", "unassigned"); empty when none
};

// The table lines of the text that name a panel port, in text order. Under the table's
// header the status and the VLAN are read from the header's columns, so words in a port's
// description never count; lines without a header above them are read by their words.
QList<InterfaceStatusLine> parseInterfaceStatus(const QString &text);

// The port's record with one line applied: the status always, mode and VLAN when the line
// has them. Nothing else changes.
PortConfig applyInterfaceStatus(PortConfig port, const InterfaceStatusLine &line);

// Every line of the text applied to the ports it names; a port missing from the map is
// added from a value-initialised record. Lines of the same port apply in text order.
QMap<int, PortConfig> applyInterfaceStatus(QMap<int, PortConfig> ports, const QString &text);

// Host name, model, serial number, IOS version and uptime from "show version" and the
// prompts around it. Later lines win. The record comes back also when nothing matched.
SwitchInfo parseVersionOutput(const QString &text, SwitchInfo info);

// The five-second CPU load of "CPU utilization for five seconds: 7%/0%; ..."; nothing when
// the text has no such figure.
std::optional<SwitchInfo> parseCpuOutput(const QString &text, SwitchInfo info);

// Temperature and power-supply state from "show environment all". A supply reported failed
// stays "FAILED" even when a later supply is OK. The record comes back also when nothing
// matched.
SwitchInfo parseEnvironmentOutput(const QString &text, SwitchInfo info);

// The unit serial ("DRVN-..." after "S/N:"), first in the text; empty when there is none.
QString unitSerialIn(const QString &text);

// The record with the unit serial set; nothing when the text shows none.
std::optional<SwitchInfo> parseUnitSerial(const QString &text, SwitchInfo info);

// The switch's web server as one parse states it anew.
struct WebServerState
{
    bool enabled = false; // HTTP or HTTPS server on
    bool https = false;   // HTTPS server on
    QString address;      // where to reach it; may be empty
};

// Reads "show ip http server status". The address is the SNMP tab's host when it has one
// (commas read as dots), else a "Vlan<n> <address>" line of the text, else empty.
WebServerState parseHttpServerStatus(const QString &text, const QString &snmpHost);

// What the web-UI button, menu action and status bar show for a server state.
struct WebUiOffer
{
    bool buttonEnabled = false;
    bool actionEnabled = false;
    QString toolTip;
    QString statusMessage; // for the status bar, 5000 ms
    QString url;           // empty unless the button is enabled
};
WebUiOffer webUiOffer(const WebServerState &state);

} // namespace ShowOutputParser

Q_DECLARE_OPERATORS_FOR_FLAGS(ShowOutputParser::Readers)
