/*
 * Builds the program's window around a serial console session and switches its controls as the
 * link opens and closes. The constructor creates the long-lived objects first, then the widgets
 * that hold them, then the signal wiring, and ends by putting everything into the disconnected
 * state. From then on user actions and serial signals arrive in slots, and
 * updateConnectionStatus() is the one place here that turns a link state into enabled controls and
 * badges. The tab pages are wired to each other and to the status bar while they are being built.
 * Closing the window saves first and then waits a bounded time; destruction closes the link while
 * the members are still whole.
 */
#include "mainwindow.h"

#include "mainwindow_form.h"

#include "common/pictures.h"

#include "bandwidth/iperftab.h"
#include "common/provisioningsettings.h"
#include "console/commandhistory.h"
#include "console/credentialstab.h"
#include "console/historykeys.h"
#include "console/serialmanager.h"
#include "console/terminalwidget.h"
#include "console/welcometab.h"
#include "netconf/netconftab.h"
#include "panel/switchpanelwidget.h"
#include "snmp/snmpmonitortab.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// In milliseconds, as QStatusBar::showMessage() takes it: a tab's message clears itself after five
// seconds unless a newer one replaces it sooner.
constexpr int kTabMessageMs = 5000;

// The three status-bar badges differ only in their background colour.
QString badgeStyle(const char *colour)
{
    // Gives a complete style sheet, so setting it replaces the former colour. For example,
    // "#198754" takes the place of %1 and yields "background-color: #198754;".
    return QStringLiteral("QLabel { color: white; background-color: %1; padding: 3px 8px; "
                          "border-radius: 3px; font-weight: bold; }")
        .arg(QLatin1String(colour));
}

