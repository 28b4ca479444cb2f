/*
 * Builds the NETCONF page of the window and ties its widgets to one NetconfSession and one
 * NetconfOperations. Button clicks go to the tab's slots, while the session's signals bring back
 * log lines, state changes and replies. The constructor creates session and operations first, then
 * the widgets, then fills the fields from the settings and connects the signals last. The
 * destructor goes the other way: it saves the fields, cuts the signals and only then closes the
 * session. Host text has commas folded to dots wherever it is handed out.
 */
#include "netconftab.h"

#include "common/firstshow.h"
#include "common/provisioningsettings.h"
#include "netconf/netconfsession.h"
#include "panel/switchpanelwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The parent owns the button. Icon and object name are read as Latin-1, so only the visible text
// may hold other characters. An icon missing from the theme leaves a button with text alone.
QPushButton *makeButton(const QString &text, const char *icon, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(QIcon::fromTheme(QLatin1String(icon)), text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QFont monospace()
{
    return QFont(QStringLiteral("Monospace"), 9);
}

// The provisioning account is the one the NETCONF workflow sets up on the switch.
QString defaultUser()
{
    // There may be no current ProvisioningSettings; the built-in account name then stands in, so
    // the username field has a default either way.
    const ProvisioningSettings *ps = ProvisioningSettings::current();
    return ps ? ps->accountName() : QString(ProvisioningSettings::kDefaultAccountName);
}

} // namespace

NetconfTab::NetconfTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("netconfTab"));
    // Session and operations are children of the tab, so Qt deletes them after the destructor body
    // has run. They are still alive when that body disconnects and closes them.
    session = new NetconfSession(this);
    session->setObjectName(QStringLiteral("netconfSession"));
    operations = new NetconfOperations(session, this);
    setupUi();
    // Needs the widgets from setupUi. Setting the host here already emits hostChanged, but nobody
    // outside can be connected while the constructor runs, so an owner has to ask getHost for the
    // first value.
    loadSettings();
    fillPasswordFromProvisioning();

    connect(session, &NetconfSession::logEntry, this, &NetconfTab::appendRpcLog);
    connect(session, &NetconfSession::stateChanged, this, &NetconfTab::updateConnectionState);
    connect(session, &NetconfSession::statusMessage, this, &NetconfTab::statusMessage);
    // The offer opens a box in the window, which must not run inside the child's or the
    // hello timer's handler: it follows from the event loop (and not after this tab is gone).
    connect(session, &NetconfSession::setupRequested, this, &NetconfTab::netconfSetupRequested,
            Qt::QueuedConnection);
    connect(session, &NetconfSession::helloCompleted, this, &NetconfTab::onHelloCompleted);
    // Must stay a direct connection: the session's currentMessageBytes() holds the message only
    // while messageReceived is being handled, and a queued slot would find it empty.
    connect(session, &NetconfSession::messageReceived, this, &NetconfTab::parseRpcReply);
    connect(operations, &NetconfOperations::pageStatus, this, &NetconfTab::onPageStatus);
    connect(operations, &NetconfOperations::interfaceEditsCommitted, this,
            &NetconfTab::onInterfaceEditsCommitted);
    connect(operations, &NetconfOperations::runningConfigChanged, this, &NetconfTab::forgetRunningConfig);
}

NetconfTab::~NetconfTab()
{
    // Reads the edit fields, which are child widgets and still exist at this point; they go only
    // after this destructor body.
    saveSettings();
    // The close below waits for ssh, and replies read during that wait must find nobody:
    // the owner of this tab may already be half destroyed.
    blockSignals(true);
    // blockSignals silences what the tab itself emits, but its slots would still be called by
    // session and operations. These two calls cut that direction as well.
    session->disconnect(this);
    operations->disconnect(this);
    // Closing can block for up to kCloseBudgetMs, three seconds. A tab that is already
    // disconnected skips it and goes at once.
    if (sessionState != NetconfSessionState::Disconnected)
        session->close();
}

