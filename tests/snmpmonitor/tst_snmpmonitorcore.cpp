// What the monitor makes of its poll results, without widgets or network: routing by id,
// the system-information reader, interface rates and panel states, environment states and
// their summaries, the IGMP snooping and cache tables.
#include "snmp/snmppoll.h"
#include "snmp/snmpreadings.h"
#include "testmain.h"

#include <QtTest>

using namespace SnmpReadings;

namespace {

// The other builders go through this one. The variant must hold the C++ type that belongs to the
// tag, such as quint32 for a counter or a byte array for a string.
SnmpVarBind bind(const QString &oid, int type, const QVariant &value)
{
    SnmpVarBind vb;
    vb.oid = oid;
    vb.type = type;
    vb.value = value;
    return vb;
}

// Octet strings travel as bytes, so the text is encoded as UTF-8 first.
SnmpVarBind text(const QString &oid, const QString &s)
{
    return bind(oid, SnmpDataType::OctetString, s.toUtf8());
}

SnmpVarBind integer(const QString &oid, int v)
{
    return bind(oid, SnmpDataType::Integer, QVariant::fromValue<qint32>(v));
}

// An unsigned 32-bit value, which lets a test place a counter just below its wrap at 2^32.
SnmpVarBind counter(const QString &oid, quint32 v)
{
    return bind(oid, SnmpDataType::Counter32, QVariant::fromValue<quint32>(v));
}

// The count is in hundredths of a second: 360000 is one hour.
SnmpVarBind ticks(const QString &oid, quint32 v)
{
    return bind(oid, SnmpDataType::TimeTicks, QVariant::fromValue<quint32>(v));
}

// Takes the four raw octets, not dotted text: c0a80a01 stands for 192.168.10.1.
SnmpVarBind ip(const QString &oid, const QByteArray &octets)
{
    return bind(oid, SnmpDataType::IpAddress, octets);
}

// The column comes before the interface index, so ifCol(8, 5) ends in ".8.5", the operational
// state of interface 5.
QString ifCol(int column, int ifIndex)
{
    return QStringLiteral("1.3.6.1.2.1.2.2.1.%1.%2").arg(column).arg(ifIndex);
}

// One interface's rows of an interface walk.
QList<SnmpVarBind> ifRows(int ifIndex, const QString &descr, int admin, int oper,
                          quint32 in = 0, quint32 out = 0)
{
    // Columns 1, 2, 7, 8, 10 and 16 are the index, description, admin state, operational state,
    // octets in and octets out. For both states 1 means up and 2 down.
    return { integer(ifCol(1, ifIndex), ifIndex), text(ifCol(2, ifIndex), descr),
             integer(ifCol(7, ifIndex), admin), integer(ifCol(8, ifIndex), oper),
             counter(ifCol(10, ifIndex), in), counter(ifCol(16, ifIndex), out) };
}

} // namespace

// The functions under test take lists of bindings and fill or return plain structures, so each
// test builds its list by hand and checks the result directly. A slot ending in _data supplies the
// rows for the slot of the same name, which runs once per row.
class SnmpMonitorCoreTest : public QObject
{
    Q_OBJECT
private slots:
    void idsRouteOnlyWhatIsKept();
    void systemDescription_data();
    void systemDescription();
    void systemUpTime_data();
    void systemUpTime();
    void systemIdentity();
    void interfaceRates();
    void panelStates_data();
    void panelStates();
    void environmentStates_data();
    void environmentStates();
    void environmentSummaries_data();
    void environmentSummaries();
    void environmentTemperature();
    void igmpSnooping();
    void igmpCache();
    void formatters();
};

