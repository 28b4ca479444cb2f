/*
 * Turns the native configuration reply into interface records and derives from them what the table
 * and the panel display. The order matters: parseInterfaceRecords builds the list, mergeOperStatus
 * then fills in the link state by short name, and interfaceRow and panelDrive read the result.
 * applyCommittedEdit later changes the same list in place, so a committed edit shows without a new
 * fetch. The caller owns the list and nothing is kept here between calls. An empty operStatus
 * stands for a link state not known yet, and the functions that display or clear it rely on that.
 */
#include "netconfinterfaces.h"

#include <QHash>
#include <QXmlStreamReader>

namespace netconf {

namespace {

const QString kGigabit = QStringLiteral("GigabitEthernet");
const QString kTenGigabit = QStringLiteral("TenGigabitEthernet");

// Text that is not a whole decimal number, or that overflows int, gives 0. The VLAN branches of
// the parser take only values from 1 up, so such text leaves the record's VLAN as it was.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Shared by interfaceRow and interfacePortStatus so that the table colour and the panel agree. The
// comparison is case-sensitive, which is why both spellings of the lower-layer state are listed.
bool isDegraded(const QString &oper)
{
    return oper == QLatin1String("dormant") || oper == QLatin1String("lower-layer-down")
        || oper == QLatin1String("lowerLayerDown");
}

} // namespace

int netconfIfNameToPortIndex(const QString &shortName)
{
    // The table is asked first, so only a name it holds reaches panelPortForInterface. The result
    // is either -1 or a port above 0, so callers may test for < 0 or <= 0 alike.
    if (!getDrovanePortMappings().contains(shortName))
        return -1;
    const int port = panelPortForInterface(shortName);
    return port > 0 ? port : -1;
}

QString netconfIfNameToDrovane(const QString &shortName)
{
    const int port = netconfIfNameToPortIndex(shortName);
    if (port < 0)
        return QString();
    // The SFP cages carry what is plugged in, not the panel's labels.
    static const char *const sfpLabels[] = { "SFP1 BiDi (J4)", "SFP2 10G (J4)", "SFP3 10G (J4)" };
    // Port 25 takes index 0, 26 index 1 and 27 index 2. The array has to grow with the panel's
    // table if that ever numbers a port above 27.
    if (port > 24)
        return QString::fromLatin1(sfpLabels[port - 25]);
    const DrovanePortMapping m = getDrovaneMapping(shortName);
    return m.panelLabel + QStringLiteral(" (") + m.connector + QLatin1Char(')');
}

// Walks the XML once and keeps the path of open elements by hand, because the same element name
// means different things at different places. Each start element inside a record pushes one path
// entry and its end pops it; the two must stay paired or every later path in the record is wrong.
QList<NetconfInterfaceConfig> parseInterfaceRecords(const QString &xml)
{
    QList<NetconfInterfaceConfig> records;
    NetconfInterfaceConfig work;
    // The element path inside the record, joined by "/", with where each entry starts.
    QString p;
    QList<qsizetype> starts;
    // The start is noted before the slash is added, so truncating to it removes the slash too.
    // With p at "GigabitEthernet" (15 characters), pushing "name" notes 15 and gives
    // "GigabitEthernet/name"; pop cuts back to 15.
    const auto push = [&](QStringView n) {
        starts.append(p.size());
        if (!p.isEmpty())
            p += QLatin1Char('/');
        p += n;
    };
    const auto pop = [&] {
        if (!starts.isEmpty())
            p.truncate(starts.takeLast());
    };
    bool inside = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView n = reader.name();
            if (n == kGigabit || n == kTenGigabit) {
                work = NetconfInterfaceConfig();
                // Only the prefix is set here; the name element's text is appended later, so "Gi"
                // and "1/8" become "Gi1/8", the form the panel lookup expects.
                work.name = n == kGigabit ? QStringLiteral("Gi") : QStringLiteral("Te");
                p.clear();
                starts.clear();
                push(n);
                inside = true;
                continue;
            }
            if (!inside)
                continue;
            push(n);
            // The record's own element counts as 1, so d == 2 means a direct child. This keeps a
            // name or description nested deeper in the record from replacing the interface's own.
            const qsizetype d = starts.size();
            // Reading an element's text consumes its end element, so its path entry goes now.
            const auto read = [&] {
                // A child element inside the text raises a reader error, which ends the main loop,
                // so the record being read is not appended.
                const QString text = reader.readElementText();
                pop();
                return text;
            };
            if (d == 2 && n == QLatin1String("name")) {
                work.name += read();
            } else if (d == 2 && n == QLatin1String("description")) {
                work.description = read();
            } else if (d == 2 && n == QLatin1String("shutdown")) {
                // The element's presence is the value. Its text is not read, so its path entry is
                // popped by the ordinary end-element branch, as for the other flags below.
                work.shutdown = true;
            } else if (p.contains(QLatin1String("switchport/mode/access"))) {
                // Matched by path because "access" occurs both under mode, where it selects the
                // mode, and directly under switchport, where it holds the VLAN.
                work.mode = QStringLiteral("access");
            } else if (p.contains(QLatin1String("switchport/mode/trunk"))) {
                work.mode = QStringLiteral("trunk");
            } else if (p.contains(QLatin1String("switchport/access/vlan/vlan"))) {
                const int vlan = decimalOrZero(read());
                if (vlan >= 1)
                    work.accessVlan = vlan;
            } else if (p.contains(QLatin1String("switchport/trunk/native/vlan"))) {
                const int vlan = decimalOrZero(read());
                if (vlan >= 1)
                    work.nativeVlan = vlan;
            } else if (d == 2 && n == QLatin1String("speed")) {
                work.speed = read();
            } else if (d == 2 && n == QLatin1String("duplex")) {
                work.duplex = read();
            } else if (p.contains(QLatin1String("spanning-tree/portfast"))) {
                work.stpPortMode = QStringLiteral("portfast");
            } else if (p.contains(QLatin1String("spanning-tree/bpduguard/enable"))) {
                work.bpduGuard = true;
            }
        } else if (token == QXmlStreamReader::EndElement && inside) {
            const QStringView n = reader.name();
            if (n == kGigabit || n == kTenGigabit) {
                // A record in which no mode was found counts as an access port.
                if (work.mode.isEmpty())
                    work.mode = QStringLiteral("access");
                records.append(work);
                p.clear();
                starts.clear();
                inside = false;
            } else {
                // Reached only for elements whose text was not taken by read(), which has already
                // consumed the end element and popped the entry.
                pop();
            }
        }
    }
    return records;
}

