// Menu bar, quick-command panel, command completion and the dialog launchers.

#include "mainwindow.h"

#include "commandlists.h"
#include "common/prompter.h"
#include "common/provisioningsettings.h"
#include "editors/snmpconfigdialog.h"
#include "editors/acleditordialog.h"
#include "editors/dot1xdialog.h"
#include "editors/portsecuritydialog.h"
#include "editors/spanningtreedialog.h"
#include "editors/syslogviewerdialog.h"
#include "editors/vlaneditordialog.h"
#include "fittedlabels.h"

#include "configmgmt/configdiffdialog.h"
#include "configmgmt/configtemplatesdialog.h"
#include "configmgmt/firmwareupdatedialog.h"

#include <QAction>
#include <QCompleter>
#include <QEventLoop>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Vertical padding small enough that the column of 22 buttons fits the window's smallest
// height: a squeezed button cuts its label's descenders off.
const char *const kQuickCommandStyle = "QPushButton { text-align: left; padding: 2px 5px; }";

// The colours are fixed here, so the platform's own greyed look no longer shows through. Without
// the ":disabled" rule a button waiting for its moment would look ready to press, and the action
// buttons are all created disabled.
const char *const kBlueActionStyle =
    "QPushButton { text-align: left; padding: 2px 5px; background-color: #1a5276; color: white; "
    "font-weight: bold; border-radius: 3px; } QPushButton:hover { background-color: #2471a3; } "
    "QPushButton:disabled { background-color: #555; color: #888; }";

// Same metrics as the blue style, so both kinds line up in one column; only the colours differ.
// Red marks the one action that erases the switch's startup configuration.
const char *const kRedActionStyle =
    "QPushButton { text-align: left; padding: 2px 5px; background-color: #922B21; color: white; "
    "font-weight: bold; border-radius: 3px; } QPushButton:hover { background-color: #C0392B; } "
    "QPushButton:disabled { background-color: #555; color: #888; }";

// The platform's key for a standard action; some platforms bind none for Quit, and the
// menu should still offer the usual Linux key then.
QKeySequence standardKey(QKeySequence::StandardKey key, const QString &fallback)
{
    // The list can hold several bindings with the platform's preferred one first, so only that one
    // is used. Where Quit has no binding the list is empty and "Ctrl+Q" is parsed instead; calling
    // first() on an empty list is not allowed, hence the test.
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    return bound.isEmpty() ? QKeySequence(fallback) : bound.first();
}

} // namespace