void SnmpMonitorCoreTest::idsRouteOnlyWhatIsKept()
{
    // An id of -1 marks a request that is not outstanding, which is why storing -1 for Cpu must
    // not make route(-1) find Cpu.
    SnmpPollIds ids;
    ids.setId(SnmpPollRequest::SystemInfo, 7);
    ids.setId(SnmpPollRequest::IgmpCache, 14);
    ids.setId(SnmpPollRequest::Cpu, -1);   // not sent
    QCOMPARE(ids.route(7), SnmpPollRequest::SystemInfo);
    QCOMPARE(ids.route(14), SnmpPollRequest::IgmpCache);
    // Neither a never-sent request nor the client's id 0 belongs to anyone.
    QCOMPARE(ids.route(-1), SnmpPollRequest::None);
    QCOMPARE(ids.route(0), SnmpPollRequest::None);
    // route() only looks up: both ids were routed above and SystemInfo is still outstanding.
    // take() also clears the entry.
    QVERIFY(ids.isOutstanding(SnmpPollRequest::SystemInfo));
    QVERIFY(!ids.isOutstanding(SnmpPollRequest::Cpu));

    // An outcome taken once is not taken again: a duplicate finds nobody.
    QCOMPARE(ids.take(7), SnmpPollRequest::SystemInfo);
    QCOMPARE(ids.take(7), SnmpPollRequest::None);
    QVERIFY(!ids.isOutstanding(SnmpPollRequest::SystemInfo));

    // IgmpCache (14) was never taken, so it is still outstanding here and shows that forgetAll()
    // drops it. The loop then checks each planned request for the -1 of an unsent one.
    ids.forgetAll();
    QCOMPARE(ids.route(14), SnmpPollRequest::None);
    for (const SnmpPollRequestSpec &s : SnmpPoll::plan())
        QCOMPARE(ids.id(s.request), -1);
}

// The model runs from the matched name to the next comma or closing bracket, and the version from
// "Version " to the next comma or the end. The model is found in any case, but a lower-case
// "version" is not, so that row keeps the earlier version. A description with only "Catalyst" gets
// a fixed model name, and "IE3x00" matches nothing.
void SnmpMonitorCoreTest::systemDescription_data()
{
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    QTest::newRow("model stops at the comma")
        << "Cisco IOS Software, IE-3300-8T2S Software, Version 17.9.4a, RELEASE"
        << "IE-3300-8T2S Software" << "17.9.4a";
    QTest::newRow("lower case keeps its own case")
        << "cisco ios software, ie-3300-8t2s software, version 17.9.4a, release"
        << "ie-3300-8t2s software" << "(before)";
    QTest::newRow("ESS3300") << "Cisco IOS XE Software (ESS3300-UNIVERSALK9)" << "ESS3300-UNIVERSALK9"
                             << "(before)";
    QTest::newRow("only Catalyst") << "Cisco Catalyst switch, Version 16.12.5"
                                   << "Catalyst IE3300" << "16.12.5";
    QTest::newRow("neither keeps the model")
        << "Cisco IOS Software [Cupertino], IE3x00 Switch Software, Version 17.9.4a, RELEASE"
        << "(before)" << "17.9.4a";
}

void SnmpMonitorCoreTest::systemDescription()
{
    QFETCH(QString, descr);
    QFETCH(QString, model);
    QFETCH(QString, version);
    SwitchInfo info;
    // Both fields start with a marker so that one left untouched can be told from one that was
    // cleared.
    info.model = QStringLiteral("(before)");
    info.iosVersion = QStringLiteral("(before)");
    const SystemInfoLabels labels =
        readSystemInfo({ text(QStringLiteral("1.3.6.1.2.1.1.1.0"), descr) }, info);
    QCOMPARE(labels.description.value_or(QString()), descr);
    QCOMPARE(info.model, model);
    QCOMPARE(info.iosVersion, version);
    // The labels are optional values, and only the objects present in the reply may fill theirs.
    // An unset label tells the caller to leave the text on screen as it is.
    QVERIFY(!labels.name && !labels.upTime && !labels.location);
}

void SnmpMonitorCoreTest::systemUpTime_data()
{
    QTest::addColumn<quint32>("ticks");
    QTest::addColumn<QString>("label");
    QTest::newRow("0: the value's own text") << 0u << "0d 0h 0m 0s";
    QTest::newRow("359999") << 359999u << "59m";
    QTest::newRow("360000") << 360000u << "1h 0m";
    QTest::newRow("8639999") << 8639999u << "23h 59m";
    QTest::newRow("8640000") << 8640000u << "1d 0h 0m";
    QTest::newRow("largest") << 4294967295u << "497d 2h 27m";
}

void SnmpMonitorCoreTest::systemUpTime()
{
    QFETCH(quint32, ticks);
    QFETCH(QString, label);
    SwitchInfo info;
    // The leading :: is needed because the local variable ticks hides the helper function of the
    // same name.
    const SystemInfoLabels labels =
        readSystemInfo({ ::ticks(QStringLiteral("1.3.6.1.2.1.1.3.0"), ticks) }, info);
    QCOMPARE(labels.upTime.value_or(QString()), label);
    QCOMPARE(info.uptime, label);
}

