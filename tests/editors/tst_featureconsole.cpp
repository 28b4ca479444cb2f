// The syslog, ACL, port-security and 802.1X dialogs against the scripted console on a pty,
// at "Switch#": the auto-refresh timing, "clear logging" with its confirmation, every
// connected action landing line for line, and a dead link reported as a failed write.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "switchconsole.h"
#include "testmain.h"

#include "console/serialmanager.h"
#include "editors/acleditordialog.h"
#include "editors/dot1xdialog.h"
#include "editors/portsecuritydialog.h"
#include "editors/syslogviewerdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using kestrune::testkit::monotonicMs;
using kestrune::testkit::TranscriptEntry;
using Kind = ScriptedPrompter::Kind;

namespace {

// The dialogs' link to the scripted console, which waits at "Switch#".
struct Console : kestrune::testkit::ConsoleLink
{
    // Until the console has taken exactly `expected` and answered the last line with a prompt.
    bool settle(const QByteArray &expected, int timeoutMs = 5000)
    {
        // Both conditions are needed: the bytes may have arrived before the console has answered
        // them. The expected bytes count from the start of the session, not from the last click,
        // so a stray byte keeps the equality from holding and the wait ends false after timeoutMs.
        return QTest::qWaitFor([&] {
            return sw.received() == expected && sw.sent().endsWith("Switch#");
        }, timeoutMs);
    }
};

QString text(QWidget *dialog, const char *label)
{
    return probe::child<QLabel>(dialog, label)->text();
}

// Stamps of the chunks the console received that held the needle.
QList<double> receivedStamps(const QList<TranscriptEntry> &log, const QByteArray &needle)
{
    // A chunk gives one stamp however often it holds the needle, and the needle must lie whole
    // within that chunk. Checking the direction keeps the console's own output, such as an echoed
    // command, from being counted.
    QList<double> stamps;
    for (const TranscriptEntry &e : log)
        if (e.received && e.bytes.contains(needle))
            stamps << e.tMs;
    return stamps;
}

QByteArray lines(std::initializer_list<const char *> list)
{
    // Every line gets its line feed, the last one too, because that is how a block reaches the
    // console. The result can therefore be appended directly to the running expectation.
    QByteArray out;
    for (const char *l : list)
        out += QByteArray(l) + '\n';
    return out;
}

void selectRow(QWidget *dialog, const QString &shortName)
{
    // Rows are found by the short port name in the first column. A name that is not there gives
    // -1, which selects nothing.
    auto *table = probe::child<QTableWidget>(dialog, "portTable");
    table->selectRow(int(probe::columnTexts(table, 0).indexOf(shortName)));
}

bool consoleAnsweredCleanly(const QByteArray &sent)
{
    // A switch rejects a command by printing one of these messages, while the write itself still
    // succeeds. Comparing the received bytes alone would not show that the console understood
    // them.
    return !sent.contains("% Invalid input") && !sent.contains("% Incomplete")
           && !sent.contains("% Ambiguous") && !sent.contains("% Unknown");
}

} // namespace

// Drives the four dialogs through their named child widgets and button captions, then checks both
// ends of the result: the label or box the user sees and the bytes the console received. Each slot
// opens its own console, so its byte record starts empty and grows for the whole slot. The first
// three slots work on a live link. The last one cuts the link and follows the dialogs from failed
// writes to their offline behaviour.
class TestFeatureConsole : public QObject
{
    Q_OBJECT

private slots:
    void autoRefreshTiming();
    void clearLogAnswersTheConfirmation();
    void connectedActionsLandLineForLine();
    void deadLinkIsReportedAsFailedWrite();
};

