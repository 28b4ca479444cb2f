// Port list, connecting, line parameters, profiles, the serial link's signals and the first
// steps of the receive road (decoding and recording).

#include "mainwindow.h"

#include "console/connectiondialog.h"
#include "console/deviceconfig.h"
#include "console/lineparameters.h"
#include "console/portaccess.h"
#include "common/prompter.h"
#include "console/serialmanager.h"
#include "console/terminalwidget.h"
#include "console/timelinerunner.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QSerialPortInfo>
#include <QStatusBar>

#include <utility>

namespace {

constexpr int kNoticeMs = 3000;
constexpr int kGroupCheckMs = 1000;

const QString kProfileFilter = QStringLiteral("Profile Files (*.ie3300);;All Files (*)");

QString lineStatusText(const SerialManager *link)
{
    return LineParameters::statusText(link->baudRate(), link->dataBits(), link->parityString(),
                                      link->stopBits());
}

} // namespace

void MainWindow::setupPortCombo()
{
    // The system's list has no pseudo-terminals or by-id links, so a path can be typed.
    portCombo->setEditable(true);
    portCombo->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would silently turn a typed path into a longer listed one.
    portCombo->setCompleter(nullptr);
    connect(portCombo->lineEdit(), &QLineEdit::returnPressed, this, &MainWindow::addTypedPort);
}

void MainWindow::addTypedPort()
{
    const QString path = portCombo->currentText().trimmed();
    if (path.isEmpty())
        return;
    int index = portCombo->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        portCombo->addItem(path, path);
        index = portCombo->count() - 1;
    }
    portCombo->setCurrentIndex(index);
}

void MainWindow::refreshPorts()
{
    portCombo->clear();
    const QList<QSerialPortInfo> ports = startupPortScan.valid()
        ? startupPortScan.get() : QSerialPortInfo::availablePorts();
    const QList<PortAccess::PortEntry> entries = PortAccess::portEntries(ports);
    for (const PortAccess::PortEntry &entry : entries)
        portCombo->addItem(entry.text, entry.name);
}

void MainWindow::onConnectClicked()
{
    QStringList texts, names;
    for (int i = 0; i < portCombo->count(); ++i) {
        texts.append(portCombo->itemText(i));
        names.append(portCombo->itemData(i).toString());
    }
    const QString port = PortAccess::chosenPort(portCombo->currentText(),
                                                portCombo->currentIndex(), texts, names);
    if (port.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Connection Error"),
                                     QStringLiteral("Please select a valid serial port."));
        return;
    }

    serialManager->setPortName(port);
    if (serialManager->connect())
        return;   // the link's connected signal does the rest
    // The link's own report of the failed open comes first, then the diagnosis.
    showSerialErrorBox();

    // Root needs no group: the check would only cost its wait.
    const bool asRoot = PortAccess::runsAsRoot();
    const bool inDialout =
        !asRoot && PortAccess::listsDialout(PortAccess::userGroupsOutput(kGroupCheckMs));
    Prompter::instance().critical(this, QStringLiteral("Connection Failed"),
                                  PortAccess::failedOpenText(serialManager->lastError(),
                                                             inDialout, asRoot));
}

void MainWindow::onConnectionSettingsClicked()
{
    ConnectionDialog dialog(serialManager, this);
    dialog.exec();
    serialParamsLabel->setText(lineStatusText(serialManager));
}

void MainWindow::onSaveProfile()
{
    const QString path = Prompter::instance().getSaveFileName(
        this, QStringLiteral("Save Connection Profile"),
        QDir::homePath() + QStringLiteral("/ie3300_profile.ie3300"), kProfileFilter);
    if (path.isEmpty())
        return;

    DeviceConfig config;
    config.portName = serialManager->portName();
    config.baudRate = serialManager->baudRate();
    config.dataBits = serialManager->dataBits();
    config.parity = serialManager->parity();
    config.stopBits = serialManager->stopBits();
    config.flowControl = serialManager->flowControl();
    if (config.save(path))
        statusBar()->showMessage(QStringLiteral("Profile saved: ") + path, kNoticeMs);
    else
        Prompter::instance().warning(this, QStringLiteral("Save Error"),
                                     QStringLiteral("Could not save profile."));
}

