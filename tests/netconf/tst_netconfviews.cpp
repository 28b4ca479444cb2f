// The NETCONF tab's view pages without a peer: the reply dispatch on reply texts (the
// remembered ids and content match), the interface form and the panel click, the VLAN and
// multicast handlers with their boxes, the YANG browser, and Compare on two replies.

#include "netconf/netconfsession.h"
#include "netconf/netconftab.h"
#include "panel/switchpanelwidget.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Drives a complete NetconfTab by handing reply texts straight to its session's messageReceived
// signal and then reading the widgets back by object name. The string builders produce the
// rpc-reply messages, and ViewRig owns one tab together with the scripted prompter that records
// and answers its boxes. A test usually calls fill() for a known starting state, remembers a
// message id if the reply is to be matched by id, and delivers the reply last. As no connection is
// opened, the tests tell whether a button issued a request from the session's message id counter.
const QString kNative = QStringLiteral("http://cisco.com/ns/yang/Cisco-IOS-XE-native");
const QString kIgmp = QStringLiteral("http://cisco.com/ns/yang/Cisco-IOS-XE-igmp");
const QString kIetf = QStringLiteral("urn:ietf:params:xml:ns:yang:ietf-interfaces");

// Both values go in through one arg() call, which substitutes in a single pass. A percent sign
// followed by a digit inside the inner text is therefore not taken for another placeholder, as it
// could be with chained calls.
QString reply(const QString &id, const QString &inner)
{
    return QStringLiteral("<rpc-reply xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\" "
                          "message-id=\"%1\">%2</rpc-reply>").arg(id, inner);
}

// The default namespace is set on the native element, so everything nested in inner belongs to it
// unless it declares an xmlns of its own, as the snooping element does in the multicast cases.
QString native(const QString &id, const QString &inner)
{
    return reply(id, QStringLiteral("<data><native xmlns=\"%1\">%2</native></data>").arg(kNative, inner));
}

// The admin status is fixed to up, so a "down" passed as oper can only reach the widgets from the
// oper-status element.
QString operReply(const QString &id, const QString &name, const QString &oper)
{
    return reply(id, QStringLiteral("<data><interfaces xmlns=\"%1\"><interface><name>%2</name>"
                                    "<admin-status>up</admin-status><oper-status>%3</oper-status>"
                                    "</interface></interfaces></data>").arg(kIetf, name, oper));
}

// Gi1/8 sits in row 2; VLANs 1, 10 and 20.
QString prefill()
{
    // The three GigabitEthernet entries become table rows 0, 1 and 2 in this order, and the tests
    // address them by those numbers. Each differs on purpose: 1/4 is a trunk that also has access
    // VLAN 30, 1/6 has a speed of 40000 and no switchport, 1/8 is a plain access port with
    // portfast. The Vlan interface must add neither a row nor a VLAN, and VLAN 20 has no name but
    // is shut down. Changing an entry shifts counts and rows all through the tests.
    return native(QStringLiteral("90"),
                  "<interface><GigabitEthernet><name>1/4</name><speed>auto</speed><switchport><mode>"
                  "<trunk/></mode><access><vlan><vlan>30</vlan></vlan></access></switchport>"
                  "</GigabitEthernet><GigabitEthernet><name>1/6</name><speed>40000</speed>"
                  "<description>odd</description></GigabitEthernet><GigabitEthernet><name>1/8</name>"
                  "<description>uplink</description><speed>100</speed><switchport><mode><access/></mode>"
                  "<access><vlan><vlan>10</vlan></vlan></access></switchport><spanning-tree><portfast/>"
                  "</spanning-tree></GigabitEthernet><Vlan><name>1</name></Vlan></interface>"
                  "<vlan><vlan-list><id>1</id><name>default</name></vlan-list><vlan-list><id>10</id>"
                  "<name>Mgmt</name></vlan-list><vlan-list><id>20</id><shutdown/></vlan-list></vlan>");
}

// Members are built in declaration order and destroyed in reverse, so the prompter exists for the
// whole life of the tab. Keep it declared first.
struct ViewRig
{
    ScriptedPrompter prompter;
    NetconfTab tab;

