#pragma once
// One port tile of the front panel: lamp, label, jack or cage, the unwired cross,
// a tooltip with the port's details, and click signals carrying the port number.

#include "panel/switchtypes.h"

#include <QColor>
#include <QWidget>

class PortWidget : public QWidget
{
    Q_OBJECT
public:
    PortWidget(int portNumber, PortType portType, QWidget *parent = nullptr);

    void setStatus(PortStatus status);
    void setConfig(const PortConfig &config);
    int number() const { return portNumber; }
    const PortConfig &currentConfig() const { return config; }
    QColor statusColor() const;

signals:
    void clicked(int portNumber);
    void doubleClicked(int portNumber);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int portNumber;
    PortType portType;
    PortConfig config;
    bool hovered = false;
};
