/*
 * Turns NETCONF replies about VLANs and IGMP snooping into plain records, and those records into
 * table cells and status texts. Both readers walk the XML token by token: a start tag opens a
 * fresh work record, child elements fill it, and the closing tag stores it if its number is above
 * 0. The list from parseVlans feeds the VLAN rows and also stands in for the per-VLAN entries when
 * a multicast reply has none. No state is kept between calls.
 */
#include "netconfvlans.h"

#include <QXmlStreamReader>

namespace netconf {

namespace {

// Text that is no integer, or is too large for an int, gives 0, which the callers' "above 0" tests
// then treat as absent. A negative number passes through here and fails the same tests.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

bool isVlanEntry(QStringView name)
{
    return name == QLatin1String("vlan-list") || name == QLatin1String("Vlan");
}

} // namespace

QList<NetconfVlanConfig> parseVlans(const QString &xml)
{
    QList<NetconfVlanConfig> vlans;
    NetconfVlanConfig work;
    bool inside = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView n = reader.name();
            if (isVlanEntry(n)) {
                // Starting from the defaults keeps the name or shutdown flag of the previous entry
                // out of one that lacks those elements.
                work = NetconfVlanConfig();
                inside = true;
            } else if (inside && n == QLatin1String("id")) {
                // readElementText() also consumes the closing tag. A child element inside the id
                // would raise a reader error, which ends the loop with this entry unstored.
                work.id = decimalOrZero(reader.readElementText());
            } else if (inside && n == QLatin1String("name")) {
                work.name = reader.readElementText();
            } else if (inside && n == QLatin1String("shutdown")) {
                // The element's presence is the value; its text is not read.
                work.shutdown = true;
            }
        } else if (token == QXmlStreamReader::EndElement && inside && isVlanEntry(reader.name())) {
            if (work.id > 0)
                vlans.append(work);
            inside = false;
        }
    }
    return vlans;
}

QStringList vlanRow(const NetconfVlanConfig &vlan)
{
    return { QString::number(vlan.id), vlan.name,
             vlan.shutdown ? QStringLiteral("shutdown") : QStringLiteral("active") };
}

QString vlansLoadedText(int count)
{
    return QStringLiteral("%1 VLANs loaded").arg(count);
}

MulticastData parseMulticast(const QString &xml)
{
    MulticastData data;
    // Names of the elements open at this point, outermost first. It lets a test ask about
    // ancestors, such as an "interval" below a "querier".
    QStringList path;
    bool inSnooping = false;
    bool inEntry = false;
    VlanIgmpInfo work;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Copied to a QString because the name goes into path, while the view from the reader
            // is only good until the next read.
            const QString n = reader.name().toString();
            path.append(n);
            const QString p = path.join(QLatin1Char('/'));
            if (n == QLatin1String("snooping") && p.contains(QLatin1String("igmp"))) {
                inSnooping = true;
                data.snoopingElement = true;
            } else if (inSnooping && n == QLatin1String("vlan-config")) {
                inEntry = true;
                work = VlanIgmpInfo();
            } else if (inEntry) {
                if (n == QLatin1String("id")) {
                    work.vlanId = decimalOrZero(reader.readElementText());
                    // The closing tag was consumed by readElementText(), so the EndElement branch
                    // will not pop this name. Without the pop here, the path would keep names of
                    // closed elements: after querier/interval, the end of querier would remove
                    // "interval" and leave "querier" behind.
                    path.removeLast();
                } else if (n == QLatin1String("disabled")) {
                    work.enabled = false;
                } else if (n == QLatin1String("immediate-leave")) {
                    work.immediateLeave = true;
                } else if (n == QLatin1String("interval") && p.contains(QLatin1String("querier"))) {
                    work.querierInterval = decimalOrZero(reader.readElementText());
                    path.removeLast();
                }
            } else if (n == QLatin1String("group-address") || n == QLatin1String("address")) {
                // Reached only outside a vlan-config entry. Just the address is filled in, so the
                // group keeps VLAN 0, which the table shows as "-".
                const QString address = reader.readElementText();
                path.removeLast();
                if (!address.isEmpty()) {
                    McastGroup g;
                    g.groupAddress = address;
                    data.groups.append(g);
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView n = reader.name();
            if (inEntry && n == QLatin1String("vlan-config")) {
                if (work.vlanId > 0)
                    data.entries.append(work);
                inEntry = false;
            } else if (n == QLatin1String("snooping")) {
                inSnooping = false;
            }
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    return data;
}

MulticastDisplay multicastDisplay(const MulticastData &data, const QList<NetconfVlanConfig> &vlans)
{
    MulticastDisplay display;
    QList<VlanIgmpInfo> entries = data.entries;
    if (entries.isEmpty()) {
        for (const NetconfVlanConfig &v : vlans) {
            VlanIgmpInfo e;
            e.vlanId = v.id;
            entries.append(e);
        }
    }
    for (const VlanIgmpInfo &e : entries) {
        IgmpVlanRow row;
        row.cells = QStringList{
            QString::number(e.vlanId),
            e.enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"),
            e.immediateLeave ? QStringLiteral("Yes") : QStringLiteral("No"),
            e.querierInterval > 0 ? QStringLiteral("%1s").arg(e.querierInterval)
                                  : QStringLiteral("Disabled"),
        };
        row.snoopingColour = e.enabled ? QStringLiteral("#2ecc71") : QStringLiteral("#e74c3c");
        display.vlanRows.append(row);
    }
    for (const McastGroup &g : data.groups) {
        display.groupRows.append(QStringList{
            g.groupAddress, g.vlan > 0 ? QString::number(g.vlan) : QStringLiteral("-"), g.type,
            g.ports.join(QStringLiteral(", ")) });
    }
    display.statusText = data.groups.isEmpty()
        ? QStringLiteral("IGMP snooping config loaded — no active multicast groups")
        : QStringLiteral("Loaded %1 VLAN(s), %2 multicast group(s)")
              .arg(entries.size()).arg(data.groups.size());
    return display;
}

} // namespace netconf
