#include "snmpmonitortab.h"

SnmpMonitorTab::SnmpMonitorTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("snmpMonitorTab"));
}

QString SnmpMonitorTab::getHost() const
{
    return hostText.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

void SnmpMonitorTab::setHost(const QString &host)
{
    QString folded = host;
    folded.replace(QLatin1Char(','), QLatin1Char('.'));
    if (folded == hostText)
        return;
    hostText = folded;
    emit hostChanged(getHost());
}
