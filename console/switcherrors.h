#pragma once
// The switch's error replies that the program acts on, in one list: the authentication
// failures that end a command sequence, and the CLI's rejections of a line.

#include <QLatin1String>
#include <QList>
#include <QString>

namespace SwitchErrors {

// "% Bad secrets", "% Bad passwords", "% Access denied", "% Authentication failed".
const QList<QLatin1String> &authenticationFailures();

// The authentication failures and "% Invalid input", "% Incomplete command",
// "% Ambiguous command", "% Unknown command", "% Please answer" (a question answered wrong).
const QList<QLatin1String> &all();

// True when text holds one of the authentication failures (any letter case).
bool containsAuthenticationFailure(const QString &text);

// True when the line, blanks at its start aside, begins with one of all() (any letter case).
bool isErrorLine(const QString &line);

} // namespace SwitchErrors
