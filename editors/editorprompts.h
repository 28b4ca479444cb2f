#pragma once
// The kit's two boxes, shown through the Prompter: the field check's "Invalid Input"
// warning and the "Write Failed" warning of an action whose success would be a box.

#include <QString>

class QWidget;
struct BlockWriteResult;

namespace EditorPrompts {

// True when the text may go into a configuration line. Otherwise shows the warning
// "Invalid Input" / "<label> contains a line break or control character." and returns false;
// the caller then stores and writes nothing.
bool checkField(QWidget *parent, const QString &fieldLabel, const QString &text);

// The warning "Write Failed" with "Write failed: <error>".
void showWriteFailed(QWidget *parent, const BlockWriteResult &result);

} // namespace EditorPrompts
