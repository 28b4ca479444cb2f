// The scheduled-backup dialog's launcher. Each provisioning workflow has a file of its own
// (mainwindow_enabling.cpp, mainwindow_oem.cpp, mainwindow_backup.cpp, ...).

#include "mainwindow.h"

#include "configmgmt/configbackupdialog.h"

void MainWindow::onScheduledBackup()
{
    ConfigBackupDialog dialog(serialManager, this);
    dialog.exec();
}

