#include "switchpanelwidget.h"

SwitchPanelWidget::SwitchPanelWidget(QWidget *parent) : QWidget(parent) {}
