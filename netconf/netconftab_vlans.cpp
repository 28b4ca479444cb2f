// NetconfTab: the VLANs and Multicast pages, their buttons and the tables they show.

#include "netconftab.h"

#include "common/prompter.h"
#include "netconf/netconfviewwidgets.h"
#include "netconf/netconfvlans.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using netconfviews::button;

// Builds the list on the left and the edit form on the right. innerTabs must exist already, as it
// is the page's parent. The form is not tied to the table: selecting a row here fills in neither
// the number nor the name.
void NetconfTab::setupVlansTab()
{
    auto *page = new QWidget(innerTabs);
    page->setObjectName(QStringLiteral("netconfVlansPage"));
    auto *layout = new QHBoxLayout(page);

    auto *listGroup = new QGroupBox(QStringLiteral("VLANs"), page);
    auto *listLayout = new QVBoxLayout(listGroup);
    auto *buttons = new QHBoxLayout;
    refreshVlansButton = button(QStringLiteral("Refresh"), "view-refresh", "refreshVlansButton", listGroup);
    removeVlanButton = button(QStringLiteral("Remove VLAN"), "list-remove", "removeVlanButton", listGroup);
    buttons->addWidget(refreshVlansButton);
    buttons->addWidget(removeVlanButton);
    buttons->addStretch();
    listLayout->addLayout(buttons);
    // Sorting stays off for this table: onRemoveVlan uses the row number as an index into vlans,
    // and a sorted view would make it remove a different VLAN from the one selected.
    vlanTable = netconfviews::table({ QStringLiteral("VLAN ID"), QStringLiteral("Name"),
                                      QStringLiteral("Status") },
                                    "vlanTable", listGroup);
    listLayout->addWidget(vlanTable);
    // The stretch factors 2 and 1 give the list about two thirds of the width and the form one
    // third.
    layout->addWidget(listGroup, 2);

    auto *editGroup = new QGroupBox(QStringLiteral("Add / Edit VLAN"), page);
    auto *form = new QFormLayout(editGroup);
    vlanIdSpin = new QSpinBox(editGroup);
    vlanIdSpin->setObjectName(QStringLiteral("vlanIdSpin"));
    // VLAN 1 is the default VLAN and cannot be created, and 4095 is reserved by 802.1Q. onAddVlan
    // passes the number on without a check of its own, so this range is its limit.
    vlanIdSpin->setRange(2, 4094);
    vlanIdSpin->setValue(10);
    form->addRow(QStringLiteral("VLAN ID:"), vlanIdSpin);
    vlanNameEdit = new QLineEdit(editGroup);
    vlanNameEdit->setObjectName(QStringLiteral("vlanNameEdit"));
    vlanNameEdit->setPlaceholderText(QStringLiteral("e.g., Management"));
    form->addRow(QStringLiteral("VLAN Name:"), vlanNameEdit);
    createVlanButton = button(QStringLiteral("Create VLAN"), "list-add", "createVlanButton", editGroup);
    applyVlanButton = button(QStringLiteral("Apply Changes"), "dialog-ok-apply", "applyVlanButton", editGroup);
    form->addRow(QString(), createVlanButton);
    form->addRow(QString(), applyVlanButton);
    vlanStatusLabel = new QLabel(QStringLiteral("Ready"), editGroup);
    vlanStatusLabel->setObjectName(QStringLiteral("vlanStatusLabel"));
    // Plain text keeps Qt from reading angle brackets in a status message as markup.
    vlanStatusLabel->setTextFormat(Qt::PlainText);
    form->addRow(QString(), vlanStatusLabel);
    layout->addWidget(editGroup, 1);

    connect(refreshVlansButton, &QPushButton::clicked, this, &NetconfTab::onRefreshVlans);
    connect(removeVlanButton, &QPushButton::clicked, this, &NetconfTab::onRemoveVlan);
    connect(createVlanButton, &QPushButton::clicked, this, &NetconfTab::onAddVlan);
    connect(applyVlanButton, &QPushButton::clicked, this, &NetconfTab::onApplyVlanConfig);
    innerTabs->addTab(page, QIcon::fromTheme(QStringLiteral("network-workgroup")), QStringLiteral("VLANs"));
}

