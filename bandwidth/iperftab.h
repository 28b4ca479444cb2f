#pragma once
// The Bandwidth Test page: one iperf3 client test at a time, each in a new worker thread,
// with a live throughput chart polled from the worker's counters, figures, progress and a
// time-stamped log.

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <memory>

class IperfWorker;
class IperfWorkerRef;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QThread;
class QTimer;
class QValueAxis;
class QVBoxLayout;

class IperfTab : public QWidget
{
    Q_OBJECT
public:
    explicit IperfTab(QWidget *parent = nullptr);
    ~IperfTab() override;

signals:
    void statusMessage(const QString &text);
    void hostChanged(const QString &host);

public slots:
    void startTest();
    void stopTest();
    // The worker's per-interval totals: they take the place of the live points.
    void onIntervalTotals(const QList<QPointF> &points);
    void onTestFinished(double mbps, double totalBytes, double seconds, const QString &summary);
    void onTestError(const QString &message);
    void onLogMessage(const QString &line);
    void onHostEditChanged();
    void onPollTimer();

private:
    friend class IperfTabTest;

    void setupUi();
    void setupConnectionPanel(QVBoxLayout *layout);
    void setupChartPanel(QVBoxLayout *layout);
    void setupResultsPanel(QVBoxLayout *layout);
    void setRunning(bool on);
    void resetChart();
    void appendLog(const QString &text);
    void growAxes(double seconds, double mbps);
    void setProgressFor(double seconds);

    QLineEdit *hostEdit = nullptr;
    QSpinBox *portSpin = nullptr;
    QSpinBox *durationSpin = nullptr;
    QSpinBox *streamsSpin = nullptr;
    QComboBox *directionCombo = nullptr;
    QPushButton *startButton = nullptr;
    QPushButton *stopButton = nullptr;
    QLabel *statusLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *bandwidthLabel = nullptr;
    QLabel *transferLabel = nullptr;
    QLabel *durationLabel = nullptr;
    QTextEdit *resultsText = nullptr;
    QChartView *chartView = nullptr;
    QLineSeries *series = nullptr;
    QValueAxis *axisX = nullptr;
    QValueAxis *axisY = nullptr;
    double maxBandwidth = 100.0;
    QThread *workerThread = nullptr;
    IperfWorker *worker = nullptr;
    // The worker is deleted in its own thread when that ends; the GUI thread reaches it
    // only through this reference.
    std::shared_ptr<IperfWorkerRef> workerRef;
    QElapsedTimer elapsedTimer;
    QTimer *pollTimer = nullptr;
    quint64 lastBytes = 0;
    qint64 lastElapsedMs = 0;
};
