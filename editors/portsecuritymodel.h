#pragma once
// Port security without a screen: the row record, the example rows, the colour of a status
// and the blocks the port-security dialog sends.

#include "celltone.h"

#include <QList>
#include <QString>
#include <QStringList>

struct PortSecurityInfo
{
    QString interfaceName;    // short name, "Gi1/3"
    bool enabled = false;
    int maxMacs = 1;
    int currentMacs = 0;
    QString violationAction;  // "protect", "restrict" or "shutdown"
    QString status;           // "Secure-up", "Secure-shutdown", "Disabled", ...
};

namespace PortSecurity {

QList<PortSecurityInfo> exampleRows();

QStringList violationItems();   // "protect", "restrict", "shutdown"

// Red for a status holding "shutdown", else green for one holding "Secure-up".
CellTone statusTone(const QString &status);

struct Settings
{
    bool enabled = false;
    int maxMacs = 1;
    QString violationAction = QStringLiteral("protect");
    bool sticky = false;
};

// configure terminal, the interface, the port-security lines (or the one line that turns it
// off), end. shortName is the row's "Gi1/3".
QStringList applyLines(const QString &shortName, const Settings &settings);

// configure terminal, the interface, shutdown, no shutdown, end.
QStringList clearViolationLines(const QString &shortName);

} // namespace PortSecurity