// Builds the status row on top and a vertical splitter below it, with the settings and the VLAN
// status in the upper half and the group table in the lower. The labels and tables made here are
// the ones parseMulticastData fills, so this must run before the first multicast reply is handled.
void NetconfTab::setupMulticastTab()
{
    auto *page = new QWidget(innerTabs);
    page->setObjectName(QStringLiteral("netconfMulticastPage"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    refreshMulticastButton = button(QStringLiteral("Refresh"), "view-refresh", "refreshMulticastButton", page);
    top->addWidget(refreshMulticastButton);
    top->addStretch();
    multicastStatusLabel = new QLabel(QStringLiteral("Ready"), page);
    multicastStatusLabel->setObjectName(QStringLiteral("multicastStatusLabel"));
    multicastStatusLabel->setTextFormat(Qt::PlainText);
    top->addWidget(multicastStatusLabel);
    layout->addLayout(top);

    auto *splitter = new QSplitter(Qt::Vertical, page);
    auto *settings = new QWidget(splitter);
    auto *row = new QHBoxLayout(settings);

    auto *globalGroup = new QGroupBox(QStringLiteral("IGMP Snooping (Global)"), settings);
    auto *globalLayout = new QVBoxLayout(globalGroup);
    igmpGlobalCheck = new QCheckBox(QStringLiteral("Enable IGMP Snooping globally"), globalGroup);
    igmpGlobalCheck->setObjectName(QStringLiteral("igmpGlobalCheck"));
    // Only a starting value: the next configuration reply without an error sets the box from what
    // the switch reports.
    igmpGlobalCheck->setChecked(true);
    globalLayout->addWidget(igmpGlobalCheck);
    auto *note = new QLabel(QStringLiteral("IGMP snooping constrains multicast traffic to only\nthe ports "
                                           "with interested receivers, reducing\nunnecessary flooding on "
                                           "the network."),
                            globalGroup);
    note->setStyleSheet(QStringLiteral("color: #888; font-size: 11px;"));
    globalLayout->addWidget(note);
    globalLayout->addStretch();
    igmpGlobalApplyButton = button(QStringLiteral("Apply Global Setting"), "dialog-ok-apply",
                                   "igmpGlobalApplyButton", globalGroup);
    globalLayout->addWidget(igmpGlobalApplyButton);
    row->addWidget(globalGroup, 1);

    auto *vlanGroup = new QGroupBox(QStringLiteral("Per-VLAN IGMP Settings"), settings);
    auto *form = new QFormLayout(vlanGroup);
    igmpVlanIdSpin = new QSpinBox(vlanGroup);
    igmpVlanIdSpin->setObjectName(QStringLiteral("igmpVlanIdSpin"));
    // Starts at 1, unlike the VLANs page, because VLAN 1 can have snooping settings although it
    // can be neither created nor removed.
    igmpVlanIdSpin->setRange(1, 4094);
    igmpVlanIdSpin->setValue(1);
    form->addRow(QStringLiteral("VLAN ID:"), igmpVlanIdSpin);
    igmpVlanEnableCheck = new QCheckBox(QStringLiteral("Enable IGMP Snooping"), vlanGroup);
    igmpVlanEnableCheck->setObjectName(QStringLiteral("igmpVlanEnableCheck"));
    igmpVlanEnableCheck->setChecked(true);
    form->addRow(QString(), igmpVlanEnableCheck);
    igmpImmediateLeaveCheck = new QCheckBox(QStringLiteral("Immediate Leave"), vlanGroup);
    igmpImmediateLeaveCheck->setObjectName(QStringLiteral("igmpImmediateLeaveCheck"));
    igmpImmediateLeaveCheck->setToolTip(QStringLiteral("Immediately remove port from group when IGMP "
                                                       "Leave is received.\nBest for VLANs with a single "
                                                       "host per port."));
    form->addRow(QString(), igmpImmediateLeaveCheck);
    igmpQuerierSpin = new QSpinBox(vlanGroup);
    igmpQuerierSpin->setObjectName(QStringLiteral("igmpQuerierSpin"));
    // The special text below is shown at the spin box's minimum, so the minimum has to stay 0 for
    // "Disabled" to stand for 0. With a minimum of 10, the value 10 would read as "Disabled".
    igmpQuerierSpin->setRange(0, 3600);
    igmpQuerierSpin->setValue(0);
    igmpQuerierSpin->setSpecialValueText(QStringLiteral("Disabled"));
    igmpQuerierSpin->setToolTip(QStringLiteral("IGMP Querier interval in seconds (0 = disabled).\nEnable "
                                               "if there is no multicast router on this VLAN."));
    form->addRow(QStringLiteral("Querier Interval:"), igmpQuerierSpin);
    igmpVlanApplyButton = button(QStringLiteral("Apply VLAN IGMP Settings"), "dialog-ok-apply",
                                 "igmpVlanApplyButton", vlanGroup);
    form->addRow(QString(), igmpVlanApplyButton);
    row->addWidget(vlanGroup, 1);

    auto *statusGroup = new QGroupBox(QStringLiteral("IGMP Snooping VLAN Status"), settings);
    auto *statusLayout = new QVBoxLayout(statusGroup);
    // The column order is relied on elsewhere: onIgmpVlanPicked reads the VLAN number from column
    // 0, and parseMulticastData colours column 1.
    igmpVlanTable = netconfviews::table({ QStringLiteral("VLAN"), QStringLiteral("Snooping"),
                                          QStringLiteral("Immediate Leave"), QStringLiteral("Querier") },
                                        "igmpVlanTable", statusGroup);
    statusLayout->addWidget(igmpVlanTable);
    row->addWidget(statusGroup, 2);
    splitter->addWidget(settings);

    auto *groupsGroup = new QGroupBox(QStringLiteral("Multicast Group Membership"), splitter);
    auto *groupsLayout = new QVBoxLayout(groupsGroup);
    mcastGroupTable = netconfviews::table({ QStringLiteral("Group Address"), QStringLiteral("VLAN"),
                                            QStringLiteral("Type"), QStringLiteral("Ports") },
                                          "mcastGroupTable", groupsGroup);
    // Qt's first order is descending; the switch lists its groups ascending.
    mcastGroupTable->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, so the indicator is set
    // first.
    mcastGroupTable->setSortingEnabled(true);
    groupsLayout->addWidget(mcastGroupTable);
    splitter->addWidget(groupsGroup);
    // Index 0 is the settings half and 1 the group table, following the order of the addWidget
    // calls; equal factors share extra height evenly.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    connect(refreshMulticastButton, &QPushButton::clicked, this, &NetconfTab::onRefreshMulticast);
    connect(igmpGlobalApplyButton, &QPushButton::clicked, this, &NetconfTab::onApplyIgmpSnooping);
    connect(igmpVlanApplyButton, &QPushButton::clicked, this, &NetconfTab::onApplyIgmpSnoopingVlan);
    // cellClicked reports mouse clicks only, so moving through the rows with the keyboard leaves
    // the VLAN number in the form alone.
    connect(igmpVlanTable, &QTableWidget::cellClicked, this, &NetconfTab::onIgmpVlanPicked);
    innerTabs->addTab(page, QIcon::fromTheme(QStringLiteral("network-workgroup")), QStringLiteral("Multicast"));
}

// Asks for the VLAN to be added and leaves vlans and the table untouched; they change when a reply
// with VLAN data is parsed.
void NetconfTab::onAddVlan()
{
    // Outer blanks are dropped, so "  Lab " is sent as "Lab" and a name of blanks alone is refused
    // as empty.
    const QString name = vlanNameEdit->text().trimmed();
    if (name.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"), QStringLiteral("Enter a VLAN name."));
        return;
    }
    operations->addVlan(vlanIdSpin->value(), name);
}

// Finds the VLAN through the selected row, which works because updateVlanTable writes entry r of
// vlans into row r. The request goes out only after the user has confirmed it.
void NetconfTab::onRemoveVlan()
{
    const QModelIndexList selected = vlanTable->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"), QStringLiteral("Select a VLAN to remove."));
        return;
    }
    const int row = selected.first().row();
    // Guards the at() call below, which requires an index inside the list.
    if (row < 0 || row >= vlans.size())
        return;
    // A copy rather than a reference: if a reply replaces vlans while the question is open, the
    // VLAN removed is still the one named in the question.
    const NetconfVlanConfig vlan = vlans.at(row);
    // Tested before the question, so the user is not asked to confirm something that is then
    // refused.
    if (vlan.id == 1) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"),
                                     QStringLiteral("Cannot remove VLAN 1 (default)."));
        return;
    }
    // Number and name are filled in by a single arg call, so a VLAN name that itself contains %1
    // or %2 is shown as it is and not substituted again.
    if (Prompter::instance().question(this, QStringLiteral("Remove VLAN"),
                                      QStringLiteral("Remove VLAN %1 (%2)?")
                                          .arg(QString::number(vlan.id), vlan.name))
        != QMessageBox::Yes)
        return;
    operations->removeVlan(vlan.id);
}

