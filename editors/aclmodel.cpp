/*
 * Turns extended ACL rules between form values, records, table cells and IOS text, in free
 * functions that keep no state of their own. A rule comes in through entryFromForm, joins its list
 * through addEntry, and goes out through entryCells for a table row or configText for the preview;
 * formFromEntry takes it back to the form. The sequence number alone decides the order, so adding
 * and moving both end in sortEntries. The moves expect a list that is already sorted.
 */
#include "aclmodel.h"

#include <algorithm>
#include <limits>

namespace Acl {

namespace {

// Shorthand for the example lists. It takes no source port, so that field stays empty in each rule
// built here.
AclEntry rule(int sequence, const char *action, const char *protocol, const char *source,
              const char *sourceWildcard, const char *destination,
              const char *destinationWildcard, const char *destinationPort, bool log)
{
    AclEntry e;
    e.sequence = sequence;
    e.action = QLatin1String(action);
    e.protocol = QLatin1String(protocol);
    e.source = QLatin1String(source);
    e.sourceWildcard = QLatin1String(sourceWildcard);
    e.destination = QLatin1String(destination);
    e.destinationWildcard = QLatin1String(destinationWildcard);
    e.destinationPort = QLatin1String(destinationPort);
    e.log = log;
    return e;
}

// Joins operator and port with one blank, the form splitPort takes apart again: "eq" and "22" give
// "eq 22". If either half is missing the result is empty, so no lone operator reaches the rule
// line.
QString portText(const QString &op, const QString &port)
{
    if (op.isEmpty() || port.isEmpty())
        return QString();
    return op + QLatin1Char(' ') + port;
}

// Only the first blank separates, so "range 20 30" gives the operator "range" and the port text
// "20 30".
void splitPort(const QString &text, QString *op, QString *port)
{
    // Both outputs are cleared first, so the early return for an empty text does not leave values
    // from an earlier rule.
    op->clear();
    port->clear();
    if (text.isEmpty())
        return;
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        *op = text;
        return;
    }
    *op = text.left(blank);
    *port = text.mid(blank + 1);
}

QString withWildcard(const QString &address, const QString &wildcard)
{
    return wildcard.isEmpty() ? address : address + QLatin1Char(' ') + wildcard;
}

} // namespace

AclMap exampleAcls()
{
    AclMap acls;
    // IOS acts on the first rule that matches, so the narrow deny needs a lower number than the
    // permit for everything; swapped, Telnet would pass.
    acls.insert(QStringLiteral("BLOCK-TELNET"),
                {rule(10, "deny", "tcp", "any", "", "any", "", "eq 23", true),
                 rule(20, "permit", "ip", "any", "", "any", "", "", false)});
    // The jump from 30 to 100 leaves numbers free for rules that must come before the closing
    // deny.
    acls.insert(QStringLiteral("MGMT-ACCESS"),
                {rule(10, "permit", "tcp", "192.168.1.0", "0.0.0.255", "any", "", "eq 22", false),
                 rule(20, "permit", "tcp", "192.168.1.0", "0.0.0.255", "any", "", "eq 443", false),
                 rule(30, "permit", "icmp", "192.168.1.0", "0.0.0.255", "any", "", "", false),
                 rule(100, "deny", "ip", "any", "", "any", "", "", true)});
    acls.insert(QStringLiteral("WEB-SERVER"),
                {rule(10, "permit", "tcp", "any", "", "10.0.0.100", "0.0.0.0", "eq 80", false),
                 rule(20, "permit", "tcp", "any", "", "10.0.0.100", "0.0.0.0", "eq 443", false),
                 rule(30, "deny", "ip", "any", "", "any", "", "", true)});
    return acls;
}

QString nameFromAnswer(const QString &answer)
{
    // "web server" becomes "WEB-SERVER", and two blanks in a row become two dashes.
    QString name = answer.toUpper();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return name;
}

bool protocolHasPorts(const QString &protocol)
{
    return protocol == QLatin1String("tcp") || protocol == QLatin1String("udp");
}

AclEntry entryFromForm(const RuleForm &form)
{
    AclEntry e;
    e.sequence = form.sequence;
    e.action = form.action;
    e.protocol = form.protocol;
    // An IOS rule needs something in the address position, so an empty field is written as "any".
    // A later Edit therefore shows "any" where the field was left empty.
    e.source = form.source.isEmpty() ? QStringLiteral("any") : form.source;
    e.sourceWildcard = form.sourceWildcard;
    e.destination = form.destination.isEmpty() ? QStringLiteral("any") : form.destination;
    e.destinationWildcard = form.destinationWildcard;
    e.sourcePort = portText(form.sourceOperator, form.sourcePortText);
    e.destinationPort = portText(form.destinationOperator, form.destinationPortText);
    e.log = form.log;
    return e;
}

