/*
 * Prepares the serial-console sequences that turn on SNMP or NETCONF on a switch that does not
 * answer over the network. Both halves follow the same path: a box lists the commands,
 * invalidValueText checks the provisioning values, and timeline turns those same values into timed
 * console lines that end in a closing box. No state is kept between these calls, and timeline does
 * not repeat the check, so it has to run first. The command lists in the boxes are written apart
 * from the timelines and must be kept in step with them.
 */
#include "enablingsequences.h"

#include "common/configvalue.h"
#include "console/sessionengine.h"

#include <QStringList>

namespace {

using PS = ProvisioningSettings;

// An empty entry becomes a blank line without indent, which lets callers separate groups of
// commands; other entries are indented by two blanks. {"enable", "", "end"} gives the heading, a
// blank line, "  enable", a blank line and "  end".
QString detailed(const QStringList &commands)
{
    QStringList lines{ QStringLiteral("The following commands will be sent:"), QString() };
    for (const QString &c : commands)
        lines << (c.isEmpty() ? QString() : QStringLiteral("  ") + c);
    return lines.join(QLatin1Char('\n'));
}

MessageBoxSpec question(const QString &title, const QString &text, const QString &informative,
                        const QString &details, const QString &button)
{
    return MessageBoxSpec::make(title, MessageBoxSpec::Icon::Question, text, informative, details,
                                { { button, MessageBoxSpec::Role::Accept } });
}

// Serves the box, the real line and its masked twin alike: the caller passes a placeholder, the
// community or the mask. The access word follows the community, so a blank inside the community
// would push it out of its place.
QString communityLine(const QString &community, const char *access)
{
    return QStringLiteral("snmp-server community %1 %2").arg(community, QLatin1String(access));
}

// Has the same wording as accountLine in accessworkflows.cpp, but each file has its own copy, so a
// change to the form of the line has to be made in both.
QString accountLine(const QString &name, const QString &password)
{
    return QStringLiteral("username %1 privilege 15 secret %2").arg(name, password);
}

} // namespace

namespace SnmpEnabling {

QString notConnectedTitle()
{
    return QStringLiteral("SNMP Not Responding");
}

QString notConnectedText()
{
    return QStringLiteral("SNMP is not responding and no serial connection is available.\n\n"
                          "Connect via serial first to enable SNMP on the switch.");
}

MessageBoxSpec confirmation()
{
    // The communities are secrets: the box names them only by their settings.
    return question(
        notConnectedTitle(), QStringLiteral("<b>SNMP is not responding on the switch.</b>"),
        QStringLiteral("SNMP may not be enabled. Would you like to enable it now?\n\n"
                       "This will configure SNMPv2c with a read-only community string\n"
                       "via the serial console."),
        detailed({ QStringLiteral("enable"), QStringLiteral("configure terminal"),
                   communityLine(QStringLiteral("<read-only community>"), "RO"),
                   communityLine(QStringLiteral("<read-write community>"), "RW"),
                   QStringLiteral("snmp-server enable traps"), QStringLiteral("end"),
                   QStringLiteral("write memory") }),
        QStringLiteral("Enable SNMP"));
}

QString startStatus()
{
    return QStringLiteral("Enabling SNMP on switch via serial...");
}

QString invalidValueText(const ProvisioningSettings::Values &v)
{
    // Both communities are checked as OneWord because "RO" or "RW" comes after them on the line.
    // The read-only one goes first, and its refusal hides a possible second one until it is
    // corrected.
    const QString ro = ConfigValue::invalidValueText(PS::secretDescription(PS::ReadOnlyCommunity),
                                                     v.readOnlyCommunity,
                                                     ConfigValue::Field::OneWord);
    if (!ro.isEmpty())
        return ro;
    return ConfigValue::invalidValueText(PS::secretDescription(PS::ReadWriteCommunity),
                                         v.readWriteCommunity, ConfigValue::Field::OneWord);
}

Timeline timeline(const ProvisioningSettings::Values &v)
{
    // The mask takes the community's place in the echoed twin, so the console shows which line was
    // sent, with its access word, but not the secret.
    const QString mask = SessionEngine::maskText();
    Timeline t;
    // A bare line end first brings up the prompt, then the lines follow a second apart so that
    // each meets a switch that has finished the one before. "end" has to precede "write memory",
    // which is not a configuration command. The closing box comes 1500 ms after the save is sent.
    t.raw(0, "\r\n")
        .echoed(500, QStringLiteral("enable"))
        .echoed(1500, QStringLiteral("configure terminal"))
        .secret(2500, communityLine(v.readOnlyCommunity, "RO"), communityLine(mask, "RO"))
        .secret(3500, communityLine(v.readWriteCommunity, "RW"), communityLine(mask, "RW"))
        .echoed(4500, QStringLiteral("snmp-server enable traps"))
        .echoed(5500, QStringLiteral("end"))
        .echoed(6500, QStringLiteral("write memory"))
        .closing(8000, QStringLiteral("SNMP enabled. Try starting SNMP monitoring again."), 5000,
                 enabledTitle(), enabledText());
    return t;
}

QString enabledTitle()
{
    return QStringLiteral("SNMP Enabled");
}

// Names the settings in place of the communities, like the confirmation box, so that neither
// secret appears on screen.
QString enabledText()
{
    return QStringList{ QStringLiteral("SNMP has been enabled on the switch with:"), QString(),
                        QStringLiteral("  Read-only community: from the provisioning settings"),
                        QStringLiteral("  Read-write community: from the provisioning settings"),
                        QString(),
                        QStringLiteral("Click 'Start Monitoring' in the SNMP Monitor tab to "
                                       "connect.") }
        .join(QLatin1Char('\n'));
}

} // namespace SnmpEnabling

