/*
 * Keeps a list of VLAN records that the user edits on one tab, with a trunk port form on a second
 * and a text preview on a third. The records in vlans are the source: an edit changes them first
 * and then redraws table and port lists from them, and both preview and Apply build their text
 * from them afresh. currentVlanId, set when a table row becomes current, tells the port buttons
 * which record to change. Console writes go through writeBlock, after refuseWhileSequenceRuns has
 * let them pass.
 */
#include "vlaneditordialog.h"

#include "common/prompter.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
using DialogWidgets::orangeButton;
using DialogWidgets::styledButton;

// The item has no owner until setItem hands it to a table, which then deletes it.
QTableWidgetItem *cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

} // namespace

// setupUi must run before populateDemoData, which fills the widgets created there. The serial
// manager is only pointed to, never deleted here.
VlanEditorDialog::VlanEditorDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serialManager(serial)
{
    currentVlanId = 1;
    setWindowTitle(QStringLiteral("VLAN Editor"));
    setMinimumSize(1000, 700);
    setupUi();
    populateDemoData();
}

// Widgets created here without a parent get one once their layout or tab page is installed, so the
// dialog deletes them with itself.
void VlanEditorDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    statusLabel =
        DialogWidgets::statusLabel(QStringLiteral("Configure VLANs and port assignments"));
    top->addWidget(statusLabel);
    top->addStretch();
    QPushButton *refresh = styledButton(QStringLiteral("Refresh"), "refreshButton", blueButton);
    connect(refresh, &QPushButton::clicked, this, &VlanEditorDialog::onRefreshVlans);
    top->addWidget(refresh);
    layout->addLayout(top);

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));

    // VLAN Management
    auto *management = new QWidget;
    auto *managementLayout = new QHBoxLayout(management);

    auto *vlanGroup = new QGroupBox(QStringLiteral("VLANs"));
    vlanGroup->setMinimumWidth(450);
    auto *vlanLayout = new QVBoxLayout(vlanGroup);
    vlanTable = DialogWidgets::listTable("vlanTable",
                                         { QStringLiteral("ID"), QStringLiteral("Name"),
                                           QStringLiteral("Status"), QStringLiteral("Ports") });
    // Read-only: Delete and the Ports refresh find a VLAN by its ID cell, which must stay
    // the row's own record.
    vlanTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Connected before any row exists, so the selection made in populateDemoData can already reach
    // onVlanSelected.
    connect(vlanTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { onVlanSelected(row); });
    vlanLayout->addWidget(vlanTable);

    auto *createGroup = new QGroupBox(QStringLiteral("Create VLAN"));
    auto *createLayout = new QHBoxLayout(createGroup);
    createLayout->addWidget(new QLabel(QStringLiteral("ID:")));
    vlanIdSpin = new QSpinBox;
    vlanIdSpin->setObjectName(QStringLiteral("vlanIdSpin"));
    // VLAN 1 is left out as the default VLAN, which onDeleteVlan keeps; 4094 is the highest usable
    // 802.1Q id. onCreateVlan relies on this range and checks the id only for duplicates.
    vlanIdSpin->setRange(2, 4094);
    vlanIdSpin->setValue(100);
    createLayout->addWidget(vlanIdSpin);
    createLayout->addWidget(new QLabel(QStringLiteral("Name:")));
    vlanNameEdit = new QLineEdit;
    vlanNameEdit->setObjectName(QStringLiteral("vlanNameEdit"));
    vlanNameEdit->setPlaceholderText(QStringLiteral("VLAN name"));
    createLayout->addWidget(vlanNameEdit);
    QPushButton *create =
        styledButton(QStringLiteral("Create"), "createButton", DialogWidgets::greenButton);
    connect(create, &QPushButton::clicked, this, &VlanEditorDialog::onCreateVlan);
    createLayout->addWidget(create);
    QPushButton *remove =
        styledButton(QStringLiteral("Delete"), "deleteButton", DialogWidgets::redButton);
    connect(remove, &QPushButton::clicked, this, &VlanEditorDialog::onDeleteVlan);
    createLayout->addWidget(remove);
    vlanLayout->addWidget(createGroup);
    managementLayout->addWidget(vlanGroup);

    auto *assignGroup = new QGroupBox(QStringLiteral("Port Assignment for Selected VLAN"));
    auto *assignLayout = new QVBoxLayout(assignGroup);
    auto *lists = new QHBoxLayout;
    auto *availableColumn = new QVBoxLayout;
    availableColumn->addWidget(new QLabel(QStringLiteral("Available Ports:")));
    availablePortsList = new QListWidget;
    availablePortsList->setObjectName(QStringLiteral("availablePortsList"));
    availablePortsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    availableColumn->addWidget(availablePortsList);
    lists->addLayout(availableColumn);
    auto *moveColumn = new QVBoxLayout;
    moveColumn->addStretch();
    QPushButton *assign = styledButton(QStringLiteral(">>>"), "assignButton");
    assign->setToolTip(QStringLiteral("Assign selected ports to VLAN"));
    connect(assign, &QPushButton::clicked, this, &VlanEditorDialog::onAssignPort);
    moveColumn->addWidget(assign);
    QPushButton *unassign = styledButton(QStringLiteral("<<<"), "removeButton");
    unassign->setToolTip(QStringLiteral("Remove selected ports from VLAN"));
    connect(unassign, &QPushButton::clicked, this, &VlanEditorDialog::onRemovePort);
    moveColumn->addWidget(unassign);
    moveColumn->addStretch();
    lists->addLayout(moveColumn);
    auto *memberColumn = new QVBoxLayout;
    memberColumn->addWidget(new QLabel(QStringLiteral("VLAN Member Ports:")));
    memberPortsList = new QListWidget;
    memberPortsList->setObjectName(QStringLiteral("memberPortsList"));
    memberPortsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    memberColumn->addWidget(memberPortsList);
    lists->addLayout(memberColumn);
    assignLayout->addLayout(lists);

    // Shown for orientation only; no command uses these two.
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("Port Mode:")));
    portModeCombo = new QComboBox;
    portModeCombo->setObjectName(QStringLiteral("portModeCombo"));
    portModeCombo->addItems({ QStringLiteral("Access"), QStringLiteral("Trunk"),
                              QStringLiteral("Dynamic Auto"), QStringLiteral("Dynamic Desirable") });
    modeRow->addWidget(portModeCombo);
    modeRow->addWidget(new QLabel(QStringLiteral("Voice VLAN:")));
    voiceVlanSpin = new QSpinBox;
    voiceVlanSpin->setObjectName(QStringLiteral("voiceVlanSpin"));
    // 0 is no VLAN id: as the minimum of the range it is the value that setSpecialValueText shows
    // as "None".
    voiceVlanSpin->setRange(0, 4094);
    voiceVlanSpin->setValue(0);
    voiceVlanSpin->setSpecialValueText(QStringLiteral("None"));
    modeRow->addWidget(voiceVlanSpin);
    modeRow->addStretch();
    assignLayout->addLayout(modeRow);
    managementLayout->addWidget(assignGroup);
    tabs->addTab(management, QStringLiteral("VLAN Management"));

    // Trunk Configuration
    auto *trunk = new QWidget;
    auto *trunkLayout = new QVBoxLayout(trunk);
    trunkLayout->addWidget(DialogWidgets::introLabel(QStringLiteral(
        "<b>Trunk Port Configuration</b><br>Configure 802.1Q trunk ports for VLAN trunking "
        "between switches.")));
    auto *trunkGroup = new QGroupBox(QStringLiteral("Configure Trunk Port"));
    auto *trunkForm = new QFormLayout(trunkGroup);
    trunkPortCombo = new QComboBox;
    trunkPortCombo->setObjectName(QStringLiteral("trunkPortCombo"));
    trunkForm->addRow(QStringLiteral("Select Port:"), trunkPortCombo);
    trunkModeCombo = new QComboBox;
    trunkModeCombo->setObjectName(QStringLiteral("trunkModeCombo"));
    // onConfigureTrunk lower-cases the chosen label and uses it as the mode, so "Dynamic Auto"
    // becomes "dynamic auto" and rewording a label changes the mode. Trunk comes first and is
    // therefore preselected.
    trunkModeCombo->addItems({ QStringLiteral("Trunk"), QStringLiteral("Access"),
                               QStringLiteral("Dynamic Auto"), QStringLiteral("Dynamic Desirable") });
    trunkForm->addRow(QStringLiteral("Switchport Mode:"), trunkModeCombo);
    allowedVlansEdit = new QLineEdit(QStringLiteral("all"));
    allowedVlansEdit->setObjectName(QStringLiteral("allowedVlansEdit"));
    allowedVlansEdit->setPlaceholderText(QStringLiteral("all, 1-100,200,300-400, etc."));
    trunkForm->addRow(QStringLiteral("Allowed VLANs:"), allowedVlansEdit);
    nativeVlanSpin = new QSpinBox;
    nativeVlanSpin->setObjectName(QStringLiteral("nativeVlanSpin"));
    nativeVlanSpin->setRange(1, 4094);
    nativeVlanSpin->setValue(1);
    trunkForm->addRow(QStringLiteral("Native VLAN:"), nativeVlanSpin);
    trunkLayout->addWidget(trunkGroup);
    QPushButton *applyTrunk = styledButton(QStringLiteral("Apply Trunk Configuration"),
                                           "applyTrunkButton", orangeButton);
    connect(applyTrunk, &QPushButton::clicked, this, &VlanEditorDialog::onConfigureTrunk);
    trunkLayout->addWidget(applyTrunk);
    auto *trunkStatusGroup = new QGroupBox(QStringLiteral("Current Trunk Ports Status"));
    auto *trunkStatusLayout = new QVBoxLayout(trunkStatusGroup);
    trunkStatusTable = new QTableWidget(2, 5);
    trunkStatusTable->setObjectName(QStringLiteral("trunkStatusTable"));
    trunkStatusTable->setHorizontalHeaderLabels(
        { QStringLiteral("Port"), QStringLiteral("Mode"), QStringLiteral("Encap"),
          QStringLiteral("Native VLAN"), QStringLiteral("Allowed VLANs") });
    trunkStatusTable->horizontalHeader()->setStretchLastSection(true);
    trunkStatusTable->setAlternatingRowColors(true);
    // Sample rows, written once. The 2 and 5 here, in the table's constructor and in both loops
    // belong together: a third row means changing each 2.
    const char *const trunkRows[2][5] = {
        { "Gi1/5", "trunk", "802.1q", "1", "1-100" },
        { "Te1/1", "trunk", "802.1q", "1", "all" },
    };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c)
            trunkStatusTable->setItem(r, c, cell(QLatin1String(trunkRows[r][c])));
    }
    trunkStatusLayout->addWidget(trunkStatusTable);
    trunkLayout->addWidget(trunkStatusGroup);
    tabs->addTab(trunk, QStringLiteral("Trunk Configuration"));

    // Config Preview
    const DialogWidgets::PreviewPage preview = DialogWidgets::previewPage(
        QStringLiteral("Generated IOS commands based on your VLAN configuration:"));
    // Kept for onGenerateConfig. The pane holds the text of the last click on the generate button;
    // later edits appear only after the next click.
    configPreview = preview.pane;
    connect(preview.generateButton, &QPushButton::clicked, this,
            &VlanEditorDialog::onGenerateConfig);
    tabs->addTab(preview.page, QStringLiteral("Config Preview"));

    layout->addWidget(tabs);

    QPushButton *apply = styledButton(
        QStringLiteral("Apply to Switch"), "applyButton",
        "QPushButton { background-color: #ff6b35; color: white; font-weight: bold; "
        "padding: 10px 20px; }");
    connect(apply, &QPushButton::clicked, this, &VlanEditorDialog::onApplyConfig);
    layout->addLayout(DialogWidgets::closingRow(this, { apply }));
}

