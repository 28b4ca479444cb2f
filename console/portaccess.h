#pragma once
// PortAccess: the rules between the port list and an open port that need no screen: the
// entries of the port list, which port a Connect means, and the check for the "dialout"
// group after a failed open with the text the user is shown.

#include <QByteArray>
#include <QList>
#include <QSerialPortInfo>
#include <QString>
#include <QStringList>

namespace PortAccess {

// One entry of the port list: shown text and the short port name as item data.
struct PortEntry
{
    QString text;
    QString name;
};

// "ttyUSB0 - USB-Serial Controller", or the name alone without a description; with no
// port at all the single entry "No serial ports found" with an empty name.
QList<PortEntry> portEntries(const QList<QSerialPortInfo> &ports);
QString noPortsText();

// The port Connect opens. While the edit text is the text of the current entry, that
// entry's item data; edit text equal to another entry's text means that entry; any other
// edit text is a path typed by the user, trimmed. Empty means no valid choice.
QString chosenPort(const QString &editText, int currentIndex, const QStringList &itemTexts,
                   const QStringList &itemNames);

// True when the output of "id -nG" lists the group "dialout" as a whole word.
bool listsDialout(const QByteArray &idOutput);

// Runs "id -nG" (found on PATH) and waits at most timeoutMs for it. The output, or an
// empty array when it did not start, did not finish in time or printed nothing.
QByteArray userGroupsOutput(int timeoutMs = 1000);

// The program runs as root, who may open any device whatever the groups.
bool runsAsRoot();

// "Failed to open serial port: <error>", with the hint to join the "dialout" group when
// the user is not in it and is not root (the hint cannot help root).
QString failedOpenText(const QString &portError, bool inDialout, bool asRoot);

} // namespace PortAccess
