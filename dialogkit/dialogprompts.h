#pragma once
// The kit's boxes, shown through the Prompter: the field check's "Invalid Input" warning,
// the "Write Failed" warning of an action whose success would be a box, and the per-port
// dashboards' boxes.

#include "common/configvalue.h"

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;
class SerialManager;
struct BlockWriteResult;

namespace DialogPrompts {

// True when the text may go into its configuration line as a field of this kind. Otherwise
// shows the warning "Invalid Input" naming the field and what IOS would misread, and returns
// false; the caller then stores and writes nothing.
bool checkField(QWidget *parent, const QString &fieldLabel, const QString &text,
                ConfigValue::Field field);

// True while one of the window's command sequences holds the console; then shows the
// warning "Sequence Running" (the window's own status line is hidden behind the dialog) and
// the caller writes nothing. A writing action asks first, before any other box.
bool refuseWhileSequenceRuns(QWidget *parent, const SerialManager *link);
QString sequenceRunningTitle();   // "Sequence Running"

// The warning "Write Failed" with "Write failed: <error>".
void showWriteFailed(QWidget *parent, const BlockWriteResult &result);

// The per-port dashboards' "Select Port" box, for an action that needs a selected port.
void showSelectPort(QWidget *parent, const QString &text);

// Their apply: without a link the box "Commands to Apply" shows the lines that would be sent;
// with one they are written and the status line tells how that went (done: on success).
void applyPortLines(QWidget *parent, SerialManager *link, const QStringList &lines,
                    QLabel *status, const QString &done);

} // namespace DialogPrompts
