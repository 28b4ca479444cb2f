#pragma once
// Checks of values that the program types into IOS configuration lines. A control character
// inside such a value would end the line early and run the rest as a command of its own.

#include <QString>

namespace ConfigValue {

// True when the text holds a line break or another control character (U+0000 to U+001F, U+007F).
bool hasControlCharacter(const QString &text);

} // namespace ConfigValue
