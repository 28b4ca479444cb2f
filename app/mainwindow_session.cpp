// The console session engine: lines out, the receive road, the command queue, break, login.

#include "mainwindow.h"

#include "console/terminalwidget.h"

// Steps after decoding and recording (onDataReceived is in mainwindow_connection.cpp).
void MainWindow::processReceivedText(const QString &text)
{
    Q_UNUSED(text);
}

void MainWindow::onSendCommand() {}

void MainWindow::onQuickCommand() {}

void MainWindow::onSendBreak() {}

void MainWindow::onLoginRequested() {}

void MainWindow::onEnableRequested() {}

void MainWindow::sendCommand(const QString &line)
{
    Q_UNUSED(line);
}

void MainWindow::sendRawLine(const QString &line)
{
    Q_UNUSED(line);
}

void MainWindow::handleAutoLogin(const QString &text)
{
    Q_UNUSED(text);
}

void MainWindow::processCommandQueue() {}

void MainWindow::clearCommandQueue() {}

void MainWindow::enqueueCommands(const QList<QPair<QString, bool>> &lines,
                                 std::function<void()> completion)
{
    Q_UNUSED(lines);
    Q_UNUSED(completion);
}