// The records are set before the table rows, so a row that becomes current already has its record
// behind it. setRowCount makes rows without cells; fillRow then sets all four.
void VlanEditorDialog::populateDemoData()
{
    vlans = exampleVlans();
    vlanTable->setRowCount(int(vlans.size()));
    for (int row = 0; row < vlans.size(); ++row)
        fillRow(row, vlans.at(row));
    trunkPortCombo->addItems(DialogKit::portList());
    if (vlanTable->rowCount() > 0) {
        vlanTable->selectRow(0);
        if (!vlans.isEmpty()) {
            currentVlanId = vlans.first().id;
            updatePortList(currentVlanId);
        }
    }
}

// Column 0 is the key by which onDeleteVlan and refreshPortsCell identify a VLAN, and column 3 is
// the cell refreshPortsCell rewrites, so the column order can't change here alone. Ports Gi1/1 and
// Gi1/2 show as "Gi1/1, Gi1/2".
void VlanEditorDialog::fillRow(int row, const VlanInfo &vlan)
{
    vlanTable->setItem(row, 0, cell(QString::number(vlan.id)));
    vlanTable->setItem(row, 1, cell(vlan.name));
    vlanTable->setItem(row, 2, cell(vlan.status));
    vlanTable->setItem(row, 3, cell(vlan.ports.join(QStringLiteral(", "))));
}

