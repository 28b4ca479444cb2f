/*
 * Holds the data and rules of port security apart from any window: example records, the colour for
 * a status, and the command lists for one port. The dialog shows the records and passes a row's
 * short name back, which is expanded with fullInterfaceName() before it enters a command. The
 * functions share no changing state, so they can be called in any order.
 */
#include "portsecuritymodel.h"

#include "panel/switchtypes.h"

#include <iterator>

namespace PortSecurity {

QList<PortSecurityInfo> exampleRows()
{
    static const char *const names[] = {"Gi1/3", "Gi1/4", "Gi1/6", "Gi1/7", "Gi1/8",
                                        "Gi1/9", "Gi1/10", "Gi2/1", "Gi2/2", "Gi2/3",
                                        "Gi2/4", "Gi2/5", "Gi2/6", "Gi2/7", "Gi2/8"};
    QList<PortSecurityInfo> rows;
    int enabledCount = 0;
    for (int k = 0; k < int(std::size(names)); ++k) {
        PortSecurityInfo p;
        p.interfaceName = QLatin1String(names[k]);
        // Every third name is an enabled port: k = 0, 3, 6, 9 and 12 pick Gi1/3, Gi1/7, Gi1/10,
        // Gi2/3 and Gi2/6. The others keep the record's defaults of one allowed address and none
        // in use.
        if (k % 3 == 0) {
            p.enabled = true;
            p.maxMacs = 2;
            // The counter is read before it goes up, so the five enabled ports get 1, 2, 1, 2, 1
            // addresses in use, never above their maximum of 2.
            p.currentMacs = enabledCount++ % 2 == 0 ? 1 : 2;
            p.violationAction = QStringLiteral("restrict");
            p.status = QStringLiteral("Secure-up");
        } else {
            p.violationAction = QStringLiteral("shutdown");
            p.status = p.interfaceName == QLatin1String("Gi1/9") ? QStringLiteral("Secure-shutdown")
                                                                 : QStringLiteral("Disabled");
        }
        rows.append(p);
    }
    return rows;
}

QStringList violationItems()
{
    return {QStringLiteral("protect"), QStringLiteral("restrict"), QStringLiteral("shutdown")};
}

CellTone statusTone(const QString &status)
{
    // The match is on part of the text and respects case: "Secure-shutdown" turns red here, while
    // "Disabled" passes both tests and keeps the default.
    if (status.contains(QLatin1String("shutdown")))
        return CellTone::Red;
    if (status.contains(QLatin1String("Secure-up")))
        return CellTone::Green;
    return CellTone::Default;
}

QStringList applyLines(const QString &shortName, const Settings &s)
{
    QStringList lines{QStringLiteral("configure terminal"),
                      QStringLiteral("interface %1").arg(fullInterfaceName(shortName))};
    // The maximum, action and sticky choices count only while port security is enabled; otherwise
    // the single "no" line is sent in their place. The leading blank marks these as lines under
    // the interface.
    if (s.enabled) {
        lines << QStringLiteral(" switchport port-security")
              << QStringLiteral(" switchport port-security maximum %1").arg(s.maxMacs)
              << QStringLiteral(" switchport port-security violation %1").arg(s.violationAction);
        if (s.sticky)
            lines << QStringLiteral(" switchport port-security mac-address sticky");
    } else {
        lines << QStringLiteral(" no switchport port-security");
    }
    lines << QStringLiteral("end");
    return lines;
}

QStringList clearViolationLines(const QString &shortName)
{
    // The order is essential: "no shutdown" has to come last of the pair, or the port would be
    // left down.
    return {QStringLiteral("configure terminal"),
            QStringLiteral("interface %1").arg(fullInterfaceName(shortName)),
            QStringLiteral("shutdown"), QStringLiteral("no shutdown"), QStringLiteral("end")};
}

} // namespace PortSecurity