void TestFeatureConsole::autoRefreshTiming()
{
    Console c;
    QVERIFY(c.open());
    SyslogViewerDialog dialog(&c.link);
    auto *check = probe::child<QCheckBox>(&dialog, "autoRefreshCheck");
    auto *interval = probe::child<QSpinBox>(&dialog, "intervalSpin");
    auto *timer = probe::child<QTimer>(&dialog, "autoRefreshTimer");
    // Set before the box is ticked, because ticking it reads the interval: 5 seconds become a 5000
    // ms timer.
    interval->setValue(5);

    // Taken just before the switch-on, so that the first refresh can be measured from it. This
    // value is subtracted from transcript stamps below, so both must come from the same clock.
    const double on = monotonicMs();
    check->setChecked(true);
    QCOMPARE(text(&dialog, "statusLabel"), QStringLiteral("Auto-refresh every 5 seconds"));
    interval->setValue(6);   // kept for the next switching on
    // Two refreshes 5 seconds apart need about 10 seconds, and the limit leaves 2 more for delays.
    QVERIFY(c.sw.waitForReceived("show logging\nshow logging\n", 12000));
    const double off = monotonicMs();
    check->setChecked(false);
    QCOMPARE(text(&dialog, "statusLabel"), QStringLiteral("Auto-refresh disabled"));

    const QList<double> stamps = receivedStamps(c.sw.transcript(), "show logging");
    QCOMPARE(stamps.size(), 2);
    // The first refresh comes one full period after switching on, not at once. The 300 ms
    // tolerance also tells the old interval from the new: had the change to 6 seconds reached the
    // running timer, a gap near 6000 ms would miss 5000 by about 1000.
    QVERIFY2(qAbs(stamps[0] - on - 5000) <= 300, qPrintable(QString::number(stamps[0] - on)));
    QVERIFY2(qAbs(stamps[1] - stamps[0] - 5000) <= 300,
             qPrintable(QString::number(stamps[1] - stamps[0])));
    QVERIFY(QRegularExpression(QStringLiteral("^Last refresh: \\d\\d:\\d\\d:\\d\\d$"))
                .match(text(&dialog, "refreshLabel")).hasMatch());

    // Waits out the rest of 6 seconds since switching off, so 40 ms spent on the checks above
    // leaves 5960. That is longer than the 5-second period, so a timer still running would have
    // sent a third command by now.
    QTest::qWait(int(6000 - (monotonicMs() - off)));
    QCOMPARE(c.sw.received(), QByteArray("show logging\nshow logging\n"));
    // Switching on again reads the spin box afresh, so the 6 set earlier now becomes 6000 ms. The
    // box is unticked right away, before this timer can fire, and the console's record must still
    // hold just two commands.
    check->setChecked(true);
    QCOMPARE(timer->interval(), 6000);
    QCOMPARE(text(&dialog, "statusLabel"), QStringLiteral("Auto-refresh every 6 seconds"));
    check->setChecked(false);
    QVERIFY(!timer->isActive());
    QVERIFY(c.settle("show logging\nshow logging\n"));
    QVERIFY(consoleAnsweredCleanly(c.sw.sent()));
}

void TestFeatureConsole::clearLogAnswersTheConfirmation()
{
    Console c;
    QVERIFY(c.open());
    SyslogViewerDialog dialog(&c.link);
    ScriptedPrompter prompter;
    // The answer has to be queued before the click, because the dialog asks its question while the
    // click is being handled.
    prompter.answer(QMessageBox::Yes);
    probe::click(&dialog, QStringLiteral("Clear Log"));
    QCOMPARE(text(&dialog, "statusLabel"), QStringLiteral("Log buffer cleared"));
    QCOMPARE(probe::child<QTableWidget>(&dialog, "messageTable")->rowCount(), 0);
    // Comparing only the end of each label leaves its caption free and checks that every counter
    // is back at zero.
    for (const char *label : {"totalLabel", "showingLabel", "errorsLabel", "warningsLabel"})
        QVERIFY(text(&dialog, label).endsWith(QLatin1String(": 0")));

    // The user's Yes and the switch's own question are separate: the dialog must also send "y" as
    // a second line to answer the [confirm] that the command brings up.
    QVERIFY(c.settle("clear logging\ny\n"));
    const QByteArray sent = c.sw.sent();
    // The prompt directly after [confirm] shows that the "y" was taken as the answer and not run
    // as a command of its own.
    QVERIFY2(sent.contains("Clear logging buffer [confirm]\r\nSwitch#"), sent.constData());
    QVERIFY(consoleAnsweredCleanly(sent));
}

