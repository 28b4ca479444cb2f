#include "iperftab.h"

IperfTab::IperfTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("iperfTab"));
}
