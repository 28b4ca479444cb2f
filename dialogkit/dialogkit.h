#pragma once
// What every feature editor and configuration dialog shares that needs no screen: the port
// list their tables and choices hold, the test for a usable link, the split of a generated
// text into console lines, and the texts of the field check.

#include "common/configvalue.h"

#include <QString>
#include <QStringList>

class SerialManager;

namespace DialogKit {

// The 26 wired interfaces in short form, "Gi1/3" ... "Gi1/10", "Gi2/1" ... "Gi2/16", "Te1/1",
// "Te1/2": the front-panel table's keys ordered Gi before Te, then by slot, then by port.
const QStringList &portList();

// A dialog counts as connected when it was given a link and that link is open.
bool isConnected(const SerialManager *link);
// One of the window's command sequences holds the console behind that link.
bool isSequenceRunning(const SerialManager *link);

// The pieces of text between line feeds, empty ones dropped; nothing else is trimmed.
QStringList configLines(const QString &text);

// The field check, the dialogs' way of naming what in a value IOS would misread
// (ConfigValue::problem): "<label> contains a line break or control character." or
// "<label> contains <problem>.", a trailing colon of the label dropped; empty when the value
// can be typed.
QString invalidInputTitle();                      // "Invalid Input"
QString invalidInputText(const QString &fieldLabel, const QString &value,
                         ConfigValue::Field field);

} // namespace DialogKit
