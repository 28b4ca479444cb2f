/*
 * Supplies the fixed console lines that the window offers for one click, for completion and for a
 * refresh. The two lists are independent of each other, so a command wanted in both has to be
 * added to both.
 */
#include "commandlists.h"

// After "enable" and "terminal length 0" the entries are all "show" lines, which change nothing on
// the switch. "terminal length 0" turns off paging for the session; without it a long output such
// as the running configuration stops at a "--More--" prompt and waits for a key.
QStringList quickCommandLines()
{
    return {
        QStringLiteral("enable"),
        QStringLiteral("terminal length 0"),
        QStringLiteral("show version"),
        QStringLiteral("show running-config"),
        QStringLiteral("show startup-config"),
        QStringLiteral("show interfaces status"),
        QStringLiteral("show ip interface brief"),
        QStringLiteral("show vlan brief"),
        QStringLiteral("show mac address-table"),
        QStringLiteral("show spanning-tree"),
        QStringLiteral("show cdp neighbors"),
        QStringLiteral("show logging"),
        QStringLiteral("show inventory"),
        QStringLiteral("show environment all"),
        QStringLiteral("show power inline"),
        QStringLiteral("show interfaces transceiver"),
        QStringLiteral("show interfaces transceiver detail"),
        QStringLiteral("show ip http server status"),
    };
}

// Mixes exec and configuration commands without regard to the mode the session is in. The trailing
// blanks are part of the entries, so that an argument can be typed directly after them. The two
// physical interface entries end in a slash instead and need a port number: "interface
// GigabitEthernet1/0/" plus "5".
QStringList completionEntries()
{
    return {
        QStringLiteral("configure terminal"),
        QStringLiteral("enable"),
        QStringLiteral("disable"),
        QStringLiteral("exit"),
        QStringLiteral("end"),
        QStringLiteral("show running-config"),
        QStringLiteral("show startup-config"),
        QStringLiteral("show version"),
        QStringLiteral("show interfaces"),
        QStringLiteral("show interfaces status"),
        QStringLiteral("show ip interface brief"),
        QStringLiteral("show vlan"),
        QStringLiteral("show vlan brief"),
        QStringLiteral("show mac address-table"),
        QStringLiteral("show mac address-table dynamic"),
        QStringLiteral("show spanning-tree"),
        QStringLiteral("show spanning-tree summary"),
        QStringLiteral("show cdp neighbors"),
        QStringLiteral("show cdp neighbors detail"),
        QStringLiteral("show lldp neighbors"),
        QStringLiteral("show logging"),
        QStringLiteral("show tech-support"),
        QStringLiteral("show environment"),
        QStringLiteral("show inventory"),
        QStringLiteral("show ip route"),
        QStringLiteral("show arp"),
        QStringLiteral("show processes cpu"),
        QStringLiteral("show processes memory"),
        QStringLiteral("show clock"),
        QStringLiteral("show users"),
        QStringLiteral("show privilege"),
        QStringLiteral("show history"),
        QStringLiteral("show flash:"),
        QStringLiteral("copy running-config startup-config"),
        QStringLiteral("write memory"),
        QStringLiteral("reload"),
        QStringLiteral("terminal width 200"),
        QStringLiteral("interface GigabitEthernet1/0/"),
        QStringLiteral("interface TenGigabitEthernet1/1/"),
        QStringLiteral("interface vlan "),
        QStringLiteral("shutdown"),
        QStringLiteral("no shutdown"),
        QStringLiteral("switchport mode access"),
        QStringLiteral("switchport mode trunk"),
        QStringLiteral("switchport access vlan "),
        QStringLiteral("switchport trunk allowed vlan "),
        QStringLiteral("description "),
        QStringLiteral("ip address "),
        QStringLiteral("no ip address"),
        QStringLiteral("hostname "),
        QStringLiteral("banner motd "),
        QStringLiteral("vlan "),
        QStringLiteral("name "),
        QStringLiteral("ping "),
        QStringLiteral("traceroute "),
        QStringLiteral("debug "),
        QStringLiteral("undebug all"),
        QStringLiteral("clear counters"),
        QStringLiteral("clear mac address-table dynamic"),
    };
}

// Types no "enable" and no leading Return, so the lines go to whatever prompt is open. The times
// are fixed and do not wait for output. The "include" filter keeps only the lines containing "CPU"
// and leaves out the long process table.
Timeline refreshTimeline()
{
    Timeline t;
    t.echoed(0, QStringLiteral("show version"))
        .echoed(500, QStringLiteral("show interfaces status"))
        .echoed(1000, QStringLiteral("show processes cpu | include CPU"))
        .echoed(1500, QStringLiteral("show environment all"))
        .echoed(2000, QStringLiteral("show banner motd"));
    return t;
}