// Rebuilds both lists from the record instead of moving single entries. Clearing comes first, so
// an id without a record leaves both empty. It also deletes the list items, so a caller must be
// done with pointers from selectedItems before this call.
void VlanEditorDialog::updatePortList(int vlanId)
{
    availablePortsList->clear();
    memberPortsList->clear();
    const int at = indexOfVlan(vlans, vlanId);
    if (at < 0)
        return;
    memberPortsList->addItems(vlans.at(at).ports);
    availablePortsList->addItems(availablePorts(vlans.at(at)));
}

QString VlanEditorDialog::generateVlanConfig() const
{
    // The leading :: is needed: inside the class the plain name finds the member, which hides the
    // free function and takes no arguments.
    return ::generateVlanConfig(vlans);
}

bool VlanEditorDialog::isConnected() const
{
    return DialogKit::isConnected(serialManager);
}

void VlanEditorDialog::setStatus(const QString &text)
{
    statusLabel->setText(text);
}

// Runs on a change of column within a row too, and then refills the port lists, which drops a
// selection made in them. row is -1 when the table has no current cell. The row serves directly as
// index, so row i must show vlans[i].
void VlanEditorDialog::onVlanSelected(int row)
{
    if (row < 0 || row >= vlans.size())
        return;
    currentVlanId = vlans.at(row).id;
    updatePortList(currentVlanId);
}

