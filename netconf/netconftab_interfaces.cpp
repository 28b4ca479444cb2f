// NetconfTab: the interface table and form under the tab's own front panel, their buttons,
// and the interface model drawn into the table and onto the panel.

#include "netconftab.h"

#include "common/prompter.h"
#include "netconf/netconfinterfaces.h"
#include "netconf/netconfviewwidgets.h"
#include "panel/switchpanelwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

using netconfviews::button;

void NetconfTab::setupInterfaceViews(QSplitter *splitter)
{
    auto *container = new QWidget(splitter);
    auto *row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);

    auto *listGroup = new QGroupBox(QStringLiteral("Interfaces"), container);
    auto *listLayout = new QVBoxLayout(listGroup);
    auto *buttons = new QHBoxLayout;
    ifRefreshButton = button(QStringLiteral("Refresh"), "view-refresh", "ifRefreshButton", listGroup);
    ifShutdownButton = button(QStringLiteral("Shutdown"), "process-stop", "ifShutdownButton", listGroup);
    ifNoShutdownButton = button(QStringLiteral("No Shutdown"), "media-playback-start",
                                "ifNoShutdownButton", listGroup);
    bulkVlanButton = button(QStringLiteral("Bulk VLAN Assign"), "network-workgroup", "bulkVlanButton",
                            listGroup);
    bulkVlanButton->setToolTip(QStringLiteral("Assign a VLAN to multiple selected interfaces at once"));
    for (QPushButton *b : { ifRefreshButton, ifShutdownButton, ifNoShutdownButton, bulkVlanButton })
        buttons->addWidget(b);
    buttons->addStretch();
    listLayout->addLayout(buttons);
    interfaceTable = netconfviews::table({ QStringLiteral("Interface"), QStringLiteral("Drovane"),
                                           QStringLiteral("Status"), QStringLiteral("Mode"),
                                           QStringLiteral("Access VLAN"), QStringLiteral("Speed"),
                                           QStringLiteral("Duplex"), QStringLiteral("PoE"),
                                           QStringLiteral("Portfast") },
                                         "interfaceTable", listGroup);
    interfaceTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listLayout->addWidget(interfaceTable);
    row->addWidget(listGroup, 2);

    interfaceConfigGroup = new QGroupBox(QStringLiteral("Interface Configuration"), container);
    interfaceConfigGroup->setObjectName(QStringLiteral("interfaceConfigGroup"));
    auto *form = new QFormLayout(interfaceConfigGroup);
    ifDescriptionEdit = new QLineEdit(interfaceConfigGroup);
    ifDescriptionEdit->setObjectName(QStringLiteral("ifDescriptionEdit"));
    form->addRow(QStringLiteral("Description:"), ifDescriptionEdit);
    ifModeCombo = new QComboBox(interfaceConfigGroup);
    ifModeCombo->setObjectName(QStringLiteral("ifModeCombo"));
    ifModeCombo->addItems({ QStringLiteral("access"), QStringLiteral("trunk") });
    form->addRow(QStringLiteral("Switchport Mode:"), ifModeCombo);
    ifAccessVlanSpin = new QSpinBox(interfaceConfigGroup);
    ifAccessVlanSpin->setObjectName(QStringLiteral("ifAccessVlanSpin"));
    ifAccessVlanSpin->setRange(1, 4094);
    ifAccessVlanSpin->setValue(1);
    form->addRow(QStringLiteral("Access VLAN:"), ifAccessVlanSpin);
    ifAllowedVlansEdit = new QLineEdit(interfaceConfigGroup);
    ifAllowedVlansEdit->setObjectName(QStringLiteral("ifAllowedVlansEdit"));
    ifAllowedVlansEdit->setPlaceholderText(QStringLiteral("e.g., 10,20,30-50"));
    form->addRow(QStringLiteral("Trunk Allowed VLANs:"), ifAllowedVlansEdit);
    ifNativeVlanSpin = new QSpinBox(interfaceConfigGroup);
    ifNativeVlanSpin->setObjectName(QStringLiteral("ifNativeVlanSpin"));
    ifNativeVlanSpin->setRange(1, 4094);
    ifNativeVlanSpin->setValue(1);
    form->addRow(QStringLiteral("Native VLAN:"), ifNativeVlanSpin);
    ifSpeedCombo = new QComboBox(interfaceConfigGroup);
    ifSpeedCombo->setObjectName(QStringLiteral("ifSpeedCombo"));
    ifSpeedCombo->addItems({ QStringLiteral("auto"), QStringLiteral("10"), QStringLiteral("100"),
                             QStringLiteral("1000") });
    form->addRow(QStringLiteral("Speed:"), ifSpeedCombo);
    ifDuplexCombo = new QComboBox(interfaceConfigGroup);
    ifDuplexCombo->setObjectName(QStringLiteral("ifDuplexCombo"));
    ifDuplexCombo->addItems({ QStringLiteral("auto"), QStringLiteral("full"), QStringLiteral("half") });
    form->addRow(QStringLiteral("Duplex:"), ifDuplexCombo);
    const auto check = [this](QCheckBox *&member, const char *text, const char *name, bool on) {
        member = new QCheckBox(QString::fromUtf8(text), interfaceConfigGroup);
        member->setObjectName(QLatin1String(name));
        member->setChecked(on);
    };
    check(ifShutdownCheck, "Administratively Shutdown", "ifShutdownCheck", false);
    check(ifPoeCheck, "PoE Enabled", "ifPoeCheck", true);
    check(ifPortfastCheck, "Portfast Enabled", "ifPortfastCheck", false);
    check(ifBpduGuardCheck, "BPDU Guard Enabled", "ifBpduGuardCheck", false);
    for (QCheckBox *c : { ifShutdownCheck, ifPoeCheck, ifPortfastCheck, ifBpduGuardCheck })
        form->addRow(QString(), c);
    // Shown for what the switch reports, but the interface edit carries none of them.
    for (QWidget *w : std::initializer_list<QWidget *>{ ifAllowedVlansEdit, ifNativeVlanSpin, ifSpeedCombo,
                                                         ifDuplexCombo, ifPoeCheck }) {
        w->setEnabled(false);
        w->setToolTip(QStringLiteral("Not set over NETCONF by this page."));
    }
    ifApplyButton = button(QStringLiteral("Apply to Selected Interface"), "dialog-ok-apply",
                           "ifApplyButton", interfaceConfigGroup);
    form->addRow(QString(), ifApplyButton);
    selectedInterfaceLabel = new QLabel(QStringLiteral("Select an interface"), interfaceConfigGroup);
    selectedInterfaceLabel->setObjectName(QStringLiteral("selectedInterfaceLabel"));
    // Interface names and status texts come from the switch.
    selectedInterfaceLabel->setTextFormat(Qt::PlainText);
    form->addRow(QString(), selectedInterfaceLabel);
    row->addWidget(interfaceConfigGroup, 1);

    splitter->addWidget(container);
    splitter->setStretchFactor(1, 1);

    connect(ifRefreshButton, &QPushButton::clicked, this, &NetconfTab::onRefreshInterfaces);
    connect(ifShutdownButton, &QPushButton::clicked, this, &NetconfTab::onShutdownInterface);
    connect(ifNoShutdownButton, &QPushButton::clicked, this, &NetconfTab::onNoShutdownInterface);
    connect(bulkVlanButton, &QPushButton::clicked, this, &NetconfTab::onBulkVlanAssign);
    connect(ifApplyButton, &QPushButton::clicked, this, &NetconfTab::onApplyInterfaceConfig);
    connect(interfaceTable, &QTableWidget::cellClicked, this, &NetconfTab::onInterfaceSelected);
    connect(interfacePanel, &SwitchPanelWidget::portClicked, this, &NetconfTab::onPanelPortClicked);
}

