#include "snmpconfigdialog.h"

#include "common/prompter.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"
#include "editors/snmpmibreference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using DialogWidgets::blueButton;
using DialogWidgets::greenButton;
using DialogWidgets::introLabel;
using DialogWidgets::listTable;
using DialogWidgets::redButton;
using DialogWidgets::styledButton;

// The edit is created without a parent; adding it to a layout that belongs to a widget gives it
// one, and Qt then deletes it with that widget. The name is read as Latin-1, so it should stay
// plain ASCII.
QLineEdit *lineEdit(const char *name, const QString &placeholder = QString())
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Fills the new row from column 0 on, so a caller must give the cells in the order of the table's
// headings. The table owns the items once setItem has taken them.
void appendRow(QTableWidget *table, const QStringList &cells)
{
    // Read before the insert: with 2 rows it gives 2, which is both the place to insert at and the
    // index of the new row.
    const int row = table->rowCount();
    table->insertRow(row);
    for (int c = 0; c < cells.size(); ++c)
        table->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

// Removes the table's current row and the same element of its list; nothing without one.
template <typename T>
void removeCurrent(QTableWidget *table, QList<T> &list)
{
    // currentRow is -1 when no cell is current, which the test below turns into no action. The
    // upper bound keeps removeAt inside the list.
    const int row = table->currentRow();
    if (row < 0 || row >= list.size())
        return;
    // Both removals use the index read above. With records A, B, C and row 1 current, list and
    // table both keep A and C, with C now at index 1. Removing on one side alone would make later
    // removals hit the wrong record.
    list.removeAt(row);
    table->removeRow(row);
}

} // namespace

// The serial manager is kept as a plain pointer and gets no parent here, so the dialog does not
// own it. communityValues is set before the body runs because setupUi and populateCurrentConfig
// both read it.
SnmpConfigDialog::SnmpConfigDialog(SerialManager *serial, QWidget *parent,
                                   const SnmpCommunityValues &communities)
    : QDialog(parent), serialManager(serial), communityValues(communities)
{
    setWindowTitle(QStringLiteral("SNMP Configuration"));
    setMinimumSize(1100, 750);
    // Has to come first: the two calls after it fill widgets that are created here and are null
    // until then.
    setupUi();
    setupMibReference();
    populateCurrentConfig();
}

// The child widgets go with the dialog through Qt's parent ownership; the serial manager is not
// deleted here.
SnmpConfigDialog::~SnmpConfigDialog() = default;

// Optional, as onApplyConfig skips an empty function. It has to be set before Apply is pressed to
// have an effect on that write, and a later call replaces the earlier function.
void SnmpConfigDialog::setSecretRegistration(SecretRegistration registration)
{
    secretRegistration = std::move(registration);
}

void SnmpConfigDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    statusLabel =
        DialogWidgets::statusLabel(QStringLiteral("Configure SNMP settings for switch monitoring"));
    top->addWidget(statusLabel);
    top->addStretch();
    QPushButton *refresh = styledButton(QStringLiteral("Refresh Config"), "refreshButton", blueButton);
    connect(refresh, &QPushButton::clicked, this, &SnmpConfigDialog::onRefreshConfig);
    top->addWidget(refresh);
    QPushButton *test = styledButton(QStringLiteral("Test SNMP"), "testButton");
    connect(test, &QPushButton::clicked, this, &SnmpConfigDialog::onTestSnmp);
    top->addWidget(test);
    layout->addLayout(top);

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));

    // Global Settings
    auto *global = new QWidget;
    auto *globalLayout = new QVBoxLayout(global);
    // Shown as the switch has it; no generated line depends on it.
    enableAgentCheck = new QCheckBox(QStringLiteral("Enable SNMP Agent"));
    enableAgentCheck->setObjectName(QStringLiteral("enableAgentCheck"));
    enableAgentCheck->setChecked(true);
    enableAgentCheck->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px;"));
    globalLayout->addWidget(enableAgentCheck);

    auto *systemGroup = new QGroupBox(QStringLiteral("System Information (sysContact, sysLocation, sysName)"));
    auto *systemForm = new QFormLayout(systemGroup);
    contactEdit = lineEdit("contactEdit", QStringLiteral("Network Administrator <admin@drovane.example>"));
    systemForm->addRow(QStringLiteral("Contact:"), contactEdit);
    locationEdit = lineEdit("locationEdit", QStringLiteral("Server Room, Building A, Rack 5"));
    systemForm->addRow(QStringLiteral("Location:"), locationEdit);
    chassisIdEdit = lineEdit("chassisIdEdit", QStringLiteral("IE3300-SWITCH-01"));
    systemForm->addRow(QStringLiteral("Chassis ID:"), chassisIdEdit);
    globalLayout->addWidget(systemGroup);

    // Shown for orientation; no generated line uses the mode or the engine ID.
    auto *engineGroup = new QGroupBox(QStringLiteral("SNMPv3 Engine ID"));
    auto *engineForm = new QFormLayout(engineGroup);
    engineIdModeCombo = new QComboBox;
    engineIdModeCombo->setObjectName(QStringLiteral("engineIdModeCombo"));
    engineIdModeCombo->addItems({ QStringLiteral("Auto (Based on IP)"),
                                  QStringLiteral("Auto (Based on MAC)"), QStringLiteral("Manual") });
    engineForm->addRow(QStringLiteral("Engine ID Mode:"), engineIdModeCombo);
    engineIdEdit = lineEdit("engineIdEdit", QStringLiteral("800000090300001A2B3C4D5E (hex)"));
    engineIdEdit->setEnabled(false);
    engineForm->addRow(QStringLiteral("Engine ID:"), engineIdEdit);
    connect(engineIdModeCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { engineIdEdit->setEnabled(index == 2); });
    globalLayout->addWidget(engineGroup);
    globalLayout->addStretch();
    tabs->addTab(global, QStringLiteral("Global Settings"));

    // Communities (v1/v2c)
    auto *communityPage = new QWidget;
    auto *communityLayout = new QVBoxLayout(communityPage);
    communityLayout->addWidget(introLabel(QStringLiteral(
        "<b>SNMPv1/v2c Communities</b><br>Communities act as passwords for SNMP access. Use "
        "ACLs to restrict access by IP.")));
    communityTable = listTable("communityTable", { QStringLiteral("Community String"),
                                                   QStringLiteral("Access"), QStringLiteral("ACL") });
    communityLayout->addWidget(communityTable);
    auto *addCommunityGroup = new QGroupBox(QStringLiteral("Add Community"));
    auto *addCommunityRow = new QHBoxLayout(addCommunityGroup);
    addCommunityRow->addWidget(new QLabel(QStringLiteral("Community:")));
    communityEdit = lineEdit("communityEdit", QStringLiteral("Community string"));
    addCommunityRow->addWidget(communityEdit);
    addCommunityRow->addWidget(new QLabel(QStringLiteral("Access:")));
    accessCombo = new QComboBox;
    accessCombo->setObjectName(QStringLiteral("accessCombo"));
    accessCombo->addItems({ QStringLiteral("RO (Read-Only)"), QStringLiteral("RW (Read-Write)") });
    addCommunityRow->addWidget(accessCombo);
    addCommunityRow->addWidget(new QLabel(QStringLiteral("ACL:")));
    aclEdit = lineEdit("aclEdit", QStringLiteral("ACL name (optional)"));
    aclEdit->setMaximumWidth(150);
    addCommunityRow->addWidget(aclEdit);
    QPushButton *addCommunity = styledButton(QStringLiteral("Add"), "addCommunityButton", greenButton);
    connect(addCommunity, &QPushButton::clicked, this, &SnmpConfigDialog::onAddCommunity);
    addCommunityRow->addWidget(addCommunity);
    QPushButton *removeCommunity =
        styledButton(QStringLiteral("Remove Selected"), "removeCommunityButton", redButton);
    connect(removeCommunity, &QPushButton::clicked, this, &SnmpConfigDialog::onRemoveCommunity);
    addCommunityRow->addWidget(removeCommunity);
    communityLayout->addWidget(addCommunityGroup);
    tabs->addTab(communityPage, QStringLiteral("Communities (v1/v2c)"));

    // SNMPv3 Users
    auto *userPage = new QWidget;
    auto *userLayout = new QVBoxLayout(userPage);
    userLayout->addWidget(introLabel(QStringLiteral(
        "<b>SNMPv3 Users</b><br>SNMPv3 provides authentication and encryption. Configure users "
        "with security levels:<br>\u2022 <b>noAuthNoPriv</b> - No security (username only)<br>"
        "\u2022 <b>authNoPriv</b> - Authentication only (MD5/SHA)<br>\u2022 <b>authPriv</b> - "
        "Authentication + Encryption (DES/AES)")));
    v3UserTable = listTable("v3UserTable",
                            { QStringLiteral("Username"), QStringLiteral("Group"),
                              QStringLiteral("Auth Protocol"), QStringLiteral("Priv Protocol"),
                              QStringLiteral("Security Level") });
    userLayout->addWidget(v3UserTable);
    auto *addUserGroup = new QGroupBox(QStringLiteral("Add SNMPv3 User"));
    auto *addUserGrid = new QGridLayout(addUserGroup);
    addUserGrid->addWidget(new QLabel(QStringLiteral("Username:")), 0, 0);
    usernameEdit = lineEdit("usernameEdit");
    addUserGrid->addWidget(usernameEdit, 0, 1);
    addUserGrid->addWidget(new QLabel(QStringLiteral("Group:")), 0, 2);
    groupEdit = lineEdit("groupEdit", QStringLiteral("network-admin"));
    addUserGrid->addWidget(groupEdit, 0, 3);
    addUserGrid->addWidget(new QLabel(QStringLiteral("Auth Protocol:")), 1, 0);
    authProtocolCombo = new QComboBox;
    authProtocolCombo->setObjectName(QStringLiteral("authProtocolCombo"));
    authProtocolCombo->addItems(snmpAuthProtocols());
    addUserGrid->addWidget(authProtocolCombo, 1, 1);
    addUserGrid->addWidget(new QLabel(QStringLiteral("Auth Password:")), 1, 2);
    authPasswordEdit = lineEdit("authPasswordEdit", QStringLiteral("Min 8 characters"));
    authPasswordEdit->setEchoMode(QLineEdit::Password);
    addUserGrid->addWidget(authPasswordEdit, 1, 3);
    addUserGrid->addWidget(new QLabel(QStringLiteral("Priv Protocol:")), 2, 0);
    privProtocolCombo = new QComboBox;
    privProtocolCombo->setObjectName(QStringLiteral("privProtocolCombo"));
    privProtocolCombo->addItems(snmpPrivProtocols());
    addUserGrid->addWidget(privProtocolCombo, 2, 1);
    addUserGrid->addWidget(new QLabel(QStringLiteral("Priv Password:")), 2, 2);
    privPasswordEdit = lineEdit("privPasswordEdit", QStringLiteral("Min 8 characters"));
    privPasswordEdit->setEchoMode(QLineEdit::Password);
    addUserGrid->addWidget(privPasswordEdit, 2, 3);
    auto *userButtons = new QHBoxLayout;
    QPushButton *addUser = styledButton(QStringLiteral("Add User"), "addUserButton", greenButton);
    connect(addUser, &QPushButton::clicked, this, &SnmpConfigDialog::onAddV3User);
    userButtons->addWidget(addUser);
    QPushButton *removeUser =
        styledButton(QStringLiteral("Remove Selected"), "removeUserButton", redButton);
    connect(removeUser, &QPushButton::clicked, this, &SnmpConfigDialog::onRemoveV3User);
    userButtons->addWidget(removeUser);
    userButtons->addStretch();
    addUserGrid->addLayout(userButtons, 3, 0, 1, 4);
    userLayout->addWidget(addUserGroup);
    tabs->addTab(userPage, QStringLiteral("SNMPv3 Users"));

    // Trap Receivers
    auto *trapPage = new QWidget;
    auto *trapLayout = new QVBoxLayout(trapPage);
    trapLayout->addWidget(introLabel(QStringLiteral(
        "<b>SNMP Trap Receivers</b><br>Configure where to send SNMP traps/notifications for "
        "network events.")));
    trapReceiverTable = listTable("trapReceiverTable",
                                  { QStringLiteral("Host"), QStringLiteral("Port"),
                                    QStringLiteral("Version"), QStringLiteral("Community/User") });
    trapLayout->addWidget(trapReceiverTable);
    auto *addTrapGroup = new QGroupBox(QStringLiteral("Add Trap Receiver"));
    auto *addTrapRow = new QHBoxLayout(addTrapGroup);
    addTrapRow->addWidget(new QLabel(QStringLiteral("Host:")));
    trapHostEdit = lineEdit("trapHostEdit", QStringLiteral("192.168.1.100"));
    addTrapRow->addWidget(trapHostEdit);
    addTrapRow->addWidget(new QLabel(QStringLiteral("Port:")));
    trapPortSpin = new QSpinBox;
    trapPortSpin->setObjectName(QStringLiteral("trapPortSpin"));
    trapPortSpin->setRange(1, 65535);
    trapPortSpin->setValue(162);
    addTrapRow->addWidget(trapPortSpin);
    addTrapRow->addWidget(new QLabel(QStringLiteral("Version:")));
    trapVersionCombo = new QComboBox;
    trapVersionCombo->setObjectName(QStringLiteral("trapVersionCombo"));
    trapVersionCombo->addItems({ QStringLiteral("v1"), QStringLiteral("v2c"), QStringLiteral("v3") });
    trapVersionCombo->setCurrentIndex(1);
    addTrapRow->addWidget(trapVersionCombo);
    addTrapRow->addWidget(new QLabel(QStringLiteral("Community:")));
    trapCommunityEdit = lineEdit("trapCommunityEdit", communityValues.readOnly);
    addTrapRow->addWidget(trapCommunityEdit);
    QPushButton *addTrap = styledButton(QStringLiteral("Add"), "addReceiverButton", greenButton);
    connect(addTrap, &QPushButton::clicked, this, &SnmpConfigDialog::onAddTrapReceiver);
    addTrapRow->addWidget(addTrap);
    QPushButton *removeTrap = styledButton(QStringLiteral("Remove"), "removeReceiverButton", redButton);
    connect(removeTrap, &QPushButton::clicked, this, &SnmpConfigDialog::onRemoveTrapReceiver);
    addTrapRow->addWidget(removeTrap);
    trapLayout->addWidget(addTrapGroup);
    auto *trapTypesGroup = new QGroupBox(QStringLiteral("Trap Types to Send"));
    auto *trapTypesGrid = new QGridLayout(trapTypesGroup);
    for (const SnmpTrapType &type : snmpTrapTypes()) {
        auto *check = new QCheckBox(QLatin1String(type.label));
        check->setObjectName(QStringLiteral("trapTypeCheck%1").arg(trapTypeChecks.size()));
        check->setChecked(type.checkedAtStart);
        trapTypesGrid->addWidget(check, type.row, type.column);
        trapTypeChecks.push_back(check);
    }
    trapLayout->addWidget(trapTypesGroup);
    tabs->addTab(trapPage, QStringLiteral("Trap Receivers"));

    // MIB Reference (filled by setupMibReference)
    auto *mibPage = new QWidget;
    mibPage->setObjectName(QStringLiteral("mibPage"));
    auto *mibLayout = new QHBoxLayout(mibPage);
    auto *mibListGroup = new QGroupBox(QStringLiteral("Supported Cisco MIBs for IE3300"));
    mibListGroup->setMaximumWidth(350);
    auto *mibListLayout = new QVBoxLayout(mibListGroup);
    mibList = new QListWidget;
    mibList->setObjectName(QStringLiteral("mibList"));
    mibList->setAlternatingRowColors(true);
    mibListLayout->addWidget(mibList);
    mibLayout->addWidget(mibListGroup);
    // "&&" shows one "&" (a single one would mark a shortcut).
    auto *mibDetailsGroup = new QGroupBox(QStringLiteral("MIB Details && OIDs"));
    auto *mibDetailsLayout = new QVBoxLayout(mibDetailsGroup);
    mibDetails = DialogWidgets::darkPane("mibDetails", DialogWidgets::PaneFont::Small);
    mibDetailsLayout->addWidget(mibDetails);
    mibLayout->addWidget(mibDetailsGroup);
    tabs->addTab(mibPage, QStringLiteral("MIB Reference"));

    // Config Preview
    const DialogWidgets::PreviewPage preview = DialogWidgets::previewPage(
        QStringLiteral("Generated IOS commands based on your SNMP configuration:"));
    configPreview = preview.pane;
    connect(preview.generateButton, &QPushButton::clicked, this,
            &SnmpConfigDialog::onGenerateConfig);
    tabs->addTab(preview.page, QStringLiteral("Config Preview"));

    layout->addWidget(tabs);

    QPushButton *apply = styledButton(
        QStringLiteral("Apply to Switch"), "applyButton",
        "QPushButton { background-color: #ff6b35; color: white; font-weight: bold; "
        "padding: 10px 20px; font-size: 12px; }");
    connect(apply, &QPushButton::clicked, this, &SnmpConfigDialog::onApplyConfig);
    layout->addLayout(DialogWidgets::closingRow(this, { apply }));
}

