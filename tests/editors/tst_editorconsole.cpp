// The VLAN and spanning-tree dialogs on a live link: the scripted console at "Switch#" on a
// pty receives each action's lines byte for byte and stays in step; a link that dies under
// a burst gives "Write failed" and then the offline branch.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "switchconsole.h"
#include "testmain.h"
#include "vlanexample.h"

#include "console/serialmanager.h"
#include "editors/spanningtreedialog.h"
#include "editors/vlaneditordialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

using probe::asSent;
using probe::child;
using probe::clickNamed;
using probe::statusLine;

// The scripted switch at its privileged prompt, and the link to it.
using Console = kestrune::testkit::ConsoleLink;

// What Apply Trunk writes for Te1/1 in trunk mode with the fields set in burstsLandOnTheConsole.
// The blank in front of each interface sub-command is part of the bytes compared, so it has to
// stay.
const QStringList kTrunkLines = {
    "configure terminal", "interface Te1/1", " switchport mode trunk",
    " switchport trunk encapsulation dot1q", " switchport trunk allowed vlan 1-100",
    " switchport trunk native vlan 99", " no shutdown", "end",
};
// The burst for a port whose STP fields were left as the dialog opens them: the test picks Te1/2
// and nothing else. A changed default for priority or cost, or a changed starting state of a check
// box, has to be followed here.
const QStringList kStpPortLines = {
    "configure terminal", "interface Te1/2", " spanning-tree port-priority 128",
    " spanning-tree cost 4", " no spanning-tree portfast", " no spanning-tree bpduguard enable",
    " no spanning-tree bpdufilter enable", " spanning-tree guard none", "end",
};

} // namespace

class TestEditorConsole : public QObject
{
    Q_OBJECT

private slots:
    void burstsLandOnTheConsole();
    void eachActionWrites_data();
    void eachActionWrites();
    void linkDyingUnderABurst();
};

void TestEditorConsole::burstsLandOnTheConsole()
{
    ScriptedPrompter prompter;
    Console c;
    QVERIFY(c.open());
    VlanEditorDialog vlan(&c.link);
    SpanningTreeDialog stp(&c.link);

    // The answer is queued before the click, because the question opens and is answered inside it;
    // the status is read straight afterwards without any waiting.
    prompter.answer(QMessageBox::Yes);
    clickNamed(vlan, "applyButton");
    QCOMPARE(statusLine(vlan), QStringLiteral("Configuration applied"));

    child<QComboBox>(vlan, "trunkPortCombo")->setCurrentText(QStringLiteral("Te1/1"));
    // The blanks around the range are to be trimmed: the expected line has a single blank before
    // 1-100 and none after it.
    child<QLineEdit>(vlan, "allowedVlansEdit")->setText(QStringLiteral(" 1-100 "));
    child<QSpinBox>(vlan, "nativeVlanSpin")->setValue(99);
    clickNamed(vlan, "applyTrunkButton");
    QCOMPARE(statusLine(vlan), QStringLiteral("Configured trunk on Te1/1"));

    child<QComboBox>(stp, "portCombo")->setCurrentText(QStringLiteral("Te1/2"));
    clickNamed(stp, "applyPortButton");
    QCOMPARE(statusLine(stp), QStringLiteral("Applied STP settings to Te1/2"));

    const QStringList vlanLines = vlanexample::configLines();
    const QByteArray expected = asSent(vlanLines) + asSent(kTrunkLines) + asSent(kStpPortLines);
    QVERIFY(c.sw.waitForReceived(expected));
    QCOMPARE(c.sw.received(), expected);

    // Every line ran as one command: one prompt each, the last output a prompt, no error.
    static const QRegularExpression prompt(QStringLiteral("Switch(\\(config[a-z-]*\\))?#"));
    // The trunk burst has 8 lines and the port burst 9, so the total is the VLAN block's line
    // count plus 17.
    const int lines = int(vlanLines.size() + kTrunkLines.size() + kStpPortLines.size());
    QTRY_COMPARE(QString::fromUtf8(c.sw.sent()).count(prompt), lines);
    // QTRY_COMPARE stops at the first moment the count fits, which a growing count could pass
    // through. The pause and the second count catch a prompt that comes late.
    QTest::qWait(100);
    const QByteArray sent = c.sw.sent();
    QCOMPARE(QString::fromUtf8(sent).count(prompt), lines);
    // The final end must have left configuration mode: its echo is followed by the plain prompt,
    // not Switch(config)#.
    QVERIFY(sent.endsWith("end\r\nSwitch#"));
    for (const char *error : { "% Invalid input", "% Incomplete", "% Ambiguous", "% Unknown" })
        QVERIFY2(!sent.contains(error), error);
    // Just the VLAN Apply asks; the trunk and STP port buttons write without a question.
    QCOMPARE(prompter.calls().size(), 1);
}