void SnmpMonitorCoreTest::systemIdentity()
{
    SwitchInfo info;
    // The two serials have separate sources: serialNumber is read from the entity table's serial
    // object, unitSerial from the text after "S/N:" in the location.
    info.serialNumber = QStringLiteral("KEEP-SERIAL");
    info.unitSerial = QStringLiteral("KEEP-UNIT");
    const QString location = QStringLiteral("1.3.6.1.2.1.1.6.0");
    const QString serial = QStringLiteral("1.3.6.1.2.1.47.1.1.1.1.11.1");

    // A location without "S/N:" and a serial of blanks leave both as they were.
    readSystemInfo({ text(location, QStringLiteral("Cabinet 2")), text(serial, QStringLiteral("   ")) },
                   info);
    QCOMPARE(info.unitSerial, QStringLiteral("KEEP-UNIT"));
    QCOMPARE(info.serialNumber, QStringLiteral("KEEP-SERIAL"));

    // Missing objects carry no value and change nothing.
    const SystemInfoLabels labels = readSystemInfo(
        { text(QStringLiteral("1.3.6.1.2.1.1.5.0"), QStringLiteral("DRV-SW01")),
          text(location, QStringLiteral("Cabinet 2, Drovane S/N: DRVN-0042-A")),
          text(serial, QStringLiteral(" FDO2631M0AB ")),
          bind(QStringLiteral("1.3.6.1.2.1.1.1.0"), SnmpDataType::NoSuchObject, QVariant()) },
        info);
    QCOMPARE(info.hostname, QStringLiteral("DRV-SW01"));
    QCOMPARE(labels.name.value_or(QString()), QStringLiteral("DRV-SW01"));
    // Only what follows "S/N:" is kept, without the blank before it. The serial on the next line
    // loses the blanks at both ends.
    QCOMPARE(info.unitSerial, QStringLiteral("DRVN-0042-A"));
    QCOMPARE(info.serialNumber, QStringLiteral("FDO2631M0AB"));
    // The missing object used the description's OID, so a set label here would mean that an empty
    // value had been taken for a real one.
    QVERIFY(!labels.description);
}

void SnmpMonitorCoreTest::interfaceRates()
{
    // A rate is (new octets - old octets) * 8 / seconds, so it needs two samples. Times are in
    // milliseconds and are passed in, which lets the test fix the interval at exactly two seconds
    // without waiting.
    InterfaceTable table;
    // Port 1 wraps, port 2 starts from a counter of 0, port 3 is steady.
    QList<SnmpVarBind> first = ifRows(1, QStringLiteral("GigabitEthernet1/1"), 1, 1, 4294967000u, 1000);
    first += ifRows(2, QStringLiteral("GigabitEthernet1/2"), 1, 1, 0, 0);
    first += ifRows(3, QStringLiteral("GigabitEthernet1/3"), 1, 1, 5000, 9000);
    applyInterfaceWalk(table, first, 1000000);
    // The first walk only takes samples.
    for (const InterfaceStats &s : std::as_const(table)) {
        QCOMPARE(s.inRate, 0.0);
        QCOMPARE(s.lastUpdate, qint64(1000000));
    }

    QList<SnmpVarBind> second = ifRows(1, QStringLiteral("GigabitEthernet1/1"), 1, 1, 200, 3000);
    second += ifRows(2, QStringLiteral("GigabitEthernet1/2"), 1, 1, 800, 800);
    second += ifRows(3, QStringLiteral("GigabitEthernet1/3"), 1, 1, 5000, 9000);
    applyInterfaceWalk(table, second, 1002000);   // two seconds later
    // The counter wrapped: 296 octets up to 2^32 plus 200 after it make 496, or 1984 bits per
    // second. Plain subtraction would give a negative or huge rate.
    QCOMPARE(table[1].inRate, 496 * 8 / 2.0);     // 4294967000 -> 200 is 496 octets
    QCOMPARE(table[1].outRate, 2000 * 8 / 2.0);
    // A previous sample of exactly 0 gives no rate.
    QCOMPARE(table[2].inRate, 0.0);
    // The sample is stored even when no rate came out of it, so the next walk has a base to count
    // from.
    QCOMPARE(table[2].inOctets, quint64(800));
    QCOMPARE(table[3].inRate, 0.0);
    QCOMPARE(table[1].lastUpdate, qint64(1002000));

    // A walk without an interface leaves its time alone; rows off the table shape are dropped.
    applyInterfaceWalk(table,
                       ifRows(3, QStringLiteral("GigabitEthernet1/3"), 1, 1, 6000, 9000)
                           << integer(QStringLiteral("1.3.6.1.2.1.2.2.1.8"), 1)
                           << integer(QStringLiteral("1.3.6.1.2.1.2.2.1.8.x"), 1),
                       1004000);
    // One row had no interface index and one had "x" in its place. Neither may create an entry, so
    // the table still holds ports 1, 2 and 3.
    QCOMPARE(table.size(), 3);
    QCOMPARE(table[1].lastUpdate, qint64(1002000));
    // Port 3 was last sampled at 1002000, so 1000 octets over two seconds give 4000 bits per
    // second.
    QCOMPARE(table[3].inRate, 1000 * 8 / 2.0);
    // Port 1 was absent from the last walk but keeps its earlier rate, and the total includes it:
    // 1984 + 0 + 4000 = 5984.
    QCOMPARE(totalRates(table).in, 496 * 8 / 2.0 + 1000 * 8 / 2.0);
}