// Runs after setupUi has created the list. The connection is made last, so neither filling the
// list nor resetting the row calls onShowMibBrowser.
void SnmpConfigDialog::setupMibReference()
{
    mibList->addItems(snmpMibNames());
    // The pane stays empty until a name is picked.
    mibList->setCurrentRow(-1);
    connect(mibList, &QListWidget::currentRowChanged, this, &SnmpConfigDialog::onShowMibBrowser);
}

// Each example record goes into its list and its table in the same step, which keeps row and index
// paired. The method appends and clears nothing, so a second call would double the rows. It adds
// no v3 users, so that table starts empty.
void SnmpConfigDialog::populateCurrentConfig()
{
    contactEdit->setText(exampleSnmpContact());
    locationEdit->setText(exampleSnmpLocation());
    chassisIdEdit->setText(exampleSnmpChassisId());
    for (const SnmpCommunity &c : exampleSnmpCommunities(communityValues)) {
        communities.append(c);
        appendCommunityRow(c);
    }
    for (const SnmpTrapReceiver &r : exampleSnmpReceivers(communityValues)) {
        trapReceivers.append(r);
        appendReceiverRow(r);
    }
}

// Upper case is for the table alone: a record with "ro" shows as "RO" while the list keeps "ro"
// for the generated block.
void SnmpConfigDialog::appendCommunityRow(const SnmpCommunity &community)
{
    appendRow(communityTable, { community.community, community.access.toUpper(), community.acl });
}