// Fills the side panel from top to bottom: one button per quick command, then the action buttons,
// then a stretch. quickCommandsLayout must already be installed on its group widget, because the
// buttons take that widget as their parent.
void MainWindow::setupQuickCommands()
{
    quickCommands = quickCommandLines();
    quickCommandsLayout->setSpacing(4);
    // Made inside the group they are shown in: a styled button moved there later would be
    // styled over again.
    QWidget *group = quickCommandsLayout->parentWidget();
    // as_const keeps the range-for from detaching the implicitly shared list, which would copy it
    // for nothing.
    for (const QString &line : std::as_const(quickCommands)) {
        auto *button = new QPushButton(line, group);
        button->setStyleSheet(QLatin1String(kQuickCommandStyle));
        // All quick buttons share one slot, so each carries its own line as a dynamic property
        // that can be read from the sender. The command is thereby independent of the label shown
        // on the button.
        button->setProperty("command", line);
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, &MainWindow::onQuickCommand);
        quickCommandsLayout->addWidget(button);
        // Appended in the order of quickCommands, so after the loop the button at index i belongs
        // to the line at index i, provided both lists were empty or replaced before.
        quickCommandButtons.append(button);
    }

    // Builds one action button and returns it, leaving the connection to the caller since each
    // action has its own slot. The text parameters taken as const char* go through QLatin1String,
    // so they must stay within Latin-1. The object name gives the button a stable handle that does
    // not change with its label.
    auto addActionButton = [this, group](const QString &label, const char *icon, const QString &tip,
                                         const char *style, const char *name) {
        auto *button = new QPushButton(QIcon::fromTheme(QLatin1String(icon)), label, group);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setStyleSheet(QLatin1String(style));
        // Off from the start, like the quick commands; whoever learns that the switch can be
        // addressed has to turn it on. The Web UI button below undoes this for itself.
        button->setEnabled(false);
        quickCommandsLayout->addWidget(button);
        return button;
    };

    // The pointer is kept in a member because the button's enabled state changes later, outside
    // this function. The same holds for the other action buttons.
    setCredentialsButton = addActionButton(
        QStringLiteral("Set Username/Password"), "dialog-password",
        QStringLiteral("Configure username and enable password on the switch using "
                       "Credentials tab values"),
        kBlueActionStyle, "setCredentialsButton");
    connect(setCredentialsButton, &QPushButton::clicked, this, &MainWindow::onSetCredentials);

    managementIpButton = addActionButton(
        QStringLiteral("Configure Management IP"), "network-server",
        QStringLiteral("Set switch management IP via CLI and configure SNMP target"),
        kBlueActionStyle, "managementIpButton");
    connect(managementIpButton, &QPushButton::clicked, this,
            &MainWindow::onConfigureManagementIp);

    applyOemButton = addActionButton(
        QStringLiteral("Apply OEM Info"), "document-properties",
        QStringLiteral("Configure switch hostname, banners, and SNMP contact info"),
        kBlueActionStyle, "applyOemButton");
    connect(applyOemButton, &QPushButton::clicked, this, &MainWindow::onApplyOemInfo);

    // The only button with the red style. Its slot is also reached from the Tools menu, so
    // anything that must happen before a reset belongs in onFactoryReset and not in this
    // connection.
    factoryResetButton = addActionButton(
        QStringLiteral("Factory Reset Switch"), "edit-delete",
        QStringLiteral("Erase startup config and reload the switch (factory reset)"),
        kRedActionStyle, "factoryResetButton");
    connect(factoryResetButton, &QPushButton::clicked, this, &MainWindow::onFactoryReset);

    webUiButton = addActionButton(QStringLiteral("Open Web UI"), "applications-internet",
                                  QStringLiteral("Open switch web interface in browser"),
                                  kBlueActionStyle, "webUiButton");
    // The exception among the action buttons: it is hidden instead of disabled, as there is
    // nothing to offer until the switch's web server state is known. parseHttpServerStatus() shows
    // it and then sets the enabled state and tooltip from what it read.
    webUiButton->setEnabled(true);
    webUiButton->hide();
    connect(webUiButton, &QPushButton::clicked, this, &MainWindow::onOpenWebUi);

    // The stretch takes up spare height, keeping the buttons packed at the top. A button added
    // after this line would land below the gap.
    quickCommandsLayout->addStretch();
    // Comes last on purpose: the list copies the button pointers as they stand now, so each action
    // button must already exist. A new action button has to be added to this list as well as to
    // the layout.
    new FittedLabels(quickCommandsLayout->parentWidget(),
                     quickCommandButtons
                         + QList<QPushButton *>{ setCredentialsButton, managementIpButton,
                                                 applyOemButton, factoryResetButton, webUiButton });
}

