// The NETCONF tab's view pages against OpenSSH's sshd: the scripted NETCONF server behind it
// for the interface table and panel, the one link-state fallback, the interface buttons, the
// VLAN and Multicast pages; netconfd for Compare of running and candidate.

#include "netconfrig.h"

#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QMessageBox>
#include <QLabel>
#include <QTableWidget>

using namespace netconftest;

namespace {

// The search goes through all descendants by object name and gives null when none matches. Callers
// use the result at once, so the name must be that of an existing QLabel.
QLabel *label(const Rig &rig, const char *name)
{
    return rig.tab->findChild<QLabel *>(QLatin1String(name));
}

QTableWidget *table(const Rig &rig, const char *name)
{
    return rig.tab->findChild<QTableWidget *>(QLatin1String(name));
}

// Joins the cells of one row with '|' so that a single compare covers the whole row. A cell
// without an item reads as an empty string, just like an item with empty text: a VLAN without a
// name gives "20||shutdown".
QString row(const QTableWidget *t, int r)
{
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c)
        cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return cells.join(QLatin1Char('|'));
}

// Connects by key (to the rig's peer or another) and waits until the interface table holds
// the link states.
bool connectAndLoad(Rig &rig, NetconfPeer *peer = nullptr)
{
    (peer ? peer : &rig.peer)->useClientWrapper(false);
    rig.connect();
    // The text must match in full. "26 interfaces loaded" without the suffix is what the tab shows
    // when no link states came, so this wait does not end on it.
    return QTest::qWaitFor([&rig] {
        return label(rig, "selectedInterfaceLabel")->text()
            == QLatin1String("26 interfaces loaded (with link status)");
    }, kWaitMs);
}

// The leaves an edit-config carried, as the server read them.
QStringList leaves(const QJsonObject &edit)
{
    QStringList out;
    for (const QJsonValue &v : edit.value(QStringLiteral("leaves")).toArray())
        out << v.toString();
    return out;
}

// Puts the path of the interface type before each leaf, in the form the server reports:
// "GigabitEthernet" with "name=1/8" becomes "native/interface/GigabitEthernet/name=1/8". The order
// of the list is kept, and the compares depend on it.
QStringList interfaceLeaves(const char *kind, const QStringList &rest)
{
    const QString prefix = QStringLiteral("native/interface/") + QLatin1String(kind) + QLatin1Char('/');
    QStringList out;
    for (const QString &leaf : rest)
        out << prefix + leaf;
    return out;
}