// Version comes before community here, the reverse of their order in SnmpTrapReceiver, to agree
// with the table's headings.
void SnmpConfigDialog::appendReceiverRow(const SnmpTrapReceiver &receiver)
{
    appendRow(trapReceiverTable, { receiver.host, QString::number(receiver.port),
                                   receiver.version, receiver.community });
}

// A copy as of the moment of the call, with the records taken from the lists and not from the
// tables. It carries the v3 passwords in clear, so text made from it for display has to be asked
// for with SnmpPasswords::Masked.
SnmpAgentConfig SnmpConfigDialog::currentConfig() const
{
    SnmpAgentConfig config;
    config.contact = contactEdit->text();
    config.location = locationEdit->text();
    config.chassisId = chassisIdEdit->text();
    config.communities = communities;
    config.users = v3Users;
    config.receivers = trapReceivers;
    // at() throws std::out_of_range if there are fewer boxes than trap types, so setupUi must have
    // created one for each entry first.
    for (int i = 0; i < kSnmpTrapTypeCount; ++i)
        config.traps[i] = trapTypeChecks.at(i)->isChecked();
    return config;
}

// This member hides the free function of the same name inside the class, hence the "::" here and
// in onApplyConfig. Without it the compiler would find this one-argument member and reject the
// call with two.
QString SnmpConfigDialog::generateSnmpConfig(SnmpPasswords passwords) const
{
    return ::generateSnmpConfig(currentConfig(), passwords);
}

