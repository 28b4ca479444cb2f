// The ACL editor without a switch: the opening table, creating and deleting ACLs, the rule
// form in and out, moves, the preview, and the offline Apply and Refresh.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "editors/acleditordialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

using Kind = ScriptedPrompter::Kind;

namespace {

// Drives an AclEditorDialog through its controls, as a user would, and reads the outcome from the
// ACL list, the rule table, the form and the preview. The helpers look their widgets up on each
// call and return cell or item texts, so whole columns can be compared as string lists. Slots
// share no dialog: each builds its own and starts from the same example ACLs. Where a click opens
// a question, the answer is given to ScriptedPrompter before the click.
QStringList aclNames(QWidget *dialog)
{
    QStringList names;
    auto *list = probe::child<QListWidget>(dialog, "aclList");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// An empty string stands for no current item, as in an emptied list.
QString currentName(QWidget *dialog)
{
    const QListWidgetItem *item = probe::child<QListWidget>(dialog, "aclList")->currentItem();
    return item ? item->text() : QString();
}

// The table belongs to the dialog, so the pointer must not outlive it.
QTableWidget *rules(QWidget *dialog)
{
    return probe::child<QTableWidget>(dialog, "entryTable");
}

// Occurrence counts from 0 among items with the same text. Because of the &&, seen grows only on a
// name match: with WEB-SERVER at rows 2 and 3, occurrence 1 skips row 2 and selects row 3. If
// nothing matches, the selection silently stays as it was.
void selectAcl(QWidget *dialog, const QString &name, int occurrence = 0)
{
    auto *list = probe::child<QListWidget>(dialog, "aclList");
    for (int i = 0, seen = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name && seen++ == occurrence)
            list->setCurrentRow(i);
}

// The Dst Port cells, which tell the example rules of one list apart.
QStringList destinationPorts(QWidget *dialog)
{
    return probe::columnTexts(rules(dialog), 6);
}

QStringList sequences(QWidget *dialog)
{
    // The numbers come back as text in table order, so a comparison checks the sorting too.
    return probe::columnTexts(rules(dialog), 0);
}

} // namespace

// The slots lean on the example data: BLOCK-TELNET holds rules 10 and 20, and MGMT-ACCESS holds
// 10, 20, 30 and 100. Changing the examples means changing the expected lists throughout.
class TestAclEditor : public QObject
{
    Q_OBJECT

private slots:
    void openingTableCellByCell();
    void createOverAnExistingName();
    void createAnswers_data();
    void createAnswers();
    void addRuleFromTheForm_data();
    void addRuleFromTheForm();
    void sequence15LandsBetween();
    void protocolGatesThePortFields();
    void editThenAddRestoresTheRule();
    void movesAndDeletes();
    void previewAndOfflineApply();
    void actionsWithoutAnAcl();
    void offlineRefreshRestoresTheExamples();
};

void TestAclEditor::openingTableCellByCell()
{
    AclEditorDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ACL Editor"));
    QCOMPARE(aclNames(&dialog), (QStringList{"BLOCK-TELNET", "MGMT-ACCESS", "WEB-SERVER"}));
    // The first ACL is current without any selection, which is why several slots below use
    // BLOCK-TELNET without selecting it.
    QCOMPARE(currentName(&dialog), QStringLiteral("BLOCK-TELNET"));
    QTableWidget *table = rules(&dialog);
    QCOMPARE(table->rowCount(), 2);
    // The cells are sequence, action, protocol, source, destination, source port, destination port
    // and log mark. An address and its wildcard share one cell, as do an operator and its port.
    QCOMPARE(probe::rowTexts(table, 0),
             (QStringList{"10", "deny", "tcp", "any", "any", "", "eq 23", "\u2713"}));
    QCOMPARE(probe::rowTexts(table, 1),
             (QStringList{"20", "permit", "ip", "any", "any", "", "", ""}));
    // The action's text colour carries meaning: red for deny, green for permit.
    QCOMPARE(table->item(0, 1)->foreground().color(), QColor(255, 0, 0));
    QCOMPARE(table->item(1, 1)->foreground().color(), QColor(0, 255, 0));

    selectAcl(&dialog, QStringLiteral("WEB-SERVER"));
    QCOMPARE(probe::rowTexts(rules(&dialog), 0),
             (QStringList{"10", "permit", "tcp", "any", "10.0.0.100 0.0.0.0", "", "eq 80", ""}));

    // The form at its defaults, the binding at its first choices, no preview yet.
    QCOMPARE(probe::child<QSpinBox>(&dialog, "sequenceSpin")->value(), 10);
    QCOMPARE(probe::child<QComboBox>(&dialog, "protocolCombo")->currentText(), QStringLiteral("ip"));
    // Disabled because the form starts at protocol ip, which takes no ports.
    QVERIFY(!probe::child<QLineEdit>(&dialog, "destinationPortEdit")->isEnabled());
    QCOMPARE(probe::child<QComboBox>(&dialog, "interfaceCombo")->currentText(),
             QStringLiteral("GigabitEthernet1/3"));
    QCOMPARE(probe::child<QComboBox>(&dialog, "directionCombo")->currentText(), QStringLiteral("in"));
    QVERIFY(probe::child<QTextEdit>(&dialog, "previewEdit")->toPlainText().isEmpty());
}

void TestAclEditor::createOverAnExistingName()
{
    AclEditorDialog dialog(nullptr);
    ScriptedPrompter prompter;
    // Upper-casing and turning the blank into a hyphen make this WEB-SERVER, which collides with
    // an example ACL.
    prompter.answerText(QStringLiteral("web server"));
    probe::click(&dialog, QStringLiteral("New"));
    // Taken as a copy, so the checks below keep looking at this question whatever is recorded
    // later.
    const ScriptedPrompter::Call ask = prompter.lastCall();
    QCOMPARE(ask.kind, Kind::Text);
    QCOMPARE(ask.title, QStringLiteral("Create ACL"));
    QCOMPARE(ask.text, QStringLiteral("ACL Name (no spaces):"));
    QCOMPARE(ask.value, QString());

    // The list gains a second item, but rules are kept by name: both items now lead to the same,
    // emptied rule set.
    QCOMPARE(aclNames(&dialog),
             (QStringList{"BLOCK-TELNET", "MGMT-ACCESS", "WEB-SERVER", "WEB-SERVER"}));
    QCOMPARE(probe::child<QListWidget>(&dialog, "aclList")->currentRow(), 3);
    QCOMPARE(rules(&dialog)->rowCount(), 0);
    selectAcl(&dialog, QStringLiteral("WEB-SERVER"), 0);   // the older item: its rules are gone
    QCOMPARE(rules(&dialog)->rowCount(), 0);

    // Deleting one removes the name; the other item stays and shows nothing.
    prompter.answer(QMessageBox::Yes);
    // Found by object name, since a button text need not be unique in the dialog.
    probe::child<QAbstractButton>(&dialog, "deleteAclButton")->click();
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Delete ACL"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Delete ACL 'WEB-SERVER'?"));
    QCOMPARE(aclNames(&dialog), (QStringList{"BLOCK-TELNET", "MGMT-ACCESS", "WEB-SERVER"}));
    // The remaining item has no stored rules behind its name; selecting it must give an empty
    // table, not the rules of the ACL shown before.
    selectAcl(&dialog, QStringLiteral("WEB-SERVER"));
    QCOMPARE(rules(&dialog)->rowCount(), 0);
    // Adding a rule through it stores the name again.
    probe::click(&dialog, QStringLiteral("Add Rule"));
    // This is the untouched form: 10, permit and ip, with the empty addresses stored as "any".
    QCOMPARE(probe::rowTexts(rules(&dialog), 0),
             (QStringList{"10", "permit", "ip", "any", "any", "", "", ""}));

    // Answering No must leave both the item and its new rule in place.
    prompter.answer(QMessageBox::No);
    probe::child<QAbstractButton>(&dialog, "deleteAclButton")->click();
    QCOMPARE(aclNames(&dialog).size(), 3);
    QCOMPARE(rules(&dialog)->rowCount(), 1);
}

