// NetconfTab: every reply after the hello, the system information and the retrieved
// configuration.

#include "netconftab.h"

#include "netconf/netconfmessages.h"
#include "netconf/netconfsession.h"
#include "netconf/netconfsysteminfo.h"
#include "panel/switchpanelwidget.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>

// Turns each RPC reply into log lines, status text and panel data. parseRpcReply reads the
// envelope, reports any notice, then looks up the message-id: a tracked reply goes to
// handleRequestReply, an untracked one to runContentMatch. System replies are parsed here and
// merged into the panel's SwitchInfo, while the other requests go on to handleViewReply.
QString NetconfTab::formatXml(const QString &xml) const
{
    return netconf::formatXml(xml);
}

void NetconfTab::parseRpcReply(const QString &message)
{
    // With an empty byte buffer the envelope is read from the decoded string instead.
    const QByteArray &bytes = session->currentMessageBytes();
    const netconf::ReplyEnvelope env =
        bytes.isEmpty() ? netconf::readReplyEnvelope(message) : netconf::readReplyEnvelope(bytes);
    operations->noteReply(env);

    const netconf::ReplyNotice notice = netconf::replyNotice(env);
    // An empty level means there is nothing to report. A notice does not stop the reply from
    // reaching its handler.
    if (!notice.level.isEmpty()) {
        appendRpcLog(notice.level, notice.logText);
        configStatusLabel->setText(notice.pageText);
        emit statusMessage(notice.statusText);
    }

    // The return matters: view handlers run the content match themselves, so falling through would
    // apply one reply twice.
    if (const auto request = operations->pendingIds().take(env.messageId)) {
        handleRequestReply(*request, message, env);
        return;
    }
    runContentMatch(message, env, false);
}

void NetconfTab::handleRequestReply(NetconfRequest request, const QString &message,
                                    const netconf::ReplyEnvelope &env)
{
    switch (request) {
    case NetconfRequest::SystemConfig:
        if (env.dataLength > 0)
            parseSystemInfoConfig(message);
        else
            appendRpcLog(QStringLiteral("WARN"), QStringLiteral("System info config response had no data"));
        break;
    case NetconfRequest::SystemOper:
        if (env.dataLength > 0)
            parseSystemInfoOper(message);
        else
            appendRpcLog(QStringLiteral("WARN"), QStringLiteral("System info oper response had no data"));
        break;
    default:
        handleViewReply(request, message, env);
        break;
    }
}

void NetconfTab::parseSystemInfoConfig(const QString &xml)
{
    const netconf::SystemConfig config = netconf::parseSystemConfig(xml);
    // Starts from what the panel holds, so the merge builds on earlier values. Without a panel it
    // works on a default record and can still log.
    SwitchInfo info = interfacePanel ? interfacePanel->switchInfo() : SwitchInfo();
    // A false result leaves both panel and log untouched.
    if (!netconf::applySystemConfig(info, config, getHost()))
        return;
    if (interfacePanel)
        interfacePanel->setSwitchInfo(info);
    appendRpcLog(QStringLiteral("INFO"), netconf::systemConfigLogLine(config));
}

void NetconfTab::parseSystemInfoOper(const QString &xml)
{
    const netconf::HardwareData data = netconf::parseHardwareData(xml);
    SwitchInfo info = interfacePanel ? interfacePanel->switchInfo() : SwitchInfo();
    const QStringList lines =
        netconf::applyHardwareData(info, data, getHost(), QDateTime::currentDateTimeUtc());
    if (interfacePanel)
        interfacePanel->setSwitchInfo(info);
    for (const QString &line : lines)
        appendRpcLog(QStringLiteral("INFO"), line);
}