bool SnmpConfigDialog::isConnected() const
{
    return DialogKit::isConnected(serialManager);
}

void SnmpConfigDialog::setStatus(const QString &text)
{
    statusLabel->setText(text);
}

void SnmpConfigDialog::onAddCommunity()
{
    const QString community = communityEdit->text().trimmed();
    if (community.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Invalid Input"),
                                     QStringLiteral("Please enter a community string."));
        return;
    }
    using ConfigValue::Field;
    if (!DialogPrompts::checkField(this, QStringLiteral("Community"), community, Field::OneWord)
        || !DialogPrompts::checkField(this, QStringLiteral("ACL"), aclEdit->text().trimmed(),
                                      Field::OneWord))
        return;
    const SnmpCommunity record{ community,
                                accessCombo->currentIndex() == 0 ? QStringLiteral("ro")
                                                                 : QStringLiteral("rw"),
                                aclEdit->text().trimmed() };
    communities.append(record);
    appendCommunityRow(record);
    communityEdit->clear();
    aclEdit->clear();
}

void SnmpConfigDialog::onAddV3User()
{
    const QString username = usernameEdit->text().trimmed();
    if (username.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Invalid Input"),
                                     QStringLiteral("Please enter a username."));
        return;
    }
    // The passwords go into the user line as typed, each one word of it.
    using ConfigValue::Field;
    if (!DialogPrompts::checkField(this, QStringLiteral("Username"), username, Field::OneWord)
        || !DialogPrompts::checkField(this, QStringLiteral("Group"), groupEdit->text().trimmed(),
                                      Field::OneWord)
        || !DialogPrompts::checkField(this, QStringLiteral("Auth Password"),
                                      authPasswordEdit->text(), Field::OneWord)
        || !DialogPrompts::checkField(this, QStringLiteral("Priv Password"),
                                      privPasswordEdit->text(), Field::OneWord))
        return;
    const SnmpV3User user{ username,
                           groupEdit->text().trimmed(),
                           authProtocolCombo->currentText(),
                           authPasswordEdit->text(),
                           privProtocolCombo->currentText(),
                           privPasswordEdit->text() };
    v3Users.append(user);
    appendRow(v3UserTable, { user.username, user.group, user.authProtocol, user.privProtocol,
                             snmpSecurityLevelText(user) });
    usernameEdit->clear();
    authPasswordEdit->clear();
    privPasswordEdit->clear();
}

