/*
 * Builds the front panel's display strings from port records and measured values, without touching
 * a widget. Health values go through one shared helper that pairs the text with a colour, and each
 * kind of value only supplies its unit and thresholds. Port texts come from the record itself or,
 * for a connected port's tooltip, partly from a mapping looked up by short interface name.
 */
#include "paneltext.h"

#include <QStringList>

namespace {

const QString kNotRead = QStringLiteral("Not Read");
const QString kGrey = QStringLiteral("color: #888;");
const QString kRed = QStringLiteral("color: red;");
const QString kOrange = QStringLiteral("color: orange;");
const QString kGreen = QStringLiteral("color: green;");

// "TenGigabitEthernet1/1" becomes "Te1/1" and "GigabitEthernet1/8" becomes "Gi1/8"; other names
// pass unchanged. The result is also the key for the mapping lookup in portTooltipHtml.
QString tileShortName(const QString &interfaceName)
{
    static const QString gig = QStringLiteral("GigabitEthernet");
    static const QString tenGig = QStringLiteral("TenGigabitEthernet");
    QString s = interfaceName;
    if (s.startsWith(gig))
        s.replace(gig, QStringLiteral("Gi"));
    else if (s.startsWith(tenGig))
        s.replace(tenGig, QStringLiteral("Te"));
    return s;
}

// A value below 0 stands for "no reading". The colour is chosen from the unrounded value, so a CPU
// load of 80.04 shows "80.0%" in red, while exactly 80 is orange. Red has to be tested first,
// since a value above redAbove is normally above orangeAbove too.
PanelReading reading(double value, const QString &unit, double redAbove, double orangeAbove)
{
    if (value < 0)
        return {kNotRead, kGrey};
    const QString text = QString::number(value, 'f', 1) + unit;
    if (value > redAbove)
        return {text, kRed};
    if (value > orangeAbove)
        return {text, kOrange};
    return {text, kGreen};
}

} // namespace

QString portTooltipHtml(int portNumber, const PortConfig &config)
{
    // An unconnected port takes its label and connector from its own record and returns before the
    // mapping lookup.
    if (config.notConnected) {
        return QStringLiteral("<b>Port %1</b><br><b style='color:#ff9800'>Drovane: %2 (%3)</b>"
                              "<br><b style='color:#ff3333'>NOT CONNECTED</b>"
                              "<br>This port is not physically connected<br>in the Drovane product.")
            .arg(QString::number(portNumber), config.panelLabel.toHtmlEscaped(),
                 config.connector.toHtmlEscaped());
    }
    const QString shortName = tileShortName(config.interfaceName);
    const DrovanePortMapping row = getDrovaneMapping(shortName);
    // One multi-argument arg() fills %1 to %10 in a single pass, so %10 stays whole and
    // a '%' inside switch text is never taken for a placeholder.
    return QStringLiteral("<b>Port %1</b><br><b style='color:#ff9800'>Drovane: %2 (%3)</b>"
                          "<br>Cisco: %4<br>Status: %5<br>Speed: %6<br>VLAN: %7<br>Mode: %8"
                          "<br>TX: %9<br>RX: %10")
        .arg(QString::number(portNumber), row.panelLabel.toHtmlEscaped(),
             row.connector.toHtmlEscaped(), shortName.toHtmlEscaped(),
             portStatusWord(config.status), portSpeedWord(config.speed),
             config.vlan.toHtmlEscaped(), config.mode.toHtmlEscaped(),
             formatBytes(config.txBytes), formatBytes(config.rxBytes));
}

QString portTileLabel(int portNumber, PortType type, const PortConfig &config)
{
    const bool sfp = type == PortType::Sfp || type == PortType::SfpPlus;
    // SFP numbering starts after port 24, so port 25 falls back to "SFP1".
    if (config.panelLabel.isEmpty())
        return sfp ? QStringLiteral("SFP%1").arg(portNumber - 24)
                   : QStringLiteral("P%1").arg(portNumber);
    // A longer SFP label is cut to its first four characters, leaving the prefix and one digit in
    // a label such as "SFP1 uplink".
    if (config.panelLabel.startsWith(QLatin1String("SFP")) && config.panelLabel.size() > 4)
        return config.panelLabel.left(4);
    return config.panelLabel;
}

PanelReading cpuReading(double percent)
{
    return reading(percent, QStringLiteral("%"), 80.0, 60.0);
}

PanelReading memoryReading(double percent)
{
    // Memory has no orange step.
    return reading(percent, QStringLiteral("%"), 85.0, 85.0);
}

PanelReading temperatureReading(double celsius)
{
    return reading(celsius, QStringLiteral("°C"), 65.0, 55.0);
}

QString wanPortsText(const QMap<int, PortConfig> &ports)
{
    QStringList wan;
    // QMap iterates in ascending key order, so the port numbers come out sorted.
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        if (it.value().isWan)
            wan << QString::number(it.key());
    }
    return wan.isEmpty() ? QStringLiteral("None") : wan.join(QStringLiteral(", "));
}

QString lanPortsText(const QMap<int, PortConfig> &ports)
{
    QStringList lan;
    int wanCount = 0;
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        // WAN is tested first, so a port flagged both WAN and LAN is left out of the LAN list.
        if (it.value().isWan)
            ++wanCount;
        else if (it.value().isLan && lan.size() < 5)
            lan << QString::number(it.key());
    }
    if (lan.isEmpty())
        return QStringLiteral("None");
    QString text = lan.join(QStringLiteral(", "));
    if (ports.size() - wanCount >= 6)
        text += QStringLiteral("...");
    return text;
}

QString textOrNotRead(const QString &text)
{
    return text.isEmpty() ? kNotRead : text;
}
