#pragma once
// The words of the "Invalid Value" box for a value the switch would misread, spelt out here
// once so every test compares against what the user reads.

#include <QString>

namespace kestrune::testkit {

// what: the value's name ("subnet mask"); problem: "a blank", "a \"?\"" or
// "a character outside printable ASCII".
inline QString invalidValueText(const QString &what, const QString &problem)
{
    return QStringLiteral("The %1 cannot be typed into the switch's configuration: it contains "
                          "%2.\n\nChange it and try again.")
        .arg(what, problem);
}

inline const char *outsideAscii()
{
    return "a character outside printable ASCII";
}

} // namespace kestrune::testkit
