// The firmware window: the commands of each step on the console and in the offline log,
// the missing-field warnings, the field check, and the escaped log.
#include "consolerig.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "configmgmt/firmwareupdatedialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>

using namespace configmgmt_test;

namespace {

struct LogLine
{
    QString text;    // without the time stamp
    QString colour;  // of the message
    bool operator==(const LogLine &o) const { return text == o.text && colour == o.colour; }
};

// Matches a stamp such as "[12:34:56] ", which is 11 characters with its closing blank. The cut at
// 11 in logLines() depends on this length, so the two change together.
const QRegularExpression kStamp(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] "));

// Takes one log line per text block of the document, so a message that wraps on screen still
// counts once.
QList<LogLine> logLines(FirmwareUpdateDialog &d)
{
    QList<LogLine> out;
    const QTextDocument *doc = child<QTextEdit>(&d, "logEdit")->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QString text = b.text();
        // A line without a stamp replaces the whole result, so the comparison fails and shows the
        // offending text instead of a message with its first 11 characters cut off.
        if (!kStamp.match(text).hasMatch())
            return { { "unstamped: " + text, QString() } };
        QString colour;
        // A block is split into fragments where the format changes. The message comes after the
        // stamp, so the colour left at the end of the loop is the message's.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            colour = it.fragment().charFormat().foreground().color().name();
        out.append({ text.mid(11), colour });
    }
    return out;
}

QStringList logTexts(FirmwareUpdateDialog &d)
{
    QStringList out;
    for (const LogLine &l : logLines(d))
        out << l.text;
    return out;
}

// The log lines added since `from` lines.
QStringList newLog(FirmwareUpdateDialog &d, int from)
{
    // With the count taken before a click as `from`, only what the click logged remains; if it
    // logged nothing, the list is empty.
    return logTexts(d).mid(from);
}

// setText() takes line ends and tabs as they are, which the refused-value rows rely on.
void fill(FirmwareUpdateDialog &d, const char *name, const QString &text)
{
    child<QLineEdit>(&d, name)->setText(text);
}

// The radio button brings up the USB fields. The device must match an entry of the box, colon
// included, or findText() gives -1 and no device is chosen.
void useUsb(FirmwareUpdateDialog &d, const QString &device)
{
    child<QRadioButton>(&d, "usbRadio")->setChecked(true);
    auto *combo = child<QComboBox>(&d, "usbDeviceCombo");
    combo->setCurrentIndex(combo->findText(device));
}

int progress(FirmwareUpdateDialog &d)
{
    return child<QProgressBar>(&d, "progressBar")->value();
}

// Lower case matters: QColor::name() returns "#rrggbb" in lower case and the colours are compared
// as strings.
const QString kCyan = QStringLiteral("#00bceb");
const QString kWhite = QStringLiteral("#ffffff");
const QString kGreen = QStringLiteral("#4caf50");
const QString kOrange = QStringLiteral("#ffa500");

} // namespace

class FirmwareUpdateTest : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void offlineSteps();
    void copyCommands_data();
    void copyCommands();
    void missingFields_data();
    void missingFields();
    void refusedValueWritesNothing_data();
    void refusedValueWritesNothing();
    void connectedSteps();
    void deadLinkSaysWriteFailed_data();
    void deadLinkSaysWriteFailed();
    void browseTakesTheFileNameOnly();
};

void FirmwareUpdateTest::startState()
{
    FirmwareUpdateDialog d(nullptr);
    // These two opening lines are the 2 that other tests skip or expect when nothing was logged.
    QCOMPARE(logLines(d), (QList<LogLine>{
                              { "Firmware Update utility ready.", kCyan },
                              { "WARNING: Ensure you have a backup of your configuration before "
                                "upgrading.", kOrange } }));
    QCOMPARE(progress(d), 0);
    auto *tftp = child<QGroupBox>(&d, "tftpGroup");
    auto *usb = child<QGroupBox>(&d, "usbGroup");
    // The window is never shown, so isVisible() would be false for both groups. isHidden() tells
    // which one was hidden explicitly.
    QVERIFY(!tftp->isHidden() && usb->isHidden());
    child<QRadioButton>(&d, "usbRadio")->setChecked(true);
    QVERIFY(tftp->isHidden() && !usb->isHidden());
    child<QRadioButton>(&d, "tftpRadio")->setChecked(true);
    QVERIFY(!tftp->isHidden() && usb->isHidden());
}

