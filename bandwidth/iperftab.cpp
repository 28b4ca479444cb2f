#include "iperftab.h"

#include "iperfresult.h"
#include "iperfsettings.h"
#include "iperfworker.h"

#include "common/firstshow.h"
#include "common/plaintext.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const char *const kRunningStyle = "font-weight: bold; color: #0078D4;";
const char *const kDoneStyle = "font-weight: bold; color: green;";
const char *const kErrorStyle = "font-weight: bold; color: red;";
const char *const kStoppedStyle = "font-weight: bold; color: orange;";

constexpr int kPollMs = 200;
// The longest that stopTest waits for the thread. The wait blocks the GUI thread, so the window is
// frozen for that time.
constexpr int kStopWaitMs = 5000;
// While the library is still connecting there is no socket to shut yet: ask again.
constexpr int kStopRetryMs = 100;

QString mbitText(double mbps)
{
    return QStringLiteral("Bandwidth: %1 Mbits/sec").arg(mbps, 0, 'f', 2);
}

} // namespace

IperfTab::IperfTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("iperfTab"));
    // Has to come before the stored values are applied, because it creates the widgets. The spin
    // boxes also clamp what they are given: a stored port of 70000 becomes 65535.
    setupUi();

    const bandwidth::IperfSettings stored = bandwidth::IperfSettings::load();
    hostEdit->setText(stored.host);
    portSpin->setValue(stored.port);
    durationSpin->setValue(stored.duration);

    pollTimer = new QTimer(this);
    pollTimer->setInterval(kPollMs);
    connect(pollTimer, &QTimer::timeout, this, &IperfTab::onPollTimer);
}

IperfTab::~IperfTab()
{
    bandwidth::IperfSettings settings;
    settings.host = hostEdit->text().trimmed();
    settings.port = portSpin->value();
    settings.duration = durationSpin->value();
    settings.save();

    // Going with the window: whoever listened may be half destroyed already.
    blockSignals(true);
    stopTest();
    if (!workerThread)
        return;
    if (!workerThread->isRunning()) {
        // Ended (or ending): its worker was deleted in it, and nothing else will delete it.
        workerThread->wait();
        delete workerThread;
        return;
    }
    // Still inside the library: a running QThread must not be deleted. Its worker and it
    // delete themselves when it ends; nothing of theirs may reach this tab any more.
    if (workerRef)
        workerRef->with([this](IperfWorker &w) { QObject::disconnect(&w, nullptr, this, nullptr); });
}

void IperfTab::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    setupConnectionPanel(layout);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *chartGroup = new QGroupBox(QStringLiteral("Bandwidth Over Time"), splitter);
    auto *chartLayout = new QVBoxLayout(chartGroup);
    chartLayout->setContentsMargins(4, 4, 4, 4);
    setupChartPanel(chartLayout);
    auto *resultsGroup = new QGroupBox(QStringLiteral("Results"), splitter);
    auto *resultsLayout = new QVBoxLayout(resultsGroup);
    resultsLayout->setContentsMargins(4, 4, 4, 4);
    setupResultsPanel(resultsLayout);
    splitter->addWidget(chartGroup);
    splitter->addWidget(resultsGroup);
    // Extra height is shared 3 to 2 between the chart and the results.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
}