    template<typename T>
    T *w(const char *name) const
    {
        // The lookup goes by type and object name, so renaming a widget in the tab breaks the
        // tests here. A missing widget aborts the run with its name instead of handing a null
        // pointer to the caller. Asking for a base type such as QWidget also works, which
        // interfaceForm() uses to loop over mixed field types.
        T *found = tab.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    // Emits the session's own signal, so the tab handles the text as if it had been received. The
    // callers read the widgets right afterwards without waiting, which relies on the handlers
    // having run before the emit returns.
    void deliver(const QString &message) { emit tab.netconfSession()->messageReceived(message); }
    // Has to come before deliver() of the reply with the same id; otherwise that reply is judged
    // by its content alone.
    void remember(NetconfRequest kind, const QString &id)
    {
        tab.netconfOperations()->pendingIds().remember(kind, id);
    }
    QString log() const { return w<QPlainTextEdit>("rpcLog")->toPlainText(); }
    QString label(const char *name) const { return w<QLabel>(name)->text(); }
    QString cell(const char *table, int row, int column) const
    {
        const QTableWidgetItem *item = w<QTableWidget>(table)->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    QString observed() const
    {
        // Packs the row counts, the number of top-level tree items and a 0 or 1 for the
        // configuration text into one string, so that a data row can state the whole expected
        // state and a failure prints all four values at once.
        return QStringLiteral("if=%1 vlan=%2 tree=%3 view=%4")
            .arg(w<QTableWidget>("interfaceTable")->rowCount())
            .arg(w<QTableWidget>("vlanTable")->rowCount())
            .arg(w<QTreeWidget>("yangTree")->topLevelItemCount())
            .arg(w<QPlainTextEdit>("configView")->toPlainText().isEmpty() ? 0 : 1);
    }
    // Three interfaces and three VLANs known; the views that a reply may fill are emptied.
    void fill()
    {
        // Id 90 is not remembered, so this reply is taken in by content. It also fills the tree
        // and the text view, which is why those are cleared afterwards: a later tree=1 or view=1
        // then comes from the reply under test.
        deliver(prefill());
        w<QPlainTextEdit>("configView")->clear();
        w<QTreeWidget>("yangTree")->clear();
    }
};

} // namespace

class TestNetconfViews : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function and again before each data row, so settings
    // stored by one case do not reach the next.
    void init() { QSettings().clear(); }

    void dispatch_data();
    void dispatch();
    void interfaceTableAndPanel();
    void interfaceForm();
    void interfaceButtonsWithoutSelection();
    void vlanButtons();
    void multicastTables();
    void yangBrowser();
    void yangBrokenXmlAndFilter();
    void compare();
};

