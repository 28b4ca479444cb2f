/*
 * Turns the fields of the window into upgrade commands and either writes them to the serial
 * connection or, when offline, logs what would be sent. The four command buttons are separate
 * steps that pass no state to each other; the user triggers them in order and reads the switch's
 * answers in the terminal. Each step first refuses to run during a running sequence, and those
 * that need a file name check the fields before building a command. The two radio buttons decide
 * which group of fields counts, and every outcome ends up as a coloured line in the log.
 */
#include "firmwareupdatedialog.h"

#include "configmgmt/firmwarecommands.h"

#include "common/prompter.h"
#include "console/serialmanager.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Log colours by the role of a message. They are handed on as colour text, which is why names and
// hex codes can stand side by side.
const char *const kHint = "#00bceb";
const char *const kCommand = "white";
const char *const kDone = "#4CAF50";
const char *const kDownload = "#ff6b35";
const char *const kWarning = "orange";

// Shown as a grey hint in both file fields. It is never read as a value: an untouched field still
// returns an empty text and leads to the missing-information warning.
const char *const kImagePlaceholder = "ie3x00-universalk9.17.09.01.SPA.bin";

// Field labels as the field check names them.
const char *const kServerLabel = "TFTP Server IP";
const char *const kFileLabel = "Firmware File";

// The label is created without a parent; it gets one, and with it an owner, when its row joins the
// layout of the group box.
QLabel *valueLabel(const QString &text, const char *name)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The stretch at the end keeps caption and value together at the left. The caller must add the row
// to a layout that belongs to a widget, since nothing owns it until then.
QHBoxLayout *infoRow(const QString &caption, QLabel *value)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(value);
    row->addStretch();
    return row;
}

using DialogWidgets::styledButton;

QString missingInformation()
{
    return QStringLiteral("Missing Information");
}

// The field check of a server or file name: each is one word of its command line. An empty
// field passes; the action's own warning asks for it.
bool typeable(QWidget *dialog, const char *label, const QString &value)
{
    // The order of the two tests carries the rule: an empty value returns true before checkField()
    // sees it. True therefore does not mean that there is a value, and callers that need one must
    // test for it themselves.
    return value.isEmpty()
        || DialogPrompts::checkField(dialog, QLatin1String(label), value,
                                     ConfigValue::Field::OneWord);
}

// The file name an action needs: a warning when there is none, the field check for one typed.
bool fileGiven(QWidget *dialog, const QString &file, const QString &missingText)
{
    // Has to come before typeable(), which lets an empty text pass. Without this test an empty
    // field would produce "verify /md5 flash:" with no file behind the colon.
    if (file.isEmpty()) {
        Prompter::instance().warning(dialog, missingInformation(), missingText);
        return false;
    }
    return typeable(dialog, kFileLabel, file);
}

} // namespace

// Building the window sends nothing; the connection is first looked at when a button is clicked.
FirmwareUpdateDialog::FirmwareUpdateDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serial(serial)
{
    setWindowTitle(QStringLiteral("Firmware Update"));
    setMinimumSize(650, 550);
    setupUi();
}

void FirmwareUpdateDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *infoBox = new QGroupBox(QStringLiteral("Current Firmware Information"));
    auto *infoLayout = new QVBoxLayout(infoBox);
    // The label detects markup by itself, so the span is rendered as orange text. The plain "-" of
    // the other two labels is shown as it stands.
    versionValue = valueLabel(
        QStringLiteral("<span style='color: orange;'>Unknown - Click Check Version</span>"),
        "versionValue");
    bootImageValue = valueLabel(QStringLiteral("-"), "bootImageValue");
    flashSpaceValue = valueLabel(QStringLiteral("-"), "flashSpaceValue");
    infoLayout->addLayout(infoRow(QStringLiteral("IOS Version:"), versionValue));
    infoLayout->addLayout(infoRow(QStringLiteral("Boot Image:"), bootImageValue));
    infoLayout->addLayout(infoRow(QStringLiteral("Flash Space:"), flashSpaceValue));
    auto *checkButton = styledButton(
        QStringLiteral("Check Version"), "checkVersionButton",
        "QPushButton { background-color: #00bceb; color: white; padding: 5px 10px; }");
    connect(checkButton, &QPushButton::clicked, this, &FirmwareUpdateDialog::onCheckCurrentVersion);
    infoLayout->addWidget(checkButton);
    layout->addWidget(infoBox);

    auto *methodBox = new QGroupBox(QStringLiteral("Transfer Method"));
    auto *methodLayout = new QHBoxLayout(methodBox);
    tftpRadio = new QRadioButton(QStringLiteral("TFTP Server"));
    tftpRadio->setObjectName(QStringLiteral("tftpRadio"));
    // Set before the toggled signals are connected, so no slot runs for it. The matching
    // visibility of the two groups is therefore set by hand, by hiding usbGroup further down.
    tftpRadio->setChecked(true);
    usbRadio = new QRadioButton(QStringLiteral("USB Flash Drive"));
    usbRadio->setObjectName(QStringLiteral("usbRadio"));
    // Adding both buttons to this layout gives them the same parent, which makes them mutually
    // exclusive. selectedFileEdit() and onStartUpgrade() rely on it when they take "not TFTP" to
    // mean USB.
    methodLayout->addWidget(tftpRadio);
    methodLayout->addWidget(usbRadio);
    methodLayout->addStretch();
    layout->addWidget(methodBox);

    tftpGroup = new QGroupBox(QStringLiteral("TFTP Settings"));
    tftpGroup->setObjectName(QStringLiteral("tftpGroup"));
    auto *tftpForm = new QFormLayout(tftpGroup);
    tftpServerEdit = new QLineEdit;
    tftpServerEdit->setObjectName(QStringLiteral("tftpServerEdit"));
    tftpServerEdit->setPlaceholderText(QStringLiteral("192.168.1.100"));
    tftpForm->addRow(QStringLiteral("TFTP Server IP:"), tftpServerEdit);
    tftpFileEdit = new QLineEdit;
    tftpFileEdit->setObjectName(QStringLiteral("tftpFileEdit"));
    tftpFileEdit->setPlaceholderText(QLatin1String(kImagePlaceholder));
    tftpForm->addRow(QStringLiteral("Firmware File:"), tftpFileEdit);
    layout->addWidget(tftpGroup);

    usbGroup = new QGroupBox(QStringLiteral("USB Settings"));
    usbGroup->setObjectName(QStringLiteral("usbGroup"));
    auto *usbForm = new QFormLayout(usbGroup);
    usbDeviceCombo = new QComboBox;
    usbDeviceCombo->setObjectName(QStringLiteral("usbDeviceCombo"));
    // The colon belongs to the item, because copyCommand() puts the file name straight after it:
    // "usbflash0:" and "image.bin" become "copy usbflash0:image.bin flash:". A new device entry
    // must end in a colon too.
    usbDeviceCombo->addItems({ QStringLiteral("usbflash0:"), QStringLiteral("usbflash1:") });
    usbForm->addRow(QStringLiteral("USB Device:"), usbDeviceCombo);
    auto *fileRow = new QHBoxLayout;
    usbFileEdit = new QLineEdit;
    usbFileEdit->setObjectName(QStringLiteral("usbFileEdit"));
    usbFileEdit->setPlaceholderText(QLatin1String(kImagePlaceholder));
    auto *browseButton = styledButton(QStringLiteral("Browse..."), "browseButton");
    connect(browseButton, &QPushButton::clicked, this, &FirmwareUpdateDialog::onBrowseFile);
    fileRow->addWidget(usbFileEdit);
    fileRow->addWidget(browseButton);
    usbForm->addRow(QStringLiteral("Firmware File:"), fileRow);
    usbGroup->setVisible(false);
    layout->addWidget(usbGroup);

    auto *progressBox = new QGroupBox(QStringLiteral("Upgrade Progress"));
    auto *progressLayout = new QVBoxLayout(progressBox);
    progressBar = new QProgressBar;
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressLayout->addWidget(progressBar);
    logEdit = new QTextEdit;
    logEdit->setObjectName(QStringLiteral("logEdit"));
    logEdit->setReadOnly(true);
    logEdit->setMaximumHeight(120);
    logEdit->setStyleSheet(
        QStringLiteral("QTextEdit { background-color: #1e1e1e; font-family: monospace; }"));
    progressLayout->addWidget(logEdit);
    layout->addWidget(progressBox);

    auto *actions = new QHBoxLayout;
    auto *verifyButton = styledButton(QStringLiteral("Verify Image"), "verifyButton");
    connect(verifyButton, &QPushButton::clicked, this, &FirmwareUpdateDialog::onVerifyImage);
    auto *bootButton = styledButton(QStringLiteral("Set Boot Variable"), "bootButton");
    connect(bootButton, &QPushButton::clicked, this, &FirmwareUpdateDialog::onSetBootVariable);
    auto *upgradeButton = styledButton(
        QStringLiteral("Start Firmware Upgrade"), "upgradeButton",
        "QPushButton { background-color: #ff6b35; color: white; font-weight: bold; "
        "padding: 10px 20px; font-size: 12px; }");
    connect(upgradeButton, &QPushButton::clicked, this, &FirmwareUpdateDialog::onStartUpgrade);
    actions->addWidget(verifyButton);
    actions->addWidget(bootButton);
    actions->addStretch();
    actions->addWidget(upgradeButton);
    layout->addLayout(actions);

    layout->addLayout(DialogWidgets::closingRow(this));

    // Switching the method changes both buttons, so the slot runs twice per change. That does no
    // harm, as it derives the visibility from the buttons' present state and not from the signal's
    // argument.
    connect(tftpRadio, &QRadioButton::toggled, this, &FirmwareUpdateDialog::onTransferMethodChanged);
    connect(usbRadio, &QRadioButton::toggled, this, &FirmwareUpdateDialog::onTransferMethodChanged);

    // The first log lines can only be written once logEdit exists, so they stand at the end of the
    // set-up.
    appendLog(QStringLiteral("Firmware Update utility ready."), QLatin1String(kHint));
    appendLog(QStringLiteral("WARNING: Ensure you have a backup of your configuration before upgrading."),
              QLatin1String(kWarning));
}

