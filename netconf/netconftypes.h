#pragma once
// Records and names shared by the NETCONF session, its builders, its parsers and the tab.

#include <QMetaType>
#include <QString>

enum class NetconfSessionState : int { Disconnected = 0, Connecting = 1, HelloExchange = 2,
                                       Connected = 3, Error = 4 };
Q_DECLARE_METATYPE(NetconfSessionState)

// One interface of the switch's native configuration, as parsed and as edited.
struct NetconfInterfaceConfig
{
    QString name; // short form: "Gi1/8", "Te1/1"
    QString description;
    bool shutdown = false;
    QString operStatus;
    QString mode; // "access" or "trunk"
    int accessVlan = 1;
    int nativeVlan = 1;
    QString speed;
    QString duplex;
    bool poeEnabled = false;
    QString stpPortMode; // "portfast", "normal" (editor) or empty
    bool bpduGuard = false;
};

struct NetconfVlanConfig
{
    int id = 0;
    QString name;
    bool shutdown = false;
};

namespace netconf {

// NETCONF 1.0 end-of-message marker.
inline constexpr char kDelimiter[] = "]]>]]>";
inline constexpr int kDelimiterLength = 6;

inline constexpr char kBaseNs[] = "urn:ietf:params:xml:ns:netconf:base:1.0";
inline constexpr char kNativeNs[] = "http://cisco.com/ns/yang/Cisco-IOS-XE-native";
inline constexpr char kIgmpNs[] = "http://cisco.com/ns/yang/Cisco-IOS-XE-igmp";
inline constexpr char kHardwareOperNs[] =
    "http://cisco.com/ns/yang/Cisco-IOS-XE-device-hardware-oper";
inline constexpr char kIetfInterfacesNs[] = "urn:ietf:params:xml:ns:yang:ietf-interfaces";

// The model shown when the switch does not name one, and the panel's port count.
inline constexpr char kDefaultModel[] = "Catalyst IE3300";
inline constexpr int kPanelPorts = 27;

} // namespace netconf