void TestNetconfViews::dispatch_data()
{
    QTest::addColumn<int>("kind"); // remembered request for id "7", -1 for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QString>("observed");

    // The state right after fill(). A row that expects it says that its reply changed neither
    // table and was not shown in the tree or the text view.
    const QString untouched = QStringLiteral("if=3 vlan=3 tree=0 view=0");
    const QString error = QStringLiteral("<rpc-error><error-tag>invalid-value</error-tag></rpc-error>");
    const QString empty = QStringLiteral("<data/>");
    const QString igmp = QStringLiteral("<ip><igmp><snooping xmlns=\"%1\"><vlan-config><id>10</id>"
                                        "</vlan-config></snooping></igmp></ip>").arg(kIgmp);
    // One physical port and one VLAN interface. In the rows matched by id it is bait that must be
    // ignored; in the content row it must replace the three ports with one and still leave the
    // VLAN table at 3.
    const QString oneInterface = QStringLiteral("<interface><GigabitEthernet><name>2/1</name></GigabitEthernet>"
                                                "<Vlan><name>5</name></Vlan></interface>");

    QTest::newRow("ok") << -1 << reply("7", "<ok/>") << "[INFO] RPC 7: OK" << "configStatusLabel"
                        << "RPC 7 completed successfully" << untouched;
    // The newline at the end of the expected log text matters. The check is a contains(), so
    // without it an error line that went on with some message would pass as well.
    QTest::newRow("error without a message") << -1 << reply("7", error) << "[ERROR] RPC 7 error: \n"
                                             << "configStatusLabel" << "RPC 7 error: " << untouched;
    // The name has three numbers while the native list has only two-part names such as 1/8. The
    // expected 1/3 shows that it is still matched to one of the three known ports.
    QTest::newRow("oper-status by id") << int(NetconfRequest::OperStatus)
                                       << operReply("7", "GigabitEthernet1/0/8", "up")
                                       << "[INFO] Merged oper-status for 1/3 interfaces"
                                       << "selectedInterfaceLabel" << "3 interfaces loaded (with link status)"
                                       << untouched;
    // The reply carries a native part with a single port next to the oper-status data. If the
    // dispatch went on to the content match after the id match, the table would drop from three
    // rows to one.
    QTest::newRow("oper-status by id: its branch only")
        << int(NetconfRequest::OperStatus)
        << reply("7", QStringLiteral("<data><native xmlns=\"%1\">%2</native><interfaces xmlns=\"%3\">"
                                     "<interface><name>GigabitEthernet1/4</name><oper-status>down"
                                     "</oper-status></interface></interfaces></data>")
                          .arg(kNative, oneInterface, kIetf))
        << "[INFO] Oper-status response: " << "selectedInterfaceLabel"
        << "3 interfaces loaded (with link status)" << untouched;
    // This row and the next expect the same outcome: an empty answer and an error both lead to the
    // retry with the full tree. The label loses "(with link status)" but the three ports stay
    // listed.
    QTest::newRow("oper-status empty") << int(NetconfRequest::OperStatus) << reply("7", empty)
                                       << "[WARN] Oper-status response had no <data> — retrying with full tree"
                                       << "selectedInterfaceLabel" << "3 interfaces loaded" << untouched;
    QTest::newRow("oper-status error") << int(NetconfRequest::OperStatus) << reply("7", error)
                                       << "[WARN] Oper-status response had no <data> — retrying with full tree"
                                       << "selectedInterfaceLabel" << "3 interfaces loaded" << untouched;
    // An empty answer to the fallback request is reported with a text of its own instead of the
    // retry message, so the two request kinds must stay distinct.
    QTest::newRow("fallback empty") << int(NetconfRequest::OperStatusFallback) << reply("7", empty)
                                    << "[WARN] Full ietf-interfaces tree had no oper-status data either"
                                    << "selectedInterfaceLabel" << "3 interfaces loaded" << untouched;
    QTest::newRow("multicast configuration") << int(NetconfRequest::MulticastConfig) << native("7", igmp)
                                             << "[INFO] Multicast config response: " << "multicastStatusLabel"
                                             << "IGMP snooping config loaded — no active multicast groups"
                                             << untouched;
    QTest::newRow("multicast configuration without data")
        << int(NetconfRequest::MulticastConfig) << reply("7", empty)
        << "[WARN] Multicast config response had no data — IGMP snooping may use defaults"
        << "multicastStatusLabel" << "IGMP snooping config loaded — no active multicast groups" << untouched;
    QTest::newRow("multicast operational without data")
        << int(NetconfRequest::MulticastOper) << reply("7", empty)
        << "[INFO] No operational multicast group data available" << "multicastStatusLabel"
        << "IGMP config loaded — no active multicast groups" << untouched;
    // An empty answer and a refused one are told apart. Empty data means that no VLANs are left,
    // so the table goes from 3 rows to 0; the error in the next row says nothing about the VLANs,
    // so the 3 known ones stay.
    QTest::newRow("VLAN refresh, no VLANs left") << int(NetconfRequest::Vlans) << reply("7", empty) << ""
                                                 << "vlanStatusLabel" << "0 VLANs loaded"
                                                 << "if=3 vlan=0 tree=0 view=0";
    QTest::newRow("VLAN refresh refused") << int(NetconfRequest::Vlans) << reply("7", error)
                                          << "[ERROR] RPC 7 error: " << "vlanStatusLabel" << "3 VLANs loaded"
                                          << untouched;
    // Unlike the other kinds matched by id here, a VLAN refresh with data is also shown in the
    // tree and the text view, hence tree=1 and view=1 besides the single VLAN row.
    QTest::newRow("VLAN refresh with data")
        << int(NetconfRequest::Vlans) << native("7", "<vlan><vlan-list><id>30</id></vlan-list></vlan>")
        << "" << "vlanStatusLabel" << "1 VLANs loaded" << "if=3 vlan=1 tree=1 view=1";
    // The label text expected here is the one dispatch() puts in before the delivery, so it checks
    // that this branch leaves the status label alone. The interface in the reply must not touch
    // the table either.
    QTest::newRow("system configuration by id: its branch only")
        << int(NetconfRequest::SystemConfig) << native("7", "<hostname>lab</hostname>" + oneInterface)
        << "[INFO] System: lab, IOS " << "configStatusLabel" << "Retrieved config (0 bytes)" << untouched;
    QTest::newRow("content: oper-status without id") << -1 << operReply("7", "GigabitEthernet1/4", "down")
                                                     << "[INFO] Detected oper-status data via content match "
                                                        "(msg ID was not tracked)"
                                                     << "selectedInterfaceLabel"
                                                     << "3 interfaces loaded (with link status)" << untouched;
    QTest::newRow("content: interfaces, VLAN interfaces are no VLANs")
        << -1 << native("7", oneInterface) << "" << "selectedInterfaceLabel" << "1 interfaces loaded"
        << "if=1 vlan=3 tree=1 view=1";
    // Nothing is remembered and the data element is empty, so no content matches. The label still
    // shows the count from the prefill.
    QTest::newRow("content: data length 0") << -1 << reply("7", empty) << "" << "vlanStatusLabel"
                                            << "3 VLANs loaded" << untouched;
}

// The order matters: fill the tab, reset the status label, remember the id, and only then deliver.
// The messages in the data rows all carry id 7, the same id that is remembered here.
void TestNetconfViews::dispatch()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, logLine);
    QFETCH(QString, labelName);
    QFETCH(QString, labelText);
    QFETCH(QString, observed);
    ViewRig rig;
    rig.fill();
    // The prefill's own content match set this; a reply that shows nothing leaves it.
    rig.w<QLabel>("configStatusLabel")->setText(QStringLiteral("Retrieved config (0 bytes)"));
    // With -1 nothing is remembered, which leaves the reply to the content match.
    if (kind >= 0)
        rig.remember(NetconfRequest(kind), QStringLiteral("7"));
    rig.deliver(message);
    // An empty logLine means that the row makes no claim about the log, not that the log must stay
    // quiet.
    if (!logLine.isEmpty())
        QVERIFY2(rig.log().contains(logLine), qPrintable(rig.log()));
    QCOMPARE(rig.label(qPrintable(labelName)), labelText);
    QCOMPARE(rig.observed(), observed);
    // Every id is used once.
    for (int k = 0; k < int(NetconfRequest::Count); ++k)
        QVERIFY(rig.tab.netconfOperations()->pendingIds().id(NetconfRequest(k)).isEmpty());
}