// The icon is a theme name. Where the desktop theme lacks it, QIcon::fromTheme() gives an empty
// icon and the button shows its text alone. The parent owns the button.
QPushButton *makeButton(const QString &text, const char *icon, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(QIcon::fromTheme(QLatin1String(icon)), text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The order of the steps matters. setupUi() places the terminal, switch panel and credentials tab,
// so these must exist before it; setupConnections() needs the buttons setupUi() makes;
// refreshPorts() needs the port box. updateConnectionStatus() uses several buttons and actions
// without a null test, and those pointers start as null, so it has to stay behind every setup call
// that creates one.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    // Reading the port list and decoding the pictures wait on the system; they run beside
    // the building of the window, and refreshPorts() and the pages take their results.
    startupPortScan =
        std::async(std::launch::async, [] { return QSerialPortInfo::availablePorts(); });
    Pictures::prefetchStartPictures();

    ui = new Ui::MainWindow;
    serialManager = new SerialManager(this);
    serialManager->setObjectName(QStringLiteral("serialManager"));
    terminal = new TerminalWidget(this);
    terminal->setObjectName(QStringLiteral("terminal"));
    commandHistory = new CommandHistory(this, 100);
    commandHistory->setObjectName(QStringLiteral("commandHistory"));
    switchPanel = new SwitchPanelWidget(this);
    switchPanel->setObjectName(QStringLiteral("switchPanel"));
    credentialsTab = new CredentialsTab(this);
    // Before the tabs: the SNMP and NETCONF pages take their defaults from it.
    provisioningSettings = new ProvisioningSettings(this);
    provisioningSettings->setObjectName(QStringLiteral("provisioningSettings"));
    provisioningSettings->load();

    logDirectory = sessionLogDir();

    // Has to exist before setupSessionEngine(), which ties the queue processing to it.
    queueTimer = new QTimer(this);
    queueTimer->setObjectName(QStringLiteral("queueTimer"));

    // The form object's setupUi(), not the window's own method of the same name further down,
    // which builds the central widget and the tabs.
    ui->setupUi(this);

    setWindowTitle(QStringLiteral("Kestrune - Cisco Catalyst IE3300 Rugged Series"));
    setMinimumSize(1100, 700);
    resize(1300, 800);

    // The engine runs processCommandQueue on the timer's timeout.
    setupSessionEngine();
    setupTimelineRunner();

    setupUi();
    setupConnections();
    setupQuickCommands();
    setupMenuBar();
    setupStatusBar();
    setupSwitchPanel();
    setupCommandCompleter();
    refreshPorts();
    updateConnectionStatus(false);
}

// Closes the link by hand instead of leaving it to the child clean-up, then cuts each connection
// from a descendant to this window. Lambdas connected with the window as context are cut too;
// connections between two children stay.
MainWindow::~MainWindow()
{
    stopSessionRecording();
    // Runs onSerialDisconnected while every member still exists.
    if (serialManager->isConnected())
        serialManager->disconnect();
    // The children go after this body, while the window is half destroyed; a page may still
    // report on its way out (the NETCONF session reads its close-session reply then).
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // The form object was made without a parent, so nothing else frees it. The objects created
    // with a parent are left to Qt's child clean-up.
    delete ui;
}

// Starts the saves before the first wait, so that the writes can go on side by side while the
// window waits. The waits run one after another, so in the worst case their limits add up. The
// close itself is not refused here, whether or not a save finished in time.
void MainWindow::closeEvent(QCloseEvent *event)
{
    credentialsTab->saveSettings();
    // Saved here so that the store's bounded wait below covers it; the tab's own save when
    // it is destroyed then finds nothing new to write.
    auto *snmpTab = findChild<SnmpMonitorTab *>();
    // The window keeps no member pointer to this tab and looks it up by type. If it is not found,
    // both its save and its wait below are skipped.
    if (snmpTab)
        snmpTab->saveSettings();
    // The program may end right after this: give the password store a bounded moment.
    credentialsTab->waitForSave();
    // No save is started here for the provisioning settings; this gives work already under way
    // time to end.
    provisioningSettings->waitUntilIdle(CredentialsTab::kCloseWaitMs);
    if (snmpTab)
        snmpTab->waitForSave(CredentialsTab::kCloseWaitMs);
    QMainWindow::closeEvent(event);
}

// Builds the connection row, the tabs with the quick-command column beside them, and the wiring
// between pages. The quick-command column gets just its empty layout here.
void MainWindow::setupUi()
{
    auto *central = new QWidget(this);
    auto *mainLayout = new QVBoxLayout(central);

    auto *connectionRow = new QHBoxLayout;
    connectionRow->addWidget(new QLabel(QStringLiteral("Port:"), central));
    portCombo = new QComboBox(central);
    portCombo->setObjectName(QStringLiteral("portCombo"));
    portCombo->setMinimumWidth(200);
    portCombo->setToolTip(QStringLiteral("Select serial port"));
    setupPortCombo();
    connectionRow->addWidget(portCombo);
    refreshPortsButton =
        makeButton(QStringLiteral("Refresh"), "view-refresh", "refreshPortsButton", central);
    connectionRow->addWidget(refreshPortsButton);
    connectionRow->addSpacing(20);
    connectButton =
        makeButton(QStringLiteral("Connect"), "network-connect", "connectButton", central);
    // A border of its own makes the style sheet draw the whole button, so its colours,
    // the disabled grey included, are the ones that show (not the platform's shading).
    connectButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #4CAF50; color: white; padding: 5px 15px; "
        "border: 1px solid #3D8B40; border-radius: 3px; }"
        "QPushButton:pressed { background-color: #3D8B40; }"
        "QPushButton:disabled { background-color: #555; color: #888; border-color: #555; }"));
    connectionRow->addWidget(connectButton);
    disconnectButton = makeButton(QStringLiteral("Disconnect"), "network-disconnect",
                                  "disconnectButton", central);
    disconnectButton->setEnabled(false);
    connectionRow->addWidget(disconnectButton);
    breakButton = makeButton(QStringLiteral("Break"), "process-stop", "breakButton", central);
    breakButton->setToolTip(QStringLiteral(
        "Send serial break signal (Ctrl+Shift+B)\n"
        "Interrupts hung sessions and aborts command queues"));
    breakButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #E67E22; color: white; padding: 5px 10px; "
        "border: 1px solid #B9651B; border-radius: 3px; }"
        "QPushButton:pressed { background-color: #B9651B; }"
        "QPushButton:disabled { background-color: #555; color: #888; border-color: #555; }"));
    breakButton->setEnabled(false);
    connectionRow->addWidget(breakButton);
    settingsButton = makeButton(QStringLiteral("Settings..."), "preferences-system",
                                "settingsButton", central);
    connectionRow->addWidget(settingsButton);
    connectionRow->addStretch();
    mainLayout->addLayout(connectionRow);

    auto *splitter = new QSplitter(Qt::Horizontal, central);

    tabWidget = new QTabWidget(splitter);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setTabPosition(QTabWidget::North);

    auto *welcomeTab = new WelcomeTab(tabWidget);

    auto *terminalPage = new QWidget(tabWidget);
    terminalPage->setObjectName(QStringLiteral("terminalPage"));
    auto *terminalLayout = new QVBoxLayout(terminalPage);
    terminalLayout->setContentsMargins(0, 0, 0, 0);
    // The terminal was created with the window as parent; the layout moves it under terminalPage,
    // which owns it from here on. addTab() does the same for the pages below.
    terminalLayout->addWidget(terminal);
    auto *inputRow = new QHBoxLayout;
    commandInput = new QLineEdit(terminalPage);
    commandInput->setObjectName(QStringLiteral("commandInput"));
    commandInput->setPlaceholderText(
        QStringLiteral("Enter command (press Enter to send, Up/Down for history)"));
    commandInput->setFont(QFont(QStringLiteral("Monospace"), 10));
    inputRow->addWidget(commandInput);
    sendButton = makeButton(QStringLiteral("Send"), "mail-send", "sendButton", terminalPage);
    inputRow->addWidget(sendButton);
    clearButton = makeButton(QStringLiteral("Clear"), "edit-clear", "clearButton", terminalPage);
    inputRow->addWidget(clearButton);
    terminalLayout->addLayout(inputRow);

    // These three are locals, so the connections that need them are made at the end of this method
    // and not in setupConnections().
    auto *snmpTab = new SnmpMonitorTab(this);
    auto *netconfTab = new NetconfTab(this);
    auto *iperfTab = new IperfTab(this);

    // The order of the addTab() calls is a contract: Welcome is 0, Terminal 1 and Serial 2.
    // onViewTerminal(), onViewSwitchPanel() and updateConnectionStatus() use 1 and 2 as plain
    // numbers, so a page inserted before them would make those open or disable the wrong tab.
    tabWidget->addTab(welcomeTab, QIcon::fromTheme(QStringLiteral("go-home")),
                      QStringLiteral("Welcome"));
    tabWidget->addTab(terminalPage, QIcon::fromTheme(QStringLiteral("utilities-terminal")),
                      QStringLiteral("Terminal"));
    tabWidget->addTab(switchPanel, QIcon::fromTheme(QStringLiteral("network-wired")),
                      QStringLiteral("Serial"));
    tabWidget->addTab(snmpTab, QIcon::fromTheme(QStringLiteral("utilities-system-monitor")),
                      QStringLiteral("SNMP"));
    tabWidget->addTab(netconfTab, QIcon::fromTheme(QStringLiteral("network-server")),
                      QStringLiteral("NETCONF"));
    tabWidget->addTab(iperfTab, QIcon::fromTheme(QStringLiteral("network-transmit-receive")),
                      QStringLiteral("Bandwidth Test"));
    tabWidget->addTab(credentialsTab, QIcon::fromTheme(QStringLiteral("dialog-password")),
                      QStringLiteral("Credentials"));
    tabWidget->setCurrentIndex(0);

    auto *quickGroup = new QGroupBox(QStringLiteral("Quick Commands"), splitter);
    quickGroup->setObjectName(QStringLiteral("quickCommandsGroup"));
    quickGroup->setMaximumWidth(200);
    // As wide as it may be: its labels are fitted to it, and must not make it narrower.
    quickGroup->setMinimumWidth(200);
    quickCommandsLayout = new QVBoxLayout(quickGroup);

    splitter->addWidget(tabWidget);
    splitter->addWidget(quickGroup);
    // Index 0 is the tabs and index 1 the quick commands, after the order of the two addWidget()
    // calls. The quick-command column is held at 200 pixels, so a wider window gives its extra
    // width to the tabs.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    mainLayout->addWidget(splitter);

    setCentralWidget(central);

    // Shown in the temporary area of the status bar, which does not cover the badges added as
    // permanent widgets.
    connect(snmpTab, &SnmpMonitorTab::statusMessage, this,
            [this](const QString &text) { statusBar()->showMessage(text, kTabMessageMs); });
    // Queued, as every offer that opens a box: the tabs ask from inside their socket, timer
    // and process handlers, and Qt does not run a timer again while its handler waits on a
    // box, so the SNMP client's re-sends and time-outs would stop behind the box.
    connect(snmpTab, &SnmpMonitorTab::snmpSetupRequested, this,
            &MainWindow::onSnmpSetupRequested, Qt::QueuedConnection);
    connect(netconfTab, &NetconfTab::statusMessage, this,
            [this](const QString &text) { statusBar()->showMessage(text, kTabMessageMs); });
    connect(netconfTab, &NetconfTab::netconfSetupRequested, this,
            &MainWindow::onNetconfSetupRequested, Qt::QueuedConnection);
    // The equality tests keep the two address fields from echoing each other's change.
    connect(snmpTab, &SnmpMonitorTab::hostChanged, netconfTab,
            [netconfTab](const QString &host) {
                // Traced for a change from A to B in the SNMP tab: the NETCONF tab still has A and
                // is set to B; if it then reports B, the handler below finds the SNMP tab at B
                // already and stops. This relies on getHost() returning the new value by the time
                // hostChanged is emitted.
                if (netconfTab->getHost() != host)
                    netconfTab->setHost(host);
            });
    connect(netconfTab, &NetconfTab::hostChanged, snmpTab, [snmpTab](const QString &host) {
        if (snmpTab->getHost() != host)
            snmpTab->setHost(host);
    });
    connect(iperfTab, &IperfTab::statusMessage, this,
            [this](const QString &text) { statusBar()->showMessage(text, kTabMessageMs); });
}

