#pragma once
// The SNMP agent editor's records and texts, without widgets: the community, v3-user and
// trap-receiver records, the example contents, the protocol keywords and security levels,
// the trap types, the generated "snmp-server" block (passwords shown or masked) and the
// texts of the Refresh and Test SNMP actions.

#include "common/provisioningsettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct SnmpCommunity
{
    QString community;
    QString access;   // "ro" or "rw"
    QString acl;      // empty for none
};

struct SnmpV3User
{
    QString username;
    QString group;          // may be empty: the user line then names "network-admin"
    QString authProtocol;   // "None", "MD5", "SHA", "SHA-256", "SHA-384", "SHA-512"
    QString authPassword;
    QString privProtocol;   // "None", "DES", "3DES", "AES-128", "AES-192", "AES-256"
    QString privPassword;
};

struct SnmpTrapReceiver
{
    QString host;
    int port = 162;
    QString community;   // the user name for a v3 receiver
    QString version;     // "v1", "v2c", "v3"
};

// The two community settings the example contents take; the defaults are the settings'.
struct SnmpCommunityValues
{
    QString readOnly = ProvisioningSettings::kDefaultReadOnlyCommunity;
    QString readWrite = ProvisioningSettings::kDefaultReadWriteCommunity;
};

// One trap-type check box: its place on the two-column grid, its state at opening and the
// line it adds to the block.
struct SnmpTrapType
{
    const char *label;
    int row;
    int column;
    bool checkedAtStart;
    const char *line;
};
constexpr int kSnmpTrapTypeCount = 9;
const std::array<SnmpTrapType, kSnmpTrapTypeCount> &snmpTrapTypes();

// Everything generateSnmpConfig reads.
struct SnmpAgentConfig
{
    QString contact;
    QString location;
    QString chassisId;
    QList<SnmpCommunity> communities;
    QList<SnmpV3User> users;
    QList<SnmpTrapReceiver> receivers;
    std::array<bool, kSnmpTrapTypeCount> traps{};   // in the order of snmpTrapTypes()
};

// Whether the block carries the v3 passwords (what goes to the switch) or the mask (what the
// preview and the offline box show).
enum class SnmpPasswords { Shown, Masked };

// "********", whatever the password's length, an empty one too.
QString snmpPasswordMask();

QStringList snmpAuthProtocols();   // the authentication combo's items, "None" first
QStringList snmpPrivProtocols();   // the privacy combo's items, "None" first

// The combo text in lower case without "-"; for privacy "aes128" and the like get a blank.
QString snmpAuthKeyword(const QString &protocol);
QString snmpPrivKeyword(const QString &protocol);

// "authPriv", "authNoPriv" or "noAuthNoPriv", as the user table shows it.
QString snmpSecurityLevelText(const SnmpV3User &user);
// "priv", "auth" or "noauth", as the group line carries it.
QString snmpSecurityLevel(const SnmpV3User &user);

// "1" for "v1", "2c" for "v2c", "3" for "v3", any other text unchanged.
QString snmpVersionWord(const QString &version);

// The example contents the editor opens with.
QString exampleSnmpContact();
QString exampleSnmpLocation();
QString exampleSnmpChassisId();
QList<SnmpCommunity> exampleSnmpCommunities(const SnmpCommunityValues &values);
QList<SnmpTrapReceiver> exampleSnmpReceivers(const SnmpCommunityValues &values);
// The example contents with every trap box as it starts.
SnmpAgentConfig exampleSnmpConfig(const SnmpCommunityValues &values);

// The block: header comments, "configure terminal", system information, communities, v3
// groups and users, trap receivers, trap types, "end". Every line ends in "\n".
QString generateSnmpConfig(const SnmpAgentConfig &config, SnmpPasswords passwords);

// What the console masking must know before the block is written: every user's two
// passwords, every listed community and the community of every v1 or v2c trap receiver.
QStringList snmpConfigSecrets(const SnmpAgentConfig &config);

// What Refresh asks the switch.
QStringList snmpRefreshCommands();

// The Test SNMP box. Its example community is the read-only default, never a live value.
QString snmpTestTitle();
QString snmpTestText();