// Joins two sources: names, VLANs and modes come from the prefill, the link state from a separate
// reply recognised by its content. Only Gi1/8 is named in that second reply, so the other two rows
// show what a port looks like before its state is known.
void TestNetconfViews::interfaceTableAndPanel()
{
    ViewRig rig;
    rig.fill();
    rig.deliver(operReply("40", "GigabitEthernet1/8", "up"));
    QCOMPARE(rig.cell("interfaceTable", 2, 0), QStringLiteral("Gi1/8"));
    QCOMPARE(rig.cell("interfaceTable", 2, 1), QStringLiteral("P1 (J2)"));
    QCOMPARE(rig.cell("interfaceTable", 2, 2), QStringLiteral("up"));
    QCOMPARE(rig.cell("interfaceTable", 2, 8), QStringLiteral("Yes"));
    QCOMPARE(rig.w<QTableWidget>("interfaceTable")->item(2, 5)->background().color(), QColor(200, 255, 200));
    QCOMPARE(rig.cell("interfaceTable", 0, 2), QStringLiteral("pending..."));
    QCOMPARE(rig.cell("interfaceTable", 0, 4), QStringLiteral("N/A"));
    QCOMPARE(rig.w<QTableWidget>("interfaceTable")->item(0, 0)->background().color(), QColor(220, 220, 220));

    auto *panel = rig.w<SwitchPanelWidget>("netconfInterfacePanel");
    // Panel port 1 stands for Gi1/8. Its VLAN and mode come from the first reply and its status
    // from the second, so this fails if either update overwrites the other.
    const PortConfig port1 = panel->portConfig(1);
    QCOMPARE(port1.status, PortStatus::Connected);
    QCOMPARE(port1.vlan, QStringLiteral("10"));
    QCOMPARE(port1.mode, QStringLiteral("access"));
    QCOMPARE(panel->portConfig(2).status, PortStatus::Unknown); // Gi1/4, no link state yet
    // Port 3 has no interface in the table, so it must keep the values of its own panel record and
    // not take over those of a neighbouring row.
    QCOMPARE(panel->portConfig(3).status, panelPortRecord(3).status);
    QCOMPARE(panel->portConfig(3).vlan, panelPortRecord(3).vlan);
    // Only the one port reported as up counts as active. The total of 27 stands although the reply
    // lists three interfaces, so it is not a count of table rows.
    QCOMPARE(panel->switchInfo().activePorts, 1);
    QCOMPARE(panel->switchInfo().totalPorts, 27);
    // The prefill's Vlan 1 has no address, so the tab's host is shown instead.
    QCOMPARE(panel->switchInfo().managementIp, rig.tab.getHost());

    // Panel clicks pick the table row of their port; port 3 has none.
    rig.w<QLineEdit>("ifDescriptionEdit")->setText(QStringLiteral("typed"));
    // The typed text is a marker. It would be overwritten if a click on port 3 loaded any row into
    // the form, and it is replaced by "uplink" once port 1 selects row 2.
    emit panel->portClicked(3);
    QCOMPARE(rig.w<QLineEdit>("ifDescriptionEdit")->text(), QStringLiteral("typed"));
    QVERIFY(rig.w<QTableWidget>("interfaceTable")->selectionModel()->selectedRows().isEmpty());
    emit panel->portClicked(1);
    const QModelIndexList rows = rig.w<QTableWidget>("interfaceTable")->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().row(), 2);
    QCOMPARE(rig.label("selectedInterfaceLabel"), QStringLiteral("Editing: Gi1/8"));
    QCOMPARE(rig.w<QLineEdit>("ifDescriptionEdit")->text(), QStringLiteral("uplink"));

    // An empty list: no rows, nothing up, the host as management address.
    rig.deliver(native("41", "<interface><Loopback><name>0</name></Loopback><GigabitEthernet>"
                             "</GigabitEthernet></interface>"));
    // The GigabitEthernet element without a name still gives a row, with the bare prefix "Gi". The
    // Loopback stands before it in the reply but does not take row 0.
    QCOMPARE(rig.cell("interfaceTable", 0, 0), QStringLiteral("Gi"));
    // The new list brings no link state, so the active count falls from 1 to 0 and does not keep
    // the old value.
    QCOMPARE(panel->switchInfo().activePorts, 0);
}

