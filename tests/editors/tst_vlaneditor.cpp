// The VLAN editor dialog without a switch: its example data, Create, Delete, the port lists,
// the field check and the offline branches, with every box answered by the prompter.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include "vlanexample.h"

#include "console/serialmanager.h"
#include "editors/vlanconfig.h"
#include "editors/vlaneditordialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {

using probe::child;

// Item order is kept, so comparing the result checks the order of a port list as well as its
// contents.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Reads column c from the top row down. Each cell must hold an item, even an empty one, because
// item() gives null for a cell without one.
QStringList column(const QTableWidget *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, c)->text();
    return out;
}

// Replaces the selection instead of adding to it, so the next button press acts on exactly these
// ports. Names match whole: Gi1/3 would not pick a longer name that starts the same.
void selectPorts(QListWidget *list, const QStringList &ports)
{
    list->clearSelection();
    for (const QString &p : ports) {
        const QList<QListWidgetItem *> items = list->findItems(p, Qt::MatchExactly);
        // On failure QCOMPARE returns from this helper, so first() is never called on an empty
        // list. The calling test is marked failed but runs on.
        QCOMPARE(items.size(), 1);
        items.first()->setSelected(true);
    }
}

// The dialog with its widgets at hand.
struct Editor
{
    // Members are built in the order declared: the link before the dialog that gets its address,
    // and the dialog before the widget pointers looked up in it. Destruction runs the other way,
    // so the link outlives the dialog. Keep this order.
    SerialManager closedLink;   // never opened: the dialog is not connected
    VlanEditorDialog dialog{ &closedLink };
    QLabel *status = child<QLabel>(dialog, "statusLabel");
    QTableWidget *table = child<QTableWidget>(dialog, "vlanTable");
    QSpinBox *id = child<QSpinBox>(dialog, "vlanIdSpin");
    QLineEdit *name = child<QLineEdit>(dialog, "vlanNameEdit");
    QListWidget *available = child<QListWidget>(dialog, "availablePortsList");
    QListWidget *members = child<QListWidget>(dialog, "memberPortsList");
    QTextEdit *preview = child<QTextEdit>(dialog, "configPreview");

    // The tests look at boxes and widgets right after this returns, so any answer a button needs
    // has to be set on the prompter beforehand.
    void click(const char *button) { child<QPushButton>(dialog, button)->click(); }
    // Overwrites the preview as it reads it, so a test that expects an untouched preview must not
    // call this first. Comparing two results shows whether the dialog's VLAN data changed, beyond
    // what the table displays.
    QString generated()
    {
        click("generateButton");
        return preview->toPlainText();
    }
};

} // namespace

// Each slot builds its own prompter and Editor, so no edit carries over from one test to the next
// and every test starts from the example data.
class TestVlanEditor : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheExampleData();
    // Qt Test pairs this with createChecksIdAndName by the _data suffix and runs that slot once
    // per row, so the two names must change together.
    void createChecksIdAndName_data();
    void createChecksIdAndName();
    void createAtTheTopOfTheRange();
    void deleteRules();
    void deletingTheCurrentVlanMovesThePortLists();
    void portInTwoVlansGivesTwoBlocks();
    void removePortAndEmptySelections();
    void offlineActions();
    void typedLinesAreChecked();
};

