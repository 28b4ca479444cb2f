// NetconfTab: the replies the interface views wait for by message-id (link state and its
// one fallback, IGMP snooping, VLANs, the running configuration kept for Compare and
// Compare's candidate), content match, and Compare.

#include "netconftab.h"

#include "netconf/netconfcontent.h"
#include "netconf/netconfinterfaces.h"
#include "netconf/netconfrpc.h"
#include "netconf/netconfsession.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// The session can close during this wait, so requestOperStatusFallback checks the connection again
// when the timer fires.
constexpr int kFallbackDelayMs = 500;

} // namespace

// Handles one reply according to the request it answers. Every case returns by itself and there is
// no default, so a compiler that warns about unhandled enumerators points out a request added
// later.
void NetconfTab::handleViewReply(NetconfRequest request, const QString &message,
                                 const netconf::ReplyEnvelope &env)
{
    // Only the two link state cases use this; the others test env.error and env.dataLength
    // separately, because an error and an empty answer mean different things to them.
    const bool noData = env.error || env.dataLength <= 0;
    switch (request) {
    case NetconfRequest::OperStatus:
    case NetconfRequest::OperStatusFallback:
        if (noData) {
            // One fallback per refresh: an empty fallback answer ends the search.
            if (request == NetconfRequest::OperStatusFallback) {
                appendRpcLog(QStringLiteral("WARN"),
                             QStringLiteral("Full ietf-interfaces tree had no oper-status data either"));
                return;
            }
            appendRpcLog(QStringLiteral("WARN"),
                         QStringLiteral("Oper-status response had no <data> — retrying with full tree"));
            // With no interfaces loaded there is nothing to give a link state to. The tab is the
            // timer's context object, so Qt drops the call if the tab is destroyed first.
            if (session->isConnected() && !interfaces.isEmpty())
                QTimer::singleShot(kFallbackDelayMs, this, &NetconfTab::requestOperStatusFallback);
            return;
        }
        appendRpcLog(QStringLiteral("INFO"),
                     QStringLiteral("Oper-status response: %1 bytes data").arg(env.dataLength));
        mergeOperationalStatus(message);
        selectedInterfaceLabel->setText(netconf::interfacesLoadedWithLinkText(int(interfaces.size())));
        return;
    case NetconfRequest::MulticastConfig:
        // The length decides only the log line: the parse below runs for an empty reply too, so
        // the tables are rebuilt either way.
        if (env.dataLength > 0)
            appendRpcLog(QStringLiteral("INFO"),
                         QStringLiteral("Multicast config response: %1 bytes").arg(env.dataLength));
        else
            appendRpcLog(QStringLiteral("WARN"), QStringLiteral("Multicast config response had no "
                                                                "data — IGMP snooping may use defaults"));
        // An error says nothing about the switch's snooping: the global check stays.
        parseMulticastData(message, !env.error);
        return;
    case NetconfRequest::MulticastOper:
        if (env.dataLength > 0) {
            appendRpcLog(QStringLiteral("INFO"),
                         QStringLiteral("Multicast oper response: %1 bytes").arg(env.dataLength));
            // False, because operational data does not say how global snooping is configured and
            // must not move the check box.
            parseMulticastData(message, false);
        } else {
            appendRpcLog(QStringLiteral("INFO"), QStringLiteral("No operational multicast group data available"));
            // Nothing is parsed here, so both tables keep the rows of the last parsed multicast
            // reply.
            multicastStatusLabel->setText(QStringLiteral("IGMP config loaded — no active multicast groups"));
        }
        return;
    case NetconfRequest::Vlans:
        // The VLAN request's own answer is the list, an empty one included.
        if (!env.error)
            parseVlanData(message);
        // True tells contentSteps that the VLAN list was already dealt with here, and it is passed
        // after an error as well.
        runContentMatch(message, env, true);
        return;
    case NetconfRequest::RunningConfig:
        runContentMatch(message, env, false);
        if (!env.error)
            parseRunningConfig(message);
        // The flag is cleared before the error test, so a failed retrieval ends the comparison
        // instead of starting it on some later running configuration. By now parseRunningConfig
        // has stored the text that showComparison needs.
        if (compareWaitsForRunning) {
            compareWaitsForRunning = false;
            if (!env.error)
                requestCompareCandidate();
        }
        return;
    case NetconfRequest::CompareCandidate:
        // Content match goes first because its ShowConfiguration step writes to the same view and
        // label as showComparison; in the other order it would replace the comparison.
        runContentMatch(message, env, false);
        if (!env.error)
            showComparison(message);
        return;
    case NetconfRequest::SystemConfig:
    case NetconfRequest::SystemOper:
    case NetconfRequest::Count:
        return;
    }
}

