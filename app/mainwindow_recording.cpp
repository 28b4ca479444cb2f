// Session recording and the saved terminal text. Both can hold running configurations with
// secrets, so the folder and the files are readable by their owner only.

#include "mainwindow.h"

#include "common/prompter.h"
#include "common/textfile.h"
#include "console/serialmanager.h"
#include "console/sessionlog.h"
#include "console/terminalwidget.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextStream>

namespace {

constexpr int kNoticeMs = 3000;
const QString kLogFilter = QStringLiteral("Log Files (*.log);;Text Files (*.txt);;All Files (*)");

} // namespace

// Besides naming the folder this creates it, and the path is returned even if that failed.
QString MainWindow::sessionLogDir() const
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/logs");
    // A folder that cannot be made shows up as a failing recording later.
    SessionLog::makePrivateFolder(dir);
    return dir;
}

// Builds a proposal only and creates no file. It relies on logDirectory having been set already.
QString MainWindow::generateSessionLogPath() const
{
    return logDirectory + QLatin1Char('/')
        + SessionLog::recordingFileName(serialManager->portName(),
                                        QDateTime::currentDateTime());
}

// Any running recording is ended first, so at most one file is open. If the new file then fails to
// open, the old recording stays ended and nothing is recorded.
void MainWindow::startSessionRecording(const QString &path)
{
    stopSessionRecording();

    recordingFile = new QFile(path);
    // Append keeps what an existing file holds: recording twice to one path gives two sessions in
    // it, each with its own start marker.
    if (!SessionLog::openPrivateFile(*recordingFile,
                                     QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        delete recordingFile;
        recordingFile = nullptr;
        Prompter::instance().warning(this, QStringLiteral("Recording Error"),
                                     QStringLiteral("Could not open file for session recording."));
        return;
    }
    // The stream keeps a plain pointer to the file, which therefore has to outlive it.
    recordingStream = new QTextStream(recordingFile);
    recordingStream->setEncoding(QStringConverter::Utf8);
    // Set only once file and stream both exist, since logToSession() writes on the strength of it.
    recording = true;
    *recordingStream << SessionLog::startMarker(QDateTime::currentDateTime());
    recordingStream->flush();
    statusBar()->showMessage(QStringLiteral("Session recording started: ") + path, kNoticeMs);
}

// May be called when nothing is recording: no end marker is written, and deleting a null pointer
// has no effect.
void MainWindow::stopSessionRecording()
{
    if (recording && recordingStream) {
        *recordingStream << SessionLog::endMarker(QDateTime::currentDateTime());
        recordingStream->flush();
    }
    // The stream goes before its file, because its destructor flushes to the device.
    delete recordingStream;
    recordingStream = nullptr;
    if (recordingFile)
        recordingFile->close();
    delete recordingFile;
    recordingFile = nullptr;
    recording = false;
}

void MainWindow::logToSession(const QString &text)
{
    if (!recording || !recordingStream)
        return;
    // The text may yield nothing to record, in which case the file is not touched.
    const QString lines = SessionLog::recordedLines(text, QDateTime::currentDateTime());
    if (lines.isEmpty())
        return;
    *recordingStream << lines;
    // Flushed after each piece, so a crash costs little of the log.
    recordingStream->flush();
}

void MainWindow::onToggleSessionRecording()
{
    if (recording) {
        stopSessionRecording();
        statusBar()->showMessage(QStringLiteral("Session recording stopped"), kNoticeMs);
        return;
    }
    // A cancelled dialog returns an empty path, and recording stays off.
    const QString path = Prompter::instance().getSaveFileName(
        this, QStringLiteral("Save Session Recording"), generateSessionLogPath(), kLogFilter);
    if (!path.isEmpty())
        startSessionRecording(path);
}

void MainWindow::onSaveSession()
{
    // The name carries the current time, so successive saves are not offered the same file by
    // default.
    const QString proposed = logDirectory + QLatin1Char('/')
        + SessionLog::savedSessionFileName(QDateTime::currentDateTime());
    const QString path = Prompter::instance().getSaveFileName(
        this, QStringLiteral("Save Session Log"), proposed, kLogFilter);
    if (path.isEmpty())
        return;

    // A new file is its owner's only; a failed write leaves an older file of that name whole.
    const bool saved = TextFile::write(path, terminal->toPlainText().toUtf8(), nullptr,
                                       TextFile::Access::OwnerOnly);
    if (saved)
        statusBar()->showMessage(QStringLiteral("Session saved to ") + path, kNoticeMs);
    else
        Prompter::instance().warning(this, QStringLiteral("Save Error"),
                                     QStringLiteral("Could not save session log."));
}
