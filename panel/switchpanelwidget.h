#pragma once

#include <QWidget>

class SwitchPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchPanelWidget(QWidget *parent = nullptr);
};
