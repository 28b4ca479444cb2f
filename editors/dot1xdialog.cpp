/*
 * Builds the 802.1X dialog and turns its buttons into console blocks. The constructor creates the
 * widgets and then fills the port table from the example rows, which stay in the ports list; a
 * table row and its list index always stand for the same port. Selecting a row loads its record
 * into the form, and Apply reads the form for the values and the record only for the interface
 * name. Each slot that can write to the switch first stops if a command sequence is running.
 * Without an open link, the global, statistics and refresh buttons show text or reload the
 * examples instead of sending.
 */
#include "dot1xdialog.h"

#include "common/prompter.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/commandblock.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"
#include "editors/celltonebrush.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// The order of the two calls matters: populateDemoData writes through portTable and
// globalStatusLabel, which are null until setupUi has created them.
Dot1xDialog::Dot1xDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serialManager(serial)
{
    setWindowTitle(QStringLiteral("802.1X Authentication Status"));
    setMinimumSize(900, 600);
    setupUi();
    populateDemoData();
}

void Dot1xDialog::setupUi()
{
    auto *mainLayout = new QVBoxLayout(this);

    auto *globalGroup = new QGroupBox(QStringLiteral("802.1X Global Status"), this);
    auto *globalRow = new QHBoxLayout(globalGroup);
    globalStatusLabel = new QLabel(Dot1x::globalUnknownText(), globalGroup);
    globalStatusLabel->setObjectName(QStringLiteral("globalStatusLabel"));
    auto *enableButton = new QPushButton(QStringLiteral("Enable 802.1X Globally"), globalGroup);
    enableButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #4CAF50; color: white; padding: 5px 10px; }"));
    radiusEdit = new QLineEdit(globalGroup);
    radiusEdit->setObjectName(QStringLiteral("radiusEdit"));
    radiusEdit->setPlaceholderText(QStringLiteral("192.168.1.100"));
    radiusEdit->setFixedWidth(150);
    globalRow->addWidget(globalStatusLabel);
    globalRow->addWidget(enableButton);
    globalRow->addStretch();
    globalRow->addWidget(new QLabel(QStringLiteral("RADIUS Server:"), globalGroup));
    globalRow->addWidget(radiusEdit);
    mainLayout->addWidget(globalGroup);

    auto *top = new QHBoxLayout;
    QPushButton *refreshButton = DialogWidgets::refreshStatusButton(this);
    auto *statsButton = new QPushButton(QStringLiteral("Show Statistics"), this);
    infoLabel =
        DialogWidgets::statusLabel(QStringLiteral("Select a port to configure"), "infoLabel", this);
    top->addWidget(refreshButton);
    top->addWidget(statsButton);
    top->addStretch();
    top->addWidget(infoLabel);
    mainLayout->addLayout(top);

    // The heading order here fixes the column numbers 0 to 5 that populateDemoData writes to;
    // moving or adding a heading means changing both places.
    DialogWidgets::PortDashboard dashboard(
        this, QStringLiteral("Port Authentication Status"),
        { QStringLiteral("Interface"), QStringLiteral("Auth State"), QStringLiteral("Method"),
          QStringLiteral("Supplicant"), QStringLiteral("VLAN"), QStringLiteral("Host Mode") },
        QStringLiteral("Port 802.1X Configuration"));
    portTable = dashboard.table;
    QGroupBox *configGroup = dashboard.settings;
    QVBoxLayout *configLayout = dashboard.settingsLayout;
    auto *form = new QFormLayout;
    controlModeCombo = new QComboBox(configGroup);
    controlModeCombo->setObjectName(QStringLiteral("controlModeCombo"));
    controlModeCombo->addItems(Dot1x::controlModeItems());
    hostModeCombo = new QComboBox(configGroup);
    hostModeCombo->setObjectName(QStringLiteral("hostModeCombo"));
    hostModeCombo->addItems(Dot1x::hostModeItems());
    reauthSpin = new QSpinBox(configGroup);
    reauthSpin->setObjectName(QStringLiteral("reauthSpin"));
    // The range has to be set before the value: a new spin box stops at 99, so 3600 set first
    // would be cut to 99. The range also bounds what onPortSelected can load, since setValue
    // clamps to it.
    reauthSpin->setRange(0, 65535);
    reauthSpin->setValue(3600);
    reauthSpin->setSuffix(QStringLiteral(" seconds"));
    form->addRow(QStringLiteral("Control Mode:"), controlModeCombo);
    form->addRow(QStringLiteral("Host Mode:"), hostModeCombo);
    form->addRow(QStringLiteral("Re-auth Period:"), reauthSpin);
    configLayout->addLayout(form);
    auto *legend = new QLabel(
        QStringLiteral("<b>Authentication States:</b><br><span style='color: green;'>\u25cf "
                       "Authorized</span> - Device authenticated<br><span style='color: red;'>"
                       "\u25cf Unauthorized</span> - Waiting for auth<br><span style='color: "
                       "orange;'>\u25cf Force-auth</span> - Bypassed"),
        configGroup);
    legend->setStyleSheet(QStringLiteral("font-size: 10px; padding: 10px;"));
    configLayout->addWidget(legend);
    QPushButton *applyButton =
        dashboard.finish(mainLayout, QStringLiteral("Apply Configuration"));
    mainLayout->addLayout(DialogWidgets::closingRow(this));

    connect(enableButton, &QPushButton::clicked, this, &Dot1xDialog::onEnableGlobal);
    connect(refreshButton, &QPushButton::clicked, this, &Dot1xDialog::onRefresh);
    connect(statsButton, &QPushButton::clicked, this, &Dot1xDialog::onShowStatistics);
    connect(portTable, &QTableWidget::itemSelectionChanged, this, &Dot1xDialog::onPortSelected);
    connect(applyButton, &QPushButton::clicked, this, &Dot1xDialog::onApplyChanges);
}

