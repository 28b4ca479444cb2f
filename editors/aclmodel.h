#pragma once
// Named extended ACLs without a screen: the rule record, the example lists, the rule form's
// reading and loading, the ordering and moves, the table cells, the preview text and the
// interface binding the ACL editor sends.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct AclEntry
{
    int sequence = 10;
    QString action;               // "permit" or "deny"
    QString protocol;             // "ip", "tcp", "udp" or "icmp"
    QString source;               // address as typed, or "any"
    QString sourceWildcard;       // may be empty
    QString destination;
    QString destinationWildcard;
    QString sourcePort;           // empty, or operator, one blank and the port ("eq 22")
    QString destinationPort;
    bool log = false;
};

using AclMap = QMap<QString, QList<AclEntry>>;

namespace Acl {

// BLOCK-TELNET, MGMT-ACCESS and WEB-SERVER with their rules.
AclMap exampleAcls();

// The name a typed answer gives: upper case, every blank a dash; nothing trimmed.
QString nameFromAnswer(const QString &answer);

// What the rule form holds, as typed.
struct RuleForm
{
    int sequence = 10;
    QString action = QStringLiteral("permit");
    QString protocol = QStringLiteral("ip");
    QString source;
    QString sourceWildcard;
    QString destination;
    QString destinationWildcard;
    QString sourceOperator;       // "", "eq", "gt", "lt" or "range"
    QString sourcePortText;
    QString destinationOperator;
    QString destinationPortText;
    bool log = false;
};

// Whether the port widgets are usable for a protocol: only for "tcp" and "udp".
bool protocolHasPorts(const QString &protocol);

// Empty Source or Dest becomes "any"; a port needs both its operator and its text.
AclEntry entryFromForm(const RuleForm &form);
// The reverse, for Edit: a port text splits at its first blank into operator and port.
RuleForm formFromEntry(const AclEntry &entry);

// Ascending by sequence; rules with equal numbers keep their order.
void sortEntries(QList<AclEntry> &entries);
// Appends and sorts.
void addEntry(QList<AclEntry> &entries, const AclEntry &entry);
// Swaps the sequence numbers of row and its upper (lower) neighbour and sorts. Returns the
// row to select afterwards, or -1 when the move is past an end and nothing changed.
int moveEntryUp(QList<AclEntry> &entries, int row);
int moveEntryDown(QList<AclEntry> &entries, int row);

// The Sequence value the form offers after adding a rule: ten more, within the form's range.
int nextSequence(int added);

// The eight cells of a rule row: Seq, Action, Protocol, Source, Destination, Src Port,
// Dst Port, Log ("\u2713" when it logs).
QStringList entryCells(const AclEntry &entry);

// "ip access-list extended NAME" and one " SEQ ACTION PROTO ..." line per rule, each ended
// by "\n".
QString configText(const QString &name, const QList<AclEntry> &entries);

// configure terminal / interface / ip access-group NAME DIRECTION / end.
QStringList bindingLines(const QString &interfaceName, const QString &aclName,
                         const QString &direction);

// The choices of the Apply to Interface group.
QStringList interfaceItems();
QStringList directionItems();

} // namespace Acl
