// The port-security and 802.1X dialogs without a switch: the example rows and their
// colours, what a selection loads, and the boxes that show each block instead of sending it.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "editors/dot1xdialog.h"
#include "editors/portsecuritydialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using Kind = ScriptedPrompter::Kind;

namespace {

QTableWidget *portTable(QWidget *dialog)
{
    return probe::child<QTableWidget>(dialog, "portTable");
}

// Looks the port up by name because the example lists skip some ports: Gi1/5 is missing, so Gi1/9
// sits in row 5 and not 6. Returns -1 for a port that is not listed.
int rowOf(QWidget *dialog, const QString &shortName)
{
    return int(probe::columnTexts(portTable(dialog), 0).indexOf(shortName));
}

void selectPort(QWidget *dialog, const QString &shortName)
{
    portTable(dialog)->selectRow(rowOf(dialog, shortName));
}

QString info(QWidget *dialog)
{
    return probe::child<QLabel>(dialog, "infoLabel")->text();
}

// The text colour of a cell; invalid when the cell keeps the table's own.
QColor cellColor(QWidget *dialog, int row, int column)
{
    // A cell without a colour of its own has an empty brush, yet that brush still reports black.
    // The style has to be tested first, or an uncoloured cell would look like one deliberately
    // painted black.
    const QBrush brush = portTable(dialog)->item(row, column)->foreground();
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

} // namespace

// Runs both dialogs with a null link, which puts them on their offline path: a button that would
// send commands shows them in a box, and a refresh reloads the example rows. The row tests read
// the table, select ports and check what reaches the form. The box tests are driven by data: each
// row names a port, a button and the box expected, while the slot fills in the same form values
// every time. Selecting a port loads the form, so it always comes before the form is filled.
class TestPortAccessDialogs : public QObject
{
    Q_OBJECT

private slots:
    void portSecurityRowsAndSelection();
    void portSecurityOfflineBoxes_data();
    void portSecurityOfflineBoxes();
    void portSecurityOfflineRefresh();
    void dot1xRowsAndSelection();
    void dot1xOfflineBoxes_data();
    void dot1xOfflineBoxes();
};

void TestPortAccessDialogs::portSecurityRowsAndSelection()
{
    PortSecurityDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Port Security Dashboard"));
    QTableWidget *table = portTable(&dialog);
    QCOMPARE(table->rowCount(), 15);
    QCOMPARE(probe::rowTexts(table, 0),
             (QStringList{"Gi1/3", "Enabled", "2", "1", "restrict", "Secure-up"}));
    QCOMPARE(probe::rowTexts(table, 3),
             (QStringList{"Gi1/7", "Enabled", "2", "2", "restrict", "Secure-up"}));
    // The odd row out: the port is disabled, yet its status is Secure-shutdown rather than
    // Disabled, which makes it the one to check for red.
    const int gi19 = rowOf(&dialog, QStringLiteral("Gi1/9"));
    QCOMPARE(probe::rowTexts(table, gi19),
             (QStringList{"Gi1/9", "Disabled", "1", "0", "shutdown", "Secure-shutdown"}));
    QCOMPARE(cellColor(&dialog, gi19, 5), QColor(255, 0, 0));
    // Column 5 is the status. Secure-up is painted green, while a plain Disabled keeps the table's
    // own colour, which cellColor reports as an invalid one.
    QCOMPARE(cellColor(&dialog, 0, 5), QColor(0, 255, 0));
    QCOMPARE(cellColor(&dialog, 1, 5), QColor());   // "Disabled"

    // Selecting Gi2/3 then Gi1/9 loads the row's three values; sticky stays as it was.
    auto *enable = probe::child<QCheckBox>(&dialog, "enableCheck");
    auto *maximum = probe::child<QSpinBox>(&dialog, "maxMacsSpin");
    auto *action = probe::child<QComboBox>(&dialog, "violationCombo");
    auto *sticky = probe::child<QCheckBox>(&dialog, "stickyCheck");
    // The table has no column for sticky, so a selection has nothing to load into this box. Ticked
    // beforehand, it must still be ticked after both selections.
    sticky->setChecked(true);
    selectPort(&dialog, QStringLiteral("Gi2/3"));
    QVERIFY(enable->isChecked());
    QCOMPARE(maximum->value(), 2);
    QCOMPARE(action->currentText(), QStringLiteral("restrict"));
    QCOMPARE(info(&dialog), QStringLiteral("Selected: Gi2/3"));
    // This row differs from Gi2/3 in all three values, on/2/restrict against off/1/shutdown, so a
    // control that was not reloaded would keep the old one and fail.
    selectPort(&dialog, QStringLiteral("Gi1/9"));
    QVERIFY(!enable->isChecked());
    QCOMPARE(maximum->value(), 1);
    QCOMPARE(action->currentText(), QStringLiteral("shutdown"));
    QVERIFY(sticky->isChecked());
    QCOMPARE(info(&dialog), QStringLiteral("Selected: Gi1/9"));
}

void TestPortAccessDialogs::portSecurityOfflineBoxes_data()
{
    QTest::addColumn<QString>("port");      // empty: no row selected
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString apply = QStringLiteral("Apply Changes");
    // 132, protect and sticky are not columns of this table; the test slot sets them for every
    // row.
    QTest::newRow("apply on, 132, protect, sticky")
        << "Gi2/3" << true << apply << "Commands to Apply"
        << "Commands that would be sent:\n\nconfigure terminal\ninterface GigabitEthernet2/3\n"
           " switchport port-security\n switchport port-security maximum 132\n"
           " switchport port-security violation protect\n"
           " switchport port-security mac-address sticky\nend\n";
    // The form still holds 132, protect and sticky here, but switching the feature off reduces the
    // block to its single "no" line.
    QTest::newRow("apply off")
        << "Gi2/3" << false << apply << "Commands to Apply"
        << "Commands that would be sent:\n\nconfigure terminal\ninterface GigabitEthernet2/3\n"
           " no switchport port-security\nend\n";
    // Without a selected row there is no interface to configure, so the user is asked to choose
    // one and no commands are shown.
    QTest::newRow("apply without a row")
        << "" << true << apply << "Select Port" << "Please select a port to configure.";
    // This text stops right after "end", while the apply texts close with a line feed. The
    // comparison is exact, so the difference matters.
    QTest::newRow("clear violation")
        << "Gi1/9" << true << "Clear Violation" << "Clear Violation"
        << "To clear violation on Gi1/9:\n\nconfigure terminal\ninterface GigabitEthernet1/9\n"
           "shutdown\nno shutdown\nend";
    QTest::newRow("clear violation without a row")
        << "" << true << "Clear Violation" << "Select Port"
        << "Please select a port to clear violation.";
    // Asks about the whole switch, so it works without a selected port.
    QTest::newRow("MAC addresses")
        << "" << true << "Show MAC Addresses" << "MAC Addresses"
        << "Connect to switch and run:\nshow port-security address";
}

void TestPortAccessDialogs::portSecurityOfflineBoxes()
{
    QFETCH(QString, port);
    QFETCH(bool, enabled);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, text);
    PortSecurityDialog dialog(nullptr);
    // Has to come before the controls below are set: a selection loads the port's own values and
    // would undo them. An empty port leaves the table without a selection.
    if (!port.isEmpty())
        selectPort(&dialog, port);
    probe::child<QCheckBox>(&dialog, "enableCheck")->setChecked(enabled);
    probe::child<QSpinBox>(&dialog, "maxMacsSpin")->setValue(132);
    probe::child<QComboBox>(&dialog, "violationCombo")->setCurrentText(QStringLiteral("protect"));
    probe::child<QCheckBox>(&dialog, "stickyCheck")->setChecked(true);
    // Read after the selection, which itself writes to this label. Offline, the click must answer
    // through the box alone and leave the label as it was.
    const QString before = info(&dialog);
    ScriptedPrompter prompter;
    probe::click(&dialog, button);
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, Kind::Information);
    QCOMPARE(prompter.lastCall().title, title);
    QCOMPARE(prompter.lastCall().text, text);
    QCOMPARE(info(&dialog), before);
}

