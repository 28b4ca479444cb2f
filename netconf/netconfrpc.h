#pragma once
// Texts the NETCONF client writes: the client hello, the rpc envelope, the operation bodies,
// their filters and the configuration fragments the tab edits. Values are inserted as they
// are, except user-typed element content (descriptions, VLAN names), which is escaped.

#include "netconftypes.h"

#include <QString>

namespace netconf {

// The fixed client hello (base 1.0 only), marker and line feed included.
QString clientHello();
// The rpc element around a body, marker and line feed included. Id and body are filled in
// one pass: placeholders inside the body stay as they are.
QString rpcEnvelope(const QString &messageId, const QString &body);

QString getConfigBody(const QString &source, const QString &filter = QString());
QString getBody(const QString &filter = QString());
QString editConfigBody(const QString &target, const QString &config);
QString commitBody();
QString discardBody();
QString validateBody(const QString &source);
QString copyConfigBody(const QString &source, const QString &target);
QString closeSessionBody();
// The VLAN deletion of "Remove VLAN": edit-config without default operation or error option.
QString removeVlanBody(int vlanId);

// Filters of the requests the tab makes.
QString interfacesConfigFilter();
QString operStatusFilter();
QString ietfInterfacesFilter();
QString vlanConfigFilter();
QString igmpConfigFilter();
QString igmpOperFilter();
QString systemConfigFilter();
QString hardwareFilter();

// Ampersand, less-than and greater-than as their predefined entities.
QString escapeText(const QString &text);

// "Gi1/8" -> GigabitEthernet, 1/8; "TenGigabitEthernet1/1" -> TenGigabitEthernet, 1/1.
// False (outputs untouched) when neither form matches.
bool expandInterfaceName(const QString &name, QString &type, QString &number);

// Native configuration fragment for one interface; empty when its name does not expand.
// A cleared shutdown, portfast ("normal") or BPDU guard goes as a removal of its element.
QString interfaceEditXml(const NetconfInterfaceConfig &iface);
// Only the shutdown leaf of one interface: set, or removed. Empty when the name does not expand.
QString interfaceShutdownXml(const QString &name, bool shutdown);
// Only the access mode and the access VLAN of one interface. Empty when the name does not expand.
QString interfaceAccessVlanXml(const QString &name, int vlan);
QString vlanEditXml(const NetconfVlanConfig &vlan);
// IGMP snooping on or off (off removes the snooping element).
QString igmpGlobalXml(bool enable);
// Per-VLAN IGMP snooping; cleared settings go as removals of their elements.
QString igmpVlanXml(int vlanId, bool enable, bool immediateLeave, int querierInterval);

// The operation attribute that removes the element it sits on, with its own prefix binding.
QString removeAttributes();

} // namespace netconf
