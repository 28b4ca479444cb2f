/*
 * Builds a modal form for one port, fills it from the record it is given, and turns the widgets
 * back into a record and command lines on demand. The widgets must be built before they are
 * loaded, because loading writes through pointers that are null until then. The starting record
 * stays const, so refusal checks and commands compare it with a record freshly read from the
 * widgets. OK must pass the refusal check before the dialog closes. The reinitialize button skips
 * that check, and since both exits accept the dialog, only its flag tells them apart.
 */
#include "portconfigdialog.h"

#include "common/configvalue.h"
#include "common/prompter.h"
#include "panel/portcommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The record is copied into a const member, so later changes to the caller's object do not reach
// the open dialog. interfaceName is used here for the title alone; the command methods take their
// own.
PortConfigDialog::PortConfigDialog(const QString &interfaceName, const PortConfig &config,
                                   QWidget *parent)
    : QDialog(parent), initialConfig(config)
{
    setWindowTitle(QStringLiteral("Configure %1").arg(interfaceName));
    setModal(true);
    setMinimumWidth(450);
    setupUi();
    loadConfig();
}

void PortConfigDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    headingLabel = new QLabel;
    headingLabel->setObjectName(QStringLiteral("headingLabel"));
    headingLabel->setTextFormat(Qt::PlainText);
    headingLabel->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #00bceb;"));
    layout->addWidget(headingLabel);

    auto *basic = new QGroupBox(QStringLiteral("Basic Settings"));
    auto *basicForm = new QFormLayout(basic);
    descriptionEdit = new QLineEdit;
    descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    descriptionEdit->setPlaceholderText(QStringLiteral("Interface description"));
    basicForm->addRow(QStringLiteral("Description:"), descriptionEdit);
    adminStatusCombo = new QComboBox;
    adminStatusCombo->setObjectName(QStringLiteral("adminStatusCombo"));
    // The item data answers "is it shut down?", so Enabled carries false. loadConfig selects these
    // two entries by position and getConfig reads the data, so their order and their values must
    // change together.
    adminStatusCombo->addItem(QStringLiteral("Enabled (no shutdown)"), false);
    adminStatusCombo->addItem(QStringLiteral("Disabled (shutdown)"), true);
    basicForm->addRow(QStringLiteral("Admin Status:"), adminStatusCombo);
    speedCombo = new QComboBox;
    speedCombo->setObjectName(QStringLiteral("speedCombo"));
    // The data is the speed code kept in the record, and loadConfig looks entries up by it. Auto
    // must stay first because index 0 is the fallback for a code not listed here.
    speedCombo->addItem(QStringLiteral("Auto"), 4);
    speedCombo->addItem(QStringLiteral("10 Mbps"), 0);
    speedCombo->addItem(QStringLiteral("100 Mbps"), 1);
    speedCombo->addItem(QStringLiteral("1 Gbps"), 2);
    basicForm->addRow(QStringLiteral("Speed:"), speedCombo);
    duplexCombo = new QComboBox;
    duplexCombo->setObjectName(QStringLiteral("duplexCombo"));
    duplexCombo->addItems({QStringLiteral("Auto"), QStringLiteral("Full"), QStringLiteral("Half")});
    basicForm->addRow(QStringLiteral("Duplex:"), duplexCombo);
    layout->addWidget(basic);

    auto *switchport = new QGroupBox(QStringLiteral("Switchport Settings"));
    auto *switchportForm = new QFormLayout(switchport);
    modeCombo = new QComboBox;
    modeCombo->setObjectName(QStringLiteral("modeCombo"));
    modeCombo->addItem(QStringLiteral("Access"), QStringLiteral("access"));
    modeCombo->addItem(QStringLiteral("Trunk"), QStringLiteral("trunk"));
    modeCombo->addItem(QStringLiteral("Routed (L3)"), QStringLiteral("routed"));
    // Connected only after the items are in: the first addItem moves the index from -1 to 0, and
    // the slot would then run while the VLAN widgets it enables are still null.
    connect(modeCombo, &QComboBox::currentIndexChanged, this, &PortConfigDialog::onModeChanged);
    switchportForm->addRow(QStringLiteral("Mode:"), modeCombo);
    accessVlanEdit = new QLineEdit;
    accessVlanEdit->setObjectName(QStringLiteral("accessVlanEdit"));
    accessVlanEdit->setPlaceholderText(QStringLiteral("1-4094"));
    switchportForm->addRow(QStringLiteral("Access VLAN:"), accessVlanEdit);
    trunkVlansEdit = new QLineEdit;
    trunkVlansEdit->setObjectName(QStringLiteral("trunkVlansEdit"));
    trunkVlansEdit->setPlaceholderText(QStringLiteral("1-4094 or 'all'"));
    trunkVlansEdit->setEnabled(false);
    switchportForm->addRow(QStringLiteral("Trunk VLANs:"), trunkVlansEdit);
    nativeVlanCombo = new QComboBox;
    nativeVlanCombo->setObjectName(QStringLiteral("nativeVlanCombo"));
    nativeVlanCombo->setEditable(true);
    nativeVlanCombo->addItems({QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("100"),
                               QStringLiteral("999")});
    nativeVlanCombo->setEnabled(false);
    switchportForm->addRow(QStringLiteral("Native VLAN:"), nativeVlanCombo);
    layout->addWidget(switchport);

    auto *role = new QGroupBox(QStringLiteral("Port Role"));
    auto *roleRow = new QHBoxLayout(role);
    wanCheck = new QCheckBox(QStringLiteral("WAN Port"));
    wanCheck->setObjectName(QStringLiteral("wanCheck"));
    wanCheck->setToolTip(QStringLiteral("Designate as upstream WAN connection"));
    wanCheck->setStyleSheet(QStringLiteral("QCheckBox { color: #ff6464; }"));
    roleRow->addWidget(wanCheck);
    lanCheck = new QCheckBox(QStringLiteral("LAN Port"));
    lanCheck->setObjectName(QStringLiteral("lanCheck"));
    lanCheck->setToolTip(QStringLiteral("Designate as LAN access port"));
    lanCheck->setStyleSheet(QStringLiteral("QCheckBox { color: #64c8ff; }"));
    roleRow->addWidget(lanCheck);
    poeCheck = new QCheckBox(QStringLiteral("PoE Enabled"));
    poeCheck->setObjectName(QStringLiteral("poeCheck"));
    poeCheck->setToolTip(QStringLiteral("Enable Power over Ethernet"));
    roleRow->addWidget(poeCheck);
    roleRow->addStretch();
    layout->addWidget(role);

    layout->addStretch();

    reinitializeButton = new QPushButton(QStringLiteral("Reinitialize Port"));
    reinitializeButton->setObjectName(QStringLiteral("reinitializeButton"));
    reinitializeButton->setToolTip(
        QStringLiteral("Bounce the port (shutdown then no shutdown) to reset state"));
    reinitializeButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #ff9800; color: white; padding: 8px; }"
        "QPushButton:hover { background-color: #f57c00; }"));
    connect(reinitializeButton, &QPushButton::clicked, this, &PortConfigDialog::onReinitialize);
    layout->addWidget(reinitializeButton);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK leads to onApply rather than accept, so a refused value can keep the dialog open. Cancel
    // closes it without a check.
    connect(buttons, &QDialogButtonBox::accepted, this, &PortConfigDialog::onApply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PortConfigDialog::loadConfig()
{
    const PortConfig &c = initialConfig;
    // Only SfpPlus gets the TenGigabitEthernet heading. Any other type, Sfp included, gets the
    // shorter one, so its port 8 reads "GigabitEthernet 1/8".
    headingLabel->setText(QStringLiteral("%1 1/%2")
                              .arg(c.type == PortType::SfpPlus ? QStringLiteral("TenGigabitEthernet")
                                                               : QStringLiteral("GigabitEthernet"))
                              .arg(c.portNumber));

    // The record's interfaceName supplies the text shown as the description. The edited text is
    // passed to the command and refusal functions separately from the record.
    descriptionEdit->setText(c.interfaceName);
    // Only Disabled counts as shut down. A port that is Down, in Error or Unknown still shows as
    // Enabled.
    adminStatusCombo->setCurrentIndex(c.status == PortStatus::Disabled ? 1 : 0);
    // findData gives -1 for an unlisted code. Passing that on would clear the selection, and
    // getConfig would then read an empty value as 0, which is the code for 10 Mbps; index 0
    // selects Auto instead.
    const int speedIndex = speedCombo->findData(c.speed);
    speedCombo->setCurrentIndex(speedIndex >= 0 ? speedIndex : 0);
    // An unknown mode falls back to Access in the same way, and getConfig then returns "access" in
    // its place.
    const int modeIndex = modeCombo->findData(c.mode);
    modeCombo->setCurrentIndex(modeIndex >= 0 ? modeIndex : 0);
    accessVlanEdit->setText(c.vlan);
    wanCheck->setChecked(c.isWan);
    lanCheck->setChecked(c.isLan);
    poeCheck->setChecked(c.poeEnabled);

    // The SFP cages carry no power, whatever the record says.
    if (!portSupportsPoe(c.type)) {
        poeCheck->setChecked(false);
        poeCheck->setEnabled(false);
    }
    // This must follow the general speed selection, since it throws those entries away. Adding to
    // the emptied combo selects the new entry, so getConfig reads speed 3 for this type whatever
    // the record held; disabling the combo does not affect that.
    if (c.type == PortType::SfpPlus) {
        speedCombo->clear();
        speedCombo->addItem(QStringLiteral("10 Gbps"), 3);
        speedCombo->setEnabled(false);
    }
    // Called directly because the combo signals only a change of index. A port in access mode
    // selects index 0, which is already current, so the slot would not run by itself.
    onModeChanged(modeCombo->currentIndex());
}

// Starts from a copy of the original, so fields without a widget, such as the port number, type
// and panel label, come through unchanged. The VLAN text is taken as typed, even while its field
// is disabled.
PortConfig PortConfigDialog::getConfig() const
{
    PortConfig c = initialConfig;
    // The new status depends on the old one as well as on the choice, because the combo knows only
    // shut down or not and cannot express Up, Down or Error.
    c.status = portStatusAfterEdit(initialConfig.status,
                                   adminStatusCombo->currentData().toBool());
    c.speed = speedCombo->currentData().toInt();
    c.mode = modeCombo->currentData().toString();
    c.vlan = accessVlanEdit->text();
    c.isWan = wanCheck->isChecked();
    c.isLan = lanCheck->isChecked();
    // Tests the port type again, so the result does not depend on loadConfig having cleared the
    // box.
    c.poeEnabled = portSupportsPoe(initialConfig.type) && poeCheck->isChecked();
    return c;
}

// Rebuilt from the widgets at each call, so the lines reflect the fields as they stand at that
// moment.
QStringList PortConfigDialog::getCommands(const QString &interfaceName) const
{
    return portConfigCommands(interfaceName, initialConfig, getConfig(), descriptionEdit->text());
}

QStringList PortConfigDialog::getReinitializeCommands(const QString &interfaceName)
{
    return portReinitializeCommands(interfaceName);
}

void PortConfigDialog::onApply()
{
    // Checks the same record and description that getCommands uses. An empty text means nothing
    // was refused; otherwise the return leaves the dialog open with the user's entries intact.
    const QString refusal =
        portConfigRefusal(initialConfig, getConfig(), descriptionEdit->text());
    if (!refusal.isEmpty()) {
        Prompter::instance().warning(this, ConfigValue::invalidValueTitle(), refusal);
        return;
    }
    accept();
}

// Access enables only the access VLAN, trunk only the two trunk fields, and routed none of the
// three. Disabled fields keep their text, so switching back restores what was typed.
void PortConfigDialog::onModeChanged(int index)
{
    const QString mode = modeCombo->itemData(index).toString();
    const bool trunk = mode == QLatin1String("trunk");
    accessVlanEdit->setEnabled(!trunk && mode != QLatin1String("routed"));
    trunkVlansEdit->setEnabled(trunk);
    nativeVlanCombo->setEnabled(trunk);
}

void PortConfigDialog::onReinitialize()
{
    // Set before the signal goes out, so a directly connected slot that calls
    // reinitializeRequested already sees true.
    reinitialize = true;
    emit reinitializePort();
    accept();
}