void FirmwareUpdateDialog::appendLog(const QString &message, const QString &colour)
{
    // The message is escaped on its way into the paragraph, so a typed file name containing "<" or
    // "&" appears literally. Callers pass plain text and must not add markup of their own.
    logEdit->append(FirmwareCommands::logHtml(
        QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), colour, message));
}

bool FirmwareUpdateDialog::isConnected() const
{
    // Asked afresh on each call and not remembered, because the connection can come or go while
    // the window is open.
    return DialogKit::isConnected(serial);
}

QLineEdit *FirmwareUpdateDialog::selectedFileEdit() const
{
    // Verifying and setting the boot variable take their file name from here, so switching the
    // method also switches the image they work on. Text in the other field is kept but ignored.
    return tftpRadio->isChecked() ? tftpFileEdit : usbFileEdit;
}

void FirmwareUpdateDialog::onTransferMethodChanged()
{
    // Hiding a group leaves its contents alone; whatever was typed is there again after switching
    // back.
    tftpGroup->setVisible(tftpRadio->isChecked());
    usbGroup->setVisible(usbRadio->isChecked());
}

void FirmwareUpdateDialog::onBrowseFile()
{
    // The box browses the files of this computer, and only the name is used:
    // "/media/stick/image.bin" puts "image.bin" in the field, while the device part comes from
    // usbDeviceCombo. The file itself is not opened. Cancelling gives an empty path and leaves the
    // field unchanged.
    const QString path = Prompter::instance().getOpenFileName(
        this, QStringLiteral("Select Firmware File"), QString(),
        QStringLiteral("Cisco IOS Images (*.bin *.SPA.bin);;All Files (*)"));
    if (!path.isEmpty())
        usbFileEdit->setText(QFileInfo(path).fileName());
}

void FirmwareUpdateDialog::onCheckCurrentVersion()
{
    // Stands first in every command step, ahead of the offline branch, so a refused click changes
    // neither labels nor log and writes nothing.
    if (DialogPrompts::refuseWhileSequenceRuns(this, serial))
        return;
    // Offline, the three labels are filled with fixed example values. The connected branch does
    // not touch them, because the switch's reply goes to the terminal and is not parsed here.
    if (!isConnected()) {
        versionValue->setText(
            QStringLiteral("<span style='color: green;'>17.06.04</span> (Cisco IOS XE)"));
        bootImageValue->setText(QStringLiteral("flash:ie3x00-universalk9.17.06.04.SPA.bin"));
        flashSpaceValue->setText(QStringLiteral("1.2 GB available of 2 GB"));
        appendLog(QStringLiteral("Demo: Firmware version information loaded"), QLatin1String(kDone));
        return;
    }
    appendLog(QStringLiteral("Checking current firmware version..."), QLatin1String(kHint));
    const BlockWriteResult written =
        writeBlock(serial, FirmwareCommands::checkVersionLines());
    // A good result says that the lines were written, not that the switch carried them out;
    // nothing in this class reads an answer.
    if (written.ok)
        appendLog(QStringLiteral("Commands sent - check terminal for output"), QLatin1String(kCommand));
    else
        appendLog(writeFailedText(written.error), QLatin1String(kWarning));
}

