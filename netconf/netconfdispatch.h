#pragma once
// Reply dispatch decisions: the notices a reply gives, which remembered request it answers
// (by message-id, in a fixed order) and, failing that, what its content says it is.
// New kinds of remembered request are added at the end of NetconfRequest; the order of the
// enumeration is the order in which ids are tried.

#include "netconfmessages.h"

#include <QList>
#include <QString>

#include <optional>

enum class NetconfRequest : int {
    OperStatus = 0,
    SystemConfig,
    SystemOper,
    MulticastConfig,
    MulticastOper,
    // VLAN refresh: its reply replaces the VLANs, then passes content match.
    Vlans,
    // The one fallback of a refresh whose operational request came back empty.
    OperStatusFallback,
    // Unfiltered running get-config (kept for Compare) and Compare's candidate get-config;
    // both pass content match as well.
    RunningConfig,
    CompareCandidate,
    Count
};

// The message-ids of the requests whose replies are recognised by id; empty when nothing
// of that kind is outstanding.
class NetconfPendingIds
{
public:
    void remember(NetconfRequest request, const QString &messageId);
    QString id(NetconfRequest request) const;
    void forget(NetconfRequest request) { remember(request, QString()); }
    void clear();
    // The first request, in enumeration order, whose id equals replyId; that id is cleared.
    std::optional<NetconfRequest> take(const QString &replyId);

private:
    QString m_ids[int(NetconfRequest::Count)];
};

namespace netconf {

// The success or error notice of a reply: one log line, the Configuration page's status line
// and the status-bar text. `level` is empty when the reply reports neither.
struct ReplyNotice
{
    QString level;
    QString logText;
    QString pageText;
    QString statusText;
};
ReplyNotice replyNotice(const ReplyEnvelope &env);

// What an unmatched reply with data holds.
enum class ContentKind { None, OperStatus, Configuration };
ContentKind contentKind(const QString &message, const ReplyEnvelope &env);
// Interface and VLAN data inside a configuration reply.
bool holdsNativeInterfaces(const QString &message);
// Only "vlan-list": VLAN interfaces ("Vlan" elements) of an interface reply are no VLANs.
bool holdsVlanData(const QString &message);

} // namespace netconf
