#pragma once
// What a reply's content sets going when no remembered id claims it (or after the VLAN,
// running and compare ids, which go through it too), and the comparison of running and
// candidate that "Compare" shows.

#include "netconfmessages.h"

#include <QList>
#include <QString>

namespace netconf {

enum class ContentStep {
    MergeOperStatus,   // link state with no remembered id
    ShowConfiguration, // indented text and "Retrieved config" line
    ParseInterfaces,
    ParseVlans,
    PopulateTree,
};
// The steps in the order they run; none for a reply without data. `vlansParsed`: the reply
// already replaced the VLANs by its own id, so it is not parsed a second time.
QList<ContentStep> contentSteps(const QString &message, const ReplyEnvelope &env,
                                bool vlansParsed = false);

// The data element of a reply as well-formed XML of its own (namespaces in scope declared
// on it), or an empty text when there is none.
QString dataElement(const QString &reply);

struct ConfigComparison
{
    QString text;      // every line, "- " only in running, "+ " only in candidate, "  " both
    int differing = 0; // lines marked "-" or "+"
    QString statusText;
};
// Compares the data elements of two get-config replies, each indented by formatXml.
ConfigComparison compareConfigs(const QString &runningReply, const QString &candidateReply);

} // namespace netconf
