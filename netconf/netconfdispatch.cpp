/*
 * Matches replies to requests through one id slot per request kind, and judges by plain substring
 * search what a reply holds. remember fills a slot and take empties it on a hit, so a second reply
 * with the same id no longer finds it. The free functions keep no state and look only at their
 * arguments.
 */
#include "netconfdispatch.h"

#include "netconftypes.h"

void NetconfPendingIds::remember(NetconfRequest request, const QString &messageId)
{
    // Count is the array's size, not a slot, so indexing with it would write past the end.
    if (request != NetconfRequest::Count)
        m_ids[int(request)] = messageId;
}

QString NetconfPendingIds::id(NetconfRequest request) const
{
    return request == NetconfRequest::Count ? QString() : m_ids[int(request)];
}

void NetconfPendingIds::clear()
{
    for (QString &id : m_ids)
        id.clear();
}

std::optional<NetconfRequest> NetconfPendingIds::take(const QString &replyId)
{
    for (int i = 0; i < int(NetconfRequest::Count); ++i) {
        // Without the empty check, a reply that carries no message-id would match the first idle
        // slot.
        if (!m_ids[i].isEmpty() && m_ids[i] == replyId) {
            m_ids[i].clear();
            return NetconfRequest(i);
        }
    }
    return std::nullopt;
}

namespace netconf {

ReplyNotice replyNotice(const ReplyEnvelope &env)
{
    ReplyNotice n;
    // A reply with both flags gives the success notice, because ok is tested first.
    if (env.ok) {
        n.level = QStringLiteral("INFO");
        n.logText = QStringLiteral("RPC %1: OK").arg(env.messageId);
        n.pageText = QStringLiteral("RPC %1 completed successfully").arg(env.messageId);
        n.statusText = QStringLiteral("NETCONF RPC %1 completed successfully").arg(env.messageId);
    } else if (env.error) {
        n.level = QStringLiteral("ERROR");
        n.logText = QStringLiteral("RPC ") + env.messageId + QStringLiteral(" error: ")
            + env.errorMessage;
        n.pageText = n.logText;
        n.statusText = QStringLiteral("NETCONF RPC error: ") + env.errorMessage;
    }
    return n;
}

ContentKind contentKind(const QString &message, const ReplyEnvelope &env)
{
    // The length counts text, not markup, so a data element holding nothing but empty tags gives
    // None.
    if (env.dataLength <= 0)
        return ContentKind::None;
    if (message.contains(QLatin1String("oper-status"))
        && message.contains(QLatin1String(kIetfInterfacesNs)))
        return ContentKind::OperStatus;
    return ContentKind::Configuration;
}

bool holdsNativeInterfaces(const QString &message)
{
    return (message.contains(QLatin1String("GigabitEthernet"))
            || message.contains(QLatin1String("TenGigabitEthernet")))
        && message.contains(QLatin1String(kNativeNs));
}

bool holdsVlanData(const QString &message)
{
    return message.contains(QLatin1String("vlan-list"));
}

} // namespace netconf
