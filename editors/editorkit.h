#pragma once
// What every feature editor and configuration dialog shares that needs no screen: the port
// list their tables and choices hold, the test for a usable link, the split of a generated
// text into console lines, and the texts of the field check.

#include <QString>
#include <QStringList>

class SerialManager;

namespace EditorKit {

// The 26 wired interfaces in short form, "Gi1/3" ... "Gi1/10", "Gi2/1" ... "Gi2/16", "Te1/1",
// "Te1/2": the front-panel table's keys ordered Gi before Te, then by slot, then by port.
const QStringList &editorPortList();

// A dialog counts as connected when it was given a link and that link is open.
bool isConnected(const SerialManager *link);

// The pieces of text between line feeds, empty ones dropped; nothing else is trimmed.
QStringList configLines(const QString &text);

// The field check: a value with a line break or control character in it would end the IOS
// line early and run the rest as a command of its own (ConfigValue::hasControlCharacter).
bool fieldHasControlCharacter(const QString &text);
QString invalidInputTitle();                      // "Invalid Input"
// "<label> contains a line break or control character."; a trailing colon of the label goes.
QString invalidInputText(const QString &fieldLabel);

} // namespace EditorKit
