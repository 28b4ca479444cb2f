#pragma once
// The front panel's pushes without widgets: which ports can be configured, the reinitialise
// timeline and the texts of both pushes.

#include <QString>
#include <QStringList>

namespace PortPush {

// Pauses after "enable", "configure terminal" and each further line, in milliseconds.
constexpr int EnablePauseMs = 300;
constexpr int ConfigurePauseMs = 200;
constexpr int LinePauseMs = 100;
constexpr int MessageMs = 3000;

// A Gi or Te interface; the unwired port's "Not Available" is neither.
bool isWiredInterface(const QString &interfaceName);

QString notWiredStatus(int port);
QString updatedStatus(const QString &interfaceName);
QString reinitializeOfflineStatus();
QString reinitializedStatus(const QString &interfaceName);
QString switchSettingsStatus();

} // namespace PortPush
