#include "portsecuritydialog.h"

#include "common/prompter.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/commandblock.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"
#include "editors/celltonebrush.h"
#include "panel/switchtypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// The order of the last two calls matters: populateDemoData() writes into portTable, which is null
// until setupUi() has made it. The serial manager is only stored, and may be null, since each use
// tests the link first.
PortSecurityDialog::PortSecurityDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serialManager(serial)
{
    setWindowTitle(QStringLiteral("Port Security Dashboard"));
    setMinimumSize(900, 600);
    setupUi();
    populateDemoData();
}

void PortSecurityDialog::setupUi()
{
    auto *mainLayout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    QPushButton *refreshButton = DialogWidgets::refreshStatusButton(this);
    auto *clearButton = new QPushButton(QStringLiteral("Clear Violation"), this);
    auto *macsButton = new QPushButton(QStringLiteral("Show MAC Addresses"), this);
    infoLabel =
        DialogWidgets::statusLabel(QStringLiteral("Select a port to configure"), "infoLabel", this);
    top->addWidget(refreshButton);
    top->addWidget(clearButton);
    top->addWidget(macsButton);
    top->addStretch();
    top->addWidget(infoLabel);
    mainLayout->addLayout(top);

    DialogWidgets::PortDashboard dashboard(
        this, QStringLiteral("Port Security Status"),
        { QStringLiteral("Interface"), QStringLiteral("Security"), QStringLiteral("Max MACs"),
          QStringLiteral("Current"), QStringLiteral("Violation"), QStringLiteral("Status") },
        QStringLiteral("Port Security Configuration"));
    portTable = dashboard.table;
    QGroupBox *configGroup = dashboard.settings;
    QVBoxLayout *configLayout = dashboard.settingsLayout;
    auto *form = new QFormLayout;
    enableCheck = new QCheckBox(QStringLiteral("Enable Port Security"), configGroup);
    enableCheck->setObjectName(QStringLiteral("enableCheck"));
    maxMacsSpin = new QSpinBox(configGroup);
    maxMacsSpin->setObjectName(QStringLiteral("maxMacsSpin"));
    maxMacsSpin->setRange(1, 132);
    maxMacsSpin->setValue(1);
    violationCombo = new QComboBox(configGroup);
    violationCombo->setObjectName(QStringLiteral("violationCombo"));
    violationCombo->addItems(PortSecurity::violationItems());
    stickyCheck = new QCheckBox(QStringLiteral("Enable Sticky MAC"), configGroup);
    stickyCheck->setObjectName(QStringLiteral("stickyCheck"));
    form->addRow(enableCheck);
    form->addRow(QStringLiteral("Maximum MACs:"), maxMacsSpin);
    form->addRow(QStringLiteral("Violation Action:"), violationCombo);
    form->addRow(stickyCheck);
    configLayout->addLayout(form);
    auto *help = new QLabel(
        QStringLiteral("<b>Violation Actions:</b><br><b>protect</b> - Drop packets, no logging<br>"
                       "<b>restrict</b> - Drop packets, log violation<br><b>shutdown</b> - "
                       "Disable port (err-disable)"),
        configGroup);
    help->setStyleSheet(QStringLiteral("color: #888; font-size: 10px; padding: 10px;"));
    configLayout->addWidget(help);
    QPushButton *applyButton = dashboard.finish(mainLayout, QStringLiteral("Apply Changes"));
    mainLayout->addLayout(DialogWidgets::closingRow(this));

    connect(refreshButton, &QPushButton::clicked, this, &PortSecurityDialog::onRefresh);
    connect(clearButton, &QPushButton::clicked, this, &PortSecurityDialog::onClearViolation);
    connect(macsButton, &QPushButton::clicked, this, &PortSecurityDialog::onShowMacs);
    connect(portTable, &QTableWidget::itemSelectionChanged, this,
            &PortSecurityDialog::onPortSelected);
    connect(applyButton, &QPushButton::clicked, this, &PortSecurityDialog::onApplyChanges);
}