void MainWindow::onLoadProfile()
{
    const QString path = Prompter::instance().getOpenFileName(
        this, QStringLiteral("Load Connection Profile"), QDir::homePath(), kProfileFilter);
    if (path.isEmpty())
        return;

    DeviceConfig config;
    QList<DeviceConfig::IgnoredValue> ignored;
    if (!config.load(path, &ignored)) {
        Prompter::instance().warning(this, QStringLiteral("Load Error"),
                                     QStringLiteral("Could not load profile."));
        return;
    }

    // Only values the serial library knows reach the port; load() has replaced the others.
    serialManager->setPortName(config.portName);
    serialManager->setBaudRate(config.baudRate);
    serialManager->setDataBits(QSerialPort::DataBits(config.dataBits));
    serialManager->setParity(QSerialPort::Parity(config.parity));
    serialManager->setStopBits(QSerialPort::StopBits(config.stopBits));
    serialManager->setFlowControl(QSerialPort::FlowControl(config.flowControl));
    const int index = portCombo->findData(config.portName);
    if (index >= 0)
        portCombo->setCurrentIndex(index);
    serialParamsLabel->setText(lineStatusText(serialManager));
    statusBar()->showMessage(QStringLiteral("Profile loaded: ") + path, kNoticeMs);

    if (!ignored.isEmpty())
        Prompter::instance().warning(this, QStringLiteral("Profile Values Ignored"),
                                     DeviceConfig::ignoredValuesText(ignored));
}

void MainWindow::onSerialConnected()
{
    receiveDecoder = QStringDecoder(QStringDecoder::Utf8);
    updateConnectionStatus(true);
    terminal->appendText(
        QStringLiteral("\n=== Connected to %1 ===\n").arg(serialManager->portName()),
        QColor(Qt::green));
    if (!recording)
        startSessionRecording(generateSessionLogPath());
    // Makes the switch print its prompt.
    serialManager->write("\r\n");
}

void MainWindow::onSerialDisconnected()
{
    // Timed lines still to come (a refresh, a workflow) would meet a closed port, or a later
    // connection: the runner holds them all.
    timelineRunner->connectionLost();
    // Held-back text belongs to the session: into the terminal and the recording before the
    // recording ends.
    sessionEngine->flushHeldBack();
    if (recording)
        stopSessionRecording();
    // Login flags, "terminal length 0", the queue, the buffers: all of the connection.
    sessionEngine->reset();
    dropEditorSecrets();
    updateConnectionStatus(false);
    terminal->appendText(QStringLiteral("\n=== Disconnected ===\n"), QColor(Qt::red));
}

void MainWindow::onSerialError(const QString &message)
{
    terminal->appendText(QStringLiteral("\n=== Error: %1 ===\n").arg(message), QColor(Qt::red));
    // A burst of errors (a failing adapter) would otherwise stack one box on another.
    if (serialErrorBoxOpen || serialErrorBoxDue)
        return;
    serialErrorBoxDue = true;
    serialErrorBoxText = message;
    // Queued: the link reports from inside its port's and its timers' handlers, and a timer
    // does not run again while its handler waits on a box.
    QMetaObject::invokeMethod(this, &MainWindow::showSerialErrorBox, Qt::QueuedConnection);
}

void MainWindow::showSerialErrorBox()
{
    if (!std::exchange(serialErrorBoxDue, false))
        return;
    serialErrorBoxOpen = true;
    Prompter::instance().warning(this, QStringLiteral("Serial Error"), serialErrorBoxText);
    serialErrorBoxOpen = false;
}

void MainWindow::onDataReceived(const QByteArray &data)
{
    const QString text = receiveDecoder.decode(data);
    // Secrets are masked first; the terminal and the recording get the masked text.
    processReceivedText(text);
}