// Port 0 marks an interface that has no place on the panel; the status in those rows is not
// compared. For the others err-disabled outranks admin down, and admin down outranks an
// operational state of up. Two-level and three-level names lead to the same port: 1/8 and 1/0/8
// are both port 1.
void SnmpMonitorCoreTest::panelStates_data()
{
    QTest::addColumn<QString>("descr");
    QTest::addColumn<int>("admin");
    QTest::addColumn<int>("oper");
    QTest::addColumn<bool>("errDisabled");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("status");
    const int connected = int(PortStatus::Connected), down = int(PortStatus::Down);
    const int disabled = int(PortStatus::Disabled), error = int(PortStatus::Error);
    QTest::newRow("up") << "GigabitEthernet1/8" << 1 << 1 << false << 1 << connected;
    QTest::newRow("three-level name") << "GigabitEthernet1/0/8" << 1 << 1 << false << 1 << connected;
    QTest::newRow("ten-gigabit") << "TenGigabitEthernet1/2" << 1 << 2 << false << 27 << down;
    QTest::newRow("admin down, oper up") << "GigabitEthernet2/3" << 2 << 1 << false << 5 << disabled;
    QTest::newRow("err-disabled") << "GigabitEthernet1/4" << 1 << 2 << true << 2 << error;
    QTest::newRow("err-disabled and admin down") << "GigabitEthernet1/6" << 2 << 2 << true << 4 << error;
    QTest::newRow("not on the panel") << "GigabitEthernet1/1" << 1 << 1 << false << 0 << down;
    QTest::newRow("Vlan1") << "Vlan1" << 1 << 1 << false << 0 << down;
    QTest::newRow("Null0") << "Null0" << 1 << 1 << false << 0 << down;
    QTest::newRow("no description") << "" << 1 << 1 << false << 0 << down;
}

void SnmpMonitorCoreTest::panelStates()
{
    QFETCH(QString, descr);
    QFETCH(int, admin);
    QFETCH(int, oper);
    QFETCH(bool, errDisabled);
    QFETCH(int, port);
    QFETCH(int, status);
    InterfaceTable table;
    // The interface index is 5 in each row, while most rows expect another port. The port
    // therefore has to come from the description: GigabitEthernet1/8 must light port 1.
    applyInterfaceWalk(table, ifRows(5, descr, admin, oper, 111, 222), 1000);
    // The index in these rows is the interface index followed by one more number, so "5.0"
    // concerns interface 5.
    const QList<SnmpVarBind> errRows = {
        integer(QStringLiteral("1.3.6.1.4.1.9.9.548.1.3.1.1.2.5.0"), 3),
        // An ifIndex the interface walk has not reported is dropped.
        integer(QStringLiteral("1.3.6.1.4.1.9.9.548.1.3.1.1.2.99.0"), 3),
    };
    if (errDisabled)
        applyErrDisableWalk(table, errRows);
    // Index 99 must not have created an entry; the err-disable walk may only mark interfaces that
    // are already known.
    QCOMPARE(table.size(), 1);

    const PanelDrive drive = panelDrive(table);
    if (port == 0) {
        // These rows are operationally up, so this also shows that interfaces off the panel are
        // left out of the active count.
        QVERIFY(drive.ports.isEmpty());
        QCOMPARE(drive.activePorts, 0);
        return;
    }
    QCOMPARE(drive.ports.size(), 1);
    QCOMPARE(drive.ports[0].port, port);
    QCOMPARE(int(drive.ports[0].status), status);
    QCOMPARE(drive.ports[0].rxBytes, quint64(111));
    QCOMPARE(drive.ports[0].txBytes, quint64(222));
    // The count follows the operational state alone. The row with admin down and oper up expects a
    // Disabled port that still counts as active.
    QCOMPARE(drive.activePorts, oper == 1 ? 1 : 0);

    // The flag outlives the next interface walk; the next err-disable walk decides again.
    applyInterfaceWalk(table, ifRows(5, descr, admin, oper, 111, 222), 2000);
    QCOMPARE(table[5].errDisabled, errDisabled);
    // This walk names only interface 99. Being absent from a walk is what clears the flag of
    // interface 5.
    applyErrDisableWalk(table, { errRows[1] });
    QVERIFY(!table[5].errDisabled);
}

