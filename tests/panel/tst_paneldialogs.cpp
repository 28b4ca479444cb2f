// The port and switch-settings dialogs, driven through their own controls: the lines they
// hand back, the records they return, and the boxes they show.
#include "panel/portcommands.h"
#include "panel/portconfigdialog.h"
#include "panel/switchcommands.h"
#include "panel/switchsettingsdialog.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include "valuerefusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

using kestrune::testkit::outsideAscii;

// Means "leave this control alone". An empty string can't say that, because it is a real input: a
// description of "" clears the field and gives "no description", while "-" gives no line.
const QString kUntouched = QStringLiteral("-");

// A missing control ends the run, so the callers can use the pointer at once.
template <typename T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// Picks the entry by the data behind it, not by its visible text or position. An unknown value
// fails the row, but QVERIFY2 leaves only this helper: the calling test goes on with the old
// selection.
void chooseData(QComboBox *combo, const QVariant &data)
{
    const int index = combo->findData(data);
    QVERIFY2(index >= 0, qPrintable(data.toString()));
    combo->setCurrentIndex(index);
}

// Expects the dialog to have a button box that offers this button; the callers click the result
// without checking it.
QPushButton *standardButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

// The panel's record of a port, as the double-click hands it to the dialog.
PortConfig record(int port, const QString &mode, const QString &vlan, PortStatus status, bool poe)
{
    PortConfig c;
    c.portNumber = port;
    // The port number alone decides the kind of port: up to 24 copper, 25 SFP, above that SFP+.
    // Interface name, connector and speed below follow the same split.
    c.type = port == 25 ? PortType::Sfp : port > 25 ? PortType::SfpPlus : PortType::Copper;
    c.status = status;
    // Speed codes as the tests below show them: 0 is 10, 1 is 100 and 2 is 1000 Mbps, 3 is 10 Gbps
    // and 4 is Auto. Copper therefore starts on Auto and the SFP port on 1 Gbps.
    c.speed = port == 25 ? 2 : port > 25 ? 3 : 4;
    c.vlan = vlan;
    c.mode = mode;
    // The interface number isn't the port number: port 25 is GigabitEthernet1/5, and every copper
    // port made here gets GigabitEthernet1/8.
    c.interfaceName = port == 25 ? QStringLiteral("GigabitEthernet1/5")
                      : port > 25 ? QStringLiteral("TenGigabitEthernet1/1")
                                  : QStringLiteral("GigabitEthernet1/8");
    c.panelLabel = QStringLiteral("P%1").arg(port);
    c.connector = port > 24 ? QStringLiteral("J4") : QStringLiteral("J2");
    c.poeEnabled = poe;
    c.isLan = port <= 24;
    // No control edits this counter, so a value other than zero shows whether the dialog carries
    // the rest of the record along.
    c.txBytes = 4242;
    return c;
}

// "objectName=value" pairs typed into the switch-settings dialog.
void typeInto(SwitchSettingsDialog &dialog, const QStringList &edits)
{
    for (const QString &edit : edits) {
        const QString name = edit.section(QLatin1Char('='), 0, 0);
        const QString value = edit.section(QLatin1Char('='), 1);
        QObject *w = dialog.findChild<QObject *>(name);
        QVERIFY2(w, qPrintable(name));
        // An editable box takes any text, such as VLAN "42", while a fixed one changes only if the
        // text is one of its entries. A check box is ticked by "on" and cleared by any other word.
        // Widgets of other kinds are passed over without a failure.
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setText(value);
        else if (auto *box = qobject_cast<QComboBox *>(w))
            box->isEditable() ? box->setEditText(value) : box->setCurrentText(value);
        else if (auto *check = qobject_cast<QCheckBox *>(w))
            check->setChecked(value == QLatin1String("on"));
    }
}

QString refusalText(const char *what, const char *problem)
{
    return kestrune::testkit::invalidValueText(QLatin1String(what), QLatin1String(problem));
}

// After OK: accepted without a box, or (refusal given) that "Invalid Value" box alone and the
// dialog still open, so the caller gets nothing to store or type.
void checkOkOutcome(QDialog &dialog, const ScriptedPrompter &prompter, const QString &refusal)
{
    // An empty refusal stands for "accepted" in the data tables too.
    if (refusal.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(prompter.calls().size(), 0);
        return;
    }
    // The dialog must have been shown by the caller. Visibility is checked as well as the result,
    // because 0 is also the value of QDialog::Rejected: the result alone couldn't tell a dialog
    // that is still open from a cancelled one.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Value"));
    QCOMPARE(prompter.lastCall().text, refusal);
}

// The lines of the VLAN table as a new dialog fills it. It has three rows, but the one for VLAN 1
// gives no lines, so two blocks remain.
const QStringList kPresetVlanLines = {
    QStringLiteral("vlan 10"), QStringLiteral("name Production"), QStringLiteral("exit"),
    QStringLiteral("vlan 100"), QStringLiteral("name Management"), QStringLiteral("exit")};

