#pragma once
// NetconfOperations: what the NETCONF tab's buttons do once their page has read its
// widgets. Each operation sends its RPCs through the session, remembers the message-ids
// whose replies are recognised by id, runs its delayed steps and reports status texts for
// its page. A delayed commit is gated: it goes at its delay, or when the last edit of its
// press has returned ok if that is later, and an edit's rpc-error or the session's end
// cancels it. Each interface button sends only the leaves it changes, and what a commit
// answered with ok is reported back for the tab's records.

#include "netconfdispatch.h"
#include "netconfinterfaces.h"
#include "netconftypes.h"

#include <QList>
#include <QObject>
#include <QString>

class NetconfSession;

enum class NetconfPage { Configuration, Interfaces, Vlans, Multicast };

class NetconfOperations : public QObject
{
    Q_OBJECT
public:
    // Delays of the operations, in ms.
    static constexpr int kSystemOperDelayMs = 300;
    static constexpr int kOperStatusDelayMs = 1500;
    static constexpr int kAfterHelloSystemMs = 200;
    static constexpr int kAfterSystemInterfacesMs = 500;
    static constexpr int kCommitDelayMs = 1000;
    static constexpr int kPerRowCommitDelayMs = 500;
    static constexpr int kIgmpRefreshDelayMs = 2000;

    NetconfOperations(NetconfSession *session, QObject *parent = nullptr);

    NetconfPendingIds &pendingIds() { return m_ids; }
    const NetconfPendingIds &pendingIds() const { return m_ids; }

    // Configuration page.
    void getConfig(const QString &source, bool withStatus);
    // The editor's text, trimmed and not empty; the inner text of a config element if any.
    void editCandidate(const QString &editorText);
    void commit();
    void discard();
    void validate();
    void copyRunningToStartup();

    // Interfaces page. `rows` are the records of the selected rows that exist; `rowCount`
    // counts every selected row, also those past the end of the list.
    void refreshInterfaces();
    void applyInterface(const NetconfInterfaceConfig &edited);
    void setShutdown(const QList<NetconfInterfaceConfig> &rows, int rowCount, bool shutdown);
    void bulkVlanAssign(const QList<NetconfInterfaceConfig> &rows, int rowCount, int vlan);

    // VLANs page.
    void refreshVlans();
    void addVlan(int id, const QString &name);
    void removeVlan(int id);

    // Multicast page.
    void refreshMulticast();
    void applyIgmpGlobal(bool enable);
    void applyIgmpVlan(int vlan, bool enable, bool immediateLeave, int querierInterval);

    // System information after the hello, and the whole post-hello sequence.
    void fetchSystemInfo();
    void startAfterHello();

    // Every reply passes here first, for the commit gate.
    void noteReply(const netconf::ReplyEnvelope &env);

signals:
    void pageStatus(NetconfPage page, const QString &text);
    // The commit of these interface edits returned ok.
    void interfaceEditsCommitted(const QList<netconf::InterfaceEdit> &edits);
    // A commit or an edit of the running datastore returned ok: what was read of running
    // before is stale.
    void runningConfigChanged();

private:
    struct CommitBatch
    {
        int serial = 0;
        NetconfPage page = NetconfPage::Interfaces;
        QStringList outstanding; // edits that have not returned ok yet
        bool delayDone = false;
        QString doneText; // shown on the commit's ok
        QList<netconf::InterfaceEdit> edits;
    };
    // A commit, or an edit of running, waiting for its reply.
    struct CommitWait
    {
        QString id;
        NetconfPage page;
        QString doneText;
        QList<netconf::InterfaceEdit> edits;
    };

    QString sendTracked(NetconfRequest request, const QString &body);
    bool connectedOr(NetconfPage page);
    QString sendEdit(const QString &target, const QString &config, bool *sent);
    void startBatch(NetconfPage page, const QStringList &editIds, bool anyRefused, int delayMs,
                    const QString &doneText, const QList<netconf::InterfaceEdit> &edits = {});
    // Sends a body whose ok changes running and remembers it for that ok.
    void sendChangingRunning(NetconfPage page, const QString &body);
    void sendInterfaceEdits(const QList<netconf::InterfaceEdit> &edits, int rowCount,
                            const QString &doneText);
    void tryCommit(int serial);
    void cancelBatch(int index, const QString &id);
    void onSessionState(NetconfSessionState state);

    NetconfSession *m_session;
    NetconfPendingIds m_ids;
    QList<CommitBatch> m_batches;
    QList<CommitWait> m_commits;
    int m_nextBatch = 1;
};
