#pragma once
// Checks of values that the program types into IOS configuration lines. A control character
// inside such a value would end the line early and run the rest as a command of its own.

#include <QString>

namespace ConfigValue {

// True when the text holds a line break or another control character (U+0000 to U+001F, U+007F).
bool hasControlCharacter(const QString &text);

// What kind of argument the value is in its line; it decides what else IOS would misread.
enum class Field {
    // A name, a community, a host, a file, an address, a password inside a longer line: the
    // first blank ends the argument and the rest of the line is read as more of the command.
    OneWord,
    // A description, a contact, a location, a password IOS takes to the end of the line:
    // blanks stay part of the value.
    FreeText,
    // A line of banner text: IOS takes everything literally there, a "?" included.
    BannerLine,
};

// What in the value IOS would misread, as the warnings name it: "a character outside
// printable ASCII" (the console line drops it, so the switch would store another value; a
// control character counts as one), "a \"?\"" (a help request) or "a blank"; empty when the
// value can be typed. With several, the first of that order is named.
QString problem(const QString &value, Field field);

// The title of the refusal box, "Invalid Value".
QString invalidValueTitle();
// The refusal text for the value named `what` ("read-only community"), or empty when the
// value can be typed.
QString invalidValueText(const QString &what, const QString &value, Field field);

} // namespace ConfigValue