namespace NetconfEnabling {

QString notConnectedTitle()
{
    return QStringLiteral("NETCONF Not Responding");
}

QString notConnectedText()
{
    return QStringLiteral("NETCONF is not responding and no serial connection is available.\n\n"
                          "Connect via serial first to enable NETCONF on the switch.\n\n"
                          "Prerequisites:\n"
                          "  1. Connect serial cable to the switch console port\n"
                          "  2. Open a serial connection in the Terminal tab\n"
                          "  3. Then try NETCONF Connect again");
}

MessageBoxSpec confirmation(const QString &accountName)
{
    // Empty entries only space out the groups, and the lines starting with "!" are headings for
    // the reader, in the switch's own comment style; timeline() types neither. The account line
    // shows the real name but a placeholder for the password.
    const QStringList commands{
        QStringLiteral("enable"),
        QStringLiteral("configure terminal"),
        QString(),
        QStringLiteral("! Enable AAA (required for NETCONF)"),
        QStringLiteral("aaa new-model"),
        QStringLiteral("aaa authentication login default local"),
        QStringLiteral("aaa authorization exec default local"),
        QString(),
        QStringLiteral("! Ensure local user exists"),
        accountLine(accountName, QStringLiteral("<password>")),
        QString(),
        QStringLiteral("! Generate SSH RSA keys (required for SSH server)"),
        QStringLiteral("crypto key generate rsa modulus 2048"),
        QString(),
        QStringLiteral("! Enable SSH v2"),
        QStringLiteral("ip ssh version 2"),
        QStringLiteral("ip ssh time-out 60"),
        QStringLiteral("ip ssh authentication-retries 3"),
        QString(),
        QStringLiteral("! Configure VTY lines for SSH"),
        QStringLiteral("line vty 0 15"),
        QStringLiteral("transport input ssh"),
        QStringLiteral("login local"),
        QStringLiteral("exit"),
        QString(),
        QStringLiteral("! Enable NETCONF-YANG"),
        QStringLiteral("netconf-yang"),
        QStringLiteral("netconf-yang feature candidate-datastore"),
        QString(),
        QStringLiteral("! Enable RESTCONF"),
        QStringLiteral("restconf"),
        QStringLiteral("ip http secure-server"),
        QString(),
        QStringLiteral("end"),
        QStringLiteral("write memory"),
    };
    return question(
        notConnectedTitle(), QStringLiteral("<b>NETCONF is not responding on the switch.</b>"),
        QStringLiteral("NETCONF requires SSH and AAA to be configured on the switch.\n\n"
                       "This will set up all prerequisites and enable NETCONF-YANG\n"
                       "via the serial console. The process takes about 90 seconds."),
        detailed(commands), QStringLiteral("Enable NETCONF"));
}

QString startStatus()
{
    return QStringLiteral("Enabling NETCONF on switch via serial (this takes ~90 seconds)...");
}

QString invalidValueText(const ProvisioningSettings::Values &v)
{
    // The account name sits in the middle of its line and must be one word, while the password
    // ends the line and may contain blanks. Only the first refusal is returned; an empty result
    // means both values can go to timeline().
    const QString name = ConfigValue::invalidValueText(PS::accountNameDescription(), v.accountName,
                                                       ConfigValue::Field::OneWord);
    if (!name.isEmpty())
        return name;
    return ConfigValue::invalidValueText(PS::secretDescription(PS::AccountPassword),
                                         v.accountPassword, ConfigValue::Field::FreeText);
}

// The order follows what the switch requires. "aaa new-model" has to come before the other aaa
// lines, which are unknown to the switch until then. SSH needs the RSA keys, so they are generated
// before the "ip ssh" lines. "transport input ssh" and "login local" apply to the lines chosen by
// "line vty 0 15", and "exit" returns to global mode for the NETCONF and RESTCONF commands.
Timeline timeline(const ProvisioningSettings::Values &v)
{
    Timeline t;
    // The gaps differ because some commands take the switch longer. The "yes" at 13000 ms answers
    // the question whether existing keys should be replaced, and the next line waits until 28000
    // ms, which leaves 15 s for generating the 2048-bit keys. "netconf-yang" gets 5 s before its
    // feature line. The status at 50000 ms is shown for 65000 ms, up to 115000 ms, so it does not
    // run out before the closing step at 110000 ms, 60 s later.
    t.raw(0, "\r\n")
        .echoed(500, QStringLiteral("enable"))
        .echoed(2000, QStringLiteral("configure terminal"))
        .echoed(3500, QStringLiteral("aaa new-model"))
        .echoed(4500, QStringLiteral("aaa authentication login default local"))
        .echoed(5500, QStringLiteral("aaa authorization exec default local"))
        .secret(6500, accountLine(v.accountName, v.accountPassword),
                accountLine(v.accountName, SessionEngine::maskText()))
        .echoed(8000, QStringLiteral("crypto key generate rsa modulus 2048"))
        // Typed blind, whether the switch asked or not.
        .raw(13000, "yes\r\n")
        .echoed(28000, QStringLiteral("ip ssh version 2"))
        .echoed(29000, QStringLiteral("ip ssh time-out 60"))
        .echoed(30000, QStringLiteral("ip ssh authentication-retries 3"))
        .echoed(31000, QStringLiteral("line vty 0 15"))
        .echoed(32000, QStringLiteral("transport input ssh"))
        .echoed(33000, QStringLiteral("login local"))
        .echoed(34000, QStringLiteral("exit"))
        .echoed(35500, QStringLiteral("netconf-yang"))
        .echoed(40500, QStringLiteral("netconf-yang feature candidate-datastore"))
        .echoed(42500, QStringLiteral("restconf"))
        .echoed(44000, QStringLiteral("ip http secure-server"))
        .echoed(45500, QStringLiteral("end"))
        .echoed(47000, QStringLiteral("write memory"))
        .status(50000,
                QStringLiteral("NETCONF configuration saved. Waiting for NETCONF subsystem to "
                               "start (60s)..."),
                65000)
        .closing(110000, QStringLiteral("NETCONF should now be ready."), 5000, enabledTitle(),
                 enabledText(v.accountName));
    return t;
}

QString enabledTitle()
{
    return QStringLiteral("NETCONF Enabled");
}

// The list restates by hand what timeline() configures, so it has to change along with it. Only
// the account name is filled in, and the password is left out.
QString enabledText(const QString &accountName)
{
    return QStringList{
        QStringLiteral("NETCONF-YANG has been fully configured on the switch:"),
        QString(),
        QStringLiteral("  \u2713 AAA authentication (local)"),
        QStringLiteral("  \u2713 SSH RSA keys (2048-bit)"),
        QStringLiteral("  \u2713 SSH version 2 enabled"),
        QStringLiteral("  \u2713 VTY lines configured for SSH"),
        QStringLiteral("  \u2713 Local user: %1 (privilege 15)").arg(accountName),
        QStringLiteral("  \u2713 NETCONF over SSH (port 830)"),
        QStringLiteral("  \u2713 Candidate datastore enabled"),
        QStringLiteral("  \u2713 RESTCONF (HTTPS)"),
        QString(),
        QStringLiteral("Click 'Connect' in the NETCONF tab to start managing the switch."),
        QString(),
        QStringLiteral("If connection still fails, verify the switch management IP"),
        QStringLiteral("is reachable from this computer."),
    }
        .join(QLatin1Char('\n'));
}

} // namespace NetconfEnabling