void TestAclEditor::createAnswers_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("created");   // empty: nothing created
    QTest::addColumn<QString>("warning");
    // The answer is not trimmed: the leading blank turns into a hyphen like the inner one.
    QTest::newRow("leading blank") << true << " acl 1" << "-ACL-1" << "";
    // An answer of blanks only is not an empty one; each blank becomes a hyphen.
    QTest::newRow("two blanks") << true << "  " << "--" << "";
    // Accepting an empty answer ends like cancelling: no ACL and no warning.
    QTest::newRow("empty answer") << true << "" << "" << "";
    QTest::newRow("cancelled") << false << "mine" << "" << "";
    // The message names the field by the question's label, "ACL Name (no spaces):", without its
    // colon.
    QTest::newRow("carriage return")
        << true << "ops\rend" << ""
        << "ACL Name (no spaces) contains a line break or control character.";
    QTest::newRow("question mark") << true << "ops?" << ""
                                   << "ACL Name (no spaces) contains a \"?\".";
    QTest::newRow("accented letter") << true << "caf\u00e9" << ""
                                     << "ACL Name (no spaces) contains a character outside "
                                        "printable ASCII.";
}

void TestAclEditor::createAnswers()
{
    QFETCH(bool, accepted);
    QFETCH(QString, answer);
    QFETCH(QString, created);
    QFETCH(QString, warning);
    AclEditorDialog dialog(nullptr);
    ScriptedPrompter prompter;
    // The cancelled row carries the text "mine" only to show that it creates nothing.
    if (accepted)
        prompter.answerText(answer);
    else
        prompter.answerCancel();
    probe::click(&dialog, QStringLiteral("New"));

    QStringList names{"BLOCK-TELNET", "MGMT-ACCESS", "WEB-SERVER"};
    if (!created.isEmpty())
        names << created;
    QCOMPARE(aclNames(&dialog), names);
    // A created ACL becomes current; otherwise the selection stays on the first one.
    QCOMPARE(currentName(&dialog), created.isEmpty() ? QStringLiteral("BLOCK-TELNET") : created);
    // The name question is one call and a warning the second. "ops?" therefore gives two, which
    // also shows that the question is not asked again after a refusal.
    QCOMPARE(prompter.calls().size(), warning.isEmpty() ? 1 : 2);
    if (!warning.isEmpty()) {
        QCOMPARE(prompter.lastCall().kind, Kind::Warning);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
        QCOMPARE(prompter.lastCall().text, warning);
    }
}