// Carries out, in the order contentSteps returns them, the steps chosen from the reply's content
// rather than from its message-id.
void NetconfTab::runContentMatch(const QString &message, const netconf::ReplyEnvelope &env,
                                 bool vlansParsed)
{
    for (const netconf::ContentStep step : netconf::contentSteps(message, env, vlansParsed)) {
        switch (step) {
        case netconf::ContentStep::MergeOperStatus:
            appendRpcLog(QStringLiteral("INFO"), QStringLiteral("Detected oper-status data via "
                                                                "content match (msg ID was not tracked)"));
            mergeOperationalStatus(message);
            selectedInterfaceLabel->setText(netconf::interfacesLoadedWithLinkText(int(interfaces.size())));
            break;
        case netconf::ContentStep::ShowConfiguration:
            // The view gets the formatted text, while the size in the label is env.dataLength and
            // so does not count the added layout.
            configView->setPlainText(formatXml(message));
            configStatusLabel->setText(QStringLiteral("Retrieved config (%1 bytes)").arg(env.dataLength));
            break;
        case netconf::ContentStep::ParseInterfaces:
            parseInterfaceData(message);
            break;
        case netconf::ContentStep::ParseVlans:
            parseVlanData(message);
            break;
        case netconf::ContentStep::PopulateTree:
            populateYangTree(message);
            break;
        }
    }
}

void NetconfTab::requestOperStatusFallback()
{
    if (!session->isConnected())
        return;
    appendRpcLog(QStringLiteral("INFO"), QStringLiteral("Fallback: requesting full ietf-interfaces tree..."));
    // The request is filed under the peeked id before it is sent, so the reply finds its entry.
    // Another send between these two lines would leave the entry on the wrong message.
    operations->pendingIds().remember(NetconfRequest::OperStatusFallback, session->peekMessageId());
    session->send(netconf::getBody(netconf::ietfInterfacesFilter()));
}

void NetconfTab::parseRunningConfig(const QString &xml)
{
    // Content match has shown it and built the tree; it is kept for Compare.
    runningConfig = xml;
}

void NetconfTab::forgetRunningConfig()
{
    // An empty text is the sign for onCompareConfigs to retrieve the running configuration again.
    runningConfig.clear();
}

// Comparing takes one or two round trips: the running configuration if none is kept, then the
// candidate. handleViewReply continues the chain when each reply arrives.
void NetconfTab::onCompareConfigs()
{
    if (runningConfig.isEmpty()) {
        // No running configuration of this switch since its last change: that one first.
        configStatusLabel->setText(QStringLiteral("Retrieving running config for comparison..."));
        // Set before the request, so the RunningConfig reply finds it and goes on to the
        // candidate.
        compareWaitsForRunning = true;
        operations->getConfig(QStringLiteral("running"), false);
        return;
    }
    requestCompareCandidate();
}

void NetconfTab::requestCompareCandidate()
{
    configStatusLabel->setText(QStringLiteral("Retrieving candidate for comparison..."));
    // This entry makes the reply count as CompareCandidate, so it must be made before
    // onGetCandidateConfig sends, with no other message in between.
    operations->pendingIds().remember(NetconfRequest::CompareCandidate, session->peekMessageId());
    onGetCandidateConfig();
}

void NetconfTab::showComparison(const QString &candidateReply)
{
    // Both sides are unformatted reply texts, since parseRunningConfig keeps the message as it
    // came.
    const netconf::ConfigComparison c = netconf::compareConfigs(runningConfig, candidateReply);
    configView->setPlainText(c.text);
    configStatusLabel->setText(c.statusText);
}