// Runs after setupUi(), since connect() fails on a null sender or receiver.
void MainWindow::setupConnections()
{
    connect(connectButton, &QPushButton::clicked, this, &MainWindow::onConnectClicked);
    connect(disconnectButton, &QPushButton::clicked, this, &MainWindow::onDisconnectClicked);
    connect(breakButton, &QPushButton::clicked, this, &MainWindow::onSendBreak);
    connect(settingsButton, &QPushButton::clicked, this,
            &MainWindow::onConnectionSettingsClicked);
    connect(refreshPortsButton, &QPushButton::clicked, this, &MainWindow::refreshPorts);
    connect(serialManager, &SerialManager::connected, this, &MainWindow::onSerialConnected);
    connect(serialManager, &SerialManager::disconnected, this, &MainWindow::onSerialDisconnected);
    connect(serialManager, &SerialManager::errorOccurred, this, &MainWindow::onSerialError);
    connect(serialManager, &SerialManager::dataReceived, this, &MainWindow::onDataReceived);
    connect(sendButton, &QPushButton::clicked, this, &MainWindow::onSendCommand);
    // Enter and the Send button share one slot, so a change to sending reaches both.
    connect(commandInput, &QLineEdit::returnPressed, this, &MainWindow::onSendCommand);
    connect(clearButton, &QPushButton::clicked, this, &MainWindow::onClearTerminal);
    // textEdited comes from the user's typing and not from setText(), so a line that code puts
    // into the field leaves the history position alone. The direct connection resets the position
    // before the next key is handled.
    connect(commandInput, &QLineEdit::textEdited, commandHistory, &CommandHistory::resetIndex,
            Qt::DirectConnection);
    new HistoryKeys(commandInput, commandHistory);
    connect(credentialsTab, &CredentialsTab::loginRequested, this,
            &MainWindow::onLoginRequested);
    connect(credentialsTab, &CredentialsTab::enableRequested, this,
            &MainWindow::onEnableRequested);
}