// Replaces the current selection. Going through the selection model lets the rows add up, and it
// emits no cellClicked, so a test that needs the click handler must emit that signal itself.
void selectRows(QTableWidget *t, const QList<int> &rows)
{
    t->clearSelection();
    for (int r : rows)
        t->selectionModel()->select(t->model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

// Each test builds its own Rig, so no server state, log or prompter answer carries over from one
// to the next. The two _data slots supply the rows that QFETCH reads in the test of the same name.
class TestNetconfPages : public QObject
{
    Q_OBJECT
private slots:
    void interfacesAfterConnect_data();
    void interfacesAfterConnect();
    void noOperDataFallsBackOnce();
    void shutdownAndBulkVlan();
    void buttonsOnOneRowSendOnlyTheirLeaves();
    void formsSendWhatTheyShow();
    void compareIsNeverStale();
    void vlanRefreshAndRemove();
    void multicastRefresh_data();
    void multicastRefresh();
    void compareAgainstNetconfd();
};

// The two rows change just the naming scheme the server uses in its operational data. The test
// expects the same table for both, so either form has to be matched to names such as Gi1/8.
void TestNetconfPages::interfacesAfterConnect_data()
{
    QTest::addColumn<QString>("operNames");
    QTest::newRow("GigabitEthernet1/8") << "short";
    QTest::newRow("GigabitEthernet1/0/8") << "long";
}

void TestNetconfPages::interfacesAfterConnect()
{
    QFETCH(QString, operNames);
    Rig rig;
    QVERIFY2(rig.start({ { "operNames", operNames } }), qPrintable(rig.peer.error()));
    QVERIFY2(connectAndLoad(rig), qPrintable(rig.log()));
    QTableWidget *t = table(rig, "interfaceTable");
    QCOMPARE(t->rowCount(), 26);
    // Port 1 is an access port and shows its VLAN. A trunk, as in rows 3 and 24 below, shows N/A
    // in that column instead.
    QCOMPARE(row(t, 0), QStringLiteral("Gi1/8|P1 (J2)|up|access|1|||No|No"));
    QCOMPARE(row(t, 1), QStringLiteral("Gi1/4|P2 (J2)|down|access|10|||No|No"));
    QCOMPARE(row(t, 3), QStringLiteral("Gi2/3|P5 (J2)|up|trunk|N/A|||No|No"));
    QCOMPARE(row(t, 24), QStringLiteral("Te1/1|SFP2 10G (J4)|up|trunk|N/A|||No|No"));
    // All 26 rows must have found their link state. One name that failed to match would lower the
    // first number.
    QVERIFY(rig.log().contains(QLatin1String("[INFO] Merged oper-status for 26/26 interfaces")));

    SwitchPanelWidget *panel = rig.panel();
    QCOMPARE(panel->portConfig(1).status, PortStatus::Connected);
    QCOMPARE(panel->portConfig(1).vlan, QStringLiteral("1"));
    QCOMPARE(panel->portConfig(2).status, PortStatus::Down);
    QCOMPARE(panel->portConfig(2).vlan, QStringLiteral("10"));
    // Port 3 is compared with its panelPortRecord entry rather than with a literal, as it takes no
    // values from the table. The click on port 3 further down relies on the same thing.
    QCOMPARE(panel->portConfig(3).status, panelPortRecord(3).status);
    QCOMPARE(panel->portConfig(3).vlan, panelPortRecord(3).vlan);
    // The 26 interfaces are 24 copper ports and two 10G ports, so 24 / 3 = 8 and 8 + 2 = 10.
    QCOMPARE(panel->switchInfo().activePorts, 10); // every third copper port and both 10G
    QCOMPARE(panel->switchInfo().hostname, QStringLiteral("ie3300-lab"));

    // Emitting the signal stands in for a mouse click on the drawn port. It must select the table
    // row of that port and switch the label to editing it.
    emit panel->portClicked(1);
    QCOMPARE(t->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(t->selectionModel()->selectedRows().first().row(), 0);
    QCOMPARE(label(rig, "selectedInterfaceLabel")->text(), QStringLiteral("Editing: Gi1/8"));
    // A click on port 3 has no row to go to, so both the selection and the label must stay with
    // Gi1/8 from the click before.
    emit panel->portClicked(3);
    QCOMPARE(t->selectionModel()->selectedRows().first().row(), 0);
    QCOMPARE(label(rig, "selectedInterfaceLabel")->text(), QStringLiteral("Editing: Gi1/8"));
}

void TestNetconfPages::noOperDataFallsBackOnce()
{
    Rig rig;
    QVERIFY2(rig.start({ { "operData", false } }), qPrintable(rig.peer.error()));
    // connectAndLoad cannot be used here: it waits for the "(with link status)" text, which does
    // not come when the server has no operational data.
    rig.useKey();
    rig.connect();
    const QString warn = QStringLiteral("[WARN] Full ietf-interfaces tree had no oper-status data either");
    QTRY_VERIFY2_WITH_TIMEOUT(rig.log().contains(warn), qPrintable(rig.log()), kWaitMs);
    QCOMPARE(rig.log().count(QStringLiteral("Oper-status response had no <data> — retrying with full tree")), 1);
    QCOMPARE(rig.log().count(QLatin1String("Fallback: requesting full ietf-interfaces tree...")), 1);
    // Hardware, operational request, its one fallback, 500 ms after the empty answer.
    QCOMPARE(rig.receivedOps(QStringLiteral("get")).size(), 3);
    // Message 4 is the operational request and message 5 its fallback, with times in milliseconds.
    // The limit is 450 and not 500 to leave some room for timer and transport jitter.
    const double gap = rig.receivedAt(QStringLiteral("5")) - rig.receivedAt(QStringLiteral("4"));
    QVERIFY2(gap >= 450, qPrintable(QString::number(gap)));
    // The pause is longer than two of the 500 ms delays, so a second fallback would have arrived
    // by now and raised the count of gets to four.
    QTest::qWait(1200);
    QCOMPARE(rig.receivedOps(QStringLiteral("get")).size(), 3);
    QCOMPARE(rig.log().count(warn), 1);
    QCOMPARE(label(rig, "selectedInterfaceLabel")->text(), QStringLiteral("26 interfaces loaded"));
    // The interfaces themselves are loaded, but with no link state merged the status column keeps
    // its placeholder.
    QCOMPARE(table(rig, "interfaceTable")->item(0, 2)->text(), QStringLiteral("pending..."));
}

void TestNetconfPages::shutdownAndBulkVlan()
{
    Rig rig;
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    QVERIFY2(connectAndLoad(rig), qPrintable(rig.log()));
    QTableWidget *t = table(rig, "interfaceTable");
    selectRows(t, { 0, 4, 24 });
    // This has to be read before the click, while it is still the id of the next request. The
    // three edits then use it and the two ids after it, and the commit gets first + 3: with 7, the
    // edits are 7, 8 and 9 and the commit is 10.
    const QString first = rig.tab->netconfSession()->peekMessageId();
    rig.button("ifShutdownButton")->click();
    // The commit is sent after the edits, so once it has arrived the list of edits is complete and
    // can be counted without another wait.
    QTRY_COMPARE_WITH_TIMEOUT(rig.receivedOps(QStringLiteral("commit")).size(), 1, kWaitMs);
    QList<QJsonObject> edits = rig.receivedOps(QStringLiteral("edit-config"));
    QCOMPARE(edits.size(), 3);
    for (const QJsonObject &e : edits)
        QVERIFY(e.value(QStringLiteral("shutdown")).toBool());
    QCOMPARE(rig.receivedOps(QStringLiteral("commit")).first().value(QStringLiteral("id")).toString(),
             QString::number(first.toInt() + 3));

    // The answer has to be queued before the click, because the VLAN prompt is asked while click()
    // is still running. That is also why lastCall can be checked right after it.
    rig.prompter.answerInt(30);
    rig.button("bulkVlanButton")->click();
    QCOMPARE(rig.prompter.lastCall().kind, ScriptedPrompter::Kind::Int);
    QTRY_COMPARE_WITH_TIMEOUT(label(rig, "selectedInterfaceLabel")->text(),
                              QStringLiteral("Bulk VLAN assignment committed."), kWaitMs);
    edits = rig.receivedOps(QStringLiteral("edit-config"));
    QCOMPARE(edits.size(), 6);
    // receivedOps gathers everything since the connection, so indexes 0 to 2 are still the
    // shutdown edits and 3 to 5 are the VLAN edits.
    for (int i = 3; i < 6; ++i)
        QCOMPARE(edits.at(i).value(QStringLiteral("vlan")).toInt(), 30);
    // Three rows share one commit, so two bulk actions make two commits, not six.
    QCOMPARE(rig.receivedOps(QStringLiteral("commit")).size(), 2);
}

void TestNetconfPages::buttonsOnOneRowSendOnlyTheirLeaves()
{
    Rig rig;
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    QVERIFY2(connectAndLoad(rig), qPrintable(rig.log()));
    QTableWidget *t = table(rig, "interfaceTable");
    SwitchPanelWidget *panel = rig.panel();
    QCOMPARE(row(t, 0), QStringLiteral("Gi1/8|P1 (J2)|up|access|1|||No|No"));
    selectRows(t, { 0 });
    // last() needs a list that is not empty, so this may be called only after an edit has reached
    // the server. The tests wait for the row or the label first.
    const auto lastEdit = [&rig] { return leaves(rig.receivedOps(QStringLiteral("edit-config")).last()); };

    // Shutdown: the shutdown leaf alone; once committed the row and the port show it.
    rig.button("ifShutdownButton")->click();
    // Waiting for the row rather than for the commit on the server means that the tab has handled
    // the reply too, so the panel can be checked straight away.
    QTRY_COMPARE_WITH_TIMEOUT(row(t, 0), QStringLiteral("Gi1/8|P1 (J2)|admin-down|access|1|||No|No"), kWaitMs);
    QCOMPARE(lastEdit(), interfaceLeaves("GigabitEthernet", { "name=1/8", "shutdown" }));
    QCOMPARE(panel->portConfig(1).status, PortStatus::Disabled);

    // Bulk VLAN: access mode and VLAN, the port stays down.
    rig.prompter.answerInt(30);
    rig.button("bulkVlanButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(label(rig, "selectedInterfaceLabel")->text(),
                              QStringLiteral("Bulk VLAN assignment committed."), kWaitMs);
    QCOMPARE(lastEdit(), interfaceLeaves("GigabitEthernet", { "name=1/8", "switchport/mode/access",
                                                              "switchport/access/vlan/vlan=30" }));
    QCOMPARE(row(t, 0), QStringLiteral("Gi1/8|P1 (J2)|admin-down|access|30|||No|No"));
    QCOMPARE(panel->portConfig(1).status, PortStatus::Disabled);
    QCOMPARE(panel->portConfig(1).vlan, QStringLiteral("30"));

    // No Shutdown: the removal of the shutdown leaf; the link state is unknown until read.
    rig.button("ifNoShutdownButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(row(t, 0), QStringLiteral("Gi1/8|P1 (J2)|pending...|access|30|||No|No"), kWaitMs);
    // "@remove" marks a leaf that was sent with the remove operation, in contrast to the plain
    // "shutdown" leaf of the first step.
    QCOMPARE(lastEdit(), interfaceLeaves("GigabitEthernet", { "name=1/8", "shutdown@remove" }));
    QCOMPARE(panel->portConfig(1).status, PortStatus::Unknown);
    QCOMPARE(panel->portConfig(1).vlan, QStringLiteral("30"));
    // One commit each for shutdown, bulk VLAN and no shutdown.
    QCOMPARE(rig.receivedOps(QStringLiteral("commit")).size(), 3);

    // What the server holds: the port up in VLAN 30.
    label(rig, "selectedInterfaceLabel")->clear();
    rig.button("ifRefreshButton")->click();
    // The label was emptied before the click, so this wait can be met only by text written after
    // it, not by a message left from earlier.
    QTRY_COMPARE_WITH_TIMEOUT(label(rig, "selectedInterfaceLabel")->text(),
                              QStringLiteral("26 interfaces loaded (with link status)"), kWaitMs);
    QCOMPARE(row(t, 0), QStringLiteral("Gi1/8|P1 (J2)|up|access|30|||No|No"));
    QCOMPARE(panel->portConfig(1).status, PortStatus::Connected);
    QCOMPARE(panel->portConfig(1).vlan, QStringLiteral("30"));
}

void TestNetconfPages::formsSendWhatTheyShow()
{
    Rig rig;
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    QVERIFY2(connectAndLoad(rig), qPrintable(rig.log()));
    const auto lastEdit = [&rig] { return rig.receivedOps(QStringLiteral("edit-config")).last(); };
    const auto commits = [&rig] { return rig.receivedOps(QStringLiteral("commit")).size(); };

    // Apply to Selected Interface: the whole form, to the candidate, then committed.
    QTableWidget *t = table(rig, "interfaceTable");
    selectRows(t, { 1 });
    // Selecting through the model does not emit cellClicked, so the signal is sent by hand to
    // follow what a user's click on the row does.
    emit t->cellClicked(1, 0);
    // The text holds characters that are special in XML. The server must read back exactly "R&D
    // <lab>", which fails if escaping is left out or done twice.
    rig.edit("ifDescriptionEdit")->setText(QStringLiteral("R&D <lab>"));
    rig.tab->findChild<QSpinBox *>(QStringLiteral("ifAccessVlanSpin"))->setValue(20);
    for (const char *name : { "ifShutdownCheck", "ifPortfastCheck", "ifBpduGuardCheck" })
        rig.tab->findChild<QCheckBox *>(QLatin1String(name))->setChecked(true);
    rig.button("ifApplyButton")->click();
    // This is checked without waiting: the label is set during the click, before the reply can be
    // processed.
    QCOMPARE(label(rig, "selectedInterfaceLabel")->text(), QStringLiteral("Applying config to Gi1/4..."));
    QTRY_COMPARE_WITH_TIMEOUT(row(t, 1), QStringLiteral("Gi1/4|P2 (J2)|admin-down|access|20|||No|Yes"), kWaitMs);
    QCOMPARE(lastEdit().value(QStringLiteral("target")).toString(), QStringLiteral("candidate"));
    QCOMPARE(leaves(lastEdit()),
             interfaceLeaves("GigabitEthernet", { "name=1/4", "description=R&D <lab>", "shutdown",
                                                  "switchport/mode/access", "switchport/access/vlan/vlan=20",
                                                  "spanning-tree/portfast", "spanning-tree/bpduguard/enable" }));
    QCOMPARE(commits(), 1);

    // Create VLAN: its id and name, to the candidate, then committed.
    rig.tab->findChild<QSpinBox *>(QStringLiteral("vlanIdSpin"))->setValue(30);
    // The spaces around the name must be trimmed and the ampersand must survive the XML, so the
    // server is to read "Lab & Test".
    rig.edit("vlanNameEdit")->setText(QStringLiteral(" Lab & Test "));
    rig.button("createVlanButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(label(rig, "vlanStatusLabel")->text(), QStringLiteral("VLAN created and committed."),
                              kWaitMs);
    QCOMPARE(lastEdit().value(QStringLiteral("target")).toString(), QStringLiteral("candidate"));
    QCOMPARE(leaves(lastEdit()), (QStringList{ "native/vlan/vlan-list/id=30", "native/vlan/vlan-list/name=Lab & Test" }));
    QCOMPARE(commits(), 2);

    // IGMP snooping off globally, then one VLAN's settings: straight to running.
    rig.tab->findChild<QCheckBox *>(QStringLiteral("igmpGlobalCheck"))->setChecked(false);
    rig.button("igmpGlobalApplyButton")->click();
    QCOMPARE(label(rig, "multicastStatusLabel")->text(), QStringLiteral("IGMP snooping disabled — applying..."));
    // The edit before this one, for the VLAN, carried two leaves. A last edit with exactly one
    // leaf therefore shows that the snooping edit has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(lastEdit().value(QStringLiteral("leaves")).toArray().size(), 1, kWaitMs);
    QCOMPARE(lastEdit().value(QStringLiteral("target")).toString(), QStringLiteral("running"));
    QCOMPARE(leaves(lastEdit()), QStringList{ "native/ip/igmp/snooping@remove" });

    rig.tab->findChild<QSpinBox *>(QStringLiteral("igmpVlanIdSpin"))->setValue(20);
    rig.tab->findChild<QCheckBox *>(QStringLiteral("igmpImmediateLeaveCheck"))->setChecked(true);
    rig.tab->findChild<QSpinBox *>(QStringLiteral("igmpQuerierSpin"))->setValue(60);
    // Counted before the click, so that the wait below ends on the new edit and lastEdit() does
    // not return the global snooping one.
    const int edits = int(rig.receivedOps(QStringLiteral("edit-config")).size());
    rig.button("igmpVlanApplyButton")->click();
    QCOMPARE(label(rig, "multicastStatusLabel")->text(), QStringLiteral("Applying IGMP config for VLAN 20..."));
    QTRY_COMPARE_WITH_TIMEOUT(rig.receivedOps(QStringLiteral("edit-config")).size(), edits + 1, kWaitMs);
    QCOMPARE(lastEdit().value(QStringLiteral("target")).toString(), QStringLiteral("running"));
    const QString vlanConfig = QStringLiteral("native/ip/igmp/snooping/vlan-config/");
    QCOMPARE(leaves(lastEdit()), (QStringList{ vlanConfig + "id=20", vlanConfig + "disabled@remove",
                                               vlanConfig + "immediate-leave", vlanConfig + "querier/interval=60" }));
    // Still the two commits of the interface and VLAN forms: edits sent straight to running are
    // not followed by a commit.
    QCOMPARE(commits(), 2);
}

void TestNetconfPages::compareIsNeverStale()
{
    Rig rig;
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    QVERIFY2(connectAndLoad(rig), qPrintable(rig.log()));
    QLabel *status = label(rig, "configStatusLabel");
    // Matches just the start of the text, since the rest can vary, such as what follows "Retrieved
    // config (". The prefix is captured by reference, which holds because the wait ends before the
    // call returns.
    const auto waitFor = [status](const QString &prefix) {
        return QTest::qWaitFor([status, &prefix] { return status->text().startsWith(prefix); }, kWaitMs);
    };
    const auto getRunning = [&] {
        rig.tab->findChild<QComboBox *>(QStringLiteral("configSourceCombo"))->setCurrentText(QStringLiteral("running"));
        rig.button("getConfigButton")->click();
        return waitFor(QStringLiteral("Retrieved config ("));
    };
    // Compare reads running, then the candidate, and says what it found.
    const auto compare = [&] {
        // The count taken here is the offset for mid() below, which leaves just the requests of
        // this comparison. The status is cleared so that the result of an earlier comparison
        // cannot end the wait.
        const int gets = int(rig.receivedOps(QStringLiteral("get-config")).size());
        status->clear();
        rig.button("compareButton")->click();
        if (!waitFor(QStringLiteral("Compare: ")))
            return QStringLiteral("no comparison: ") + status->text();
        const QList<QJsonObject> sent = rig.receivedOps(QStringLiteral("get-config")).mid(gets);
        // Reusing the running text from getRunning() would save one request and give "1 get-config
        // for the comparison". Returning that as the result lets the caller's QCOMPARE print the
        // reason.
        if (sent.size() != 2)
            return QStringLiteral("%1 get-config for the comparison").arg(sent.size());
        return status->text();
    };
    const QString identical = QStringLiteral("Compare: running and candidate are identical");

    // A description committed after running was read.
    QVERIFY(getRunning());
    rig.text("configEditor")->setPlainText(QStringLiteral(
        "<config><native xmlns=\"http://cisco.com/ns/yang/Cisco-IOS-XE-native\"><interface><GigabitEthernet>"
        "<name>1/8</name><description>edited</description></GigabitEthernet></interface></native></config>"));
    // The id is read before the click so that the wait is tied to this very request. It is read
    // again for the commit, whose message has the same wording with another number.
    QString id = rig.tab->netconfSession()->peekMessageId();
    rig.button("applyEditButton")->click();
    QVERIFY(waitFor(QStringLiteral("RPC %1 completed").arg(id)));
    id = rig.tab->netconfSession()->peekMessageId();
    rig.prompter.answer(QMessageBox::Yes);
    rig.button("commitButton")->click();
    QVERIFY(waitFor(QStringLiteral("RPC %1 completed").arg(id)));
    // Running now holds the new description, as does the candidate. Comparing with the text
    // fetched before the commit would report a difference.
    QCOMPARE(compare(), identical);

    // Running read, then Disconnect: the next session's switch starts anew.
    QVERIFY(getRunning());
    rig.button("disconnectButton")->click();
    QVERIFY2(connectAndLoad(rig), qPrintable(rig.log()));
    QCOMPARE(compare(), identical);

    // Running read, then another switch.
    QVERIFY(getRunning());
    rig.button("disconnectButton")->click();
    NetconfPeer second;
    QVERIFY2(second.start(), qPrintable(second.error()));
    // The other hostname is what tells the two switches apart later, so it has to be set before
    // the tab connects to this peer.
    second.setScenario({ { "hostname", "ie3300-other" } });
    rig.tab->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(second.port());
    rig.edit("usernameEdit")->setText(second.login());
    QVERIFY2(connectAndLoad(rig, &second), qPrintable(rig.log()));
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel()->switchInfo().hostname, QStringLiteral("ie3300-other"), kWaitMs);
    status->clear();
    rig.button("compareButton")->click();
    QVERIFY(waitFor(QStringLiteral("Compare: ")));
    QCOMPARE(status->text(), identical);
    // "Identical" alone would also be reported for two texts kept from the first switch. The
    // hostname shows that the compared text came from the second one.
    QVERIFY(rig.text("configView")->toPlainText().contains(QLatin1String("ie3300-other")));
}

void TestNetconfPages::vlanRefreshAndRemove()
{
    Rig rig;
    QVERIFY2(rig.start({ { "removeEmptiesVlans", true } }), qPrintable(rig.peer.error()));
    QVERIFY2(connectAndLoad(rig), qPrintable(rig.log()));
    QTableWidget *t = table(rig, "vlanTable");
    QCOMPARE(t->rowCount(), 0); // the interface reply's VLAN interfaces are no VLANs
    rig.button("refreshVlansButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(label(rig, "vlanStatusLabel")->text(), QStringLiteral("2 VLANs loaded"), kWaitMs);
    QCOMPARE(row(t, 0), QStringLiteral("10|Mgmt|active"));
    // VLAN 20 has no name, which leaves the middle cell empty and gives the empty brackets in the
    // prompt below.
    QCOMPARE(row(t, 1), QStringLiteral("20||shutdown"));

    selectRows(t, { 1 });
    rig.prompter.answer(QMessageBox::Yes);
    rig.button("removeVlanButton")->click();
    QCOMPARE(rig.prompter.lastCall().text, QStringLiteral("Remove VLAN 20 ()?"));
    QTRY_COMPARE_WITH_TIMEOUT(label(rig, "vlanStatusLabel")->text(), QStringLiteral("VLAN removed and committed."),
                              kWaitMs);
    const QList<QJsonObject> edits = rig.receivedOps(QStringLiteral("edit-config"));
    // The removal is a single edit-config marked as a delete. Nothing before it in this test has
    // sent an edit, so the whole list can be compared.
    QCOMPARE(edits.size(), 1);
    QVERIFY(edits.first().value(QStringLiteral("delete")).toBool());

    // The emptied list comes back as an empty data element and empties the table.
    rig.button("refreshVlansButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(label(rig, "vlanStatusLabel")->text(), QStringLiteral("0 VLANs loaded"), kWaitMs);
    QCOMPARE(t->rowCount(), 0);
}

void TestNetconfPages::multicastRefresh_data()
{
    QTest::addColumn<bool>("snooping");
    QTest::newRow("snooping on") << true;
    QTest::newRow("snooping off") << false;
}

void TestNetconfPages::multicastRefresh()
{
    QFETCH(bool, snooping);
    Rig rig;
    QVERIFY2(rig.start({ { "igmpSnooping", snooping } }), qPrintable(rig.peer.error()));
    rig.useKey();
    rig.connect();
    // Message 4 is the operational request made after connecting. Waiting for it keeps the refresh
    // below from getting in ahead of the requests the tab sends by itself.
    QTRY_VERIFY_WITH_TIMEOUT(rig.receivedAt(QStringLiteral("4")) > 0, kWaitMs);
    auto *global = rig.tab->findChild<QCheckBox *>(QStringLiteral("igmpGlobalCheck"));
    // Starts the box in the opposite state, so the check after the refresh passes only if the
    // reply has set it. With snooping on, it begins unchecked.
    global->setChecked(!snooping);
    rig.button("refreshMulticastButton")->click();
    QLabel *status = label(rig, "multicastStatusLabel");
    QCOMPARE(status->text(), QStringLiteral("Fetching IGMP snooping configuration..."));
    // Without snooping neither answer holds text: both come back without data.
    QTRY_VERIFY_WITH_TIMEOUT(rig.log().contains(snooping ? QStringLiteral("Multicast oper response: ")
                                                         : QStringLiteral("No operational multicast group data")),
                             kWaitMs);
    QCOMPARE(global->isChecked(), snooping);
    QTableWidget *vlanRows = table(rig, "igmpVlanTable");
    QTableWidget *groups = table(rig, "mcastGroupTable");
    if (!snooping) {
        QCOMPARE(status->text(), QStringLiteral("IGMP config loaded — no active multicast groups"));
        QCOMPARE(vlanRows->rowCount(), 0);
        return;
    }
    QCOMPARE(status->text(), QStringLiteral("Loaded 2 VLAN(s), 1 multicast group(s)"));
    // The last cell is either the querier interval with its unit, as in "60s" for VLAN 20, or the
    // word Disabled.
    QCOMPARE(row(vlanRows, 0), QStringLiteral("10|Disabled|Yes|Disabled"));
    QCOMPARE(row(vlanRows, 1), QStringLiteral("20|Enabled|No|60s"));
    QCOMPARE(row(groups, 0), QStringLiteral("239.1.1.1|-|IGMP|"));
    // The click lands in column 2, not on the id, and must still load VLAN 20 into the form: the
    // row decides, not the cell.
    emit vlanRows->cellClicked(1, 2);
    QCOMPARE(rig.tab->findChild<QSpinBox *>(QStringLiteral("igmpVlanIdSpin"))->value(), 20);
}

void TestNetconfPages::compareAgainstNetconfd()
{
    // Checked before the Rig is built, so a machine that cannot provide the account starts no
    // server. QSKIP leaves the function at once.
    if (!NetconfPeer::canUseThrowawayAccount())
        QSKIP(qPrintable(NetconfPeer::skipReason()));
    Rig rig(NetconfPeer::Server::Netconfd);
    QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
    rig.useKey();
    rig.connect();
    // The requests after the hello have had their answers.
    QVERIFY2(QTest::qWaitFor([&rig] {
        return rig.log().contains(QLatin1String("message-id=\"4\""))
            && rig.log().count(QLatin1String("[RECV]")) >= 5;
    }, kWaitMs), qPrintable(rig.log() + rig.peer.log()));
    QLabel *status = label(rig, "configStatusLabel");
    const auto waitFor = [status](const QString &prefix) {
        return QTest::qWaitFor([status, &prefix] { return status->text().startsWith(prefix); }, kWaitMs);
    };

    // The description goes into the XML as it stands, so callers pass text that is already
    // escaped, such as "&amp;". Waiting on the id read just before the click keeps the second edit
    // from being satisfied by the message of the first.
    const auto edit = [&rig, &waitFor, status](const char *description) {
        rig.text("configEditor")->setPlainText(QStringLiteral(
            "<config xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\"><interfaces xmlns=\"urn:ietf:"
            "params:xml:ns:yang:ietf-interfaces\"><interface><name>eth0</name><description>%1"
            "</description></interface></interfaces></config>").arg(QLatin1String(description)));
        const QString id = rig.tab->netconfSession()->peekMessageId();
        rig.button("applyEditButton")->click();
        return waitFor(QStringLiteral("RPC %1 completed").arg(id));
    };
    // A committed description, then running is retrieved and the candidate edited again.
    QVERIFY2(edit("lab"), qPrintable(status->text() + rig.log()));
    QString id = rig.tab->netconfSession()->peekMessageId();
    rig.prompter.answer(QMessageBox::Yes);
    rig.button("commitButton")->click();
    QVERIFY2(waitFor(QStringLiteral("RPC %1 completed").arg(id)), qPrintable(status->text()));
    rig.tab->findChild<QComboBox *>(QStringLiteral("configSourceCombo"))->setCurrentText(QStringLiteral("running"));
    rig.button("getConfigButton")->click();
    QVERIFY2(waitFor(QStringLiteral("Retrieved config (")), qPrintable(status->text()));
    // This edit is not committed, so the candidate now differs from running in the description and
    // nothing else.
    QVERIFY2(edit("compare &amp; see"), qPrintable(status->text() + rig.log()));

    rig.button("compareButton")->click();
    QVERIFY2(waitFor(QStringLiteral("Compare: ")), qPrintable(status->text()));
    QStringList changed;
    // Unchanged lines start with two spaces and are skipped. simplified() then shrinks the
    // indentation between the marker and the element to one space, so the expected lines do not
    // depend on the depth of nesting.
    for (const QString &line : rig.text("configView")->toPlainText().split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1String("  ")))
            changed << line.simplified();
    // The minus line is from running, which holds the committed "lab"; the plus line is from the
    // candidate. One changed leaf thus counts as two differing lines in the status.
    QCOMPARE(changed, (QStringList{ "- <description>lab</description>",
                                    "+ <description>compare &amp; see</description>" }));
    QCOMPARE(status->text(), QStringLiteral("Compare: 2 line(s) differ"));

    id = rig.tab->netconfSession()->peekMessageId();
    // Discarding sets the candidate back to running, so the same comparison must now find no
    // difference. Its reply is awaited first, or the comparison could be started too early.
    rig.button("discardButton")->click();
    QVERIFY2(waitFor(QStringLiteral("RPC %1 completed").arg(id)), qPrintable(status->text()));
    rig.button("compareButton")->click();
    QVERIFY2(waitFor(QStringLiteral("Compare: ")), qPrintable(status->text()));
    QCOMPARE(status->text(), QStringLiteral("Compare: running and candidate are identical"));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class. Without it the meta-object code would be missing at link time.
KESTRUNE_TEST_MAIN(TestNetconfPages)
#include "tst_netconfpages.moc"
