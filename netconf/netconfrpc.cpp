#include "netconfrpc.h"

#include <QRegularExpression>

namespace netconf {

namespace {

const QString kXmlDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

// An empty filter yields no filter element at all, which in NETCONF asks for everything; an empty
// filter element would select nothing.
QString filterPart(const QString &filter)
{
    if (filter.isEmpty())
        return QString();
    return QStringLiteral("  <filter type=\"subtree\">\n    ") + filter
        + QStringLiteral("\n  </filter>\n");
}

// Writes only the opening tag, so each caller has to add the closing native tag itself.
QString nativeOpen()
{
    return QStringLiteral("<native xmlns=\"") + QLatin1String(kNativeNs) + QStringLiteral("\">");
}

} // namespace

// Announces base 1.0 alone, which keeps both sides on end-marker framing. Adding base 1.1 here
// could move the server to chunked framing, which the marker written below does not follow.
QString clientHello()
{
    return kXmlDecl
        + QStringLiteral(
            "<hello xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n"
            "  <capabilities>\n"
            "    <capability>urn:ietf:params:netconf:base:1.0</capability>\n"
            "    <capability>urn:ietf:params:netconf:capability:writable-running:1.0</capability>\n"
            "    <capability>urn:ietf:params:netconf:capability:candidate:1.0</capability>\n"
            "    <capability>urn:ietf:params:netconf:capability:validate:1.1</capability>\n"
            "    <capability>urn:ietf:params:netconf:capability:rollback-on-error:1.0</capability>\n"
            "  </capabilities>\n"
            "</hello>\n")
        + QLatin1String(kDelimiter) + QLatin1Char('\n');
}

QString rpcEnvelope(const QString &messageId, const QString &body)
{
    return kXmlDecl + QStringLiteral("<rpc message-id=\"") + messageId
        + QStringLiteral("\" xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n  ") + body
        + QStringLiteral("\n</rpc>\n") + QLatin1String(kDelimiter) + QLatin1Char('\n');
}

// The source becomes an element name: "running" gives <running/>. It must therefore be a datastore
// name that is valid as an XML tag.
QString getConfigBody(const QString &source, const QString &filter)
{
    return QStringLiteral("<get-config>\n  <source>\n    <") + source
        + QStringLiteral("/>\n  </source>\n") + filterPart(filter)
        + QStringLiteral("</get-config>");
}

QString getBody(const QString &filter)
{
    return QStringLiteral("<get>\n") + filterPart(filter) + QStringLiteral("</get>");
}

// Merge keeps whatever the fragment does not mention. With rollback-on-error, a server that hits
// an error restores the configuration as it was before this edit, so the edit applies whole or not
// at all.
QString editConfigBody(const QString &target, const QString &config)
{
    return QStringLiteral("<edit-config>\n  <target>\n    <") + target
        + QStringLiteral("/>\n  </target>\n  <default-operation>merge</default-operation>\n"
                         "  <error-option>rollback-on-error</error-option>\n  <config>\n    ")
        + config + QStringLiteral("\n  </config>\n</edit-config>");
}

QString commitBody()
{
    return QStringLiteral("<commit/>");
}

QString discardBody()
{
    return QStringLiteral("<discard-changes/>");
}

QString validateBody(const QString &source)
{
    return QStringLiteral("<validate>\n  <source>\n    <") + source
        + QStringLiteral("/>\n  </source>\n</validate>");
}

// The arguments are source then target, while the XML has target first; take care not to swap them
// when editing.
QString copyConfigBody(const QString &source, const QString &target)
{
    return QStringLiteral("<copy-config>\n  <target>\n    <") + target
        + QStringLiteral("/>\n  </target>\n  <source>\n    <") + source
        + QStringLiteral("/>\n  </source>\n</copy-config>");
}

QString closeSessionBody()
{
    return QStringLiteral("<close-session/>");
}

// The delete operation reports an error if the VLAN does not exist, unlike remove. Such an error
// reply cancels the waiting batch, so no commit follows. The list entry is picked out by its id
// alone.
QString removeVlanBody(int vlanId)
{
    return QStringLiteral("<edit-config>\n  <target><candidate/></target>\n  <config>\n    ")
        + nativeOpen()
        + QStringLiteral("\n      <vlan>\n        <vlan-list xmlns:nc=\"urn:ietf:params:xml:ns:"
                         "netconf:base:1.0\" nc:operation=\"delete\">\n          <id>")
        + QString::number(vlanId)
        + QStringLiteral("</id>\n        </vlan-list>\n      </vlan>\n    </native>\n  </config>\n"
                         "</edit-config>");
}

// An empty element in a subtree filter selects everything below it, here the whole interface
// configuration.
QString interfacesConfigFilter()
{
    return nativeOpen() + QStringLiteral("\n      <interface/>\n    </native>");
}

// Naming the three leaves limits the reply to them, which leaves out the other data of each
// interface.
QString operStatusFilter()
{
    return QStringLiteral("<interfaces xmlns=\"") + QLatin1String(kIetfInterfacesNs)
        + QStringLiteral("\">\n      <interface>\n        <name/>\n        <oper-status/>\n"
                         "        <admin-status/>\n      </interface>\n    </interfaces>");
}

QString ietfInterfacesFilter()
{
    return QStringLiteral("<interfaces xmlns=\"") + QLatin1String(kIetfInterfacesNs)
        + QStringLiteral("\"/>");
}

QString vlanConfigFilter()
{
    return nativeOpen() + QStringLiteral("\n      <vlan/>\n    </native>");
}

// The namespace is set on snooping alone; ip and igmp stay in the native one inherited from the
// outer element.
QString igmpConfigFilter()
{
    return nativeOpen() + QStringLiteral("  <ip><igmp><snooping xmlns=\"")
        + QLatin1String(kIgmpNs) + QStringLiteral("\"/></igmp></ip></native>");
}

QString igmpOperFilter()
{
    return nativeOpen() + QStringLiteral("  <ip><igmp xmlns=\"") + QLatin1String(kIgmpNs)
        + QStringLiteral("\"/></ip></native>");
}

QString systemConfigFilter()
{
    return nativeOpen() + QStringLiteral("\n      <hostname/>\n      <version/>\n    </native>");
}

// Operational hardware data has a namespace of its own, so this filter does not start from the
// native element.
QString hardwareFilter()
{
    return QStringLiteral("<device-hardware-data xmlns=\"") + QLatin1String(kHardwareOperNs)
        + QStringLiteral("\">\n      <device-hardware>\n        <device-inventory/>\n"
                         "        <device-system-data/>\n      </device-hardware>\n"
                         "    </device-hardware-data>");
}

// Works through the input once, so an ampersand it has just written is never escaped again:
// "a<b&c" becomes "a&lt;b&amp;c". Quotes pass unchanged, which suits element content but not
// attribute values.
QString escapeText(const QString &text)
{
    QString out;
    // Reserves the input length as a minimum; each replaced character makes the result longer.
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

bool expandInterfaceName(const QString &name, QString &type, QString &number)
{
    static const QRegularExpression full(QStringLiteral("(GigabitEthernet|TenGigabitEthernet)(.+)"));
    static const QRegularExpression brief(QStringLiteral("(Gi|Te)(.+)"));
    // The long form has to be tried first, because the brief pattern also matches it:
    // "GigabitEthernet1/8" would give "Gi" with "gabitEthernet1/8" as its number. A Ten name is
    // not cut down to GigabitEthernet, since the match starting at its first letter wins over one
    // starting later.
    QRegularExpressionMatch m = full.match(name);
    if (m.hasMatch()) {
        type = m.captured(1);
        number = m.captured(2);
        return true;
    }
    m = brief.match(name);
    if (m.hasMatch()) {
        number = m.captured(2);
        // A brief match has only two prefixes, so whatever is not Te is Gi.
        type = m.captured(1) == QLatin1String("Te") ? QStringLiteral("TenGigabitEthernet")
                                                    : QStringLiteral("GigabitEthernet");
        return true;
    }
    return false;
}

QString removeAttributes()
{
    return QStringLiteral("xmlns:nc=\"urn:ietf:params:xml:ns:netconf:base:1.0\" "
                          "nc:operation=\"remove\"");
}

namespace {

// The interface element around the given lines, or empty when the name does not expand.
QString interfaceFragment(const QString &name, const QString &lines)
{
    QString type, number;
    if (!expandInterfaceName(name, type, number))
        return QString();
    return nativeOpen() + QStringLiteral("\n  <interface>\n    <") + type
        + QStringLiteral(">\n      <name>") + number + QStringLiteral("</name>\n") + lines
        + QStringLiteral("    </") + type + QStringLiteral(">\n  </interface>\n</native>");
}

QString shutdownLine(bool shutdown)
{
    return shutdown ? QStringLiteral("      <shutdown/>\n")
                    : QStringLiteral("      <shutdown ") + removeAttributes() + QStringLiteral("/>\n");
}

QString accessLines(int vlan)
{
    return QStringLiteral("        <mode><access/></mode>\n        <access><vlan><vlan>")
        + QString::number(vlan) + QStringLiteral("</vlan></vlan></access>\n");
}

} // namespace

QString interfaceShutdownXml(const QString &name, bool shutdown)
{
    return interfaceFragment(name, shutdownLine(shutdown));
}

QString interfaceAccessVlanXml(const QString &name, int vlan)
{
    return interfaceFragment(name, QStringLiteral("      <switchport>\n") + accessLines(vlan)
                                       + QStringLiteral("      </switchport>\n"));
}

QString interfaceEditXml(const NetconfInterfaceConfig &iface)
{
    QString x;
    if (!iface.description.isEmpty())
        x += QStringLiteral("      <description>") + escapeText(iface.description)
            + QStringLiteral("</description>\n");
    x += shutdownLine(iface.shutdown);
    x += QStringLiteral("      <switchport>\n");
    if (iface.mode == QLatin1String("access")) {
        x += accessLines(iface.accessVlan);
    } else if (iface.mode == QLatin1String("trunk")) {
        x += QStringLiteral("        <mode><trunk/></mode>\n");
        if (iface.nativeVlan > 0)
            x += QStringLiteral("        <trunk><native><vlan>")
                + QString::number(iface.nativeVlan)
                + QStringLiteral("</vlan></native></trunk>\n");
    }
    x += QStringLiteral("      </switchport>\n");
    if (iface.stpPortMode == QLatin1String("portfast")) {
        x += QStringLiteral("      <spanning-tree><portfast/></spanning-tree>\n");
        if (iface.bpduGuard)
            x += QStringLiteral("      <spanning-tree><bpduguard><enable/></bpduguard>"
                                "</spanning-tree>\n");
        else
            x += QStringLiteral("      <spanning-tree><bpduguard><enable ") + removeAttributes()
                + QStringLiteral("/></bpduguard></spanning-tree>\n");
    } else if (iface.stpPortMode == QLatin1String("normal")) {
        // BPDU guard goes only together with portfast, so there is none to send here.
        x += QStringLiteral("      <spanning-tree><portfast ") + removeAttributes()
            + QStringLiteral("/></spanning-tree>\n");
    }
    return interfaceFragment(iface.name, x);
}

// Under merge this creates the VLAN, or only updates the name when the id already exists.
QString vlanEditXml(const NetconfVlanConfig &vlan)
{
    return nativeOpen() + QStringLiteral("\n  <vlan>\n    <vlan-list>\n      <id>")
        + QString::number(vlan.id) + QStringLiteral("</id>\n      <name>")
        + escapeText(vlan.name)
        + QStringLiteral("</name>\n    </vlan-list>\n  </vlan>\n</native>");
}

QString igmpGlobalXml(bool enable)
{
    // The tag is left open after its namespace so that the remove attributes can still be added;
    // the return line closes it.
    QString x = nativeOpen() + QStringLiteral("  <ip><igmp><snooping xmlns=\"")
        + QLatin1String(kIgmpNs) + QLatin1Char('"');
    if (!enable)
        x += QLatin1Char(' ') + removeAttributes();
    return x + QStringLiteral("/></igmp></ip></native>");
}

// Sends all three settings on each call, as a value or as a removal, so the result does not depend
// on what was set before. Enabled, without immediate leave and with interval 0, the VLAN gets
// three removals: disabled, immediate-leave and querier.
QString igmpVlanXml(int vlanId, bool enable, bool immediateLeave, int querierInterval)
{
    QString x = nativeOpen() + QStringLiteral("  <ip><igmp><snooping xmlns=\"")
        + QLatin1String(kIgmpNs) + QStringLiteral("\">    <vlan-config>      <id>")
        + QString::number(vlanId) + QStringLiteral("</id>");
    // The element has the opposite sense of the argument: snooping is switched on by removing
    // "disabled".
    if (enable)
        x += QStringLiteral("      <disabled ") + removeAttributes() + QStringLiteral("/>");
    else
        x += QStringLiteral("      <disabled/>");
    if (immediateLeave)
        x += QStringLiteral("      <immediate-leave/>");
    else
        x += QStringLiteral("      <immediate-leave ") + removeAttributes() + QStringLiteral("/>");
    // An interval of zero or less removes the whole querier element, not just its interval.
    if (querierInterval > 0)
        x += QStringLiteral("      <querier><interval>") + QString::number(querierInterval)
            + QStringLiteral("</interval></querier>");
    else
        x += QStringLiteral("      <querier ") + removeAttributes() + QStringLiteral("/>");
    return x + QStringLiteral("    </vlan-config>  </snooping></igmp></ip></native>");
}

} // namespace netconf