// Runs once from the constructor and again from onRefresh while there is no link. It replaces the
// whole ports list, so a pointer obtained earlier from selectedPort must not be used after this
// call.
void Dot1xDialog::populateDemoData()
{
    ports = Dot1x::exampleRows();
    // The rows must exist before setItem can place cells in them. On a repeated call the table,
    // which owns its items, deletes the old ones as the new ones take their cells.
    portTable->setRowCount(int(ports.size()));
    for (int row = 0; row < ports.size(); ++row) {
        const Dot1xPortInfo &p = ports.at(row);
        // The state cell gets a variable of its own because it is the one cell that is coloured;
        // for example, "Unauthorized" turns red, while "Force-authorized" falls to orange.
        auto *state = new QTableWidgetItem(p.authState);
        applyCellTone(state, Dot1x::stateTone(p.authState));
        portTable->setItem(row, 0, new QTableWidgetItem(p.interfaceName));
        portTable->setItem(row, 1, state);
        portTable->setItem(row, 2, new QTableWidgetItem(p.controlMode));
        portTable->setItem(row, 3, new QTableWidgetItem(p.supplicantMac));
        portTable->setItem(row, 4, new QTableWidgetItem(p.vlan));
        portTable->setItem(row, 5, new QTableWidgetItem(Dot1x::hostModeText(p.multiHost)));
    }
    portTable->resizeColumnsToContents();
    globalStatusLabel->setText(Dot1x::globalEnabledText());
}

// Returns the record behind the table's current row, or null when there is none. The pointer leads
// into the ports list itself, so it is for immediate use and lasts only until that list is
// changed.
const Dot1xPortInfo *Dot1xDialog::selectedPort() const
{
    const int row = portTable->currentRow();
    // currentRow is -1 without a current cell, so both ends are checked before the list is
    // indexed.
    return row >= 0 && row < ports.size() ? &ports.at(row) : nullptr;
}

void Dot1xDialog::onPortSelected()
{
    // The selection signal also fires when a selection is cleared; with no current row the form
    // then simply keeps its last values.
    const Dot1xPortInfo *p = selectedPort();
    if (!p)
        return;
    controlModeCombo->setCurrentText(p->controlMode);
    // The record holds only a flag, so a row loads either "multi-host" or "single-host"; the other
    // two host modes in the list come only from the user's own choice.
    hostModeCombo->setCurrentText(Dot1x::hostModeText(p->multiHost));
    reauthSpin->setValue(p->reauthPeriod);
    infoLabel->setText(QStringLiteral("Selected: %1").arg(p->interfaceName));
}

// Checks run from the general to the particular: a running sequence refuses first, then a missing
// selection, and only then is the form read. Nothing is built or sent when either check fails.
void Dot1xDialog::onApplyChanges()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const Dot1xPortInfo *p = selectedPort();
    if (!p) {
        DialogPrompts::showSelectPort(this, QStringLiteral("Please select a port to configure."));
        return;
    }
    // The settings come from the widgets rather than the selected record, so edits made since the
    // row was picked are what gets applied.
    Dot1x::Settings settings;
    settings.controlMode = controlModeCombo->currentText();
    settings.hostMode = hostModeCombo->currentText();
    settings.reauthPeriod = reauthSpin->value();
    const QString shortName = p->interfaceName;
    DialogPrompts::applyPortLines(this, serialManager, Dot1x::applyLines(shortName, settings),
                                  infoLabel,
                                  QStringLiteral("Applied 802.1X config to %1").arg(shortName));
}

void Dot1xDialog::onEnableGlobal()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const QStringList lines = Dot1x::enableGlobalLines();
    // Without a link the same lines that would have been sent are shown for manual entry, so the
    // box and the real write cannot drift apart.
    if (!DialogKit::isConnected(serialManager)) {
        Prompter::instance().information(
            this, QStringLiteral("Enable 802.1X Globally"),
            QStringLiteral("Commands to enable 802.1X:\n\n%1").arg(CommandBlock::text(lines)));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, lines);
    // The enabled text is passed in as the wording for success; the write result decides what the
    // label finally shows.
    globalStatusLabel->setText(r.statusText(Dot1x::globalEnabledText()));
}

void Dot1xDialog::onShowStatistics()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!DialogKit::isConnected(serialManager)) {
        Prompter::instance().information(
            this, QStringLiteral("802.1X Statistics"),
            QStringLiteral("Connect to switch and run:\nshow dot1x statistics"));
        return;
    }
    writeBlock(serialManager, {QStringLiteral("show dot1x statistics")});
}

void Dot1xDialog::onRefresh()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!DialogKit::isConnected(serialManager)) {
        populateDemoData();
        infoLabel->setText(QStringLiteral("Demo data loaded (not connected)"));
        return;
    }
    // The success wording says "Fetching" because the result describes the sending of the request,
    // not the switch's answer.
    const BlockWriteResult r = writeBlock(serialManager, {QStringLiteral("show dot1x all")});
    infoLabel->setText(r.statusText(QStringLiteral("Fetching 802.1X status...")));
}