void TestPortAccessDialogs::portSecurityOfflineRefresh()
{
    PortSecurityDialog dialog(nullptr);
    QTableWidget *table = portTable(&dialog);
    // Spoils the table in two ways, with a changed cell and with rows 3 to 14 cut off. Getting 15
    // rows and the old status back shows that the refresh rebuilds everything rather than adding
    // what is missing.
    table->item(0, 5)->setText(QStringLiteral("changed"));
    table->setRowCount(3);
    probe::click(&dialog, QStringLiteral("Refresh Status"));
    QCOMPARE(table->rowCount(), 15);
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("Secure-up"));
    // The last row was among those cut off, so its content can only come from the refresh.
    QCOMPARE(probe::rowTexts(table, 14),
             (QStringList{"Gi2/8", "Disabled", "1", "0", "shutdown", "Disabled"}));
    QCOMPARE(info(&dialog), QStringLiteral("Demo data loaded (not connected)"));
}

void TestPortAccessDialogs::dot1xRowsAndSelection()
{
    Dot1xDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("802.1X Authentication Status"));
    QTableWidget *table = portTable(&dialog);
    QCOMPARE(table->rowCount(), 12);
    QCOMPARE(probe::rowTexts(table, 0),
             (QStringList{"Gi1/3", "Authorized", "auto", "AA:BB:CC:00:00:00", "10", "multi-host"}));
    // A port without a supplicant shows "-" for both the address and the VLAN.
    QCOMPARE(probe::rowTexts(table, 5),
             (QStringList{"Gi1/9", "Force-authorized", "force-authorized", "-", "-", "single-host"}));
    // Rows 0, 1 and 2 hold the three states in turn: Authorized is green, Unauthorized red and
    // Force-authorized orange. Column 1 is the state.
    QCOMPARE(cellColor(&dialog, 0, 1), QColor(0, 255, 0));
    QCOMPARE(cellColor(&dialog, 1, 1), QColor(255, 0, 0));
    QCOMPARE(cellColor(&dialog, 2, 1), QColor(255, 165, 0));
    QCOMPARE(probe::child<QLabel>(&dialog, "globalStatusLabel")->text(),
             QStringLiteral("802.1X: <span style='color: green;'>Enabled</span>"));

    auto *control = probe::child<QComboBox>(&dialog, "controlModeCombo");
    auto *host = probe::child<QComboBox>(&dialog, "hostModeCombo");
    auto *period = probe::child<QSpinBox>(&dialog, "reauthSpin");
    // None of the rows selected below carries these values, so the first selection must visibly
    // replace all three controls.
    control->setCurrentText(QStringLiteral("force-unauthorized"));
    host->setCurrentText(QStringLiteral("multi-auth"));
    period->setValue(5);
    // Gi1/4 and Gi1/8 share the control mode but differ in host mode, and Gi1/6 then changes the
    // control mode. Between them, each combo box has to move at least once after the first load.
    for (const auto &[port, mode] : {std::pair{"Gi1/4", "single-host"}, std::pair{"Gi1/8", "multi-host"},
                                    std::pair{"Gi1/6", "multi-host"}}) {
        selectPort(&dialog, QLatin1String(port));
        QCOMPARE(control->currentText(),
                 QLatin1String(port) == QLatin1String("Gi1/6") ? QStringLiteral("force-authorized")
                                                               : QStringLiteral("auto"));
        QCOMPARE(host->currentText(), QLatin1String(mode));
        QCOMPARE(period->value(), 3600);
        QCOMPARE(info(&dialog), QStringLiteral("Selected: %1").arg(QLatin1String(port)));
    }
}