// A taken id ends the method before the name is looked at. Id 200 with an empty name gives the
// record 200, "VLAN200", "active" without ports, and the spin box moves on to 201.
void VlanEditorDialog::onCreateVlan()
{
    const int id = vlanIdSpin->value();
    const QString typed = vlanNameEdit->text();
    if (indexOfVlan(vlans, id) >= 0) {
        Prompter::instance().warning(this, QStringLiteral("VLAN Exists"),
                                     QStringLiteral("VLAN %1 already exists.").arg(id));
        return;
    }
    // Trimmed before the check, so blanks around the name neither count in it nor reach the
    // record. A name of blanks only becomes empty and gets the default below.
    QString name = typed.trimmed();
    if (!DialogPrompts::checkField(this, QStringLiteral("Name"), name, ConfigValue::Field::OneWord))
        return;
    if (name.isEmpty())
        name = defaultVlanName(id);

    const VlanInfo vlan{ id, name, QStringLiteral("active"), {}, QString() };
    // Appended to the records and inserted as the last row, so row i still shows vlans[i]. The new
    // row is not made current: the port lists stay on the VLAN selected before.
    vlans.append(vlan);
    const int row = vlanTable->rowCount();
    vlanTable->insertRow(row);
    fillRow(row, vlan);

    vlanNameEdit->clear();
    vlanIdSpin->setValue(id + 1);   // the spin box keeps it within its range
    setStatus(QStringLiteral("Created VLAN %1").arg(id));
}