// The complete command list around the lines a row is about. The VLAN table's lines come after all
// other settings, just before "end", and the lists are compared in order.
QStringList framed(const QStringList &middle, bool withVlanRows = true)
{
    QStringList lines{QStringLiteral("configure terminal")};
    lines << middle;
    if (withVlanRows)
        lines << kPresetVlanLines;
    lines << QStringLiteral("end") << QStringLiteral("write memory");
    return lines;
}

} // namespace

// The first group of slots covers the port dialog and its command builder, the second the switch
// settings. Each "_data" slot supplies the rows for the test of the same name.
class PanelDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void portCommands_data();
    void portCommands();
    void portRecordKeepsStatusUnlessAdminChanged_data();
    void portRecordKeepsStatusUnlessAdminChanged();
    void portDialogForm();
    void sfpCagesHaveNoPoe_data();
    void sfpCagesHaveNoPoe();
    void portDialogOutcomes();
    void portCommandBuilderOnly();
    void portValuesTheSwitchWouldMisread_data();
    void portValuesTheSwitchWouldMisread();

    void switchCommands_data();
    void switchCommands();
    void switchInfoFromFields();
    void vlanTableButtons();
    void applyPreviewsAndCancelSendsNothing();
    void vlanRowsInBuilder();
    void switchValuesTheSwitchWouldMisread_data();
    void switchValuesTheSwitchWouldMisread();
};

void PanelDialogsTest::portCommands_data()
{
    // -1 in a number column and "-" in a text column leave the control alone. "lines" holds just
    // what stands between "interface ..." and "exit".
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("initialMode");
    QTest::addColumn<int>("initialStatus");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("adminIndex");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("vlan");
    QTest::addColumn<int>("poe");
    QTest::addColumn<QStringList>("lines");

    const int down = int(PortStatus::Down);
    const int connected = int(PortStatus::Connected);
    const int disabled = int(PortStatus::Disabled);
    const QString u = kUntouched;
    // With no edits only the "interface" and "exit" lines remain; settings are never repeated just
    // because they are known.
    QTest::newRow("nothing edited") << 1 << "access" << connected << u << -1 << -1 << u << u << -1
                                    << QStringList();
    QTest::newRow("poe ticked on copper") << 1 << "access" << down << u << -1 << -1 << u << u << 1
                                          << QStringList{"power inline auto"};
    // The mode line comes before the VLAN line, and the VLAN line appears because 20 differs from
    // the record's 1.
    QTest::newRow("trunk to access, vlan 20") << 1 << "trunk" << down << u << -1 << -1 << "access" << "20" << -1
        << QStringList{"switchport mode access", "switchport access vlan 20"};
    // A routed port has to become a switch port again before a switchport mode can be set, so a
    // plain "switchport" comes first. Ports that start as access or trunk don't get it.
    QTest::newRow("routed to access") << 1 << "routed" << down << u << -1 << -1 << "access" << u << -1
        << QStringList{"switchport", "switchport mode access"};
    QTest::newRow("routed to access, vlan 30") << 1 << "routed" << down << u << -1 << -1 << "access" << "30" << -1
        << QStringList{"switchport", "switchport mode access", "switchport access vlan 30"};
    QTest::newRow("routed to trunk") << 1 << "routed" << down << u << -1 << -1 << "trunk" << u << -1
        << QStringList{"switchport", "switchport mode trunk"};
    // The VLAN text counts in access mode only. The 40 typed here leaves no trace, and the same
    // holds for the trunk row below.
    QTest::newRow("access to routed, vlan typed") << 1 << "access" << down << u << -1 << -1 << "routed" << "40" << -1
        << QStringList{"no switchport"};
    QTest::newRow("access to trunk") << 1 << "access" << down << u << -1 << -1 << "trunk" << "40" << -1
        << QStringList{"switchport mode trunk"};
    QTest::newRow("access vlan only") << 1 << "access" << down << u << -1 << -1 << u << "30" << -1
        << QStringList{"switchport access vlan 30"};
    QTest::newRow("vlan typed as is") << 1 << "access" << down << u << -1 << -1 << u << "" << -1
        << QStringList{"switchport access vlan "};
    // Code 1 differs from the record's 4 (Auto), hence the line.
    QTest::newRow("speed 100 copper") << 1 << "access" << down << u << -1 << 1 << u << u << -1
        << QStringList{"speed 100"};
    QTest::newRow("speed 10 copper") << 1 << "access" << down << u << -1 << 0 << u << u << -1
        << QStringList{"speed 10"};
    QTest::newRow("sfp speed auto") << 25 << "trunk" << down << u << -1 << 4 << u << u << -1
        << QStringList{"speed auto"};
    // Port 25 starts with code 2, so choosing 1000 again is no change.
    QTest::newRow("sfp speed 1000") << 25 << "trunk" << down << u << -1 << 2 << u << u << -1
        << QStringList();
    QTest::newRow("description cleared") << 1 << "access" << down << "" << -1 << -1 << u << u << -1
        << QStringList{"no description"};
    QTest::newRow("description typed") << 1 << "access" << down << "Line 4 PLC" << -1 << -1 << u << u << -1
        << QStringList{"description Line 4 PLC"};
    // Fixes the order: description, then the admin state, then the speed. "shutdown" comes from
    // index 1 of the admin box.
    QTest::newRow("shutdown before speed") << 1 << "access" << connected << "cam" << 1 << 0 << u << u << -1
        << QStringList{"description cam", "shutdown", "speed 10"};
    // Index 0 of the admin box is "enabled", which gives a line only because this record starts as
    // disabled.
    QTest::newRow("no shutdown") << 1 << "access" << disabled << u << 0 << -1 << u << u << -1
        << QStringList{"no shutdown"};
    QTest::newRow("still disabled") << 1 << "access" << disabled << u << -1 << -1 << u << u << -1
        << QStringList();
    // One edit of each kind, to fix the full order: description, admin state, speed, switch port,
    // mode, VLAN, PoE.
    QTest::newRow("everything") << 1 << "routed" << connected << "" << 1 << 2 << "access" << "7" << 1
        << QStringList{"no description", "shutdown", "speed 1000", "switchport",
                       "switchport mode access", "switchport access vlan 7", "power inline auto"};
}