void TestPortAccessDialogs::dot1xOfflineBoxes_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The modes and the period of 0 come from the test slot, not from the selected port, whose own
    // values are auto, single-host and 3600.
    QTest::newRow("apply Gi2/3")
        << "Gi2/3" << "Apply Configuration" << "Commands to Apply"
        << "Commands that would be sent:\n\nconfigure terminal\ninterface GigabitEthernet2/3\n"
           " dot1x pae authenticator\n authentication port-control force-unauthorized\n"
           " authentication host-mode multi-auth\n dot1x timeout reauth-period 0\nend\n";
    QTest::newRow("apply without a row")
        << "" << "Apply Configuration" << "Select Port" << "Please select a port to configure.";
    // Needs no port, as the block applies to the switch as a whole. The address typed into the
    // RADIUS field does not appear in it.
    QTest::newRow("enable globally")
        << "" << "Enable 802.1X Globally" << "Enable 802.1X Globally"
        << "Commands to enable 802.1X:\n\nconfigure terminal\naaa new-model\n"
           "aaa authentication dot1x default group radius\ndot1x system-auth-control\nend\n";
    QTest::newRow("statistics")
        << "" << "Show Statistics" << "802.1X Statistics"
        << "Connect to switch and run:\nshow dot1x statistics";
}

void TestPortAccessDialogs::dot1xOfflineBoxes()
{
    QFETCH(QString, port);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Dot1xDialog dialog(nullptr);
    // Selected first for the same reason as in the port-security boxes: the load would otherwise
    // replace the modes and the period set next.
    if (!port.isEmpty())
        selectPort(&dialog, port);
    probe::child<QComboBox>(&dialog, "controlModeCombo")->setCurrentText(QStringLiteral("force-unauthorized"));
    probe::child<QComboBox>(&dialog, "hostModeCombo")->setCurrentText(QStringLiteral("multi-auth"));
    probe::child<QSpinBox>(&dialog, "reauthSpin")->setValue(0);
    // Filled in for every row, so the exact text comparison also shows that no box mentions the
    // address.
    probe::child<QLineEdit>(&dialog, "radiusEdit")->setText(QStringLiteral("10.9.9.9"));
    ScriptedPrompter prompter;
    probe::click(&dialog, button);
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, Kind::Information);
    QCOMPARE(prompter.lastCall().title, title);
    QCOMPARE(prompter.lastCall().text, text);
}

KESTRUNE_TEST_MAIN(TestPortAccessDialogs)
#include "tst_portaccessdialogs.moc"