// Gives the host as the connection should use it: outer blanks removed and commas turned into
// dots, so " sw1,lab " becomes "sw1.lab". The field keeps what was typed. Before the field exists
// the result is empty.
QString NetconfTab::getHost() const
{
    if (!hostEdit)
        return QString();
    return hostEdit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

// Folds commas like getHost but leaves blanks, which getHost trims on reading. QLineEdit reports a
// change only when the text differs, so setting the same host again emits no hostChanged and two
// fields kept in step do not call each other endlessly.
void NetconfTab::setHost(const QString &host)
{
    if (!hostEdit)
        return;
    QString folded = host;
    folded.replace(QLatin1Char(','), QLatin1Char('.'));
    hostEdit->setText(folded);
}

// The layout has to exist before setupConnectionPanel, which inserts itself through layout(), and
// innerTabs before the page methods, which use it as parent. Each page shown here adds itself at
// the end, so the order of the calls is the order of the tabs.
void NetconfTab::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    setupConnectionPanel();
    innerTabs = new QTabWidget(this);
    innerTabs->setObjectName(QStringLiteral("innerTabs"));
    innerTabs->setDocumentMode(true);
    setupConfigTab();
    setupInterfacesTab();
    setupVlansTab();
    setupMulticastTab();
    setupYangBrowserTab();
    setupRpcConsoleTab();
    layout->addWidget(innerTabs, 1);
}

void NetconfTab::setupConnectionPanel()
{
    auto *container = new QWidget(this);
    auto *outer = new QVBoxLayout(container);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *group = new QGroupBox(QStringLiteral("NETCONF Connection (SSH)"), container);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(8, 8, 8, 8);

    row->addWidget(new QLabel(QStringLiteral("Host:"), group));
    hostEdit = new QLineEdit(group);
    hostEdit->setObjectName(QStringLiteral("hostEdit"));
    hostEdit->setPlaceholderText(QStringLiteral("Switch IP address"));
    hostEdit->setMaximumWidth(180);
    row->addWidget(hostEdit);
    row->addWidget(new QLabel(QStringLiteral("Port:"), group));
    portSpin = new QSpinBox(group);
    portSpin->setObjectName(QStringLiteral("portSpin"));
    // The range also guards stored values: loadSettings runs through setValue, which clamps, so a
    // saved 70000 becomes 65535 and an unreadable text, read as 0, becomes 1.
    portSpin->setRange(1, 65535);
    portSpin->setValue(830);
    portSpin->setMaximumWidth(80);
    row->addWidget(portSpin);
    row->addWidget(new QLabel(QStringLiteral("Username:"), group));
    usernameEdit = new QLineEdit(defaultUser(), group);
    usernameEdit->setObjectName(QStringLiteral("usernameEdit"));
    usernameEdit->setPlaceholderText(defaultUser());
    usernameEdit->setMaximumWidth(120);
    row->addWidget(usernameEdit);
    row->addWidget(new QLabel(QStringLiteral("Password:"), group));
    passwordEdit = new QLineEdit(group);
    passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setMaximumWidth(120);
    row->addWidget(passwordEdit);
    row->addStretch();
    connectButton = makeButton(QStringLiteral("Connect"), "network-connect", "connectButton", group);
    row->addWidget(connectButton);
    disconnectButton =
        makeButton(QStringLiteral("Disconnect"), "network-disconnect", "disconnectButton", group);
    disconnectButton->setEnabled(false);
    row->addWidget(disconnectButton);
    connectionStatusLabel = new QLabel(QStringLiteral("Disconnected"), group);
    connectionStatusLabel->setObjectName(QStringLiteral("connectionStatusLabel"));
    connectionStatusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #888;"));
    row->addWidget(connectionStatusLabel);
    outer->addWidget(group);

    sessionInfoLabel = new QLabel(container);
    sessionInfoLabel->setObjectName(QStringLiteral("sessionInfoLabel"));
    sessionInfoLabel->setStyleSheet(QStringLiteral("color: #666; font-size: 11px;"));
    // Plain text keeps tags in a session text from being interpreted; they show as typed
    // characters.
    sessionInfoLabel->setTextFormat(Qt::PlainText);
    sessionInfoLabel->hide();
    outer->addWidget(sessionInfoLabel);
    // The cast relies on setupUi having installed a QVBoxLayout on the tab. Index 0 keeps the
    // panel on top whatever is added to the layout later.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, container);

    // textChanged fires for setText as well as for typing, so loadSettings and setHost announce
    // the host too. The emitted text is folded the same way as in getHost, so listeners and
    // callers see the same value.
    connect(hostEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        emit hostChanged(text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    });
    connect(connectButton, &QPushButton::clicked, this, &NetconfTab::onConnectClicked);
    connect(disconnectButton, &QPushButton::clicked, this, &NetconfTab::onDisconnectClicked);
}

