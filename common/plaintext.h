#pragma once
// Text from outside (typed, the switch's, a file's) in widgets that guess whether a text is
// markup: a log pane's paragraphs and tooltips. Tags and entities stay characters.

#include <QString>

class QTextEdit;

namespace PlainText {

// Appends the line as a new paragraph, as QTextEdit::append does, but never as markup.
void appendLine(QTextEdit *edit, const QString &line);

// The text to give setToolTip() so that it shows as written.
QString toolTip(const QString &text);

} // namespace PlainText