// Emits cellClicked directly, since a selection made in code does not send that signal. The clicks
// build on one another, because some checks depend on what the previous row left in the form.
void TestNetconfViews::interfaceForm()
{
    ViewRig rig;
    rig.fill();
    auto *speed = rig.w<QComboBox>("ifSpeedCombo");
    auto *mode = rig.w<QComboBox>("ifModeCombo");
    auto *table = rig.w<QTableWidget>("interfaceTable");
    // Gi1/8: access 10, speed 100, portfast.
    emit table->cellClicked(2, 4);
    QCOMPARE(mode->currentText(), QStringLiteral("access"));
    QCOMPARE(rig.w<QSpinBox>("ifAccessVlanSpin")->value(), 10);
    QCOMPARE(speed->currentText(), QStringLiteral("100"));
    QVERIFY(rig.w<QCheckBox>("ifPortfastCheck")->isChecked());
    QVERIFY(!rig.w<QCheckBox>("ifPoeCheck")->isChecked());
    // Gi1/6: a speed the combo does not offer leaves it; no duplex gives "auto".
    rig.w<QComboBox>("ifDuplexCombo")->setCurrentText(QStringLiteral("half"));
    emit table->cellClicked(1, 0);
    // The 100 is left over from the click on Gi1/8. The 40000 of Gi1/6 is not among the combo's
    // entries, so the selection does not move.
    QCOMPARE(speed->currentText(), QStringLiteral("100"));
    QCOMPARE(rig.w<QComboBox>("ifDuplexCombo")->currentText(), QStringLiteral("auto"));
    QCOMPARE(rig.w<QLineEdit>("ifDescriptionEdit")->text(), QStringLiteral("odd"));
    // Gi1/4: trunk with its access VLAN, speed "auto".
    emit table->cellClicked(0, 0);
    QCOMPARE(mode->currentText(), QStringLiteral("trunk"));
    // The access VLAN is loaded for a trunk too: the value goes from the earlier one to the 30 of
    // Gi1/4.
    QCOMPARE(rig.w<QSpinBox>("ifAccessVlanSpin")->value(), 30);
    QCOMPARE(speed->currentText(), QStringLiteral("auto"));
    QCOMPARE(rig.label("selectedInterfaceLabel"), QStringLiteral("Editing: Gi1/4"));
    // Outside the list: the form stays.
    emit table->cellClicked(7, 0);
    QCOMPARE(rig.label("selectedInterfaceLabel"), QStringLiteral("Editing: Gi1/4"));

    // What the interface edit does not carry cannot be mistaken for something it applies.
    for (const char *name : { "ifSpeedCombo", "ifDuplexCombo", "ifPoeCheck", "ifAllowedVlansEdit",
                              "ifNativeVlanSpin" }) {
        const QWidget *field = rig.w<QWidget>(name);
        QVERIFY2(!field->isEnabled(), name);
        QCOMPARE(field->toolTip(), QStringLiteral("Not set over NETCONF by this page."));
    }
    // isEnabled() is also false for a widget inside a disabled parent, so this shows as well that
    // no container around these six fields is switched off.
    for (const char *name : { "ifDescriptionEdit", "ifModeCombo", "ifAccessVlanSpin", "ifShutdownCheck",
                              "ifPortfastCheck", "ifBpduGuardCheck" })
        QVERIFY2(rig.w<QWidget>(name)->isEnabled(), name);
}

// Compares the session's message id before and after. Reading it does not use one up, so an equal
// value at the end means that none of the clicks got as far as issuing a request.
void TestNetconfViews::interfaceButtonsWithoutSelection()
{
    ViewRig rig;
    rig.fill();
    NetconfSession *session = rig.tab.netconfSession();
    const int before = session->nextMessageId();
    rig.w<QPushButton>("ifApplyButton")->click();
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("Select an interface first."));
    rig.w<QPushButton>("bulkVlanButton")->click();
    QCOMPARE(rig.prompter.lastCall().title, QStringLiteral("NETCONF"));
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("Select one or more interfaces first."));
    rig.w<QPushButton>("ifShutdownButton")->click();
    // Still two calls after the third click: without a selection the shutdown button does nothing
    // and shows no box.
    QCOMPARE(rig.prompter.calls().size(), 2);

    // Bulk VLAN cancelled in its dialog: nothing goes.
    rig.w<QTableWidget>("interfaceTable")->selectRow(1);
    // The answer is queued before the click, because the dialog is opened and answered while
    // click() runs.
    rig.prompter.answerCancel();
    rig.w<QPushButton>("bulkVlanButton")->click();
    const ScriptedPrompter::Call asked = rig.prompter.lastCall();
    QCOMPARE(asked.kind, ScriptedPrompter::Kind::Int);
    QCOMPARE(asked.title, QStringLiteral("Bulk VLAN Assignment"));
    QCOMPARE(asked.text, QStringLiteral("Assign VLAN to selected interfaces:"));
    // The dialog starts at 1 and allows 1 to 4094, the usable VLAN ids of 802.1Q, in which 0 and
    // 4095 are reserved.
    QCOMPARE(asked.number, 1);
    QCOMPARE(asked.minValue, 1);
    QCOMPARE(asked.maxValue, 4094);
    QCOMPARE(session->nextMessageId(), before);
}