void FirmwareUpdateTest::offlineSteps()
{
    ScriptedPrompter prompter;
    FirmwareUpdateDialog d(nullptr);
    click(&d, "checkVersionButton");
    // text() returns the label's markup as it was set, so the span is part of the expected value.
    QCOMPARE(child<QLabel>(&d, "versionValue")->text(),
             QStringLiteral("<span style='color: green;'>17.06.04</span> (Cisco IOS XE)"));
    QCOMPARE(child<QLabel>(&d, "bootImageValue")->text(),
             QStringLiteral("flash:ie3x00-universalk9.17.06.04.SPA.bin"));
    QCOMPARE(child<QLabel>(&d, "flashSpaceValue")->text(), QStringLiteral("1.2 GB available of 2 GB"));
    QCOMPARE(logLines(d).last(), (LogLine{ "Demo: Firmware version information loaded", kGreen }));

    // Markup typed into a field is shown as typed.
    fill(d, "tftpServerEdit", QStringLiteral("10.0.0.5"));
    fill(d, "tftpFileEdit", QStringLiteral("<b>img</b>.bin"));
    int at = logLines(d).size();
    prompter.answer(QMessageBox::Yes);
    click(&d, "upgradeButton");
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Confirm Firmware Upgrade"));
    // No is the default button, so pressing Enter in the box does not start the upgrade.
    QCOMPARE(prompter.lastCall().defaultButton, QMessageBox::No);
    // The block text still contains "<b>img</b>". Had the log read it as markup, the tags would be
    // gone and only "img.bin" left.
    QCOMPARE(logLines(d).mid(at),
             (QList<LogLine>{ { "Starting firmware download...", QStringLiteral("#ff6b35") },
                              { "Command that would be sent: copy tftp://10.0.0.5/<b>img</b>.bin flash:",
                                kWhite },
                              { "Demo: Firmware copy complete", kGreen } }));
    // Offline the demo copy finishes at once and fills the bar; over a link the bar only reaches
    // 10.
    QCOMPARE(progress(d), 100);

    at = logLines(d).size();
    click(&d, "verifyButton");
    click(&d, "bootButton");
    QCOMPARE(logLines(d).mid(at),
             (QList<LogLine>{
                 { "Command to verify: verify /md5 flash:<b>img</b>.bin", kWhite },
                 { "Demo: MD5 verification would run on switch", kGreen },
                 // The four-line block is one log line.
                 { "Commands: configure terminal boot system flash:<b>img</b>.bin end write memory",
                   kWhite },
                 { "Demo: Boot variable would be set", kGreen } }));
    // Only the upgrade asks for confirmation; verify and boot went ahead without a box.
    QCOMPARE(prompter.calls().size(), 1);

    // Answered No: nothing logged, the bar unchanged.
    at = logLines(d).size();
    prompter.answer(QMessageBox::No);
    click(&d, "upgradeButton");
    QCOMPARE(logLines(d).size(), at);
    // The 100 is left from the first upgrade; declining does not reset it.
    QCOMPARE(progress(d), 100);
}

// Columns come before rows, and each row gives its values in column order. The device stays empty
// for TFTP, where it is not used.
void FirmwareUpdateTest::copyCommands_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("command");
    QTest::newRow("tftp") << false << QString() << "copy tftp://192.0.2.7/ie3x00.bin flash:";
    QTest::newRow("usbflash0") << true << "usbflash0:" << "copy usbflash0:usb.bin flash:";
    QTest::newRow("usbflash1") << true << "usbflash1:" << "copy usbflash1:usb.bin flash:";
}

