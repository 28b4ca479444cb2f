// The workflows that set the switch's address and local account, reset it, lay out the
// snake-test VLANs and open or enable its web interface. The texts, checks and timelines are
// in accessworkflows; these slots ask, check and hand the timeline to the runner.

#include "mainwindow.h"

#include "accessworkflows.h"

#include "common/prompter.h"
#include "console/credentialstab.h"
#include "console/serialmanager.h"
#include "console/timelinerunner.h"
#include "panel/switchpanelwidget.h"
#include "snmp/snmpmonitortab.h"

#include <QAction>
#include <QDesktopServices>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Both strings repeat the literals in the readyForSwitch() overload without arguments. Change them
// together, or the early check and startTimeline() will word the same refusal differently.
QString notConnectedTitle()
{
    return QStringLiteral("Not Connected");
}

QString notConnectedText()
{
    return QStringLiteral("Please connect to a serial port first.");
}

// Gives nullptr for a null tab widget as well as for one without such a page, so callers test the
// result before using it.
SnmpMonitorTab *firstSnmpPage(const QTabWidget *tabs)
{
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (auto *page = qobject_cast<SnmpMonitorTab *>(tabs->widget(i)))
            return page;
    return nullptr;
}

} // namespace

void MainWindow::onConfigureManagementIp()
{
    // Only the busy check comes first here. Without a connection the user can still type both
    // values; startTimeline() then shows the not-connected box and nothing below it is stored.
    if (timelineRunner->refuseIfBusy())
        return;
    Prompter &ui = Prompter::instance();
    SnmpMonitorTab *snmp = firstSnmpPage(tabWidget);
    bool ok = false;
    const QString typed =
        ui.getText(this, ManagementIp::addressTitle(), ManagementIp::addressLabel(),
                   QLineEdit::Normal,
                   ManagementIp::prefill(switchIp, snmp ? snmp->getHost() : QString()), &ok);
    if (!ok || typed.trimmed().isEmpty())
        return;
    // Validation, the timeline and the stored switchIp all use this normalised form, not the typed
    // text.
    const QString address = ManagementIp::normalise(typed);
    if (!ManagementIp::isValidAddress(address)) {
        ui.warning(this, ManagementIp::invalidTitle(), ManagementIp::invalidText());
        return;
    }
    const QString typedMask = ui.getText(this, ManagementIp::maskTitle(), ManagementIp::maskLabel(),
                                         QLineEdit::Normal, ManagementIp::defaultMask(), &ok);
    if (!ok || typedMask.trimmed().isEmpty())
        return;
    const QString mask = ManagementIp::normalise(typedMask);
    if (refuseValue(ManagementIp::invalidMaskText(mask)))
        return;
    // False means that nothing was started, either for want of a connection or because another
    // sequence began while the dialogs were open. The known address then stays as it was.
    if (!startTimeline(ManagementIp::timeline(address, mask), ManagementIp::status(address, mask),
                       ManagementIp::StatusMs, notConnectedTitle(), notConnectedText()))
        return;

    // The rest of the program uses the address at once, whatever the switch makes of it.
    switchIp = address;
    // Looked up again instead of reusing the pointer from the top: the input dialogs ran in
    // between, and the tabs may have changed meanwhile.
    if ((snmp = firstSnmpPage(tabWidget)))
        snmp->setHost(address);
    // Read, change one field, write back: the other fields of the panel's information survive.
    SwitchInfo info = switchPanel->switchInfo();
    info.managementIp = address;
    switchPanel->setSwitchInfo(info);
    // The button appears as soon as an address is known, but is enabled here only if the web
    // server is known to run.
    if (webUiButton) {
        webUiButton->show();
        if (webServerEnabled) {
            webUiButton->setEnabled(true);
            webUiButton->setToolTip(ManagementIp::webUiToolTip(webServerHttps, address));
        }
    }
    webUiAction->setEnabled(webServerEnabled);
}

void MainWindow::onSetCredentials()
{
    Prompter &ui = Prompter::instance();
    if (!readyForSwitch())
        return;
    const QString user = credentialsTab->username();
    const QString password = credentialsTab->password();
    const QString enablePassword = credentialsTab->enablePassword();
    // Only the user name and password are required. An empty enable password passes, and the
    // question below is told that there is none.
    if (user.isEmpty() || password.isEmpty()) {
        ui.warning(this, SwitchCredentials::missingTitle(), SwitchCredentials::missingText());
        return;
    }
    // Checked before the question, so that nobody confirms values which are then refused.
    if (refuseValue(SwitchCredentials::invalidValueText(user, password, enablePassword)))
        return;
    if (ui.question(this, SwitchCredentials::questionTitle(),
                    SwitchCredentials::questionText(user, !enablePassword.isEmpty()))
        != QMessageBox::Yes)
        return;
    // A position, not a name: reordering the tabs changes which page comes to the front. It
    // happens before the start, so the page shows even if the start is refused.
    tabWidget->setCurrentIndex(1);
    startTimeline(SwitchCredentials::timeline(user, password, enablePassword),
                  SwitchCredentials::status(), SwitchCredentials::StatusMs, notConnectedTitle(),
                  notConnectedText());
}

