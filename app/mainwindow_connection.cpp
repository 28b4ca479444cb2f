// Port list, connecting, line parameters, profiles and the serial link's signals.

#include "mainwindow.h"

#include "console/serialmanager.h"
#include "console/terminalwidget.h"

#include <QColor>

void MainWindow::refreshPorts() {}

void MainWindow::onConnectClicked() {}

void MainWindow::onConnectionSettingsClicked() {}

void MainWindow::onLoadProfile() {}

void MainWindow::onSaveProfile() {}

void MainWindow::onSerialConnected()
{
    updateConnectionStatus(true);
    terminal->appendText(
        QStringLiteral("\n=== Connected to %1 ===\n").arg(serialManager->portName()),
        QColor(Qt::green));
}

void MainWindow::onSerialDisconnected()
{
    updateConnectionStatus(false);
    terminal->appendText(QStringLiteral("\n=== Disconnected ===\n"), QColor(Qt::red));
}

void MainWindow::onSerialError(const QString &message)
{
    Q_UNUSED(message);
}