// QItemSelectionModel::selectedRows reports a row only if all its columns are selected, so a table
// that selected single cells would give an empty list here. The order comes from the selection
// model and is not sorted, so the first entry need not be the topmost row.
QList<int> NetconfTab::selectedInterfaceRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : interfaceTable->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

// Skips rows without a record, so the result can be shorter than the input: with three interfaces,
// rows 0, 5 and 2 give the records 0 and 2. That is why callers also pass the number of selected
// rows to the operation.
QList<NetconfInterfaceConfig> NetconfTab::recordsOfRows(const QList<int> &rows) const
{
    QList<NetconfInterfaceConfig> records;
    for (int row : rows) {
        if (row >= 0 && row < interfaces.size())
            records << interfaces.at(row);
    }
    return records;
}

// Loads one record into the form and replaces empty or unset values with a usable default: access
// mode, VLAN 1, auto speed and auto duplex. Nothing is sent to the switch until the apply button
// is pressed.
void NetconfTab::onInterfaceSelected(int row, int)
{
    if (row < 0 || row >= interfaces.size())
        return;
    // This is a reference into the list, so nothing called below may replace interfaces before the
    // last use of r.
    const NetconfInterfaceConfig &r = interfaces.at(row);
    const auto select = [](QComboBox *combo, const QString &text) {
        // findText returns -1 for a text the combo does not offer. Passing that on to
        // setCurrentIndex would clear the combo, and its current text would then be empty.
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
    };
    ifDescriptionEdit->setText(r.description);
    select(ifModeCombo, r.mode.isEmpty() ? QStringLiteral("access") : r.mode);
    ifAccessVlanSpin->setValue(r.accessVlan > 0 ? r.accessVlan : 1);
    ifShutdownCheck->setChecked(r.shutdown);
    select(ifSpeedCombo, r.speed.isEmpty() ? QStringLiteral("auto") : r.speed);
    select(ifDuplexCombo, r.duplex.isEmpty() ? QStringLiteral("auto") : r.duplex);
    ifPoeCheck->setChecked(r.poeEnabled);
    ifPortfastCheck->setChecked(r.stpPortMode == QLatin1String("portfast"));
    ifBpduGuardCheck->setChecked(r.bpduGuard);
    selectedInterfaceLabel->setText(QStringLiteral("Editing: %1").arg(r.name));
}