void TestAclEditor::addRuleFromTheForm_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("row");
    // The slot puts the same operator and port into the source and the destination fields, so "eq
    // 8080" is expected in both port cells.
    QTest::newRow("empty addresses give any")
        << "tcp" << "" << "" << "eq" << "8080"
        << QStringList{"50", "deny", "tcp", "any", "any", "eq 8080", "eq 8080", "\u2713"};
    // A port cell needs both parts: "eq" alone leaves it empty, as does "22" alone in the next
    // row. The wildcard is joined to the source address with a blank.
    QTest::newRow("operator without port")
        << "udp" << "10.1.1.0" << "any" << "eq" << ""
        << QStringList{"50", "deny", "udp", "10.1.1.0 0.0.0.255", "any", "", "", "\u2713"};
    QTest::newRow("port without operator")
        << "tcp" << "any" << "10.0.0.9" << "" << "22"
        << QStringList{"50", "deny", "tcp", "any 0.0.0.255", "10.0.0.9", "", "", "\u2713"};
}

void TestAclEditor::addRuleFromTheForm()
{
    QFETCH(QString, protocol);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, op);
    QFETCH(QString, port);
    QFETCH(QStringList, row);
    AclEditorDialog dialog(nullptr);
    probe::child<QSpinBox>(&dialog, "sequenceSpin")->setValue(50);
    probe::child<QComboBox>(&dialog, "actionCombo")->setCurrentText(QStringLiteral("deny"));
    // The protocol is chosen before the ports, as a user must, because the port fields are
    // disabled under the default ip.
    probe::child<QComboBox>(&dialog, "protocolCombo")->setCurrentText(protocol);
    probe::child<QCheckBox>(&dialog, "logCheck")->setChecked(true);
    probe::child<QLineEdit>(&dialog, "sourceEdit")->setText(source);
    // Only rows with a source get the wildcard 0.0.0.255. For the row without one, the destination
    // wildcard is set to empty, which leaves both addresses bare.
    probe::child<QLineEdit>(&dialog, source.isEmpty() ? "destinationWildcardEdit" : "sourceWildcardEdit")
        ->setText(source.isEmpty() ? QString() : QStringLiteral("0.0.0.255"));
    probe::child<QLineEdit>(&dialog, "destinationEdit")->setText(destination);
    for (const char *name : {"sourceOperatorCombo", "destinationOperatorCombo"})
        probe::child<QComboBox>(&dialog, name)->setCurrentText(op);
    for (const char *name : {"sourcePortEdit", "destinationPortEdit"})
        probe::child<QLineEdit>(&dialog, name)->setText(port);
    probe::click(&dialog, QStringLiteral("Add Rule"));

    // BLOCK-TELNET holds 10 and 20; 50 goes last.
    QCOMPARE(rules(&dialog)->rowCount(), 3);
    // Row 2 is the third row, after the two example rules.
    QCOMPARE(probe::rowTexts(rules(&dialog), 2), row);
    // The form is reset, with the next number offered.
    QCOMPARE(probe::child<QSpinBox>(&dialog, "sequenceSpin")->value(), 60);
    QCOMPARE(probe::child<QComboBox>(&dialog, "protocolCombo")->currentText(), QStringLiteral("ip"));
    QCOMPARE(probe::child<QLineEdit>(&dialog, "sourceEdit")->text(), QString());
    QVERIFY(!probe::child<QCheckBox>(&dialog, "logCheck")->isChecked());
}