// The start of the action name picks the dialog in eachActionWrites: vlan and trunk go to the VLAN
// dialog, the rest to the STP one. An empty list of lines means that nothing may be written, and
// the status expected with it is the text the dialog opens with.
void TestEditorConsole::eachActionWrites_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("VLAN Refresh") << "vlan refresh"
                                  << QStringList{ "show vlan brief", "show interfaces trunk" }
                                  << "Fetching VLAN configuration...";
    QTest::newRow("VLAN Apply answered No") << "vlan apply no" << QStringList()
                                            << "Configure VLANs and port assignments";
    // Access mode drops the encapsulation, allowed and native lines, which takes the trunk's eight
    // lines down to five.
    QTest::newRow("Access on Gi1/3: five writes")
        << "trunk access"
        << QStringList{ "configure terminal", "interface Gi1/3", " switchport mode access",
                        " no shutdown", "end" }
        << "Configured trunk on Gi1/3";
    // An empty allowed list is sent, not refused, so that line ends in the blank after vlan.
    // Native VLAN 1 is the spin box's untouched value.
    QTest::newRow("trunk with an empty field")
        << "trunk empty"
        << QStringList{ "configure terminal", "interface Gi1/3", " switchport mode trunk",
                        " switchport trunk encapsulation dot1q", " switchport trunk allowed vlan ",
                        " switchport trunk native vlan 1", " no shutdown", "end" }
        << "Configured trunk on Gi1/3";
    // A carriage return ends a command on the console, so the text after it, no vlan 10, would run
    // as a command of its own.
    QTest::newRow("trunk field with a carriage return") << "trunk cr" << QStringList()
                                                        << "Configure VLANs and port assignments";
    QTest::newRow("trunk field with a blank inside") << "trunk blank" << QStringList()
                                                     << "Configure VLANs and port assignments";
    // On such a console a question mark asks for help at once instead of becoming part of the
    // line.
    QTest::newRow("trunk field with a \"?\"") << "trunk question" << QStringList()
                                              << "Configure VLANs and port assignments";
    QTest::newRow("STP Refresh") << "stp refresh"
                                 << QStringList{ "show spanning-tree", "show spanning-tree summary" }
                                 << "Fetching STP status...";
    QTest::newRow("Set Root Primary on VLAN 10")
        << "root primary"
        << QStringList{ "configure terminal", "spanning-tree vlan 10 root primary", "end" }
        << "Set as root primary for VLAN 10";
    QTest::newRow("Set Root Secondary on VLAN 1")
        << "root secondary"
        << QStringList{ "configure terminal", "spanning-tree vlan 1 root secondary", "end" }
        << "Set as root secondary for VLAN 1";
    QTest::newRow("Apply Global Settings: no \"!\" line")
        << "stp global"
        << QStringList{ "configure terminal", "spanning-tree mode rapid-pvst",
                        "spanning-tree etherchannel guard misconfig", "end" }
        << "Applied global STP settings";
}

