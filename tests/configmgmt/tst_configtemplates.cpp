// The command-template window: the built-ins in a fresh store, saving and deleting by name,
// the category filter, and Apply, which never writes to the console.
#include "consolerig.h"
#include "programfiles.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "configmgmt/configtemplates.h"
#include "configmgmt/configtemplatesdialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTextEdit>

using namespace configmgmt_test;
using kestrune::testkit::readAll;

namespace {

// Opens the template window on a test store, works it through its child widgets found by object
// name, and compares three views of the result: the list on screen, the templates read back from
// the store, and the boxes the prompter recorded. The tests share the default QSettings store, so
// each starts from a cleared one. Opening the window on an empty store fills it with the
// built-ins, which is the state most tests begin from. An answer to a question has to be queued
// before the click that asks it.
QStringList listed(ConfigTemplatesDialog &d)
{
    QStringList out;
    auto *list = child<QListWidget>(&d, "templateList");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Reads through its own QSettings, so the result does not depend on what the window holds in its
// widgets. Instances in one process share values not yet written out, so this alone does not prove
// that the file has changed.
QList<ConfigTemplate> stored()
{
    QSettings store;
    return ConfigTemplates::load(store);
}

// The row counts within the list as filtered now, not within the store: row 0 under "Security" is
// not row 0 under "All".
void select(ConfigTemplatesDialog &d, int row)
{
    child<QListWidget>(&d, "templateList")->setCurrentRow(row);
}

// Fills the editors only; nothing is stored until "saveButton" is clicked. setPlainText() keeps
// line ends and leading blanks in the commands as given.
void edit(ConfigTemplatesDialog &d, const QString &name, const QString &description,
          const QString &commands)
{
    child<QLineEdit>(&d, "nameEdit")->setText(name);
    child<QLineEdit>(&d, "descriptionEdit")->setText(description);
    child<QTextEdit>(&d, "commandsEdit")->setPlainText(commands);
}

// findText() gives -1 for a category the box does not hold, and setCurrentIndex(-1) would then
// leave nothing chosen, so the text must match an entry exactly.
void setCategory(ConfigTemplatesDialog &d, const QString &category)
{
    auto *combo = child<QComboBox>(&d, "categoryCombo");
    combo->setCurrentIndex(combo->findText(category));
}

// The order matters as well as the names: tests compare the whole list and also pick built-ins by
// row, such as row 2 for "Disabled Port".
const QStringList kBuiltInNames = { "Standard Access Port", "Standard Trunk Port", "Disabled Port",
                                    "Secure Access Port", "Voice + Data Port" };

} // namespace

class ConfigTemplatesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function. Without the clearing, a template saved by one
    // test would upset the counts in the next.
    void init() { QSettings().clear(); }

    void freshStoreGetsTheBuiltIns();
    void deletingEveryTemplateBringsThemBack();
    void savingTrimsAndReplaces();
    void categoriesFilter();
    void twoOfOneNameActOnTheFirst();
    void applyNeverWrites();
    void refusedStoreIsReportedAndTheTemplateKept();
};

void ConfigTemplatesTest::freshStoreGetsTheBuiltIns()
{
    ScriptedPrompter prompter;
    ConfigTemplatesDialog d(nullptr);
    QCOMPARE(listed(d), kBuiltInNames);
    QCOMPARE(child<QListWidget>(&d, "templateList")->item(1)->toolTip(),
             QStringLiteral("802.1Q trunk allowing all VLANs"));
    // No button has been pressed yet, so opening the window is enough for the store to hold the
    // built-ins.
    QCOMPARE(stored(), ConfigTemplates::builtIns());
    QCOMPARE(child<QComboBox>(&d, "categoryCombo")->currentText(), QStringLiteral("All"));

    select(d, 2);
    QCOMPARE(child<QLineEdit>(&d, "nameEdit")->text(), QStringLiteral("Disabled Port"));
    QCOMPARE(child<QLineEdit>(&d, "descriptionEdit")->text(),
             QStringLiteral("Administratively shut down port"));
    QCOMPARE(child<QTextEdit>(&d, "commandsEdit")->toPlainText(),
             ConfigTemplates::builtIns().at(2).commands);
    QCOMPARE(prompter.calls().size(), 0);
}

