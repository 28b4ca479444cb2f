// The SNMP page against net-snmp's snmpd on loopback with the switch's objects, counters
// frozen: system information and the LED, the front panel's ports and counters, rates across
// a counter wrap, the environment and multicast pages, and the readings a new start forgets.
#include "monitorkit.h"
#include "snmpdpeer.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QUdpSocket>
#include <QtTest>

using kestrune::testkit::SnmpdPeer;
using namespace monitorkit;
using Kit = SnmpMonitorTabTest;

namespace {

// Drives whole SnmpMonitorTab objects against one local snmpd and reads the outcome back from
// their widgets. init() gives each test a new tab; the test starts it, lets polling cycles finish
// through startAndWait() and cycle(), then looks table texts up with cell() and rowOf(), where a
// missing item counts as empty text. The peer's counters stand at a fixed instant, so expected
// values are exact; a test may move that instant and cleanup() puts it back. The rows of
// panelPorts() share a second tab that outlives them.
QString cell(QTableWidget *t, int row, int column)
{
    QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

// The row whose first column is `key`; -1 when there is none.
int rowOf(QTableWidget *t, const QString &key)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (cell(t, r, 0) == key)
            return r;
    return -1;
}

} // namespace

class SnmpMonitorTest : public QObject
{
    Q_OBJECT

private:
    SnmpdPeer peer;
    std::unique_ptr<SnmpMonitorTab> tab;
    // init() and cleanup() run around each data row as well, so a tab that serves several rows has
    // to be kept apart from the per-test one.
    std::unique_ptr<SnmpMonitorTab> portsTab;

    // Starts monitoring the peer and waits for the first cycle's outcomes.
    bool startAndWait(SnmpMonitorTab &t)
    {
        t.setHost(SnmpdPeer::host());
        child<QSpinBox>(t, "portSpin")->setValue(peer.port());
        t.startMonitoring();
        // A refused start sends nothing, and waitUntilIdle() would then succeed at once; hence
        // isMonitoring() comes first. True only means that each request was answered or failed,
        // not that it succeeded.
        return t.isMonitoring() && waitUntilIdle(t);
    }
    bool startAndWait() { return startAndWait(*tab); }

    bool cycle(SnmpMonitorTab &t)
    {
        // Call it when the last cycle is done: a request still in flight is not sent a second
        // time.
        t.refreshNow();
        return waitUntilIdle(t);
    }
    bool cycle() { return cycle(*tab); }

private slots:
    void initTestCase()
    {
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        // Port 1's counters wrap between these two instants.
        QVERIFY(peer.freezeAt(3.0));
    }

    void init()
    {
        tab = std::make_unique<SnmpMonitorTab>();
    }

    void cleanup()
    {
        tab.reset();
        // Runs after a failed test too; ratesAcrossACounterWrap() leaves the peer at 5.0.
        QVERIFY(peer.freezeAt(3.0));
    }

    void cleanupTestCase()
    {
        // This tab is never told to stop monitoring, so it goes before its agent does.
        portsTab.reset();
        peer.stop();
    }

    void startShowsTheSwitch()
    {
        QCOMPARE(child<QLineEdit>(*tab, "communityEdit")->text(), SnmpClient::defaultCommunity());
        QVERIFY(startAndWait());
        auto *status = child<QLabel>(*tab, "statusLabel");
        QVERIFY2(QRegularExpression(QStringLiteral("^Connected \\(\\d+ms\\)$")).match(status->text()).hasMatch(),
                 qPrintable(status->text()));
        QCOMPARE(status->styleSheet(), QStringLiteral("color: green;"));
        QCOMPARE(ledStyle(*tab), QStringLiteral("color: #00ff00; font-size: 16px;"));
        const SwitchInfo info = Kit::panel(*tab)->switchInfo();
        QCOMPARE(info.hostname, QStringLiteral("IE3300-Lab"));
        QCOMPARE(info.iosVersion, QStringLiteral("17.9.4a"));
        QCOMPARE(info.serialNumber, QStringLiteral("FDO2631M0AB"));
        // Not the hardware serial above: this one also stands after "S/N: " in the location text
        // below.
        QCOMPARE(info.unitSerial, QStringLiteral("DRVN-0042-A"));
        QCOMPARE(info.managementIp, SnmpdPeer::host());
        QCOMPARE(child<QLabel>(*tab, "sysNameLabel")->text(), QStringLiteral("IE3300-Lab"));
        QCOMPARE(child<QLabel>(*tab, "sysLocationLabel")->text(),
                 QStringLiteral("Cabinet 4 Drovane S/N: DRVN-0042-A"));

        // The texts and the LED have to change within the call, as no event loop runs before the
        // checks.
        tab->stopMonitoring();
        QCOMPARE(status->text(), QStringLiteral("Stopped"));
        QCOMPARE(ledStyle(*tab), QStringLiteral("color: #ff0000; font-size: 16px;"));
        QVERIFY(child<QLineEdit>(*tab, "hostEdit")->isEnabled());
    }

