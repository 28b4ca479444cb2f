// The SNMP page's four sub-pages and what draws them: system information, the charts and
// bars of the dashboard, the front panel and per-interface chart, environment, multicast.
#include "snmpmonitortab.h"

#include "common/firstshow.h"
#include "panel/switchpanelwidget.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

using namespace SnmpReadings;

namespace {

// The format prints the value itself followed by a literal percent sign, which is right only
// because the range is 0 to 100.
QProgressBar *usageBar(const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    // A new progress bar stands below its minimum and shows no text; 0 makes it read "0%" before
    // the first reply.
    bar->setValue(0);
    bar->setFormat(QStringLiteral("%v%"));
    bar->setMinimumHeight(25);
    return bar;
}

// QChartView creates an empty chart of its own here, which newChart() later fills, so no chart is
// passed in.
QChartView *chartView(const char *name, int minimumHeight, QWidget *parent)
{
    auto *view = new QChartView(parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(minimumHeight);
    return view;
}

// Agent text: shown as it is, never as markup.
QLabel *valueLabel(const char *name, QWidget *parent)
{
    // The dash stands until the first reply that carries this value.
    auto *label = new QLabel(QStringLiteral("-"), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Starts without rows; the header list fixes the number of columns, and the update methods must
// fill cells in that same order. Cells cannot be edited, as they only mirror what the switch
// reported.
QTableWidget *table(const char *name, const QStringList &headers, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels(headers);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setAlternatingRowColors(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    return t;
}

// The item has no owner until setItem() hands it to a table, so each result must be placed in one.
QTableWidgetItem *colouredItem(const QString &text, const char *colour)
{
    auto *item = new QTableWidgetItem(text);
    item->setForeground(QColor(QLatin1String(colour)));
    return item;
}

QChart *newChart(QChartView *view)
{
    // The view's own chart: a second one would be built and thrown away.
    QChart *chart = view->chart();
    chart->setTitle(QString());
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(5, 5, 5, 5));
    holdLayoutUntilShown(view, chart);
    return chart;
}

// The axis reads x values as milliseconds since the epoch, which is why points are stamped with
// nowMs(). addAxis() gives the chart ownership of it.
QDateTimeAxis *timeAxis(QChart *chart)
{
    auto *axis = new QDateTimeAxis;
    axis->setFormat(QStringLiteral("HH:mm:ss"));
    axis->setTitleText(QStringLiteral("Time"));
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

// The range is fixed at 0 to max and does not follow the data. The CPU and memory axes stay at
// 100, while the two bandwidth charts set a new range after their updates.
QValueAxis *valueAxis(QChart *chart, double max, const char *title, const char *format)
{
    auto *axis = new QValueAxis;
    axis->setRange(0, max);
    axis->setTitleText(QLatin1String(title));
    axis->setLabelFormat(QLatin1String(format));
    chart->addAxis(axis, Qt::AlignLeft);
    return axis;
}

QLineSeries *lineSeries(QChart *chart, const char *name, const char *colour,
                        QAbstractAxis *x, QAbstractAxis *y)
{
    auto *series = new QLineSeries;
    series->setName(QLatin1String(name));
    series->setColor(QColor(QLatin1String(colour)));
    // The series must be in the chart before attachAxis(), which works only when series and axis
    // belong to the same chart. The chart owns the series from here on.
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    return series;
}

constexpr int kChartMinimumHeight = 200;

double nowMs()
{
    // Chart coordinates are doubles. Today's millisecond counts, about 1.7e12, are far below 2^53
    // (about 9e15), so the conversion is exact.
    return double(QDateTime::currentMSecsSinceEpoch());
}

// The largest y of the series; 0 when they are empty.
double peak(const QList<QLineSeries *> &series)
{
    // Starting at 0 means the result is never negative; callers test for more than 0 before using
    // it as an axis range.
    double m = 0;
    for (const QLineSeries *s : series)
        for (const QPointF &p : s->points())
            m = std::max(m, p.y());
    return m;
}

} // namespace

// ---- Dashboard -------------------------------------------------------------------------

void SnmpMonitorTab::setupDashboardTab()
{
    // In a scroll area: in a window of the default height the three charts would otherwise
    // be squeezed below the size their axes need.
    auto *pageLayout = new QVBoxLayout(subTabs->widget(0));
    // The scroll area fills the page to its edges; the inner page's layout supplies the margins.
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(subTabs->widget(0));
    // The inner page grows with the window but is not squeezed below its minimum height; then the
    // scroll bar appears.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(scroll);
    // Created without a parent because setWidget() takes ownership of it.
    auto *page = new QWidget;
    scroll->setWidget(page);
    auto *layout = new QVBoxLayout(page);

    auto *sysGroup = new QGroupBox(QStringLiteral("System Information"), page);
    auto *grid = new QGridLayout(sysGroup);
    sysNameLabel = valueLabel("sysNameLabel", sysGroup);
    sysNameLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    sysUpTimeLabel = valueLabel("sysUpTimeLabel", sysGroup);
    sysDescrLabel = valueLabel("sysDescrLabel", sysGroup);
    // A system description is often a long text, which on one line would force the page wide.
    sysDescrLabel->setWordWrap(true);
    sysLocationLabel = valueLabel("sysLocationLabel", sysGroup);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), sysGroup), 0, 0);
    grid->addWidget(sysNameLabel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Uptime:"), sysGroup), 0, 2);
    grid->addWidget(sysUpTimeLabel, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Description:"), sysGroup), 1, 0);
    // Description and location span columns 1 to 3, while name and uptime share the first row as
    // two pairs.
    grid->addWidget(sysDescrLabel, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Location:"), sysGroup), 2, 0);
    grid->addWidget(sysLocationLabel, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(sysGroup);

    auto *usageGroup = new QGroupBox(QStringLiteral("Resource Usage"), page);
    auto *usageRow = new QHBoxLayout(usageGroup);
    auto *cpuColumn = new QVBoxLayout;
    cpuColumn->addWidget(new QLabel(QStringLiteral("CPU Usage"), usageGroup));
    cpuBar = usageBar("cpuBar", usageGroup);
    cpuColumn->addWidget(cpuBar);
    cpuDetailLabel = new QLabel(QStringLiteral("5s: -  1m: -  5m: -"), usageGroup);
    cpuDetailLabel->setObjectName(QStringLiteral("cpuDetailLabel"));
    cpuDetailLabel->setAlignment(Qt::AlignCenter);
    cpuColumn->addWidget(cpuDetailLabel);
    auto *memoryColumn = new QVBoxLayout;
    memoryColumn->addWidget(new QLabel(QStringLiteral("Memory Usage"), usageGroup));
    memoryBar = usageBar("memoryBar", usageGroup);
    memoryColumn->addWidget(memoryBar);
    memoryDetailLabel = new QLabel(QStringLiteral("Used: -  Free: -"), usageGroup);
    memoryDetailLabel->setObjectName(QStringLiteral("memoryDetailLabel"));
    memoryDetailLabel->setAlignment(Qt::AlignCenter);
    memoryColumn->addWidget(memoryDetailLabel);
    usageRow->addLayout(cpuColumn);
    usageRow->addLayout(memoryColumn);
    layout->addWidget(usageGroup);

    auto *splitter = new QSplitter(Qt::Vertical, page);
    // The view is passed by reference so that the lambda sets the member itself; setupCharts()
    // later builds the charts on these pointers and needs all three to be set.
    auto chartGroup = [splitter](const QString &title, QChartView *&view, const char *name) {
        auto *group = new QGroupBox(title, splitter);
        auto *groupLayout = new QVBoxLayout(group);
        // Below about 200 pixels the chart elides its axis labels and titles.
        view = chartView(name, kChartMinimumHeight, group);
        groupLayout->addWidget(view);
        splitter->addWidget(group);
    };
    chartGroup(QStringLiteral("CPU History"), cpuChartView, "cpuChartView");
    chartGroup(QStringLiteral("Memory History"), memoryChartView, "memoryChartView");
    chartGroup(QStringLiteral("Total Bandwidth"), bandwidthChartView, "bandwidthChartView");
    // The stretch of 1 gives the spare height to the charts; the groups above keep their natural
    // size.
    layout->addWidget(splitter, 1);
}

void SnmpMonitorTab::setupCharts()
{
    // Needs the views made by setupDashboardTab() and setupInterfacesTab(), so setupUi() has to
    // run first. The series and time axes are kept in members for the update methods; a value axis
    // is found again through its chart where its range changes.
    cpuChart = newChart(cpuChartView);
    cpuTimeAxis = timeAxis(cpuChart);
    QValueAxis *cpuAxis = valueAxis(cpuChart, 100, "CPU %", "%d");
    // The three averages share both axes, so they are drawn to the same scale and scroll together.
    cpu5secSeries = lineSeries(cpuChart, "5 sec", "#e74c3c", cpuTimeAxis, cpuAxis);
    cpu1minSeries = lineSeries(cpuChart, "1 min", "#f39c12", cpuTimeAxis, cpuAxis);
    cpu5minSeries = lineSeries(cpuChart, "5 min", "#27ae60", cpuTimeAxis, cpuAxis);

    memoryChart = newChart(memoryChartView);
    memoryTimeAxis = timeAxis(memoryChart);
    QValueAxis *memoryAxis = valueAxis(memoryChart, 100, "Memory %", "%d");
    // The line is the area's upper edge; the area series does not own it, so it becomes
    // the area series' child.
    memorySeries = new QLineSeries;
    memoryAreaSeries = new QAreaSeries(memorySeries);
    memorySeries->setParent(memoryAreaSeries);
    memoryAreaSeries->setName(QStringLiteral("Memory Used"));
    // An alpha of 150 out of 255 leaves the fill about 59% opaque, so the grid stays visible
    // through it.
    memoryAreaSeries->setColor(QColor(52, 152, 219, 150));
    memoryAreaSeries->setBorderColor(QColor(QStringLiteral("#2980b9")));
    // Only the area goes into the chart. Points are appended to memorySeries, and the area follows
    // because that line is its upper edge.
    memoryChart->addSeries(memoryAreaSeries);
    memoryAreaSeries->attachAxis(memoryTimeAxis);
    memoryAreaSeries->attachAxis(memoryAxis);

    bandwidthChart = newChart(bandwidthChartView);
    bandwidthTimeAxis = timeAxis(bandwidthChart);
    // 1000000 is just the starting scale, in use until the first peak above zero.
    QValueAxis *bandwidthAxis = valueAxis(bandwidthChart, 1000000, "Bandwidth", "%.1f");
    inboundSeries = lineSeries(bandwidthChart, "Inbound", "#27ae60", bandwidthTimeAxis, bandwidthAxis);
    outboundSeries = lineSeries(bandwidthChart, "Outbound", "#e74c3c", bandwidthTimeAxis, bandwidthAxis);

    // Inbound and outbound have the same colours as in the total chart, so that the two can be
    // read alike.
    interfaceChart = newChart(interfaceChartView);
    interfaceTimeAxis = timeAxis(interfaceChart);
    QValueAxis *interfaceAxis = valueAxis(interfaceChart, 1000000, "Bandwidth", "%.1f");
    interfaceInSeries = lineSeries(interfaceChart, "Inbound", "#27ae60", interfaceTimeAxis, interfaceAxis);
    interfaceOutSeries = lineSeries(interfaceChart, "Outbound", "#e74c3c", interfaceTimeAxis, interfaceAxis);
}

void SnmpMonitorTab::clearSeries()
{
    // Emptying memorySeries empties the area as well. The windows in interfaceHistory are separate
    // and have to be cleared by the caller, or the next updateInterfaceChart() would bring the old
    // points back.
    for (QLineSeries *s : { cpu5secSeries, cpu1minSeries, cpu5minSeries, memorySeries,
                            inboundSeries, outboundSeries, interfaceInSeries, interfaceOutSeries })
        s->clear();
}

bool SnmpMonitorTab::rollWindow(const QList<QLineSeries *> &series, QDateTimeAxis *axis, double now)
{
    QLineSeries *first = series.first();
    // The first series stands for all of them, since callers append one point to each before
    // calling; the list must not be empty. With 121 points and a limit of 120 the excess is 1, and
    // the oldest point goes. At a 5 second interval, 120 points cover 119 * 5 = 595 seconds.
    const int excess = first->count() - maxDataPoints;
    if (excess > 0) {
        // The minimum keeps a shorter series from being asked to drop more points than it holds.
        for (QLineSeries *s : series)
            s->removePoints(0, std::min(excess, int(s->count())));
    }
    // A single point has no width in time, so the axis keeps its range until a second one arrives.
    if (first->count() <= 1)
        return false;
    // Taken after the trimming, so the left edge is the oldest point that is still kept.
    axis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first->at(0).x())),
                   QDateTime::fromMSecsSinceEpoch(qint64(now)));
    return true;
}

void SnmpMonitorTab::updateCpuChart(double fiveSec, double oneMin, double fiveMin)
{
    // Read once, so that the three points share the same x and stay aligned.
    const double now = nowMs();
    cpu5secSeries->append(now, fiveSec);
    cpu1minSeries->append(now, oneMin);
    cpu5minSeries->append(now, fiveMin);
    rollWindow({ cpu5secSeries, cpu1minSeries, cpu5minSeries }, cpuTimeAxis, now);
    // The bar takes whole numbers and the fraction is cut off: 37.9 shows as 37. The series keeps
    // the full value.
    cpuBar->setValue(int(fiveSec));
    cpuDetailLabel->setText(cpuDetailText({ fiveSec, oneMin, fiveMin }));
    cpuBar->setStyleSheet(cpuBarStyle(fiveSec));
}

void SnmpMonitorTab::updateMemoryChart(quint64 used, quint64 free)
{
    // Without a percentage there is nothing to plot; returning before the append leaves the chart,
    // the bar and the text at the last usable reading.
    const std::optional<double> p = memoryPercent(used, free);
    if (!p)
        return;
    const double now = nowMs();
    memorySeries->append(now, *p);
    rollWindow({ memorySeries }, memoryTimeAxis, now);
    memoryBar->setValue(int(*p));
    memoryDetailLabel->setText(memoryDetailText(used, free));
    memoryBar->setStyleSheet(memoryBarStyle(*p));
}

void SnmpMonitorTab::updateBandwidthChart()
{
    // Reads the table as it stands, so the interface walk has to be applied to it beforehand.
    const RateTotals totals = totalRates(interfaceStats);
    const double now = nowMs();
    inboundSeries->append(now, totals.in);
    outboundSeries->append(now, totals.out);
    // False means fewer than two points; the value axis is then left alone together with the time
    // axis.
    if (!rollWindow({ inboundSeries, outboundSeries }, bandwidthTimeAxis, now))
        return;
    // The axis follows the peak of the visible window; all zero keeps the last range.
    const double m = peak({ inboundSeries, outboundSeries });
    // Leaves 10% of headroom: a peak of 2000000 sets the axis to 0 to 2200000. Once that peak
    // rolls out of the window, the axis shrinks again. valueAxis() added the chart's only vertical
    // axis, so first() is the right one.
    if (m > 0)
        bandwidthChart->axes(Qt::Vertical).first()->setRange(0, m * 1.1);
}

// ---- System information and the front panel -------------------------------------------------

void SnmpMonitorTab::updateSystemInfo(const QList<SnmpVarBind> &varbinds)
{
    // Starts from what the panel holds and is written back whole, so the port counts and usage
    // figures set by updateInterfaceTable() are not lost.
    SwitchInfo info = switchPanel->switchInfo();
    const SystemInfoLabels labels = readSystemInfo(varbinds, info);
    // A value the reply did not contain leaves its label at the last text instead of blanking it.
    if (labels.description)
        sysDescrLabel->setText(*labels.description);
    if (labels.upTime)
        sysUpTimeLabel->setText(*labels.upTime);
    if (labels.name)
        sysNameLabel->setText(*labels.name);
    if (labels.location)
        sysLocationLabel->setText(*labels.location);
    // The address comes from the host field, not from the reply.
    info.managementIp = getHost();
    switchPanel->setSwitchInfo(info);
}

void SnmpMonitorTab::setupInterfacesTab()
{
    QWidget *page = subTabs->widget(1);
    auto *layout = new QVBoxLayout(page);

    // Made in their final parents, so that nothing is styled twice.
    auto *splitter = new QSplitter(Qt::Vertical, page);
    auto *scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    switchPanel = new SwitchPanelWidget(scroll->viewport());
    switchPanel->setObjectName(QStringLiteral("snmpSwitchPanel"));
    // Both are switched off because the panel must not fetch data by itself on this page.
    switchPanel->setRefreshEnabled(false);
    switchPanel->setPollingEnabled(false);
    // The panel's own refresh asks the console; here the poll cycle feeds it.
    if (auto *button = switchPanel->findChild<QPushButton *>()) {
        // Without a name to look for, findChild() gives the first button it meets, so the text is
        // checked before that button is hidden.
        if (button->text().contains(QLatin1String("Refresh")))
            button->hide();
    }
    scroll->setWidget(switchPanel);

    auto *bandwidthGroup = new QGroupBox(QStringLiteral("Interface Bandwidth"), splitter);
    auto *groupLayout = new QVBoxLayout(bandwidthGroup);
    auto *selectorRow = new QHBoxLayout;
    selectorRow->addWidget(new QLabel(QStringLiteral("Interface:"), bandwidthGroup));
    interfaceCombo = new QComboBox(bandwidthGroup);
    interfaceCombo->setObjectName(QStringLiteral("interfaceCombo"));
    interfaceCombo->setMinimumWidth(200);
    selectorRow->addWidget(interfaceCombo);
    selectorRow->addStretch();
    groupLayout->addLayout(selectorRow);
    interfaceChartView = chartView("interfaceChartView", 200, bandwidthGroup);
    groupLayout->addWidget(interfaceChartView);

    // Spare height is shared 2 to 1 between the front panel and the bandwidth chart.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);

    // Reacts to a changed choice only; updateInterfaceSelector() blocks this signal while it
    // rebuilds the list.
    connect(interfaceCombo, &QComboBox::currentIndexChanged, this,
            &SnmpMonitorTab::onInterfaceSelected);
}

void SnmpMonitorTab::updateInterfaceTable()
{
    if (!switchPanel)
        return;
    // The interface table is reduced to the state of each panel port and the number of active
    // ones; the panel is never given the table itself.
    const PanelDrive drive = panelDrive(interfaceStats);
    for (const PanelPortState &p : drive.ports) {
        switchPanel->updatePortStatus(p.port, p.status);
        // The port's settings are read, changed and written back, so that the fields SNMP does not
        // supply here keep their values.
        PortConfig config = switchPanel->portConfig(p.port);
        config.status = p.status;
        config.txBytes = p.txBytes;
        config.rxBytes = p.rxBytes;
        switchPanel->setPortConfig(p.port, config);
    }
    SwitchInfo info = switchPanel->switchInfo();
    info.totalPorts = kPanelPortCount;
    info.activePorts = drive.activePorts;
    // CPU, memory, temperature and power come from other requests and show their latest reading,
    // which can be one cycle old. -1.0 stands for not read since the start.
    info.cpuUsage = lastCpuUsage;
    info.memoryUsage = lastMemoryUsage;
    // The flag decides, not the number, because lastTemperature is not reset at a start and would
    // still hold the earlier run's value.
    info.temperature = temperatureRead ? double(lastTemperature) : -1.0;
    info.powerStatus = lastPowerStatus;
    info.managementIp = getHost();
    switchPanel->setSwitchInfo(info);
}

void SnmpMonitorTab::updateInterfaceSelector()
{
    // The choice is remembered by interface number and not by its row, since rows move when
    // interfaces come or go. An empty list gives 0.
    const int selected = interfaceCombo->currentData().toInt();
    // The list is rebuilt only if an entry differs, which leaves an open drop-down undisturbed.
    // Comparing by position works because the list was filled in the table's own iteration order.
    bool same = interfaceCombo->count() == interfaceStats.size();
    int i = 0;
    for (auto it = interfaceStats.cbegin(); same && it != interfaceStats.cend(); ++it, ++i)
        same = interfaceCombo->itemData(i).toInt() == it.key()
            && interfaceCombo->itemText(i) == it->description;
    if (!same) {
        // clear(), addItem() and setCurrentIndex() would each be able to trigger
        // onInterfaceSelected() on a half-filled list. The caller redraws the chart afterwards.
        const QSignalBlocker blocker(interfaceCombo);
        interfaceCombo->clear();
        // An interface without a description is listed by its number, so that it can still be told
        // apart and chosen.
        for (auto it = interfaceStats.cbegin(); it != interfaceStats.cend(); ++it)
            interfaceCombo->addItem(it->description.isEmpty() ? QString::number(it.key())
                                                               : it->description,
                                    it.key());
        // If the chosen interface has gone, findData() returns -1 and the first entry is taken.
        const int index = interfaceCombo->findData(selected);
        interfaceCombo->setCurrentIndex(index >= 0 ? index : 0);
    }
    // Every interface keeps its own window of rates.
    const double now = nowMs();
    for (auto it = interfaceStats.cbegin(); it != interfaceStats.cend(); ++it) {
        // operator[] creates an empty window the first time an interface is seen.
        RateHistory &h = interfaceHistory[it.key()];
        h.in.append(QPointF(now, it->inRate));
        h.out.append(QPointF(now, it->outRate));
        // Both lists get one point per pass and lose one together, so they have equal length and
        // testing one is enough: the 121st point pushes out the first.
        while (h.in.size() > maxDataPoints) {
            h.in.removeFirst();
            h.out.removeFirst();
        }
    }
}

void SnmpMonitorTab::onInterfaceSelected(int)
{
    // The index is not needed, because the chart looks up the interface number stored with the
    // current entry.
    updateInterfaceChart();
}

void SnmpMonitorTab::updateInterfaceChart()
{
    // value() gives an empty history for an unknown number and adds no entry to the map, so the
    // chart is simply emptied in that case.
    const RateHistory h = interfaceHistory.value(interfaceCombo->currentData().toInt());
    // The whole window is swapped in, not appended to, because the series may have shown another
    // interface until now.
    interfaceInSeries->replace(h.in);
    interfaceOutSeries->replace(h.out);
    if (h.in.size() > 1)
        interfaceTimeAxis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(h.in.first().x())),
                                    QDateTime::fromMSecsSinceEpoch(qint64(h.in.last().x())));
    // Measured on the series just replaced, so the scale fits the interface on show. One with no
    // traffic in its window keeps the previous range.
    const double m = peak({ interfaceInSeries, interfaceOutSeries });
    if (m > 0)
        interfaceChart->axes(Qt::Vertical).first()->setRange(0, m * 1.1);
}

