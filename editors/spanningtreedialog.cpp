#include "spanningtreedialog.h"

#include "common/prompter.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using DialogWidgets::blueButton;
using DialogWidgets::orangeButton;
using DialogWidgets::styledButton;

// Shared by the label's first styling in setupUi and by onInstanceSelected, so the root look is
// the same before and after a selection. The green matches the root cell that populateDemoData
// colours.
const char *const kRootStyle = "color: #4CAF50; font-weight: bold;";

// Returns the box without a parent, so the caller must add it to a layout, which hands it to the
// widget that owns the layout. A null tip leaves the tooltip unset. The object name is read as
// Latin-1, the tip as UTF-8.
QCheckBox *check(const QString &text, const char *name, const char *tip = nullptr)
{
    auto *c = new QCheckBox(text);
    c->setObjectName(QLatin1String(name));
    if (tip)
        c->setToolTip(QString::fromUtf8(tip));
    return c;
}

// Like check(), returns a widget without a parent that the caller must place in a layout.
QSpinBox *spin(const char *name, int min, int max, int value, int step = 1)
{
    auto *s = new QSpinBox;
    s->setObjectName(QLatin1String(name));
    // The range has to come before the value: a new QSpinBox covers 0 to 99 and setValue clamps,
    // so 32768 set first would end up as 99.
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

// Makes an empty label for values filled in later by onInstanceSelected.
QLabel *valueLabel(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(name));
    // Plain text keeps bridge ids and port names literal; with QLabel's default, text that looks
    // like markup would be rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// The serial pointer is only stored here; isConnected() and the writing handlers use it later.
SpanningTreeDialog::SpanningTreeDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serialManager(serial)
{
    // A starting value for the root buttons, which read currentVlan without checking that a row is
    // selected. If there are no example instances, VLAN 1 stays in force.
    currentVlan = 1;
    setWindowTitle(QStringLiteral("Spanning Tree Protocol Status"));
    setMinimumSize(1100, 750);
    setupUi();
    // Must follow setupUi(): it fills instanceTable and, through onInstanceSelected, the detail
    // labels and portTable.
    populateDemoData();
}

void SpanningTreeDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    statusLabel = DialogWidgets::statusLabel(
        QStringLiteral("Spanning Tree Protocol configuration and status"));
    header->addWidget(statusLabel);
    header->addStretch();
    QPushButton *refresh = styledButton(QStringLiteral("Refresh"), "refreshButton", blueButton);
    connect(refresh, &QPushButton::clicked, this, &SpanningTreeDialog::onRefresh);
    header->addWidget(refresh);
    layout->addLayout(header);

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));

    // STP Status
    auto *status = new QWidget;
    auto *statusLayout = new QVBoxLayout(status);
    auto *modeGroup = new QGroupBox(QStringLiteral("STP Mode"));
    auto *modeLayout = new QHBoxLayout(modeGroup);
    modeLayout->addWidget(new QLabel(QStringLiteral("Spanning Tree Mode:")));
    modeCombo = new QComboBox;
    modeCombo->setObjectName(QStringLiteral("modeCombo"));
    modeCombo->addItems({ QStringLiteral("pvst"), QStringLiteral("rapid-pvst"), QStringLiteral("mst") });
    // Set before the change signal is connected, so the status label keeps its first text.
    modeCombo->setCurrentText(QStringLiteral("rapid-pvst"));
    modeLayout->addWidget(modeCombo);
    modeLayout->addStretch();
    QPushButton *primary = styledButton(QStringLiteral("Set Root Primary"), "rootPrimaryButton",
                                        DialogWidgets::greenButton);
    connect(primary, &QPushButton::clicked, this, &SpanningTreeDialog::onSetRootPrimary);
    modeLayout->addWidget(primary);
    QPushButton *secondary =
        styledButton(QStringLiteral("Set Root Secondary"), "rootSecondaryButton");
    connect(secondary, &QPushButton::clicked, this, &SpanningTreeDialog::onSetRootSecondary);
    modeLayout->addWidget(secondary);
    statusLayout->addWidget(modeGroup);

    auto *splitter = new QSplitter(Qt::Horizontal);
    auto *instanceGroup = new QGroupBox(QStringLiteral("STP Instances (VLANs)"));
    instanceGroup->setMaximumWidth(500);
    auto *instanceLayout = new QVBoxLayout(instanceGroup);
    instanceTable = DialogWidgets::listTable(
        "instanceTable", { QStringLiteral("VLAN"), QStringLiteral("Root Bridge"),
                           QStringLiteral("This Bridge"), QStringLiteral("Root Port") });
    instanceLayout->addWidget(instanceTable);
    splitter->addWidget(instanceGroup);

    auto *details = new QGroupBox(QStringLiteral("Selected Instance Details"));
    auto *detailsLayout = new QVBoxLayout(details);
    auto *grid = new QGridLayout;
    rootBridgeLabel = valueLabel("rootBridgeLabel");
    rootBridgeLabel->setStyleSheet(QLatin1String(kRootStyle));
    bridgeIdLabel = valueLabel("bridgeIdLabel");
    rootPortLabel = valueLabel("rootPortLabel");
    rootCostLabel = valueLabel("rootCostLabel");
    const std::pair<const char *, QLabel *> rows[] = {
        { "<b>Root Bridge:</b>", rootBridgeLabel },
        { "<b>This Bridge:</b>", bridgeIdLabel },
        { "<b>Root Port:</b>", rootPortLabel },
        { "<b>Cost to Root:</b>", rootCostLabel },
    };
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(QLatin1String(rows[r].first)), r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    detailsLayout->addLayout(grid);
    detailsLayout->addWidget(new QLabel(QStringLiteral("<b>Port Status:</b>")));
    portTable = new QTableWidget(0, 7);
    portTable->setObjectName(QStringLiteral("portTable"));
    portTable->setHorizontalHeaderLabels({ QStringLiteral("Port"), QStringLiteral("Role"),
                                           QStringLiteral("State"), QStringLiteral("Cost"),
                                           QStringLiteral("Prio"), QStringLiteral("Type"),
                                           QStringLiteral("Guard") });
    portTable->horizontalHeader()->setStretchLastSection(true);
    portTable->setAlternatingRowColors(true);
    detailsLayout->addWidget(portTable);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    statusLayout->addWidget(splitter, 1);   // the tables take the height, not the mode row
    tabs->addTab(status, QStringLiteral("STP Status"));

    // Global Settings
    auto *global = new QWidget;
    auto *globalLayout = new QVBoxLayout(global);
    auto *timers = new QGroupBox(QStringLiteral("STP Timers"));
    auto *timerForm = new QFormLayout(timers);
    bridgePrioritySpin = spin("bridgePrioritySpin", 0, 61440, 32768, 4096);
    timerForm->addRow(QStringLiteral("Bridge Priority (0-61440, step 4096):"), bridgePrioritySpin);
    helloTimeSpin = spin("helloTimeSpin", 1, 10, 2);
    timerForm->addRow(QStringLiteral("Hello Time (1-10 sec):"), helloTimeSpin);
    maxAgeSpin = spin("maxAgeSpin", 6, 40, 20);
    timerForm->addRow(QStringLiteral("Max Age (6-40 sec):"), maxAgeSpin);
    forwardDelaySpin = spin("forwardDelaySpin", 4, 30, 15);
    timerForm->addRow(QStringLiteral("Forward Delay (4-30 sec):"), forwardDelaySpin);
    globalLayout->addWidget(timers);
    auto *features = new QGroupBox(QStringLiteral("STP Features"));
    auto *featureGrid = new QGridLayout(features);
    backboneFastCheck = check(QStringLiteral("BackboneFast"), "backboneFastCheck",
                              "Enable BackboneFast for faster convergence on indirect link failures");
    featureGrid->addWidget(backboneFastCheck, 0, 0);
    uplinkFastCheck = check(QStringLiteral("UplinkFast"), "uplinkFastCheck",
                            "Enable UplinkFast for faster convergence on access switches");
    featureGrid->addWidget(uplinkFastCheck, 0, 1);
    etherChannelGuardCheck = check(QStringLiteral("EtherChannel Misconfig Guard"),
                                   "etherChannelGuardCheck");
    etherChannelGuardCheck->setChecked(true);
    featureGrid->addWidget(etherChannelGuardCheck, 1, 0);
    loopGuardDefaultCheck = check(QStringLiteral("Loop Guard Default"), "loopGuardDefaultCheck",
                                  "Enable loop guard on all point-to-point ports");
    featureGrid->addWidget(loopGuardDefaultCheck, 1, 1);
    bpduGuardDefaultCheck = check(QStringLiteral("BPDU Guard Default (PortFast ports)"),
                                  "bpduGuardDefaultCheck",
                                  "Enable BPDU guard on all PortFast enabled ports");
    featureGrid->addWidget(bpduGuardDefaultCheck, 2, 0);
    globalLayout->addWidget(features);
    QPushButton *applyGlobal =
        styledButton(QStringLiteral("Apply Global Settings"), "applyGlobalButton", orangeButton);
    connect(applyGlobal, &QPushButton::clicked, this, &SpanningTreeDialog::onApplyGlobalSettings);
    globalLayout->addWidget(applyGlobal);
    globalLayout->addStretch();
    tabs->addTab(global, QStringLiteral("Global Settings"));

    // Port Configuration
    auto *port = new QWidget;
    auto *portLayout = new QVBoxLayout(port);
    auto *portGroup = new QGroupBox(QStringLiteral("Port STP Configuration"));
    auto *portForm = new QFormLayout(portGroup);
    portCombo = new QComboBox;
    portCombo->setObjectName(QStringLiteral("portCombo"));
    portCombo->addItems(DialogKit::portList());
    portForm->addRow(QStringLiteral("Select Port:"), portCombo);
    portPrioritySpin = spin("portPrioritySpin", 0, 240, 128, 16);
    portForm->addRow(QStringLiteral("Port Priority (0-240, step 16):"), portPrioritySpin);
    portCostSpin = spin("portCostSpin", 1, 200000000, 4);
    portForm->addRow(QStringLiteral("Port Cost:"), portCostSpin);
    portLayout->addWidget(portGroup);
    auto *portFeatures = new QGroupBox(QStringLiteral("Port Features"));
    auto *portGrid = new QGridLayout(portFeatures);
    portFastCheck = check(QStringLiteral("PortFast"), "portFastCheck",
                          "Skip listening/learning states - use only for end devices!");
    portGrid->addWidget(portFastCheck, 0, 0);
    bpduGuardCheck = check(QStringLiteral("BPDU Guard"), "bpduGuardCheck",
                           "Shutdown port if BPDU received");
    portGrid->addWidget(bpduGuardCheck, 0, 1);
    bpduFilterCheck = check(QStringLiteral("BPDU Filter"), "bpduFilterCheck",
                            "Don't send/receive BPDUs (use with caution!)");
    portGrid->addWidget(bpduFilterCheck, 1, 0);
    rootGuardCheck = check(QStringLiteral("Root Guard"), "rootGuardCheck",
                           "Prevent port from becoming root port");
    portGrid->addWidget(rootGuardCheck, 1, 1);
    loopGuardCheck = check(QStringLiteral("Loop Guard"), "loopGuardCheck",
                           "Detect unidirectional link failures");
    portGrid->addWidget(loopGuardCheck, 2, 0);
    portLayout->addWidget(portFeatures);
    QPushButton *applyPort =
        styledButton(QStringLiteral("Apply Port Settings"), "applyPortButton", orangeButton);
    connect(applyPort, &QPushButton::clicked, this, &SpanningTreeDialog::onApplyPortSettings);
    portLayout->addWidget(applyPort);
    auto *warning = DialogWidgets::introLabel(QStringLiteral(
        "\u26A0\uFE0F <b>Warning:</b> Incorrect STP configuration can cause network loops and "
        "outages. Only enable PortFast on ports connected to end devices, not switches."));
    warning->setStyleSheet(QStringLiteral(
        "color: #ff9800; background-color: #fff3e0; padding: 10px; border-radius: 5px;"));
    portLayout->addWidget(warning);
    portLayout->addStretch();
    tabs->addTab(port, QStringLiteral("Port Configuration"));

    // Config Preview
    const DialogWidgets::PreviewPage preview = DialogWidgets::previewPage(
        QStringLiteral("Generated IOS commands based on STP configuration:"));
    configPreview = preview.pane;
    connect(preview.generateButton, &QPushButton::clicked, this,
            &SpanningTreeDialog::onGenerateConfig);
    tabs->addTab(preview.page, QStringLiteral("Config Preview"));

    layout->addWidget(tabs);

    layout->addLayout(DialogWidgets::closingRow(this));

    connect(modeCombo, &QComboBox::currentIndexChanged, this, &SpanningTreeDialog::onStpModeChanged);
    connect(instanceTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { onInstanceSelected(row); });
}

