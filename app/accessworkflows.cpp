/*
 * Builds the texts, message boxes, input checks and timed command lists for changing a switch's
 * address, accounts, web server and VLANs, and for resetting it. The functions keep no state: a
 * timeline is put together from its arguments and millisecond offsets and handed back to be run
 * elsewhere. The timelines do not check their arguments, so the matching checks have to run first,
 * on the very strings then passed in. Configuration lines that contain a password go in through
 * secret() with a masked twin. Snake-test setup, removal and choice box all take their ports and
 * VLANs from pairs().
 */
#include "accessworkflows.h"

#include "common/configvalue.h"
#include "console/sessionengine.h"
#include "panel/switchtypes.h"

#include <QStringList>

namespace {

using PS = ProvisioningSettings;

// Both values go in through one arg() call, which fills the markers in a single pass. With chained
// calls, a user name containing "%2" would get the password put inside it. The password stands
// last because the switch reads the rest of the line after "secret" as its value, while the user
// name has to be a single word.
QString accountLine(const QString &user, const QString &password)
{
    return QStringLiteral("username %1 privilege 15 secret %2").arg(user, password);
}

// Goes through the same accountLine as the real line, so the masked twin cannot drift from it in
// wording. Only the password is hidden; the user name stays readable.
QString maskedAccountLine(const QString &user)
{
    return accountLine(user, SessionEngine::maskText());
}

QString lines(const QStringList &parts)
{
    return parts.join(QLatin1Char('\n'));
}

QString notConnected()
{
    return QStringLiteral("Not Connected");
}

} // namespace