// ---- Environment -------------------------------------------------------------------------

void SnmpMonitorTab::setupEnvironmentTab()
{
    QWidget *page = subTabs->widget(2);
    auto *layout = new QVBoxLayout(page);

    auto *temperatureGroup = new QGroupBox(QStringLiteral("Temperature"), page);
    auto *temperatureLayout = new QVBoxLayout(temperatureGroup);
    temperatureLabel = new QLabel(QStringLiteral("Current: -"), temperatureGroup);
    temperatureLabel->setObjectName(QStringLiteral("temperatureLabel"));
    temperatureLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    temperatureLayout->addWidget(temperatureLabel);
    temperatureBar = new QProgressBar(temperatureGroup);
    temperatureBar->setObjectName(QStringLiteral("temperatureBar"));
    temperatureBar->setRange(0, 100);
    temperatureBar->setValue(0);
    temperatureBar->setFormat(QStringLiteral("%v °C"));
    temperatureBar->setMinimumHeight(30);
    temperatureLayout->addWidget(temperatureBar);
    layout->addWidget(temperatureGroup);

    // Returns the label, so that the caller keeps it in a member for updateEnvironmentDisplay() to
    // write to.
    auto statusGroup = [page, layout](const QString &title, const char *name) {
        auto *group = new QGroupBox(title, page);
        auto *groupLayout = new QVBoxLayout(group);
        auto *label = new QLabel(QStringLiteral("Status: -"), group);
        label->setObjectName(QLatin1String(name));
        label->setStyleSheet(QStringLiteral("font-size: 14px;"));
        groupLayout->addWidget(label);
        layout->addWidget(group);
        return label;
    };
    powerSupplyLabel = statusGroup(QStringLiteral("Power Supply"), "powerSupplyLabel");
    coolingLabel = statusGroup(QStringLiteral("Cooling"), "coolingLabel");

    auto *detailsGroup = new QGroupBox(QStringLiteral("Environment Details"), page);
    auto *detailsLayout = new QVBoxLayout(detailsGroup);
    environmentTable = table("environmentTable", { QStringLiteral("Sensor"), QStringLiteral("Type"),
                                                   QStringLiteral("Value"), QStringLiteral("Status") },
                             detailsGroup);
    detailsLayout->addWidget(environmentTable);
    layout->addWidget(detailsGroup, 1);
}

