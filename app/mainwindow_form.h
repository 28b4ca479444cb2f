/*
 * Builds the bare window: setupUi creates the central widget, menu bar and status bar as children
 * of the given window, which then owns them, and fills the three pointers. The pointers are null
 * until setupUi has run, so it must come before any use of them.
 */
#pragma once
// The main window's initial form: central widget, menu bar and status bar by object name.

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QWidget>

namespace Ui {

class MainWindow
{
public:
    QWidget *centralwidget = nullptr;
    QMenuBar *menubar = nullptr;
    QStatusBar *statusbar = nullptr;

    void setupUi(QMainWindow *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("MainWindow"));
        window->resize(1100, 700);
        centralwidget = new QWidget(window);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        window->setCentralWidget(centralwidget);
        menubar = new QMenuBar(window);
        menubar->setObjectName(QStringLiteral("menubar"));
        menubar->setGeometry(QRect(0, 0, 1100, 22));
        window->setMenuBar(menubar);
        statusbar = new QStatusBar(window);
        statusbar->setObjectName(QStringLiteral("statusbar"));
        window->setStatusBar(statusbar);
        retranslateUi(window);
        // Comes last because it finds child objects by name, so they must already exist and be
        // named.
        QMetaObject::connectSlotsByName(window);
    }

    void retranslateUi(QMainWindow *window)
    {
        window->setWindowTitle(QCoreApplication::translate("MainWindow", "Kestrune"));
    }
};

} // namespace Ui
