#pragma once
// The front panel's pushes without widgets: which ports can be configured, the timelines of
// the port, switch-settings and reinitialise pushes, and their texts.

#include "console/timeline.h"

#include <QString>
#include <QStringList>

namespace PortPush {

// Pauses after "enable", "configure terminal" and each further line, in milliseconds.
constexpr int EnablePauseMs = 300;
constexpr int ConfigurePauseMs = 200;
constexpr int LinePauseMs = 100;
constexpr int BouncePauseMs = 500;     // after "shutdown" and "no shutdown" when bouncing
constexpr int ClosingDelayMs = 200;    // a push's status after its last line
constexpr int MessageMs = 3000;

// A Gi or Te interface; the unwired port's "Not Available" is neither.
bool isWiredInterface(const QString &interfaceName);

QString notWiredStatus(int port);
QString updatedStatus(const QString &interfaceName);
QString reinitializeOfflineStatus();
QString reinitializedStatus(const QString &interfaceName);
QString switchSettingsStatus();

// The port dialog's lines: "enable", "configure terminal" 300 ms later, the dialog's lines
// 200 ms after that and 100 ms apart, "end", then the status text.
Timeline portTimeline(const QStringList &lines, const QString &interfaceName);

// The switch settings' lines 100 ms apart, then the status text. No "enable" comes first.
Timeline switchSettingsTimeline(const QStringList &lines);

// Bouncing a port: "enable", its password as the answer to "Password:", "configure
// terminal", the dialog's four lines (500 ms after "shutdown" and "no shutdown", else
// 100 ms), "end", then the status text.
Timeline reinitializeTimeline(const QStringList &lines, const QString &interfaceName,
                              const QString &enablePassword);

} // namespace PortPush