void SnmpConfigDialog::onAddTrapReceiver()
{
    const QString host = trapHostEdit->text().trimmed();
    if (host.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Invalid Input"),
                                     QStringLiteral("Please enter a host address."));
        return;
    }
    using ConfigValue::Field;
    if (!DialogPrompts::checkField(this, QStringLiteral("Host"), host, Field::OneWord)
        || !DialogPrompts::checkField(this, QStringLiteral("Community"),
                                      trapCommunityEdit->text().trimmed(), Field::OneWord))
        return;
    const SnmpTrapReceiver receiver{ host, trapPortSpin->value(), trapCommunityEdit->text().trimmed(),
                                     trapVersionCombo->currentText() };
    trapReceivers.append(receiver);
    appendReceiverRow(receiver);
    trapHostEdit->clear();
}

void SnmpConfigDialog::onRemoveCommunity()
{
    removeCurrent(communityTable, communities);
}

void SnmpConfigDialog::onRemoveV3User()
{
    // This drops the stored passwords too, so the next snapshot and the next list of secrets no
    // longer contain them.
    removeCurrent(v3UserTable, v3Users);
}

void SnmpConfigDialog::onRemoveTrapReceiver()
{
    removeCurrent(trapReceiverTable, trapReceivers);
}

// setPlainText replaces the former block and takes the text literally, so a contact such as "Name
// <mail>" is not read as markup.
void SnmpConfigDialog::onGenerateConfig()
{
    configPreview->setPlainText(generateSnmpConfig(SnmpPasswords::Masked));
}

