// The SNMP page's drawing called directly, without an agent: the rolling chart window, the
// bar colours at their thresholds, the memory and temperature texts, the bandwidth axis and
// the panel's health block before anything was read.
#include "monitorkit.h"
#include "testmain.h"

#include <QAreaSeries>
#include <QDateTimeAxis>
#include <QProgressBar>
#include <QValueAxis>
#include <QtTest>

using namespace monitorkit;
using Kit = SnmpMonitorTabTest;

namespace {

// Builds the complete style sheet a bar is expected to carry. The tests compare it as exact text,
// so even a change of spacing in the bar's style fails them.
QString chunk(const char *colour)
{
    return QStringLiteral("QProgressBar::chunk { background-color: %1; }").arg(QLatin1String(colour));
}

// The value is stored as qint32 so that the variant's type goes with the Integer tag.
SnmpVarBind integer(const QString &oid, int v)
{
    SnmpVarBind vb;
    vb.oid = oid;
    vb.type = SnmpDataType::Integer;
    vb.value = QVariant::fromValue<qint32>(v);
    return vb;
}

// Column 3 holds the temperature itself and 1006 is the row. Column 6 of the same table is a state
// and would not move the bar.
const QString kTemperature = QStringLiteral("1.3.6.1.4.1.9.9.13.1.3.1.3.1006");

} // namespace

class SnmpMonitorViewsTest : public QObject
{
    Q_OBJECT
private slots:
    void cpuWindowKeeps120Points();
    void barColours_data();
    void barColours();
    void memoryTexts();
    void bandwidthAxisStaysWhileAllZero();
    void temperatureBelowZero();
    void healthNotReadBeforeReadings();
    void agentTextIsPlain();
};

void SnmpMonitorViewsTest::cpuWindowKeeps120Points()
{
    // 121 updates are one more than the window holds. Each one passes i, i/2 and 1 for the three
    // averages, so the last (i = 120) leaves 120.0, 60.0 and 1.0 in the label.
    SnmpMonitorTab tab;
    for (int i = 0; i < 121; ++i) {
        Kit::updateCpuChart(tab, i, i / 2.0, 1);
        // Distinct times, so the window's first point can be told from the others.
        if (i < 2)
            QTest::qWait(3);
    }
    // Series 0 is the five-second line and series 2 the five-minute line. Checking both shows that
    // trimming is not limited to the first.
    QLineSeries *fiveSec = series(tab, "cpuChartView", 0);
    QLineSeries *fiveMin = series(tab, "cpuChartView", 2);
    QVERIFY(fiveSec && fiveMin);
    QCOMPARE(fiveSec->count(), 120);
    QCOMPARE(fiveMin->count(), 120);
    // The first update left; the window starts at the second.
    QCOMPARE(fiveSec->at(0).y(), 1.0);
    auto *axis = qobject_cast<QDateTimeAxis *>(chart(tab, "cpuChartView")->axes(Qt::Horizontal).first());
    // The left edge must move along with the dropped point. Without the waits above, the first two
    // points could share a millisecond and an axis left at the old start would pass too.
    QCOMPARE(axis->min().toMSecsSinceEpoch(), qint64(fiveSec->at(0).x()));
    QCOMPARE(child<QLabel>(tab, "cpuDetailLabel")->text(),
             QStringLiteral("5s: 120.0%  1m: 60.0%  5m: 1.0%"));
}

