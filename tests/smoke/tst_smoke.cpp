/*
 * Confirms that the home directory is a test one before a main window is created, then shows that
 * window and checks its title.
 */
#include "app/mainwindow.h"
#include "testmain.h"

#include <QStandardPaths>

class SmokeTest : public QObject
{
    Q_OBJECT
private slots:
    void windowOpensAndSettingsAreIsolated()
    {
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                    .contains(QLatin1String("kestrune-test-")));
        MainWindow w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Kestrune - Cisco Catalyst IE3300 Rugged Series"));
    }
};

KESTRUNE_TEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