void TestAclEditor::sequence15LandsBetween()
{
    AclEditorDialog dialog(nullptr);
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    probe::child<QSpinBox>(&dialog, "sequenceSpin")->setValue(15);
    probe::click(&dialog, QStringLiteral("Add Rule"));
    // The new rule is placed by its number, not appended: 15 goes between 10 and 20.
    QCOMPARE(sequences(&dialog), (QStringList{"10", "15", "20", "30", "100"}));
    // The next number follows the rule just added (15 + 10 = 25), not the highest one in the list,
    // 100.
    QCOMPARE(probe::child<QSpinBox>(&dialog, "sequenceSpin")->value(), 25);

    // A second 10 is kept beside the first, and the preview lists both.
    probe::child<QSpinBox>(&dialog, "sequenceSpin")->setValue(10);
    probe::click(&dialog, QStringLiteral("Add Rule"));
    QCOMPARE(sequences(&dialog), (QStringList{"10", "10", "15", "20", "30", "100"}));
    probe::click(&dialog, QStringLiteral("Generate Config"));
    // The line feed in front and the blank behind pin the match to a whole sequence number, so the
    // line starting with " 100 " is not counted.
    QCOMPARE(probe::child<QTextEdit>(&dialog, "previewEdit")->toPlainText().count(QLatin1String("\n 10 ")), 2);
}

