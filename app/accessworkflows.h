#pragma once
// The workflows that set the switch's address and access, reset it, lay out the snake-test
// VLANs and open its web interface: their boxes, texts, checks and timelines as plain values.
// The main window's slots ask, check and hand these to the timeline runner.

#include "common/messageboxspec.h"
#include "common/provisioningsettings.h"
#include "console/timeline.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace ManagementIp {

constexpr int StatusMs = 5000;

QString addressTitle();   // "Configure Management IP"
QString addressLabel();
// What the address dialog starts with: the known switch address, else the SNMP tab's host,
// else the shared default host.
QString prefill(const QString &switchIp, const QString &snmpHost);
// Typed text as the workflow reads it: trimmed, every ',' read as '.'.
QString normalise(const QString &typed);
// Four dot-separated groups of one to three ASCII digits, each 0 to 255.
bool isValidAddress(const QString &address);
QString invalidTitle();   // "Invalid IP"
QString invalidText();
QString maskTitle();      // "Subnet Mask"
QString maskLabel();
QString defaultMask();    // "255.255.255.0"
// The "Invalid Value" text when the switch would misread the (normalised) mask, or empty:
// a blank would add words to the address line ("secondary"), a "?" ask for help.
QString invalidMaskText(const QString &mask);
Timeline timeline(const QString &address, const QString &mask);
QString status(const QString &address, const QString &mask);
// The web button's tooltip once the address is set and the server was seen.
QString webUiToolTip(bool https, const QString &address);

} // namespace ManagementIp

namespace SwitchCredentials {

constexpr int StatusMs = 5000;

QString missingTitle();   // "Missing Credentials"
QString missingText();
// The "Invalid Value" text for the first of the Credentials tab's values that the switch
// would misread (the enable password only when set), or empty.
QString invalidValueText(const QString &user, const QString &password,
                         const QString &enablePassword);
QString questionTitle();  // "Set Username/Password"
QString questionText(const QString &user, bool withEnableSecret);
Timeline timeline(const QString &user, const QString &password, const QString &enablePassword);
QString status();

} // namespace SwitchCredentials

namespace FactoryReset {

constexpr int StartStatusMs = 15000;
// How long the reload's questions may take to show, from 7000 ms on.
constexpr int QuestionWaitMs = 3000;

MessageBoxSpec confirmation();
QString typedTitle();     // "Confirm Factory Reset"
QString typedLabel();     // rich text
QString typedOkText();    // "Reset Switch"
QString typedCancelText();
// The typed text, trimmed, is exactly "FACTORY RESET".
bool isConfirmed(const QString &typed);
QString cancelledTitle(); // "Factory Reset Cancelled"
QString cancelledText();
QString startStatus();
// At 7000 ms the reload's questions are answered as they show: "[yes/no]:" (save the
// changed configuration?) gets "no", the "[confirm]" after it or alone a line end; the
// closing box follows a second after that.
Timeline timeline();
QString doneTitle();      // "Factory Reset"
QString doneText();

} // namespace FactoryReset

namespace SnakeTest {

constexpr int SetupStatusMs = 60000;
constexpr int RemovalStatusMs = 30000;

struct PortPair
{
    int vlan = 0;
    int firstPort = 0;    // panel port numbers
    int secondPort = 0;
};

// VLANs 100 to 110, each with two neighbouring wired copper ports (P1 + P2, P4 + P5, ...
// P22 + P23); P3 has no interface and P24 stays out.
QList<PortPair> pairs();
QString vlanName(int vlan);   // "SNAKE_PAIR_1" for VLAN 100

QString notConnectedTitle();  // "Not Connected"
QString notConnectedText();
// Setup is button 0, Remove button 1.
enum Choice { Setup = 0, Remove = 1 };
MessageBoxSpec choice();
QString setupStatus();
QString removalStatus();
// The account password answers the "Password:" that "enable" may ask for.
Timeline setupTimeline(const QString &enablePassword);
Timeline removalTimeline(const QString &enablePassword);
QString boxTitle();           // "Snake Test VLANs"
QString setupDoneText();
QString removalDoneText();

} // namespace SnakeTest

namespace WebUi {

constexpr int OpenStatusMs = 3000;
constexpr int StartStatusMs = 10000;

// The web interface's address: the scheme with switchIp as its host, never parsed from text,
// so nothing in the host field adds a user, a port or a path. Invalid for a host QUrl refuses.
QUrl address(bool https, const QString &switchIp);
QString openedStatus(const QUrl &url);
QString invalidAddressStatus(const QString &switchIp);

MessageBoxSpec ipUnknown();       // "IP Address Unknown", button "Configure IP"
MessageBoxSpec notAvailable();    // "Web UI Not Available", button "Enable Web Server"

// The web login typed at 5500 ms: the Credentials tab's user and password, each replaced by
// its provisioning setting when empty; `*What` names where each came from for a refusal.
struct Login
{
    QString user;
    QString password;
    QString userWhat;
    QString passwordWhat;
};
bool needsFallback(const QString &tabUser, const QString &tabPassword);
Login login(const QString &tabUser, const QString &tabPassword,
            const ProvisioningSettings::Values &fallback);
QString invalidValueText(const Login &login);
Timeline timeline(const Login &login);
QString startStatus();

} // namespace WebUi