void SnmpConfigDialog::onApplyConfig()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    using ConfigValue::Field;
    if (!DialogPrompts::checkField(this, QStringLiteral("Contact"), contactEdit->text(),
                                   Field::FreeText)
        || !DialogPrompts::checkField(this, QStringLiteral("Location"), locationEdit->text(),
                                      Field::FreeText)
        || !DialogPrompts::checkField(this, QStringLiteral("Chassis ID"), chassisIdEdit->text(),
                                      Field::FreeText))
        return;
    // The example rows come from the provisioning settings, which need not have been checked
    // where they were stored.
    for (const SnmpCommunity &c : communities)
        if (!DialogPrompts::checkField(this, QStringLiteral("Community"), c.community,
                                       Field::OneWord))
            return;
    for (const SnmpTrapReceiver &t : trapReceivers)
        if (!DialogPrompts::checkField(this, QStringLiteral("Trap receiver community"),
                                       t.community, Field::OneWord))
            return;
    const SnmpAgentConfig config = currentConfig();
    if (Prompter::instance().question(this, QStringLiteral("Apply SNMP Configuration"),
                                      QStringLiteral("Apply the following SNMP configuration to "
                                                     "the switch?\n\nThis will modify the running "
                                                     "configuration."),
                                      QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!isConnected()) {
        Prompter::instance().information(
            this, QStringLiteral("Configuration Commands"),
            QStringLiteral("Commands that would be sent:\n\n%1")
                .arg(::generateSnmpConfig(config, SnmpPasswords::Masked)));
        return;
    }
    // The switch echoes every line; the masking must know the secrets before it does.
    if (secretRegistration)
        secretRegistration(snmpConfigSecrets(config));
    const BlockWriteResult r = writeBlock(
        serialManager, DialogKit::configLines(::generateSnmpConfig(config, SnmpPasswords::Shown)));
    setStatus(r.statusText(QStringLiteral("Configuration applied successfully")));
}

void SnmpConfigDialog::onRefreshConfig()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!isConnected()) {
        setStatus(QStringLiteral("Not connected - showing demo data"));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, snmpRefreshCommands());
    setStatus(r.statusText(QStringLiteral("Fetching SNMP configuration...")));
}

// Called when the current row changes, by mouse or by keyboard. With no current row the pane keeps
// its last text.
void SnmpConfigDialog::onShowMibBrowser()
{
    const int row = mibList->currentRow();
    if (row < 0)
        return;
    // Different names can lead to the same text: "CISCO-PAE-MIB (802.1X)" and "IEEE8021-PAE-MIB
    // (802.1X)" share one, so moving from one to the other skips the rewrite below.
    const QString text = snmpMibDetails(mibList->item(row)->text());
    // The same text again would only move the pane back to its top.
    if (mibDetails->toPlainText() != text)
        mibDetails->setPlainText(text);
}

// Shows a fixed text; nothing is sent to the switch, so it needs no connection.
void SnmpConfigDialog::onTestSnmp()
{
    Prompter::instance().information(this, snmpTestTitle(), snmpTestText());
}
