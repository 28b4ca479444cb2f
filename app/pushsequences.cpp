#include "pushsequences.h"

namespace PortPush {

bool isWiredInterface(const QString &interfaceName)
{
    return interfaceName.startsWith(QLatin1String("GigabitEthernet"))
        || interfaceName.startsWith(QLatin1String("TenGigabitEthernet"));
}

QString notWiredStatus(int port)
{
    return QStringLiteral("Port %1 is not wired - nothing to configure").arg(port);
}

QString updatedStatus(const QString &interfaceName)
{
    return QStringLiteral("Port %1 configuration updated").arg(interfaceName);
}

QString reinitializeOfflineStatus()
{
    return QStringLiteral("Not connected - cannot reinitialize port");
}

QString reinitializedStatus(const QString &interfaceName)
{
    return QStringLiteral("Port %1 reinitialized").arg(interfaceName);
}

QString switchSettingsStatus()
{
    return QStringLiteral("Switch settings updated");
}

} // namespace PortPush