// Fills ports and the table together so that row n shows ports[n]. It can run again on a refresh:
// setItem() deletes the item it replaces, so old cells do not pile up. Replacing ports ends the
// life of pointers got earlier from selectedPort().
void PortSecurityDialog::populateDemoData()
{
    ports = PortSecurity::exampleRows();
    portTable->setRowCount(int(ports.size()));
    for (int row = 0; row < ports.size(); ++row) {
        const PortSecurityInfo &p = ports.at(row);
        auto *status = new QTableWidgetItem(p.status);
        applyCellTone(status, PortSecurity::statusTone(p.status));
        portTable->setItem(row, 0, new QTableWidgetItem(p.interfaceName));
        portTable->setItem(row, 1, new QTableWidgetItem(p.enabled ? QStringLiteral("Enabled")
                                                                  : QStringLiteral("Disabled")));
        portTable->setItem(row, 2, new QTableWidgetItem(QString::number(p.maxMacs)));
        portTable->setItem(row, 3, new QTableWidgetItem(QString::number(p.currentMacs)));
        portTable->setItem(row, 4, new QTableWidgetItem(p.violationAction));
        portTable->setItem(row, 5, status);
    }
    // Widths are measured from the cells, so this must wait until the rows are filled.
    portTable->resizeColumnsToContents();
}

// The table reports row -1 when no cell is current, which gives null here, as does a row beyond
// the list. The pointer leads into ports, so use it at once and do not keep it across a reload.
// Sorting the table by a column would break the match between row and index.
const PortSecurityInfo *PortSecurityDialog::selectedPort() const
{
    const int row = portTable->currentRow();
    return row >= 0 && row < ports.size() ? &ports.at(row) : nullptr;
}

// Loads the record into the form, where the user may change it before applying. With no current
// row the form keeps its values. setCurrentText() picks the matching entry of the fixed list, so a
// record's action must be one of violationItems().
void PortSecurityDialog::onPortSelected()
{
    const PortSecurityInfo *p = selectedPort();
    if (!p)
        return;
    enableCheck->setChecked(p->enabled);
    maxMacsSpin->setValue(p->maxMacs);
    violationCombo->setCurrentText(p->violationAction);
    infoLabel->setText(QStringLiteral("Selected: %1").arg(p->interfaceName));
}

void PortSecurityDialog::onApplyChanges()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const PortSecurityInfo *p = selectedPort();
    if (!p) {
        DialogPrompts::showSelectPort(this, QStringLiteral("Please select a port to configure."));
        return;
    }
    PortSecurity::Settings settings;
    settings.enabled = enableCheck->isChecked();
    settings.maxMacs = maxMacsSpin->value();
    settings.violationAction = violationCombo->currentText();
    settings.sticky = stickyCheck->isChecked();
    const QString shortName = p->interfaceName;
    DialogPrompts::applyPortLines(this, serialManager,
                                  PortSecurity::applyLines(shortName, settings), infoLabel,
                                  QStringLiteral("Applied port security to %1").arg(shortName));
}

void PortSecurityDialog::onClearViolation()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const PortSecurityInfo *p = selectedPort();
    if (!p) {
        DialogPrompts::showSelectPort(this,
                                      QStringLiteral("Please select a port to clear violation."));
        return;
    }
    const QString shortName = p->interfaceName;
    if (!DialogKit::isConnected(serialManager)) {
        Prompter::instance().information(
            this, QStringLiteral("Clear Violation"),
            QStringLiteral("To clear violation on %1:\n\nconfigure terminal\ninterface %2\nshutdown\n"
                           "no shutdown\nend")
                .arg(shortName, fullInterfaceName(shortName)));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, PortSecurity::clearViolationLines(shortName));
    infoLabel->setText(r.statusText(QStringLiteral("Cleared violation on %1").arg(shortName)));
}

void PortSecurityDialog::onShowMacs()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!DialogKit::isConnected(serialManager)) {
        Prompter::instance().information(
            this, QStringLiteral("MAC Addresses"),
            QStringLiteral("Connect to switch and run:\nshow port-security address"));
        return;
    }
    writeBlock(serialManager, {QStringLiteral("show port-security address")});
}

void PortSecurityDialog::onRefresh()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!DialogKit::isConnected(serialManager)) {
        populateDemoData();
        infoLabel->setText(QStringLiteral("Demo data loaded (not connected)"));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, {QStringLiteral("show port-security")});
    infoLabel->setText(r.statusText(QStringLiteral("Fetching port security status...")));
}