void FirmwareUpdateTest::copyCommands()
{
    QFETCH(bool, usb);
    QFETCH(QString, device);
    QFETCH(QString, command);
    ScriptedPrompter prompter;
    FirmwareUpdateDialog d(nullptr);
    // Both file fields are filled, with different names, so a command built from the wrong field
    // would not match.
    fill(d, "tftpServerEdit", QStringLiteral("192.0.2.7"));
    fill(d, "tftpFileEdit", QStringLiteral("ie3x00.bin"));
    fill(d, "usbFileEdit", QStringLiteral("usb.bin"));
    if (usb)
        useUsb(d, device);
    prompter.answer(QMessageBox::Yes);
    click(&d, "upgradeButton");
    QVERIFY(logTexts(d).contains("Command that would be sent: " + command));
    // Verify and boot use the selected method's file field.
    const QString file = usb ? QStringLiteral("usb.bin") : QStringLiteral("ie3x00.bin");
    click(&d, "verifyButton");
    QVERIFY(logTexts(d).contains("Command to verify: verify /md5 flash:" + file));
}

void FirmwareUpdateTest::missingFields_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    // The TFTP copy has one message for both of its fields, whichever is empty. The USB copy needs
    // no server, so its message names the file only.
    const QString both = QStringLiteral("Please enter TFTP server IP and firmware filename.");
    const QString name = QStringLiteral("Please enter firmware filename.");
    QTest::newRow("tftp no server") << "upgradeButton" << false << "" << "a.bin" << both;
    QTest::newRow("tftp no file") << "upgradeButton" << false << "10.0.0.5" << "" << both;
    QTest::newRow("usb no file") << "upgradeButton" << true << "10.0.0.5" << "" << name;
    QTest::newRow("verify") << "verifyButton" << false << "10.0.0.5" << ""
                            << "Please enter firmware filename to verify.";
    QTest::newRow("boot") << "bootButton" << true << "" << "" << name;
}

void FirmwareUpdateTest::missingFields()
{
    QFETCH(QString, button);
    QFETCH(bool, usb);
    QFETCH(QString, server);
    QFETCH(QString, file);
    QFETCH(QString, text);
    ScriptedPrompter prompter;
    FirmwareUpdateDialog d(nullptr);
    fill(d, "tftpServerEdit", server);
    // The other method's field gets a name, so a step that read the wrong field would find
    // "other.bin" and give no warning.
    fill(d, usb ? "tftpFileEdit" : "usbFileEdit", QStringLiteral("other.bin"));
    fill(d, usb ? "usbFileEdit" : "tftpFileEdit", file);
    if (usb)
        useUsb(d, QStringLiteral("usbflash0:"));
    // A Yes is ready for the upgrade's question. Only the last box is checked below, so the row
    // holds whether or not that question came first.
    if (button == QLatin1String("upgradeButton"))
        prompter.answer(QMessageBox::Yes);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // throughout the click.
    click(&d, button.toLatin1().constData());
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Missing Information"));
    QCOMPARE(prompter.lastCall().text, text);
    // Just the opening lines and an empty bar: a missing field stops the step before it logs or
    // moves anything.
    QCOMPARE(logLines(d).size(), 2);
    QCOMPARE(progress(d), 0);
}

void FirmwareUpdateTest::refusedValueWritesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // Shared end of the message; the field's label goes in front, as in "Firmware File contains a
    // line break or control character."
    const QString control = QStringLiteral(" contains a line break or control character.");
    // Sent as it stands, the line end would split the command in two and leave "reload" on a line
    // of its own.
    QTest::newRow("server with a line end") << "upgradeButton" << false << "10.0.0.5\rreload"
                                            << "a.bin" << "TFTP Server IP" + control;
    // A trailing blank is refused, not trimmed away as in a template's name.
    QTest::newRow("server with a blank") << "upgradeButton" << false << "192.0.2.7 " << "a.bin"
                                         << "TFTP Server IP contains a blank.";
    QTest::newRow("tftp file with a line end") << "upgradeButton" << false << "10.0.0.5"
                                               << "a.bin\rreload" << "Firmware File" + control;
    // The server is missing as well, yet the message is about the "?": values are checked before
    // empty fields are reported.
    QTest::newRow("tftp file with a \"?\", no server yet")
        << "upgradeButton" << false << "" << "a?.bin" << "Firmware File contains a \"?\".";
    QTest::newRow("usb file with a line end") << "upgradeButton" << true << "" << "a.bin\nreload"
                                              << "Firmware File" + control;
    QTest::newRow("usb file with an accent")
        << "upgradeButton" << true << "" << "caf\u00e9.bin"
        << "Firmware File contains a character outside printable ASCII.";
    // A tab counts as a control character, not as a blank, so it gets the other message.
    QTest::newRow("verify: a tab") << "verifyButton" << false << "" << "a\tb.bin"
                                   << "Firmware File" + control;
    QTest::newRow("verify: a blank") << "verifyButton" << false << "" << "my image.bin"
                                     << "Firmware File contains a blank.";
    QTest::newRow("boot: a line end") << "bootButton" << true << "" << "a.bin\r\nreload"
                                      << "Firmware File" + control;
}

