#include "pushsequences.h"

namespace PortPush {

// The match is on the full, case-sensitive prefix, so an abbreviated name such as "Gi1/1" counts
// as not wired.
bool isWiredInterface(const QString &interfaceName)
{
    return interfaceName.startsWith(QLatin1String("GigabitEthernet"))
        || interfaceName.startsWith(QLatin1String("TenGigabitEthernet"));
}

QString notWiredStatus(int port)
{
    return QStringLiteral("Port %1 is not wired - nothing to configure").arg(port);
}

QString updatedStatus(const QString &interfaceName)
{
    return QStringLiteral("Port %1 configuration updated").arg(interfaceName);
}

QString reinitializeOfflineStatus()
{
    return QStringLiteral("Not connected - cannot reinitialize port");
}

QString reinitializedStatus(const QString &interfaceName)
{
    return QStringLiteral("Port %1 reinitialized").arg(interfaceName);
}

QString switchSettingsStatus()
{
    return QStringLiteral("Switch settings updated");
}

Timeline portTimeline(const QStringList &lines, const QString &interfaceName)
{
    Timeline t;
    t.echoed(0, QStringLiteral("enable"));
    t.echoed(EnablePauseMs, QStringLiteral("configure terminal"));
    int at = EnablePauseMs + ConfigurePauseMs;
    for (const QString &line : lines) {
        t.echoed(at, line);
        at += LinePauseMs;
    }
    t.echoed(at, QStringLiteral("end"));
    t.closing(at + ClosingDelayMs, updatedStatus(interfaceName), MessageMs, QString(), QString());
    return t;
}

Timeline switchSettingsTimeline(const QStringList &lines)
{
    Timeline t;
    int at = 0;
    for (const QString &line : lines) {
        t.echoed(at, line);
        at += LinePauseMs;
    }
    // The last line's pause, then a moment for its reply.
    t.closing(at + ClosingDelayMs, switchSettingsStatus(), MessageMs, QString(), QString());
    return t;
}

Timeline reinitializeTimeline(const QStringList &lines, const QString &interfaceName,
                              const QString &enablePassword)
{
    Timeline t;
    t.echoed(0, QStringLiteral("enable"));
    t.promptAnswer(EnablePauseMs, QStringLiteral("Password:"), enablePassword);
    t.echoed(2 * EnablePauseMs, QStringLiteral("configure terminal"));
    // The running send time, in milliseconds from the start. The first line goes out at 2 * 300 +
    // 200 = 800. If the lines were just "shutdown" and "no shutdown", they would go at 800 and
    // 1300, "end" at 1800 and the status at 2000.
    int at = 2 * EnablePauseMs + ConfigurePauseMs;
    for (const QString &line : lines) {
        t.echoed(at, line);
        const bool bounce = line == QLatin1String("shutdown") || line == QLatin1String("no shutdown");
        at += bounce ? BouncePauseMs : LinePauseMs;
    }
    t.echoed(at, QStringLiteral("end"));
    // A moment for the switch's reply to "end", so a rejection of it is reported too.
    t.closing(at + ClosingDelayMs, reinitializedStatus(interfaceName), MessageMs, QString(),
              QString());
    return t;
}

} // namespace PortPush