void TestFeatureConsole::connectedActionsLandLineForLine()
{
    Console c;
    QVERIFY(c.open());
    ScriptedPrompter prompter;
    // Grows through all four dialogs and is never reset, since settle compares the console's whole
    // record. A line sent unasked while a dialog opens or closes would therefore show up at the
    // next settle.
    QByteArray expected;

    {
        SyslogViewerDialog dialog(&c.link);
        // Nothing in the form is touched first, so this block spells out the dialog's starting
        // values, such as the buffer size of 16384.
        probe::click(&dialog, QStringLiteral("Apply Logging Configuration"));
        QCOMPARE(text(&dialog, "statusLabel"), QStringLiteral("Applied logging configuration"));
        expected += lines({"configure terminal", "logging buffered 16384",
                           "logging console informational", "logging monitor informational",
                           "service timestamps log datetime msec localtime show-timezone",
                           "no service sequence-numbers", "end"});
        QVERIFY(c.settle(expected));

        probe::child<QLineEdit>(&dialog, "serverIpEdit")->setText(QStringLiteral("192.168.1.100"));
        // The port adds a second "logging host" line that carries the transport, after the plain
        // one. The facility and trap lines come from controls the test leaves alone.
        probe::child<QSpinBox>(&dialog, "serverPortSpin")->setValue(1514);
        probe::click(&dialog, QStringLiteral("Configure Syslog Server"));
        QCOMPARE(text(&dialog, "statusLabel"),
                 QStringLiteral("Configured syslog server: 192.168.1.100"));
        expected += lines({"configure terminal", "logging host 192.168.1.100",
                           "logging host 192.168.1.100 transport udp port 1514",
                           "logging facility local0", "logging trap informational", "end"});
        QVERIFY(c.settle(expected));

        probe::click(&dialog, QStringLiteral("Refresh Now"));
        QCOMPARE(text(&dialog, "statusLabel"), QStringLiteral("Fetching syslog..."));
        QVERIFY(text(&dialog, "refreshLabel").startsWith(QLatin1String("Last refresh: ")));
        QCOMPARE(probe::child<QTableWidget>(&dialog, "messageTable")->rowCount(), 12);
        expected += "show logging\n";
        QVERIFY(c.settle(expected));
    }
    {
        AclEditorDialog dialog(&c.link);
        auto *list = probe::child<QListWidget>(&dialog, "aclList");
        // Applying only binds the selected ACL to the interface. Its rules are not sent, which the
        // check for "ip access-list extended" at the end of this slot confirms for the whole
        // session.
        list->setCurrentRow(1);
        probe::click(&dialog, QStringLiteral("Apply ACL"));
        QCOMPARE(prompter.lastCall().kind, Kind::Information);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("ACL Applied"));
        QCOMPARE(prompter.lastCall().text,
                 QStringLiteral("ACL 'MGMT-ACCESS' applied to GigabitEthernet1/3 (in)"));
        expected += lines({"configure terminal", "interface GigabitEthernet1/3",
                           "ip access-group MGMT-ACCESS in", "end"});
        QVERIFY(c.settle(expected));

        // Connected, Refresh asks the switch and keeps what the dialog holds.
        prompter.answerText(QStringLiteral("kept"));
        // New takes the queued name and stays local: the only line added to the expectation below
        // is the one Refresh sends.
        probe::click(&dialog, QStringLiteral("New"));
        probe::click(&dialog, QStringLiteral("Refresh"));
        QCOMPARE(list->count(), 4);
        expected += "show ip access-lists\n";
        QVERIFY(c.settle(expected));
    }
    {
        PortSecurityDialog dialog(&c.link);
        // The row is selected before the controls are set, because selecting it loads the port's
        // stored values into the form and would overwrite them.
        selectRow(&dialog, QStringLiteral("Gi2/3"));
        probe::child<QCheckBox>(&dialog, "enableCheck")->setChecked(true);
        probe::child<QSpinBox>(&dialog, "maxMacsSpin")->setValue(132);
        probe::child<QComboBox>(&dialog, "violationCombo")->setCurrentText(QStringLiteral("protect"));
        probe::child<QCheckBox>(&dialog, "stickyCheck")->setChecked(true);
        probe::click(&dialog, QStringLiteral("Apply Changes"));
        QCOMPARE(text(&dialog, "infoLabel"), QStringLiteral("Applied port security to Gi2/3"));
        // The short name is expanded, Gi2/3 to GigabitEthernet2/3, and the lines under the
        // interface keep their leading blank all the way to the console.
        expected += lines({"configure terminal", "interface GigabitEthernet2/3",
                           " switchport port-security", " switchport port-security maximum 132",
                           " switchport port-security violation protect",
                           " switchport port-security mac-address sticky", "end"});
        QVERIFY(c.settle(expected));

        selectRow(&dialog, QStringLiteral("Gi1/9"));
        probe::click(&dialog, QStringLiteral("Clear Violation"));
        QCOMPARE(text(&dialog, "infoLabel"), QStringLiteral("Cleared violation on Gi1/9"));
        // A violation is cleared by taking the port down and up again. Unlike the apply block,
        // these lines carry no leading blank.
        expected += lines({"configure terminal", "interface GigabitEthernet1/9", "shutdown",
                           "no shutdown", "end"});
        QVERIFY(c.settle(expected));

        // Both buttons are clicked without a settle in between, so the check below also covers the
        // order in which the two commands leave.
        probe::click(&dialog, QStringLiteral("Show MAC Addresses"));
        probe::click(&dialog, QStringLiteral("Refresh Status"));
        QCOMPARE(text(&dialog, "infoLabel"), QStringLiteral("Fetching port security status..."));
        expected += lines({"show port-security address", "show port-security"});
        QVERIFY(c.settle(expected));
    }
    {
        Dot1xDialog dialog(&c.link);
        selectRow(&dialog, QStringLiteral("Gi2/3"));
        probe::child<QComboBox>(&dialog, "controlModeCombo")->setCurrentText(QStringLiteral("force-unauthorized"));
        probe::child<QComboBox>(&dialog, "hostModeCombo")->setCurrentText(QStringLiteral("multi-auth"));
        // Zero is a value like any other here: the block still gets its reauth-period line, ending
        // in 0.
        probe::child<QSpinBox>(&dialog, "reauthSpin")->setValue(0);
        probe::click(&dialog, QStringLiteral("Apply Configuration"));
        QCOMPARE(text(&dialog, "infoLabel"), QStringLiteral("Applied 802.1X config to Gi2/3"));
        expected += lines({"configure terminal", "interface GigabitEthernet2/3",
                           " dot1x pae authenticator",
                           " authentication port-control force-unauthorized",
                           " authentication host-mode multi-auth",
                           " dot1x timeout reauth-period 0", "end"});
        QVERIFY(c.settle(expected));

        // Typed in only to show that it goes nowhere: the address must not appear in the global
        // block, nor anywhere else in the session.
        probe::child<QLineEdit>(&dialog, "radiusEdit")->setText(QStringLiteral("10.9.9.9"));
        probe::click(&dialog, QStringLiteral("Enable 802.1X Globally"));
        QCOMPARE(text(&dialog, "globalStatusLabel"),
                 QStringLiteral("802.1X: <span style='color: green;'>Enabled</span>"));
        expected += lines({"configure terminal", "aaa new-model",
                           "aaa authentication dot1x default group radius",
                           "dot1x system-auth-control", "end"});
        QVERIFY(c.settle(expected));

        probe::click(&dialog, QStringLiteral("Show Statistics"));
        probe::click(&dialog, QStringLiteral("Refresh Status"));
        QCOMPARE(text(&dialog, "infoLabel"), QStringLiteral("Fetching 802.1X status..."));
        expected += lines({"show dot1x statistics", "show dot1x all"});
        QVERIFY(c.settle(expected));
    }

    QCOMPARE(c.sw.received(), expected);
    QVERIFY(!expected.contains("ip access-list extended"));
    QVERIFY(!expected.contains("10.9.9.9"));
    QVERIFY2(consoleAnsweredCleanly(c.sw.sent()), c.sw.sent().constData());
    // Only the ACL's two boxes and its one name question were shown.
    QCOMPARE(prompter.calls().size(), 2);
}

