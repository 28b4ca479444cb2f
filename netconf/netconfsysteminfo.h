#pragma once
// The switch's identity and health from the two system-information replies, and the rules
// by which their values replace those of the panel's SwitchInfo.

#include "panel/switchtypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace netconf {

struct SystemConfig
{
    QString hostname;
    QString version;
};
// The last "hostname" and "version" elements, anywhere, untrimmed.
SystemConfig parseSystemConfig(const QString &xml);
// False (info untouched) when both values are empty.
bool applySystemConfig(SwitchInfo &info, const SystemConfig &config, const QString &host);
QString systemConfigLogLine(const SystemConfig &config);

struct HardwareData
{
    QString serialNumber;
    bool serialFromChassis = false;
    QString partNumber;
    QString description;
    QString bootTime;
    QString softwareVersion;
};
HardwareData parseHardwareData(const QString &xml);

// "1d 1h 1m", "2h 0m", "0m"; empty for 0 or fewer seconds.
QString formatUptime(qint64 seconds);

// Applies the operational values; returns the log lines to write ("INFO" each), in order.
QStringList applyHardwareData(SwitchInfo &info, const HardwareData &data, const QString &host,
                              const QDateTime &now);

} // namespace netconf