void SnmpMonitorTab::updateEnvironmentDisplay(const QList<SnmpVarBind> &varbinds)
{
    const EnvironmentReading reading = readEnvironment(varbinds);
    // Going through 0 discards the old cells, so no text of the last walk can remain in a row of
    // the new one.
    environmentTable->setRowCount(0);
    environmentTable->setRowCount(int(reading.rows.size()));
    for (int r = 0; r < reading.rows.size(); ++r) {
        const EnvironmentRow &row = reading.rows.at(r);
        environmentTable->setItem(r, 0, new QTableWidgetItem(row.sensor));
        environmentTable->setItem(r, 1, new QTableWidgetItem(row.type));
        environmentTable->setItem(r, 2, new QTableWidgetItem(row.value));
        environmentTable->setItem(r, 3, new QTableWidgetItem(row.status));
    }
    // Runs after the cells are filled, since the widths are measured from their contents.
    environmentTable->resizeColumnsToContents();
    // A walk without a temperature keeps the last one; the unit works below 0 °C too.
    if (reading.temperature)
        setTemperature(*reading.temperature);
    // Empty means that the walk gave no power status; the label and the value kept for the panel
    // then stay as they are.
    if (!reading.powerStatus.isEmpty()) {
        powerSupplyLabel->setText(QStringLiteral("Status: %1").arg(reading.powerStatus));
        // The front panel shows it from the next updateInterfaceTable() on.
        lastPowerStatus = reading.powerStatus;
    }
    if (!reading.coolingStatus.isEmpty())
        coolingLabel->setText(QStringLiteral("Status: %1").arg(reading.coolingStatus));
}