void IperfTab::setupConnectionPanel(QVBoxLayout *layout)
{
    auto *group = new QGroupBox(QStringLiteral("Connection Settings"), this);
    auto *row = new QHBoxLayout(group);

    auto *serverForm = new QFormLayout;
    hostEdit = new QLineEdit(group);
    hostEdit->setObjectName(QStringLiteral("hostEdit"));
    hostEdit->setPlaceholderText(QStringLiteral("e.g. 192.168.1.100"));
    hostEdit->setMinimumWidth(180);
    connect(hostEdit, &QLineEdit::editingFinished, this, &IperfTab::onHostEditChanged);
    serverForm->addRow(QStringLiteral("Server IP:"), hostEdit);
    portSpin = new QSpinBox(group);
    portSpin->setObjectName(QStringLiteral("portSpin"));
    portSpin->setRange(1, 65535);
    portSpin->setValue(5201);
    serverForm->addRow(QStringLiteral("Port:"), portSpin);
    row->addLayout(serverForm);

    auto *testForm = new QFormLayout;
    durationSpin = new QSpinBox(group);
    durationSpin->setObjectName(QStringLiteral("durationSpin"));
    durationSpin->setRange(1, 3600);
    durationSpin->setValue(10);
    durationSpin->setSuffix(QStringLiteral(" sec"));
    testForm->addRow(QStringLiteral("Duration:"), durationSpin);
    streamsSpin = new QSpinBox(group);
    streamsSpin->setObjectName(QStringLiteral("streamsSpin"));
    streamsSpin->setRange(1, 128);
    streamsSpin->setValue(1);
    testForm->addRow(QStringLiteral("Streams:"), streamsSpin);
    row->addLayout(testForm);

    auto *directionForm = new QFormLayout;
    directionCombo = new QComboBox(group);
    directionCombo->setObjectName(QStringLiteral("directionCombo"));
    // The item's data is the reverse flag, false for upload and true for download. startTest and
    // onPollTimer read this data and not the text or index, so items can be reworded or reordered
    // without touching them.
    directionCombo->addItem(QStringLiteral("Upload (Client → Server)"), false);
    directionCombo->addItem(QStringLiteral("Download (Server → Client)"), true);
    directionCombo->setCurrentIndex(0);
    directionForm->addRow(QStringLiteral("Direction:"), directionCombo);
    row->addLayout(directionForm);

    auto *buttons = new QVBoxLayout;
    startButton = new QPushButton(QIcon::fromTheme(QStringLiteral("media-playback-start")),
                                  QStringLiteral("Start Test"), group);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setMinimumHeight(36);
    connect(startButton, &QPushButton::clicked, this, &IperfTab::startTest);
    buttons->addWidget(startButton);
    stopButton = new QPushButton(QIcon::fromTheme(QStringLiteral("media-playback-stop")),
                                 QStringLiteral("Stop"), group);
    stopButton->setObjectName(QStringLiteral("stopButton"));
    stopButton->setEnabled(false);
    connect(stopButton, &QPushButton::clicked, this, &IperfTab::stopTest);
    buttons->addWidget(stopButton);
    row->addLayout(buttons);
    layout->addWidget(group);

    auto *status = new QHBoxLayout;
    statusLabel = new QLabel(QStringLiteral("Ready"), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    status->addWidget(statusLabel);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    status->addWidget(progressBar, 1);
    bandwidthLabel = new QLabel(QStringLiteral("Bandwidth: --"), this);
    bandwidthLabel->setObjectName(QStringLiteral("bandwidthLabel"));
    bandwidthLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px;"));
    status->addWidget(bandwidthLabel);
    transferLabel = new QLabel(QStringLiteral("Transfer: --"), this);
    transferLabel->setObjectName(QStringLiteral("transferLabel"));
    status->addWidget(transferLabel);
    durationLabel = new QLabel(QStringLiteral("Duration: --"), this);
    durationLabel->setObjectName(QStringLiteral("durationLabel"));
    status->addWidget(durationLabel);
    layout->addLayout(status);
}

void IperfTab::setupChartPanel(QVBoxLayout *layout)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("TCP Bandwidth"));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();

    series = new QLineSeries(chart);
    series->setName(QStringLiteral("Bandwidth"));
    series->setPen(QPen(QColor(QStringLiteral("#0078D4")), 2));
    chart->addSeries(series);

    axisX = new QValueAxis(chart);
    axisX->setTitleText(QStringLiteral("Time (seconds)"));
    axisX->setRange(0, 10);
    axisX->setTickCount(11);
    axisX->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisX, Qt::AlignBottom);
    axisY = new QValueAxis(chart);
    axisY->setTitleText(QStringLiteral("Bandwidth (Mbits/sec)"));
    axisY->setRange(0, 100);
    axisY->setTickCount(6);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    // A series can be attached to an axis only after both have been added to the chart, so these
    // two calls must stay below addSeries and addAxis.
    series->attachAxis(axisX);
    series->attachAxis(axisY);

    // The view takes ownership of the chart, and the chart owns its series and axes, so the member
    // pointers to them are valid only as long as the view lives.
    chartView = new QChartView(chart, layout->parentWidget());
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumHeight(200);
    holdLayoutUntilShown(chartView, chart);
    layout->addWidget(chartView);
}

void IperfTab::setupResultsPanel(QVBoxLayout *layout)
{
    resultsText = new QTextEdit(layout->parentWidget());
    resultsText->setObjectName(QStringLiteral("resultsText"));
    resultsText->setReadOnly(true);
    resultsText->setFont(QFont(QStringLiteral("Monospace"), 9));
    resultsText->setPlaceholderText(QStringLiteral("Test results will appear here..."));
    layout->addWidget(resultsText);
}

void IperfTab::appendLog(const QString &text)
{
    // The typed address and libiperf's texts show as they are, never as markup.
    PlainText::appendLine(resultsText,
                          QStringLiteral("[%1] %2")
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")),
                                   text));
}

void IperfTab::onLogMessage(const QString &line)
{
    appendLog(line);
}