// The rows sit on and just past the limits. A value equal to a limit keeps the lower colour: CPU
// 60 is green and 60.1 orange, memory 90 is orange and 90.1 red. For the CPU's change to red they
// only require that it lies above 80 and not above 85.
void SnmpMonitorViewsTest::barColours_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("style");
    QTest::newRow("cpu 60") << "cpuBar" << 60.0 << chunk("#27ae60");
    QTest::newRow("cpu 60.1") << "cpuBar" << 60.1 << chunk("#f39c12");
    QTest::newRow("cpu 80") << "cpuBar" << 80.0 << chunk("#f39c12");
    QTest::newRow("cpu 85") << "cpuBar" << 85.0 << chunk("#e74c3c");
    QTest::newRow("memory 75") << "memoryBar" << 75.0 << chunk("#3498db");
    QTest::newRow("memory 75.1") << "memoryBar" << 75.1 << chunk("#f39c12");
    QTest::newRow("memory 90") << "memoryBar" << 90.0 << chunk("#f39c12");
    QTest::newRow("memory 90.1") << "memoryBar" << 90.1 << chunk("#e74c3c");
    QTest::newRow("temperature 55") << "temperatureBar" << 55.0 << chunk("#27ae60");
    QTest::newRow("temperature 56") << "temperatureBar" << 56.0 << chunk("#f39c12");
    QTest::newRow("temperature 70") << "temperatureBar" << 70.0 << chunk("#f39c12");
    QTest::newRow("temperature 71") << "temperatureBar" << 71.0 << chunk("#e74c3c");
}

void SnmpMonitorViewsTest::barColours()
{
    QFETCH(QString, bar);
    QFETCH(double, value);
    QFETCH(QString, style);
    SnmpMonitorTab tab;
    // Each bar is fed through its own update call. Memory takes amounts instead of a percentage,
    // so 75.1 becomes 751 used and 249 free of 1000. qRound matters there, because a product
    // slightly below 751 would be cut to 750 and land on the other side of the limit. Temperatures
    // arrive as whole numbers, hence rows of 55 and 56.
    if (bar == QLatin1String("cpuBar"))
        Kit::updateCpuChart(tab, value, 0, 0);
    else if (bar == QLatin1String("memoryBar"))
        Kit::updateMemoryChart(tab, quint64(qRound(value * 10)), quint64(1000 - qRound(value * 10)));
    else
        Kit::updateEnvironmentDisplay(tab, { integer(kTemperature, int(value)) });
    auto *b = tab.findChild<QProgressBar *>(bar);
    QCOMPARE(b->styleSheet(), style);
    // The bar shows the value without its fraction, while the colour follows the full value: 60
    // and 60.1 both show 60 but differ in colour.
    QCOMPARE(b->value(), int(value));
}

void SnmpMonitorViewsTest::memoryTexts()
{
    SnmpMonitorTab tab;
    // 3 << 30 bytes used and 1 << 30 free give 3.00 and 1.00 in units of 2^30, and 3 / (3 + 1) =
    // 75 percent.
    Kit::updateMemoryChart(tab, 3ull << 30, 1ull << 30);
    QCOMPARE(child<QLabel>(tab, "memoryDetailLabel")->text(),
             QStringLiteral("Used: 3.00 GB  Free: 1.00 GB"));
    QCOMPARE(child<QProgressBar>(tab, "memoryBar")->value(), 75);
    // Nothing used and nothing free: no reading, nothing changes.
    Kit::updateMemoryChart(tab, 0, 0);
    auto *area = qobject_cast<QAreaSeries *>(chart(tab, "memoryChartView")->series().value(0));
    // Still the single point from the first call, so the 0/0 call added none.
    QCOMPARE(area->upperSeries()->count(), 1);
    QCOMPARE(child<QLabel>(tab, "memoryDetailLabel")->text(),
             QStringLiteral("Used: 3.00 GB  Free: 1.00 GB"));
    // 1023 is the last count below one 1024-byte unit. Uptime is in hundredths of a second, so
    // 8640000 is 86400 seconds, exactly one day.
    QCOMPARE(tab.formatBytes(1023), QStringLiteral("1023 B"));
    QCOMPARE(tab.formatUptime(8640000), QStringLiteral("1d 0h 0m 0s"));
}