RuleForm formFromEntry(const AclEntry &e)
{
    RuleForm form;
    form.sequence = e.sequence;
    form.action = e.action;
    form.protocol = e.protocol;
    form.source = e.source;
    form.sourceWildcard = e.sourceWildcard;
    form.destination = e.destination;
    form.destinationWildcard = e.destinationWildcard;
    // Undoes portText, so a port text built by entryFromForm returns to the same two fields.
    splitPort(e.sourcePort, &form.sourceOperator, &form.sourcePortText);
    splitPort(e.destinationPort, &form.destinationOperator, &form.destinationPortText);
    form.log = e.log;
    return form;
}

void sortEntries(QList<AclEntry> &entries)
{
    // Stable, so a move between two equal numbers leaves the rules where they are.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AclEntry &a, const AclEntry &b) { return a.sequence < b.sequence; });
}

void addEntry(QList<AclEntry> &entries, const AclEntry &entry)
{
    entries.append(entry);
    sortEntries(entries);
}

int moveEntryUp(QList<AclEntry> &entries, int row)
{
    // Row 0 has no upper neighbour, and the -1 of a table without a current row is refused here
    // too.
    if (row <= 0 || row >= entries.size())
        return -1;
    // The numbers change places, not the rules. With A at 10 and B at 20, moving B up gives A 20
    // and B 10, and the sort then puts B first. The list keeps the same set of numbers.
    std::swap(entries[row].sequence, entries[row - 1].sequence);
    sortEntries(entries);
    return row - 1;
}

int moveEntryDown(QList<AclEntry> &entries, int row)
{
    // The size is signed, so an empty list compares against -1 and refuses row 0 as well.
    if (row < 0 || row >= entries.size() - 1)
        return -1;
    std::swap(entries[row].sequence, entries[row + 1].sequence);
    sortEntries(entries);
    return row + 1;
}

int nextSequence(int added)
{
    // The form offers numbers up to the int maximum; ten more than that stays there.
    const qint64 next = qint64(added) + 10;
    // The sum is made in 64 bits because int would overflow near its maximum: 20 gives 30, while
    // 2147483647 gives 2147483657 and is cut back to 2147483647.
    return int(std::min<qint64>(next, std::numeric_limits<int>::max()));
}

QStringList entryCells(const AclEntry &e)
{
    return {QString::number(e.sequence),
            e.action,
            e.protocol,
            withWildcard(e.source, e.sourceWildcard),
            withWildcard(e.destination, e.destinationWildcard),
            e.sourcePort,
            e.destinationPort,
            e.log ? QStringLiteral("\u2713") : QString()};
}

QString configText(const QString &name, const QList<AclEntry> &entries)
{
    QString text = QStringLiteral("ip access-list extended %1\n").arg(name);
    for (const AclEntry &e : entries) {
        QString line = QStringLiteral(" %1 %2 %3").arg(e.sequence).arg(e.action, e.protocol);
        // Puts the blank in front of a part only when there is one, so empty wildcards and ports
        // leave no double blanks.
        auto add = [&line](const QString &part) {
            if (!part.isEmpty())
                line += QLatin1Char(' ') + part;
        };
        line += QLatin1Char(' ') + e.source;
        add(e.sourceWildcard);
        add(e.sourcePort);
        line += QLatin1Char(' ') + e.destination;
        add(e.destinationWildcard);
        add(e.destinationPort);
        if (e.log)
            line += QStringLiteral(" log");
        text += line + QLatin1Char('\n');
    }
    return text;
}

QStringList bindingLines(const QString &interfaceName, const QString &aclName,
                         const QString &direction)
{
    // The access-group line acts on the interface entered just before it, so these lines cannot
    // change places; "end" leaves configuration mode.
    return {QStringLiteral("configure terminal"), QStringLiteral("interface %1").arg(interfaceName),
            QStringLiteral("ip access-group %1 %2").arg(aclName, direction),
            QStringLiteral("end")};
}

QStringList interfaceItems()
{
    return {QStringLiteral("GigabitEthernet1/3"), QStringLiteral("GigabitEthernet1/4"),
            QStringLiteral("GigabitEthernet1/5"), QStringLiteral("GigabitEthernet1/6"),
            QStringLiteral("GigabitEthernet1/7"), QStringLiteral("GigabitEthernet1/8"),
            QStringLiteral("GigabitEthernet2/1"), QStringLiteral("GigabitEthernet2/2"),
            QStringLiteral("GigabitEthernet2/3"), QStringLiteral("Vlan10"),
            QStringLiteral("Vlan20"),             QStringLiteral("Vlan100")};
}

QStringList directionItems()
{
    return {QStringLiteral("in"), QStringLiteral("out")};
}

} // namespace Acl
