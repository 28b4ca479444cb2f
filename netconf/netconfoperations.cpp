/*
 * Sends the NETCONF requests behind the tab's pages and follows those that change the running
 * configuration. Interface and VLAN edits go to the candidate as a batch in m_batches; once the
 * batch's delay is over and each of its edits has returned ok, tryCommit sends the commit and
 * moves the entry to m_commits. noteReply has to be given the reply envelopes, since it is what
 * advances a batch and announces a finished commit. Leaving the Connected state cancels whatever
 * is still waiting. Read requests are only remembered by message id in m_ids, so that their
 * replies can be told apart.
 */
#include "netconfoperations.h"

#include "netconfrpc.h"
#include "netconfsession.h"

#include <QRegularExpression>
#include <QTimer>

using namespace netconf;

NetconfOperations::NetconfOperations(NetconfSession *session, QObject *parent)
    : QObject(parent), m_session(session)
{
    connect(m_session, &NetconfSession::stateChanged, this, &NetconfOperations::onSessionState);
}

QString NetconfOperations::sendTracked(NetconfRequest request, const QString &body)
{
    // The id is recorded before sending and relies on send using the one just peeked, so nothing
    // may take a message id between these two calls.
    m_ids.remember(request, m_session->peekMessageId());
    return m_session->send(body);
}

// Guards the actions a page starts: the page is told why nothing happens, and the caller must
// return on false.
bool NetconfOperations::connectedOr(NetconfPage page)
{
    if (m_session->isConnected())
        return true;
    emit pageStatus(page, QStringLiteral("Not connected"));
    return false;
}

void NetconfOperations::getConfig(const QString &source, bool withStatus)
{
    if (withStatus)
        emit pageStatus(NetconfPage::Configuration,
                        QStringLiteral("Retrieving %1 config...").arg(source));
    // Only the reply for "running" is remembered by kind; other sources are sent without an entry
    // in m_ids.
    if (source == QLatin1String("running"))
        sendTracked(NetconfRequest::RunningConfig, getConfigBody(source));
    else
        m_session->send(getConfigBody(source));
}