void PanelDialogsTest::portCommands()
{
    QFETCH(int, port);
    QFETCH(QString, initialMode);
    QFETCH(int, initialStatus);
    QFETCH(QString, description);
    QFETCH(int, adminIndex);
    QFETCH(int, speed);
    QFETCH(QString, mode);
    QFETCH(QString, vlan);
    QFETCH(int, poe);
    QFETCH(QStringList, lines);

    // VLAN "1" and PoE off are the starting point in each row, so a VLAN such as "20" or a ticked
    // PoE box counts as a change.
    const PortConfig initial = record(port, initialMode, QStringLiteral("1"), PortStatus(initialStatus), false);
    PortConfigDialog dialog(initial.interfaceName, initial);
    if (description != kUntouched)
        child<QLineEdit>(&dialog, "descriptionEdit")->setText(description);
    if (adminIndex >= 0)
        child<QComboBox>(&dialog, "adminStatusCombo")->setCurrentIndex(adminIndex);
    if (speed >= 0)
        chooseData(child<QComboBox>(&dialog, "speedCombo"), speed);
    // The mode is set before the VLAN text, as a user would do it. setText() also works on a
    // disabled field, which is how the trunk and routed rows get a VLAN that must then be ignored.
    if (mode != kUntouched)
        chooseData(child<QComboBox>(&dialog, "modeCombo"), mode);
    if (vlan != kUntouched)
        child<QLineEdit>(&dialog, "accessVlanEdit")->setText(vlan);
    if (poe >= 0)
        child<QCheckBox>(&dialog, "poeCheck")->setChecked(poe == 1);
    // The dialog is neither shown nor run with exec(); the click sets the result directly, and it
    // is read on the next line.
    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.reinitializeRequested());

    // The same short name goes into the call and into the expected first line, so this test
    // doesn't fix how names are shortened.
    const QString shortName = shortInterfaceName(initial.interfaceName);
    QStringList expected{QStringLiteral("interface %1").arg(shortName)};
    expected << lines << QStringLiteral("exit");
    QCOMPARE(dialog.getCommands(shortName), expected);
    // Asking again gives the same lines.
    QCOMPARE(dialog.getCommands(shortName), expected);
}

void PanelDialogsTest::portRecordKeepsStatusUnlessAdminChanged_data()
{
    QTest::addColumn<int>("initialStatus");
    QTest::addColumn<int>("adminIndex");
    QTest::addColumn<int>("status");
    QTest::newRow("down stays down") << int(PortStatus::Down) << -1 << int(PortStatus::Down);
    QTest::newRow("error stays error") << int(PortStatus::Error) << -1 << int(PortStatus::Error);
    // Choosing "enabled" on a port that isn't disabled changes nothing, so the live state
    // Connected isn't lowered to Up.
    QTest::newRow("connected stays") << int(PortStatus::Connected) << 0 << int(PortStatus::Connected);
    QTest::newRow("unknown stays") << int(PortStatus::Unknown) << -1 << int(PortStatus::Unknown);
    QTest::newRow("disabled stays") << int(PortStatus::Disabled) << -1 << int(PortStatus::Disabled);
    // Only a port that was disabled gets a new state from "enabled". It becomes Up and not
    // Connected, since a link isn't known yet.
    QTest::newRow("enabled gives up") << int(PortStatus::Disabled) << 0 << int(PortStatus::Up);
    QTest::newRow("shut down gives disabled") << int(PortStatus::Connected) << 1 << int(PortStatus::Disabled);
}