// Sends the box as it stands, whether the user or the last configuration reply set it.
void NetconfTab::onApplyIgmpSnooping()
{
    operations->applyIgmpGlobal(igmpGlobalCheck->isChecked());
}

// The target is the number in the spin box, not the row selected in the status table. A querier
// value of 0, shown as "Disabled", is passed on as 0.
void NetconfTab::onApplyIgmpSnoopingVlan()
{
    operations->applyIgmpVlan(igmpVlanIdSpin->value(), igmpVlanEnableCheck->isChecked(),
                              igmpImmediateLeaveCheck->isChecked(), igmpQuerierSpin->value());
}

// Takes only the VLAN number from the clicked row, whichever cell was hit; the check boxes and the
// querier interval keep their values.
void NetconfTab::onIgmpVlanPicked(int row, int)
{
    // item() returns null for a cell that was never filled. Text that is not a number converts to
    // 0, which the spin box raises to its minimum of 1.
    if (const QTableWidgetItem *item = igmpVlanTable->item(row, 0))
        igmpVlanIdSpin->setValue(item->text().toInt());
}

// Replaces the whole list, so a reply without VLANs empties the table. List and table are always
// changed together here, which keeps row numbers valid as indexes. The Multicast page picks up the
// new list at its next parsed reply.
void NetconfTab::parseVlanData(const QString &xml)
{
    vlans = netconf::parseVlans(xml);
    updateVlanTable();
}