void MainWindow::setupStatusBar()
{
    serialParamsLabel = new QLabel(QStringLiteral(" 9600 8N1 "), this);
    serialParamsLabel->setObjectName(QStringLiteral("serialParamsLabel"));
    serialParamsLabel->setStyleSheet(badgeStyle("#0D6EFD"));

    portLabel = new QLabel(this);
    portLabel->setObjectName(QStringLiteral("portLabel"));
    portLabel->setTextFormat(Qt::PlainText);   // a typed device path
    portLabel->setStyleSheet(badgeStyle("#6C757D"));
    portLabel->hide();

    // Text and colour repeat the disconnected branch of updateConnectionStatus(); change them
    // together.
    connectionStateLabel = new QLabel(QStringLiteral(" \u25CF Disconnected "), this);
    connectionStateLabel->setObjectName(QStringLiteral("connectionStateLabel"));
    connectionStateLabel->setStyleSheet(badgeStyle("#DC3545"));

    statusBar()->addPermanentWidget(serialParamsLabel);
    statusBar()->addPermanentWidget(portLabel);
    statusBar()->addPermanentWidget(connectionStateLabel);
    // The item rule removes the frame that some styles draw around each widget in the bar.
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { border-top: 1px solid palette(mid); }"
                                              "QStatusBar::item { border: none; }"));
}