// Builds the menus and keeps members only for the actions whose enabled state changes later: port
// refresh, Web UI, OEM info and factory reset. Those start disabled; the others are left enabled,
// so their slots have to cope with being called while no switch is connected.
void MainWindow::setupMenuBar()
{
    QMenuBar *bar = menuBar();

    // Adds one entry and returns its action for callers that need to adjust it further. The slot
    // type is a member function of MainWindow returning void and taking nothing; the checked flag
    // that triggered() carries is dropped by the connection.
    auto add = [this](QMenu *menu, const QString &text, const QKeySequence &shortcut,
                      void (MainWindow::*slot)()) {
        QAction *action = menu->addAction(text);
        // An empty sequence means the entry has no shortcut. Those given must differ from one
        // another within the window: Qt treats a sequence bound to two enabled actions as
        // ambiguous and triggers neither.
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    // The ampersand in a title marks the letter that picks the entry while its menu is open, so a
    // letter should serve one entry per menu.
    QMenu *fileMenu = bar->addMenu(QStringLiteral("&File"));
    add(fileMenu, QStringLiteral("&Save Session Log..."),
        standardKey(QKeySequence::Save, QStringLiteral("Ctrl+S")), &MainWindow::onSaveSession);
    add(fileMenu, QStringLiteral("&Toggle Session Recording"), QKeySequence(QStringLiteral("Ctrl+R")),
        &MainWindow::onToggleSessionRecording);
    fileMenu->addSeparator();
    add(fileMenu, QStringLiteral("&Backup Running Config..."),
        QKeySequence(QStringLiteral("Ctrl+B")), &MainWindow::onBackupConfig);
    fileMenu->addSeparator();
    add(fileMenu, QStringLiteral("&Load Profile..."), QKeySequence(), &MainWindow::onLoadProfile);
    add(fileMenu, QStringLiteral("Save Profile &As..."), QKeySequence(),
        &MainWindow::onSaveProfile);
    fileMenu->addSeparator();
    // Not made through add(): close() returns bool, so its address does not fit the helper's slot
    // type. Going through close() also lets the window's close event run, which quitting the
    // application directly might not do.
    QAction *exitAction = fileMenu->addAction(QStringLiteral("E&xit"));
    exitAction->setShortcut(standardKey(QKeySequence::Quit, QStringLiteral("Ctrl+Q")));
    connect(exitAction, &QAction::triggered, this, &MainWindow::close);

    QMenu *editMenu = bar->addMenu(QStringLiteral("&Edit"));
    add(editMenu, QStringLiteral("&Clear Terminal"), QKeySequence(QStringLiteral("Ctrl+L")),
        &MainWindow::onClearTerminal);
    add(editMenu, QStringLiteral("&Provisioning Settings..."), QKeySequence(),
        &MainWindow::onProvisioningSettings);

    QMenu *connectionMenu = bar->addMenu(QStringLiteral("&Connection"));
    add(connectionMenu, QStringLiteral("&Connect"), QKeySequence(), &MainWindow::onConnectClicked);
    add(connectionMenu, QStringLiteral("&Disconnect"), QKeySequence(),
        &MainWindow::onDisconnectClicked);
    connectionMenu->addSeparator();
    QAction *breakAction = add(connectionMenu, QStringLiteral("Send &Break"),
                               QKeySequence(QStringLiteral("Ctrl+Shift+B")),
                               &MainWindow::onSendBreak);
    breakAction->setToolTip(QStringLiteral(
        "Send serial break signal \u2014 interrupts hung sessions and aborts command queues"));
    connectionMenu->addSeparator();
    add(connectionMenu, QStringLiteral("&Settings..."), QKeySequence(),
        &MainWindow::onConnectionSettingsClicked);

    QMenu *toolsMenu = bar->addMenu(QStringLiteral("&Tools"));
    // Held in a member so that it can be enabled later; until then F5 does nothing either, since a
    // disabled action ignores its shortcut.
    refreshPortStatusAction = add(toolsMenu, QStringLiteral("&Refresh Port Status"),
                                  QKeySequence(Qt::Key_F5), &MainWindow::onRefreshPortStatus);
    refreshPortStatusAction->setEnabled(false);
    toolsMenu->addSeparator();

    QMenu *configMenu = toolsMenu->addMenu(QStringLiteral("&Configuration"));
    add(configMenu, QStringLiteral("&Config Diff Tool..."),
        QKeySequence(QStringLiteral("Ctrl+D")), &MainWindow::onConfigDiff);
    add(configMenu, QStringLiteral("&Scheduled Backup..."), QKeySequence(),
        &MainWindow::onScheduledBackup);
    add(configMenu, QStringLiteral("Config &Templates..."), QKeySequence(),
        &MainWindow::onConfigTemplates);
    add(configMenu, QStringLiteral("&Firmware Update..."), QKeySequence(),
        &MainWindow::onFirmwareUpdate);

    QMenu *securityMenu = toolsMenu->addMenu(QStringLiteral("&Security"));
    add(securityMenu, QStringLiteral("&Port Security..."), QKeySequence(),
        &MainWindow::onPortSecurity);
    add(securityMenu, QStringLiteral("&802.1X Status..."), QKeySequence(),
        &MainWindow::onDot1xStatus);
    add(securityMenu, QStringLiteral("&ACL Editor..."), QKeySequence(),
        &MainWindow::onAclEditor);

    QMenu *networkMenu = toolsMenu->addMenu(QStringLiteral("&Network"));
    add(networkMenu, QStringLiteral("&VLAN Editor..."), QKeySequence(),
        &MainWindow::onVlanEditor);
    add(networkMenu, QStringLiteral("&Spanning Tree..."), QKeySequence(),
        &MainWindow::onSpanningTree);
    // The mnemonic is N because S already belongs to "&Spanning Tree"; the syslog entry below
    // takes Y for the same reason.
    add(networkMenu, QStringLiteral("S&NMP Config..."), QKeySequence(),
        &MainWindow::onSnmpConfig);
    add(networkMenu, QStringLiteral("S&yslog Viewer..."), QKeySequence(),
        &MainWindow::onSyslogViewer);
    networkMenu->addSeparator();
    QAction *snakeAction =
        add(networkMenu, QStringLiteral("Snake Test &VLANs..."), QKeySequence(),
            &MainWindow::onSnakeTestVlans);
    snakeAction->setToolTip(
        QStringLiteral("Setup or remove snake test VLAN configuration for port testing"));

    toolsMenu->addSeparator();
    // Opens through the same slot as the panel's Web UI button. Unlike the button, the entry stays
    // visible and is merely disabled until parseHttpServerStatus() has an offer for it.
    webUiAction = add(toolsMenu, QStringLiteral("Open &Web UI in Browser"), QKeySequence(),
                      &MainWindow::onOpenWebUi);
    webUiAction->setToolTip(QStringLiteral("Open switch web interface in default browser"));
    webUiAction->setEnabled(false);
    toolsMenu->addSeparator();
    // A second way to the slot behind applyOemButton. Button and action hold separate enabled
    // states, so code that changes one has to change the other too. The factory reset pair works
    // the same way.
    applyOemAction = add(toolsMenu, QStringLiteral("Apply &OEM Info..."), QKeySequence(),
                         &MainWindow::onApplyOemInfo);
    applyOemAction->setToolTip(
        QStringLiteral("Configure switch hostname, banners, and SNMP contact info"));
    applyOemAction->setEnabled(false);
    toolsMenu->addSeparator();
    factoryResetAction = add(toolsMenu, QStringLiteral("&Factory Reset Switch..."),
                             QKeySequence(), &MainWindow::onFactoryReset);
    factoryResetAction->setToolTip(
        QStringLiteral("Erase startup configuration and reload the switch"));
    factoryResetAction->setEnabled(false);

    QMenu *viewMenu = bar->addMenu(QStringLiteral("&View"));
    add(viewMenu, QStringLiteral("&Terminal"), QKeySequence(QStringLiteral("Ctrl+1")),
        &MainWindow::onViewTerminal);
    add(viewMenu, QStringLiteral("&Switch Panel"), QKeySequence(QStringLiteral("Ctrl+2")),
        &MainWindow::onViewSwitchPanel);
    viewMenu->addSeparator();
    // Ctrl+Shift+S keeps clear of the Save key, usually Ctrl+S, and the mnemonic is E because
    // "&Switch Panel" already uses S in this menu.
    add(viewMenu, QStringLiteral("Switch S&ettings..."),
        QKeySequence(QStringLiteral("Ctrl+Shift+S")), &MainWindow::onSwitchSettings);

    QMenu *helpMenu = bar->addMenu(QStringLiteral("&Help"));
    add(helpMenu, QStringLiteral("Quick &Start Guide"), QKeySequence(Qt::Key_F1),
        &MainWindow::onHelpQuickStart);
    add(helpMenu, QStringLiteral("&Reference Guide"), QKeySequence(Qt::Key_F2),
        &MainWindow::onHelpReference);
    helpMenu->addSeparator();
    add(helpMenu, QStringLiteral("&About"), QKeySequence(), &MainWindow::onAbout);
}

// Needs commandInput to exist. The window is the completer's parent and so deletes it; the line
// edit merely uses it.
void MainWindow::setupCommandCompleter()
{
    commandCompleter = new QCompleter(completionEntries(), this);
    commandCompleter->setObjectName(QStringLiteral("commandCompleter"));
    commandCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in an entry, not just at its start, and ignores case: typing "VLAN" would
    // find an entry such as "show vlan brief".
    commandCompleter->setFilterMode(Qt::MatchContains);
    commandInput->setCompleter(commandCompleter);
}

// The pattern for the launchers below: the dialog lives on the stack, exec() runs a nested event
// loop until it closes, and the dialog is destroyed on return. Nothing typed into it survives to
// the next opening through this function, and the result code is ignored. Timers and serial input
// are still served while it is open.
void MainWindow::onConfigDiff()
{
    ConfigDiffDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onConfigTemplates()
{
    ConfigTemplatesDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onFirmwareUpdate()
{
    FirmwareUpdateDialog dialog(serialManager, this);
    dialog.exec();
}

// Each opening starts afresh from the example data; the result is of no interest.
void MainWindow::onVlanEditor()
{
    VlanEditorDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onSpanningTree()
{
    SpanningTreeDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onPortSecurity()
{
    PortSecurityDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onDot1xStatus()
{
    Dot1xDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onAclEditor()
{
    AclEditorDialog dialog(serialManager, this);
    dialog.exec();
}

void MainWindow::onSyslogViewer()
{
    SyslogViewerDialog dialog(serialManager, this);
    dialog.exec();
}

// The example communities are the provisioning settings' two, so the read must have
// answered (at once, or within the store's bound) before the dialog is built.
void MainWindow::onSnmpConfig()
{
    // The wait below runs an event loop, so this slot could be entered again before the first call
    // has its answer. The flag turns such a call away, which would otherwise start a second read
    // and nest a second loop.
    if (snmpConfigPending)
        return;
    snmpConfigPending = true;
    // Empty means that no answer has come yet, which is different from an answer reporting failure
    // through its ok flag.
    std::optional<ProvisioningSettings::ReadResult> answer;
    QEventLoop wait;
    // The callback writes to locals by reference, so this function must not return before it has
    // run. If read() answers at once, quit() reaches a loop that is not running and has no effect;
    // starting the loop afterwards would then wait for a quit that has already gone by. That is
    // why the loop is entered only while the answer is still empty.
    provisioningSettings->read(this, [&answer, &wait](const ProvisioningSettings::ReadResult &r) {
        answer = r;
        wait.quit();
    });
    // The answer may come inside a store callback: the dialog opens only once it has returned.
    if (!answer)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Cleared before the failure branch, so a failed read does not leave the menu entry dead. From
    // here on the warning or the modal dialog keeps the user from the menu.
    snmpConfigPending = false;
    if (!answer->ok) {
        Prompter::instance().warning(this, ProvisioningSettings::errorTitle(), answer->error);
        return;
    }
    // The order matters: the read-only community comes first, the read-write one second.
    SnmpConfigDialog dialog(serialManager, this,
                            { answer->values.readOnlyCommunity, answer->values.readWriteCommunity });
    // Must be set before exec(), as the dialog can hand over secrets only while it is running.
    dialog.setSecretRegistration([this](const QStringList &secrets) { registerEditorSecrets(secrets); });
    dialog.exec();
}

// Makes the session engine aware of secrets entered in an editor dialog. The lambda owns a copy of
// the list, so the source stays valid after the dialog is gone. The returned id is the only handle
// for removing it, so it is kept; two calls with secrets leave two ids.
void MainWindow::registerEditorSecrets(const QStringList &secrets)
{
    if (secrets.isEmpty())
        return;
    editorSecretSources.append(sessionEngine->addSecretSource([secrets] { return secrets; }));
}

// Withdraws each source registered so far. Clearing the list afterwards keeps a second call from
// removing the same ids again, and with no sources the function does nothing.
void MainWindow::dropEditorSecrets()
{
    for (const int id : std::as_const(editorSecretSources))
        sessionEngine->removeSecretSource(id);
    editorSecretSources.clear();
}