    // Panel port numbers are not interface indexes: index 8 is port 1 and index 25 is port 26.
    void panelPorts_data()
    {
        QTest::addColumn<int>("ifIndex");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("status");
        QTest::newRow("Gi1/7 up") << 7 << 7 << int(PortStatus::Connected);
        QTest::newRow("Te1/1 up") << 25 << 26 << int(PortStatus::Connected);
        QTest::newRow("Gi1/8 down") << 8 << 1 << int(PortStatus::Down);
        QTest::newRow("Te1/2 down") << 26 << 27 << int(PortStatus::Down);
        // The administrative state wins over a link that is reported up; an error, as in the last
        // row, outranks both.
        QTest::newRow("Gi1/6 admin down, oper up") << 6 << 4 << int(PortStatus::Disabled);
        QTest::newRow("Gi1/4 err-disabled") << 4 << 2 << int(PortStatus::Error);
        QTest::newRow("Gi1/10 err-disabled and admin down") << 10 << 11 << int(PortStatus::Error);
    }

    void panelPorts()
    {
        QFETCH(int, ifIndex);
        QFETCH(int, port);
        QFETCH(int, status);
        // One monitoring run serves every row.
        if (!portsTab) {
            portsTab = std::make_unique<SnmpMonitorTab>();
            // The first err-disable walk may end before the interfaces are known.
            QVERIFY(startAndWait(*portsTab) && cycle(*portsTab));
        }
        const PortConfig c = Kit::panel(*portsTab)->portConfig(port);
        QCOMPARE(int(c.status), status);
        // Asked of the peer afresh in every row; it matches what the tab read earlier only because
        // the counters are frozen.
        QCOMPARE(c.rxBytes, quint64(peer.readNumber(QStringLiteral("1.3.6.1.2.1.2.2.1.10.%1").arg(ifIndex))));
        QCOMPARE(c.txBytes, quint64(peer.readNumber(QStringLiteral("1.3.6.1.2.1.2.2.1.16.%1").arg(ifIndex))));
    }

    void onlyPanelInterfacesReachThePanel()
    {
        QVERIFY(startAndWait());
        // Gi1/1, Gi1/2, Gi1/12, Gi1/17, Vlan1 and Null0 are up too, but have no port.
        QCOMPARE(Kit::panel(*tab)->switchInfo().activePorts, 5);
        QCOMPARE(Kit::panel(*tab)->switchInfo().totalPorts, 27);
        // Ports whose interface the switch does not have keep the panel's own record.
        for (int port : { 5, 6, 9, 10, 13, 20, 24 }) {
            QCOMPARE(Kit::panel(*tab)->portConfig(port).txBytes, quint64(0));
            QCOMPARE(int(Kit::panel(*tab)->portConfig(port).status), int(panelPortRecord(port).status));
        }
        QVERIFY(tab->interfaceStatistics().contains(30));
        QCOMPARE(tab->interfaceStatistics().value(31).description, QStringLiteral("Null0"));
        // The bandwidth selector lists every interface in ifIndex order.
        auto *selector = child<QComboBox>(*tab, "interfaceCombo");
        QCOMPARE(selector->count(), 28);
        QCOMPARE(selector->itemText(0), QStringLiteral("GigabitEthernet1/1"));
        // The position in the list is not the ifIndex: Null0 is item 27 with ifIndex 31.
        QCOMPARE(selector->itemText(27), QStringLiteral("Null0"));
    }