// The box comes before the upgrade's question and anything logged or sent.
void FirmwareUpdateTest::refusedValueWritesNothing()
{
    QFETCH(QString, button);
    QFETCH(bool, usb);
    QFETCH(QString, server);
    QFETCH(QString, file);
    QFETCH(QString, message);
    // The link is open, so a command that slipped through would arrive at the rig and fail the
    // last check.
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    FirmwareUpdateDialog d(&rig.link);
    fill(d, "tftpServerEdit", server);
    fill(d, usb ? "usbFileEdit" : "tftpFileEdit", file);
    if (usb)
        useUsb(d, QStringLiteral("usbflash1:"));
    prompter.answer(QMessageBox::Yes);
    click(&d, button.toLatin1().constData());
    // One box in all: the warning came and the upgrade's question did not, so the queued Yes was
    // not used.
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
    QCOMPARE(prompter.lastCall().text, message);
    QCOMPARE(logLines(d).size(), 2);
    QCOMPARE(progress(d), 0);
    QCOMPARE(rig.takeReceived(), QByteArray());
}

void FirmwareUpdateTest::connectedSteps()
{
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    FirmwareUpdateDialog d(&rig.link);

    click(&d, "checkVersionButton");
    // Both commands go out on one click, each ended by a line feed. Later checks expect only the
    // bytes that came after this one.
    QCOMPARE(rig.takeReceived(), QByteArray("show version\ndir flash:\n"));
    // Waits for the end of the directory listing before the next step sends its command.
    QVERIFY(rig.sw.waitForSent("bytes free"));
    QCOMPARE(newLog(d, 2), QStringList({ "Checking current firmware version...",
                                         "Commands sent - check terminal for output" }));
    // Over a link the label keeps its "-"; the log sends the user to the terminal for the output
    // instead.
    QCOMPARE(child<QLabel>(&d, "bootImageValue")->text(), QStringLiteral("-"));

    fill(d, "tftpServerEdit", QStringLiteral("192.0.2.7"));
    fill(d, "tftpFileEdit", QStringLiteral("ie3x00-universalk9.17.09.01.SPA.bin"));
    int at = logTexts(d).size();
    prompter.answer(QMessageBox::Yes);
    click(&d, "upgradeButton");
    QCOMPARE(rig.takeReceived(),
             QByteArray("copy tftp://192.0.2.7/ie3x00-universalk9.17.09.01.SPA.bin flash:\n"));
    QCOMPARE(newLog(d, at), QStringList({ "Starting firmware download...",
                                          "Copy command sent - monitor terminal for progress",
                                          "After copy completes, click 'Set Boot Variable'" }));
    // The bar stops at 10, as the copy command has only been sent and the log leaves its progress
    // to the terminal.
    QCOMPARE(progress(d), 10);

    at = logTexts(d).size();
    click(&d, "verifyButton");
    QCOMPARE(rig.takeReceived(), QByteArray("verify /md5 flash:ie3x00-universalk9.17.09.01.SPA.bin\n"));
    QVERIFY(rig.sw.waitForSent("verify /md5 (flash:ie3x00-universalk9.17.09.01.SPA.bin) = "));
    QCOMPARE(newLog(d, at), QStringList{ "Verifying firmware image checksum..." });

    at = logTexts(d).size();
    // Changed after the verify: the boot step takes the name in the field at the time of the
    // click, not the one copied or verified earlier.
    fill(d, "tftpFileEdit", QStringLiteral("X.bin"));
    // Marks how much the switch had answered so far, so the check for "% Invalid input" covers
    // only the replies from the boot step on.
    const qsizetype answered = rig.sw.sent().size();
    click(&d, "bootButton");
    // The order matters on the switch: "boot system" is accepted in configuration mode, and "end"
    // leaves that mode before "write memory" saves the result.
    QCOMPARE(rig.takeReceived(),
             QByteArray("configure terminal\nboot system flash:X.bin\nend\nwrite memory\n"));
    QVERIFY(rig.sw.waitForSent("[OK]"));
    QCOMPARE(logLines(d).mid(at),
             (QList<LogLine>{ { "Setting boot variable...", kCyan },
                              { "Boot variable set. Reload switch to complete upgrade.", kGreen } }));
    QVERIFY(!rig.sw.sent().mid(answered).contains("% Invalid input"));
    QCOMPARE(prompter.calls().size(), 1); // only the upgrade's confirmation
}