void PanelDialogsTest::portRecordKeepsStatusUnlessAdminChanged()
{
    QFETCH(int, initialStatus);
    QFETCH(int, adminIndex);
    QFETCH(int, status);
    const PortConfig initial = record(1, QStringLiteral("access"), QStringLiteral("1"),
                                      PortStatus(initialStatus), false);
    PortConfigDialog dialog(initial.interfaceName, initial);
    if (adminIndex >= 0)
        child<QComboBox>(&dialog, "adminStatusCombo")->setCurrentIndex(adminIndex);
    // Read without pressing OK: the record is made from the controls as they stand, over the
    // fields the dialog was given.
    const PortConfig c = dialog.getConfig();
    QCOMPARE(int(c.status), status);
    // Everything else comes back as it went in.
    QCOMPARE(c.portNumber, initial.portNumber);
    QCOMPARE(c.type, initial.type);
    QCOMPARE(c.speed, initial.speed);
    QCOMPARE(c.vlan, initial.vlan);
    QCOMPARE(c.mode, initial.mode);
    QCOMPARE(c.interfaceName, initial.interfaceName);
    QCOMPARE(c.panelLabel, initial.panelLabel);
    QCOMPARE(c.connector, initial.connector);
    QCOMPARE(c.txBytes, initial.txBytes);
    QCOMPARE(c.isLan, initial.isLan);
    QCOMPARE(c.isWan, initial.isWan);
    QCOMPARE(c.poeEnabled, initial.poeEnabled);
}

void PanelDialogsTest::portDialogForm()
{
    // The title comes from the interface name that was passed in, the heading from the port
    // number. For port 25 they differ: "GigabitEthernet1/5" against "GigabitEthernet 1/25".
    PortConfig initial = record(25, QStringLiteral("trunk"), QStringLiteral("1"), PortStatus::Down, false);
    PortConfigDialog sfp(QStringLiteral("GigabitEthernet1/5"), initial);
    QCOMPARE(sfp.windowTitle(), QStringLiteral("Configure GigabitEthernet1/5"));
    QCOMPARE(child<QLabel>(&sfp, "headingLabel")->text(), QStringLiteral("GigabitEthernet 1/25"));
    QCOMPARE(child<QComboBox>(&sfp, "speedCombo")->currentText(), QStringLiteral("1 Gbps"));
    // A trunk port opens the allowed-VLAN and native-VLAN fields and closes the access VLAN.
    QVERIFY(child<QLineEdit>(&sfp, "trunkVlansEdit")->isEnabled());
    QVERIFY(child<QComboBox>(&sfp, "nativeVlanCombo")->isEnabled());
    QVERIFY(!child<QLineEdit>(&sfp, "accessVlanEdit")->isEnabled());

    auto *mode = child<QComboBox>(&sfp, "modeCombo");
    // Routed mode closes both VLAN fields, and going back to access opens only the access VLAN.
    chooseData(mode, QStringLiteral("routed"));
    QVERIFY(!child<QLineEdit>(&sfp, "accessVlanEdit")->isEnabled());
    QVERIFY(!child<QLineEdit>(&sfp, "trunkVlansEdit")->isEnabled());
    chooseData(mode, QStringLiteral("access"));
    QVERIFY(child<QLineEdit>(&sfp, "accessVlanEdit")->isEnabled());
    QVERIFY(!child<QComboBox>(&sfp, "nativeVlanCombo")->isEnabled());

    initial = record(26, QStringLiteral("trunk"), QStringLiteral("1"), PortStatus::Down, false);
    // Replaces the 3 that record() gives port 26 with Auto, a speed the dialog doesn't offer for
    // an SFP+ cage.
    initial.speed = 4;
    PortConfigDialog tenGig(QStringLiteral("TenGigabitEthernet1/1"), initial);
    QCOMPARE(child<QLabel>(&tenGig, "headingLabel")->text(), QStringLiteral("TenGigabitEthernet 1/26"));
    auto *speed = child<QComboBox>(&tenGig, "speedCombo");
    // The single entry is the cage's fixed speed. It makes getConfig() return 3 for a record that
    // said 4.
    QCOMPARE(speed->count(), 1);
    QCOMPARE(speed->currentText(), QStringLiteral("10 Gbps"));
    QVERIFY(!speed->isEnabled());
    // The speed differs from the record's, but an SFP+ cage never gets a speed line.
    QCOMPARE(tenGig.getConfig().speed, 3);
    QCOMPARE(tenGig.getCommands(QStringLiteral("Te1/1")),
             (QStringList{QStringLiteral("interface Te1/1"), QStringLiteral("exit")}));

    // Unmatched speed and mode fall back to Auto and Access.
    initial = record(1, QStringLiteral("dot1q-tunnel"), QStringLiteral("1"), PortStatus::Down, false);
    // 9 matches no entry, and neither does the mode "dot1q-tunnel".
    initial.speed = 9;
    PortConfigDialog odd(initial.interfaceName, initial);
    QCOMPARE(child<QComboBox>(&odd, "speedCombo")->currentText(), QStringLiteral("Auto"));
    QCOMPARE(child<QComboBox>(&odd, "modeCombo")->currentText(), QStringLiteral("Access"));
}

void PanelDialogsTest::sfpCagesHaveNoPoe_data()
{
    QTest::addColumn<int>("port");
    // One port for each kind of cage; copper ports have PoE.
    QTest::newRow("sfp") << 25;
    QTest::newRow("sfp+") << 26;
}