void ConfigTemplatesTest::deletingEveryTemplateBringsThemBack()
{
    ScriptedPrompter prompter;
    {
        ConfigTemplatesDialog d(nullptr);
        // The No is queued ahead of the click that uses it; the count of 5 below shows that
        // declining deletes nothing.
        prompter.answer(QMessageBox::No);
        select(d, 0);
        click(&d, "deleteButton");
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Confirm Delete"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Delete template 'Standard Access Port'?"));
        QCOMPARE(stored().size(), 5);
        // Each confirmed delete moves the next template up to row 0, so the five built-ins take
        // five passes.
        while (!listed(d).isEmpty()) {
            select(d, 0);
            prompter.answer(QMessageBox::Yes);
            click(&d, "deleteButton");
            // The editors are emptied with the delete; text left there would go back into the
            // store on the next Save.
            QVERIFY(child<QLineEdit>(&d, "nameEdit")->text().isEmpty());
            QVERIFY(child<QTextEdit>(&d, "commandsEdit")->toPlainText().isEmpty());
        }
        QVERIFY(stored().isEmpty());
        const int asked = prompter.calls().size();
        click(&d, "deleteButton"); // nothing selected: no reaction
        QCOMPARE(prompter.calls().size(), asked);
    }
    // The first window has closed with the block. A new one that finds no templates restores the
    // built-ins, just as with a store that was never filled.
    ConfigTemplatesDialog again(nullptr);
    QCOMPARE(listed(again), kBuiltInNames);
    QCOMPARE(stored().size(), 5);
}

void ConfigTemplatesTest::savingTrimsAndReplaces()
{
    ScriptedPrompter prompter;
    ConfigTemplatesDialog d(nullptr);
    // The box that filters the list also gives a saved template its category, here "Security".
    setCategory(d, QStringLiteral("Security"));
    edit(d, QStringLiteral("  Camera Port \t"), QStringLiteral("PoE camera"),
         QStringLiteral("interface {interface}\n switchport access vlan 30\n!"));
    click(&d, "saveButton");
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Saved"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Template 'Camera Port' saved."));
    QList<ConfigTemplate> now = stored();
    QCOMPARE(now.size(), 6);
    // A new name goes to the end, sixth after the five built-ins. The name has lost its outer
    // blanks and tab, while the commands keep their line ends and indents.
    QCOMPARE(now.last(), (ConfigTemplate{ "Camera Port", "PoE camera",
                                          "interface {interface}\n switchport access vlan 30\n!",
                                          "Security" }));
    QCOMPARE(listed(d), QStringList({ "Disabled Port", "Secure Access Port", "Camera Port" }));

    // Saved again under the same name (typed with blanks): replaced in place.
    edit(d, QStringLiteral(" Camera Port"), QStringLiteral("PoE camera, VLAN 31"),
         QStringLiteral("interface {interface}\n switchport access vlan 31\n!"));
    click(&d, "saveButton");
    now = stored();
    // The name is trimmed before the lookup, so " Camera Port" finds "Camera Port" and the count
    // stays at 6.
    QCOMPARE(now.size(), 6);
    QCOMPARE(now.last().description, QStringLiteral("PoE camera, VLAN 31"));
    // Trimming affects the stored name only; the editor still shows the leading blank.
    QCOMPARE(child<QLineEdit>(&d, "nameEdit")->text(), QStringLiteral(" Camera Port"));

    // A blank name stores nothing.
    edit(d, QStringLiteral("   "), QString(), QStringLiteral("x"));
    click(&d, "saveButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Name Required"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Please enter a template name."));
    QCOMPARE(stored().size(), 6);
}

// The store cannot write its file (a file-size limit, as a full disk): no "Saved", a critical
// box naming the file; the template stays listed and in the editor, and a later save stores it.
void ConfigTemplatesTest::refusedStoreIsReportedAndTheTemplateKept()
{
    ScriptedPrompter prompter;
    ConfigTemplatesDialog d(nullptr);
    const QString file = QSettings().fileName();
    // The bytes on disk are compared here rather than stored(), which could return values held in
    // memory that the file never received.
    const QByteArray before = readAll(file);
    QVERIFY(before.contains("Voice + Data Port"));
    const QString refused = ConfigTemplates::saveFailedText(file);
    QVERIFY(refused.contains(file));

    edit(d, QStringLiteral("Camera Port"), QStringLiteral("PoE camera"), QStringLiteral("!"));
    {
        // The limit applies within this block. The five built-in names alone take 87 characters,
        // so a file holding them cannot fit in 64 bytes and the write fails.
        FileSizeLimit limit(64);
        QVERIFY(limit.isActive());
        click(&d, "saveButton");
    }
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Critical);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Save Error"));
    QCOMPARE(prompter.lastCall().text, refused);
    // The failed write must leave the old file whole, not cut short at the limit.
    QCOMPARE(readAll(file), before);
    QCOMPARE(listed(d), kBuiltInNames + QStringList{ "Camera Port" });
    QCOMPARE(child<QLineEdit>(&d, "nameEdit")->text(), QStringLiteral("Camera Port"));

    // The same click works once the limit is gone, with nothing typed again.
    click(&d, "saveButton");
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Saved"));
    QVERIFY(readAll(file).contains("Camera Port"));

    // A refused delete keeps the template listed, as the store still holds it.
    const QByteArray six = readAll(file);
    // The built-ins fill rows 0 to 4, so row 5 is "Camera Port".
    select(d, 5);
    prompter.answer(QMessageBox::Yes);
    {
        FileSizeLimit limit(64);
        click(&d, "deleteButton");
    }
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Critical);
    QCOMPARE(prompter.lastCall().text, refused);
    QCOMPARE(readAll(file), six);
    QCOMPARE(listed(d), kBuiltInNames + QStringList{ "Camera Port" });
}