void NetconfTab::setupConfigTab()
{
    auto *page = new QWidget(innerTabs);
    page->setObjectName(QStringLiteral("netconfConfigurationPage"));
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Source:"), page));
    configSourceCombo = new QComboBox(page);
    configSourceCombo->setObjectName(QStringLiteral("configSourceCombo"));
    configSourceCombo->addItems({ QStringLiteral("running"), QStringLiteral("startup"),
                                  QStringLiteral("candidate") });
    row->addWidget(configSourceCombo);
    // One row describes one button. The first field is the address of the tab's member pointer,
    // which the loop fills, so the other methods can reach the button later. The fields are set by
    // position, so a row must keep the order of the struct.
    struct ButtonSpec
    {
        QPushButton **member;
        const char *text, *icon, *name, *tip;
        void (NetconfTab::*slot)();
    };
    const ButtonSpec specs[] = {
        { &getConfigButton, "Get Config", "document-open", "getConfigButton",
          "Retrieve configuration from selected source (NETCONF <get-config>)",
          &NetconfTab::onGetRunningConfig },
        { &validateButton, "Validate", "dialog-ok-apply", "validateButton",
          "Validate candidate configuration (NETCONF <validate>)", &NetconfTab::onValidateConfig },
        { &commitButton, "Commit", "document-save", "commitButton",
          "Commit candidate config to running (NETCONF <commit>)", &NetconfTab::onCommitConfig },
        { &discardButton, "Discard", "edit-undo", "discardButton",
          "Discard candidate changes (NETCONF <discard-changes>)", &NetconfTab::onDiscardChanges },
        { &copyRunStartButton, "Save (copy run→start)", "document-save-as", "copyRunStartButton",
          "Copy running-config to startup-config (NETCONF <copy-config>)",
          &NetconfTab::onCopyRunningToStartup },
        { &compareButton, "Compare", "document-properties", "compareButton",
          "Compare running vs candidate configurations", &NetconfTab::onCompareConfigs },
    };
    // Buttons appear in the order of the table. Text and tooltip are decoded as UTF-8 because the
    // save button's text holds an arrow. The table may end with this method, as connect keeps its
    // own copy of the slot pointer.
    for (const ButtonSpec &s : specs) {
        *s.member = makeButton(QString::fromUtf8(s.text), s.icon, s.name, page);
        (*s.member)->setToolTip(QString::fromUtf8(s.tip));
        connect(*s.member, &QPushButton::clicked, this, s.slot);
        row->addWidget(*s.member);
    }
    row->addStretch();
    layout->addLayout(row);

    configSplitter = new QSplitter(Qt::Horizontal, page);
    configSplitter->setObjectName(QStringLiteral("configSplitter"));
    auto *viewGroup = new QGroupBox(QStringLiteral("Retrieved Configuration (XML)"), configSplitter);
    auto *viewLayout = new QVBoxLayout(viewGroup);
    configView = new QPlainTextEdit(viewGroup);
    configView->setObjectName(QStringLiteral("configView"));
    configView->setReadOnly(true);
    configView->setFont(monospace());
    configView->setLineWrapMode(QPlainTextEdit::NoWrap);
    viewLayout->addWidget(configView);
    auto *editGroup = new QGroupBox(QStringLiteral("Edit Configuration (XML)"), configSplitter);
    auto *editLayout = new QVBoxLayout(editGroup);
    configEditor = new QPlainTextEdit(editGroup);
    configEditor->setObjectName(QStringLiteral("configEditor"));
    configEditor->setFont(monospace());
    configEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A placeholder is not content: while the editor shows it, its text is still empty.
    configEditor->setPlaceholderText(QStringLiteral(
        "<!-- Paste or edit NETCONF XML config here -->\n<!-- Use 'Edit Config' button to send to "
        "candidate -->\n<config xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n  <!-- your "
        "config XML -->\n</config>"));
    editLayout->addWidget(configEditor);
    applyEditButton = makeButton(QStringLiteral("Apply Edit to Candidate"), "document-edit",
                                 "applyEditButton", editGroup);
    applyEditButton->setToolTip(QStringLiteral("Send edited XML as <edit-config> to candidate datastore"));
    connect(applyEditButton, &QPushButton::clicked, this, &NetconfTab::onEditConfig);
    editLayout->addWidget(applyEditButton);
    configSplitter->addWidget(viewGroup);
    configSplitter->addWidget(editGroup);
    // Stretch factors are set by pane index and are ignored for an index without a widget, so both
    // groups have to be in the splitter first.
    configSplitter->setStretchFactor(0, 2);
    configSplitter->setStretchFactor(1, 1);
    layout->addWidget(configSplitter, 1);

    configStatusLabel = new QLabel(QStringLiteral("Ready"), page);
    configStatusLabel->setObjectName(QStringLiteral("configStatusLabel"));
    // Server texts (error messages) land here: never read as markup.
    configStatusLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(configStatusLabel);
    innerTabs->addTab(page, QIcon::fromTheme(QStringLiteral("text-xml")), QStringLiteral("Configuration"));
}