// Works on the current table row, not on currentVlanId, and takes the id from its ID cell, so the
// question names the VLAN the row shows. A missing cell would read as 0, but fillRow sets one in
// each row.
void VlanEditorDialog::onDeleteVlan()
{
    const int row = vlanTable->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem *idCell = vlanTable->item(row, 0);
    const int id = idCell ? idCell->text().toInt() : 0;
    // Refused before the question is asked. The spin box starts at 2, so a deleted VLAN 1 could
    // not be created again.
    if (id == 1) {
        Prompter::instance().warning(this, QStringLiteral("Cannot Delete"),
                                     QStringLiteral("Cannot delete the default VLAN 1."));
        return;
    }
    if (Prompter::instance().question(this, QStringLiteral("Delete VLAN"),
                                      QStringLiteral("Delete VLAN %1?").arg(id),
                                      QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const int at = indexOfVlan(vlans, id);
    if (at >= 0)
        vlans.removeAt(at);
    // The current-cell change that follows selects the VLAN of the new current row.
    vlanTable->removeRow(row);
    setStatus(QStringLiteral("Deleted VLAN %1").arg(id));
}

// Ports go to the end of the record, which keeps the order of assignment. The available list
// leaves out ports the VLAN already has, so none is added to it twice.
void VlanEditorDialog::onAssignPort()
{
    const QList<QListWidgetItem *> selected = availablePortsList->selectedItems();
    if (selected.isEmpty())
        return;
    const int at = indexOfVlan(vlans, currentVlanId);
    if (at >= 0) {
        for (const QListWidgetItem *item : selected)
            vlans[at].ports.append(item->text());
    }
    // Must follow the loop: it clears the lists and so deletes the items that selected points to.
    updatePortList(currentVlanId);
    refreshPortsCell();
}

// A port comes back to the available list because updatePortList derives that list from the
// changed record. With Gi1/1 and Gi1/2 as members, removing Gi1/1 leaves "Gi1/2" in the table
// cell.
void VlanEditorDialog::onRemovePort()
{
    const QList<QListWidgetItem *> selected = memberPortsList->selectedItems();
    if (selected.isEmpty())
        return;
    const int at = indexOfVlan(vlans, currentVlanId);
    if (at >= 0) {
        for (const QListWidgetItem *item : selected)
            vlans[at].ports.removeAll(item->text());
    }
    updatePortList(currentVlanId);
    refreshPortsCell();
}

// Rewrites only the Ports text of the matching row, so the current cell stays put and
// onVlanSelected does not run. An id without a record leaves the cell as it is.
void VlanEditorDialog::refreshPortsCell()
{
    const int at = indexOfVlan(vlans, currentVlanId);
    for (int row = 0; row < vlanTable->rowCount(); ++row) {
        const QTableWidgetItem *idCell = vlanTable->item(row, 0);
        if (!idCell || idCell->text().toInt() != currentVlanId)
            continue;
        if (at >= 0)
            vlanTable->item(row, 3)->setText(vlans.at(at).ports.join(QStringLiteral(", ")));
        return;
    }
}

void VlanEditorDialog::onConfigureTrunk()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const QString port = trunkPortCombo->currentText();
    const QString mode = trunkModeCombo->currentText().toLower();
    // Only trunk mode puts the Allowed VLANs text into a line; the other modes ignore it.
    const QString allowed = allowedVlansEdit->text().trimmed();
    if (mode == QLatin1String("trunk")
        && !DialogPrompts::checkField(this, QStringLiteral("Allowed VLANs"), allowed,
                                      ConfigValue::Field::OneWord))
        return;
    const QStringList block = trunkBlock(port, mode, allowed, nativeVlanSpin->value());
    const QString done = QStringLiteral("Configured trunk on %1").arg(port);
    if (!isConnected()) {
        setStatus(done);
        return;
    }
    // trunkBlock gives only the interface block, so the lines that enter and leave configuration
    // mode are put around it here. Without the first, the switch would get the interface lines
    // outside that mode.
    const BlockWriteResult r =
        writeBlock(serialManager, QStringList{ QStringLiteral("configure terminal") } + block
                                      + QStringList{ QStringLiteral("end") });
    setStatus(r.statusText(done));
}

void VlanEditorDialog::onApplyConfig()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    // Built once, before the question, so the write and the offline display start from the same
    // text.
    const QString config = generateVlanConfig();
    if (Prompter::instance().question(this, QStringLiteral("Apply VLAN Configuration"),
                                      QStringLiteral("Apply the VLAN configuration to the switch?"),
                                      QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Asked after the answer, so the branch follows the connection as it is once the question is
    // closed.
    if (isConnected()) {
        const BlockWriteResult r = writeBlock(serialManager, DialogKit::configLines(config));
        setStatus(r.statusText(QStringLiteral("Configuration applied")));
    } else {
        Prompter::instance().information(
            this, QStringLiteral("Configuration"),
            QStringLiteral("Commands that would be sent:\n\n%1").arg(config));
    }
}

// The sequence check comes before the connection check, so a refusal ends the method before either
// status text is set.
void VlanEditorDialog::onRefreshVlans()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!isConnected()) {
        setStatus(QStringLiteral("Not connected - showing demo data"));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, vlanRefreshCommands());
    setStatus(r.statusText(QStringLiteral("Fetching VLAN configuration...")));
}

// Set as plain text, so characters such as < in a name are not taken for markup.
void VlanEditorDialog::onGenerateConfig()
{
    configPreview->setPlainText(generateVlanConfig());
}
