/*
 * Checks text meant for the switch's configuration and words the refusal: problem() returns a
 * phrase for the first rule broken, which invalidValueText() puts into a sentence.
 */
#include "configvalue.h"

#include <algorithm>

namespace ConfigValue {

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f)
            return true;
    }
    return false;
}

QString problem(const QString &value, Field field)
{
    // Also catches 0x7f and, as UTF-16 units, both halves of a surrogate pair.
    const bool outsideAscii = std::any_of(value.begin(), value.end(),
                                          [](QChar c) { return c.unicode() > 0x7e; });
    if (outsideAscii || hasControlCharacter(value))
        return QStringLiteral("a character outside printable ASCII");
    if (field != Field::BannerLine && value.contains(QLatin1Char('?')))
        return QStringLiteral("a \"?\"");
    // Only the space is left to look for; a tab (0x09) was refused above.
    if (field == Field::OneWord && value.contains(QLatin1Char(' ')))
        return QStringLiteral("a blank");
    // An empty value gets here too, so it counts as acceptable.
    return QString();
}

QString invalidValueTitle()
{
    return QStringLiteral("Invalid Value");
}

QString invalidValueText(const QString &what, const QString &value, Field field)
{
    const QString found = problem(value, field);
    if (found.isEmpty())
        return QString();
    // The two-argument arg() substitutes in one pass, so a "%2" inside `what` stays literal.
    return QStringLiteral("The %1 cannot be typed into the switch's configuration: it contains "
                          "%2.\n\nChange it and try again.")
        .arg(what, found);
}

} // namespace ConfigValue