void FirmwareUpdateDialog::onStartUpgrade()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serial))
        return;
    // Read once, so that the field check and the command built later follow the same method. Only
    // the fields of that method are checked, and the check stops at the first one refused: a bad
    // server name means the file name is not looked at yet.
    const bool tftp = tftpRadio->isChecked();
    // A value the switch would misread is named before the question; a missing one after it.
    if (tftp ? (!typeable(this, kServerLabel, tftpServerEdit->text())
                || !typeable(this, kFileLabel, tftpFileEdit->text()))
             : !typeable(this, kFileLabel, usbFileEdit->text()))
        return;
    // "No" is passed as the default button, and any answer other than "Yes" ends the step before a
    // command is built or the progress bar moves.
    const QMessageBox::StandardButton answer = Prompter::instance().warning(
        this, QStringLiteral("Confirm Firmware Upgrade"),
        QStringLiteral("WARNING: Firmware upgrade will:\n\n• Download new firmware image to "
                       "flash\n• Set the new boot variable\n• Require a switch reload to "
                       "complete\n\nThe switch will be offline during the reload.\nEnsure you "
                       "have a configuration backup!\n\nContinue with firmware upgrade?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    QString command;
    if (tftp) {
        const QString server = tftpServerEdit->text();
        const QString file = tftpFileEdit->text();
        // The check before the question let empty fields through, so this is what keeps a copy
        // command without a server or file from being built. One text covers both fields,
        // whichever is missing.
        if (server.isEmpty() || file.isEmpty()) {
            Prompter::instance().warning(this, missingInformation(),
                                         QStringLiteral("Please enter TFTP server IP and firmware filename."));
            return;
        }
        command = FirmwareCommands::copyCommand(FirmwareCommands::Source::Tftp, server, file);
    } else {
        const QString file = usbFileEdit->text();
        if (file.isEmpty()) {
            Prompter::instance().warning(this, missingInformation(),
                                         QStringLiteral("Please enter firmware filename."));
            return;
        }
        command = FirmwareCommands::copyCommand(FirmwareCommands::Source::Usb,
                                                usbDeviceCombo->currentText(), file);
    }

    appendLog(QStringLiteral("Starting firmware download..."), QLatin1String(kDownload));
    // Marks the start only. With a connection the bar stays at 10, since the progress of the copy
    // is visible in the terminal alone.
    progressBar->setValue(10);
    if (isConnected()) {
        const BlockWriteResult written = writeBlock(serial, { command });
        if (!written.ok) {
            appendLog(writeFailedText(written.error), QLatin1String(kWarning));
            return;
        }
        appendLog(QStringLiteral("Copy command sent - monitor terminal for progress"),
                  QLatin1String(kCommand));
        // The step ends with this hint because the end of the copy can't be seen from here.
        // Setting the boot variable has to wait for it, so the user starts that step by hand.
        appendLog(QStringLiteral("After copy completes, click 'Set Boot Variable'"),
                  QLatin1String(kHint));
        return;
    }
    appendLog(QStringLiteral("Command that would be sent: %1").arg(command), QLatin1String(kCommand));
    // Runs through 10, 20 and so on up to 100 without a pause and with no data moved; the bar
    // simply ends up full.
    for (int value = 10; value <= 100; value += 10)
        progressBar->setValue(value);
    appendLog(QStringLiteral("Demo: Firmware copy complete"), QLatin1String(kDone));
}

void FirmwareUpdateDialog::onVerifyImage()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serial))
        return;
    // The name alone is enough for either method: both copy the image to flash:, and the verify
    // command looks for it there.
    const QString file = selectedFileEdit()->text();
    if (!fileGiven(this, file, QStringLiteral("Please enter firmware filename to verify.")))
        return;
    const QString command = FirmwareCommands::verifyCommand(file);
    if (isConnected()) {
        appendLog(QStringLiteral("Verifying firmware image checksum..."), QLatin1String(kHint));
        // Success adds no further log line, because the checksum appears in the terminal.
        const BlockWriteResult written = writeBlock(serial, { command });
        if (!written.ok)
            appendLog(writeFailedText(written.error), QLatin1String(kWarning));
        return;
    }
    appendLog(QStringLiteral("Command to verify: %1").arg(command), QLatin1String(kCommand));
    appendLog(QStringLiteral("Demo: MD5 verification would run on switch"), QLatin1String(kDone));
}

void FirmwareUpdateDialog::onSetBootVariable()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serial))
        return;
    const QString file = selectedFileEdit()->text();
    if (!fileGiven(this, file, QStringLiteral("Please enter firmware filename.")))
        return;
    // Four lines that depend on their order: "end" leaves configuration mode, so that "write
    // memory" runs as an ordinary command and stores the setting. Without that last line the new
    // boot entry would exist only in the running configuration and be lost at the reload it is
    // meant for.
    const QString block = FirmwareCommands::bootBlock(file);
    if (isConnected()) {
        appendLog(QStringLiteral("Setting boot variable..."), QLatin1String(kHint));
        // The block is one text with line breaks, while writeBlock() takes a list of lines, hence
        // the conversion in between.
        const BlockWriteResult written =
            writeBlock(serial, DialogKit::configLines(block));
        if (written.ok)
            appendLog(QStringLiteral("Boot variable set. Reload switch to complete upgrade."),
                      QLatin1String(kDone));
        else
            appendLog(writeFailedText(written.error), QLatin1String(kWarning));
        return;
    }
    // Offline the same block is logged in full, so the user sees exactly the lines the connected
    // branch starts from.
    appendLog(QStringLiteral("Commands:\n%1").arg(block), QLatin1String(kCommand));
    appendLog(QStringLiteral("Demo: Boot variable would be set"), QLatin1String(kDone));
}
