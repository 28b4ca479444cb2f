/*
 * Builds a tabbed modal dialog for switch-wide settings, fills in the values known from the given
 * record, and converts the fields to commands or an updated record on request. All tabs are built
 * before anything is loaded or read, so form() can use their widgets even if a tab was never
 * opened. form() is the one place where widgets become plain values; the check, the commands, the
 * preview and the resulting record all go through it. OK validates and closes, while Apply only
 * shows the commands and leaves the dialog open.
 */
#include "switchsettingsdialog.h"

#include "common/configvalue.h"
#include "common/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Returned without a parent; adding it to a form layout row hands it to the tab that owns the
// layout.
QLineEdit *lineEdit(const char *objectName, const QString &placeholder)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    // A placeholder is only a hint: text() stays empty until something is typed, so an untouched
    // field counts as empty when commands are built.
    edit->setPlaceholderText(placeholder);
    return edit;
}

// The entries carry text but no item data, and the first one is selected from the start. An empty
// list is allowed, for callers that add entries with data themselves.
QComboBox *combo(const char *objectName, const QStringList &items)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(objectName));
    box->addItems(items);
    return box;
}

// A table cell has no item until one is set, and item() then returns null. Such a cell reads as
// empty text here, so callers need no check of their own.
QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

SwitchSettingsDialog::SwitchSettingsDialog(const SwitchInfo &info, QWidget *parent)
    : QDialog(parent), initialInfo(info)
{
    // Uses the host name the dialog was opened with; editing the field does not change the title.
    setWindowTitle(QStringLiteral("Switch Settings - ") + info.hostname);
    setModal(true);
    setMinimumSize(600, 500);
    setupUi();
    loadInfo();
}

void SwitchSettingsDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget;
    tabs->addTab(createGeneralTab(), QStringLiteral("General"));
    tabs->addTab(createWanTab(), QStringLiteral("WAN"));
    tabs->addTab(createLanTab(), QStringLiteral("LAN"));
    tabs->addTab(createVlanTab(), QStringLiteral("VLANs"));
    tabs->addTab(createDnsNtpTab(), QStringLiteral("DNS/NTP"));
    layout->addWidget(tabs);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                         | QDialogButtonBox::Apply);
    // The OK button's signal goes through onApply, so the dialog closes only when the values pass
    // the check.
    connect(buttons, &QDialogButtonBox::accepted, this, &SwitchSettingsDialog::onApply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply has its own button role and triggers neither accepted nor rejected, so its click has
    // to be connected separately.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &SwitchSettingsDialog::showPreview);
    layout->addWidget(buttons);
}

QWidget *SwitchSettingsDialog::createGeneralTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);

    auto *identity = new QGroupBox(QStringLiteral("Device Identity"));
    auto *identityForm = new QFormLayout(identity);
    hostnameEdit = lineEdit("hostnameEdit", QStringLiteral("Switch hostname"));
    identityForm->addRow(QStringLiteral("Hostname:"), hostnameEdit);
    domainEdit = lineEdit("domainEdit", QStringLiteral("plant.example.com"));
    identityForm->addRow(QStringLiteral("Domain Name:"), domainEdit);
    layout->addWidget(identity);

    auto *mgmt = new QGroupBox(QStringLiteral("Management Interface"));
    auto *mgmtForm = new QFormLayout(mgmt);
    // "1" is current at opening, and for that value switchSettingsCommands writes no lines to
    // create a VLAN.
    mgmtVlanCombo = combo("mgmtVlanCombo", {QStringLiteral("1"), QStringLiteral("10"),
                                            QStringLiteral("100"), QStringLiteral("999")});
    // Lets a VLAN outside the list be typed. form() reads currentText, which returns the typed
    // text even when it matches no entry.
    mgmtVlanCombo->setEditable(true);
    mgmtForm->addRow(QStringLiteral("Management VLAN:"), mgmtVlanCombo);
    ipEdit = lineEdit("ipEdit", QStringLiteral("192.168.1.10"));
    mgmtForm->addRow(QStringLiteral("IP Address:"), ipEdit);
    // Shows the same mask that switchSettingsCommands uses when this field is left empty and an IP
    // address is given.
    maskEdit = lineEdit("maskEdit", QStringLiteral("255.255.255.0"));
    mgmtForm->addRow(QStringLiteral("Subnet Mask:"), maskEdit);
    gatewayEdit = lineEdit("gatewayEdit", QStringLiteral("192.168.1.1"));
    mgmtForm->addRow(QStringLiteral("Default Gateway:"), gatewayEdit);
    layout->addWidget(mgmt);
    layout->addStretch();
    return tab;
}