// `before` holds the line a step logs ahead of its write, which therefore appears even when the
// write fails.
void FirmwareUpdateTest::deadLinkSaysWriteFailed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("check version") << "checkVersionButton"
                                   << QStringList{ "Checking current firmware version..." };
    QTest::newRow("upgrade") << "upgradeButton" << QStringList{ "Starting firmware download..." };
    QTest::newRow("verify") << "verifyButton"
                            << QStringList{ "Verifying firmware image checksum..." };
    QTest::newRow("boot") << "bootButton" << QStringList{ "Setting boot variable..." };
}

void FirmwareUpdateTest::deadLinkSaysWriteFailed()
{
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    FirmwareUpdateDialog d(&rig.link);
    fill(d, "tftpServerEdit", QStringLiteral("192.0.2.7"));
    fill(d, "tftpFileEdit", QStringLiteral("X.bin"));
    // Queued for every row, though only the upgrade asks; the other steps leave it unused.
    prompter.answer(QMessageBox::Yes);
    // The far end goes away while the window still takes the link for open, so it is the write
    // itself that reports the loss.
    rig.pty.kill();
    click(&d, button.toLatin1().constData()); // before the loss is seen
    const QList<LogLine> added = logLines(d).mid(2);
    // The step's first line plus the failure and nothing more, so no line claims that a command
    // was sent. For the upgrade that makes 1 + 1 = 2.
    QCOMPARE(added.size(), before.size() + 1);
    QCOMPARE(newLog(d, 2).mid(0, before.size()), before);
    QCOMPARE(added.last(), (LogLine{ "Write failed: Device disconnected", kOrange }));
}

void FirmwareUpdateTest::browseTakesTheFileNameOnly()
{
    ScriptedPrompter prompter;
    FirmwareUpdateDialog d(nullptr);
    // The chosen file comes with its full path, but only "ie3x00-new.SPA.bin" reaches the field;
    // the folders on this computer have no place in a "copy usbflash0:" command.
    prompter.answerText(QStringLiteral("/media/stick/images/ie3x00-new.SPA.bin"));
    click(&d, "browseButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::OpenFile);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Select Firmware File"));
    QCOMPARE(prompter.lastCall().filter,
             QStringLiteral("Cisco IOS Images (*.bin *.SPA.bin);;All Files (*)"));
    QCOMPARE(child<QLineEdit>(&d, "usbFileEdit")->text(), QStringLiteral("ie3x00-new.SPA.bin"));
    // Cancelling keeps the name chosen before instead of emptying the field.
    prompter.answerCancel();
    click(&d, "browseButton");
    QCOMPARE(child<QLineEdit>(&d, "usbFileEdit")->text(), QStringLiteral("ie3x00-new.SPA.bin"));
}

// As the Q_OBJECT class is defined in this .cpp file, its generated .moc code has to be included
// after it.
KESTRUNE_TEST_MAIN(FirmwareUpdateTest)
#include "tst_firmwareupdate.moc"