// Fills the instance table from the example list. Table row n must stay entry n of instances,
// because onInstanceSelected uses the row number directly as the list index; reordering one
// without the other would show the wrong VLAN.
void SpanningTreeDialog::populateDemoData()
{
    instances = exampleStpInstances();
    // The rows must exist before setItem() is called, since QTableWidget does not accept an item
    // outside its current size.
    instanceTable->setRowCount(int(instances.size()));
    for (int row = 0; row < instances.size(); ++row) {
        const StpInstance &in = instances.at(row);
        instanceTable->setItem(row, 0, new QTableWidgetItem(QString::number(in.vlanId)));
        auto *root = new QTableWidgetItem(in.rootBridgeId);
        // A bridge whose own id equals the root id is the root itself, so the cell says so instead
        // of repeating the id. onInstanceSelected makes the same test; keep the two alike, or the
        // list and the details would disagree.
        if (in.bridgeId == in.rootBridgeId) {
            root->setText(QStringLiteral("This switch (ROOT)"));
            root->setForeground(QBrush(QColor(QStringLiteral("#4CAF50"))));
        }
        instanceTable->setItem(row, 1, root);
        instanceTable->setItem(row, 2, new QTableWidgetItem(in.bridgeId));
        instanceTable->setItem(row, 3, new QTableWidgetItem(
                                           in.rootPort.isEmpty() ? QStringLiteral("N/A") : in.rootPort));
    }
    instanceTable->resizeColumnsToContents();
    // With an empty list nothing is selected, the detail labels stay blank and currentVlan keeps
    // its starting value.
    if (instanceTable->rowCount() > 0) {
        instanceTable->selectRow(0);
        // Fills the details even if selectRow() did not change the current cell. When the signal
        // has already done so, the second call only writes the same values again.
        onInstanceSelected(0);
    }
}