QWidget *SwitchSettingsDialog::createWanTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *group = new QGroupBox(QStringLiteral("WAN Connection"));
    auto *form = new QFormLayout(group);

    // Created empty because these entries need a port number as data, which the helper does not
    // set. None carries 0, so it cannot be mistaken for a port.
    wanPortCombo = combo("wanPortCombo", {});
    wanPortCombo->addItem(QStringLiteral("None"), 0);
    for (int i = 1; i <= 24; ++i)
        wanPortCombo->addItem(QStringLiteral("GigabitEthernet1/%1").arg(i), i);
    // The names restart at 1/1 for the SFP+ ports, but the data continues after the 24 Gigabit
    // ports with 25 and 26.
    wanPortCombo->addItem(QStringLiteral("TenGigabitEthernet1/1 (SFP+)"), 25);
    wanPortCombo->addItem(QStringLiteral("TenGigabitEthernet1/2 (SFP+)"), 26);
    form->addRow(QStringLiteral("WAN Port:"), wanPortCombo);
    wanModeCombo = combo("wanModeCombo", {QStringLiteral("Static IP"), QStringLiteral("DHCP Client")});
    form->addRow(QStringLiteral("IP Mode:"), wanModeCombo);
    wanDhcpCheck = new QCheckBox(QStringLiteral("Enable DHCP"));
    wanDhcpCheck->setObjectName(QStringLiteral("wanDhcpCheck"));
    form->addRow(wanDhcpCheck);
    wanIpEdit = lineEdit("wanIpEdit", QStringLiteral("WAN IP Address"));
    form->addRow(QStringLiteral("WAN IP:"), wanIpEdit);
    wanMaskEdit = lineEdit("wanMaskEdit", QStringLiteral("255.255.255.0"));
    form->addRow(QStringLiteral("Subnet Mask:"), wanMaskEdit);
    wanGatewayEdit = lineEdit("wanGatewayEdit", QStringLiteral("WAN Gateway"));
    form->addRow(QStringLiteral("Gateway:"), wanGatewayEdit);
    // The box starts unchecked and the three fields start enabled, so both agree without a first
    // call. Ticking it only disables the fields; their text is kept and is there again when the
    // box is cleared.
    connect(wanDhcpCheck, &QCheckBox::toggled, this, [this](bool on) {
        wanIpEdit->setEnabled(!on);
        wanMaskEdit->setEnabled(!on);
        wanGatewayEdit->setEnabled(!on);
    });

    layout->addWidget(group);
    layout->addStretch();
    return tab;
}

QWidget *SwitchSettingsDialog::createLanTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);

    auto *network = new QGroupBox(QStringLiteral("LAN Network"));
    auto *networkForm = new QFormLayout(network);
    lanNetworkEdit = lineEdit("lanNetworkEdit", QStringLiteral("192.168.1.0"));
    networkForm->addRow(QStringLiteral("LAN Network:"), lanNetworkEdit);
    lanMaskEdit = lineEdit("lanMaskEdit", QStringLiteral("255.255.255.0"));
    networkForm->addRow(QStringLiteral("Subnet Mask:"), lanMaskEdit);
    layout->addWidget(network);

    auto *dhcp = new QGroupBox(QStringLiteral("DHCP Server (Optional)"));
    auto *dhcpForm = new QFormLayout(dhcp);
    dhcpServerCheck = new QCheckBox(QStringLiteral("Enable DHCP Server"));
    dhcpServerCheck->setObjectName(QStringLiteral("dhcpServerCheck"));
    dhcpForm->addRow(dhcpServerCheck);
    dhcpStartEdit = lineEdit("dhcpStartEdit", QStringLiteral("192.168.1.100"));
    // toggled fires only on a change, so the range fields must be disabled by hand to match the
    // box, which starts unchecked.
    dhcpStartEdit->setEnabled(false);
    dhcpForm->addRow(QStringLiteral("Start IP:"), dhcpStartEdit);
    dhcpEndEdit = lineEdit("dhcpEndEdit", QStringLiteral("192.168.1.200"));
    dhcpEndEdit->setEnabled(false);
    dhcpForm->addRow(QStringLiteral("End IP:"), dhcpEndEdit);
    // Works the opposite way from the WAN box: here ticking it opens the fields, because the range
    // belongs to the server being enabled.
    connect(dhcpServerCheck, &QCheckBox::toggled, this, [this](bool on) {
        dhcpStartEdit->setEnabled(on);
        dhcpEndEdit->setEnabled(on);
    });
    layout->addWidget(dhcp);
    layout->addStretch();
    return tab;
}