void SnmpMonitorViewsTest::bandwidthAxisStaysWhileAllZero()
{
    // No interface has been read, so each update appends a total of 0. The points must still be
    // added, and the axis must keep its 0 to 1000000 span instead of shrinking to an empty range.
    SnmpMonitorTab tab;
    for (int i = 0; i < 3; ++i)
        Kit::updateBandwidthChart(tab);
    QCOMPARE(series(tab, "bandwidthChartView", 0)->count(), 3);
    auto *axis = qobject_cast<QValueAxis *>(chart(tab, "bandwidthChartView")->axes(Qt::Vertical).first());
    QCOMPARE(axis->min(), 0.0);
    QCOMPARE(axis->max(), 1000000.0);
}

void SnmpMonitorViewsTest::temperatureBelowZero()
{
    SnmpMonitorTab tab;
    Kit::updateEnvironmentDisplay(tab, { integer(kTemperature, -5) });
    QCOMPARE(child<QLabel>(tab, "temperatureLabel")->text(), QStringLiteral("Current: -5 °C"));
    // The bar shows its end instead of ignoring a value below its range.
    QCOMPARE(child<QProgressBar>(tab, "temperatureBar")->value(), 0);
    // Values below zero fall in the lowest colour band, the same as 55.
    QCOMPARE(child<QProgressBar>(tab, "temperatureBar")->styleSheet(), chunk("#27ae60"));

    // A walk without a temperature keeps it; its states fill the status groups.
    Kit::updateEnvironmentDisplay(tab, { integer(QStringLiteral("1.3.6.1.4.1.9.9.13.1.5.1.3.1"), 3) });
    QCOMPARE(child<QLabel>(tab, "temperatureLabel")->text(), QStringLiteral("Current: -5 °C"));
    // State 3 in the power supply column reads as Critical. No fan row was in the walk, so cooling
    // stays at its dash.
    QCOMPARE(child<QLabel>(tab, "powerSupplyLabel")->text(), QStringLiteral("Status: Critical"));
    QCOMPARE(child<QLabel>(tab, "coolingLabel")->text(), QStringLiteral("Status: -"));
}

void SnmpMonitorViewsTest::healthNotReadBeforeReadings()
{
    SnmpMonitorTab tab;
    // Drives the panel from an empty interface table. The first four health texts need readings
    // that never came, while the fifth is a count and can already say that 0 of 27 ports are
    // active.
    Kit::updateInterfaceTable(tab);
    const QStringList health = healthTexts(tab);
    QCOMPARE(health.mid(0, 4), (QStringList{ "Not Read", "Not Read", "Not Read", "Not Read" }));
    QCOMPARE(health.value(4), QStringLiteral("0/27 active"));
}

void SnmpMonitorViewsTest::agentTextIsPlain()
{
    // The description comes from the device and may contain markup. A label left to detect the
    // format itself could render the tags instead of showing them.
    SnmpMonitorTab tab;
    SnmpVarBind descr;
    descr.oid = QStringLiteral("1.3.6.1.2.1.1.1.0");
    descr.type = SnmpDataType::OctetString;
    descr.value = QByteArrayLiteral("<b>IE-3300</b>, Version 17.9.4a");
    Kit::updateSystemInfo(tab, { descr });
    // Only the description was sent, yet all three labels must be plain, so the format cannot
    // depend on a value having arrived.
    for (const char *name : { "sysDescrLabel", "sysNameLabel", "sysLocationLabel" })
        QCOMPARE(child<QLabel>(tab, name)->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(tab, "sysDescrLabel")->text(), QStringLiteral("<b>IE-3300</b>, Version 17.9.4a"));
    // The model starts at "IE-3300" and runs to the comma, which drops the leading tag but keeps
    // the closing one as ordinary characters.
    QCOMPARE(Kit::panel(tab)->switchInfo().model, QStringLiteral("IE-3300</b>"));
}

KESTRUNE_TEST_MAIN(SnmpMonitorViewsTest)
#include "tst_snmpmonitor_views.moc"
