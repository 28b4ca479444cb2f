/*
 * Turns the difference between a port's initial and edited records into IOS configuration lines,
 * and words the refusal for values that must not go into them. The functions share no state and
 * send nothing; they work on their arguments alone. portConfigRefusal repeats the conditions under
 * which portConfigCommands writes the description and access VLAN, so a change to either condition
 * belongs in both. The status that portStatusAfterEdit returns, placed in the edited record, is
 * what decides between the shutdown lines.
 */
#include "portcommands.h"

#include "common/configvalue.h"

bool portSupportsPoe(PortType type)
{
    return type == PortType::Copper;
}

PortStatus portStatusAfterEdit(PortStatus initialStatus, bool shutdown)
{
    const bool wasShutdown = initialStatus == PortStatus::Disabled;
    // An unchanged state returns the initial status itself, so a port that is neither Up nor
    // Disabled is not turned into Up by an unrelated edit.
    if (shutdown == wasShutdown)
        return initialStatus;
    return shutdown ? PortStatus::Disabled : PortStatus::Up;
}

// With nothing changed, only the "interface" and "exit" lines come back. Values are inserted as
// they are, so portConfigRefusal has to be consulted beforehand.
QStringList portConfigCommands(const QString &interfaceName, const PortConfig &initial,
                               const PortConfig &edited, const QString &description)
{
    QStringList lines;
    lines << QStringLiteral("interface %1").arg(interfaceName);

    if (description != initial.interfaceName) {
        lines << (description.isEmpty() ? QStringLiteral("no description")
                                        : QStringLiteral("description %1").arg(description));
    }

    // Only entering or leaving Disabled gives a line; a change between two other statuses gives
    // none.
    const bool wasDisabled = initial.status == PortStatus::Disabled;
    const bool isDisabled = edited.status == PortStatus::Disabled;
    if (isDisabled && !wasDisabled)
        lines << QStringLiteral("shutdown");
    else if (!isDisabled && wasDisabled)
        lines << QStringLiteral("no shutdown");

    // speed is a selection index, not a rate: 1 gives "speed 100" and 4 gives "speed auto". An
    // index without a case adds no line, and SfpPlus ports never get one.
    if (edited.speed != initial.speed && initial.type != PortType::SfpPlus) {
        switch (edited.speed) {
        case 0: lines << QStringLiteral("speed 10"); break;
        case 1: lines << QStringLiteral("speed 100"); break;
        case 2: lines << QStringLiteral("speed 1000"); break;
        case 4: lines << QStringLiteral("speed auto"); break;
        default: break;
        }
    }

    const QString routed = QStringLiteral("routed");
    const bool newSwitched = edited.mode == QLatin1String("access")
                             || edited.mode == QLatin1String("trunk");
    // A routed port must become a switchport before it accepts a mode, so routed to trunk gives
    // "switchport" and then "switchport mode trunk".
    if (initial.mode == routed && newSwitched) {
        lines << QStringLiteral("switchport")
              << QStringLiteral("switchport mode %1").arg(edited.mode);
    } else if (initial.mode != routed && edited.mode == routed) {
        lines << QStringLiteral("no switchport");
    } else if (newSwitched && initial.mode != routed && initial.mode != edited.mode) {
        lines << QStringLiteral("switchport mode %1").arg(edited.mode);
    }

    // Comes after the mode lines: trunk to access with VLAN 1 changed to 20 gives "switchport mode
    // access", then "switchport access vlan 20". In other modes a changed VLAN is not written.
    if (edited.mode == QLatin1String("access") && edited.vlan != initial.vlan)
        lines << QStringLiteral("switchport access vlan %1").arg(edited.vlan);

    if (portSupportsPoe(initial.type) && edited.poeEnabled != initial.poeEnabled) {
        lines << (edited.poeEnabled ? QStringLiteral("power inline auto")
                                    : QStringLiteral("power inline never"));
    }

    lines << QStringLiteral("exit");
    return lines;
}

QString portConfigRefusal(const PortConfig &initial, const PortConfig &edited,
                          const QString &description)
{
    using ConfigValue::Field;
    // An unchanged description is not checked, because no line would carry it.
    if (description != initial.interfaceName) {
        const QString refusal = ConfigValue::invalidValueText(QStringLiteral("description"),
                                                              description, Field::FreeText);
        if (!refusal.isEmpty())
            return refusal;
    }
    if (edited.mode == QLatin1String("access") && edited.vlan != initial.vlan)
        return ConfigValue::invalidValueText(QStringLiteral("access VLAN"), edited.vlan,
                                             Field::OneWord);
    return QString();
}

// The order leaves the port enabled at the end, even if it was shut down before.
QStringList portReinitializeCommands(const QString &interfaceName)
{
    return {QStringLiteral("interface %1").arg(interfaceName), QStringLiteral("shutdown"),
            QStringLiteral("no shutdown"), QStringLiteral("exit")};
}