// Scans from the top and takes the first row whose interface name maps to the clicked port. If no
// row matches, selection and form stay as they are.
void NetconfTab::onPanelPortClicked(int port)
{
    for (int row = 0; row < interfaceTable->rowCount(); ++row) {
        // item() returns null for a cell that was never filled, hence the test before its text is
        // read.
        const QTableWidgetItem *item = interfaceTable->item(row, 0);
        if (item && netconf::netconfIfNameToPortIndex(item->text()) == port) {
            interfaceTable->selectRow(row);
            // Selecting a row from code does not emit cellClicked, so the form has to be loaded by
            // hand here; otherwise it would still show the previous interface.
            onInterfaceSelected(row, 0);
            return;
        }
    }
}

void NetconfTab::onApplyInterfaceConfig()
{
    const QList<int> rows = selectedInterfaceRows();
    if (rows.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"), QStringLiteral("Select an interface first."));
        return;
    }
    const int row = rows.first();
    if (row < 0 || row >= interfaces.size())
        return;
    NetconfInterfaceConfig edited = interfaces.at(row);
    edited.description = ifDescriptionEdit->text();
    edited.mode = ifModeCombo->currentText();
    edited.accessVlan = ifAccessVlanSpin->value();
    edited.shutdown = ifShutdownCheck->isChecked();
    edited.stpPortMode = ifPortfastCheck->isChecked() ? QStringLiteral("portfast") : QStringLiteral("normal");
    edited.bpduGuard = ifBpduGuardCheck->isChecked();
    operations->applyInterface(edited);
}

// Passes the selection on without checking it: with nothing selected, the operation receives an
// empty list and a count of 0. The last argument is the only difference from
// onNoShutdownInterface.
void NetconfTab::onShutdownInterface()
{
    const QList<int> rows = selectedInterfaceRows();
    operations->setShutdown(recordsOfRows(rows), int(rows.size()), true);
}

void NetconfTab::onNoShutdownInterface()
{
    const QList<int> rows = selectedInterfaceRows();
    operations->setShutdown(recordsOfRows(rows), int(rows.size()), false);
}