// Looks each reply entry up by its folded name. The record names are indexed as they are, so they
// must already be in the short form foldInterfaceName returns.
OperStatusMerge mergeOperStatus(QList<NetconfInterfaceConfig> &records, const QString &xml)
{
    OperStatusMerge result;
    result.records = int(records.size());
    QHash<QString, int> index;
    // With duplicate names the last record wins, since insert replaces the earlier index.
    for (int i = 0; i < records.size(); ++i)
        index.insert(records.at(i).name, i);

    QString name, oper, admin;
    bool inside = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView n = reader.name();
            if (n == QLatin1String("interface")) {
                // Cleared for each entry so that a missing element does not inherit the previous
                // interface's value.
                name.clear();
                oper.clear();
                admin.clear();
                inside = true;
            } else if (inside && n == QLatin1String("name")) {
                name = reader.readElementText();
            } else if (inside && n == QLatin1String("oper-status")) {
                oper = reader.readElementText();
            } else if (inside && n == QLatin1String("admin-status")) {
                admin = reader.readElementText();
            }
        } else if (token == QXmlStreamReader::EndElement && inside
                   && reader.name() == QLatin1String("interface")) {
            inside = false;
            if (name.isEmpty())
                continue;
            const auto it = index.constFind(foldInterfaceName(name));
            if (it == index.constEnd())
                continue;
            NetconfInterfaceConfig &r = records[it.value()];
            // Assigned even when the entry had no oper-status, which puts the record back to a
            // link state not known.
            r.operStatus = oper;
            if (admin == QLatin1String("down"))
                r.shutdown = true;
            ++result.matched;
        }
    }
    return result;
}

LogLine mergeStartLine(int records)
{
    return { QStringLiteral("INFO"), QStringLiteral("Merging oper-status into %1 interfaces").arg(records) };
}

// Zero matches is a warning because it usually means the names did not line up; 24 matches in 26
// records give "Merged oper-status for 24/26 interfaces".
LogLine mergeResultLine(const OperStatusMerge &merge)
{
    if (merge.matched > 0)
        return { QStringLiteral("INFO"), QStringLiteral("Merged oper-status for %1/%2 interfaces")
                                             .arg(merge.matched).arg(merge.records) };
    return { QStringLiteral("WARN"),
             QStringLiteral("No oper-status matched any of %1 config interfaces — check RPC "
                            "Console for raw XML").arg(merge.records) };
}

