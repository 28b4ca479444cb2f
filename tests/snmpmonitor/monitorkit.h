#pragma once
// Reaches into SnmpMonitorTab for the monitor's tests: the drawing operations called
// directly, the client and the ids in flight. Widgets are found by object name instead.

#include "panel/switchpanelwidget.h"
#include "snmp/snmpclient.h"
#include "snmp/snmpmonitortab.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

class SnmpMonitorTabTest
{
public:
    static SnmpClient *client(SnmpMonitorTab &t) { return t.snmpClient; }
    static SwitchPanelWidget *panel(SnmpMonitorTab &t) { return t.switchPanel; }
    static const SnmpPollIds &ids(SnmpMonitorTab &t) { return t.pollIds; }

    static void updateCpuChart(SnmpMonitorTab &t, double a, double b, double c) { t.updateCpuChart(a, b, c); }
    static void updateMemoryChart(SnmpMonitorTab &t, quint64 used, quint64 free) { t.updateMemoryChart(used, free); }
    static void updateBandwidthChart(SnmpMonitorTab &t) { t.updateBandwidthChart(); }
    static void updateEnvironmentDisplay(SnmpMonitorTab &t, const QList<SnmpVarBind> &b) { t.updateEnvironmentDisplay(b); }
    static void updateSystemInfo(SnmpMonitorTab &t, const QList<SnmpVarBind> &b) { t.updateSystemInfo(b); }
    static void updateInterfaceTable(SnmpMonitorTab &t) { t.updateInterfaceTable(); }

    // True when no request of the cycle is in flight any more.
    static bool idle(SnmpMonitorTab &t)
    {
        for (const SnmpPollRequestSpec &s : SnmpPoll::plan())
            if (t.pollIds.isOutstanding(s.request))
                return false;
        return true;
    }
};

namespace monitorkit {

template <typename T>
T *child(QObject &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

inline QString ledStyle(SnmpMonitorTab &t)
{
    auto *led = SnmpMonitorTabTest::panel(t)->findChild<QLabel *>(QStringLiteral("sysLed"));
    return led ? led->styleSheet() : QString();
}

inline QChart *chart(SnmpMonitorTab &t, const char *viewName)
{
    auto *view = child<QChartView>(t, viewName);
    return view ? view->chart() : nullptr;
}

inline QLineSeries *series(SnmpMonitorTab &t, const char *viewName, int index)
{
    QChart *c = chart(t, viewName);
    return c ? qobject_cast<QLineSeries *>(c->series().value(index)) : nullptr;
}

// The value texts of the panel's "System Health" group, top to bottom (CPU, memory,
// temperature, power, ports).
inline QStringList healthTexts(SnmpMonitorTab &t)
{
    QStringList out;
    for (QGroupBox *g : SnmpMonitorTabTest::panel(t)->findChildren<QGroupBox *>()) {
        if (g->title() != QLatin1String("System Health"))
            continue;
        const QList<QLabel *> labels = g->findChildren<QLabel *>();
        for (int i = 1; i < labels.size(); i += 2)
            out << labels.at(i)->text();
    }
    return out;
}

// Runs the event loop until the requests of the cycle have all been answered or failed.
// It looks after every outcome the client reports (the tab has handled it by then), so a
// walk's steps follow each other at once, not at a polling pace.
inline bool waitUntilIdle(SnmpMonitorTab &t, int ms = 15000)
{
    if (SnmpMonitorTabTest::idle(t))
        return true;
    QEventLoop loop;
    SnmpClient *client = SnmpMonitorTabTest::client(t);
    auto check = [&] {
        if (SnmpMonitorTabTest::idle(t))
            loop.quit();
    };
    QObject::connect(client, &SnmpClient::responseReceived, &loop, check);
    QObject::connect(client, &SnmpClient::walkCompleted, &loop, check);
    QObject::connect(client, &SnmpClient::errorOccurred, &loop, check);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return SnmpMonitorTabTest::idle(t);
}

} // namespace monitorkit