// Switching off unlocks the form but leaves the status text, its colour and the progress bar
// alone, so the outcome set by the finish, error or stop handler stays visible.
void IperfTab::setRunning(bool on)
{
    startButton->setEnabled(!on);
    stopButton->setEnabled(on);
    hostEdit->setEnabled(!on);
    portSpin->setEnabled(!on);
    durationSpin->setEnabled(!on);
    streamsSpin->setEnabled(!on);
    directionCombo->setEnabled(!on);
    if (on) {
        statusLabel->setText(QStringLiteral("Running..."));
        statusLabel->setStyleSheet(QLatin1String(kRunningStyle));
        progressBar->setValue(0);
    }
}

// "%.0f" on ticks that fall between whole seconds (a duration of 25 over 21 ticks, or an axis
// grown to 1.2 times the last point) would name the wrong second: show as many decimals as
// the tick step needs, two at the most.
static QString timeLabelFormat(double max, int ticks)
{
    const double step = max / std::max(ticks - 1, 1);
    for (int decimals = 0; decimals < 2; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-9)
            return QStringLiteral("%.%1f").arg(decimals);
    }
    return QStringLiteral("%.2f");
}

void IperfTab::resetChart()
{
    series->clear();
    maxBandwidth = 100.0;
    const int duration = durationSpin->value();
    axisX->setRange(0, duration);
    axisX->setTickCount(std::min(duration + 1, 21));
    axisX->setLabelFormat(timeLabelFormat(duration, axisX->tickCount()));
    axisY->setRange(0, 100);
}

void IperfTab::startTest()
{
    const QString host = hostEdit->text().trimmed();
    if (host.isEmpty()) {
        statusLabel->setText(QStringLiteral("Error: No server IP specified"));
        statusLabel->setStyleSheet(QLatin1String(kErrorStyle));
        emit statusMessage(QStringLiteral("Please enter a server IP address"));
        return;
    }
    resetChart();
    bandwidthLabel->setText(QStringLiteral("Bandwidth: --"));
    transferLabel->setText(QStringLiteral("Transfer: --"));
    durationLabel->setText(QStringLiteral("Duration: --"));

    auto *thread = new QThread;
    auto *w = new IperfWorker;
    w->setHost(host);
    w->setPort(portSpin->value());
    w->setDuration(durationSpin->value());
    w->setNumStreams(streamsSpin->value());
    w->setReverse(directionCombo->currentData().toBool());
    w->moveToThread(thread);

    connect(thread, &QThread::started, w, &IperfWorker::runTest);
    // The per-stream intervals are not taken one by one: tens of thousands of queued
    // calls at the end of a long test would hold up the window.
    connect(w, &IperfWorker::intervalTotals, this, &IperfTab::onIntervalTotals);
    connect(w, &IperfWorker::testFinished, this, &IperfTab::onTestFinished);
    connect(w, &IperfWorker::testError, this, &IperfTab::onTestError);
    connect(w, &IperfWorker::logMessage, this, &IperfTab::onLogMessage);
    connect(w, &IperfWorker::testFinished, thread, &QThread::quit);
    connect(w, &IperfWorker::testError, thread, &QThread::quit);
    connect(thread, &QThread::finished, w, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, thread] {
        // A later test may already have its own thread: forget only this one.
        if (workerThread != thread)
            return;
        workerThread = nullptr;
        worker = nullptr;
        workerRef.reset();
        setRunning(false);
    });
    workerThread = thread;
    worker = w;
    workerRef = w->reference();

    setRunning(true);
    elapsedTimer.start();
    lastBytes = 0;
    lastElapsedMs = 0;

    emit statusMessage(QStringLiteral("Starting iperf3 test to %1:%2...")
                           .arg(host, QString::number(portSpin->value())));
    appendLog(QStringLiteral("Starting test to %1:%2").arg(host, QString::number(portSpin->value())));

    thread->start();
    pollTimer->start();
}

void IperfTab::growAxes(double seconds, double mbps)
{
    if (mbps > 0.9 * maxBandwidth) {
        maxBandwidth = 1.2 * mbps;
        axisY->setRange(0, maxBandwidth);
    }
    if (seconds > 0.9 * axisX->max()) {
        axisX->setMax(1.2 * seconds);
        axisX->setLabelFormat(timeLabelFormat(axisX->max(), axisX->tickCount()));
    }
}

void IperfTab::setProgressFor(double seconds)
{
    const int duration = durationSpin->value();
    // Cut to a whole percent and capped at 100, since a run can last longer than its set duration:
    // 3 of 10 seconds gives 30, and 12 of 10 gives 100.
    if (duration > 0)
        progressBar->setValue(std::min(int(seconds / duration * 100), 100));
}

