/*
 * Supplies the 802.1X dialog with example rows, combo box choices, state colours, label texts and
 * command blocks. The functions keep no changeable state, so the dialog owns the rows and passes
 * its form values in as Settings. The strings are shared by value: stateTone compares the state
 * words that exampleRows writes, and hostModeText has to give words found in hostModeItems.
 */
#include "dot1xmodel.h"

#include "panel/switchtypes.h"

#include <iterator>

namespace Dot1x {

QList<Dot1xPortInfo> exampleRows()
{
    static const char *const names[] = {"Gi1/3", "Gi1/4", "Gi1/6",  "Gi1/7", "Gi1/8", "Gi1/9",
                                        "Gi1/10", "Gi2/1", "Gi2/2", "Gi2/3", "Gi2/4", "Gi2/5"};
    static const char *const states[] = {"Authorized", "Unauthorized", "Force-authorized"};
    QList<Dot1xPortInfo> rows;
    // The row number k decides everything: k % 3 picks the state and k % 2 the host mode, so the
    // pattern repeats after six rows. Row 3 is Authorized with single-host, row 5 Force-authorized
    // with single-host. The bound comes from the array, so a new name adds a row.
    for (int k = 0; k < int(std::size(names)); ++k) {
        Dot1xPortInfo p;
        p.interfaceName = QLatin1String(names[k]);
        p.authState = QLatin1String(states[k % 3]);
        p.controlMode = k % 3 == 2 ? QStringLiteral("force-authorized") : QStringLiteral("auto");
        if (k % 3 == 0) {
            // Each digit is placed twice: row 9 gives 0 and 9, hence AA:BB:CC:00:99:00. Only
            // Authorized rows get an address and a VLAN.
            p.supplicantMac = QStringLiteral("AA:BB:CC:%1%1:%2%2:00").arg(k / 10).arg(k % 10);
            p.vlan = QStringLiteral("10");
        } else {
            p.supplicantMac = QStringLiteral("-");
            p.vlan = QStringLiteral("-");
        }
        p.multiHost = k % 2 == 0;
        p.reauthPeriod = 3600;
        rows.append(p);
    }
    return rows;
}

QStringList controlModeItems()
{
    return {QStringLiteral("auto"), QStringLiteral("force-authorized"),
            QStringLiteral("force-unauthorized")};
}

QStringList hostModeItems()
{
    return {QStringLiteral("single-host"), QStringLiteral("multi-host"),
            QStringLiteral("multi-domain"), QStringLiteral("multi-auth")};
}

QString hostModeText(bool multiHost)
{
    return multiHost ? QStringLiteral("multi-host") : QStringLiteral("single-host");
}

CellTone stateTone(const QString &authState)
{
    // The match is exact and respects case, so "authorized" would fall through to orange.
    if (authState == QLatin1String("Authorized"))
        return CellTone::Green;
    if (authState == QLatin1String("Unauthorized"))
        return CellTone::Red;
    return CellTone::Orange;
}

QStringList applyLines(const QString &shortName, const Settings &s)
{
    // The short name is expanded for the interface line, and the indented lines act on that
    // interface, so they must stay between it and "end".
    return {QStringLiteral("configure terminal"),
            QStringLiteral("interface %1").arg(fullInterfaceName(shortName)),
            QStringLiteral(" dot1x pae authenticator"),
            QStringLiteral(" authentication port-control %1").arg(s.controlMode),
            QStringLiteral(" authentication host-mode %1").arg(s.hostMode),
            QStringLiteral(" dot1x timeout reauth-period %1").arg(s.reauthPeriod),
            QStringLiteral("end")};
}

QStringList enableGlobalLines()
{
    // aaa new-model comes first because IOS offers the aaa authentication commands only once it is
    // on.
    return {QStringLiteral("configure terminal"), QStringLiteral("aaa new-model"),
            QStringLiteral("aaa authentication dot1x default group radius"),
            QStringLiteral("dot1x system-auth-control"), QStringLiteral("end")};
}

QString globalUnknownText()
{
    // The span makes QLabel treat the text as rich text, so only the state word is coloured.
    return QStringLiteral("802.1X: <span style='color: orange;'>Unknown</span>");
}

QString globalEnabledText()
{
    return QStringLiteral("802.1X: <span style='color: green;'>Enabled</span>");
}

} // namespace Dot1x