// Goes through the refusals first and checks once, after all of them, that the message id has not
// moved. The refresh comes last because it does use an id.
void TestNetconfViews::vlanButtons()
{
    ViewRig rig;
    rig.fill();
    NetconfSession *session = rig.tab.netconfSession();
    const int before = session->nextMessageId();
    auto *table = rig.w<QTableWidget>("vlanTable");
    QCOMPARE(rig.cell("vlanTable", 2, 1), QString());
    QCOMPARE(rig.cell("vlanTable", 2, 2), QStringLiteral("shutdown"));

    rig.w<QPushButton>("removeVlanButton")->click();
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("Select a VLAN to remove."));
    table->selectRow(0);
    rig.w<QPushButton>("removeVlanButton")->click();
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("Cannot remove VLAN 1 (default)."));
    // VLAN 1 is refused before any confirmation is asked for, so no question may have been
    // recorded up to here.
    QCOMPARE(rig.prompter.count(ScriptedPrompter::Kind::Question), 0);
    table->selectRow(1);
    rig.prompter.answer(QMessageBox::No);
    rig.w<QPushButton>("removeVlanButton")->click();
    QCOMPARE(rig.prompter.lastCall().title, QStringLiteral("Remove VLAN"));
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("Remove VLAN 10 (Mgmt)?"));
    // A name made only of blanks counts as no name.
    rig.w<QLineEdit>("vlanNameEdit")->setText(QStringLiteral("   "));
    rig.w<QPushButton>("createVlanButton")->click();
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("Enter a VLAN name."));
    QCOMPARE(session->nextMessageId(), before);
    // Refresh while disconnected: refused by the session, the status set all the same.
    rig.w<QPushButton>("refreshVlansButton")->click();
    QCOMPARE(rig.label("vlanStatusLabel"), QStringLiteral("Refreshing VLANs..."));
    QVERIFY(rig.log().contains(QLatin1String("[ERROR] Cannot send RPC: not connected.")));
    // A refused request still uses up its id. compare() depends on this when it works out the id
    // of the second request.
    QCOMPARE(session->nextMessageId(), before + 1);
}