void MainWindow::setupSwitchPanel()
{
    connect(switchPanel, &SwitchPanelWidget::portClicked, this, &MainWindow::onPortClicked);
    connect(switchPanel, &SwitchPanelWidget::portDoubleClicked, this,
            &MainWindow::onPortDoubleClicked);
    connect(switchPanel, &SwitchPanelWidget::settingsRequested, this,
            &MainWindow::onSwitchSettings);
    connect(switchPanel, &SwitchPanelWidget::refreshRequested, this,
            &MainWindow::onRefreshSwitchInfo);
    switchPanel->setPollingEnabled(false);
}

// Called with the new link state; it changes controls and badges but does not open or close the
// link. The web button needs three things at once: with a link and the web server on but an empty
// switchIp, it stays disabled.
void MainWindow::updateConnectionStatus(bool connected)
{
    connectButton->setEnabled(!connected);
    disconnectButton->setEnabled(connected);
    breakButton->setEnabled(connected);
    portCombo->setEnabled(!connected);
    refreshPortsButton->setEnabled(!connected);
    commandInput->setEnabled(connected);
    sendButton->setEnabled(connected);
    // Tab 2 is the switch panel, which can be opened only while the link is up.
    if (tabWidget)
        tabWidget->setTabEnabled(2, connected);
    for (QPushButton *button : std::as_const(quickCommandButtons))
        button->setEnabled(connected);
    // From here to the factory reset action, apart from the web button, the pointers are used
    // without a null test.
    setCredentialsButton->setEnabled(connected);
    managementIpButton->setEnabled(connected);
    refreshPortStatusAction->setEnabled(connected);
    // While hidden the web button keeps whatever the web-server state gave it.
    if (webUiButton && !webUiButton->isHidden())
        webUiButton->setEnabled(connected && webServerEnabled && !switchIp.isEmpty());
    applyOemButton->setEnabled(connected);
    applyOemAction->setEnabled(connected);
    factoryResetButton->setEnabled(connected);
    factoryResetAction->setEnabled(connected);

    if (switchPanel) {
        // Off in both states: a new connection alone does not start polling or allow a refresh.
        // Code that turns them on must do so after this call, or it is undone.
        switchPanel->setPollingEnabled(false);
        switchPanel->setRefreshEnabled(false);
    }

    if (!connectionStateLabel || !portLabel)
        return;
    // The port name is read at this moment, so the serial manager must already know its port when
    // this is called with true.
    if (connected) {
        connectionStateLabel->setText(QStringLiteral(" \u25CF Connected "));
        connectionStateLabel->setStyleSheet(badgeStyle("#198754"));
        portLabel->setText(QStringLiteral(" %1 ").arg(serialManager->portName()));
        portLabel->show();
    } else {
        connectionStateLabel->setText(QStringLiteral(" \u25CF Disconnected "));
        connectionStateLabel->setStyleSheet(badgeStyle("#DC3545"));
        portLabel->clear();
        portLabel->hide();
    }
}

// Changes no control itself: closing the link leads to onSerialDisconnected() through the
// disconnected signal.
void MainWindow::onDisconnectClicked()
{
    serialManager->disconnect();
}

// Both steps belong together. If the screen is cleared while received text is red, the text that
// follows would still come out red without the reset.
void MainWindow::onClearTerminal()
{
    terminal->clear();
    // The colour state of received text lives where the engine renders it.
    sessionEngine->resetDisplayAttributes();
}

void MainWindow::onViewTerminal()
{
    if (tabWidget)
        tabWidget->setCurrentIndex(1);
}

void MainWindow::onViewSwitchPanel()
{
    if (tabWidget)
        tabWidget->setCurrentIndex(2);
}