void TestAclEditor::protocolGatesThePortFields()
{
    AclEditorDialog dialog(nullptr);
    // One source control and one destination control are watched, so the gating is checked on both
    // sides.
    auto *protocol = probe::child<QComboBox>(&dialog, "protocolCombo");
    auto *op = probe::child<QComboBox>(&dialog, "sourceOperatorCombo");
    auto *port = probe::child<QLineEdit>(&dialog, "destinationPortEdit");
    protocol->setCurrentText(QStringLiteral("tcp"));
    QVERIFY(op->isEnabled() && port->isEnabled());
    op->setCurrentText(QStringLiteral("range"));
    port->setText(QStringLiteral("443"));
    protocol->setCurrentText(QStringLiteral("udp"));   // contents stay
    QCOMPARE(port->text(), QStringLiteral("443"));
    // A protocol without ports disables the fields and also empties them, so no old port can slip
    // into an icmp rule.
    protocol->setCurrentText(QStringLiteral("icmp"));
    QVERIFY(!op->isEnabled() && !port->isEnabled());
    QCOMPARE(op->currentText(), QString());
    QCOMPARE(port->text(), QString());
    // Going back to tcp enables the field again but does not bring 443 back.
    protocol->setCurrentText(QStringLiteral("tcp"));
    QVERIFY(port->isEnabled());
    QCOMPARE(port->text(), QString());
}

void TestAclEditor::editThenAddRestoresTheRule()
{
    AclEditorDialog dialog(nullptr);
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    // Kept as text before the edit, because the row leaves the table.
    const QStringList before = probe::rowTexts(rules(&dialog), 0);
    // Selecting the row also makes it the current one, which is the row that Edit acts on.
    rules(&dialog)->selectRow(0);
    probe::click(&dialog, QStringLiteral("Edit"));

    QCOMPARE(probe::child<QSpinBox>(&dialog, "sequenceSpin")->value(), 10);
    QCOMPARE(probe::child<QComboBox>(&dialog, "actionCombo")->currentText(), QStringLiteral("permit"));
    QCOMPARE(probe::child<QComboBox>(&dialog, "protocolCombo")->currentText(), QStringLiteral("tcp"));
    QCOMPARE(probe::child<QLineEdit>(&dialog, "sourceEdit")->text(), QStringLiteral("192.168.1.0"));
    QCOMPARE(probe::child<QLineEdit>(&dialog, "sourceWildcardEdit")->text(), QStringLiteral("0.0.0.255"));
    QCOMPARE(probe::child<QLineEdit>(&dialog, "destinationEdit")->text(), QStringLiteral("any"));
    // "any" has no second part, so its wildcard stays empty.
    QCOMPARE(probe::child<QLineEdit>(&dialog, "destinationWildcardEdit")->text(), QString());
    QCOMPARE(probe::child<QComboBox>(&dialog, "sourceOperatorCombo")->currentText(), QString());
    QCOMPARE(probe::child<QComboBox>(&dialog, "destinationOperatorCombo")->currentText(), QStringLiteral("eq"));
    QCOMPARE(probe::child<QLineEdit>(&dialog, "destinationPortEdit")->text(), QStringLiteral("22"));
    QVERIFY(!probe::child<QCheckBox>(&dialog, "logCheck")->isChecked());
    // Edit takes the rule out of the table, and from here until Add Rule it exists only in the
    // form.
    QCOMPARE(sequences(&dialog), (QStringList{"20", "30", "100"}));

    probe::click(&dialog, QStringLiteral("Add Rule"));
    QCOMPARE(sequences(&dialog), (QStringList{"10", "20", "30", "100"}));
    QCOMPARE(probe::rowTexts(rules(&dialog), 0), before);
    // 10 + 10 gives 20 even though the list already has a rule 20; the offer does not look for a
    // free number.
    QCOMPARE(probe::child<QSpinBox>(&dialog, "sequenceSpin")->value(), 20);

    // A rule taken into the form is lost when another ACL is selected.
    rules(&dialog)->selectRow(3);
    probe::click(&dialog, QStringLiteral("Edit"));
    selectAcl(&dialog, QStringLiteral("BLOCK-TELNET"));
    // Changing the ACL resets the form to 10, and rule 100 goes with its contents.
    QCOMPARE(probe::child<QSpinBox>(&dialog, "sequenceSpin")->value(), 10);
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    QCOMPARE(sequences(&dialog), (QStringList{"10", "20", "30"}));
}