namespace ManagementIp {

QString addressTitle()
{
    return QStringLiteral("Configure Management IP");
}

QString addressLabel()
{
    return QStringLiteral("Enter the management IP address for the switch:\n\n"
                          "This will configure Vlan1 with the specified IP\n"
                          "and set it as the SNMP target.");
}

// Only emptiness decides which value wins. Neither is checked here, so the prefilled text needs
// normalise and isValidAddress just as typed text does.
QString prefill(const QString &switchIp, const QString &snmpHost)
{
    if (!switchIp.isEmpty())
        return switchIp;
    if (!snmpHost.isEmpty())
        return snmpHost;
    return SwitchConnection::kDefaultHost;
}

QString normalise(const QString &typed)
{
    QString s = typed.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

bool isValidAddress(const QString &address)
{
    // The split keeps empty parts: "10..0.1" gives the four groups "10", "", "0" and "1", and the
    // empty one is refused in the loop. An empty address gives a single empty group and fails the
    // count.
    const QStringList groups = address.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return false;
    for (const QString &g : groups) {
        // The limit of three digits keeps value at 999 or less, so the sum below cannot overflow.
        // Leading zeros are accepted: "001" counts as 1.
        if (g.isEmpty() || g.size() > 3)
            return false;
        int value = 0;
        for (const QChar c : g) {
            // Compared with the ASCII digits and not through QChar::isDigit, which also accepts
            // digits of other scripts; subtracting '0' from those would give a wrong value. Signs
            // and blanks fail here too.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
        // The switch refuses such a line, but the address would already be everybody's target.
        if (value > 255)
            return false;
    }
    return true;
}

QString invalidTitle()
{
    return QStringLiteral("Invalid IP");
}

QString invalidText()
{
    return QStringLiteral("Please enter a valid IPv4 address (e.g. 192.168.1.1).");
}

QString maskTitle()
{
    return QStringLiteral("Subnet Mask");
}

QString maskLabel()
{
    return QStringLiteral("Enter the subnet mask:");
}

QString defaultMask()
{
    return QStringLiteral("255.255.255.0");
}

QString invalidMaskText(const QString &mask)
{
    return ConfigValue::invalidValueText(QStringLiteral("subnet mask"), mask,
                                         ConfigValue::Field::OneWord);
}

// Starts at "configure terminal" with no "enable" before it, so the console must already be in
// privileged mode. The lines follow each other at 300 ms. "no shutdown" is there because Vlan1 may
// be administratively down and would then keep the address without using it. Nothing is written to
// the startup configuration, so the address lasts until a reload unless it is saved separately.
Timeline timeline(const QString &address, const QString &mask)
{
    Timeline t;
    t.echoed(0, QStringLiteral("configure terminal"))
        .echoed(300, QStringLiteral("interface Vlan1"))
        .echoed(600, QStringLiteral("ip address %1 %2").arg(address, mask))
        .echoed(900, QStringLiteral("no shutdown"))
        .echoed(1200, QStringLiteral("end"));
    return t;
}

QString status(const QString &address, const QString &mask)
{
    return QStringLiteral("Configuring management IP: %1 %2").arg(address, mask);
}

QString webUiToolTip(bool https, const QString &address)
{
    return QStringLiteral("Open %1://%2 in browser")
        .arg(https ? QStringLiteral("https") : QStringLiteral("http"), address);
}

} // namespace ManagementIp

namespace SwitchCredentials {

QString missingTitle()
{
    return QStringLiteral("Missing Credentials");
}

QString missingText()
{
    return QStringLiteral("Please set username and password in the Credentials tab first.");
}

QString invalidValueText(const QString &user, const QString &password,
                         const QString &enablePassword)
{
    using ConfigValue::Field;
    // The user name stands in the middle of its line, where a blank would end it early and turn
    // the rest into keywords, hence OneWord. The passwords end their lines and may be FreeText.
    // Each later check runs only while refusal is still empty, so the first bad value is the one
    // reported.
    QString refusal = ConfigValue::invalidValueText(QStringLiteral("user name"), user,
                                                    Field::OneWord);
    if (refusal.isEmpty())
        refusal = ConfigValue::invalidValueText(QStringLiteral("password"), password,
                                                Field::FreeText);
    // An empty enable password is no error: timeline() then leaves out the "enable secret" line.
    if (refusal.isEmpty() && !enablePassword.isEmpty())
        refusal = ConfigValue::invalidValueText(QStringLiteral("enable password"),
                                                enablePassword, Field::FreeText);
    return refusal;
}

QString questionTitle()
{
    return QStringLiteral("Set Username/Password");
}

// The question matches what timeline() sends only if withEnableSecret is true exactly when the
// enable password is not empty. The user name is shown, the passwords are named only by where they
// come from.
QString questionText(const QString &user, bool withEnableSecret)
{
    QString text = QStringLiteral("This will configure the following on the switch:\n\n"
                                  "  Username: %1\n"
                                  "  Password: (from Credentials tab)\n")
                       .arg(user);
    if (withEnableSecret)
        text += QStringLiteral("  Enable secret: (from Credentials tab)\n");
    return text + QStringLiteral("\nProceed?");
}

Timeline timeline(const QString &user, const QString &password, const QString &enablePassword)
{
    Timeline t;
    t.echoed(0, QStringLiteral("configure terminal"))
        .secret(300, accountLine(user, password), maskedAccountLine(user));
    // "end" moves with the optional line: without an enable password it goes out at 600 ms, with
    // one the secret takes 600 ms and "end" follows at 900 ms. "enable secret" is a configuration
    // command, so it must come before "end".
    if (enablePassword.isEmpty()) {
        t.echoed(600, QStringLiteral("end"));
    } else {
        t.secret(600, QStringLiteral("enable secret %1").arg(enablePassword),
                 QStringLiteral("enable secret %1").arg(SessionEngine::maskText()))
            .echoed(900, QStringLiteral("end"));
    }
    return t;
}

QString status()
{
    return QStringLiteral("Username/password configured on switch");
}

} // namespace SwitchCredentials

namespace FactoryReset {

MessageBoxSpec confirmation()
{
    // The doubled backslash is deliberate: the box shows the two characters \n as a sign for the
    // line end that answers a [confirm] question, not a line break.
    const QString confirmLine = QStringLiteral("  \\n  (confirm)");
    MessageBoxSpec b = MessageBoxSpec::make(
        QStringLiteral("Factory Reset"), MessageBoxSpec::Icon::Warning,
        QStringLiteral("<b>You are about to factory reset the switch.</b>"),
        QStringLiteral("This will erase the startup configuration and reload the switch.\n\n"
                       "All configuration (VLANs, port settings, IP addresses, credentials) "
                       "will be permanently lost."),
        lines({ QStringLiteral("The following commands will be sent:"), QString(),
                QStringLiteral("  enable"), QStringLiteral("  write erase"), confirmLine,
                QStringLiteral("  reload"), confirmLine }),
        { { QStringLiteral("Continue..."), MessageBoxSpec::Role::Accept } });
    // Set after make() so that Cancel, and not "Continue...", is the default button of this
    // destructive box.
    b.defaultButton = MessageBoxSpec::CancelDefault;
    return b;
}

QString typedTitle()
{
    return QStringLiteral("Confirm Factory Reset");
}

// The phrase shown here has to stay the one isConfirmed compares with. If only one of them
// changes, a user who types what is asked for can no longer confirm the reset.
QString typedLabel()
{
    return QStringLiteral("<b style='color: #C0392B;'>THIS ACTION CANNOT BE UNDONE</b><br><br>"
                          "Type <b>FACTORY RESET</b> to confirm:");
}

QString typedOkText()
{
    return QStringLiteral("Reset Switch");
}

QString typedCancelText()
{
    return QStringLiteral("Cancel");
}

// The comparison is case-sensitive and trims only the ends: " FACTORY RESET " passes, while
// "factory reset" or two blanks between the words do not.
bool isConfirmed(const QString &typed)
{
    return typed.trimmed() == QLatin1String("FACTORY RESET");
}

QString cancelledTitle()
{
    return QStringLiteral("Factory Reset Cancelled");
}

QString cancelledText()
{
    return QStringLiteral("Factory reset was cancelled \u2014 confirmation text did not match.");
}

QString startStatus()
{
    return QStringLiteral("Performing factory reset \u2014 erasing config and reloading...");
}

Timeline timeline()
{
    Timeline t;
    // The bare line end at 0 ms makes an idle console show its prompt. The one at 3000 ms answers
    // the [confirm] that "write erase" asks; without it the switch would still be waiting there
    // when "reload" is typed at 5000 ms. The erase has to come before the reload, as the switch
    // reads its startup configuration while booting.
    t.raw(0, "\r\n")
        .echoed(500, QStringLiteral("enable"))
        .echoed(1500, QStringLiteral("write erase"))
        .raw(3000, "\r\n")
        .echoed(5000, QStringLiteral("reload"))
        // Saving would write the configuration back over the erase.
        .questions(7000,
                   { { QStringLiteral("[yes/no]:"), QStringLiteral("no"), {},
                       QStringLiteral("no"), false },
                     { QStringLiteral("[confirm]"), QString(), "\r\n",
                       QStringLiteral("(confirm)"), true } },
                   QuestionWaitMs)
        .closing(8000, QString(), 0, doneTitle(), doneText());
    return t;
}

QString doneTitle()
{
    return QStringLiteral("Factory Reset");
}

QString doneText()
{
    return QStringLiteral("Factory reset commands sent.\n\n"
                          "The switch will erase its configuration and reboot.\n"
                          "This may take several minutes. The serial connection will be lost "
                          "during reload.");
}

} // namespace FactoryReset

namespace SnakeTest {

namespace {

// vlanName counts from this number and pairs() adds the pair's index to it. The texts of
// setupDoneText and removalDoneText spell out 100-110, so they have to change together with it.
constexpr int kFirstVlan = 100;
constexpr int kLastCopperPort = 24;   // P24 is left over: 23 wired copper ports, 11 pairs

QString shortName(int port)
{
    return panelPortShortName(port);
}

// Commands need the full interface name, while shortName serves the texts shown to the user. Both
// take panel port numbers and are meant for ports that have an interface, as those from pairs()
// do.
QString interfaceName(int port)
{
    return fullInterfaceName(panelPortShortName(port));
}

QString pairLine(const PortPair &p)
{
    // Each arg() fills the lowest marker still left, so the calls must keep the order of %1 to %5.
    // The second pair reads "VLAN 101: P4 + P5", followed by the two short names in brackets.
    return QStringLiteral("  VLAN %1: P%2 + P%3 (%4 + %5)")
        .arg(p.vlan)
        .arg(p.firstPort)
        .arg(p.secondPort)
        .arg(shortName(p.firstPort), shortName(p.secondPort));
}

// The lines up to "configure terminal", the same for both timelines.
Timeline opening(const QString &enablePassword)
{
    Timeline t;
    // "enable" may or may not ask for a password, so the answer is tied to the "Password:" prompt
    // and not typed blind. "configure terminal" follows at 2500 ms, and both callers add their own
    // lines from 3500 ms on.
    t.raw(0, "\r\n")
        .echoed(500, QStringLiteral("enable"))
        .promptAnswer(1500, QStringLiteral("Password:"), enablePassword)
        .echoed(2500, QStringLiteral("configure terminal"));
    return t;
}

} // namespace

QList<PortPair> pairs()
{
    QList<int> ports;
    // Ports without an interface are dropped before pairing, not after, so the ports behind a gap
    // move up: with P3 gone, P4 pairs with P5. P1 to P23 without P3 leaves 22 ports.
    for (int p = 1; p < kLastCopperPort; ++p)
        if (!panelPortShortName(p).isEmpty())
            ports << p;
    QList<PortPair> out;
    // i steps over two ports at a time, so i / 2 is the pair's index: i = 0 gives VLAN 100 with P1
    // and P2, i = 20 gives VLAN 110 with P22 and P23. The test on i + 1 leaves out a last port
    // that has no partner.
    for (int i = 0; i + 1 < ports.size(); i += 2)
        out.append({ kFirstVlan + i / 2, ports.at(i), ports.at(i + 1) });
    return out;
}

// Names count from 1, not from the VLAN number: VLAN 110 becomes SNAKE_PAIR_11.
QString vlanName(int vlan)
{
    return QStringLiteral("SNAKE_PAIR_%1").arg(vlan - kFirstVlan + 1);
}

QString notConnectedTitle()
{
    return notConnected();
}

QString notConnectedText()
{
    return QStringLiteral("Please connect to the switch via serial first.");
}

MessageBoxSpec choice()
{
    // The text reads the first two pairs and the last one by index, so pairs() must give at least
    // two. The buttons at the end have to keep the order of the Choice enum, Setup before Remove.
    const QList<PortPair> all = pairs();
    return MessageBoxSpec::make(
        boxTitle(), MessageBoxSpec::Icon::Question,
        QStringLiteral("<b>Snake Test VLAN Configuration</b>"),
        lines({ QStringLiteral("Configure VLANs %1-%2 for copper port snake testing.")
                    .arg(all.constFirst().vlan)
                    .arg(all.constLast().vlan),
                QString(),
                QStringLiteral("Ports paired by Drovane number (P1-P2, P4-P5, P6-P7, etc.):"),
                pairLine(all.at(0)), pairLine(all.at(1)),
                QStringLiteral("  ... through ..."), pairLine(all.constLast()), QString(),
                QStringLiteral("Choose Setup to create the configuration, or Remove to "
                               "delete it.") }),
        QString(),
        { { QStringLiteral("Setup"), MessageBoxSpec::Role::Accept },
          { QStringLiteral("Remove"), MessageBoxSpec::Role::Destructive } });
}

QString setupStatus()
{
    return QStringLiteral("Setting up snake test VLANs...");
}

QString removalStatus()
{
    return QStringLiteral("Removing snake test VLANs...");
}

Timeline setupTimeline(const QString &enablePassword)
{
    const QList<PortPair> all = pairs();
    Timeline t = opening(enablePassword);
    int at = 3500;
    for (const PortPair &p : all) {
        t.echoed(at, QStringLiteral("vlan %1").arg(p.vlan))
            .echoed(at + 500, QStringLiteral("name %1").arg(vlanName(p.vlan)))
            .echoed(at + 1000, QStringLiteral("exit"));
        at += 1500;
    }
    // No "exit" is needed between ports, since "interface" is accepted from within another
    // interface's mode. P1 starts at 20000 ms and P2 at 21500 ms; after 22 ports, at stands at
    // 53000 ms.
    for (const PortPair &p : all) {
        for (const int port : { p.firstPort, p.secondPort }) {
            t.echoed(at, QStringLiteral("interface %1").arg(interfaceName(port)))
                .echoed(at + 500, QStringLiteral("switchport mode access"))
                .echoed(at + 1000, QStringLiteral("switchport access vlan %1").arg(p.vlan));
            at += 1500;
        }
    }
    // "end" must come first because "write memory" is a privileged command, not a configuration
    // one. For 11 pairs the save goes out at 54000 ms and the closing box follows at 56000 ms.
    t.echoed(at, QStringLiteral("end"))
        .echoed(at + 1000, QStringLiteral("write memory"))
        .closing(at + 3000, QStringLiteral("Snake test VLANs configured and saved."), 5000,
                 boxTitle(), setupDoneText());
    return t;
}

Timeline removalTimeline(const QString &enablePassword)
{
    const QList<PortPair> all = pairs();
    Timeline t = opening(enablePassword);
    int at = 3500;
    // Ports go back to VLAN 1 before the VLANs are deleted. In the other order they would stay
    // assigned to a VLAN that no longer exists and be inactive. Two lines per port take 22 ports
    // from 3500 ms to 25500 ms.
    for (const PortPair &p : all) {
        for (const int port : { p.firstPort, p.secondPort }) {
            t.echoed(at, QStringLiteral("interface %1").arg(interfaceName(port)))
                .echoed(at + 500, QStringLiteral("switchport access vlan 1"));
            at += 1000;
        }
    }
    // One line per VLAN, 500 ms apart, so "end" goes out at 31000 ms. The deletions use the same
    // pairs as setup and do not ask whether a VLAN held other ports.
    for (const PortPair &p : all) {
        t.echoed(at, QStringLiteral("no vlan %1").arg(p.vlan));
        at += 500;
    }
    t.echoed(at, QStringLiteral("end"))
        .echoed(at + 1000, QStringLiteral("write memory"))
        .closing(at + 3000, QStringLiteral("Snake test VLANs removed."), 5000, boxTitle(),
                 removalDoneText());
    return t;
}

QString boxTitle()
{
    return QStringLiteral("Snake Test VLANs");
}

QString setupDoneText()
{
    return QStringLiteral("Snake test VLAN configuration complete.\n\n"
                          "VLANs 100-110 created with port pairs configured as access ports.\n\n"
                          "Connect patch cables between paired ports to test connectivity.\n"
                          "Use 'show vlan brief' and 'show interfaces status' to verify.");
}

QString removalDoneText()
{
    return QStringLiteral("Snake test VLAN configuration removed.\n\n"
                          "VLANs 100-110 deleted and ports returned to VLAN 1.");
}

} // namespace SnakeTest

namespace WebUi {

QUrl address(bool https, const QString &switchIp)
{
    QUrl url;
    url.setScheme(https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(switchIp, QUrl::StrictMode);
    if (url.host().isEmpty())
        return QUrl();
    return url;
}

QString openedStatus(const QUrl &url)
{
    return QStringLiteral("Opened %1 in browser").arg(url.toString());
}

QString invalidAddressStatus(const QString &switchIp)
{
    return QStringLiteral("Cannot open the web UI: \"%1\" is not a valid address").arg(switchIp);
}

MessageBoxSpec ipUnknown()
{
    return MessageBoxSpec::make(
        QStringLiteral("IP Address Unknown"), MessageBoxSpec::Icon::Warning,
        QStringLiteral("The switch management IP address is not known."),
        QStringLiteral("Would you like to configure one now?"), QString(),
        { { QStringLiteral("Configure IP"), MessageBoxSpec::Role::Accept } });
}

// The details repeat the lines of timeline() by hand, with placeholders for the login, so a
// command added there has to be added here as well.
MessageBoxSpec notAvailable()
{
    return MessageBoxSpec::make(
        QStringLiteral("Web UI Not Available"), MessageBoxSpec::Icon::Information,
        QStringLiteral("The HTTP/HTTPS server is not enabled on this switch."),
        QStringLiteral("Would you like to enable it now?\n\n"
                       "Note: The switch must be in privileged exec mode (enable)."),
        lines({ QStringLiteral("The following commands will be sent:"), QString(),
                QStringLiteral("  enable"), QStringLiteral("  configure terminal"),
                QStringLiteral("  ip http server"), QStringLiteral("  ip http secure-server"),
                QStringLiteral("  ip http authentication local"),
                QStringLiteral("  username <user> privilege 15 secret <password>"),
                QStringLiteral("  end"), QStringLiteral("  write memory"),
                QStringLiteral("  show ip http server status") }),
        { { QStringLiteral("Enable Web Server"), MessageBoxSpec::Role::Accept } });
}

// True exactly when login() would take something from its fallback argument. When it is false, the
// fallback values are not read at all.
bool needsFallback(const QString &tabUser, const QString &tabPassword)
{
    return tabUser.isEmpty() || tabPassword.isEmpty();
}

Login login(const QString &tabUser, const QString &tabPassword,
            const ProvisioningSettings::Values &fallback)
{
    Login l;
    // User and password are chosen separately, so a tab user can end up with the provisioning
    // password. The description is set in the same branch as the value, so that a refusal names
    // the field the user has to correct.
    if (tabUser.isEmpty()) {
        l.user = fallback.accountName;
        l.userWhat = PS::accountNameDescription();
    } else {
        l.user = tabUser;
        l.userWhat = QStringLiteral("user name");
    }
    if (tabPassword.isEmpty()) {
        l.password = fallback.accountPassword;
        l.passwordWhat = PS::secretDescription(PS::AccountPassword);
    } else {
        l.password = tabPassword;
        l.passwordWhat = QStringLiteral("password");
    }
    return l;
}

QString invalidValueText(const Login &l)
{
    const QString user =
        ConfigValue::invalidValueText(l.userWhat, l.user, ConfigValue::Field::OneWord);
    if (!user.isEmpty())
        return user;
    return ConfigValue::invalidValueText(l.passwordWhat, l.password, ConfigValue::Field::FreeText);
}

Timeline timeline(const Login &l)
{
    Timeline t;
    // "ip http authentication local" makes the web server check logins against the switch's own
    // accounts, so the account line after it supplies the login. All of these are configuration
    // commands and must precede "end". The closing "show" line asks for the server's state 1500 ms
    // after the save is sent.
    t.raw(0, "\r\n")
        .echoed(500, QStringLiteral("enable"))
        .echoed(1500, QStringLiteral("configure terminal"))
        .echoed(2500, QStringLiteral("ip http server"))
        .echoed(3500, QStringLiteral("ip http secure-server"))
        .echoed(4500, QStringLiteral("ip http authentication local"))
        .secret(5500, accountLine(l.user, l.password), maskedAccountLine(l.user))
        .echoed(6500, QStringLiteral("end"))
        .echoed(7500, QStringLiteral("write memory"))
        .echoed(9000, QStringLiteral("show ip http server status"));
    return t;
}

QString startStatus()
{
    return QStringLiteral("Enabling HTTP/HTTPS server and configuring web credentials...");
}

} // namespace WebUi
