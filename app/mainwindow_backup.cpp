// Running-configuration backup: "show running-config" typed into the console, and what the
// console receives collected until the configuration has ended.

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

#include <utility>

namespace {

constexpr int kSavedMessageMs = 5000;

} // namespace

void MainWindow::warnLater(const QString &title, const QString &text)
{
    // A queued call runs from the event loop after the current function has returned, so the box
    // cannot hold up the receive road. The texts are captured as copies, and the call is dropped
    // if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, title, text] { Prompter::instance().warning(this, title, text); },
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
    // Asked again because the link may have dropped or a sequence may have started while the file
    // dialog was open.
    if (!readyForSwitch())
        return;

    // Built on the first backup only: repeating this block would add a second busy source and a
    // second set of connections.
    if (!configCaptureTimer) {
        configCaptureTimer = new QTimer(this);
        configCaptureTimer->setObjectName(QStringLiteral("configCaptureTimer"));
        configCaptureTimer->setSingleShot(true);
        // A coarse timer may end the wait up to 5 % early.
        configCaptureTimer->setTimerType(Qt::PreciseTimer);
        connect(configCaptureTimer, &QTimer::timeout, this, [this] {
            if (configCaptureActive)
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
    // Path, flag and empty buffer are in place before the first line is typed, so the reply is
    // captured from its start.
    configBackupPath = path;
    configCaptureActive = true;
    configCaptureBuffer.clear();
    tabWidget->setCurrentIndex(0);

    // Turns paging off, since a long configuration would otherwise stop at a pager prompt.
    sendCommand(QStringLiteral("terminal length 0"));
    QThread::msleep(ConfigCapture::LengthPauseMs);
    sendCommand(QStringLiteral("show running-config"));
    statusBar()->showMessage(ConfigCapture::capturingStatus());
    // Started here too, so a switch that never answers still ends the capture.
    configCaptureTimer->start(ConfigCapture::SilenceMs);
}

void MainWindow::captureConfigData(const QString &text)
{
    if (!configCaptureActive || text.isEmpty())
        return;
    configCaptureBuffer += text;
    // Silence counts from the last chunk: a long configuration at 9600 baud takes longer
    // than the whole wait.
    configCaptureTimer->start(ConfigCapture::SilenceMs);
    // Tests the whole buffer rather than the chunk, so an ending split over two reads is still
    // found.
    if (ConfigCapture::isComplete(configCaptureBuffer))
        finalizeConfigBackup();
}

void MainWindow::finalizeConfigBackup()
{
    // Cleared first: later chunks are ignored, the timeout and disconnect handlers find nothing to
    // do, and the runner is no longer held busy.
    configCaptureActive = false;
    if (configCaptureTimer)
        configCaptureTimer->stop();
    const QString path = std::exchange(configBackupPath, QString());
    const QString captured = std::exchange(configCaptureBuffer, QString());

    // Without any data no file is written.
    if (captured.isEmpty()) {
        statusBar()->clearMessage();
        warnLater(ConfigCapture::errorTitle(), ConfigCapture::noDataText());
        return;
    }
    // Either test is enough. A capture ended by silence or a disconnect still counts as complete
    // if its text passes one of them.
    const bool complete =
        ConfigCapture::isComplete(captured) || ConfigCapture::endsWithEnd(captured);
    QString content = ConfigCapture::header(QDateTime::currentDateTime());
    // The note goes between header and configuration, so a partial file says so itself.
    if (!complete)
        content += ConfigCapture::incompleteLine();
    content += captured;

    if (!ConfigCapture::writeFile(path, content.toUtf8())) {
        statusBar()->clearMessage();
        warnLater(ConfigCapture::errorTitle(), ConfigCapture::writeFailedText(path));
        return;
    }
    if (complete) {
        statusBar()->showMessage(ConfigCapture::savedStatus(path), kSavedMessageMs);
    } else {
        statusBar()->clearMessage();
        warnLater(ConfigCapture::incompleteTitle(), ConfigCapture::incompleteText(path));
    }
}