void TestAclEditor::movesAndDeletes()
{
    AclEditorDialog dialog(nullptr);
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    QTableWidget *table = rules(&dialog);
    // The destination ports serve as fingerprints for the first two rules, since the sequence
    // column does not show which rule moved.
    const QStringList ports{"eq 22", "eq 443", "", ""};

    table->selectRow(1);
    // The arrow is part of the button's text, and the lookup compares the whole text, so it has to
    // be spelled out here.
    probe::click(&dialog, QStringLiteral("\u2191 Move Up"));
    // A move swaps the rules but not the numbers: the eq 443 rule now stands under 10 and the eq
    // 22 rule under 20.
    QCOMPARE(sequences(&dialog), (QStringList{"10", "20", "30", "100"}));
    QCOMPARE(destinationPorts(&dialog), (QStringList{"eq 443", "eq 22", "", ""}));
    // The current row follows the moved rule, so repeated clicks keep moving the same one.
    QCOMPARE(table->currentRow(), 0);

    // Past either end nothing changes.
    probe::click(&dialog, QStringLiteral("\u2191 Move Up"));
    QCOMPARE(destinationPorts(&dialog), (QStringList{"eq 443", "eq 22", "", ""}));
    // Moving down undoes the move up, which works without a new selection because the rule stayed
    // current.
    probe::click(&dialog, QStringLiteral("\u2193 Move Down"));
    QCOMPARE(destinationPorts(&dialog), ports);
    QCOMPARE(table->currentRow(), 1);
    table->selectRow(3);
    probe::click(&dialog, QStringLiteral("\u2193 Move Down"));
    QCOMPARE(destinationPorts(&dialog), ports);
    QCOMPARE(table->currentRow(), 3);

    // Delete under the table removes the current rule without asking.
    ScriptedPrompter prompter;
    // Selected explicitly, because the last move left row 3 current.
    table->selectRow(0);
    probe::child<QAbstractButton>(&dialog, "deleteRuleButton")->click();
    QCOMPARE(sequences(&dialog), (QStringList{"20", "30", "100"}));
    QCOMPARE(prompter.calls().size(), 0);
    // No current rule: Edit, Delete and the moves do nothing.
    QCOMPARE(table->currentRow(), -1);
    for (const QString &b : {QStringLiteral("Edit"), QStringLiteral("\u2191 Move Up"),
                             QStringLiteral("\u2193 Move Down")})
        probe::click(&dialog, b);
    probe::child<QAbstractButton>(&dialog, "deleteRuleButton")->click();
    QCOMPARE(sequences(&dialog), (QStringList{"20", "30", "100"}));
}

