// One-click provisioning workflows that type fixed IOS sequences into the console.
// Their buttons and menu entries stay disabled until each workflow is part of the program.

#include "mainwindow.h"

#include "configmgmt/configbackupdialog.h"

void MainWindow::captureConfigData(const QString &text)
{
    Q_UNUSED(text);
}

void MainWindow::onBackupConfig() {}
void MainWindow::onScheduledBackup()
{
    ConfigBackupDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onPortDoubleClicked(int port)
{
    Q_UNUSED(port);
}
void MainWindow::onSwitchSettings() {}
void MainWindow::onApplyOemInfo() {}
