#pragma once
// IOS global-configuration lines of the switch-settings dialog, built from its fields.
// Nothing here writes to the switch.

#include "panel/switchtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

struct VlanRow
{
    QString id;
    QString name;
    QString ports; // shown only; produces no line
};

// The fields that produce lines, as typed (not trimmed).
struct SwitchSettingsForm
{
    QString hostname;
    QString domainName;
    QString managementVlan = QStringLiteral("1");
    QString ipAddress;
    QString subnetMask;
    QString defaultGateway;
    QString primaryDns;
    QString secondaryDns;
    QString ntpServer1;
    QString ntpServer2;
    QList<VlanRow> vlans;
};

// The three rows the VLAN table starts with.
QList<VlanRow> defaultVlanRows();

// "configure terminal" ... "end", "write memory". Only the host name is compared with the
// record the dialog was opened on; every other non-empty field yields its lines.
QStringList switchSettingsCommands(const SwitchInfo &initial, const SwitchSettingsForm &form);

// The "Invalid Value" text for the first non-empty field, or table cell, whose value the
// switch would misread (each is one word of its line), or empty.
QString switchSettingsRefusal(const SwitchSettingsForm &form);

// initial with hostname, managementIp and defaultGateway taken from the form.
SwitchInfo switchInfoFromForm(const SwitchInfo &initial, const SwitchSettingsForm &form);