void TestEditorConsole::eachActionWrites()
{
    QFETCH(QString, action);
    QFETCH(QStringList, lines);
    QFETCH(QString, statusText);
    ScriptedPrompter prompter;
    Console c;
    QVERIFY(c.open());
    VlanEditorDialog vlan(&c.link);
    SpanningTreeDialog stp(&c.link);
    // The cast gives both branches one pointer type; the conditional operator would find none by
    // itself for pointers to two different dialog classes.
    QWidget *dialog = action.startsWith(QLatin1String("vlan")) || action.startsWith(QLatin1String("trunk"))
        ? static_cast<QWidget *>(&vlan) : &stp;

    if (action == QLatin1String("vlan refresh")) {
        clickNamed(vlan, "refreshButton");
    } else if (action == QLatin1String("vlan apply no")) {
        prompter.answer(QMessageBox::No);
        clickNamed(vlan, "applyButton");
    } else if (action.startsWith(QLatin1String("trunk"))) {
        // Each trunk case changes a single field and leaves the rest at its opening value, Gi1/3
        // included.
        if (action == QLatin1String("trunk access"))
            child<QComboBox>(vlan, "trunkModeCombo")->setCurrentText(QStringLiteral("Access"));
        if (action == QLatin1String("trunk empty"))
            child<QLineEdit>(vlan, "allowedVlansEdit")->clear();
        if (action == QLatin1String("trunk cr"))
            child<QLineEdit>(vlan, "allowedVlansEdit")->setText(QStringLiteral("1-10\rno vlan 10"));
        if (action == QLatin1String("trunk blank"))
            child<QLineEdit>(vlan, "allowedVlansEdit")->setText(QStringLiteral("1-10 20"));
        if (action == QLatin1String("trunk question"))
            child<QLineEdit>(vlan, "allowedVlansEdit")->setText(QStringLiteral("1-10?"));
        clickNamed(vlan, "applyTrunkButton");
    } else if (action == QLatin1String("stp refresh")) {
        clickNamed(stp, "refreshButton");
    } else if (action == QLatin1String("root primary")) {
        // Row 1 is the second instance, VLAN 10. Root primary asks first, while root secondary
        // below gets no queued answer.
        child<QTableWidget>(stp, "instanceTable")->setCurrentCell(1, 0);
        prompter.answer(QMessageBox::Yes);
        clickNamed(stp, "rootPrimaryButton");
    } else if (action == QLatin1String("root secondary")) {
        clickNamed(stp, "rootSecondaryButton");
    } else if (action == QLatin1String("stp global")) {
        clickNamed(stp, "applyGlobalButton");
    }
    QCOMPARE(statusLine(*dialog), statusText);
    if (action == QLatin1String("trunk blank") || action == QLatin1String("trunk question")
        || action == QLatin1String("trunk cr"))
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));

    const QByteArray expected = asSent(lines);
    if (!expected.isEmpty())
        QVERIFY(c.sw.waitForReceived(expected));
    // A marker written after the action shows that nothing else came before it.
    c.link.write(QByteArray("!mark\n"));
    QVERIFY(c.sw.waitForReceived("!mark\n"));
    // For a refused or declined action the console must hold the marker alone, which also shows
    // that building the two dialogs wrote nothing.
    QCOMPARE(c.sw.received(), expected + "!mark\n");
}

void TestEditorConsole::linkDyingUnderABurst()
{
    ScriptedPrompter prompter;
    Console c;
    QVERIFY(c.open());
    VlanEditorDialog vlan(&c.link);
    SpanningTreeDialog stp(&c.link);

    // The far end goes before the event loop has run once: the first write finds it.
    c.pty.kill();
    prompter.answer(QMessageBox::Yes);
    clickNamed(vlan, "applyButton");
    // Nothing in this test has run the event loop since the kill, so this text comes from the
    // write itself.
    QCOMPARE(statusLine(vlan), QStringLiteral("Write failed: Device disconnected"));
    clickNamed(stp, "applyPortButton");   // the loss is pending: refused the same way
    QCOMPARE(statusLine(stp), QStringLiteral("Write failed: Device disconnected"));
    QCOMPARE(prompter.calls().size(), 1);

    // QTRY_VERIFY runs the event loop, which gives the link its chance to handle the loss and
    // close.
    QTRY_VERIFY(!c.link.isConnected());
    QCOMPARE(c.link.lastError(), QStringLiteral("Device disconnected"));

    // With the port closed Apply takes the offline branch.
    prompter.answer(QMessageBox::Yes);
    clickNamed(vlan, "applyButton");
    // One box from the first Apply plus two now: the question, then the box with the commands.
    QCOMPARE(prompter.calls().size(), 3);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Configuration"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("Commands that would be sent:\n\n") + vlanexample::configText());
    // The offline branch leaves the status line alone, so the earlier failure still stands there.
    QCOMPARE(statusLine(vlan), QStringLiteral("Write failed: Device disconnected"));
}

KESTRUNE_TEST_MAIN(TestEditorConsole)
#include "tst_editorconsole.moc"