void PanelDialogsTest::sfpCagesHaveNoPoe()
{
    QFETCH(int, port);
    // The record says PoE is on, so an unchecked box shows that the kind of port outweighs the
    // record.
    const PortConfig initial = record(port, QStringLiteral("trunk"), QStringLiteral("1"), PortStatus::Down, true);
    PortConfigDialog dialog(initial.interfaceName, initial);
    auto *poe = child<QCheckBox>(&dialog, "poeCheck");
    QVERIFY(!poe->isChecked());
    QVERIFY(!poe->isEnabled());
    poe->setChecked(true); // even if forced on, nothing comes of it
    // The record had true and this gives false, yet the difference must not produce "power inline
    // never" either, so the loop below looks for the common start of both lines.
    QCOMPARE(dialog.getConfig().poeEnabled, false);
    const QStringList lines = dialog.getCommands(shortInterfaceName(initial.interfaceName));
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith(QLatin1String("power inline")), qPrintable(line));
}

void PanelDialogsTest::portDialogOutcomes()
{
    const PortConfig initial = record(1, QStringLiteral("access"), QStringLiteral("1"), PortStatus::Down, false);
    {
        // Each outcome gets a dialog of its own, because the result and the reinitialize flag stay
        // set once a button was pressed.
        PortConfigDialog dialog(initial.interfaceName, initial);
        QSignalSpy spy(&dialog, &PortConfigDialog::reinitializePort);
        child<QPushButton>(&dialog, "reinitializeButton")->click();
        // Reinitialize closes the dialog with Accepted, just as OK does. A caller must therefore
        // ask reinitializeRequested() to tell the two apart.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.reinitializeRequested());
        QCOMPARE(spy.count(), 1);
    }
    {
        PortConfigDialog dialog(initial.interfaceName, initial);
        standardButton(&dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.reinitializeRequested());
    }
    // Works without a dialog. The port is taken down and then up again, and none of the edited
    // settings are part of it.
    QCOMPARE(PortConfigDialog::getReinitializeCommands(QStringLiteral("Gi1/8")),
             (QStringList{QStringLiteral("interface Gi1/8"), QStringLiteral("shutdown"),
                          QStringLiteral("no shutdown"), QStringLiteral("exit")}));
}

void PanelDialogsTest::portCommandBuilderOnly()
{
    // Codes no control offers give no speed line; a changed description equal to the
    // interface name counts as unchanged.
    PortConfig initial = record(1, QStringLiteral("access"), QStringLiteral("1"), PortStatus::Down, false);
    // Code 3 against the record's 4 is a real difference, but the copper speed box doesn't offer
    // it, so only a direct call of the builder gets there.
    PortConfig edited = initial;
    edited.speed = 3;
    QCOMPARE(portConfigCommands(QStringLiteral("Gi1/8"), initial, edited, initial.interfaceName),
             (QStringList{QStringLiteral("interface Gi1/8"), QStringLiteral("exit")}));
    // Starts again from the record, which drops the speed of the first case. PoE is turned on in
    // the record only after the copy, so that it is the single difference.
    edited = initial;
    edited.poeEnabled = false;
    initial.poeEnabled = true;
    QCOMPARE(portConfigCommands(QStringLiteral("Gi1/8"), initial, edited, initial.interfaceName),
             (QStringList{QStringLiteral("interface Gi1/8"), QStringLiteral("power inline never"),
                          QStringLiteral("exit")}));
}

void PanelDialogsTest::portValuesTheSwitchWouldMisread_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("vlan");
    QTest::addColumn<QString>("refusal");   // empty: accepted
    const QString u = kUntouched;
    // Blanks are allowed in a description, which runs to the end of its line, but not in a VLAN
    // number, as the rows below show.
    QTest::newRow("description with blanks") << u << "Line 4 PLC" << u << "";
    QTest::newRow("description with an umlaut")
        << u << "Z\u00fcrich uplink" << u
        << refusalText("description", outsideAscii());
    // The switch's command line takes "?" as a request for help and not as text, so it can't be
    // part of a typed line.
    QTest::newRow("description with a \"?\"") << u << "cam?" << u
                                              << refusalText("description", "a \"?\"");
    QTest::newRow("access VLAN with a blank") << u << u << "20 30"
                                              << refusalText("access VLAN", "a blank");
    // A tab is refused with the wording for characters outside the printable range, not with the
    // one for a blank.
    QTest::newRow("access VLAN with a tab") << u << u << "2\t0"
        << refusalText("access VLAN", outsideAscii());
    // Only access mode types the VLAN text.
    QTest::newRow("VLAN text ignored in trunk mode") << "trunk" << u << "20 30" << "";
}

// A refused value keeps the dialog open, so nothing is stored or typed.
void PanelDialogsTest::portValuesTheSwitchWouldMisread()
{
    QFETCH(QString, mode);
    QFETCH(QString, description);
    QFETCH(QString, vlan);
    QFETCH(QString, refusal);
    ScriptedPrompter prompter;
    const PortConfig initial = record(1, QStringLiteral("access"), QStringLiteral("1"), PortStatus::Down, false);
    PortConfigDialog dialog(initial.interfaceName, initial);
    // checkOkOutcome() tells a refused dialog by its still being visible, so it has to be shown
    // first.
    dialog.show();
    if (mode != kUntouched)
        chooseData(child<QComboBox>(&dialog, "modeCombo"), mode);
    if (description != kUntouched)
        child<QLineEdit>(&dialog, "descriptionEdit")->setText(description);
    if (vlan != kUntouched)
        child<QLineEdit>(&dialog, "accessVlanEdit")->setText(vlan);
    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    // Asks the check function directly with the values the dialog holds. It must give the same
    // text as the box, and an empty one exactly where the dialog accepts.
    QCOMPARE(portConfigRefusal(initial, dialog.getConfig(),
                               child<QLineEdit>(&dialog, "descriptionEdit")->text()),
             refusal);
    checkOkOutcome(dialog, prompter, refusal);
}