void NetconfTab::setupInterfacesTab()
{
    auto *page = new QWidget(innerTabs);
    page->setObjectName(QStringLiteral("netconfInterfacesPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    interfacePanel = new SwitchPanelWidget(scroll->viewport());
    interfacePanel->setObjectName(QStringLiteral("netconfInterfacePanel"));
    // The panel is a widget shared with other uses, so its own refresh and polling are switched
    // off for this page.
    interfacePanel->setRefreshEnabled(false);
    interfacePanel->setPollingEnabled(false);
    // findChild returns a single button, whichever it meets first. The check of its text makes
    // sure that a different button is not hidden by mistake; without a match the panel stays as it
    // is.
    if (auto *refresh = interfacePanel->findChild<QPushButton *>()) {
        if (refresh->text().contains(QLatin1String("Refresh")))
            refresh->hide();
    }
    // The scroll area takes ownership of the panel here, and since it is resizable the panel grows
    // with the viewport instead of keeping its own size.
    scroll->setWidget(interfacePanel);
    auto *splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(QStringLiteral("interfacesSplitter"));
    splitter->addWidget(scroll);
    // Applied while the panel is the only pane, at index 0. The splitter is then handed to
    // setupInterfaceViews, so a pane inserted before the panel there would shift that index.
    splitter->setStretchFactor(0, 2);
    setupInterfaceViews(splitter);
    layout->addWidget(splitter);
    innerTabs->addTab(page, QIcon::fromTheme(QStringLiteral("network-wired")), QStringLiteral("Interfaces"));
}

// Builds the raw RPC input above the log. The input is capped at 200 pixels and the log group has
// the only stretch, so extra height goes to the log.
void NetconfTab::setupRpcConsoleTab()
{
    auto *page = new QWidget(innerTabs);
    page->setObjectName(QStringLiteral("netconfRpcConsolePage"));
    auto *layout = new QVBoxLayout(page);
    auto *inputGroup = new QGroupBox(QStringLiteral("NETCONF RPC (raw XML)"), page);
    auto *inputLayout = new QVBoxLayout(inputGroup);
    rpcInput = new QPlainTextEdit(inputGroup);
    rpcInput->setObjectName(QStringLiteral("rpcInput"));
    rpcInput->setFont(monospace());
    rpcInput->setMaximumHeight(200);
    rpcInput->setPlaceholderText(QStringLiteral("<get>\n  <filter type=\"subtree\">\n    <native xmlns=\"")
                                 + QLatin1String(netconf::kNativeNs)
                                 + QStringLiteral("\">\n      <hostname/>\n    </native>\n  </filter>\n</get>"));
    inputLayout->addWidget(rpcInput);
    auto *buttons = new QHBoxLayout;
    sendRpcButton = makeButton(QStringLiteral("Send RPC"), "document-send", "sendRpcButton", inputGroup);
    clearLogButton = makeButton(QStringLiteral("Clear Log"), "edit-clear", "clearLogButton", inputGroup);
    buttons->addWidget(sendRpcButton);
    buttons->addWidget(clearLogButton);
    buttons->addStretch();
    inputLayout->addLayout(buttons);
    layout->addWidget(inputGroup);

    auto *logGroup = new QGroupBox(QStringLiteral("RPC Log"), page);
    auto *logLayout = new QVBoxLayout(logGroup);
    rpcLog = new QPlainTextEdit(logGroup);
    rpcLog->setObjectName(QStringLiteral("rpcLog"));
    rpcLog->setReadOnly(true);
    rpcLog->setFont(monospace());
    rpcLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Oldest lines go first beyond this: a long session must not grow without bound.
    rpcLog->setMaximumBlockCount(50000);
    logLayout->addWidget(rpcLog);
    layout->addWidget(logGroup, 1);

    connect(sendRpcButton, &QPushButton::clicked, this, &NetconfTab::onSendRpcClicked);
    // Goes straight to the log widget without a slot of the tab, and empties only what is
    // displayed.
    connect(clearLogButton, &QPushButton::clicked, rpcLog, &QPlainTextEdit::clear);
    innerTabs->addTab(page, QIcon::fromTheme(QStringLiteral("utilities-terminal")),
                      QStringLiteral("RPC Console"));
}

// Fills in the stored account password, unless the user was faster. The result arrives through a
// callback, so typing may come in between. Without provisioning settings nothing is connected and
// the field stays as it is.
void NetconfTab::fillPasswordFromProvisioning()
{
    ProvisioningSettings *ps = ProvisioningSettings::current();
    if (!ps)
        return;
    // textEdited reports edits by the user and not setText, so the fill below does not mark the
    // password as typed. Connecting before the read makes sure that an early keystroke counts.
    connect(passwordEdit, &QLineEdit::textEdited, this, [this] { passwordTyped = true; });
    // An unreadable password leaves the field empty; the connect then uses key login.
    ps->read(this, [this](const ProvisioningSettings::ReadResult &r) {
        if (r.ok && !passwordTyped)
            passwordEdit->setText(r.values.accountPassword);
    });
}

// The host lives under the SwitchConnection key, not under NETCONF like port and username, so it
// is one value for all code that uses that key.
QString NetconfTab::hostSettingsKey()
{
    return QString(SwitchConnection::kGroup) + QLatin1Char('/') + QString(SwitchConnection::kHostKey);
}

// The defaults apply only to missing keys. A username that was saved empty comes back empty, and
// the field then shows the default account merely as its placeholder.
void NetconfTab::loadSettings()
{
    QSettings s;
    hostEdit->setText(s.value(hostSettingsKey(), QString(SwitchConnection::kDefaultHost)).toString());
    portSpin->setValue(s.value(QStringLiteral("NETCONF/port"), 830).toInt());
    usernameEdit->setText(s.value(QStringLiteral("NETCONF/username"), defaultUser()).toString());
}

// Runs from the destructor. The host is stored as typed, so "sw1,lab" keeps its comma and is
// folded again by getHost after the next start. The password is deliberately absent here and has
// to be typed or come from the provisioning settings each time.
void NetconfTab::saveSettings()
{
    QSettings s;
    s.setValue(hostSettingsKey(), hostEdit->text());
    s.setValue(QStringLiteral("NETCONF/port"), portSpin->value());
    s.setValue(QStringLiteral("NETCONF/username"), usernameEdit->text());
}