void TestAclEditor::previewAndOfflineApply()
{
    AclEditorDialog dialog(nullptr);
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    probe::click(&dialog, QStringLiteral("Generate Config"));
    auto *preview = probe::child<QTextEdit>(&dialog, "previewEdit");
    // Each rule is indented by one blank and empty cells leave no gaps. The check mark of the log
    // column comes out as the word "log", and the text ends with a line feed.
    QCOMPARE(preview->toPlainText(),
             QStringLiteral("ip access-list extended MGMT-ACCESS\n"
                            " 10 permit tcp 192.168.1.0 0.0.0.255 any eq 22\n"
                            " 20 permit tcp 192.168.1.0 0.0.0.255 any eq 443\n"
                            " 30 permit icmp 192.168.1.0 0.0.0.255 any\n"
                            " 100 deny ip any any log\n"));
    // The preview stays until the next Generate Config.
    selectAcl(&dialog, QStringLiteral("WEB-SERVER"));
    QVERIFY(preview->toPlainText().startsWith(QLatin1String("ip access-list extended MGMT-ACCESS\n")));

    // Apply works on the current ACL, not on the one in the preview, so MGMT-ACCESS has to be
    // selected again.
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    ScriptedPrompter prompter;
    probe::click(&dialog, QStringLiteral("Apply ACL"));
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, Kind::Information);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Commands to Apply"));
    // The text holds the binding of the ACL to the interface and direction at their first choices;
    // the rules themselves are not part of it.
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("configure terminal\ninterface GigabitEthernet1/3\n"
                            "ip access-group MGMT-ACCESS in\nend\n"));
}

void TestAclEditor::actionsWithoutAnAcl()
{
    AclEditorDialog dialog(nullptr);
    ScriptedPrompter prompter;
    // Deleting every ACL leaves none current.
    for (int i = 0; i < 3; ++i) {
        prompter.answer(QMessageBox::Yes);
        probe::child<QAbstractButton>(&dialog, "deleteAclButton")->click();
    }
    QVERIFY(aclNames(&dialog).isEmpty());
    QCOMPARE(rules(&dialog)->rowCount(), 0);
    // Drops the three delete questions, so the counts below start from zero.
    prompter.clear();

    probe::child<QAbstractButton>(&dialog, "deleteAclButton")->click();   // nothing to ask about
    QCOMPARE(prompter.calls().size(), 0);
    probe::click(&dialog, QStringLiteral("Add Rule"));
    // Add Rule and Apply ACL share the box title but not the text: only Add Rule suggests creating
    // an ACL.
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Select ACL"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Please select or create an ACL first."));
    probe::click(&dialog, QStringLiteral("Apply ACL"));
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Select ACL"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Please select an ACL first."));
    probe::click(&dialog, QStringLiteral("Generate Config"));
    // Without an ACL, Generate Config puts its hint in the preview and raises no box, which is why
    // the count below stays at two.
    QCOMPARE(probe::child<QTextEdit>(&dialog, "previewEdit")->toPlainText(),
             QStringLiteral("Select an ACL to generate configuration"));
    QCOMPARE(prompter.calls().size(), 2);
}

void TestAclEditor::offlineRefreshRestoresTheExamples()
{
    AclEditorDialog dialog(nullptr);
    ScriptedPrompter prompter;
    // Two kinds of change are made before the refresh, an added ACL and a deleted rule, to show
    // that it undoes both.
    prompter.answerText(QStringLiteral("extra"));
    probe::click(&dialog, QStringLiteral("New"));
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    rules(&dialog)->selectRow(0);
    probe::child<QAbstractButton>(&dialog, "deleteRuleButton")->click();
    QCOMPARE(rules(&dialog)->rowCount(), 3);

    probe::click(&dialog, QStringLiteral("Refresh"));
    QCOMPARE(aclNames(&dialog), (QStringList{"BLOCK-TELNET", "MGMT-ACCESS", "WEB-SERVER"}));
    // The refresh does not keep the selection: MGMT-ACCESS was current, and the first ACL is
    // afterwards.
    QCOMPARE(currentName(&dialog), QStringLiteral("BLOCK-TELNET"));
    QCOMPARE(rules(&dialog)->rowCount(), 2);
    selectAcl(&dialog, QStringLiteral("MGMT-ACCESS"));
    // Rule 10, deleted above, is back.
    QCOMPARE(sequences(&dialog), (QStringList{"10", "20", "30", "100"}));
}

KESTRUNE_TEST_MAIN(TestAclEditor)
#include "tst_acleditor.moc"