// Two gates stand before the reset: the confirmation must return 0, and the typed text must then
// satisfy isConfirmed(). Nothing is sent to the switch until both have passed.
void MainWindow::onFactoryReset()
{
    Prompter &ui = Prompter::instance();
    if (!readyForSwitch())
        return;
    if (ui.ask(this, FactoryReset::confirmation()) != 0)
        return;
    Prompter::TextInputOptions look;
    look.richTextLabel = true;
    look.okButtonText = FactoryReset::typedOkText();
    look.cancelButtonText = FactoryReset::typedCancelText();
    bool ok = false;
    const QString typed = ui.getText(this, FactoryReset::typedTitle(), FactoryReset::typedLabel(),
                                     QLineEdit::Normal, QString(), &ok, look);
    // Tells cancelling from accepting an empty field. Cancelling ends silently, while an accepted
    // text that does not match gets the notice below.
    if (!ok)
        return;
    if (!FactoryReset::isConfirmed(typed)) {
        ui.information(this, FactoryReset::cancelledTitle(), FactoryReset::cancelledText());
        return;
    }
    startTimeline(FactoryReset::timeline(), FactoryReset::startStatus(),
                  FactoryReset::StartStatusMs, notConnectedTitle(), notConnectedText());
}

void MainWindow::onSnakeTestVlans()
{
    using namespace SnakeTest;
    Prompter &ui = Prompter::instance();
    if (!readyForSwitch(SnakeTest::notConnectedTitle(), SnakeTest::notConnectedText()))
        return;
    const int chosen = ui.ask(this, choice());
    // Tested against both values, so any other answer, such as a dismissed box, ends here and
    // cannot fall into the removal branch of the lambda.
    if (chosen != Setup && chosen != Remove)
        return;
    // The lambda runs after this slot has returned, hence the copy of the choice. The
    // not-connected names stay qualified because the using directive would otherwise make them
    // ambiguous with this file's own helpers.
    withProvisioningValues([this, chosen](const ProvisioningSettings::Values &values) {
        if (chosen == Setup)
            startTimeline(setupTimeline(values.accountPassword), setupStatus(), SetupStatusMs,
                          SnakeTest::notConnectedTitle(), SnakeTest::notConnectedText());
        else
            startTimeline(removalTimeline(values.accountPassword), removalStatus(),
                          RemovalStatusMs, SnakeTest::notConnectedTitle(),
                          SnakeTest::notConnectedText());
    });
}

// With the server enabled and an address known, this opens the browser and needs no serial link.
// Enabled without an address, it offers the address workflow. Otherwise it offers to enable the
// server over the console, and only that path checks the runner and the connection.
void MainWindow::onOpenWebUi()
{
    Prompter &ui = Prompter::instance();
    if (webServerEnabled && !switchIp.isEmpty()) {
        const QUrl url = WebUi::address(webServerHttps, switchIp);
        if (!url.isValid()) {
            statusBar()->showMessage(WebUi::invalidAddressStatus(switchIp), WebUi::OpenStatusMs);
            return;
        }
        QDesktopServices::openUrl(url);
        statusBar()->showMessage(WebUi::openedStatus(url), WebUi::OpenStatusMs);
        return;
    }
    if (webServerEnabled) {
        // The address workflow does not come back here: the page opens only when the user asks for
        // it again.
        if (ui.ask(this, WebUi::ipUnknown()) == 0)
            onConfigureManagementIp();
        return;
    }
    if (timelineRunner->refuseIfBusy())
        return;
    if (ui.ask(this, WebUi::notAvailable()) != 0)
        return;
    if (!serialManager->isConnected()) {
        ui.warning(this, notConnectedTitle(), notConnectedText());
        return;
    }
    const QString user = credentialsTab->username();
    const QString password = credentialsTab->password();
    // Runs either at once or later from the event loop, so the tab's values are captured as copies
    // taken now. The check inside sees the combined login, whichever source each value came from.
    auto enable = [this, user, password](const ProvisioningSettings::Values &fallback) {
        const WebUi::Login login = WebUi::login(user, password, fallback);
        if (refuseValue(WebUi::invalidValueText(login)))
            return;
        startTimeline(WebUi::timeline(login), WebUi::startStatus(), WebUi::StartStatusMs,
                      notConnectedTitle(), notConnectedText());
    };
    // The password store is asked only for a value the Credentials tab does not give.
    if (WebUi::needsFallback(user, password))
        withProvisioningValues(enable);
    else
        enable(ProvisioningSettings::Values());
}
