/*
 * Reads two XML replies into plain structs and merges those into the panel's SwitchInfo. Each
 * reply has a parse step that only collects text and an apply step that decides which values
 * replace existing ones. An empty string means "not reported" throughout, so a partial reply
 * doesn't erase what is already known. Elements are matched by local name, without regard to
 * prefix or namespace.
 */
#include "netconfsysteminfo.h"

#include "netconftypes.h"

#include <QXmlStreamReader>

namespace netconf {

// Malformed XML ends the loop, because atEnd() turns true on an error; elements completed before
// that point keep their values. IncludeChildElements joins the text of nested elements, where the
// default would raise an error and stop the scan.
SystemConfig parseSystemConfig(const QString &xml)
{
    SystemConfig c;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("hostname"))
            c.hostname = r.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (r.name() == QLatin1String("version"))
            c.version = r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return c;
}

// One value is enough: with hostname "sw1" and no version, the hostname is replaced, iosVersion
// stays, and managementIp is still set. The default model is used only when no model is known, so
// one found by applyHardwareData survives.
bool applySystemConfig(SwitchInfo &info, const SystemConfig &config, const QString &host)
{
    if (config.hostname.isEmpty() && config.version.isEmpty())
        return false;
    if (!config.hostname.isEmpty())
        info.hostname = config.hostname;
    if (!config.version.isEmpty())
        info.iosVersion = config.version;
    info.managementIp = host;
    if (info.model.isEmpty())
        info.model = QLatin1String(kDefaultModel);
    return true;
}

QString systemConfigLogLine(const SystemConfig &config)
{
    return QStringLiteral("System: ") + config.hostname + QStringLiteral(", IOS ") + config.version;
}

// Walks the reply once, with two flags for the enclosing container, so that a serial-number or
// boot-time outside its container is ignored. readElementText consumes the end tag as well, so the
// EndElement branch sees only containers and elements that weren't read.
HardwareData parseHardwareData(const QString &xml)
{
    HardwareData d;
    bool inInventory = false;
    bool inSystemData = false;
    QString hwType;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::EndElement) {
            if (r.name() == QLatin1String("device-inventory")) {
                inInventory = false;
                // Without this the next inventory entry would inherit the type, and its serial
                // could pass for the chassis serial.
                hwType.clear();
            } else if (r.name() == QLatin1String("device-system-data")) {
                inSystemData = false;
            }
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = r.name();
        if (n == QLatin1String("device-inventory")) {
            inInventory = true;
        } else if (n == QLatin1String("device-system-data")) {
            inSystemData = true;
        } else if (inInventory) {
            if (n == QLatin1String("hw-type")) {
                hwType = r.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (n == QLatin1String("serial-number")) {
                const QString serial =
                    r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                // Relies on hw-type standing before serial-number in the entry; otherwise hwType
                // is still empty here and the serial counts as a non-chassis one.
                const bool chassis = hwType.contains(QLatin1String("chassis"), Qt::CaseInsensitive);
                // A chassis serial beats the others wherever it stands. Serials A1 (fan), B2
                // (chassis), C3 (power supply) give A1, then B2, and C3 is ignored. With no
                // chassis entry the last serial stays.
                if (!d.serialFromChassis || chassis) {
                    d.serialNumber = serial;
                    if (chassis)
                        d.serialFromChassis = true;
                }
            } else if (n == QLatin1String("part-number")) {
                d.partNumber = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            } else if (n == QLatin1String("hw-description")) {
                d.description =
                    r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        } else if (inSystemData) {
            if (n == QLatin1String("boot-time"))
                d.bootTime = r.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (n == QLatin1String("software-version"))
                d.softwareVersion = r.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return d;
}

// 90061 seconds give 1 day, 1 hour and 1 minute, shown as "1d 1h 1m". Leftover seconds are
// dropped, so 59 becomes "0m".
QString formatUptime(qint64 seconds)
{
    if (seconds <= 0)
        return QString();
    const qint64 days = seconds / 86400;
    const qint64 hours = (seconds % 86400) / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    if (days >= 1)
        return QStringLiteral("%1d %2h %3m").arg(days).arg(hours).arg(minutes);
    if (hours != 0)
        return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
    return QStringLiteral("%1m").arg(minutes);
}

QStringList applyHardwareData(SwitchInfo &info, const HardwareData &data, const QString &host,
                              const QDateTime &now)
{
    QStringList log;
    // The part number is preferred, then the description; with neither, a model already known is
    // kept and the default only fills a gap.
    if (!data.partNumber.isEmpty())
        info.model = data.partNumber;
    else if (!data.description.isEmpty())
        info.model = data.description;
    else if (info.model.isEmpty())
        info.model = QLatin1String(kDefaultModel);
    if (!data.serialNumber.isEmpty())
        info.serialNumber = data.serialNumber;
    // Fills a gap only, while applySystemConfig overwrites. The version from the system
    // configuration therefore wins whichever reply is applied first.
    if (!data.softwareVersion.isEmpty() && info.iosVersion.isEmpty())
        info.iosVersion = data.softwareVersion;
    if (!data.bootTime.isEmpty()) {
        log << QStringLiteral("Raw boot-time: ") + data.bootTime;
        // A text with an offset is converted: boot at 10:00:00+02:00 is 08:00 UTC, so at 09:30 UTC
        // the uptime is 5400 seconds, "1h 30m". A text that doesn't parse leaves only the raw log
        // line.
        const QDateTime boot = QDateTime::fromString(data.bootTime.trimmed(), Qt::ISODateWithMs);
        if (boot.isValid()) {
            const QDateTime bootUtc = boot.toUTC();
            const QDateTime nowUtc = now.toUTC();
            const qint64 secs = bootUtc.secsTo(nowUtc);
            log << QStringLiteral("Boot UTC: %1, Now UTC: %2, Uptime secs: %3")
                       .arg(bootUtc.toString(Qt::ISODate), nowUtc.toString(Qt::ISODate))
                       .arg(secs);
            // A boot time at or after now, as when the clocks disagree, keeps the old uptime;
            // formatUptime would return an empty text and wipe it.
            if (secs > 0)
                info.uptime = formatUptime(secs);
        }
    }
    info.managementIp = host;
    info.totalPorts = kPanelPorts;
    log << QStringLiteral("Hardware: ") + info.model + QStringLiteral(", S/N: ")
            + info.serialNumber + QStringLiteral(", Uptime: ") + info.uptime;
    return log;
}

} // namespace netconf
