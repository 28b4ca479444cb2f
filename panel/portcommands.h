#pragma once
// IOS interface-configuration lines for an edited port, and the lines that bounce a port.
// The port dialog delegates to these; nothing here writes to the switch.

#include "panel/switchtypes.h"

#include <QString>
#include <QStringList>

// Only copper ports carry Power over Ethernet; the SFP cages never get a "power inline" line.
bool portSupportsPoe(PortType type);

// Status of the edited record: an unchanged administrative state keeps the port's status,
// a port brought out of shutdown becomes Up and one shut down becomes Disabled.
PortStatus portStatusAfterEdit(PortStatus initialStatus, bool shutdown);

// Lines for what changed between initial and edited, framed by "interface <name>" and "exit".
// description is the Description field's text; it yields a line only when it differs from
// the initial record's interfaceName (the field is loaded with it).
QStringList portConfigCommands(const QString &interfaceName, const PortConfig &initial,
                               const PortConfig &edited, const QString &description);

// The "Invalid Value" text for the first value those lines would carry that the switch would
// misread (the description is free text, the access VLAN one word), or empty.
QString portConfigRefusal(const PortConfig &initial, const PortConfig &edited,
                          const QString &description);

// "interface <name>", "shutdown", "no shutdown", "exit".
QStringList portReinitializeCommands(const QString &interfaceName);
