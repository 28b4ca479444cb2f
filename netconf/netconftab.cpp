#include "netconftab.h"

NetconfTab::NetconfTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("netconfTab"));
}

QString NetconfTab::getHost() const
{
    return hostText.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

void NetconfTab::setHost(const QString &host)
{
    QString folded = host;
    folded.replace(QLatin1Char(','), QLatin1Char('.'));
    if (folded == hostText)
        return;
    hostText = folded;
    emit hostChanged(getHost());
}
