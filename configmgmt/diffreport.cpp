/*
 * Supplies two sample switch configurations and lays out a comparison of two configurations as a
 * plain-text report. Both samples come from one template, so they differ only in the four lines
 * passed in. The report takes finished texts and a time and does no comparing of its own.
 */
#include "diffreport.h"

#include <QStringList>

namespace DiffReport {

namespace {

// The last three arguments bring their own leading blank, which counts when lines are compared.
QString exampleConfig(const char *firstLine, const char *vlan, const char *trunkDescription,
                      const char *trunkMode)
{
    return QStringList{
        QLatin1String(firstLine),
        QStringLiteral("! Connect to switch and fetch will capture actual config"),
        QStringLiteral("hostname Drovane-Switch"),
        QStringLiteral("!"),
        QStringLiteral("interface GigabitEthernet1/3"),
        QStringLiteral(" description P12 - Access Port"),
        QStringLiteral(" switchport mode access"),
        QLatin1String(vlan),
        QStringLiteral("!"),
        QStringLiteral("interface GigabitEthernet1/4"),
        QLatin1String(trunkDescription),
        QLatin1String(trunkMode),
        QStringLiteral("!"),
    }.join(QLatin1Char('\n'));
}

} // namespace

QString exampleRunningConfig()
{
    return exampleConfig("! Running configuration placeholder", " switchport access vlan 10",
                         " description P2 - Trunk Port", " switchport mode trunk");
}

QString exampleStartupConfig()
{
    // Compared by membership, the mode line passed here is not reported: the same line stands
    // under GigabitEthernet1/3 in the running sample.
    return exampleConfig("! Startup configuration placeholder", " switchport access vlan 1",
                         " description P2", " switchport mode access");
}

QString suggestedFileName(const QDateTime &when)
{
    return QStringLiteral("config_diff_%1.txt").arg(when.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

QString text(const QString &running, const QString &startup, const QString &differences,
             const QDateTime &when)
{
    // Joined with + instead of arg(), so a percent sign followed by a digit inside a configuration
    // stays as it is.
    return QStringLiteral("Configuration Diff Report\n")
        + QStringLiteral("Generated: ") + when.toString(Qt::TextDate) + QLatin1Char('\n')
        + QString(51, QLatin1Char('=')) + QStringLiteral("\n\n")
        + QStringLiteral("RUNNING CONFIG:\n") + running + QStringLiteral("\n\n")
        + QStringLiteral("STARTUP CONFIG:\n") + startup + QStringLiteral("\n\n")
        + QStringLiteral("DIFFERENCES:\n") + differences + QLatin1Char('\n');
}

} // namespace DiffReport