void PanelDialogsTest::switchCommands_data()
{
    // The first two columns are what the switch already reported; "edits" are the pairs for
    // typeInto().
    QTest::addColumn<QString>("hostname");
    QTest::addColumn<QString>("managementIp");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("lines");

    // A host name that is known and unchanged gives no line. The VLAN table's lines are there even
    // when nothing was touched.
    QTest::newRow("untouched, nothing known") << "sw1" << "" << QStringList() << framed({});
    // A known address is written again without any edit, on Vlan1 and with the preset mask
    // 255.255.255.0.
    QTest::newRow("address known") << "sw1" << "10.20.0.5" << QStringList()
        << framed({"interface Vlan1", "ip address 10.20.0.5 255.255.255.0", "no shutdown", "exit"});
    // A management VLAN other than 1 is created before its interface is entered. VLAN 100
    // therefore appears twice, here and again in the table's lines.
    QTest::newRow("management vlan 100") << "sw1" << "10.20.0.5"
        << QStringList{"mgmtVlanCombo=100", "maskEdit=255.255.0.0"}
        << framed({"vlan 100", "name Management", "exit", "interface Vlan100",
                   "ip address 10.20.0.5 255.255.0.0", "no shutdown", "exit"});
    // Without an address there is no interface block; the VLAN itself is still created.
    QTest::newRow("management vlan typed") << "sw1" << "" << QStringList{"mgmtVlanCombo=42"}
        << framed({"vlan 42", "name Management", "exit"});
    QTest::newRow("same host name") << "sw1" << "" << QStringList{"hostnameEdit=sw1"} << framed({});
    // An emptied host name means "no change" and not "remove it".
    QTest::newRow("cleared host name") << "sw1" << "" << QStringList{"hostnameEdit="} << framed({});
    QTest::newRow("new host name") << "sw1" << "" << QStringList{"hostnameEdit=DRV-LINE4"}
        << framed({"hostname DRV-LINE4"});
    // Names are compared with regard to case, so "SW1" is a new name for "sw1".
    QTest::newRow("host name case") << "sw1" << "" << QStringList{"hostnameEdit=SW1"}
        << framed({"hostname SW1"});
    // Fixes the order of the lines: host name, domain, interface, gateway, name servers, time
    // servers. Only the first time server gets "prefer".
    QTest::newRow("every field") << "sw1" << "10.0.0.2"
        << QStringList{"hostnameEdit=core", "domainEdit=plant.local", "gatewayEdit=10.0.0.1",
                       "dns1Edit=10.0.0.53", "dns2Edit=10.0.1.53", "ntp1Edit=10.0.0.123",
                       "ntp2Edit=10.0.1.123"}
        << framed({"hostname core", "ip domain-name plant.local", "interface Vlan1",
                   "ip address 10.0.0.2 255.255.255.0", "no shutdown", "exit",
                   "ip default-gateway 10.0.0.1", "ip name-server 10.0.0.53",
                   "ip name-server 10.0.1.53", "ntp server 10.0.0.123 prefer", "ntp server 10.0.1.123"});
    // Either second server stands without the first. A second time server doesn't move up and gets
    // no "prefer".
    QTest::newRow("second servers only") << "sw1" << "" << QStringList{"dns2Edit=10.0.1.53", "ntp2Edit=ntp.local"}
        << framed({"ip name-server 10.0.1.53", "ntp server ntp.local"});
    QTest::newRow("wan, lan and time zone feed nothing") << "sw1" << ""
        << QStringList{"wanPortCombo=GigabitEthernet1/4", "wanModeCombo=DHCP Client", "wanDhcpCheck=on",
                       "wanIpEdit=1.2.3.4", "lanNetworkEdit=10.9.0.0", "dhcpServerCheck=on",
                       "dhcpStartEdit=10.9.0.10", "timezoneCombo=CET +1"}
        << framed({});
}

void PanelDialogsTest::switchCommands()
{
    QFETCH(QString, hostname);
    QFETCH(QString, managementIp);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, lines);

    SwitchInfo info;
    info.hostname = hostname;
    info.managementIp = managementIp;
    SwitchSettingsDialog dialog(info);
    // The edits go in over the fields the dialog has filled from the record, so whatever a row
    // doesn't name keeps its preset.
    typeInto(dialog, edits);
    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getCommands(), lines);
}

