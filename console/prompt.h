#pragma once
// ConsolePrompt: the one test of "the switch is waiting at its CLI prompt", shared by every
// rule of the session engine and by the show-output parsers.

#include <QString>
#include <QStringView>

namespace ConsolePrompt {

// Longest line that can be a prompt, as far as the prompt tests look. A longer unterminated
// line is no prompt unless a carriage return brings a short one to its end, so a line
// without end is never scanned whole again at every read.
inline constexpr int MaxPromptLine = 512;

// What the terminal shows for one received line: backspaces erase the character before
// them (the pager wipes "--More--" that way), text after a carriage return replaces the
// line unless only blanks follow it, and a trailing carriage return is dropped. Leading
// blanks are kept, so column positions stay intact.
QString visibleLine(QStringView line);

// The last, unterminated line of the text (everything after the last line feed), as
// visibleLine shows it. Empty when the text ends with a line feed.
QString lastLine(const QString &text);

// True for an IOS prompt alone on its line: a host name, an optional mode in brackets and
// '#' or '>', then nothing but blanks ("Switch#", "sw-1.lab(config-if)#", "Switch> ").
bool isPromptLine(const QString &line);

// True when the console's current, unterminated line is a prompt, so the output of the
// command before it is complete. Looks at the last MaxPromptLine characters at most.
bool endsWithPrompt(const QString &text);

// True when the line begins with a prompt, with or without a command typed after it
// ("Switch#show version").
bool startsWithPrompt(const QString &line);

} // namespace ConsolePrompt