// The global check box is set to the opposite of the expected result before several deliveries. A
// reply that should change it must then really write to it, and one that should leave it alone
// would be caught doing so.
void TestNetconfViews::multicastTables()
{
    ViewRig rig;
    rig.fill();
    auto *global = rig.w<QCheckBox>("igmpGlobalCheck");
    rig.remember(NetconfRequest::MulticastConfig, QStringLiteral("50"));
    rig.deliver(native("50", QStringLiteral("<ip><igmp><snooping xmlns=\"%1\"><vlan-config><id>10</id>"
                                            "<disabled/><immediate-leave/></vlan-config><vlan-config><id>20"
                                            "</id><querier><interval>60</interval></querier></vlan-config>"
                                            "</snooping></igmp></ip>").arg(kIgmp)));
    // The presence of the snooping element turns the global check on, even though VLAN 10 inside
    // it is disabled. The per-VLAN state is shown only in the table.
    QVERIFY(global->isChecked());
    QCOMPARE(rig.cell("igmpVlanTable", 0, 1), QStringLiteral("Disabled"));
    QCOMPARE(rig.w<QTableWidget>("igmpVlanTable")->item(0, 1)->foreground().color(), QColor("#e74c3c"));
    QCOMPARE(rig.cell("igmpVlanTable", 0, 2), QStringLiteral("Yes"));
    QCOMPARE(rig.cell("igmpVlanTable", 1, 3), QStringLiteral("60s"));

    // The operational answer adds the groups, ascending as the switch lists them, and leaves
    // the global check.
    global->setChecked(false);
    rig.remember(NetconfRequest::MulticastOper, QStringLiteral("51"));
    rig.deliver(native("51", QStringLiteral("<ip><igmp><snooping xmlns=\"%1\"><vlan-config><id>10</id>"
                                            "</vlan-config></snooping><groups><group><group-address>"
                                            "239.1.1.1</group-address></group><group><group-address>"
                                            "239.1.1.2</group-address></group><group><group-address>"
                                            "239.1.1.3</group-address></group></groups></igmp></ip>")
                                 .arg(kIgmp)));
    // This reply has a snooping element too, which would check the box if it were handled as
    // configuration. Staying unchecked proves that the operational branch was taken.
    QVERIFY(!global->isChecked());
    auto *groups = rig.w<QTableWidget>("mcastGroupTable");
    QCOMPARE(groups->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(rig.cell("mcastGroupTable", row, 0), QStringLiteral("239.1.1.%1").arg(row + 1));
    QCOMPARE(groups->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(groups->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The groups in the reply have nothing but an address, so these are the texts shown when the
    // other details are absent.
    QCOMPARE(rig.cell("mcastGroupTable", 0, 1), QStringLiteral("-"));
    QCOMPARE(rig.cell("mcastGroupTable", 0, 2), QStringLiteral("IGMP"));
    // The VLAN count is that of this reply, which has one vlan-config, and not the two from the
    // configuration before it.
    QCOMPARE(rig.label("multicastStatusLabel"), QStringLiteral("Loaded 1 VLAN(s), 3 multicast group(s)"));

    // A configuration without the snooping element: off; defaults from the three VLANs.
    global->setChecked(true);
    rig.remember(NetconfRequest::MulticastConfig, QStringLiteral("52"));
    rig.deliver(native("52", "<ip><igmp/></ip>"));
    QVERIFY(!global->isChecked());
    QCOMPARE(rig.w<QTableWidget>("igmpVlanTable")->rowCount(), 3);
    // The three groups from the operational answer are gone: a configuration reply without groups
    // empties the group table.
    QCOMPARE(rig.w<QTableWidget>("mcastGroupTable")->rowCount(), 0);
    // An error answer leaves it as it was.
    global->setChecked(true);
    rig.remember(NetconfRequest::MulticastConfig, QStringLiteral("53"));
    rig.deliver(reply("53", "<rpc-error><error-message>busy</error-message></rpc-error>"));
    // An error has no snooping element either. If it were treated like the reply before it, the
    // box would be unchecked here.
    QVERIFY(global->isChecked());

    // Picking a row of the VLAN status table sets the per-VLAN spin box.
    auto *spin = rig.w<QSpinBox>("igmpVlanIdSpin");
    auto *enable = rig.w<QCheckBox>("igmpVlanEnableCheck");
    enable->setChecked(false);
    // The table still holds the default rows for VLANs 1, 10 and 20, because the error left them
    // in place, so row 2 gives 20. The enable box is not taken from the row and stays as the user
    // set it.
    emit rig.w<QTableWidget>("igmpVlanTable")->cellClicked(2, 3);
    QCOMPARE(spin->value(), 20);
    QVERIFY(!enable->isChecked());
    auto *querier = rig.w<QSpinBox>("igmpQuerierSpin");
    // The spin box shows a word in place of a number at its initial value. Setting 3600 must give
    // plain digits; setValue() clamps to the range, so this also shows that the range reaches that
    // far.
    QCOMPARE(querier->text(), QStringLiteral("Disabled"));
    querier->setValue(3600);
    QCOMPARE(querier->text(), QStringLiteral("3600"));
}

// Starts without fill(), so the tree holds just this one reply. Column 0 is the element name,
// column 1 its value and column 2 its namespace.
void TestNetconfViews::yangBrowser()
{
    ViewRig rig;
    rig.deliver(native("60", "<hostname>ie3300-lab</hostname><version>17.9</version>"));
    auto *tree = rig.w<QTreeWidget>("yangTree");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree->topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("rpc-reply"));
    QTreeWidgetItem *data = top->child(0);
    QTreeWidgetItem *nativeItem = data->child(0);
    QCOMPARE(data->text(0), QStringLiteral("data"));
    QCOMPARE(nativeItem->text(0), QStringLiteral("native"));
    QVERIFY(top->isExpanded() && data->isExpanded() && nativeItem->isExpanded());
    QTreeWidgetItem *hostname = nativeItem->child(0);
    QCOMPARE(nativeItem->childCount(), 2);
    QCOMPARE(hostname->text(1), QStringLiteral("ie3300-lab"));
    // The hostname element has no xmlns attribute. The namespace shown is the one inherited from
    // native.
    QCOMPARE(hostname->text(2), kNative);
    QCOMPARE(nativeItem->child(1)->text(1), QStringLiteral("17.9"));

    auto *detail = rig.w<QTextEdit>("yangDetailView");
    // Making an item current is enough to fill the detail view; no click is needed.
    tree->setCurrentItem(nativeItem);
    QVERIFY(detail->toPlainText().contains(QLatin1String("Value: container")));
    QVERIFY(detail->toPlainText().contains(QLatin1String("Children: 2")));
    tree->setCurrentItem(hostname);
    QVERIFY(detail->toPlainText().contains(QLatin1String("XPath: /rpc-reply/data/native/hostname")));

    // A container is not edited; a leaf accepted empty is cleared and logged.
    emit tree->itemDoubleClicked(nativeItem, 0);
    QCOMPARE(rig.prompter.calls().size(), 0);
    // Accepting an empty text and cancelling must not be confused. This one clears the value,
    // while the cancel further down leaves 17.9 as it is.
    rig.prompter.answerText(QString());
    // The click lands on the namespace column, yet it is the value in column 1 that gets edited.
    emit tree->itemDoubleClicked(hostname, 2);
    QCOMPARE(rig.prompter.lastCall().title, QStringLiteral("Edit Value"));
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("New value for hostname:"));
    QCOMPARE(rig.prompter.lastCall().value, QStringLiteral("ie3300-lab"));
    QCOMPARE(hostname->text(1), QString());
    // The two blanks after the equals sign are intended: the empty new value stands between them.
    QVERIFY(rig.log().contains(QLatin1String("[INFO] Modified hostname =  (not yet committed)")));
    rig.prompter.answerCancel();
    emit tree->itemDoubleClicked(nativeItem->child(1), 1);
    QCOMPARE(nativeItem->child(1)->text(1), QStringLiteral("17.9"));

    // Server text is shown as text.
    rig.deliver(native("61", "<hostname>&lt;b&gt;x&lt;/b&gt;</hostname>"));
    // The new reply has rebuilt the tree, so the item is looked up again from the top through data
    // and native to hostname. The pointers taken earlier belong to the previous tree and must not
    // be used any more.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0)->child(0));
    // If the value went into the view as markup, the plain text would hold only "x". Finding the
    // tags in it shows that they were escaped.
    QVERIFY2(detail->toPlainText().contains(QLatin1String("Value: <b>x</b>")), qPrintable(detail->toHtml()));
}

void TestNetconfViews::yangBrokenXmlAndFilter()
{
    ViewRig rig;
    auto *tree = rig.w<QTreeWidget>("yangTree");
    // Only the closing tag of native is wrong, and it comes after hostname and interface are
    // complete. The parser has therefore read both by the time it fails, and the tree keeps them.
    rig.deliver(native("62", "<hostname>a</hostname><interface><GigabitEthernet><name>1/8</name>"
                             "</GigabitEthernet></interface>").replace("</native>", "</nope>"));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->child(0)->childCount(), 2);

    auto *filter = rig.w<QLineEdit>("xpathEdit");
    auto *button = rig.w<QPushButton>("filterXpathButton");
    filter->setText(QStringLiteral("/native/interface"));
    button->click();
    // The path is matched from the top element, which is rpc-reply, so one that starts at native
    // hides the whole tree.
    QVERIFY(tree->topLevelItem(0)->isHidden());
    filter->setText(QStringLiteral("///"));
    button->click();
    // A path of slashes only has no names in it. It must not act like an empty filter, which would
    // show the tree again.
    QVERIFY(tree->topLevelItem(0)->isHidden());
    filter->setText(QStringLiteral("/RPC"));
    button->click();
    // Part of the name in another letter case is enough: "RPC" finds rpc-reply.
    QVERIFY(!tree->topLevelItem(0)->isHidden());
    // Another filter is applied first, so that clearing the field has something to undo.
    filter->setText(QStringLiteral("/native"));
    button->click();
    filter->clear();
    button->click();
    QVERIFY(!tree->topLevelItem(0)->isHidden());
}