InterfaceRow interfaceRow(const NetconfInterfaceConfig &iface)
{
    InterfaceRow row;
    const QString label = netconfIfNameToDrovane(iface.name);
    QString status;
    // Shutdown is tested before the link state, here and in the colours below, so a disabled port
    // reads "admin-down" even if an older operStatus still says "up".
    if (iface.shutdown)
        status = QStringLiteral("admin-down");
    else if (!iface.operStatus.isEmpty())
        status = iface.operStatus;
    else
        status = QStringLiteral("pending...");
    const bool trunk = iface.mode == QLatin1String("trunk");
    // The cells are positional, so their order has to stay that of the table's columns. The
    // description is shown only for a name without a panel label, and the access VLAN only when
    // the port is not a trunk.
    row.cells = QStringList{
        iface.name,
        label.isEmpty() ? iface.description : label,
        status,
        iface.mode,
        trunk ? QStringLiteral("N/A") : QString::number(iface.accessVlan),
        iface.speed,
        iface.duplex,
        iface.poeEnabled ? QStringLiteral("Yes") : QStringLiteral("No"),
        iface.stpPortMode == QLatin1String("portfast") ? QStringLiteral("Yes") : QStringLiteral("No"),
    };
    const auto colour = [](int r, int g, int b) { return RowColour{ true, r, g, b }; };
    // A state outside these cases, such as "testing", leaves the background unset, unlike an empty
    // one, which is grey.
    if (iface.shutdown)
        row.background = colour(255, 200, 200);
    else if (iface.operStatus == QLatin1String("up"))
        row.background = colour(200, 255, 200);
    else if (iface.operStatus == QLatin1String("down"))
        row.background = colour(255, 235, 200);
    else if (isDegraded(iface.operStatus))
        row.background = colour(255, 255, 200);
    else if (iface.operStatus.isEmpty())
        row.background = colour(220, 220, 220);
    return row;
}

// Tests in the same order as the row colours. An empty state and an unlisted one both end as
// Unknown.
PortStatus interfacePortStatus(const NetconfInterfaceConfig &iface)
{
    if (iface.shutdown)
        return PortStatus::Disabled;
    if (iface.operStatus == QLatin1String("up"))
        return PortStatus::Connected;
    if (iface.operStatus == QLatin1String("down"))
        return PortStatus::Down;
    if (isDegraded(iface.operStatus))
        return PortStatus::Error;
    return PortStatus::Unknown;
}

PanelDrive panelDrive(const QList<NetconfInterfaceConfig> &records)
{
    PanelDrive drive;
    for (const NetconfInterfaceConfig &r : records) {
        const int port = netconfIfNameToPortIndex(r.name);
        // Interfaces without a place on the panel are left out, so the list can be shorter than
        // the records.
        if (port <= 0)
            continue;
        PanelPortState s;
        s.port = port;
        s.status = interfacePortStatus(r);
        s.vlan = QString::number(r.accessVlan);
        s.mode = r.mode;
        s.poeEnabled = r.poeEnabled;
        // Counts by the derived status, so a shut-down port whose operStatus is still "up" is not
        // active.
        if (s.status == PortStatus::Connected)
            ++drive.activePorts;
        drive.ports.append(s);
    }
    return drive;
}

void applyCommittedEdit(QList<NetconfInterfaceConfig> &records, const InterfaceEdit &edit)
{
    const NetconfInterfaceConfig &sent = edit.sent;
    for (NetconfInterfaceConfig &r : records) {
        if (r.name != sent.name)
            continue;
        const auto setShutdown = [&r](bool shutdown) {
            // Compared before the new value is stored. Enabling a port that was down by
            // configuration clears its state and the row shows "pending..."; sending the value it
            // already has keeps a known "up".
            if (r.shutdown != shutdown)
                r.operStatus.clear();
            r.shutdown = shutdown;
        };
        switch (edit.kind) {
        case InterfaceEdit::Kind::Shutdown:
            setShutdown(sent.shutdown);
            break;
        case InterfaceEdit::Kind::AccessVlan:
            // Assigning an access VLAN also turns a trunk record into an access one.
            r.mode = QStringLiteral("access");
            r.accessVlan = sent.accessVlan;
            break;
        case InterfaceEdit::Kind::WholeForm:
            // What interfaceEditXml sends of the form, and nothing else.
            if (!sent.description.isEmpty())
                r.description = sent.description;
            setShutdown(sent.shutdown);
            if (sent.mode == QLatin1String("access") || sent.mode == QLatin1String("trunk"))
                r.mode = sent.mode;
            // The VLAN is taken only with access mode; for a trunk the record keeps its earlier
            // accessVlan.
            if (sent.mode == QLatin1String("access"))
                r.accessVlan = sent.accessVlan;
            if (sent.stpPortMode == QLatin1String("portfast")) {
                r.stpPortMode = sent.stpPortMode;
                r.bpduGuard = sent.bpduGuard;
            } else if (sent.stpPortMode == QLatin1String("normal")) {
                // The parser leaves stpPortMode empty when it finds no portfast, so "normal" is
                // stored as empty too and does not become a third value.
                r.stpPortMode.clear();
            }
            break;
        }
    }
}

QString interfacesLoadedText(int count)
{
    return QStringLiteral("%1 interfaces loaded").arg(count);
}

QString interfacesLoadedWithLinkText(int count)
{
    return QStringLiteral("%1 interfaces loaded (with link status)").arg(count);
}

} // namespace netconf