void PanelDialogsTest::switchInfoFromFields()
{
    SwitchInfo info;
    info.hostname = QStringLiteral("sw1");
    info.managementIp = QStringLiteral("10.0.0.2");
    info.defaultGateway = QStringLiteral("10.0.0.1");
    // Model and CPU load have no edit below and must come back unchanged.
    info.model = QStringLiteral("IE-3300-8T2S");
    info.cpuUsage = 12.5;
    SwitchSettingsDialog dialog(info);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Switch Settings - sw1"));
    QCOMPARE(child<QLineEdit>(&dialog, "hostnameEdit")->text(), QStringLiteral("sw1"));
    QCOMPARE(child<QLineEdit>(&dialog, "gatewayEdit")->text(), QStringLiteral("10.0.0.1"));

    typeInto(dialog, {QStringLiteral("hostnameEdit="), QStringLiteral("ipEdit= 10.0.0.9"),
                      QStringLiteral("gatewayEdit=10.0.0.254")});
    const SwitchInfo out = dialog.getInfo();
    // The record takes the fields as they are: the cleared name becomes empty, although the
    // command builder would give no line for it, and the blank before the address is kept.
    QCOMPARE(out.hostname, QString());
    QCOMPARE(out.managementIp, QStringLiteral(" 10.0.0.9"));
    QCOMPARE(out.defaultGateway, QStringLiteral("10.0.0.254"));
    QCOMPARE(out.model, info.model);
    QCOMPARE(out.cpuUsage, info.cpuUsage);

    // The WAN and DHCP-server switches enable and disable their fields.
    typeInto(dialog, {QStringLiteral("wanDhcpCheck=on")});
    QVERIFY(!child<QLineEdit>(&dialog, "wanIpEdit")->isEnabled());
    QVERIFY(!child<QLineEdit>(&dialog, "wanGatewayEdit")->isEnabled());
    // Any word but "on" clears a check box in typeInto(). With DHCP off, the WAN fields can be
    // typed in again.
    typeInto(dialog, {QStringLiteral("wanDhcpCheck=off")});
    QVERIFY(child<QLineEdit>(&dialog, "wanMaskEdit")->isEnabled());
    // The DHCP server box starts unticked, so its range fields are closed until it is ticked
    // below.
    QVERIFY(!child<QLineEdit>(&dialog, "dhcpStartEdit")->isEnabled());
    typeInto(dialog, {QStringLiteral("dhcpServerCheck=on")});
    QVERIFY(child<QLineEdit>(&dialog, "dhcpStartEdit")->isEnabled());
    QVERIFY(child<QLineEdit>(&dialog, "dhcpEndEdit")->isEnabled());
}

void PanelDialogsTest::vlanTableButtons()
{
    ScriptedPrompter prompter;
    SwitchSettingsDialog dialog(SwitchInfo{});
    auto *table = child<QTableWidget>(&dialog, "vlanTable");
    auto *remove = child<QPushButton>(&dialog, "removeVlanButton");
    // The preset rows in order are VLAN 1, 10 and 100. The row numbers below rely on that.
    QCOMPARE(table->rowCount(), 3);

    // Clears the current cell. Without one, Remove does nothing and shows no box.
    table->setCurrentCell(-1, -1);
    remove->click();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(prompter.calls().size(), 0);

    // The name column is current here, the id column in the next removal: the row counts, not the
    // column.
    table->setCurrentCell(0, 1);
    remove->click();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Cannot Remove"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Cannot remove default VLAN 1."));
    QCOMPARE(prompter.lastCall().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // Removes VLAN 10, so VLAN 100 moves up to row 1 and a new row will be row 2.
    table->setCurrentCell(1, 0);
    remove->click();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(dialog.getCommands(), (QStringList{"configure terminal", "vlan 100", "name Management",
                                                "exit", "end", "write memory"}));

    child<QPushButton>(&dialog, "addVlanButton")->click();
    // The new row goes to the end, and its id cell is current so that the user can type at once.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(table->currentColumn(), 0);
    // An empty new row gives nothing until it has an id; then its name is optional.
    QCOMPARE(dialog.getCommands().size(), 6);
    // item() isn't null here, because adding a row has also created its cells.
    table->item(2, 0)->setText(QStringLiteral("30"));
    QCOMPARE(dialog.getCommands(), (QStringList{"configure terminal", "vlan 100", "name Management",
                                                "exit", "vlan 30", "exit", "end", "write memory"}));
    table->item(2, 1)->setText(QStringLiteral("Cameras"));
    // Joined with "|" so that one search proves the three lines follow each other directly.
    QVERIFY(dialog.getCommands().join(QLatin1Char('|')).contains(QLatin1String("vlan 30|name Cameras|exit")));

    // A row edited to VLAN 1 gives nothing and can no longer be removed.
    table->item(2, 0)->setText(QStringLiteral("1"));
    QCOMPARE(dialog.getCommands().size(), 6);
    // Whether a row can be removed depends on the id it holds now and not on its position: row 2
    // is refused just as row 0 was.
    table->setCurrentCell(2, 0);
    remove->click();
    QCOMPARE(table->rowCount(), 3);
    // The total for the test: one warning for row 0 and one for the edited row.
    QCOMPARE(prompter.count(ScriptedPrompter::Kind::Warning), 2);
}