// Each sensor table has its own state column: 6 for temperature, 7 for voltage, 3 for fans and
// supplies. Only there is the number turned into words, and a number outside 1 to 6 is shown as it
// is. In other columns the status is "OK" whatever the value: the supply source row holds 4, which
// would be Shutdown in the state column.
void SnmpMonitorCoreTest::environmentStates_data()
{
    QTest::addColumn<QString>("oid");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("status");
    const QString env = QStringLiteral("1.3.6.1.4.1.9.9.13.1.");
    QTest::newRow("temperature state normal") << env + "3.1.6.1006" << 1 << "Normal";
    QTest::newRow("supply not present") << env + "5.1.3.2" << 5 << "Not Present";
    QTest::newRow("supply state 7") << env + "5.1.3.1" << 7 << "7";
    QTest::newRow("fan warning") << env + "4.1.3.2" << 2 << "Warning";
    QTest::newRow("voltage critical") << env + "2.1.7.1" << 3 << "Critical";
    QTest::newRow("supply shutdown") << env + "5.1.3.1" << 4 << "Shutdown";
    QTest::newRow("fan not functioning") << env + "4.1.3.1" << 6 << "Not Functioning";
    QTest::newRow("a value column") << env + "2.1.3.1" << 3312 << "OK";
    QTest::newRow("supply source") << env + "5.1.4.1" << 4 << "OK";
}

void SnmpMonitorCoreTest::environmentStates()
{
    QFETCH(QString, oid);
    QFETCH(int, value);
    QFETCH(QString, status);
    const EnvironmentReading r = readEnvironment({ integer(oid, value) });
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows[0].sensor, oid);
    QCOMPARE(r.rows[0].type, QStringLiteral("INTEGER"));
    // The value cell keeps the raw number even where the status cell holds words.
    QCOMPARE(r.rows[0].value, QString::number(value));
    QCOMPARE(r.rows[0].status, status);
}

// The summary is the worst state, and the order is not numeric. From mildest to worst it runs Not
// Present, Normal, Warning, Critical, Shutdown, Not Functioning. So { 1, 5 } gives Normal although
// 5 is the larger number, and an unknown 9 outranks Normal and is shown as "9".
void SnmpMonitorCoreTest::environmentSummaries_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("worst");
    QTest::newRow("none read") << QList<int>{} << "";
    QTest::newRow("normal and absent") << QList<int>{ 1, 5 } << "Normal";
    QTest::newRow("all absent") << QList<int>{ 5, 5 } << "Not Present";
    QTest::newRow("warning over normal") << QList<int>{ 1, 2 } << "Warning";
    QTest::newRow("unknown number ranks as warning") << QList<int>{ 1, 9, 5 } << "9";
    QTest::newRow("critical over warning") << QList<int>{ 2, 3 } << "Critical";
    QTest::newRow("shutdown over critical") << QList<int>{ 3, 4, 1 } << "Shutdown";
    QTest::newRow("not functioning over all") << QList<int>{ 4, 6, 3 } << "Not Functioning";
}

