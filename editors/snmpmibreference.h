#pragma once
// The SNMP agent editor's built-in MIB reference, without widgets: the 58 MIB names of the
// list, the 15 reference texts with the keys that pick them, and the generic text for a
// name no key matches. Example commands carry the read-only default community, never a
// live value: a help text must not show one.

#include <QList>
#include <QString>
#include <QStringList>

struct SnmpMibReference
{
    QStringList keys;   // one matching anywhere in a name (case-sensitive) picks the text
    QString text;
};

// The list's names, in order.
const QStringList &snmpMibNames();

// The key table, in the order it is searched.
const QList<SnmpMibReference> &snmpMibReferences();

// Index into snmpMibReferences() of the first entry with a key inside the name; -1 if none.
int snmpMibReferenceIndex(const QString &name);

// "MIB: <name>", the documentation pointers and the three enabling steps; no final line feed.
QString snmpMibGenericText(const QString &name);

// The text the details pane shows for a name: its reference text, else the generic text.
QString snmpMibDetails(const QString &name);
