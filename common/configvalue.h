#pragma once
// Checks of values that the program types into IOS configuration lines. A control character
// inside such a value would end the line early and run the rest as a command of its own.

#include <QString>

namespace ConfigValue {

// True when the text holds a line break or another control character (U+0000 to U+001F, U+007F).
bool hasControlCharacter(const QString &text);

// Whether a blank may stand inside the value: IOS takes the rest of the line as a password,
// but only the first word as a name or a community.
enum class Blanks { Allowed, Refused };

// What in the value IOS would misread, as the warning names it: "a character outside
// printable ASCII" (the console line drops it, so the switch would store another value),
// "a \"?\"" (a help request) or "a blank"; empty when the value can be typed.
QString problem(const QString &value, Blanks blanks);

// The title of the refusal box, "Invalid Value".
QString invalidValueTitle();
// The refusal text for the value named `what` ("read-only community"), or empty when the
// value can be typed.
QString invalidValueText(const QString &what, const QString &value, Blanks blanks);

} // namespace ConfigValue