void SnmpMonitorCoreTest::environmentSummaries()
{
    QFETCH(QList<int>, states);
    QFETCH(QString, worst);
    // The same states go once into the supply table and once into the fan table, which must rank
    // alike. Each walk also has to leave the other group's summary empty, so the two cannot mix.
    QList<SnmpVarBind> supplies, fans;
    for (int i = 0; i < states.size(); ++i) {
        supplies << integer(QStringLiteral("1.3.6.1.4.1.9.9.13.1.5.1.3.%1").arg(i + 1), states[i]);
        fans << integer(QStringLiteral("1.3.6.1.4.1.9.9.13.1.4.1.3.%1").arg(i + 1), states[i]);
    }
    const EnvironmentReading power = readEnvironment(supplies);
    QCOMPARE(power.powerStatus, worst);
    QVERIFY(power.coolingStatus.isEmpty());
    const EnvironmentReading cooling = readEnvironment(fans);
    QCOMPARE(cooling.coolingStatus, worst);
    QVERIFY(cooling.powerStatus.isEmpty());
}

void SnmpMonitorCoreTest::environmentTemperature()
{
    const QString value = QStringLiteral("1.3.6.1.4.1.9.9.13.1.3.1.3.");
    // The last temperature value wins, whatever its sign; a walk without one reads none.
    QCOMPARE(readEnvironment({ integer(value + "1", 40), integer(value + "2", -5) }).temperature,
             std::optional<int>(-5));
    // The reading is optional because 0 is a real temperature and must differ from a walk that had
    // none.
    QCOMPARE(readEnvironment({ integer(value + "1", 0) }).temperature, std::optional<int>(0));
    QVERIFY(!readEnvironment({ integer(QStringLiteral("1.3.6.1.4.1.9.9.13.1.3.1.6.1"), 1) }).temperature);
    const EnvironmentReading named = readEnvironment(
        { bind(value + "1006", SnmpDataType::Gauge32, QVariant::fromValue<quint32>(38)) });
    // A temperature value shows a readable name with its row number appended, unlike the state
    // columns above, which keep their OID.
    QCOMPARE(named.rows[0].sensor, QStringLiteral("ciscoEnvMonTempStatusValue.1006"));
    QCOMPARE(named.rows[0].type, QStringLiteral("Gauge32"));
}

void SnmpMonitorCoreTest::igmpSnooping()
{
    // Under this root "1.1.0" is the global switch and "2.1.<column>.<VLAN>" a VLAN's row: column
    // 1 is the switch, 4 the querier's address and 7 the version. For both switches 1 means
    // enabled and 2 disabled.
    const QString root = QStringLiteral("1.3.6.1.4.1.9.9.263.1.1.");
    const QList<SnmpVarBind> binds = {
        integer(root + "1.1.0", 2),
        integer(root + "2.1.1.20", 2),
        ip(root + "2.1.4.20", QByteArray::fromHex("c0a80a01")),
        integer(root + "2.1.7.20", 3),
        ip(root + "2.1.4.1", QByteArray::fromHex("00000000")),
        integer(root + "2.1.1.0", 1),      // VLAN 0: skipped
        integer(root + "2.1.1.x", 1),      // not a number: skipped
    };
    const IgmpSnoopingReading r = readIgmpSnooping(binds);
    QCOMPARE(r.globalEnabled, std::optional<bool>(false));
    // Rows of one VLAN are merged into one entry, and entries come out by VLAN number: 20 arrived
    // first but stands second.
    QCOMPARE(r.vlans.size(), 2);
    QCOMPARE(r.vlans[0].vlanId, 1);
    // VLAN 1 sent nothing but an address, so this and the version 2 below are the defaults for
    // values that were not read.
    QVERIFY(r.vlans[0].snoopingEnabled);
    QCOMPARE(r.vlans[0].querierAddress, QStringLiteral("0.0.0.0"));
    QVERIFY(!r.vlans[0].querierActive);
    QCOMPARE(r.vlans[0].igmpVersion, 2);
    QCOMPARE(r.vlans[1].vlanId, 20);
    QVERIFY(!r.vlans[1].snoopingEnabled);
    QCOMPARE(r.vlans[1].querierAddress, QStringLiteral("192.168.10.1"));
    QVERIFY(r.vlans[1].querierActive);
    QCOMPARE(r.vlans[1].igmpVersion, 3);
    QCOMPARE(r.statusText, QStringLiteral("IGMP snooping: 2 VLAN(s) monitored"));
    // This text contains markup for the colour, so whatever displays it has to render rich text.
    QCOMPARE(igmpGlobalText(r.globalEnabled),
             QStringLiteral("Global IGMP Snooping: <span style='color:#e74c3c;'>Disabled</span>"));

    // A walk that says nothing about the global state leaves it unknown.
    const IgmpSnoopingReading empty = readIgmpSnooping({});
    // Unknown is a third state: an unset value must not be reported as disabled.
    QVERIFY(!empty.globalEnabled);
    QVERIFY(empty.vlans.isEmpty());
    QCOMPARE(igmpGlobalText(empty.globalEnabled), QStringLiteral("Global IGMP Snooping: Unknown"));
    QCOMPARE(empty.statusText,
             QStringLiteral("No IGMP snooping data available (MIB may not be supported)"));
    // The text depends on whether the walk brought anything, not on the number of VLANs. With only
    // the global row it reports 0 VLANs instead of missing data.
    QCOMPARE(readIgmpSnooping({ integer(root + "1.1.0", 1) }).statusText,
             QStringLiteral("IGMP snooping: 0 VLAN(s) monitored"));
}