void SnmpMonitorTab::setTemperature(int celsius)
{
    lastTemperature = celsius;
    // Without this flag updateInterfaceTable() would go on reporting the temperature as not read.
    temperatureRead = true;
    temperatureLabel->setText(QStringLiteral("Current: %1 °C").arg(celsius));
    // The bar ignores a value outside its range instead of showing its end.
    temperatureBar->setValue(std::clamp(celsius, 0, 100));
    // The style is chosen from the unclamped reading.
    temperatureBar->setStyleSheet(temperatureBarStyle(celsius));
}

// ---- Multicast ---------------------------------------------------------------------------

void SnmpMonitorTab::setupMulticastTab()
{
    QWidget *page = subTabs->widget(3);
    auto *layout = new QVBoxLayout(page);

    auto *statusRow = new QHBoxLayout;
    // One status line serves both multicast walks, so it shows the text of whichever finished
    // last.
    multicastStatusLabel = new QLabel(QStringLiteral("Waiting for data..."), page);
    multicastStatusLabel->setObjectName(QStringLiteral("multicastStatusLabel"));
    multicastStatusLabel->setStyleSheet(QStringLiteral("color: #888;"));
    statusRow->addWidget(multicastStatusLabel);
    statusRow->addStretch();
    layout->addLayout(statusRow);

    auto *splitter = new QSplitter(Qt::Vertical, page);
    auto *snoopGroup = new QGroupBox(QStringLiteral("IGMP Snooping Status"), splitter);
    auto *snoopLayout = new QVBoxLayout(snoopGroup);
    igmpGlobalLabel = new QLabel(QStringLiteral("Global IGMP Snooping: Unknown"), snoopGroup);
    igmpGlobalLabel->setObjectName(QStringLiteral("igmpGlobalLabel"));
    // Allows igmpGlobalText() to use markup; that text is built from the global snooping state
    // alone.
    igmpGlobalLabel->setTextFormat(Qt::RichText);
    igmpGlobalLabel->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold;"));
    snoopLayout->addWidget(igmpGlobalLabel);
    vlanSnoopingTable = table("vlanSnoopingTable",
                              { QStringLiteral("VLAN"), QStringLiteral("Snooping"),
                                QStringLiteral("Querier"), QStringLiteral("Querier Address"),
                                QStringLiteral("Version") },
                              snoopGroup);
    vlanSnoopingTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    snoopLayout->addWidget(vlanSnoopingTable);

    auto *groupGroup = new QGroupBox(QStringLiteral("Multicast Group Membership"), splitter);
    auto *groupLayout = new QVBoxLayout(groupGroup);
    multicastGroupTable = table("multicastGroupTable",
                                { QStringLiteral("Group Address"), QStringLiteral("VLAN"),
                                  QStringLiteral("Reporter"), QStringLiteral("Last Reported") },
                                groupGroup);
    multicastGroupTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    multicastGroupTable->setSortingEnabled(true);
    // Cells compare as text, so an address ending in .10 comes before one ending in .2.
    multicastGroupTable->sortByColumn(0, Qt::AscendingOrder);
    groupLayout->addWidget(multicastGroupTable);

    splitter->addWidget(snoopGroup);
    splitter->addWidget(groupGroup);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
}