void NetconfTab::updateVlanTable()
{
    // Going from five VLANs to three drops the last two rows; the rows that stay get new items
    // below, and the table deletes the items they replace.
    vlanTable->setRowCount(int(vlans.size()));
    for (int r = 0; r < vlans.size(); ++r) {
        const QStringList cells = netconf::vlanRow(vlans.at(r));
        for (int c = 0; c < cells.size(); ++c)
            vlanTable->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    vlanTable->resizeColumnsToContents();
    vlanStatusLabel->setText(netconf::vlansLoadedText(int(vlans.size())));
}

// Rebuilds both multicast tables and the status text from one reply. configurationReply must be
// true only for a configuration answer without an error, since it lets the reply set the global
// check box.
void NetconfTab::parseMulticastData(const QString &xml, bool configurationReply)
{
    const netconf::MulticastData data = netconf::parseMulticast(xml);
    // Turning snooping off removes its element, so the configuration says which state holds.
    if (configurationReply)
        igmpGlobalCheck->setChecked(data.snoopingElement);
    // The known VLANs matter when the reply has no vlan-config entries: with 1, 10 and 20 in
    // vlans, the table then gets three default rows. VLANs should therefore be loaded before the
    // multicast data.
    const netconf::MulticastDisplay shown = netconf::multicastDisplay(data, vlans);

    igmpVlanTable->setRowCount(0);
    for (const netconf::IgmpVlanRow &r : shown.vlanRows) {
        // The row count before the insert is the index of the new row: 0 for the first, 1 for the
        // second.
        const int at = igmpVlanTable->rowCount();
        igmpVlanTable->insertRow(at);
        for (int c = 0; c < r.cells.size(); ++c) {
            auto *item = new QTableWidgetItem(r.cells.at(c));
            // Column 1 is "Snooping", the one cell with a colour of its own.
            if (c == 1)
                item->setForeground(QColor(r.snoopingColour));
            igmpVlanTable->setItem(at, c, item);
        }
    }
    igmpVlanTable->resizeColumnsToContents();

    // Sorting would move a row while it is being filled.
    mcastGroupTable->setSortingEnabled(false);
    mcastGroupTable->setRowCount(0);
    for (const QStringList &cells : shown.groupRows) {
        const int at = mcastGroupTable->rowCount();
        mcastGroupTable->insertRow(at);
        for (int c = 0; c < cells.size(); ++c)
            mcastGroupTable->setItem(at, c, new QTableWidgetItem(cells.at(c)));
    }
    // Turning sorting back on sorts the finished rows by the column and direction the header still
    // shows, so an order the user picked survives a refresh.
    mcastGroupTable->setSortingEnabled(true);
    mcastGroupTable->resizeColumnsToContents();
    multicastStatusLabel->setText(shown.statusText);
}