void TestVlanEditor::opensOnTheExampleData()
{
    ScriptedPrompter prompter;
    Editor e;
    QCOMPARE(e.dialog.windowTitle(), QStringLiteral("VLAN Editor"));
    QCOMPARE(e.status->text(), QStringLiteral("Configure VLANs and port assignments"));
    QCOMPARE(column(e.table, 0), QStringList({ "1", "10", "20", "30", "99", "100" }));
    QCOMPARE(column(e.table, 1),
             QStringList({ "default", "Management", "Data", "Voice", "Native", "Servers" }));
    QCOMPARE(column(e.table, 2), QStringList(6, QStringLiteral("active")));
    QCOMPARE(column(e.table, 3),
             QStringList({ "Gi1/3, Gi1/4, Gi1/6", "Gi1/7", "Gi2/1, Gi2/2, Gi2/3", "", "", "Gi2/5, Gi2/6" }));
    QCOMPARE(e.table->currentRow(), 0);
    QCOMPARE(e.table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(texts(e.members), QStringList({ "Gi1/3", "Gi1/4", "Gi1/6" }));
    // The expected list comes from availablePorts() itself, so this checks that the dialog shows
    // that function's result for VLAN 1, not that the function is right.
    QCOMPARE(texts(e.available), availablePorts(exampleVlans().first()));
    // 100 is already in the table, so pressing Create straight away meets the duplicate check,
    // which the first data row below relies on.
    QCOMPARE(e.id->value(), 100);

    auto *trunkPort = child<QComboBox>(e.dialog, "trunkPortCombo");
    QCOMPARE(trunkPort->count(), 26);
    QCOMPARE(trunkPort->currentText(), QStringLiteral("Gi1/3"));
    QCOMPARE(child<QComboBox>(e.dialog, "trunkModeCombo")->currentText(), QStringLiteral("Trunk"));
    QCOMPARE(child<QLineEdit>(e.dialog, "allowedVlansEdit")->text(), QStringLiteral("all"));
    QCOMPARE(child<QSpinBox>(e.dialog, "nativeVlanSpin")->value(), 1);
    // Compared as text because the spin box shows a word here in place of a number.
    QCOMPARE(child<QSpinBox>(e.dialog, "voiceVlanSpin")->text(), QStringLiteral("None"));
    QVERIFY(e.preview->toPlainText().isEmpty());
    QVERIFY(prompter.calls().isEmpty());
}

void TestVlanEditor::createChecksIdAndName_data()
{
    // The column names and types must match the QFETCH lines in the test, which look them up by
    // name.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");       // title of the warning, empty for none
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("stored");    // name of the new row, empty when none is made
    QTest::newRow("fresh dialog: 100 exists") << 100 << "" << "VLAN Exists"
                                              << "VLAN 100 already exists." << "";
    // Three blanks trim to nothing, so the name is built from the id: 101 gives VLAN101.
    QTest::newRow("blank name gets VLAN<id>") << 101 << "   " << "" << "" << "VLAN101";
    QTest::newRow("name trimmed, capitals kept") << 300 << "  Cameras-East " << "" << ""
                                                 << "Cameras-East";
    // A carriage return ends a line on a console, so the part after it would stand as a command of
    // its own.
    QTest::newRow("carriage return refused") << 400 << "Ops\rshutdown" << "Invalid Input"
                                             << "Name contains a line break or control character."
                                             << "";
    // IOS would take the first word as the name and reject the rest of the line.
    QTest::newRow("blank inside refused") << 401 << "Cameras East" << "Invalid Input"
                                          << "Name contains a blank." << "";
    QTest::newRow("accent refused") << 402 << "Z\u00fcrich" << "Invalid Input"
                                    << "Name contains a character outside printable ASCII." << "";
}

void TestVlanEditor::createChecksIdAndName()
{
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, boxText);
    QFETCH(QString, stored);
    ScriptedPrompter prompter;
    Editor e;
    // Taken before any input, to compare with after a refused Create.
    const QString before = e.generated();
    e.id->setValue(id);
    e.name->setText(typed);
    e.click("createButton");

    QCOMPARE(prompter.calls().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(prompter.lastCall().title, box);
        QCOMPARE(prompter.lastCall().text, boxText);
    }
    // A refused entry must leave everything as it was: rows, generated text, status and both input
    // fields.
    if (stored.isEmpty()) {
        QCOMPARE(e.table->rowCount(), 6);
        QCOMPARE(e.generated(), before);
        QCOMPARE(e.name->text(), typed);   // kept for correcting
        QCOMPARE(e.id->value(), id);
        QCOMPARE(e.status->text(), QStringLiteral("Configure VLANs and port assignments"));
        return;
    }
    QCOMPARE(e.table->rowCount(), 7);
    QCOMPARE(e.table->item(6, 0)->text(), QString::number(id));
    QCOMPARE(e.table->item(6, 1)->text(), stored);
    QCOMPARE(e.table->item(6, 2)->text(), QStringLiteral("active"));
    QCOMPARE(e.table->item(6, 3)->text(), QString());
    QCOMPARE(e.status->text(), QStringLiteral("Created VLAN %1").arg(id));
    QVERIFY(e.name->text().isEmpty());
    // The id moves on to the next number, so 101 leaves 102 ready for another Create.
    QCOMPARE(e.id->value(), id + 1);
    // For the blank-name row this looks for "vlan 101", " name VLAN101" and "!" on three lines
    // running.
    QVERIFY(e.generated().contains(QStringLiteral("vlan %1\n name %2\n!\n").arg(id).arg(stored)));
    // Creating changes neither the current VLAN nor its lists.
    QCOMPARE(e.table->currentRow(), 0);
    QCOMPARE(texts(e.members), QStringList({ "Gi1/3", "Gi1/4", "Gi1/6" }));
}

