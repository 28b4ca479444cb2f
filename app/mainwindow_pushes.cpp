// The front panel's two dialogs: their results stored in the panel and their lines typed into
// the console on the timeline runner, at the pushes' fixed offsets.

#include "mainwindow.h"

#include "pushsequences.h"

#include "common/provisioningsettings.h"
#include "console/serialmanager.h"
#include "console/timelinerunner.h"
#include "panel/portconfigdialog.h"
#include "panel/switchpanelwidget.h"
#include "panel/switchsettingsdialog.h"
#include "panel/switchtypes.h"

#include <QStatusBar>

void MainWindow::onPortDoubleClicked(int port)
{
    const PortConfig config = switchPanel->portConfig(port);
    const QString interfaceName = config.interfaceName;
    // Port 3 has no interface: a dialog for it would send lines the switch rejects.
    if (!PortPush::isWiredInterface(interfaceName)) {
        statusBar()->showMessage(PortPush::notWiredStatus(port), PortPush::MessageMs);
        return;
    }
    if (timelineRunner->refuseIfBusy())
        return;
    const QString shortName = shortInterfaceName(interfaceName);

    PortConfigDialog dialog(interfaceName, config, this);
    if (dialog.exec() != QDialog::Accepted)
        return;

    if (dialog.reinitializeRequested()) {
        if (!serialManager->isConnected()) {
            statusBar()->showMessage(PortPush::reinitializeOfflineStatus(), PortPush::MessageMs);
            return;
        }
        reinitializePort(interfaceName, shortName);
        return;
    }

    switchPanel->setPortConfig(port, dialog.getConfig());
    // Typed on the runner: the status comes at its end, or a rejected line is named instead.
    const Timeline timeline = PortPush::portTimeline(dialog.getCommands(shortName), interfaceName);
    if (timelineRunner->start(timeline) == TimelineRunner::StartResult::NotConnected)
        statusBar()->showMessage(PortPush::updatedStatus(interfaceName), PortPush::MessageMs);
}

void MainWindow::reinitializePort(const QString &interfaceName, const QString &shortName)
{
    const QStringList lines = PortConfigDialog::getReinitializeCommands(shortName);
    // The values arrive through a callback, so lines and interfaceName are captured by value: the
    // caller's strings may be gone when it runs. The connection may have dropped by then too,
    // hence the test for NotConnected although the caller has checked it.
    withProvisioningValues([this, lines, interfaceName](const ProvisioningSettings::Values &v) {
        const Timeline timeline =
            PortPush::reinitializeTimeline(lines, interfaceName, v.accountPassword);
        if (timelineRunner->start(timeline) == TimelineRunner::StartResult::NotConnected)
            statusBar()->showMessage(PortPush::reinitializeOfflineStatus(), PortPush::MessageMs);
    });
}

void MainWindow::onSwitchSettings()
{
    if (timelineRunner->refuseIfBusy())
        return;
    SwitchSettingsDialog dialog(switchPanel->switchInfo(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    switchPanel->setSwitchInfo(dialog.getInfo());
    const Timeline timeline = PortPush::switchSettingsTimeline(dialog.getCommands());
    if (timelineRunner->start(timeline) == TimelineRunner::StartResult::NotConnected)
        statusBar()->showMessage(PortPush::switchSettingsStatus(), PortPush::MessageMs);
}
