// Reading "show" output back into the console front panel.

#include "mainwindow.h"

void MainWindow::parseSerialOutput(const QString &text)
{
    Q_UNUSED(text);
}

void MainWindow::onRefreshPortStatus() {}

void MainWindow::onPortClicked(int port)
{
    Q_UNUSED(port);
}

void MainWindow::onRefreshSwitchInfo() {}
