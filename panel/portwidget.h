#pragma once
// One port tile of the front panel: lamp, label, jack or cage, the unwired cross,
// a tooltip with the port's details, and click signals carrying the port number.

#include "panel/switchtypes.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

class PortWidget : public QWidget
{
    Q_OBJECT
public:
    // Where the parts of an SFP tile go below its lamp. The label takes the largest bold size
    // up to 9 points that fits the tile, so it never runs past the tile's edges or under
    // the cage drawing.
    struct SfpLayout
    {
        int labelPointSize = 9;
        QRect label;      // the label's text box, centred in it
        QRect cage;
        QRect subLabel;   // "I-BTN", "WAN" or "LAN", at 5 points, bottom-aligned
    };
    static SfpLayout sfpLayout(const QRect &inner, int lampBottom, const QFont &base,
                               const QString &label);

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
