// Reading "show" output back into the console front panel, and the refresh requests.
// The parsing itself is ShowOutputParser's; these members hand its records to the panel.

#include "mainwindow.h"

#include "commandlists.h"

#include "common/plaintext.h"
#include "console/serialmanager.h"
#include "console/showparser.h"
#include "console/timelinerunner.h"
#include "panel/switchpanelwidget.h"
#include "snmp/snmpmonitortab.h"

#include <QAction>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {

constexpr int kNoticeMs = 3000;
constexpr int kRefreshNoticeMs = 2000;
constexpr int kWebMessageMs = 5000;

} // namespace

// The tests are independent, not alternatives, because one text can hold the output of several
// commands. Each reader starts from the switch info the panel holds at that moment, so a later one
// builds on what an earlier one stored. The unit serial has no flag and is tried on every text.
void MainWindow::parseSerialOutput(const QString &text)
{
    using namespace ShowOutputParser;
    const Readers readers = readersFor(text);
    if (readers.testFlag(InterfaceStatus))
        parseInterfaceStatus(text);
    if (readers.testFlag(Version))
        parseVersionOutput(text);
    if (readers.testFlag(Cpu))
        parseCpuOutput(text);
    if (readers.testFlag(Environment))
        parseEnvironmentOutput(text);
    if (readers.testFlag(HttpServer))
        parseHttpServerStatus(text);
    if (const auto info = ShowOutputParser::parseUnitSerial(text, switchPanel->switchInfo()))
        switchPanel->setSwitchInfo(*info);
}

void MainWindow::parseInterfaceStatus(const QString &text)
{
    const QList<ShowOutputParser::InterfaceStatusLine> lines =
        ShowOutputParser::parseInterfaceStatus(text);
    for (const ShowOutputParser::InterfaceStatusLine &line : lines) {
        // The panel takes ports 1 to 27. A line numbered 0 or 28 is skipped before it can reach
        // the panel, and the remaining lines are still read.
        if (line.port < 1 || line.port > 27)
            continue;
        switchPanel->updatePortStatus(line.port, line.status);
        // The status is updated in any case, but a line without a mode leaves the stored
        // configuration alone.
        if (!line.mode.isEmpty())
            switchPanel->setPortConfig(
                line.port,
                ShowOutputParser::applyInterfaceStatus(switchPanel->portConfig(line.port), line));
    }
    // The ports row of the information block counts what the table left connected.
    QList<PortConfig> ports;
    // Counts over the whole panel, not over the lines just read. If a table lists two connected
    // ports while five others were already connected, the row shows 7.
    for (int p = 1; p <= kPanelPortCount; ++p)
        ports.append(switchPanel->portConfig(p));
    SwitchInfo info = switchPanel->switchInfo();
    info.activePorts = connectedPortCount(ports);
    switchPanel->setSwitchInfo(info);
}

void MainWindow::parseVersionOutput(const QString &text)
{
    switchPanel->setSwitchInfo(
        ShowOutputParser::parseVersionOutput(text, switchPanel->switchInfo()));
}

void MainWindow::parseCpuOutput(const QString &text)
{
    // An empty result means no CPU figures were found, and the panel keeps its present info.
    if (const auto info = ShowOutputParser::parseCpuOutput(text, switchPanel->switchInfo()))
        switchPanel->setSwitchInfo(*info);
}

void MainWindow::parseEnvironmentOutput(const QString &text)
{
    switchPanel->setSwitchInfo(
        ShowOutputParser::parseEnvironmentOutput(text, switchPanel->switchInfo()));
}

void MainWindow::parseHttpServerStatus(const QString &text)
{
    QString snmpHost;
    // The first SNMP tab found supplies the host. Without a tab widget or such a tab the host
    // stays empty, and the parser has to do without it.
    for (int i = 0; tabWidget && i < tabWidget->count(); ++i) {
        if (auto *snmp = qobject_cast<SnmpMonitorTab *>(tabWidget->widget(i))) {
            snmpHost = snmp->getHost();
            break;
        }
    }
    const ShowOutputParser::WebServerState state =
        ShowOutputParser::parseHttpServerStatus(text, snmpHost);
    // All three are overwritten together on each reading, so they describe the same output and no
    // address from an earlier one lingers.
    webServerEnabled = state.enabled;
    webServerHttps = state.https;
    switchIp = state.address;

    const ShowOutputParser::WebUiOffer offer = ShowOutputParser::webUiOffer(state);
    // The button is revealed even when the offer leaves it disabled, so its tooltip can be read.
    // The menu action is set outside this branch and follows the offer with or without a button.
    if (webUiButton) {
        webUiButton->show();
        webUiButton->setEnabled(offer.buttonEnabled);
        webUiButton->setToolTip(PlainText::toolTip(offer.toolTip));   // names the SNMP tab's host
        statusBar()->showMessage(offer.statusMessage, kWebMessageMs);
    }
    webUiAction->setEnabled(offer.actionEnabled);
}

void MainWindow::onRefreshSwitchInfo()
{
    if (!serialManager->isConnected()) {
        statusBar()->showMessage(QStringLiteral("Not connected - cannot refresh switch info"),
                                 kNoticeMs);
        return;
    }
    // Asked before the message below, so a refused refresh is not announced as running.
    if (timelineRunner->refuseIfBusy())
        return;
    statusBar()->showMessage(QStringLiteral("Refreshing switch information..."),
                             kRefreshNoticeMs);
    // Precise timers: the lines keep their moments, so the answers come in this order.
    timelineRunner->start(refreshTimeline());
}

void MainWindow::onRefreshPortStatus()
{
    if (!serialManager->isConnected()) {
        statusBar()->showMessage(QStringLiteral("Not connected - cannot refresh port status"),
                                 kNoticeMs);
        return;
    }
    statusBar()->showMessage(QStringLiteral("Refreshing port status..."), kRefreshNoticeMs);
    // The panel does not change here; it does once the reply is passed to parseSerialOutput().
    sendCommand(QStringLiteral("show interfaces status"));
}

void MainWindow::onPortClicked(int port)
{
    const PortConfig config = switchPanel->portConfig(port);
    // With the label "7" and the interface "Gi1/0/7" this gives "Selected port: 7 (Gi1/0/7)". The
    // two-argument arg() fills both places in one pass, so a "%1" inside the label is not replaced
    // again.
    const QString text = config.panelLabel.isEmpty()
        ? QStringLiteral("Selected port: %1").arg(config.interfaceName)
        : QStringLiteral("Selected port: %1 (%2)").arg(config.panelLabel, config.interfaceName);
    statusBar()->showMessage(text, kNoticeMs);
}
