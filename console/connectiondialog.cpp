/*
 * Lets the user choose five serial line parameters from combo boxes whose entries carry the
 * numeric value behind each label. The constructor builds the boxes and then selects what the
 * serial manager holds at that moment. From there on the boxes are the only working copy:
 * resetting changes just them, and the manager hears of a choice when OK writes the five values
 * back.
 */
#include "connectiondialog.h"

#include "lineparameters.h"
#include "serialmanager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stores each value as the item's user data, the role that findData() and currentData() use by
// default, so selecting and reading go by value and the labels can be reworded freely.
QComboBox *makeCombo(const QList<LineParameters::Choice> &choices, const char *name,
                     QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    for (const LineParameters::Choice &c : choices)
        combo->addItem(c.label, c.value);
    return combo;
}

// Selects the entry carrying value; without one the combo stays on its first entry.
void selectValue(QComboBox *combo, int value)
{
    // findData() gives -1 for a value no entry carries. The box then shows its first entry, and
    // that entry's value is what OK writes.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

int selectedValue(const QComboBox *combo)
{
    // An empty box has an invalid current data, which toInt() turns into 0.
    return combo->currentData().toInt();
}

} // namespace

// The manager is not owned here. It must not be null, since the constructor already reads from it,
// and it has to outlive the dialog.
ConnectionDialog::ConnectionDialog(SerialManager *serialManager, QWidget *parent)
    : QDialog(parent), serialManager(serialManager)
{
    setObjectName(QStringLiteral("ConnectionDialog"));
    setWindowTitle(QStringLiteral("Serial Port Settings"));
    setModal(true);
    setFixedSize(400, 350);

    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Serial Port Configuration"), this);
    auto *form = new QFormLayout(group);
    baudRateCombo = makeCombo(LineParameters::baudRates(), "baudRateCombo", group);
    dataBitsCombo = makeCombo(LineParameters::dataBits(), "dataBitsCombo", group);
    parityCombo = makeCombo(LineParameters::parities(), "parityCombo", group);
    stopBitsCombo = makeCombo(LineParameters::stopBits(), "stopBitsCombo", group);
    flowControlCombo = makeCombo(LineParameters::flowControls(), "flowControlCombo", group);
    form->addRow(QStringLiteral("Baud Rate:"), baudRateCombo);
    form->addRow(QStringLiteral("Data Bits:"), dataBitsCombo);
    form->addRow(QStringLiteral("Parity:"), parityCombo);
    form->addRow(QStringLiteral("Stop Bits:"), stopBitsCombo);
    form->addRow(QStringLiteral("Flow Control:"), flowControlCombo);
    layout->addWidget(group);

    auto *note = new QLabel(QStringLiteral("<i>Note: Cisco IE3300 default console settings are "
                                           "9600 8N1 with no flow control.</i>"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();

    auto *buttonRow = new QHBoxLayout;
    auto *resetButton = new QPushButton(QStringLiteral("Reset to Defaults"), this);
    resetButton->setObjectName(QStringLiteral("resetDefaultsButton"));
    buttonRow->addWidget(resetButton);
    buttonRow->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);

    connect(resetButton, &QPushButton::clicked, this, &ConnectionDialog::onResetDefaults);
    // OK goes to onApply() and not straight to accept(), so the values are written before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &ConnectionDialog::onApply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Comes last because it selects entries in the five boxes, which must exist and be filled by
    // then.
    loadCurrentSettings();
}

void ConnectionDialog::loadCurrentSettings()
{
    selectValue(baudRateCombo, serialManager->baudRate());
    selectValue(dataBitsCombo, serialManager->dataBits());
    selectValue(parityCombo, serialManager->parity());
    selectValue(stopBitsCombo, serialManager->stopBits());
    selectValue(flowControlCombo, serialManager->flowControl());
}

void ConnectionDialog::onResetDefaults()
{
    // The manager is not touched, so Cancel still discards a reset.
    selectValue(baudRateCombo, LineParameters::DefaultBaudRate);
    selectValue(dataBitsCombo, LineParameters::DefaultDataBits);
    selectValue(parityCombo, LineParameters::DefaultParity);
    selectValue(stopBitsCombo, LineParameters::DefaultStopBits);
    selectValue(flowControlCombo, LineParameters::DefaultFlowControl);
}

void ConnectionDialog::onApply()
{
    serialManager->setBaudRate(selectedValue(baudRateCombo));
    // The stored numbers are cast straight to the QSerialPort enums, so the choice lists must hold
    // the enums' own values: an entry with 8 becomes QSerialPort::Data8.
    serialManager->setDataBits(QSerialPort::DataBits(selectedValue(dataBitsCombo)));
    serialManager->setParity(QSerialPort::Parity(selectedValue(parityCombo)));
    serialManager->setStopBits(QSerialPort::StopBits(selectedValue(stopBitsCombo)));
    serialManager->setFlowControl(QSerialPort::FlowControl(selectedValue(flowControlCombo)));
    accept();
}
