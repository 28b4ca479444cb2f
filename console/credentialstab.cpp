#include "credentialstab.h"

CredentialsTab::CredentialsTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("credentialsTab"));
}

QString CredentialsTab::username() const
{
    return QString();
}

QString CredentialsTab::password() const
{
    return QString();
}

QString CredentialsTab::enablePassword() const
{
    return QString();
}

void CredentialsTab::saveSettings()
{
}