void SpanningTreeDialog::onInstanceSelected(int row)
{
    if (row < 0 || row >= instances.size())
        return;
    const StpInstance &in = instances.at(row);
    currentVlan = in.vlanId;
    updatePortTable(currentVlan);
    if (in.bridgeId == in.rootBridgeId) {
        rootBridgeLabel->setText(QStringLiteral("This switch is ROOT BRIDGE"));
        rootBridgeLabel->setStyleSheet(QLatin1String(kRootStyle));
    } else {
        rootBridgeLabel->setText(in.rootBridgeId);
        rootBridgeLabel->setStyleSheet(QStringLiteral("color: #2196F3;"));
    }
    bridgeIdLabel->setText(stpBridgeText(in));
    rootPortLabel->setText(in.rootPort.isEmpty() ? QStringLiteral("N/A (This is root)") : in.rootPort);
    rootCostLabel->setText(QString::number(in.rootCost));
}

// Looks the instance up by VLAN id and rewrites portTable from its ports. The first match wins, so
// VLAN ids in instances should be unique. The result is a pointer into the list, valid only while
// instances is not modified.
void SpanningTreeDialog::updatePortTable(int vlan)
{
    const StpInstance *found = nullptr;
    // as_const stops the range loop from detaching the implicitly shared list, which would copy
    // its data if it were shared.
    for (const StpInstance &in : std::as_const(instances)) {
        if (in.vlanId == vlan) {
            found = &in;
            break;
        }
    }
    // An unknown VLAN leaves the old rows in place. A call from onInstanceSelected does not end
    // here, because it takes the id from the same list.
    if (!found)
        return;
    // Going to an instance with fewer ports drops the surplus rows and their items; going from 5
    // ports to 3 removes rows 3 and 4. In the rows that remain, setItem() deletes the item it
    // replaces.
    portTable->setRowCount(int(found->ports.size()));
    for (int row = 0; row < found->ports.size(); ++row) {
        const StpPortInfo &p = found->ports.at(row);
        portTable->setItem(row, 0, new QTableWidgetItem(p.port));
        // The icon is put in front of the role name in the cell text, so code reading this cell
        // back would not get the bare role.
        portTable->setItem(row, 1, new QTableWidgetItem(getPortRoleIcon(p.role) + QLatin1Char(' ') + p.role));
        auto *state = new QTableWidgetItem(p.state);
        state->setForeground(QBrush(QColor(getPortStateColor(p.state))));
        portTable->setItem(row, 2, state);
        portTable->setItem(row, 3, new QTableWidgetItem(QString::number(p.cost)));
        portTable->setItem(row, 4, new QTableWidgetItem(QString::number(p.priority)));
        portTable->setItem(row, 5, new QTableWidgetItem(p.linkType));
        portTable->setItem(row, 6, new QTableWidgetItem(stpGuardText(p)));
    }
    portTable->resizeColumnsToContents();
}