// Each reply has to carry the id that the tab gave to the matching request, so the test predicts
// the ids from the session's counter. The steps must keep this order, since the second request is
// only made once the first reply has arrived.
void TestNetconfViews::compare()
{
    ViewRig rig;
    // The description is put into the XML as it stands, so callers have to pass special characters
    // already escaped.
    const auto config = [](const QString &id, const char *description) {
        return reply(id, QStringLiteral("<data><interfaces xmlns=\"%1\"><interface><name>eth0</name>"
                                        "<description>%2</description></interface></interfaces></data>")
                             .arg(kIetf, QLatin1String(description)));
    };
    // No running configuration yet: it is asked for first, then the candidate. Disconnected,
    // the requests are refused; their answers are still recognised by id.
    const QString running = rig.tab.netconfSession()->peekMessageId();
    rig.w<QPushButton>("compareButton")->click();
    QVERIFY(rig.prompter.calls().isEmpty());
    QCOMPARE(rig.label("configStatusLabel"), QStringLiteral("Retrieving running config for comparison..."));
    rig.deliver(config(running, "lab &amp; test"));
    auto *view = rig.w<QPlainTextEdit>("configView");
    // The entity must still be escaped in the view. Decoding it while formatting would put a bare
    // ampersand into the text.
    QVERIFY(view->toPlainText().contains(QLatin1String("<description>lab &amp; test</description>")));
    QCOMPARE(rig.label("configStatusLabel"), QStringLiteral("Retrieving candidate for comparison..."));

    const QString id = QString::number(running.toInt() + 1);
    // Confirms that exactly two ids were used. If the running request had taken 5, the candidate
    // would have 6 and the next free id would be 7.
    QCOMPARE(rig.tab.netconfSession()->peekMessageId(), QString::number(id.toInt() + 1));
    rig.deliver(config(id, "edited"));
    // One edited line counts as two: the old line with a minus and the new one with a plus.
    QCOMPARE(rig.label("configStatusLabel"), QStringLiteral("Compare: 2 line(s) differ"));
    const QStringList lines = view->toPlainText().split('\n');
    QVERIFY(lines.contains(QStringLiteral("-       <description>lab &amp; test</description>")));
    QVERIFY(lines.contains(QStringLiteral("+       <description>edited</description>")));
    // The marker replaces the first of the eight blanks that an unchanged line has here, so the
    // tags stay in the same column.
    QVERIFY(lines.contains(QStringLiteral("        <name>eth0</name>")));

    const QString again = rig.tab.netconfSession()->peekMessageId();
    rig.w<QPushButton>("compareButton")->click();
    // One reply is enough this time. The running configuration from the first round is still held,
    // so the click asks only for the candidate, under the id just read. It equals the first reply
    // and not the edited candidate, so the texts are identical.
    rig.deliver(config(again, "lab &amp; test"));
    QCOMPARE(rig.label("configStatusLabel"), QStringLiteral("Compare: running and candidate are identical"));
}

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file; without it the class's meta-object code would be missing at link time.
KESTRUNE_TEST_MAIN(TestNetconfViews)
#include "tst_netconfviews.moc"
