// The console session: the window's side of the session engine. The engine keeps the rules
// and the per-connection state; these members wire it to the terminal, the recording, the
// status bar, the message boxes and the parsers.

#include "mainwindow.h"

#include "console/commandhistory.h"
#include "console/credentialstab.h"
#include "common/prompter.h"
#include "common/provisioningsettings.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/terminalwidget.h"

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

const QColor kEchoColour(100, 200, 255);
const QColor kNoticeColour(255, 165, 0);

void warnNotConnected(QWidget *parent)
{
    Prompter::instance().warning(parent, QStringLiteral("Not Connected"),
                                 QStringLiteral("Please connect to a serial port first."));
}

} // namespace

void MainWindow::setupSessionEngine()
{
    sessionEngine = new SessionEngine(serialManager, queueTimer, this);
    sessionEngine->setObjectName(QStringLiteral("sessionEngine"));
    sessionEngine->setCredentialsProvider([this] {
        return SessionCredentials{ credentialsTab->username(), credentialsTab->password(),
                                   credentialsTab->enablePassword() };
    });
    // The workflows type these, defaults too, and the switch prints them back.
    sessionEngine->addSecretSource([this] { return provisioningSettings->knownSecrets(); });

    // Masked text only. The recording keeps what the terminal shows, so both are masked
    // after the same cleaning.
    connect(sessionEngine, &SessionEngine::displayed, this,
            [this](const QList<AnsiTextRun> &runs) {
                terminal->appendRuns(runs);
                QString text;
                for (const AnsiTextRun &run : runs)
                    text += run.text;
                logToSession(text);
            });
    connect(sessionEngine, &SessionEngine::echoed, this,
            [this](const QString &text) { terminal->appendText(text, kEchoColour); });
    connect(sessionEngine, &SessionEngine::notice, this,
            [this](const QString &text) { terminal->appendText(text, kNoticeColour); });
    connect(sessionEngine, &SessionEngine::statusMessage, this,
            [this](const QString &text, int ms) { statusBar()->showMessage(text, ms); });
    connect(sessionEngine, &SessionEngine::notConnected, this,
            [this] { warnNotConnected(this); });
    // Queued: the box's own event loop must not run inside the engine's receive step.
    connect(
        sessionEngine, &SessionEngine::authenticationFailed, this,
        [this] {
            Prompter::instance().warning(this, SessionEngine::authFailedTitle(),
                                         SessionEngine::authFailedText());
        },
        Qt::QueuedConnection);
    connect(sessionEngine, &SessionEngine::responseReady, this, &MainWindow::parseSerialOutput);
}

void MainWindow::processReceivedText(const QString &text)
{
    // The backup takes the text before masking: a file holding "********" for the
    // communities would restore them wrong.
    captureConfigData(text);
    sessionEngine->receive(text);
}

void MainWindow::onSendCommand()
{
    const QString text = commandInput->text();
    if (text.isEmpty()) {
        sessionEngine->sendEmptyLine();
        return;
    }
    sessionEngine->sendCommand(text);
    commandHistory->addCommand(text);
    commandInput->clear();
}

void MainWindow::onQuickCommand()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    sessionEngine->sendCommand(button->property("command").toString());
}

void MainWindow::onSendBreak()
{
    sessionEngine->sendBreak();
}

void MainWindow::onLoginRequested()
{
    if (!serialManager->isConnected()) {
        warnNotConnected(this);
        return;
    }
    if (credentialsTab->username().isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Missing Credentials"),
                                     QStringLiteral("Please enter a username."));
        return;
    }
    tabWidget->setCurrentIndex(1);
    sessionEngine->sendLogin();
}

void MainWindow::onEnableRequested()
{
    if (!serialManager->isConnected()) {
        warnNotConnected(this);
        return;
    }
    tabWidget->setCurrentIndex(1);
    sessionEngine->sendEnable();
}

void MainWindow::sendCommand(const QString &line)
{
    sessionEngine->sendCommand(line);
}

void MainWindow::sendRawLine(const QString &line)
{
    sessionEngine->sendRawLine(line);
}

void MainWindow::processCommandQueue()
{
    sessionEngine->processCommandQueue();
}

void MainWindow::clearCommandQueue()
{
    sessionEngine->clearCommandQueue();
}

void MainWindow::enqueueCommands(const QList<QPair<QString, bool>> &lines,
                                 std::function<void()> completion)
{
    sessionEngine->enqueueCommands(lines, std::move(completion));
}

void MainWindow::startCommandSequence(const QList<QueuedCmd> &commands, const QString &password,
                                      std::function<void()> completion)
{
    sessionEngine->startSequence(commands, password, std::move(completion));
}