// Reads the global controls at the moment of the call, so the preview and onApplyGlobalSettings
// get the same text for the same control states. Nothing is cached between calls.
QString SpanningTreeDialog::generateStpConfig() const
{
    StpGlobalSettings s;
    s.mode = modeCombo->currentText();
    s.backboneFast = backboneFastCheck->isChecked();
    s.uplinkFast = uplinkFastCheck->isChecked();
    s.etherChannelGuard = etherChannelGuardCheck->isChecked();
    s.loopGuardDefault = loopGuardDefaultCheck->isChecked();
    s.bpduGuardDefault = bpduGuardDefaultCheck->isChecked();
    s.helloTime = helloTimeSpin->value();
    s.maxAge = maxAgeSpin->value();
    s.forwardDelay = forwardDelaySpin->value();
    // The leading :: is required: inside the class, the member of the same name hides the free
    // function, and the call with an argument would not compile.
    return ::generateStpConfig(s);
}

// The returned string is passed to QColor in updatePortTable, so it has to be a colour name or
// code that QColor can parse.
QString SpanningTreeDialog::getPortStateColor(const QString &state) const
{
    return stpStateColor(state);
}

QString SpanningTreeDialog::getPortRoleIcon(const QString &role) const
{
    return stpRoleIcon(role);
}