    void ratesAcrossACounterWrap()
    {
        QVERIFY(startAndWait());
        const SnmpReadings::InterfaceTable first = tab->interfaceStatistics();
        QVERIFY(peer.freezeAt(5.0));
        QVERIFY(cycle());
        const SnmpReadings::InterfaceTable second = tab->interfaceStatistics();
        QVERIFY(second.value(1).inOctets < first.value(1).inOctets);   // wrapped
        int measured = 0;
        for (auto it = second.cbegin(); it != second.cend(); ++it) {
            const auto &a = first.value(it.key());
            const auto &b = it.value();
            // lastUpdate is in milliseconds. The gap is the time between the tab's own two
            // samples, not the two seconds between the peer's instants.
            const double gap = (b.lastUpdate - a.lastUpdate) / 1000.0;
            QVERIFY(gap > 0);
            // The count after the loop must still reach 28, so an interface skipped here fails the
            // test there.
            if (a.inOctets == 0)
                continue;
            // The unsigned difference modulo 2^32 undoes a single wrap: from 4294967000 to 704 it
            // is 1000 octets, and over 0.5 seconds that gives 16000 bits per second.
            const double in = double((b.inOctets - a.inOctets) % (quint64(1) << 32)) * 8 / gap;
            const double out = double((b.outOctets - a.outOctets) % (quint64(1) << 32)) * 8 / gap;
            QCOMPARE(b.inRate, in);
            QCOMPARE(b.outRate, out);
            ++measured;
        }
        QCOMPARE(measured, 28);
        // The selected interface's chart has both samples.
        QCOMPARE(series(*tab, "interfaceChartView", 0)->count(), 2);
        // The selector was not touched, so the chart shows its first entry, ifIndex 1, in unscaled
        // bits per second.
        QCOMPARE(series(*tab, "interfaceChartView", 0)->at(1).y(), second.value(1).inRate);
    }

    void environmentPage()
    {
        QVERIFY(startAndWait());
        QVERIFY(cycle());
        auto *table = child<QTableWidget>(*tab, "environmentTable");
        // Keyed by plain OID, the text in the table's first column. Supply 2 appears twice: its
        // state reads "Not Present", its entry one column lower reads "OK".
        const struct { const char *oid; const char *status; } rows[] = {
            { "1.3.6.1.4.1.9.9.13.1.3.1.6.1006", "Normal" },
            { "1.3.6.1.4.1.9.9.13.1.2.1.7.1", "Normal" },
            { "1.3.6.1.4.1.9.9.13.1.4.1.3.1", "Normal" },
            { "1.3.6.1.4.1.9.9.13.1.4.1.3.2", "Warning" },
            { "1.3.6.1.4.1.9.9.13.1.5.1.3.1", "Normal" },
            { "1.3.6.1.4.1.9.9.13.1.5.1.3.2", "Not Present" },
            { "1.3.6.1.4.1.9.9.13.1.5.1.2.2", "OK" },
        };
        for (const auto &r : rows) {
            const int row = rowOf(table, QLatin1String(r.oid));
            QVERIFY2(row >= 0, r.oid);
            QCOMPARE(cell(table, row, 3), QLatin1String(r.status));
        }
        const int temperature = rowOf(table, QStringLiteral("ciscoEnvMonTempStatusValue.1006"));
        QVERIFY(temperature >= 0);
        QCOMPARE(cell(table, temperature, 1), QStringLiteral("Gauge32"));
        QCOMPARE(cell(table, temperature, 2), QStringLiteral("38"));
        QCOMPARE(child<QLabel>(*tab, "temperatureLabel")->text(), QStringLiteral("Current: 38 °C"));
        // A supply that is not present leaves the summary at Normal, whereas one fan in warning is
        // enough for Warning below.
        QCOMPARE(child<QLabel>(*tab, "powerSupplyLabel")->text(), QStringLiteral("Status: Normal"));
        QCOMPARE(child<QLabel>(*tab, "coolingLabel")->text(), QStringLiteral("Status: Warning"));
        const QStringList health = healthTexts(*tab);
        // Entry 2 is the temperature and 3 the power; value() gives empty text for a missing
        // entry, so a short list fails the comparison without an out-of-range access.
        QCOMPARE(health.value(2), QStringLiteral("38.0°C"));
        QCOMPARE(health.value(3), QStringLiteral("Normal"));
    }

