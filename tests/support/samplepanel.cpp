/*
 * Fills a switch panel with fixed port records and switch values, so that it looks the same on
 * each run. Both kinds of data are read from the panel, changed and written back, which keeps the
 * fields not named here. The ports go first because the switch record needs the number of
 * connected ones.
 */
#include "samplepanel.h"

#include "panel/switchpanelwidget.h"

namespace kestrune::testkit {

void fillSamplePanel(SwitchPanelWidget *panel)
{
    struct Sample
    {
        int port;
        PortStatus status;
        const char *vlan;
        const char *mode;
        quint64 tx;
        quint64 rx;
    };
    // One row per port to change. Ports without a row, such as 3 and 10, keep the record the panel
    // already holds. Byte counts range from 0 to tens of gigabytes, so that different sizes are
    // displayed: 1536 is 1.5 KiB and 5242880000 is 5000 MiB.
    const Sample samples[] = {
        {1, PortStatus::Connected, "10", "access", 5'242'880'000ull, 1'887'436'800ull},
        {2, PortStatus::Connected, "10", "access", 73'400'320ull, 12'582'912ull},
        {4, PortStatus::Down, "10", "access", 0, 0},
        {5, PortStatus::Connected, "20", "access", 918'528ull, 1'048'576ull},
        {6, PortStatus::Error, "20", "access", 1'536ull, 0},
        {7, PortStatus::Up, "1", "access", 0, 0},
        {8, PortStatus::Disabled, "1", "access", 0, 0},
        {9, PortStatus::Connected, "100", "access", 2'147'483'648ull, 3'221'225'472ull},
        {12, PortStatus::Unknown, "1", "access", 0, 0},
        {14, PortStatus::Connected, "1", "trunk", 104'857'600ull, 52'428'800ull},
        {17, PortStatus::Connected, "20", "access", 4'096ull, 8'192ull},
        {21, PortStatus::Disabled, "1", "access", 0, 0},
        {24, PortStatus::Connected, "100", "access", 65'536ull, 131'072ull},
        {25, PortStatus::Connected, "1", "trunk", 21'474'836'480ull, 32'212'254'720ull},
        {26, PortStatus::Connected, "1", "trunk", 536'870'912ull, 268'435'456ull},
        {27, PortStatus::Down, "1", "trunk", 0, 0},
    };
    int active = 0;
    for (const Sample &s : samples) {
        PortConfig c = panel->portConfig(s.port);
        c.status = s.status;
        c.vlan = QString::fromLatin1(s.vlan);
        c.mode = QString::fromLatin1(s.mode);
        c.txBytes = s.tx;
        c.rxBytes = s.rx;
        // These flags are only switched on; for other ports the panel's own value stays.
        if (s.port == 25)
            c.isWan = true;
        if (s.port == 7)
            c.poeEnabled = true;
        panel->setPortConfig(s.port, c);
        // Only Connected counts, not Up: the table gives 9, and port 7 is left out. The number
        // follows the table when rows change.
        if (s.status == PortStatus::Connected)
            ++active;
    }

    SwitchInfo info = panel->switchInfo();
    info.hostname = QStringLiteral("DRV-LINE4-SW01");
    info.model = QStringLiteral("IE-3300-8T2S");
    info.serialNumber = QStringLiteral("FDO2431A0BC");
    info.unitSerial = QStringLiteral("DRV24-001873");
    info.iosVersion = QStringLiteral("17.9.4a");
    info.uptime = QStringLiteral("3 days, 4 hours, 12 minutes");
    info.managementIp = QStringLiteral("192.168.1.10");
    info.defaultGateway = QStringLiteral("192.168.1.1");
    info.cpuUsage = 23.0;
    info.memoryUsage = 61.5;
    info.temperature = 57.5;
    info.powerStatus = QStringLiteral("OK");
    info.activePorts = active;
    panel->setSwitchInfo(info);
}

SwitchPanelWidget *createSamplePanel(QWidget *parent)
{
    auto *panel = new SwitchPanelWidget(parent);
    fillSamplePanel(panel);
    return panel;
}

} // namespace kestrune::testkit