// Takes a snapshot of the port tab. The port is the combo box's visible text, which is empty if
// the port list is empty.
StpPortSettings SpanningTreeDialog::portSettings() const
{
    StpPortSettings s;
    s.port = portCombo->currentText();
    s.priority = portPrioritySpin->value();
    s.cost = portCostSpin->value();
    s.portFast = portFastCheck->isChecked();
    s.bpduGuard = bpduGuardCheck->isChecked();
    s.bpduFilter = bpduFilterCheck->isChecked();
    s.rootGuard = rootGuardCheck->isChecked();
    s.loopGuard = loopGuardCheck->isChecked();
    return s;
}

bool SpanningTreeDialog::isConnected() const
{
    return DialogKit::isConnected(serialManager);
}

void SpanningTreeDialog::onRefresh()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!isConnected()) {
        statusLabel->setText(QStringLiteral("Not connected - showing demo data"));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, stpRefreshCommands());
    statusLabel->setText(r.statusText(QStringLiteral("Fetching STP status...")));
}

// Sends nothing to the switch. The index is ignored because the text is read from the combo box,
// which is also where generateStpConfig() takes the mode from.
void SpanningTreeDialog::onStpModeChanged(int)
{
    statusLabel->setText(QStringLiteral("STP mode: %1").arg(modeCombo->currentText()));
}

void SpanningTreeDialog::onSetRootPrimary()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (Prompter::instance().question(
            this, QStringLiteral("Set Root Primary"),
            QStringLiteral("Set this switch as the primary root bridge for VLAN %1?\n\n"
                           "This will set priority to 24576.")
                .arg(currentVlan),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!isConnected()) {
        Prompter::instance().information(
            this, QStringLiteral("Command"),
            QStringLiteral("Would execute: spanning-tree vlan %1 root primary").arg(currentVlan));
        return;
    }
    setRoot(true);
}

void SpanningTreeDialog::onSetRootSecondary()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    // Offline this stays silent: it asks nothing and has nothing to preview.
    if (isConnected())
        setRoot(false);
}

// Shared by both root buttons. It does not check the connection itself, so callers must do that
// first. For false and VLAN 10 the message handed to statusText() is "Set as root secondary for
// VLAN 10".
void SpanningTreeDialog::setRoot(bool primary)
{
    const BlockWriteResult r = writeBlock(serialManager, stpRootCommands(currentVlan, primary));
    statusLabel->setText(r.statusText(
        QStringLiteral("Set as root %1 for VLAN %2")
            .arg(primary ? QLatin1String("primary") : QLatin1String("secondary"))
            .arg(currentVlan)));
}

void SpanningTreeDialog::onApplyPortSettings()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const StpPortSettings s = portSettings();
    const QStringList block = stpPortBlock(s);
    if (!isConnected()) {
        Prompter::instance().information(
            this, QStringLiteral("Configuration"),
            QStringLiteral("Would apply:\n\n%1").arg(block.join(QLatin1Char('\n')) + QLatin1Char('\n')));
        return;
    }
    const BlockWriteResult r =
        writeBlock(serialManager, QStringList{ QStringLiteral("configure terminal") } + block
                                      + QStringList{ QStringLiteral("end") });
    statusLabel->setText(r.statusText(QStringLiteral("Applied STP settings to %1").arg(s.port)));
}

void SpanningTreeDialog::onApplyGlobalSettings()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const QString config = generateStpConfig();
    if (!isConnected()) {
        Prompter::instance().information(this, QStringLiteral("Configuration"),
                                         QStringLiteral("Would apply:\n\n%1").arg(config));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, stpGlobalCommands(config));
    statusLabel->setText(r.statusText(QStringLiteral("Applied global STP settings")));
}

// Replaces the pane's previous content. The preview does not follow later changes to the controls;
// it has to be generated again. It works without a connection because nothing is sent.
void SpanningTreeDialog::onGenerateConfig()
{
    configPreview->setPlainText(generateStpConfig());
}