void IperfTab::onPollTimer()
{
    if (!workerRef)
        return;
    // Picks the counter to show: received bytes for a download, sent bytes for an upload.
    const bool download = directionCombo->currentData().toBool();
    bool live = false;
    quint64 bytes = 0;
    workerRef->with([&](IperfWorker &w) {
        live = w.isRunning();
        if (live)
            bytes = download ? w.currentBytesReceived() : w.currentBytesSent();
    });
    // Without a running worker the tick draws nothing and leaves the baselines as they were.
    if (!live)
        return;

    const qint64 ms = elapsedTimer.elapsed();
    const double t = ms / 1000.0;
    // The first half second draws no point, but it still updates the baselines below, so the first
    // point drawn covers only the time since the previous tick. The check for a positive
    // difference prevents a division by zero.
    if (ms - lastElapsedMs > 0 && ms > 500) {
        // The counters are running totals, so the rate comes from the growth since the last tick:
        // 2,500,000 more bytes in 200 ms is 100 Mbits/sec. Converting before subtracting keeps a
        // counter that went down from wrapping round to a huge unsigned value.
        const double rate = (double(bytes) - double(lastBytes)) * 8
            / ((ms - lastElapsedMs) / 1000.0 * 1000000.0);
        series->append(t, rate);
        growAxes(t, rate);
        bandwidthLabel->setText(mbitText(rate));
        transferLabel->setText(QStringLiteral("Transfer: %1").arg(bandwidth::formatBytes(double(bytes))));
    }
    lastBytes = bytes;
    lastElapsedMs = ms;
    setProgressFor(t);
}

void IperfTab::onIntervalTotals(const QList<QPointF> &points)
{
    // A run without a result document has none: its live points stay.
    if (points.isEmpty())
        return;
    // In one step: appending point by point costs each time in proportion to the series.
    series->replace(points);
    double top = 0;
    for (const QPointF &p : points)
        top = std::max(top, p.y());
    growAxes(points.last().x(), top);
    setProgressFor(points.last().x());
}

void IperfTab::onTestFinished(double mbps, double totalBytes, double seconds, const QString &)
{
    // Stopped first so that no later tick overwrites the final figures. The form is not unlocked
    // here, because the thread is still winding down; that happens when it has finished.
    pollTimer->stop();
    statusLabel->setText(QStringLiteral("Completed"));
    statusLabel->setStyleSheet(QLatin1String(kDoneStyle));
    progressBar->setValue(100);
    bandwidthLabel->setText(mbitText(mbps));
    transferLabel->setText(QStringLiteral("Transfer: %1").arg(bandwidth::formatBytes(totalBytes)));
    durationLabel->setText(QStringLiteral("Duration: %1 sec").arg(seconds, 0, 'f', 2));
    emit statusMessage(QStringLiteral("iperf3 test completed: %1 Mbits/sec").arg(mbps, 0, 'f', 2));
}

void IperfTab::onTestError(const QString &message)
{
    // Bandwidth, transfer and progress keep their last live values, so the user can see how far
    // the run got.
    pollTimer->stop();
    statusLabel->setText(QStringLiteral("Error"));
    statusLabel->setStyleSheet(QLatin1String(kErrorStyle));
    appendLog(QStringLiteral("ERROR: %1").arg(message));
    emit statusMessage(QStringLiteral("iperf3 error: %1").arg(message));
}

// Called by the Stop button and by the destructor, and harmless without a test: it then only stops
// the timer and shows "Stopped". With one, it asks the worker to stop, then waits in short slices
// and repeats the request after each slice that ends with the thread still running.
void IperfTab::stopTest()
{
    pollTimer->stop();
    auto askToStop = [this] {
        if (workerRef)
            workerRef->with([](IperfWorker &w) { w.requestStop(); });
    };
    if (worker) {
        appendLog(QStringLiteral("Stopping test..."));
        askToStop();
    }
    bool ended = true;
    if (workerThread && workerThread->isRunning()) {
        // Ends the thread's event loop once runTest returns; it does not interrupt runTest. That
        // is the job of the stop request.
        workerThread->quit();
        QDeadlineTimer deadline(kStopWaitMs);
        // Each slice is 100 ms or whatever is left of the 5 seconds, if less. A wait that succeeds
        // leaves the loop at once, and the deadline is checked only after one that fails.
        while (!workerThread->wait(QDeadlineTimer(std::min<qint64>(kStopRetryMs,
                                                                   deadline.remainingTime())))) {
            if (deadline.hasExpired()) {
                ended = false;
                break;
            }
            askToStop();
        }
    }
    statusLabel->setStyleSheet(QLatin1String(kStoppedStyle));
    if (!ended) {
        // Never terminated: that would leave the library's state broken. Start comes back
        // when the thread has ended.
        statusLabel->setText(QStringLiteral("Stopping..."));
        return;
    }
    statusLabel->setText(QStringLiteral("Stopped"));
    // Unlocks the form without waiting for the queued finished handler, which runs only after
    // control returns to the event loop.
    setRunning(false);
}

void IperfTab::onHostEditChanged()
{
    emit hostChanged(hostEdit->text().trimmed());
}