QWidget *SwitchSettingsDialog::createVlanTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);

    // Starts with no rows and three columns. The column order of ID, name and ports is relied on
    // by form() and by onRemoveVlan, which read cells by number.
    vlanTable = new QTableWidget(0, 3);
    vlanTable->setObjectName(QStringLiteral("vlanTable"));
    vlanTable->setHorizontalHeaderLabels(
        {QStringLiteral("VLAN ID"), QStringLiteral("Name"), QStringLiteral("Ports")});
    vlanTable->horizontalHeader()->setStretchLastSection(true);
    vlanTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each row goes in at the current row count, so VLANs 1, 10 and 100 land in rows 0, 1 and 2.
    // Sorting is left off; with it on, setting a cell could move the row and r would then point at
    // another one.
    for (const VlanRow &row : defaultVlanRows()) {
        const int r = vlanTable->rowCount();
        vlanTable->insertRow(r);
        // The table takes ownership of each item it is given, so none of them is deleted here.
        vlanTable->setItem(r, 0, new QTableWidgetItem(row.id));
        vlanTable->setItem(r, 1, new QTableWidgetItem(row.name));
        vlanTable->setItem(r, 2, new QTableWidgetItem(row.ports));
    }
    layout->addWidget(vlanTable);

    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add VLAN"));
    add->setObjectName(QStringLiteral("addVlanButton"));
    connect(add, &QPushButton::clicked, this, &SwitchSettingsDialog::onAddVlan);
    buttons->addWidget(add);
    auto *remove = new QPushButton(QStringLiteral("Remove VLAN"));
    remove->setObjectName(QStringLiteral("removeVlanButton"));
    connect(remove, &QPushButton::clicked, this, &SwitchSettingsDialog::onRemoveVlan);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    return tab;
}

QWidget *SwitchSettingsDialog::createDnsNtpTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);

    auto *dns = new QGroupBox(QStringLiteral("DNS Settings"));
    auto *dnsForm = new QFormLayout(dns);
    // Both DNS fields start empty and are optional: each one filled in adds its own name-server
    // line, the primary first.
    dns1Edit = lineEdit("dns1Edit", QStringLiteral("10.0.0.53"));
    dnsForm->addRow(QStringLiteral("Primary DNS:"), dns1Edit);
    dns2Edit = lineEdit("dns2Edit", QStringLiteral("10.0.1.53"));
    dnsForm->addRow(QStringLiteral("Secondary DNS:"), dns2Edit);
    layout->addWidget(dns);

    auto *ntp = new QGroupBox(QStringLiteral("NTP Settings"));
    auto *ntpForm = new QFormLayout(ntp);
    // The two NTP fields are not equal: the first produces a line ending in "prefer", the second a
    // plain one.
    ntp1Edit = lineEdit("ntp1Edit", QStringLiteral("ntp1.example.net"));
    ntpForm->addRow(QStringLiteral("NTP Server 1:"), ntp1Edit);
    ntp2Edit = lineEdit("ntp2Edit", QStringLiteral("ntp2.example.net"));
    ntpForm->addRow(QStringLiteral("NTP Server 2:"), ntp2Edit);
    timezoneCombo = combo("timezoneCombo",
                          {QStringLiteral("UTC"), QStringLiteral("EST -5"), QStringLiteral("CST -6"),
                           QStringLiteral("MST -7"), QStringLiteral("PST -8"), QStringLiteral("CET +1"),
                           QStringLiteral("EET +2"), QStringLiteral("IST +5:30"),
                           QStringLiteral("JST +9"), QStringLiteral("AEST +10")});
    ntpForm->addRow(QStringLiteral("Timezone:"), timezoneCombo);
    layout->addWidget(ntp);
    layout->addStretch();
    return tab;
}

