// The SNMP page's community with an in-memory password store: the field and Start wait for
// the store, a field never filled from it never overwrites it, an unreadable one says so, and
// an unchanged community is the provisioning read-only community.
#include "monitorkit.h"
#include "common/provisioningsettings.h"
#include "common/secretstore.h"
#include "testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace monitorkit;

namespace {

const QString kEntry = QStringLiteral("SNMPMonitor/community");

void flagChanged(const QString &group, const QString &key)
{
    QSettings settings;
    settings.setValue(group + QLatin1Char('/') + key + QStringLiteral("Changed"), true);
    settings.sync();
}

bool ready(SnmpMonitorTab &tab)
{
    return child<QLineEdit>(tab, "communityEdit")->isEnabled();
}

} // namespace

class SnmpMonitorStoreTest : public QObject
{
    Q_OBJECT

private:
    MemorySecretStore store;

private slots:
    void init()
    {
        QSettings().clear();
        store.clear();
        store.setFailing(false);
        store.setResponseDelay(0);
        SecretStore::setInstance(&store);
    }

    void cleanup()
    {
        store.releaseHeld();
        SecretStore::setInstance(nullptr);
    }

    void startWaitsForTheStore()
    {
        store.setSecret(kEntry, QStringLiteral("kept-secret"));
        flagChanged(QStringLiteral("SNMPMonitor"), QStringLiteral("community"));
        store.setResponseDelay(-1);
        {
            SnmpMonitorTab tab;
            auto *edit = child<QLineEdit>(tab, "communityEdit");
            QVERIFY(edit->text().isEmpty());
            QVERIFY(!edit->isEnabled());
            QVERIFY(!child<QPushButton>(tab, "connectButton")->isEnabled());
            tab.startMonitoring();
            QVERIFY(!tab.isMonitoring());
            QCOMPARE(store.heldJobs(), 1);   // the read
            // What the window does when it closes, then the tab's own save.
            tab.saveSettings();
            QVERIFY(tab.waitForSave(100));
        }
        QCOMPARE(store.heldJobs(), 1);
        QCOMPARE(store.secret(kEntry), QStringLiteral("kept-secret"));
    }

    void unreadableCommunity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("stored");
        QTest::newRow("untouched") << "" << false << "kept-secret";
        QTest::newRow("typed and cleared") << "typed-1" << true << "kept-secret";
        QTest::newRow("typed") << "typed-1" << false << "typed-1";
    }

    // An unreadable community says so; the field then replaces it only with a community typed
    // in, never with the default an emptied field stands for once the community was read.
    void unreadableCommunity()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cleared);
        QFETCH(QString, stored);
        store.setSecret(kEntry, QStringLiteral("kept-secret"));
        flagChanged(QStringLiteral("SNMPMonitor"), QStringLiteral("community"));
        store.setResponseDelay(-1);
        {
            SnmpMonitorTab tab;
            store.setFailing(true);
            store.releaseHeld();
            QTRY_VERIFY(ready(tab));
            auto *edit = child<QLineEdit>(tab, "communityEdit");
            QVERIFY(edit->text().isEmpty());
            QCOMPARE(edit->placeholderText(), QStringLiteral("Not read from the password store"));
            QVERIFY(child<QPushButton>(tab, "connectButton")->isEnabled());

            store.setFailing(false);
            QTest::keyClicks(edit, typed);
            if (cleared) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QVERIFY(edit->text().isEmpty());
            }
            tab.saveSettings();
            QCOMPARE(store.heldJobs(), stored == typed ? 1 : 0);
            store.releaseHeld();
            store.setResponseDelay(0);
        }   // the tab saves once more as it goes
        QTest::qWait(50);
        QCOMPARE(store.secret(kEntry), stored);
        QVERIFY(QSettings().value(QStringLiteral("SNMPMonitor/communityChanged")).toBool());
    }

    void defaultIsTheProvisioningCommunity()
    {
        store.setSecret(QStringLiteral("Provisioning/readOnlyCommunity"), QStringLiteral("site-ro"));
        flagChanged(QStringLiteral("Provisioning"), QStringLiteral("readOnlyCommunity"));
        ProvisioningSettings provisioning;
        provisioning.load();
        SnmpMonitorTab tab;
        QTRY_VERIFY(ready(tab));
        auto *edit = child<QLineEdit>(tab, "communityEdit");
        QCOMPARE(edit->text(), QStringLiteral("site-ro"));

        // Edited in the provisioning settings since: the next start uses the new value, and
        // the tab keeps no entry of its own for it.
        provisioning.secret(ProvisioningSettings::ReadOnlyCommunity)->set(QStringLiteral("site-ro-2"));
        tab.setHost(QStringLiteral("127.0.0.1"));
        tab.startMonitoring();
        QCOMPARE(edit->text(), QStringLiteral("site-ro-2"));
        QCOMPARE(SnmpMonitorTabTest::client(tab)->encodeMessage(QByteArray()).contains("site-ro-2"), true);
        tab.stopMonitoring();
        QVERIFY(tab.waitForSave(1000));
        QVERIFY(!store.contains(kEntry));
        QVERIFY(!QSettings().contains(QStringLiteral("SNMPMonitor/communityChanged")));
    }
};

KESTRUNE_TEST_MAIN(SnmpMonitorStoreTest)
#include "tst_snmpmonitor_store.moc"