    void multicastPage()
    {
        auto *groups = child<QTableWidget>(*tab, "multicastGroupTable");
        // Set before the table is filled. The loop below compares four columns of each row, so
        // cells of different memberships mixed into one row would show.
        groups->sortByColumn(2, Qt::AscendingOrder);   // by "Reporter"
        // The memberships name their interface once the interface walk has been read.
        QVERIFY(startAndWait() && cycle());
        auto *vlans = child<QTableWidget>(*tab, "vlanSnoopingTable");
        QCOMPARE(vlans->rowCount(), 3);
        QCOMPARE(cell(vlans, 1, 0), QStringLiteral("10"));
        QCOMPARE(cell(vlans, 1, 2), QStringLiteral("Active"));
        QCOMPARE(cell(vlans, 1, 3), QStringLiteral("192.168.10.1"));
        QCOMPARE(cell(vlans, 2, 4), QStringLiteral("v3"));
        QCOMPARE(cell(vlans, 0, 2), QStringLiteral("Inactive"));
        QVERIFY(child<QLabel>(*tab, "igmpGlobalLabel")->text().contains(QLatin1String(">Enabled<")));

        QCOMPARE(groups->rowCount(), 3);
        // Ascending as text. The groups beside them are not in order, which shows that column 2
        // did the sorting.
        const QStringList reporters = { "192.168.10.21", "192.168.10.34", "192.168.10.50" };
        const QStringList groupOf = { "239.1.1.1", "239.1.1.2", "224.0.1.129" };
        const QStringList whereOf = { "Vlan1", "GigabitEthernet1/7", "Vlan1" };
        const QStringList upOf = { "0d 0h 2m 0s", "0d 0h 1m 1s", "0d 0h 15m 50s" };
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(cell(groups, r, 2), reporters[r]);
            QCOMPARE(cell(groups, r, 0), groupOf[r]);
            QCOMPARE(cell(groups, r, 1), whereOf[r]);
            QCOMPARE(cell(groups, r, 3), upOf[r]);
        }

        // Both multicast walks write the status line: the one that completes last decides.
        QSignalSpy walks(Kit::client(*tab), &SnmpClient::walkCompleted);
        tab->refreshNow();
        // Read before the event loop runs again: once the replies are handled, the walks are no
        // longer in flight.
        const int snoopingId = Kit::ids(*tab).igmpSnoopingWalkId;
        const int cacheId = Kit::ids(*tab).igmpWalkId;
        QVERIFY(waitUntilIdle(*tab));
        int last = 0;
        // The spy keeps the order of the signals, and argument 0 is the walk's id, so the last
        // match is the walk that finished last.
        for (const QList<QVariant> &w : std::as_const(walks))
            if (w.at(0).toInt() == snoopingId || w.at(0).toInt() == cacheId)
                last = w.at(0).toInt();
        QCOMPARE(child<QLabel>(*tab, "multicastStatusLabel")->text(),
                 last == cacheId ? QStringLiteral("3 multicast group(s) active")
                                 : QStringLiteral("IGMP snooping: 3 VLAN(s) monitored"));
    }

    void newStartForgetsReadings()
    {
        QVERIFY(startAndWait());
        SnmpMonitorTabTest::updateInterfaceTable(*tab);
        // Shows that a reading did arrive; otherwise the "Not Read" texts later would say nothing
        // about forgetting.
        QVERIFY(Kit::panel(*tab)->switchInfo().cpuUsage >= 0);
        tab->stopMonitoring();

        // Started again against an address that never answers: nothing has been read yet.
        QUdpSocket silent;
        // Port 0 lets the system choose. A bound socket that is never read swallows the requests,
        // where a closed port could be reported as unreachable.
        QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
        child<QSpinBox>(*tab, "portSpin")->setValue(silent.localPort());
        tab->startMonitoring();
        QVERIFY(tab->isMonitoring());
        // Called by hand, as no answer will come to redraw the panel.
        SnmpMonitorTabTest::updateInterfaceTable(*tab);
        QCOMPARE(healthTexts(*tab).mid(0, 4),
                 (QStringList{ "Not Read", "Not Read", "Not Read", "Not Read" }));
        // The charts start afresh.
        QCOMPARE(series(*tab, "cpuChartView", 0)->count(), 0);
        tab->stopMonitoring();
    }
};

KESTRUNE_TEST_MAIN(SnmpMonitorTest)
#include "tst_snmpmonitor.moc"