// Fills only the three values taken from the record. The other text fields on the tabs stay empty
// and show their placeholders.
void SwitchSettingsDialog::loadInfo()
{
    hostnameEdit->setText(initialInfo.hostname);
    ipEdit->setText(initialInfo.managementIp);
    gatewayEdit->setText(initialInfo.defaultGateway);
}

// Takes a fresh snapshot at each call, with the text exactly as typed. Spaces are not trimmed, so
// the check sees the same characters that would go into the commands.
SwitchSettingsForm SwitchSettingsDialog::form() const
{
    SwitchSettingsForm f;
    f.hostname = hostnameEdit->text();
    f.domainName = domainEdit->text();
    f.managementVlan = mgmtVlanCombo->currentText();
    f.ipAddress = ipEdit->text();
    f.subnetMask = maskEdit->text();
    f.defaultGateway = gatewayEdit->text();
    f.primaryDns = dns1Edit->text();
    f.secondaryDns = dns2Edit->text();
    f.ntpServer1 = ntp1Edit->text();
    f.ntpServer2 = ntp2Edit->text();
    // Blank rows are kept, so position in the list equals position in the table. A refusal that
    // names row 3 therefore means the third row on screen; blank IDs are dropped later, when the
    // commands are built.
    for (int r = 0; r < vlanTable->rowCount(); ++r)
        f.vlans << VlanRow{cellText(vlanTable, r, 0), cellText(vlanTable, r, 1), cellText(vlanTable, r, 2)};
    return f;
}

// Can be called while the dialog is open or after it closes, as long as the object exists, because
// the values come from the widgets.
SwitchInfo SwitchSettingsDialog::getInfo() const
{
    return switchInfoFromForm(initialInfo, form());
}

// Not limited to what the user edited. With an address and gateway in the record and nothing
// touched, the list holds the Vlan1 interface block, the gateway line and the blocks for VLANs 10
// and 100, between the opening and closing lines.
QStringList SwitchSettingsDialog::getCommands() const
{
    return switchSettingsCommands(initialInfo, form());
}

void SwitchSettingsDialog::onApply()
{
    // Checks every field and table row in one go, whichever tab is showing. After a refusal the
    // dialog stays open with all entries kept, and the message names the field to correct.
    const QString refusal = switchSettingsRefusal(form());
    if (!refusal.isEmpty()) {
        Prompter::instance().warning(this, ConfigValue::invalidValueTitle(), refusal);
        return;
    }
    accept();
}

// Appends a blank row and opens its ID cell for typing. Left blank, the row adds no commands.
void SwitchSettingsDialog::onAddVlan()
{
    const int r = vlanTable->rowCount();
    vlanTable->insertRow(r);
    // The cells need real items, since editItem below works on an item and item() would return
    // null for a cell that was never set.
    for (int c = 0; c < 3; ++c)
        vlanTable->setItem(r, c, new QTableWidgetItem(QString()));
    // Making the new row current also means that Remove VLAN, if pressed next, acts on this row.
    vlanTable->setCurrentCell(r, 0);
    vlanTable->editItem(vlanTable->item(r, 0));
}

void SwitchSettingsDialog::onRemoveVlan()
{
    // currentRow is -1 when no cell is current, for example in an empty table, and there is then
    // nothing to remove.
    const int r = vlanTable->currentRow();
    if (r < 0)
        return;
    // Judged by the ID text now in the cell and not by row position, so the default VLAN is
    // recognised wherever its row stands.
    if (cellText(vlanTable, r, 0) == QLatin1String("1")) {
        Prompter::instance().warning(this, QStringLiteral("Cannot Remove"),
                                     QStringLiteral("Cannot remove default VLAN 1."));
        return;
    }
    // Rows below move up by one, and the removed VLAN's lines drop out of the next command list.
    vlanTable->removeRow(r);
}

// Uses the same getCommands as the final result, one command per line, so the text matches what
// that method returns at this moment. Edits made afterwards need a new preview to be seen.
void SwitchSettingsDialog::showPreview()
{
    Prompter::instance().information(this, QStringLiteral("Generated Commands"),
                                     QStringLiteral("The following commands will be sent:\n\n")
                                         + getCommands().join(QLatin1Char('\n')));
}
