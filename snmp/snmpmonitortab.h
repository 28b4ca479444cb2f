#pragma once
// The SNMP page of the main window: points the program's own SNMPv2c client at the switch,
// runs the poll cycle and shows its results on four pages (Dashboard, Interfaces with the
// page's own front panel, Environment, Multicast). What the replies mean is worked out in
// snmppoll.h and snmpreadings.h; this class sends, routes and draws.

#include "snmp/snmpcodec.h"
#include "snmp/snmppoll.h"
#include "snmp/snmpreadings.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QWidget>

class QAreaSeries;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineEdit;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QVBoxLayout;
class SecretSetting;
class SnmpClient;
class SwitchPanelWidget;

class SnmpMonitorTab : public QWidget
{
    Q_OBJECT
public:
    explicit SnmpMonitorTab(QWidget *parent = nullptr);
    ~SnmpMonitorTab() override;

    // The switch address, trimmed, with ',' folded to '.'.
    QString getHost() const;
    // Takes the address with ',' folded to '.'; a change raises hostChanged.
    void setHost(const QString &host);

    // The client's time-out and re-sends for every start (3000 ms, 1 by default); tests and
    // tools shorten them.
    void setRequestTiming(int timeoutMs, int retries);

    // Gives the password store up to msecs for the community that saveSettings() handed it;
    // the main window calls it when it closes, so the destructor's save finds nothing new.
    bool waitForSave(int msecs);

    bool isMonitoring() const { return monitoring; }
    const SnmpReadings::InterfaceTable &interfaceStatistics() const { return interfaceStats; }

    QString formatBytes(quint64 bytes) const;
    QString formatUptime(quint32 ticks) const;

signals:
    void statusMessage(const QString &text);
    void snmpSetupRequested();
    void hostChanged(const QString &host);

public slots:
    void startMonitoring();
    void stopMonitoring();
    void refreshNow();
    void onPollTimer();
    void onResponseReceived(int requestId, const SnmpResponse &response);
    void onWalkCompleted(int requestId, const QList<SnmpVarBind> &results);
    void onErrorOccurred(int requestId, const QString &error);
    void onConnectClicked();
    void onApplySettings();
    void saveSettings();
    void loadSettings();

private slots:
    void onInterfaceSelected(int index);

private:
    using InterfaceStats = SnmpReadings::InterfaceStats;

    void setupUi();
    void setupConnectionPanel(QWidget *parent, QVBoxLayout *layout);
    void setupDashboardTab();
    void setupInterfacesTab();
    void setupEnvironmentTab();
    void setupMulticastTab();
    void setupCharts();

    // The cycle: each part sends what is not still outstanding from an earlier cycle.
    void pollCycle();
    void pollSystemInfo();
    void pollCpuMemory();
    void pollInterfaces();
    void pollEnvironment();
    void pollMulticast();
    void send(SnmpPollRequest request);

    void updateSystemInfo(const QList<SnmpVarBind> &varbinds);
    void updateInterfaceTable();
    void updateCpuChart(double fiveSec, double oneMin, double fiveMin);
    void updateMemoryChart(quint64 used, quint64 free);
    void updateBandwidthChart();
    void updateInterfaceChart();
    void updateInterfaceSelector();
    void updateEnvironmentDisplay(const QList<SnmpVarBind> &varbinds);
    void updateMulticastDisplay(const QList<SnmpVarBind> &varbinds);
    void updateIgmpGroupTable(const QList<SnmpVarBind> &varbinds);
    void setTemperature(int celsius);

    // The community a start gives the client.
    QString communityInUse() const;
    void setLed(const char *style);
    void setStatus(const QString &text, const char *style);
    void setConnectionFieldsEnabled(bool enabled);
    void updateStartAllowed();
    void clearSeries();
    // Drops the oldest points of every series of a chart beyond maxDataPoints and fits its
    // time axis; true when the window holds more than one point.
    bool rollWindow(const QList<QLineSeries *> &series, QDateTimeAxis *axis, double now);