void SnmpMonitorCoreTest::igmpCache()
{
    const QString entry = QStringLiteral("1.3.6.1.2.1.85.1.2.1.");
    const QList<SnmpVarBind> binds = {
        integer(entry + "3.239.1.1.2.7", 2),
        ip(entry + "4.239.1.1.2.7", QByteArray::fromHex("c0a80a22")),
        ip(entry + "4.224.0.1.129.30", QByteArray::fromHex("c0a80a32")),
        ticks(entry + "5.224.0.1.129.30", 8640000),
        // Interface-table rows and malformed indexes are not memberships.
        ip(QStringLiteral("1.3.6.1.2.1.85.1.1.1.5.30"), QByteArray::fromHex("c0a80101")),
        ip(entry + "4.239.1.1.300.7", QByteArray::fromHex("c0a80a22")),
        ip(entry + "4.239.1.1.7", QByteArray::fromHex("c0a80a22")),
    };
    const IgmpCacheReading r = readIgmpCache(binds);
    // Seven rows give two entries. The rows of one index are merged, an octet of 300 or an index
    // one number short is dropped, and so is a row of the neighbouring interface table.
    QCOMPARE(r.entries.size(), 2);
    QCOMPARE(r.statusText, QStringLiteral("2 multicast group(s) active"));

    // The cache knows interfaces by index only; this table supplies the names when the cells are
    // built. Interface 7 is present with an empty description, so its cell has to fall back to the
    // number.
    InterfaceTable interfaces;
    interfaces[30].description = QStringLiteral("Vlan1");
    interfaces[7].description = QString();
    // Key order "224.0.1.129.30" < "239.1.1.2.7"; an interface without a description shows its index.
    QCOMPARE(igmpCacheCells(r.entries[0], interfaces),
             (QStringList{ "224.0.1.129", "Vlan1", "192.168.10.50", "1d 0h 0m 0s" }));
    // No uptime row came for this group, so its last cell is a dash and not a time of zero.
    QCOMPARE(igmpCacheCells(r.entries[1], interfaces),
             (QStringList{ "239.1.1.2", "7", "192.168.10.34", "-" }));
    QCOMPARE(readIgmpCache({}).statusText, QStringLiteral("No active multicast groups detected"));
}

void SnmpMonitorCoreTest::formatters()
{
    QCOMPARE(formatUptime(8640000), QStringLiteral("1d 0h 0m 0s"));
    // 359999 ticks are 3599.99 seconds; the fraction is cut off, not rounded up to an hour.
    QCOMPARE(formatUptime(359999), QStringLiteral("0d 0h 59m 59s"));
    QCOMPARE(cpuDetailText({ 85.0, 50.0, 40.0 }), QStringLiteral("5s: 85.0%  1m: 50.0%  5m: 40.0%"));
    QCOMPARE(memoryDetailText(3ull << 30, 1ull << 30), QStringLiteral("Used: 3.00 GB  Free: 1.00 GB"));
    QCOMPARE(memoryPercent(3ull << 30, 1ull << 30), std::optional<double>(75.0));
    // A total of zero gives no percentage, which also avoids dividing by it.
    QVERIFY(!memoryPercent(0, 0));
    // Blanks around the name are ignored. The ten-gigabit ports are numbered after the gigabit
    // ones: 1/1 is 26 here and 1/2 is 27 in the panel rows.
    QCOMPARE(ciscoIfDescrToPortIndex(QStringLiteral("  TenGigabitEthernet1/1 ")), 26);
}

KESTRUNE_TEST_MAIN(SnmpMonitorCoreTest)
#include "tst_snmpmonitorcore.moc"
