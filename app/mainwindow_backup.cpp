// Running-configuration backup: "show running-config" typed into the console, and what the
// console receives collected until the configuration has ended, the switch refused the
// command, or only log messages came for the silence's length.

#include "mainwindow.h"

#include "common/prompter.h"
#include "console/configcapture.h"
#include "console/serialmanager.h"
#include "console/timelinerunner.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kSavedMessageMs = 5000;

} // namespace

void MainWindow::boxLater(LaterBox kind, const QString &title, const QString &text)
{
    QMetaObject::invokeMethod(
        this,
        [this, kind, title, text] {
            switch (kind) {
            case LaterBox::Information:
                Prompter::instance().information(this, title, text);
                break;
            case LaterBox::Warning:
                Prompter::instance().warning(this, title, text);
                break;
            case LaterBox::Critical:
                Prompter::instance().critical(this, title, text);
                break;
            }
        },
        Qt::QueuedConnection);
}

void MainWindow::onBackupConfig()
{
    if (!readyForSwitch())
        return;
    const QString path = Prompter::instance().getSaveFileName(
        this, ConfigCapture::dialogTitle(),
        ConfigCapture::proposedPath(QDir::homePath(), QDateTime::currentDateTime()),
        ConfigCapture::fileFilter());
    if (path.isEmpty())
        return;
    if (!readyForSwitch())
        return;

    if (!configCaptureTimer) {
        configCaptureTimer = new QTimer(this);
        configCaptureTimer->setObjectName(QStringLiteral("configCaptureTimer"));
        configCaptureTimer->setSingleShot(true);
        // A coarse timer may end the wait up to 5 % early.
        configCaptureTimer->setTimerType(Qt::PreciseTimer);
        connect(configCaptureTimer, &QTimer::timeout, this, [this] {
            if (!configCaptureActive)
                return;
            // Lines meanwhile may have moved the end of the silence on.
            if (configCaptureClock.elapsed() < configCaptureProgress.silenceEndsAt())
                armCaptureSilence();
            else
                finalizeConfigBackup();
        });
        // A running capture is a command sequence: nothing else may type meanwhile.
        timelineRunner->addBusySource([this] { return configCaptureActive; });
        // What a later connection prints does not belong in this backup.
        connect(serialManager, &SerialManager::disconnected, this, [this] {
            if (configCaptureActive)
                finalizeConfigBackup();
        });
    }
    configBackupPath = path;
    configCaptureActive = true;
    configCaptureBuffer.clear();
    configCaptureClock.start();
    configCaptureProgress.start(configCaptureClock.elapsed());
    tabWidget->setCurrentIndex(0);

    sendCommand(QStringLiteral("terminal length 0"));
    QThread::msleep(ConfigCapture::LengthPauseMs);
    sendCommand(QStringLiteral("show running-config"));
    statusBar()->showMessage(ConfigCapture::capturingStatus());
    armCaptureSilence();
}

void MainWindow::armCaptureSilence()
{
    const qint64 left = configCaptureProgress.silenceEndsAt() - configCaptureClock.elapsed();
    configCaptureTimer->start(int(std::clamp<qint64>(left, 0, ConfigCapture::SilenceMs)));
}

void MainWindow::captureConfigData(const QString &text)
{
    if (!configCaptureActive || text.isEmpty())
        return;
    // Silence counts from the last line that is not a log message: a long configuration at
    // 9600 baud takes longer than the whole wait, and a chatty console must not keep a
    // capture going that the switch has ended.
    switch (configCaptureProgress.feed(configCaptureBuffer, text, configCaptureClock.elapsed())) {
    case ConfigCapture::Progress::Event::Refused:
        refuseConfigBackup(configCaptureProgress.refusal());
        return;
    case ConfigCapture::Progress::Event::Complete:
        finalizeConfigBackup();
        return;
    case ConfigCapture::Progress::Event::None:
        break;
    }
    armCaptureSilence();
}

void MainWindow::refuseConfigBackup(const QString &switchLine)
{
    configCaptureActive = false;
    configCaptureTimer->stop();
    configBackupPath.clear();
    configCaptureBuffer.clear();
    statusBar()->clearMessage();
    // This runs inside the receive road.
    boxLater(LaterBox::Critical, ConfigCapture::refusedTitle(),
             ConfigCapture::refusedText(switchLine));
}

void MainWindow::finalizeConfigBackup()
{
    configCaptureActive = false;
    if (configCaptureTimer)
        configCaptureTimer->stop();
    const QString path = std::exchange(configBackupPath, QString());
    const QString captured = configCaptureProgress.text(configCaptureBuffer);
    configCaptureBuffer.clear();

    // Until the switch began the configuration, what came is no part of one.
    if (!configCaptureProgress.hasBegun() || captured.isEmpty()) {
        statusBar()->clearMessage();
        boxLater(LaterBox::Warning, ConfigCapture::errorTitle(), ConfigCapture::noDataText());
        return;
    }
    const bool complete =
        ConfigCapture::isComplete(captured) || ConfigCapture::endsWithEnd(captured);
    QString content = ConfigCapture::header(QDateTime::currentDateTime());
    if (!complete)
        content += ConfigCapture::incompleteLine();
    content += captured;

    QString notPrivate;
    if (!ConfigCapture::writeFile(path, content.toUtf8(), nullptr, &notPrivate)) {
        statusBar()->clearMessage();
        boxLater(LaterBox::Warning, ConfigCapture::errorTitle(),
                 ConfigCapture::writeFailedText(path));
        return;
    }
    if (complete) {
        statusBar()->showMessage(ConfigCapture::savedStatus(path, notPrivate), kSavedMessageMs);
    } else {
        statusBar()->clearMessage();
        boxLater(LaterBox::Warning, ConfigCapture::incompleteTitle(),
                 ConfigCapture::incompleteText(path));
    }
}
