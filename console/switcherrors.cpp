/*
 * Matches switch replies against two fixed lists, the second built from the first, so an entry
 * added to the authentication failures also counts as an error line.
 */
#include "switcherrors.h"

namespace SwitchErrors {

const QList<QLatin1String> &authenticationFailures()
{
    static const QList<QLatin1String> list{
        QLatin1String("% Bad secrets"), QLatin1String("% Bad passwords"),
        QLatin1String("% Access denied"), QLatin1String("% Authentication failed") };
    return list;
}

const QList<QLatin1String> &all()
{
    static const QList<QLatin1String> list = [] {
        // Works on a copy, so the additions below never reach the authentication list.
        QList<QLatin1String> l = authenticationFailures();
        l << QLatin1String("% Invalid input") << QLatin1String("% Incomplete command")
          << QLatin1String("% Ambiguous command") << QLatin1String("% Unknown command")
          << QLatin1String("% Please answer");
        return l;
    }();
    return list;
}

bool containsAuthenticationFailure(const QString &text)
{
    for (const QLatin1String &f : authenticationFailures())
        if (text.contains(f, Qt::CaseInsensitive))
            return true;
    return false;
}

bool isErrorLine(const QString &line)
{
    // Only the start counts: "  % invalid input detected" matches, "sw1#% Invalid input" does not,
    // and a blank line matches nothing.
    const QStringView start = QStringView(line).trimmed();
    for (const QLatin1String &e : all())
        if (start.startsWith(e, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace SwitchErrors
