#include "mainwindow.h"

#include <QTabWidget>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(1100, 700);
    setWindowTitle(QStringLiteral("Kestrune - Cisco Catalyst IE3300 Rugged Series"));
    setMinimumSize(1100, 700);
    resize(1300, 800);
    tabWidget = new QTabWidget(this);
    setCentralWidget(tabWidget);
}

MainWindow::~MainWindow() = default;
