// Session recording and the saved terminal text.

#include "mainwindow.h"

QString MainWindow::sessionLogDir() const
{
    return QString();
}

QString MainWindow::generateSessionLogPath() const
{
    return QString();
}

void MainWindow::startSessionRecording(const QString &path)
{
    Q_UNUSED(path);
}

void MainWindow::stopSessionRecording() {}

void MainWindow::logToSession(const QString &text)
{
    Q_UNUSED(text);
}

void MainWindow::onToggleSessionRecording() {}

void MainWindow::onSaveSession() {}