void SnmpMonitorTab::updateMulticastDisplay(const QList<SnmpVarBind> &varbinds)
{
    // The whole table is rebuilt from each walk, so a VLAN missing from the new reading disappears
    // from it.
    const IgmpSnoopingReading reading = readIgmpSnooping(varbinds);
    igmpGlobalLabel->setText(igmpGlobalText(reading.globalEnabled));
    vlanSnoopingTable->setRowCount(0);
    // This table has sorting off, so row r stays where it is while its five cells are set.
    vlanSnoopingTable->setRowCount(int(reading.vlans.size()));
    for (int r = 0; r < reading.vlans.size(); ++r) {
        const VlanSnoopInfo &v = reading.vlans.at(r);
        vlanSnoopingTable->setItem(r, 0, new QTableWidgetItem(QString::number(v.vlanId)));
        vlanSnoopingTable->setItem(r, 1, v.snoopingEnabled
                                             ? colouredItem(QStringLiteral("Enabled"), "#2ecc71")
                                             : colouredItem(QStringLiteral("Disabled"), "#e74c3c"));
        vlanSnoopingTable->setItem(r, 2, v.querierActive
                                             ? colouredItem(QStringLiteral("Active"), "#2ecc71")
                                             : colouredItem(QStringLiteral("Inactive"), "#888"));
        // A dash marks a VLAN for which no querier address was read.
        vlanSnoopingTable->setItem(r, 3, new QTableWidgetItem(v.querierAddress.isEmpty()
                                                                  ? QStringLiteral("-")
                                                                  : v.querierAddress));
        vlanSnoopingTable->setItem(r, 4, new QTableWidgetItem(QStringLiteral("v%1").arg(v.igmpVersion)));
    }
    vlanSnoopingTable->resizeColumnsToContents();
    multicastStatusLabel->setText(reading.statusText);
}

void SnmpMonitorTab::updateIgmpGroupTable(const QList<SnmpVarBind> &varbinds)
{
    const IgmpCacheReading reading = readIgmpCache(varbinds);
    // With sorting on, each inserted cell could move its row before the row is complete.
    multicastGroupTable->setSortingEnabled(false);
    multicastGroupTable->setRowCount(0);
    multicastGroupTable->setRowCount(int(reading.entries.size()));
    for (int r = 0; r < reading.entries.size(); ++r) {
        // The cells are made with the interface table as it stands now. It is emptied at a start,
        // so it can still be empty if this walk finishes before the first interface walk.
        const QStringList cells = igmpCacheCells(reading.entries.at(r), interfaceStats);
        for (int c = 0; c < cells.size(); ++c)
            multicastGroupTable->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // Switching sorting on again sorts at once by the column and direction the header shows, so an
    // order chosen by the user survives the refresh.
    multicastGroupTable->setSortingEnabled(true);
    multicastGroupTable->resizeColumnsToContents();
    multicastStatusLabel->setText(reading.statusText);
}
