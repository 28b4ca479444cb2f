// The main window's Tools > Configuration entries are enabled and each opens its dialog.
#include "testmain.h"

#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// Goes from the menu bar through Tools to Configuration and returns the first entry with this
// text, or null if there is none. Texts are compared as stored, so the "&" of the shortcut and the
// trailing dots must be part of the argument.
QAction *configurationAction(MainWindow &w, const QString &text)
{
    for (QAction *top : w.menuBar()->actions()) {
        if (top->text() != QLatin1String("&Tools"))
            continue;
        for (QAction *sub : top->menu()->actions()) {
            // menu() is null for a plain entry, so only real submenus are searched.
            if (sub->menu() && sub->text() == QLatin1String("&Configuration")) {
                for (QAction *a : sub->menu()->actions())
                    if (a->text() == text)
                        return a;
            }
        }
    }
    return nullptr;
}

} // namespace

class ConfigMenuTest : public QObject
{
    Q_OBJECT
private slots:
    // The class is given by name, so the test can check it without including any dialog header.
    void entriesOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::newRow("diff") << "&Config Diff Tool..." << "ConfigDiffDialog"
                              << "Configuration Diff Tool";
        QTest::newRow("backup") << "&Scheduled Backup..." << "ConfigBackupDialog"
                                << "Scheduled Configuration Backup";
        QTest::newRow("templates") << "Config &Templates..." << "ConfigTemplatesDialog"
                                   << "Port Configuration Templates";
        QTest::newRow("firmware") << "&Firmware Update..." << "FirmwareUpdateDialog"
                                  << "Firmware Update";
    }

    void entriesOpenTheirDialogs()
    {
        QFETCH(QString, entry);
        QFETCH(QString, className);
        QFETCH(QString, title);
        MainWindow w;
        w.show();
        QAction *action = configurationAction(w, entry);
        QVERIFY(action);
        QVERIFY(action->isEnabled());

        QString seenClass, seenTitle;
        bool parentIsWindow = false;
        // trigger() does not return while the dialog is open, so the checks and the closing have
        // to come from a timer that fires inside the dialog's own event loop. It must be started
        // before the trigger.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // No modal window yet; the next tick, 10 ms later, looks again.
            if (!modal)
                return;
            poll.stop();
            // The values are copied out now because the dialog no longer exists when trigger()
            // returns.
            seenClass = QString::fromLatin1(modal->metaObject()->className());
            seenTitle = modal->windowTitle();
            parentIsWindow = modal->parentWidget() == &w;
            modal->close();
        });
        poll.start();
        action->trigger();   // returns when the dialog's exec() ends
        QCOMPARE(seenClass, className);
        QCOMPARE(seenTitle, title);
        QVERIFY(parentIsWindow);
        // The search covers children at any depth, and the dialog had the window as its parent, so
        // one left alive would be found here.
        QVERIFY(w.findChildren<QDialog *>().isEmpty()); // destroyed after use
    }
};

KESTRUNE_TEST_MAIN(ConfigMenuTest)
#include "tst_configmenu.moc"
