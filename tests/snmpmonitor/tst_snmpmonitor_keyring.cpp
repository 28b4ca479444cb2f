// The SNMP page's community with the desktop's password store on a real Secret Service
// (gnome-keyring on a private bus): a typed community survives closing the window and a
// restart, the keyring holds it and no settings file does; an older plain value moves out.
#include "app/mainwindow.h"
#include "common/secretstore.h"
#include "keyringpeer.h"
#include "monitorkit.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

using kestrune::testkit::KeyringPeer;
using namespace monitorkit;

namespace {

QStringList entry()
{
    return { QStringLiteral("user"), QStringLiteral("SNMPMonitor/community"),
             QStringLiteral("server"), QCoreApplication::applicationName() };
}

// Every settings file under HOME that holds the text.
QStringList filesHolding(const QString &text)
{
    QStringList hits;
    QDirIterator it(QDir::homePath() + QStringLiteral("/.config"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
            hits << f.fileName();
    }
    return hits;
}

QLineEdit *communityOf(MainWindow &w)
{
    return w.findChild<QLineEdit *>(QStringLiteral("communityEdit"));
}

} // namespace

class SnmpMonitorKeyringTest : public QObject
{
    Q_OBJECT

private:
    KeyringPeer peer{ KeyringPeer::Mode::Unlocked };

private slots:
    void initTestCase()
    {
        QVERIFY2(peer.start(QDir::homePath()), qPrintable(peer.error()));
        QVERIFY(qobject_cast<KeychainSecretStore *>(&SecretStore::instance()));
    }

    void cleanupTestCase()
    {
        peer.stop();
    }

    void typedCommunitySurvivesRestart()
    {
        const QString typed = QStringLiteral("Drovane-ro-7");
        {
            MainWindow w;
            QLineEdit *edit = communityOf(w);
            QTRY_VERIFY(edit->isEnabled());
            QCOMPARE(edit->text(), QStringLiteral("harbor"));
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            w.close();
            // Closing waited for the store.
            bool found = false;
            QCOMPARE(peer.lookup(entry(), &found), typed);
            QVERIFY(found);
        }
        QVERIFY(filesHolding(typed).isEmpty());

        MainWindow again;
        QTRY_VERIFY(communityOf(again)->isEnabled());
        QCOMPARE(communityOf(again)->text(), typed);
        again.close();
    }

    void olderPlainValueMoves()
    {
        const QString older = QStringLiteral("legacy-ro-3");
        {
            QSettings settings;
            settings.remove(QStringLiteral("SNMPMonitor"));
            settings.setValue(QStringLiteral("SNMPMonitor/community"), older);
            settings.sync();
        }
        SnmpMonitorTab tab;
        // Out of the file at once, before the store has answered.
        QVERIFY(!QSettings().contains(QStringLiteral("SNMPMonitor/community")));
        QVERIFY(filesHolding(older).isEmpty());
        QTRY_VERIFY(child<QLineEdit>(tab, "communityEdit")->isEnabled());
        QCOMPARE(child<QLineEdit>(tab, "communityEdit")->text(), older);
        QVERIFY(tab.waitForSave(5000));
        QCOMPARE(peer.lookup(entry()), older);
    }
};

KESTRUNE_TEST_MAIN(SnmpMonitorKeyringTest)
#include "tst_snmpmonitor_keyring.moc"
