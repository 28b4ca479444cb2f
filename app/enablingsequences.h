#pragma once
// The SNMP and NETCONF enabling sequences that the main window types over the console when
// the SNMP or NETCONF tab finds the switch silent: their boxes, texts and timelines.

#include "common/messageboxspec.h"
#include "common/provisioningsettings.h"
#include "console/timeline.h"

#include <QString>

namespace SnmpEnabling {

constexpr int StartStatusMs = 10000;

QString notConnectedTitle();   // also the confirmation's title
QString notConnectedText();
MessageBoxSpec confirmation();
QString startStatus();
// The "Invalid Value" text for the first community the switch would misread, or empty.
QString invalidValueText(const ProvisioningSettings::Values &values);
Timeline timeline(const ProvisioningSettings::Values &values);
QString enabledTitle();
QString enabledText();

} // namespace SnmpEnabling

namespace NetconfEnabling {

constexpr int StartStatusMs = 95000;

QString notConnectedTitle();
QString notConnectedText();
MessageBoxSpec confirmation(const QString &accountName);
QString startStatus();
// The "Invalid Value" text for the account name or password, or empty.
QString invalidValueText(const ProvisioningSettings::Values &values);
Timeline timeline(const ProvisioningSettings::Values &values);
QString enabledTitle();
QString enabledText(const QString &accountName);

} // namespace NetconfEnabling
