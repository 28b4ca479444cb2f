#pragma once
// 802.1X without a screen: the row record, the example rows, the colour of a state and the
// blocks the 802.1X dialog sends.

#include "celltone.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Dot1xPortInfo
{
    QString interfaceName;   // short name, "Gi1/3"
    QString authState;       // "Authorized", "Unauthorized" or "Force-authorized"
    QString controlMode;     // "auto" or "force-authorized" in the example rows
    QString supplicantMac;   // or "-"
    QString vlan;            // or "-"
    bool multiHost = false;
    int reauthPeriod = 3600;
};

namespace Dot1x {

QList<Dot1xPortInfo> exampleRows();

QStringList controlModeItems();   // "auto", "force-authorized", "force-unauthorized"
QStringList hostModeItems();      // "single-host", "multi-host", "multi-domain", "multi-auth"

// "multi-host" or "single-host".
QString hostModeText(bool multiHost);

// Green for "Authorized", red for "Unauthorized", orange for anything else.
CellTone stateTone(const QString &authState);

struct Settings
{
    QString controlMode = QStringLiteral("auto");
    QString hostMode = QStringLiteral("single-host");
    int reauthPeriod = 3600;
};

// configure terminal, the interface, the authenticator lines, end. shortName is "Gi1/3".
QStringList applyLines(const QString &shortName, const Settings &settings);

// The five lines that turn 802.1X on for the whole switch.
QStringList enableGlobalLines();

// The global status label's rich texts.
QString globalUnknownText();
QString globalEnabledText();

} // namespace Dot1x