void PanelDialogsTest::applyPreviewsAndCancelSendsNothing()
{
    ScriptedPrompter prompter;
    SwitchInfo info;
    info.hostname = QStringLiteral("sw1");
    SwitchSettingsDialog dialog(info);
    dialog.show();
    // Markup in the host name checks that the preview shows it as characters.
    typeInto(dialog, {QStringLiteral("hostnameEdit=<b>x</b>")});
    standardButton(&dialog, QDialogButtonBox::Apply)->click();
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Information);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Generated Commands"));
    // The preview lists the very lines that getCommands() returns, after a heading and an empty
    // line.
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("The following commands will be sent:\n\n")
                 + dialog.getCommands().join(QLatin1Char('\n')));
    QVERIFY(prompter.lastCall().text.contains(QLatin1String("\nhostname <b>x</b>\n")));
    // The first line carries no markup, so the box shows the lines as plain text.
    QVERIFY(!Qt::mightBeRichText(prompter.lastCall().text));
    // Apply only shows the preview. The dialog stays open with no result yet, so Cancel can still
    // reject everything.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);

    standardButton(&dialog, QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void PanelDialogsTest::vlanRowsInBuilder()
{
    SwitchSettingsForm form;
    // The columns are id, name and a third value that gives no line. In turn: a row without a
    // name, one without an id, VLAN 1, and a row whose texts look like placeholders.
    form.vlans = {{QStringLiteral("20"), QString(), QString()},
                  {QString(), QStringLiteral("orphan"), QStringLiteral("3")},
                  {QStringLiteral("1"), QStringLiteral("default"), QString()},
                  {QStringLiteral("%1"), QStringLiteral("%2"), QString()}};
    // The rows without an id and with VLAN 1 drop out entirely. In the last one "%1" and "%2" stay
    // as typed; filled one after the other, the name could have ended up in the id.
    QCOMPARE(switchSettingsCommands(SwitchInfo{}, form),
             (QStringList{"configure terminal", "vlan 20", "exit", "vlan %1", "name %2", "exit",
                          "end", "write memory"}));
    QCOMPARE(defaultVlanRows().size(), 3);
}

void PanelDialogsTest::switchValuesTheSwitchWouldMisread_data()
{
    QTest::addColumn<QStringList>("edits");
    // An empty name leaves the preset one in the row.
    QTest::addColumn<QString>("vlanName");   // typed into the VLAN 10 row
    QTest::addColumn<QString>("refusal");    // empty: accepted
    const char *ascii = outsideAscii();
    QTest::newRow("every field typeable")
        << QStringList{"hostnameEdit=core", "domainEdit=plant.local", "ntp1Edit=10.0.0.123"}
        << "Cameras-East" << "";
    // A lone blank is refused and not trimmed to an empty field, which would have meant no domain
    // line.
    QTest::newRow("only a blank in the domain") << QStringList{"domainEdit= "} << ""
                                                << refusalText("domain name", "a blank");
    QTest::newRow("host name with a blank") << QStringList{"hostnameEdit=core 1"} << ""
                                            << refusalText("hostname", "a blank");
    // The address is typed as well, because the mask is used only together with one. The second
    // word would otherwise reach the switch as an extra keyword of the address line.
    QTest::newRow("a second word after the mask")
        << QStringList{"ipEdit=10.0.0.2", "maskEdit=255.255.255.0 secondary"} << ""
        << refusalText("subnet mask", "a blank");
    // The management VLAN box can be typed into, so its text needs the same check as the line
    // fields.
    QTest::newRow("management VLAN with a \"?\"") << QStringList{"mgmtVlanCombo=10?"} << ""
                                                  << refusalText("management VLAN", "a \"?\"");
    QTest::newRow("NTP server outside ASCII") << QStringList{"ntp2Edit=ntp.z\u00fcrich.example"}
                                              << "" << refusalText("second NTP server", ascii);
    // The message counts rows from one: item(1, 1) is the VLAN 10 row, reported as row 2.
    QTest::newRow("VLAN name with a blank") << QStringList() << "Cameras East"
                                            << refusalText("VLAN name in row 2", "a blank");
    // WAN and LAN fields type nothing.
    QTest::newRow("WAN address ignored") << QStringList{"wanIpEdit=1.2.3.4 x"} << "" << "";
}

void PanelDialogsTest::switchValuesTheSwitchWouldMisread()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, vlanName);
    QFETCH(QString, refusal);
    ScriptedPrompter prompter;
    SwitchInfo info;
    info.hostname = QStringLiteral("sw1");
    SwitchSettingsDialog dialog(info);
    // Shown for the same reason as the port dialog: a refusal is recognised by the dialog still
    // being visible.
    dialog.show();
    typeInto(dialog, edits);
    // Column 1 of row 1 is the name of VLAN 10. Setting it directly stands for typing into the
    // cell.
    if (!vlanName.isEmpty())
        child<QTableWidget>(&dialog, "vlanTable")->item(1, 1)->setText(vlanName);
    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    checkOkOutcome(dialog, prompter, refusal);
}

KESTRUNE_TEST_MAIN(PanelDialogsTest)
#include "tst_paneldialogs.moc"
