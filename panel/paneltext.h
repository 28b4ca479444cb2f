#pragma once
// Texts the front panel shows, built without widgets: the port tooltip, the health
// readings with their colour steps, and the WAN and LAN port lists.

#include "panel/switchtypes.h"

#include <QMap>
#include <QString>

// Rich-text tooltip of a tile. Text that came from the switch or the user is escaped.
QString portTooltipHtml(int portNumber, const PortConfig &config);

// What a tile draws as its label ("P7", "SFP1"), with the fallback for an empty label.
QString portTileLabel(int portNumber, PortType type, const PortConfig &config);

// A value label's text and style sheet.
struct PanelReading
{
    QString text;
    QString styleSheet;
};

// Thresholds are strict: a value equal to a threshold takes the lower step.
PanelReading cpuReading(double percent);
PanelReading memoryReading(double percent);
PanelReading temperatureReading(double celsius);

// "None", or the port numbers joined with ", " (the LAN list keeps five and adds "...").
QString wanPortsText(const QMap<int, PortConfig> &ports);
QString lanPortsText(const QMap<int, PortConfig> &ports);

// "Not Read" for an empty text, else the text.
QString textOrNotRead(const QString &text);