// A pulled adapter: the writes fail at once, the labels say so instead of the success
// texts, and once the link has gone the offline branches take over.
void TestFeatureConsole::deadLinkIsReportedAsFailedWrite()
{
    Console c;
    QVERIFY(c.open());
    // All four dialogs are built while the link is up, so each one meets the loss in the middle of
    // its use.
    SyslogViewerDialog syslog(&c.link);
    AclEditorDialog acl(&c.link);
    PortSecurityDialog security(&c.link);
    Dot1xDialog dot1x(&c.link);
    ScriptedPrompter prompter;
    // Connected before the pty is killed, so that the signal cannot slip past unrecorded.
    QSignalSpy gone(&c.link, &SerialManager::disconnected);

    c.pty.kill();
    const QString failed = QStringLiteral("Write failed: Device disconnected");
    // The test does not wait for the disconnect before these clicks. They are meant to reach the
    // failing write, since once the link counts as closed the dialogs take their offline branches
    // and never try one.
    probe::click(&syslog, QStringLiteral("Apply Logging Configuration"));
    QCOMPARE(text(&syslog, "statusLabel"), failed);
    probe::click(&syslog, QStringLiteral("Refresh Now"));
    QCOMPARE(text(&syslog, "statusLabel"), failed);
    // A refresh that could not be sent must not leave a time behind, or the user would take old
    // messages for fresh ones.
    QCOMPARE(text(&syslog, "refreshLabel"), QStringLiteral("Last refresh: Never"));
    prompter.answer(QMessageBox::Yes);
    probe::click(&syslog, QStringLiteral("Clear Log"));
    QCOMPARE(text(&syslog, "statusLabel"), failed);
    QCOMPARE(probe::child<QTableWidget>(&syslog, "messageTable")->rowCount(), 0);

    probe::click(&acl, QStringLiteral("Apply ACL"));
    // The ACL dialog reports the failure in a warning box, where the other three write it to a
    // label.
    QCOMPARE(prompter.lastCall().kind, Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Write Failed"));
    QCOMPARE(prompter.lastCall().text, failed);

    selectRow(&security, QStringLiteral("Gi1/9"));
    probe::click(&security, QStringLiteral("Apply Changes"));
    QCOMPARE(text(&security, "infoLabel"), failed);
    probe::click(&security, QStringLiteral("Clear Violation"));
    QCOMPARE(text(&security, "infoLabel"), failed);

    selectRow(&dot1x, QStringLiteral("Gi1/4"));
    probe::click(&dot1x, QStringLiteral("Apply Configuration"));
    QCOMPARE(text(&dot1x, "infoLabel"), failed);
    probe::click(&dot1x, QStringLiteral("Enable 802.1X Globally"));
    QCOMPARE(text(&dot1x, "globalStatusLabel"), failed);
    // Two calls in all: the question from Clear Log and the ACL's warning. The port-security and
    // 802.1X failures add none.
    QCOMPARE(prompter.calls().size(), 2);

    // The signal may already have come during the clicks above. wait() only notices new emissions,
    // so the count covers that case and the test does not fail after the 3 seconds.
    QVERIFY(gone.wait(3000) || gone.size() == 1);
    QVERIFY(!c.link.isConnected());
    // Now offline, the refresh loads the example data, and the global label goes back from the
    // failure text to its normal one.
    probe::click(&dot1x, QStringLiteral("Refresh Status"));
    QCOMPARE(text(&dot1x, "globalStatusLabel"),
             QStringLiteral("802.1X: <span style='color: green;'>Enabled</span>"));
    QCOMPARE(text(&dot1x, "infoLabel"), QStringLiteral("Demo data loaded (not connected)"));
    // The same button that just reported a failed write now shows the commands in a box instead.
    probe::click(&acl, QStringLiteral("Apply ACL"));
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Commands to Apply"));
}

KESTRUNE_TEST_MAIN(TestFeatureConsole)
#include "tst_featureconsole.moc"