// 4094 is the highest usable VLAN id, so the step to the next id has nowhere to go. The field
// stays at 4094 and a second Create runs into the VLAN just made.
void TestVlanEditor::createAtTheTopOfTheRange()
{
    ScriptedPrompter prompter;
    Editor e;
    e.id->setValue(4094);
    e.click("createButton");
    QCOMPARE(e.table->item(6, 1)->text(), QStringLiteral("VLAN4094"));
    QCOMPARE(e.id->value(), 4094);
    e.click("createButton");   // the same id again
    QCOMPARE(prompter.lastCall().title, QStringLiteral("VLAN Exists"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("VLAN 4094 already exists."));
    QCOMPARE(e.table->rowCount(), 7);
}

void TestVlanEditor::deleteRules()
{
    ScriptedPrompter prompter;
    Editor e;
    e.click("deleteButton");   // row 0 is VLAN 1
    // One call in all: VLAN 1 is refused outright, without the yes or no question first.
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Cannot Delete"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Cannot delete the default VLAN 1."));
    QCOMPARE(e.table->rowCount(), 6);

    e.table->setCurrentCell(4, 1);   // VLAN 99
    prompter.answer(QMessageBox::No);
    e.click("deleteButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Question);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Delete VLAN"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Delete VLAN 99?"));
    QCOMPARE(prompter.lastCall().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(e.table->rowCount(), 6);

    // Answering No left row 4 current, so the same VLAN is asked about again without selecting it
    // anew.
    prompter.answer(QMessageBox::Yes);
    e.click("deleteButton");
    QCOMPARE(column(e.table, 0), QStringList({ "1", "10", "20", "30", "100" }));
    QCOMPARE(e.status->text(), QStringLiteral("Deleted VLAN 99"));
    const QString config = e.generated();
    // This also rules out a leftover "switchport access vlan 99". A deleted VLAN is simply absent
    // from the text, and no command to remove it is written.
    QVERIFY(!config.contains(QStringLiteral("vlan 99")));
    QVERIFY(!config.contains(QStringLiteral("no vlan")));
}

// Which row becomes current after the deletion is left open: the test reads it from the table and
// expects the lists to match whatever VLAN is there.
void TestVlanEditor::deletingTheCurrentVlanMovesThePortLists()
{
    ScriptedPrompter prompter;
    Editor e;
    e.table->setCurrentCell(2, 0);   // VLAN 20
    QCOMPARE(texts(e.members), QStringList({ "Gi2/1", "Gi2/2", "Gi2/3" }));
    prompter.answer(QMessageBox::Yes);
    e.click("deleteButton");
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Delete VLAN 20?"));

    const int row = e.table->currentRow();
    // currentRow() is -1 when there is no current cell, and item() would then give null on the
    // next line.
    QVERIFY(row >= 0);
    const int shownId = e.table->item(row, 0)->text().toInt();
    QVERIFY(shownId != 20);
    const QList<VlanInfo> examples = exampleVlans();
    // The remaining VLANs are still as in the examples, so the id is found there. The reference
    // points into examples, which must stay alive and unchanged while it is used.
    const VlanInfo &now = examples.at(indexOfVlan(examples, shownId));
    QCOMPARE(texts(e.members), now.ports);
    QCOMPARE(texts(e.available), availablePorts(now));
    // >>> now acts on the VLAN shown, not on the deleted one.
    selectPorts(e.available, { "Te1/2" });
    e.click("assignButton");
    // Te1/2 belongs to no example VLAN, so it can be assigned whichever one is shown, and it goes
    // to the end of the members.
    QCOMPARE(texts(e.members), now.ports + QStringList{ "Te1/2" });
    QVERIFY(e.table->item(row, 3)->text().endsWith(QStringLiteral("Te1/2")));
}

// Assigning a port does not take it away from another VLAN. Only the current VLAN's lists and row
// change, and the generated text then names the port once for each VLAN.
void TestVlanEditor::portInTwoVlansGivesTwoBlocks()
{
    ScriptedPrompter prompter;
    Editor e;
    e.table->setCurrentCell(5, 3);   // VLAN 100
    selectPorts(e.available, { "Gi1/3", "Te1/1" });   // Gi1/3 is VLAN 1's as well
    e.click("assignButton");
    QCOMPARE(texts(e.members), QStringList({ "Gi2/5", "Gi2/6", "Gi1/3", "Te1/1" }));
    QVERIFY(!texts(e.available).contains(QStringLiteral("Gi1/3")));
    QCOMPARE(e.table->item(5, 3)->text(), QStringLiteral("Gi2/5, Gi2/6, Gi1/3, Te1/1"));
    QCOMPARE(e.table->item(0, 3)->text(), QStringLiteral("Gi1/3, Gi1/4, Gi1/6"));

    const QString config = e.generated();
    const QString inVlan1 = QStringLiteral("interface Gi1/3\n switchport mode access\n switchport access vlan 1\n");
    const QString inVlan100 = QStringLiteral("interface Gi1/3\n switchport mode access\n switchport access vlan 100\n");
    // The line break in the search text keeps longer port names with the same beginning out of the
    // count.
    QCOMPARE(config.count(QStringLiteral("interface Gi1/3\n")), 2);
    // Has to be checked first: if this block were missing, indexOf would give -1 and the order
    // check below would pass with any VLAN 100 block.
    QVERIFY(config.indexOf(inVlan1) >= 0);
    // On a switch the later access line replaces the earlier one, so the order of the blocks
    // decides where the port ends up.
    QVERIFY(config.indexOf(inVlan100) > config.indexOf(inVlan1));   // vlans order: 100 comes last
    QVERIFY(config.endsWith(QStringLiteral("interface Te1/1\n switchport mode access\n"
                                           " switchport access vlan 100\n no shutdown\n!\nend\n")));
}

void TestVlanEditor::removePortAndEmptySelections()
{
    ScriptedPrompter prompter;
    Editor e;
    const QString before = e.generated();
    e.available->clearSelection();
    e.click("assignButton");
    e.members->clearSelection();
    e.click("removeButton");
    // With nothing selected, both buttons leave the VLAN data alone, and the last check of this
    // test shows that no box comes up either.
    QCOMPARE(e.generated(), before);

    selectPorts(e.members, { "Gi1/3", "Gi1/6" });
    e.click("removeButton");
    QCOMPARE(texts(e.members), QStringList({ "Gi1/4" }));
    QCOMPARE(e.table->item(0, 3)->text(), QStringLiteral("Gi1/4"));
    // Removed ports return to their place in port order, not to the end. Gi1/4 is missing between
    // them because it is still a member.
    QCOMPARE(texts(e.available).mid(0, 3), QStringList({ "Gi1/3", "Gi1/5", "Gi1/6" }));
    QVERIFY(!e.generated().contains(QStringLiteral("interface Gi1/3\n")));
    QVERIFY(prompter.calls().isEmpty());
}

void TestVlanEditor::offlineActions()
{
    ScriptedPrompter prompter;
    Editor e;
    e.click("refreshButton");
    QCOMPARE(e.status->text(), QStringLiteral("Not connected - showing demo data"));

    prompter.answer(QMessageBox::No);
    e.click("applyButton");
    // After No there is just the question, and no list of commands follows.
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Question);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Apply VLAN Configuration"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Apply the VLAN configuration to the switch?"));

    prompter.answer(QMessageBox::Yes);
    e.click("applyButton");
    // One question from before, then a second question and the box with the commands.
    QCOMPARE(prompter.calls().size(), 3);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Information);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Configuration"));
    // Equals the stored example text only because nothing in this dialog has been edited. A Create
    // or Delete earlier in this test would break the comparison.
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("Commands that would be sent:\n\n") + vlanexample::configText());
    QCOMPARE(e.status->text(), QStringLiteral("Not connected - showing demo data"));
    QVERIFY(e.preview->toPlainText().isEmpty());   // Apply leaves the preview alone

    // The trunk status is set offline too, with nothing shown.
    child<QComboBox>(e.dialog, "trunkPortCombo")->setCurrentText(QStringLiteral("Te1/2"));
    e.click("applyTrunkButton");
    QCOMPARE(e.status->text(), QStringLiteral("Configured trunk on Te1/2"));
    QCOMPARE(prompter.calls().size(), 3);

    // A dialog given no link at all is offline as well.
    VlanEditorDialog unlinked(nullptr);
    child<QPushButton>(unlinked, "refreshButton")->click();
    QCOMPARE(child<QLabel>(unlinked, "statusLabel")->text(),
             QStringLiteral("Not connected - showing demo data"));
}

void TestVlanEditor::typedLinesAreChecked()
{
    ScriptedPrompter prompter;
    Editor e;
    auto *allowed = child<QLineEdit>(e.dialog, "allowedVlansEdit");
    allowed->setText(QStringLiteral("1-10\rshutdown"));
    e.click("applyTrunkButton");
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("Allowed VLANs contains a line break or control character."));
    // The status still has its opening text, so the refusal came before the trunk was reported as
    // configured.
    QCOMPARE(e.status->text(), QStringLiteral("Configure VLANs and port assignments"));

    // In access mode the field goes into no line, so it is not in the way.
    child<QComboBox>(e.dialog, "trunkModeCombo")->setCurrentText(QStringLiteral("Access"));
    e.click("applyTrunkButton");
    // The carriage return is still in the field, yet the count stays at the one box from trunk
    // mode.
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(e.status->text(), QStringLiteral("Configured trunk on Gi1/3"));
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
KESTRUNE_TEST_MAIN(TestVlanEditor)
#include "tst_vlaneditor.moc"
