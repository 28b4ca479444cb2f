// NetconfTab: connecting, the state display, the RPC log and the RPC console.

#include "netconftab.h"

#include "common/prompter.h"
#include "netconf/netconfsession.h"
#include "netconf/netconfssh.h"
#include "panel/switchpanelwidget.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

// Checks the login fields, opens or closes the session, and shows its state, its log and the typed
// RPCs. connectSession and disconnectSession take the same path as the buttons, so both meet the
// same checks. updateConnectionState stores each state it is given, and onConnectClicked tests
// that before the next attempt. Once the hello is done, onHelloCompleted shows the session data
// and lets operations start its work.
void NetconfTab::connectSession()
{
    onConnectClicked();
}

void NetconfTab::disconnectSession()
{
    onDisconnectClicked();
}

void NetconfTab::onConnectClicked()
{
    // Reads the state stored by updateConnectionState, so a second click while connecting opens
    // nothing.
    if (sessionState != NetconfSessionState::Disconnected) {
        emit statusMessage(QStringLiteral("Already connected or connecting"));
        return;
    }
    netconf::SshTarget target;
    target.host = getHost();
    if (target.host.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"),
                                     QStringLiteral("Please enter a switch IP address."));
        return;
    }
    target.port = portSpin->value();
    target.user = usernameEdit->text().trimmed();
    // Unlike the user name, the password is taken as typed: spaces at its ends may belong to it,
    // and an empty one is not refused here.
    target.password = passwordEdit->text();
    if (target.user.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"),
                                     QStringLiteral("Please enter a username."));
        return;
    }
    // ssh would read such a host or user as an option (ProxyCommand runs a command).
    const QString refusal = netconf::checkSshTarget(target);
    if (!refusal.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"), refusal);
        return;
    }
    session->open(target);
}

void NetconfTab::onDisconnectClicked()
{
    session->close();
}

void NetconfTab::sendRpc(const QString &messageId, const QString &body)
{
    session->sendRpc(messageId, body);
}

void NetconfTab::onSendRpcClicked()
{
    // Surrounding white space is dropped, and blank input ends here before a message-id is taken.
    const QString body = rpcInput->toPlainText().trimmed();
    if (body.isEmpty())
        return;
    // Typed text is kept when it could not go: the user may connect and send it again.
    const bool connected = session->isConnected();
    // The connection was tested before this call, so a state change during the send cannot decide
    // whether the text is cleared.
    sendRpc(session->takeMessageId(), body);
    if (connected)
        rpcInput->clear();
}

void NetconfTab::appendRpcLog(const QString &level, const QString &text)
{
    // Lines logged while the log widget does not exist are dropped.
    if (!rpcLog)
        return;
    // A line reads like [14:03:07.250] [INFO] text, and the added newline leaves an empty line
    // between entries.
    rpcLog->appendPlainText(QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                            + QStringLiteral("] [") + level + QStringLiteral("] ") + text
                            + QLatin1Char('\n'));
    // Scrolling after the append keeps the newest entry in view, even if the user had scrolled up.
    rpcLog->verticalScrollBar()->setValue(rpcLog->verticalScrollBar()->maximum());
}

void NetconfTab::onHelloCompleted()
{
    const QStringList caps = session->serverCapabilities();
    sessionInfoLabel->setText(QStringLiteral("Session: %1 | Capabilities: %2")
                                  .arg(session->sessionId(), QString::number(caps.size())));
    // Rich text whose content is escaped: capability URIs show as sent, one per line.
    sessionInfoLabel->setToolTip(QStringLiteral("<qt>")
                                 + caps.join(QLatin1Char('\n')).toHtmlEscaped().replace(
                                     QLatin1Char('\n'), QStringLiteral("<br>"))
                                 + QStringLiteral("</qt>"));
    operations->startAfterHello();
}

void NetconfTab::updateConnectionState(NetconfSessionState state)
{
    sessionState = state;
    // What was read of one switch says nothing of the next.
    if (state == NetconfSessionState::Disconnected || state == NetconfSessionState::Connecting) {
        forgetRunningConfig();
        compareWaitsForRunning = false;
    }
    if (interfacePanel) {
        if (auto *led = interfacePanel->findChild<QLabel *>(QStringLiteral("sysLed"))) {
            const char *color = "#ff0000";
            if (state == NetconfSessionState::Connecting || state == NetconfSessionState::HelloExchange)
                color = "#ff9900";
            else if (state == NetconfSessionState::Connected)
                color = "#00ff00";
            led->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(QLatin1String(color)));
        }
    }
    switch (state) {
    case NetconfSessionState::Disconnected:
        connectionStatusLabel->setText(QStringLiteral("Disconnected"));
        connectionStatusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #888;"));
        connectButton->setEnabled(true);
        disconnectButton->setEnabled(false);
        sessionInfoLabel->hide();
        break;
    case NetconfSessionState::Connecting:
        connectionStatusLabel->setText(QStringLiteral("Connecting..."));
        connectionStatusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #f90;"));
        connectButton->setEnabled(false);
        disconnectButton->setEnabled(true);
        break;
    case NetconfSessionState::HelloExchange:
        connectionStatusLabel->setText(QStringLiteral("Hello exchange..."));
        connectionStatusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #f90;"));
        break;
    case NetconfSessionState::Connected:
        connectionStatusLabel->setText(QStringLiteral("Connected"));
        connectionStatusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #0a0;"));
        connectButton->setEnabled(false);
        disconnectButton->setEnabled(true);
        sessionInfoLabel->show();
        break;
    case NetconfSessionState::Error:
        connectionStatusLabel->setText(QStringLiteral("Error"));
        connectionStatusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #f00;"));
        connectButton->setEnabled(true);
        disconnectButton->setEnabled(true);
        break;
    }
}

void NetconfTab::onPageStatus(NetconfPage page, const QString &text)
{
    QLabel *label = nullptr;
    switch (page) {
    case NetconfPage::Configuration: label = configStatusLabel; break;
    case NetconfPage::Interfaces: label = selectedInterfaceLabel; break;
    case NetconfPage::Vlans: label = vlanStatusLabel; break;
    case NetconfPage::Multicast: label = multicastStatusLabel; break;
    }
    // The label stays null for a page value without a case, and then nothing is written.
    if (label)
        label->setText(text);
}
