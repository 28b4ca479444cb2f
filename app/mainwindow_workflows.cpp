// One-click provisioning workflows that type fixed IOS sequences into the console.
// Their buttons and menu entries stay disabled until each workflow is part of the program.

#include "mainwindow.h"

#include "configmgmt/configbackupdialog.h"

void MainWindow::onScheduledBackup()
{
    ConfigBackupDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onSnakeTestVlans() {}
void MainWindow::onOpenWebUi() {}
void MainWindow::onConfigureManagementIp() {}
void MainWindow::onSetCredentials() {}
void MainWindow::onFactoryReset() {}