void NetconfOperations::editCandidate(const QString &editorText)
{
    // The match is greedy and spans lines, so it runs from the first opening config tag to the
    // last closing one. Text without that wrapper is sent whole, just trimmed.
    static const QRegularExpression inner(QStringLiteral("<config[^>]*>(.*)</config>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString config = editorText.trimmed();
    const QRegularExpressionMatch m = inner.match(config);
    if (m.hasMatch())
        config = m.captured(1).trimmed();
    emit pageStatus(NetconfPage::Configuration, QStringLiteral("Sending edit-config to candidate..."));
    m_session->send(editConfigBody(QStringLiteral("candidate"), config));
}

void NetconfOperations::commit()
{
    emit pageStatus(NetconfPage::Configuration,
                    QStringLiteral("Committing candidate configuration..."));
    // Goes out at once and does not wait for batches that still have edits outstanding.
    sendChangingRunning(NetconfPage::Configuration, commitBody());
}

// For a single RPC that changes running by itself. It is filed as a commit with no text and no
// edits, so an ok reply leads only to runningConfigChanged.
void NetconfOperations::sendChangingRunning(NetconfPage page, const QString &body)
{
    // Taken explicitly because the wait needs the id. The wait is filed after sendRpc returns, so
    // the reply must not be handled from inside that call; a refused RPC leaves no wait behind.
    const QString id = m_session->takeMessageId();
    if (m_session->sendRpc(id, body))
        m_commits << CommitWait{ id, page, QString(), {} };
}

void NetconfOperations::discard()
{
    emit pageStatus(NetconfPage::Configuration, QStringLiteral("Discarding candidate changes..."));
    m_session->send(discardBody());
}

void NetconfOperations::validate()
{
    emit pageStatus(NetconfPage::Configuration,
                    QStringLiteral("Validating candidate configuration..."));
    m_session->send(validateBody(QStringLiteral("candidate")));
}

void NetconfOperations::copyRunningToStartup()
{
    emit pageStatus(NetconfPage::Configuration, QStringLiteral("Saving configuration..."));
    // Copying to startup leaves running as it is, so no commit wait is filed for it.
    m_session->send(copyConfigBody(QStringLiteral("running"), QStringLiteral("startup")));
}

void NetconfOperations::refreshInterfaces()
{
    if (!connectedOr(NetconfPage::Interfaces))
        return;
    m_session->send(getConfigBody(QStringLiteral("running"), interfacesConfigFilter()));
    emit pageStatus(NetconfPage::Interfaces, QStringLiteral("Refreshing interfaces..."));
    m_session->log(QStringLiteral("INFO"), QStringLiteral("Fetching interface configuration..."));
    // The status request follows after a fixed time, not after the configuration reply. The
    // session may have ended meanwhile, hence the second check, and passing this as context drops
    // the timer if the object is destroyed.
    QTimer::singleShot(kOperStatusDelayMs, this, [this] {
        if (!m_session->isConnected())
            return;
        m_session->log(QStringLiteral("INFO"),
                       QStringLiteral("Fetching operational interface status..."));
        sendTracked(NetconfRequest::OperStatus, getBody(operStatusFilter()));
    });
}

// Returns the id even when the RPC was refused; the caller learns that from *sent, which must not
// be null.
QString NetconfOperations::sendEdit(const QString &target, const QString &config, bool *sent)
{
    const QString id = m_session->takeMessageId();
    *sent = m_session->sendRpc(id, editConfigBody(target, config));
    return id;
}

void NetconfOperations::applyInterface(const NetconfInterfaceConfig &edited)
{
    emit pageStatus(NetconfPage::Interfaces, QStringLiteral("Applying config to %1...").arg(edited.name));
    // A row count of 0 marks the single form edit and selects the fixed commit delay.
    sendInterfaceEdits({ { InterfaceEdit::Kind::WholeForm, edited } }, 0, QString());
}

void NetconfOperations::setShutdown(const QList<NetconfInterfaceConfig> &rows, int rowCount,
                                    bool shutdown)
{
    if (rowCount <= 0)
        return;
    QList<InterfaceEdit> edits;
    // Iterates by value, so the caller's rows stay unchanged and the edit carries the intended
    // state.
    for (NetconfInterfaceConfig iface : rows) {
        iface.shutdown = shutdown;
        edits << InterfaceEdit{ InterfaceEdit::Kind::Shutdown, iface };
    }
    sendInterfaceEdits(edits, rowCount, QString());
}

void NetconfOperations::bulkVlanAssign(const QList<NetconfInterfaceConfig> &rows, int rowCount,
                                       int vlan)
{
    if (rowCount <= 0)
        return;
    QList<InterfaceEdit> edits;
    for (NetconfInterfaceConfig iface : rows) {
        // Set on the copy so that the edit describes the port as it will be: an access port in the
        // new VLAN.
        iface.mode = QStringLiteral("access");
        iface.accessVlan = vlan;
        edits << InterfaceEdit{ InterfaceEdit::Kind::AccessVlan, iface };
    }
    sendInterfaceEdits(edits, rowCount, QStringLiteral("Bulk VLAN assignment committed."));
}

// rowCount 0: one edit of the form, committed kCommitDelayMs later; otherwise the edits of
// the selected rows, committed 500 ms per selected row later.
void NetconfOperations::sendInterfaceEdits(const QList<InterfaceEdit> &edits, int rowCount,
                                           const QString &doneText)
{
    QStringList ids;
    bool refused = false;
    for (const InterfaceEdit &e : edits) {
        QString fragment;
        switch (e.kind) {
        case InterfaceEdit::Kind::Shutdown:
            fragment = interfaceShutdownXml(e.sent.name, e.sent.shutdown);
            break;
        case InterfaceEdit::Kind::AccessVlan:
            fragment = interfaceAccessVlanXml(e.sent.name, e.sent.accessVlan);
            break;
        case InterfaceEdit::Kind::WholeForm:
            fragment = interfaceEditXml(e.sent);
            break;
        }
        bool sent = false;
        ids << sendEdit(QStringLiteral("candidate"), fragment, &sent);
        // One refusal marks the whole batch, but the remaining edits are still sent.
        refused = refused || !sent;
    }
    // Three selected rows wait 3 * 500 = 1500 ms before the commit may go.
    const int delay = rowCount > 0 ? rowCount * kPerRowCommitDelayMs : kCommitDelayMs;
    startBatch(NetconfPage::Interfaces, ids, refused, delay, doneText, edits);
}

void NetconfOperations::refreshVlans()
{
    sendTracked(NetconfRequest::Vlans, getConfigBody(QStringLiteral("running"), vlanConfigFilter()));
    emit pageStatus(NetconfPage::Vlans, QStringLiteral("Refreshing VLANs..."));
}

void NetconfOperations::addVlan(int id, const QString &name)
{
    NetconfVlanConfig vlan;
    vlan.id = id;
    vlan.name = name;
    bool sent = false;
    const QString editId = sendEdit(QStringLiteral("candidate"), vlanEditXml(vlan), &sent);
    // A batch of one. No interface edits are attached, so its commit updates the page text and
    // signals the running change, but not interfaceEditsCommitted.
    startBatch(NetconfPage::Vlans, { editId }, !sent, kCommitDelayMs,
               QStringLiteral("VLAN created and committed."));
}

void NetconfOperations::removeVlan(int id)
{
    const QString editId = m_session->takeMessageId();
    // removeVlanBody supplies the complete RPC body, so sendEdit, which wraps a fragment in an
    // edit-config, is not used.
    const bool sent = m_session->sendRpc(editId, removeVlanBody(id));
    startBatch(NetconfPage::Vlans, { editId }, !sent, kCommitDelayMs,
               QStringLiteral("VLAN removed and committed."));
}

void NetconfOperations::refreshMulticast()
{
    if (!connectedOr(NetconfPage::Multicast))
        return;
    emit pageStatus(NetconfPage::Multicast, QStringLiteral("Fetching IGMP snooping configuration..."));
    m_session->log(QStringLiteral("INFO"), QStringLiteral("Fetching multicast/IGMP snooping config..."));
    sendTracked(NetconfRequest::MulticastConfig,
                getConfigBody(QStringLiteral("running"), igmpConfigFilter()));
    QTimer::singleShot(kOperStatusDelayMs, this, [this] {
        if (!m_session->isConnected())
            return;
        m_session->log(QStringLiteral("INFO"),
                       QStringLiteral("Fetching operational multicast group data..."));
        sendTracked(NetconfRequest::MulticastOper, getBody(igmpOperFilter()));
    });
}

void NetconfOperations::applyIgmpGlobal(bool enable)
{
    if (!connectedOr(NetconfPage::Multicast))
        return;
    const QString word = enable ? QStringLiteral("enabled") : QStringLiteral("disabled");
    m_session->log(QStringLiteral("INFO"), QStringLiteral("Setting IGMP snooping globally: ") + word);
    // Written straight to running, so there is no batch and no commit; the reply to this edit
    // itself plays the part of the commit's reply.
    sendChangingRunning(NetconfPage::Multicast,
                        editConfigBody(QStringLiteral("running"), igmpGlobalXml(enable)));
    emit pageStatus(NetconfPage::Multicast,
                    QStringLiteral("IGMP snooping %1 — applying...").arg(word));
    // Reads the settings back after a fixed time whether or not the edit succeeded.
    // refreshMulticast checks the connection again.
    QTimer::singleShot(kIgmpRefreshDelayMs, this, [this] { refreshMulticast(); });
}

void NetconfOperations::applyIgmpVlan(int vlan, bool enable, bool immediateLeave,
                                      int querierInterval)
{
    if (!connectedOr(NetconfPage::Multicast))
        return;
    m_session->log(QStringLiteral("INFO"),
                   QStringLiteral("Applying IGMP snooping config for VLAN %1").arg(vlan));
    sendChangingRunning(NetconfPage::Multicast,
                        editConfigBody(QStringLiteral("running"),
                                       igmpVlanXml(vlan, enable, immediateLeave, querierInterval)));
    emit pageStatus(NetconfPage::Multicast,
                    QStringLiteral("Applying IGMP config for VLAN %1...").arg(vlan));
    QTimer::singleShot(kIgmpRefreshDelayMs, this, [this] { refreshMulticast(); });
}

void NetconfOperations::fetchSystemInfo()
{
    // Returns silently, unlike the page actions, as no page status belongs to this request.
    if (!m_session->isConnected())
        return;
    m_session->log(QStringLiteral("INFO"), QStringLiteral("Fetching system information..."));
    sendTracked(NetconfRequest::SystemConfig,
                getConfigBody(QStringLiteral("running"), systemConfigFilter()));
    QTimer::singleShot(kSystemOperDelayMs, this, [this] {
        if (m_session->isConnected())
            sendTracked(NetconfRequest::SystemOper, getBody(hardwareFilter()));
    });
}

void NetconfOperations::startAfterHello()
{
    QTimer::singleShot(kAfterHelloSystemMs, this, [this] {
        fetchSystemInfo();
        // This delay starts when the system request goes out, so the interface refresh comes
        // kAfterHelloSystemMs plus kAfterSystemInterfacesMs after the call.
        QTimer::singleShot(kAfterSystemInterfacesMs, this, [this] { refreshInterfaces(); });
    });
}

void NetconfOperations::startBatch(NetconfPage page, const QStringList &editIds, bool anyRefused,
                                   int delayMs, const QString &doneText,
                                   const QList<InterfaceEdit> &edits)
{
    CommitBatch batch;
    // Batches are found by serial because their list positions shift whenever one is committed or
    // cancelled.
    batch.serial = m_nextBatch++;
    batch.page = page;
    batch.outstanding = editIds;
    batch.doneText = doneText;
    batch.edits = edits;
    m_batches << batch;
    // The batch is appended first so that a refusal ends through cancelBatch like any other
    // failure, with the same log line and page text. No timer is started for it.
    if (anyRefused) {
        // An edit that never reached the switch cannot return ok.
        cancelBatch(int(m_batches.size()) - 1, editIds.value(0));
        return;
    }
    const int serial = batch.serial;
    // Captures the serial, not a reference or index. If the batch has been cancelled before the
    // timer fires, no serial matches and nothing happens.
    QTimer::singleShot(delayMs, this, [this, serial] {
        for (CommitBatch &b : m_batches) {
            if (b.serial == serial) {
                b.delayDone = true;
                tryCommit(serial);
                // Must leave the loop here, since tryCommit may have removed the element and
                // invalidated the iteration.
                return;
            }
        }
    });
}

// Called both when the delay ends and when an edit returns ok; whichever comes last sends the
// commit. With a 1500 ms delay, a last ok at 900 ms commits at 1500 ms, and one at 1800 ms commits
// at 1800 ms.
void NetconfOperations::tryCommit(int serial)
{
    for (int i = 0; i < m_batches.size(); ++i) {
        const CommitBatch &b = m_batches.at(i);
        if (b.serial != serial)
            continue;
        if (!b.delayDone || !b.outstanding.isEmpty())
            return;
        // Copies what the commit reply will need before removeAt, after which b no longer refers
        // to this batch.
        const CommitWait wait{ m_session->takeMessageId(), b.page, b.doneText, b.edits };
        m_batches.removeAt(i);
        if (m_session->sendRpc(wait.id, commitBody()))
            m_commits << wait;
        return;
    }
}

void NetconfOperations::cancelBatch(int index, const QString &id)
{
    // Taken out of the list before the log and the signal, so a slot that runs during them no
    // longer finds the batch. Cancelling only withholds the commit and sends nothing to the
    // switch.
    const CommitBatch b = m_batches.takeAt(index);
    // Every edit returned ok but the session ended before the commit could go.
    const QString text = id.isEmpty()
        ? QStringLiteral("Not committed: the session ended before the commit.")
        : QStringLiteral("Not committed: RPC %1 did not return ok.").arg(id);
    m_session->log(QStringLiteral("WARN"), text);
    emit pageStatus(b.page, text);
}

void NetconfOperations::noteReply(const ReplyEnvelope &env)
{
    // Without an id the reply cannot be assigned to a commit or an edit.
    if (env.messageId.isEmpty())
        return;
    for (int i = 0; i < m_commits.size(); ++i) {
        if (m_commits.at(i).id == env.messageId) {
            // Removed and copied before any signal, so slots may start new operations that change
            // m_commits.
            const CommitWait wait = m_commits.takeAt(i);
            // A failed commit just ends the wait: no edits are folded in and no change is
            // announced.
            if (!env.ok || env.error)
                return;
            if (!wait.edits.isEmpty())
                emit interfaceEditsCommitted(wait.edits);
            if (!wait.doneText.isEmpty())
                emit pageStatus(wait.page, wait.doneText);
            // Emitted last, after the edits and the page text, so listeners see the records
            // already updated.
            emit runningConfigChanged();
            return;
        }
    }
    for (int i = 0; i < m_batches.size(); ++i) {
        CommitBatch &b = m_batches[i];
        const qsizetype at = b.outstanding.indexOf(env.messageId);
        if (at < 0)
            continue;
        // A reply with neither ok nor an error counts as a failure too, and one failed edit
        // cancels the whole batch.
        if (env.error || !env.ok) {
            cancelBatch(i, env.messageId);
            return;
        }
        b.outstanding.removeAt(at);
        // May remove the batch, so b must not be used after this call.
        tryCommit(b.serial);
        return;
    }
}

void NetconfOperations::onSessionState(NetconfSessionState state)
{
    if (state == NetconfSessionState::Connected)
        return;
    // The outcome of a commit still waiting for its reply is unknown, so it is forgotten without a
    // signal.
    m_commits.clear();
    while (!m_batches.isEmpty()) {
        const CommitBatch &b = m_batches.first();
        // Names the first edit still unanswered: with 12 and 13 outstanding the text mentions RPC
        // 12. An empty id tells cancelBatch that only the commit was missing. Each call removes
        // the first batch, which ends the loop.
        cancelBatch(0, b.outstanding.isEmpty() ? QString() : b.outstanding.first());
    }
}