void ConfigTemplatesTest::categoriesFilter()
{
    ScriptedPrompter prompter;
    ConfigTemplatesDialog d(nullptr);
    auto *combo = child<QComboBox>(&d, "categoryCombo");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, QStringList({ "All", "Access Port", "Trunk Port", "Security", "QoS", "Custom" }));

    // No built-in belongs to "QoS" or "Custom", so both lists start empty.
    setCategory(d, QStringLiteral("QoS"));
    QVERIFY(listed(d).isEmpty());
    setCategory(d, QStringLiteral("Custom"));
    QVERIFY(listed(d).isEmpty());
    setCategory(d, QStringLiteral("Access Port"));
    QCOMPARE(listed(d), QStringList({ "Standard Access Port", "Voice + Data Port" }));

    // Saved while "All" is shown: stored as "Custom", listed under both.
    setCategory(d, QStringLiteral("All"));
    edit(d, QStringLiteral("Mine"), QString(), QStringLiteral("!"));
    click(&d, "saveButton");
    QCOMPARE(stored().last().category, QStringLiteral("Custom"));
    QCOMPARE(listed(d).last(), QStringLiteral("Mine"));
    setCategory(d, QStringLiteral("Custom"));
    QCOMPARE(listed(d), QStringList{ "Mine" });
}

void ConfigTemplatesTest::twoOfOneNameActOnTheFirst()
{
    {
        // Written straight to the store, because Save in the window replaces a template of the
        // same name and could not make this pair. As the store is not empty, the window adds no
        // built-ins.
        QSettings store;
        ConfigTemplates::save(store, { { "Dup", "first", "first commands", "Security" },
                                       { "Other", "", "other", "Security" },
                                       { "Dup", "second", "second commands", "Security" } });
    }
    ScriptedPrompter prompter;
    ConfigTemplatesDialog d(nullptr);
    QCOMPARE(listed(d), QStringList({ "Dup", "Other", "Dup" }));
    // Row 2 is the second "Dup", yet the first one's commands appear: the template is looked up by
    // its name, not by its row.
    select(d, 2);
    QCOMPARE(child<QTextEdit>(&d, "commandsEdit")->toPlainText(), QStringLiteral("first commands"));

    prompter.answer(QMessageBox::Yes);
    click(&d, "deleteButton");
    const QList<ConfigTemplate> left = stored();
    QCOMPARE(left.size(), 2);
    // The first "Dup" was removed although row 2 was selected, which leaves "Other" at 0 and the
    // second "Dup" at 1.
    QCOMPARE(left.at(1).description, QStringLiteral("second"));
}

void ConfigTemplatesTest::applyNeverWrites()
{
    // Declared before the window, so the link outlives the window that was given its address.
    ConsoleRig rig;
    QVERIFY(rig.open());
    ScriptedPrompter prompter;
    ConfigTemplatesDialog d(&rig.link);
    click(&d, "applyButton");
    QCOMPARE(prompter.lastCall().title, QStringLiteral("No Template"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Please select or create a template first."));

    select(d, 0);
    click(&d, "applyButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Information);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Apply Template"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("To apply this template:\n\n1. Replace {interface} with the port (e.g., "
                            "GigabitEthernet1/3)\n2. Replace {vlan} with the VLAN ID\n3. Replace "
                            "other placeholders as needed\n\nThen paste into the terminal or use "
                            "the Port Config dialog."));
    // Apply explains the steps and sends nothing, even with the link open. The placeholders stay
    // unreplaced in the editor too.
    QCOMPARE(rig.takeReceived(), QByteArray());
    QCOMPARE(child<QTextEdit>(&d, "commandsEdit")->toPlainText(),
             ConfigTemplates::builtIns().at(0).commands);

    ConfigTemplatesDialog offline(nullptr);
    // With a template selected, the missing link is all that remains to be reported.
    select(offline, 0);
    click(&offline, "applyButton");
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Not Connected"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Please connect to the switch to apply templates."));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
KESTRUNE_TEST_MAIN(ConfigTemplatesTest)
#include "tst_configtemplates.moc"