void NetconfTab::onBulkVlanAssign()
{
    const QList<int> rows = selectedInterfaceRows();
    // Checked before the dialog opens, so the user is not asked for a VLAN that has no interface
    // to go to.
    if (rows.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"),
                                     QStringLiteral("Select one or more interfaces first."));
        return;
    }
    bool ok = false;
    const int vlan = Prompter::instance().getInt(this, QStringLiteral("Bulk VLAN Assignment"),
                                                 QStringLiteral("Assign VLAN to selected interfaces:"),
                                                 1, 1, 4094, 1, &ok);
    // Only ok tells a cancelled dialog from an answer, since each number in the offered range is a
    // valid VLAN.
    if (!ok)
        return;
    // The rows were read before the dialog but the records are looked up after it. Should the list
    // have become shorter meanwhile, recordsOfRows drops the rows that no longer exist.
    operations->bulkVlanAssign(recordsOfRows(rows), int(rows.size()), vlan);
}

// Replaces the whole list instead of merging into it. If the XML yields no records, the table is
// emptied and the panel is driven from an empty list.
void NetconfTab::parseInterfaceData(const QString &xml)
{
    interfaces = netconf::parseInterfaceRecords(xml);
    updateInterfaceTable();
}

void NetconfTab::mergeOperationalStatus(const QString &xml)
{
    const netconf::LogLine start = netconf::mergeStartLine(int(interfaces.size()));
    appendRpcLog(start.level, start.text);
    // Works directly on the interfaces member; the return value serves only to word the log line.
    // The start line is logged first so that the log shows how many records the merge began with.
    const netconf::LogLine result = netconf::mergeResultLine(netconf::mergeOperStatus(interfaces, xml));
    appendRpcLog(result.level, result.text);
    updateInterfaceTable();
}

void NetconfTab::onInterfaceEditsCommitted(const QList<netconf::InterfaceEdit> &edits)
{
    for (const netconf::InterfaceEdit &e : edits)
        netconf::applyCommittedEdit(interfaces, e);
    drawInterfaceRows();
    updateSwitchPanel();
}

void NetconfTab::updateInterfaceTable()
{
    drawInterfaceRows();
    selectedInterfaceLabel->setText(netconf::interfacesLoadedText(int(interfaces.size())));
    updateSwitchPanel();
}

void NetconfTab::drawInterfaceRows()
{
    interfaceTable->setRowCount(int(interfaces.size()));
    for (int r = 0; r < interfaces.size(); ++r) {
        const netconf::InterfaceRow row = netconf::interfaceRow(interfaces.at(r));
        for (int c = 0; c < row.cells.size(); ++c) {
            auto *item = new QTableWidgetItem(row.cells.at(c));
            if (row.background.set)
                item->setBackground(QColor(row.background.red, row.background.green, row.background.blue));
            interfaceTable->setItem(r, c, item);
        }
    }
    interfaceTable->resizeColumnsToContents();
}

void NetconfTab::updateSwitchPanel()
{
    if (!interfacePanel)
        return;
    const netconf::PanelDrive drive = netconf::panelDrive(interfaces);
    for (const netconf::PanelPortState &p : drive.ports) {
        interfacePanel->updatePortStatus(p.port, p.status);
        // Reads the port's current configuration, changes four fields and writes it back, so that
        // the other settings the panel holds for the port survive.
        PortConfig config = interfacePanel->portConfig(p.port);
        // Set here as well as through updatePortStatus, because setPortConfig writes the whole
        // record and would otherwise carry whatever status was read.
        config.status = p.status;
        config.vlan = p.vlan;
        config.mode = p.mode;
        config.poeEnabled = p.poeEnabled;
        interfacePanel->setPortConfig(p.port, config);
    }
    SwitchInfo info = interfacePanel->switchInfo();
    // The total is the panel's fixed port count, not the number of records, while the active count
    // comes from the records.
    info.totalPorts = netconf::kPanelPorts;
    info.activePorts = drive.activePorts;
    // Taken from the address field as it stands at the time of the redraw, not from the session.
    info.managementIp = getHost();
    interfacePanel->setSwitchInfo(info);
}
