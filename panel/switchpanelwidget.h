#pragma once
// The Drovane unit's front panel: chassis with 27 port tiles, legend and the switch
// information block. It only shows what its owner hands in and reports clicks.

#include "panel/switchtypes.h"

#include <QMap>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class PortWidget;

class SwitchPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchPanelWidget(QWidget *parent = nullptr);

    // Copy of the stored record, or a value-initialised one for an unknown port.
    PortConfig portConfig(int portNumber) const;
    // Stores the record (adding an entry for a new number) and hands it to the tile, if any.
    void setPortConfig(int portNumber, const PortConfig &config);

    // Replaces the switch values and refreshes the information block.
    void setSwitchInfo(const SwitchInfo &switchInfo);
    const SwitchInfo &switchInfo() const { return info; }

    // true: refreshRequested every 2000 ms; false: stopped.
    void setPollingEnabled(bool enabled);
    void setRefreshEnabled(bool enabled);

signals:
    void portClicked(int portNumber);
    void portDoubleClicked(int portNumber);
    void refreshRequested();
    void settingsRequested();

public slots:
    void updatePortStatus(int portNumber, PortStatus status);

private slots:
    void onPollTimer();

private:
    void setupUi();
    void createPortWidgets();
    QWidget *createLegendItem(const QString &symbol, const QString &color,
                              const QString &description);
    void updateSwitchInfoDisplay();

    QTimer *pollTimer = nullptr;
    SwitchInfo info;
    QMap<int, PortWidget *> portWidgets;
    QMap<int, PortConfig> portConfigs;

    QLabel *hostnameLabel = nullptr;
    QLabel *modelLabel = nullptr;
    QLabel *serialLabel = nullptr;
    QLabel *unitSerialLabel = nullptr;
    QLabel *iosVersionLabel = nullptr;
    QLabel *uptimeLabel = nullptr;
    QLabel *managementIpLabel = nullptr;
    QLabel *gatewayLabel = nullptr;
    QLabel *cpuLabel = nullptr;
    QLabel *memoryLabel = nullptr;
    QLabel *temperatureLabel = nullptr;
    QLabel *powerLabel = nullptr;
    QLabel *portsLabel = nullptr;
    QLabel *wanLabel = nullptr;
    QLabel *lanLabel = nullptr;
    QPushButton *refreshButton = nullptr;
    QWidget *m_legendParent = nullptr;   // where the legend items are made
};
