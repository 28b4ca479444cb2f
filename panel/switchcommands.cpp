/*
 * Turns the values of the settings form into an ordered list of IOS lines, names the first value
 * that cannot go into such a line, and carries the form's changes into a switch record. The
 * functions keep no state and work only on their arguments. switchSettingsCommands does not check
 * values itself, so switchSettingsRefusal has to be called first.
 */
#include "switchcommands.h"

#include "common/configvalue.h"

#include <utility>

QList<VlanRow> defaultVlanRows()
{
    return {{QStringLiteral("1"), QStringLiteral("default"), QStringLiteral("All")},
            {QStringLiteral("10"), QStringLiteral("Production"), QStringLiteral("1-12")},
            {QStringLiteral("100"), QStringLiteral("Management"), QStringLiteral("24")}};
}

// The order matters: each block that enters a VLAN or interface submode closes with "exit", so the
// next line is read in global configuration mode again.
QStringList switchSettingsCommands(const SwitchInfo &initial, const SwitchSettingsForm &form)
{
    QStringList lines;
    lines << QStringLiteral("configure terminal");

    if (!form.hostname.isEmpty() && form.hostname != initial.hostname)
        lines << QStringLiteral("hostname %1").arg(form.hostname);
    if (!form.domainName.isEmpty())
        lines << QStringLiteral("ip domain-name %1").arg(form.domainName);

    const QString &vlan = form.managementVlan;
    // VLAN 1 exists on the switch from the start and needs no creation. Choosing 100 gives "vlan
    // 100", "name Management", "exit", ahead of the interface that uses it.
    if (vlan != QLatin1String("1")) {
        lines << QStringLiteral("vlan %1").arg(vlan) << QStringLiteral("name Management")
              << QStringLiteral("exit");
    }
    if (!form.ipAddress.isEmpty()) {
        const QString mask = form.subnetMask.isEmpty() ? QStringLiteral("255.255.255.0")
                                                       : form.subnetMask;
        // The two-argument arg() fills both places in one pass, so a percent sign in the address
        // cannot be taken for the mask's place.
        lines << QStringLiteral("interface Vlan%1").arg(vlan)
              << QStringLiteral("ip address %1 %2").arg(form.ipAddress, mask)
              << QStringLiteral("no shutdown") << QStringLiteral("exit");
    }
    if (!form.defaultGateway.isEmpty())
        lines << QStringLiteral("ip default-gateway %1").arg(form.defaultGateway);

    if (!form.primaryDns.isEmpty())
        lines << QStringLiteral("ip name-server %1").arg(form.primaryDns);
    if (!form.secondaryDns.isEmpty())
        lines << QStringLiteral("ip name-server %1").arg(form.secondaryDns);
    if (!form.ntpServer1.isEmpty())
        lines << QStringLiteral("ntp server %1 prefer").arg(form.ntpServer1);
    if (!form.ntpServer2.isEmpty())
        lines << QStringLiteral("ntp server %1").arg(form.ntpServer2);

    for (const VlanRow &row : form.vlans) {
        // A row that was added but given no ID yields nothing. These rows follow the management
        // VLAN block, so a row with the same ID sets its name later.
        if (row.id.isEmpty() || row.id == QLatin1String("1"))
            continue;
        lines << QStringLiteral("vlan %1").arg(row.id);
        if (!row.name.isEmpty())
            lines << QStringLiteral("name %1").arg(row.name);
        lines << QStringLiteral("exit");
    }

    // "write memory" is a privileged command, so "end" has to leave configuration mode first.
    lines << QStringLiteral("end") << QStringLiteral("write memory");
    return lines;
}

QString switchSettingsRefusal(const SwitchSettingsForm &form)
{
    QList<std::pair<QString, QString>> fields = {
        { QStringLiteral("hostname"), form.hostname },
        { QStringLiteral("domain name"), form.domainName },
        { QStringLiteral("management VLAN"), form.managementVlan },
        { QStringLiteral("IP address"), form.ipAddress },
        { QStringLiteral("subnet mask"), form.subnetMask },
        { QStringLiteral("default gateway"), form.defaultGateway },
        { QStringLiteral("primary DNS server"), form.primaryDns },
        { QStringLiteral("secondary DNS server"), form.secondaryDns },
        { QStringLiteral("first NTP server"), form.ntpServer1 },
        { QStringLiteral("second NTP server"), form.ntpServer2 },
    };
    // Rows are numbered from 1 in the messages, so index 0 is "row 1". The ports column is left
    // out because it goes into no line.
    for (int i = 0; i < form.vlans.size(); ++i) {
        fields.append({ QStringLiteral("VLAN ID in row %1").arg(i + 1), form.vlans.at(i).id });
        fields.append({ QStringLiteral("VLAN name in row %1").arg(i + 1), form.vlans.at(i).name });
    }
    // The list order decides which value is reported when several are bad, since the first refusal
    // ends the search.
    for (const auto &[what, value] : fields) {
        const QString refusal =
            ConfigValue::invalidValueText(what, value, ConfigValue::Field::OneWord);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

// Starts from a copy, so values the form does not cover keep what the switch last reported.
SwitchInfo switchInfoFromForm(const SwitchInfo &initial, const SwitchSettingsForm &form)
{
    SwitchInfo info = initial;
    info.hostname = form.hostname;
    info.managementIp = form.ipAddress;
    info.defaultGateway = form.defaultGateway;
    return info;
}