    // Connection bar.
    QTabWidget *subTabs = nullptr;
    QLineEdit *hostEdit = nullptr;
    QSpinBox *portSpin = nullptr;
    QLineEdit *communityEdit = nullptr;
    QComboBox *versionCombo = nullptr;
    QSpinBox *pollIntervalSpin = nullptr;
    QPushButton *connectButton = nullptr;
    QPushButton *refreshButton = nullptr;
    QLabel *statusLabel = nullptr;

    SnmpClient *snmpClient = nullptr;
    QTimer *pollTimer = nullptr;
    bool monitoring = false;
    SwitchPanelWidget *switchPanel = nullptr;

    // The ids kept for the requests of the cycle (sysInfoRequestId ... igmpWalkId).
    SnmpPollIds pollIds;
    int errorCount = 0;
    bool setupRequested = false;
    // Set while the tab itself calls the client: errors reported then belong to this cycle.
    bool sending = false;
    QString sendError;
    int requestTimeoutMs = 3000;
    int requestRetries = 1;

    // Latest readings; negative: not read since the start.
    double lastCpuUsage = -1.0;
    double lastMemoryUsage = -1.0;
    int lastTemperature = 0;
    bool temperatureRead = false;
    QString lastPowerStatus;

    // The community's own entry in the password store; unchanged, it is the provisioning
    // read-only community. The field is filled (communityReady) once the store has answered.
    SecretSetting *communitySetting = nullptr;
    bool communityLoadStarted = false;
    bool communityReady = false;
    bool communityTyped = false;
    void onCommunityLoaded();
    void showCommunity(bool readable);

    // System information.
    SnmpReadings::InterfaceTable interfaceStats;
    QLabel *sysNameLabel = nullptr;
    QLabel *sysUpTimeLabel = nullptr;
    QLabel *sysDescrLabel = nullptr;
    QLabel *sysLocationLabel = nullptr;

    // Dashboard.
    QProgressBar *cpuBar = nullptr;
    QProgressBar *memoryBar = nullptr;
    QLabel *cpuDetailLabel = nullptr;
    QLabel *memoryDetailLabel = nullptr;
    QChartView *cpuChartView = nullptr;
    QChartView *memoryChartView = nullptr;
    QChartView *bandwidthChartView = nullptr;
    QChart *cpuChart = nullptr;
    QChart *memoryChart = nullptr;
    QChart *bandwidthChart = nullptr;
    QLineSeries *cpu5secSeries = nullptr;
    QLineSeries *cpu1minSeries = nullptr;
    QLineSeries *cpu5minSeries = nullptr;
    QLineSeries *memorySeries = nullptr;
    QAreaSeries *memoryAreaSeries = nullptr;
    QLineSeries *inboundSeries = nullptr;
    QLineSeries *outboundSeries = nullptr;
    QDateTimeAxis *cpuTimeAxis = nullptr;
    QDateTimeAxis *memoryTimeAxis = nullptr;
    QDateTimeAxis *bandwidthTimeAxis = nullptr;
    const int maxDataPoints = 120;

    // Interfaces page: the per-interface chart keeps a window per interface, so that
    // choosing another one shows its recent history at once.
    QComboBox *interfaceCombo = nullptr;
    QChartView *interfaceChartView = nullptr;
    QChart *interfaceChart = nullptr;
    QLineSeries *interfaceInSeries = nullptr;
    QLineSeries *interfaceOutSeries = nullptr;
    QDateTimeAxis *interfaceTimeAxis = nullptr;
    struct RateHistory
    {
        QList<QPointF> in;
        QList<QPointF> out;
    };
    QMap<int, RateHistory> interfaceHistory;

    // Environment.
    QLabel *temperatureLabel = nullptr;
    QProgressBar *temperatureBar = nullptr;
    QLabel *powerSupplyLabel = nullptr;
    QLabel *coolingLabel = nullptr;
    QTableWidget *environmentTable = nullptr;

    // Multicast.
    QLabel *multicastStatusLabel = nullptr;
    QLabel *igmpGlobalLabel = nullptr;
    QTableWidget *vlanSnoopingTable = nullptr;
    QTableWidget *multicastGroupTable = nullptr;

    friend class SnmpMonitorTabTest;
};
