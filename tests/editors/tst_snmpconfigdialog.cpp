// The SNMP agent editor without a switch: its example contents from the community values,
// adding and removing, the field check, the masked preview and offline box, Refresh and
// Test SNMP offline, and the MIB reference pane.

#include "dialogprobe.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "console/serialmanager.h"
#include "editors/snmpagentconfig.h"
#include "editors/snmpconfigdialog.h"
#include "editors/snmpmibreference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

namespace {

using probe::child;

// Turns a table into nested lists of cell text, so one QCOMPARE checks row count, order and
// contents together. A cell without an item reads as a marker word, which keeps it apart from a
// cell whose text is empty, such as the ACL of the read-only community.
QList<QStringList> rowsOf(const QTableWidget *table)
{
    QList<QStringList> out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
        out << row;
    }
    return out;
}

const QString kStart = QStringLiteral("Configure SNMP settings for switch monitoring");

// The dialog with its widgets at hand, not connected (a link never opened).
struct Editor
{
    // Members are built in the order written, and that order matters: the dialog takes the link's
    // address, and the pointers below are looked up in the finished dialog. Destruction runs
    // backwards, so the dialog goes before its link.
    SerialManager closedLink;
    SnmpConfigDialog dialog;
    QLabel *status = child<QLabel>(dialog, "statusLabel");
    QTableWidget *communities = child<QTableWidget>(dialog, "communityTable");
    QTableWidget *users = child<QTableWidget>(dialog, "v3UserTable");
    QTableWidget *receivers = child<QTableWidget>(dialog, "trapReceiverTable");
    QTextEdit *preview = child<QTextEdit>(dialog, "configPreview");
    QListWidget *mibs = child<QListWidget>(dialog, "mibList");
    QTextEdit *mibText = child<QTextEdit>(dialog, "mibDetails");

    explicit Editor(const SnmpCommunityValues &values = SnmpCommunityValues())
        : dialog(&closedLink, nullptr, values)
    {
    }
    void click(const char *button) { child<QPushButton>(dialog, button)->click(); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(dialog, name); }
    QComboBox *combo(const char *name) { return child<QComboBox>(dialog, name); }
    // Serves as a snapshot of the stored configuration: tests take it before and after an action
    // and compare. Pressing Generate overwrites the preview, and passwords come out masked, so two
    // blocks that differ in a password alone look equal.
    QString generated()
    {
        click("generateButton");
        return preview->toPlainText();
    }
    // Fills all six fields, so nothing left from an earlier user gets in. The protocol names have
    // to match a combo entry: on a combo that is not editable, setCurrentText with an unknown name
    // keeps the old choice.
    void addUser(const QString &name, const QString &group, const QString &auth,
                 const QString &authPw, const QString &priv, const QString &privPw)
    {
        edit("usernameEdit")->setText(name);
        edit("groupEdit")->setText(group);
        combo("authProtocolCombo")->setCurrentText(auth);
        edit("authPasswordEdit")->setText(authPw);
        combo("privProtocolCombo")->setCurrentText(priv);
        edit("privPasswordEdit")->setText(privPw);
        click("addUserButton");
    }
};

} // namespace

class TestSnmpConfigDialog : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheExampleContents_data();
    void opensOnTheExampleContents();
    void addAndRemove();
    void emptyFieldsAreRefused_data();
    void emptyFieldsAreRefused();
    void misreadValuesAreRefused_data();
    void misreadValuesAreRefused();
    void misreadSettingRefusedAtApply();
    void previewAndOfflineBoxMaskPasswords();
    void offlineRefreshAndTest();
    void mibReferencePane();
};

// The second pair differs from the default one, so a community fixed in the dialog instead of
// taken from its argument would fail there.
void TestSnmpConfigDialog::opensOnTheExampleContents_data()
{
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<QString>("readWrite");
    QTest::newRow("defaults") << "harbor" << "lantern";
    QTest::newRow("changed settings") << "k-ro-7f2" << "k-rw-19c";
}

void TestSnmpConfigDialog::opensOnTheExampleContents()
{
    QFETCH(QString, readOnly);
    QFETCH(QString, readWrite);
    ScriptedPrompter prompter;
    Editor e({ readOnly, readWrite });
    QCOMPARE(e.dialog.windowTitle(), QStringLiteral("SNMP Configuration"));
    QCOMPARE(e.dialog.minimumSize(), QSize(1100, 750));
    QCOMPARE(e.status->text(), kStart);
    QCOMPARE(rowsOf(e.communities),
             (QList<QStringList>{ { readOnly, "RO", "" }, { readWrite, "RW", "SNMP-ACCESS" } }));
    QCOMPARE(rowsOf(e.users), QList<QStringList>());
    // The read-only community turns up in three places: the first community row, the example
    // receiver and the placeholder of the trap community edit, whose text stays empty.
    QCOMPARE(rowsOf(e.receivers),
             (QList<QStringList>{ { "192.168.1.100", "162", "v2c", readOnly } }));
    QCOMPARE(e.edit("trapCommunityEdit")->placeholderText(), readOnly);
    QCOMPARE(e.edit("trapCommunityEdit")->text(), QString());
    QCOMPARE(e.edit("contactEdit")->text(), QStringLiteral("Network Operations <noc@drovane.example>"));
    QCOMPARE(e.combo("trapVersionCombo")->currentText(), QStringLiteral("v2c"));
    QCOMPARE(child<QSpinBox>(e.dialog, "trapPortSpin")->value(), 162);
    QCOMPARE(e.combo("authProtocolCombo")->currentText(), QStringLiteral("None"));
    QCOMPARE(e.edit("authPasswordEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(e.edit("privPasswordEdit")->echoMode(), QLineEdit::Password);

    auto *tabs = child<QTabWidget>(e.dialog, "tabs");
    QStringList tabTitles;
    // The order counts beyond the titles: mibReferencePane opens its tab by index 4, which is MIB
    // Reference when counted from 0.
    for (int i = 0; i < tabs->count(); ++i)
        tabTitles << tabs->tabText(i);
    QCOMPARE(tabTitles, (QStringList{ "Global Settings", "Communities (v1/v2c)", "SNMPv3 Users",
                                      "Trap Receivers", "MIB Reference", "Config Preview" }));

    // The engine ID edit follows the mode; neither goes into the block.
    QLineEdit *engineId = e.edit("engineIdEdit");
    QVERIFY(!engineId->isEnabled());
    // Index 2 is the mode that unlocks the edit. The sequence enters it twice and leaves it once
    // to 1 and once to 0, so an edit that was enabled but not disabled again would be caught.
    for (int index : { 2, 1, 2, 0 }) {
        e.combo("engineIdModeCombo")->setCurrentIndex(index);
        QCOMPARE(engineId->isEnabled(), index == 2);
    }

    QVERIFY(e.preview->toPlainText().isEmpty());
    // The expected block is built with SnmpPasswords::Shown although the preview masks; the
    // example has no v3 users, so there is no user password on which the two could differ.
    QCOMPARE(e.generated(), generateSnmpConfig(exampleSnmpConfig({ readOnly, readWrite }),
                                               SnmpPasswords::Shown));
    QVERIFY(prompter.calls().isEmpty());
}

// Traces added entries from the edits to the table and on to the generated block, then removes
// rows and looks at both again. A table and a stored list that drifted apart would show up as a
// block that disagrees with the rows.
void TestSnmpConfigDialog::addAndRemove()
{
    ScriptedPrompter prompter;
    Editor e;
    e.edit("communityEdit")->setText(QStringLiteral("  mon-ro  "));
    e.combo("accessCombo")->setCurrentIndex(1);
    e.edit("aclEdit")->setText(QStringLiteral(" MGMT "));
    e.click("addCommunityButton");
    QCOMPARE(rowsOf(e.communities).last(), (QStringList{ "mon-ro", "RW", "MGMT" }));
    QVERIFY(e.edit("communityEdit")->text().isEmpty());
    QVERIFY(e.edit("aclEdit")->text().isEmpty());
    QCOMPARE(e.combo("accessCombo")->currentIndex(), 1);

    // With authentication None the level is noAuthNoPriv whatever else was typed: the table still
    // shows AES-128, but the block gets plain snmp-server user mon ops v3, with neither password
    // nor priv part.
    e.addUser(QStringLiteral(" mon "), QStringLiteral(" ops "), QStringLiteral("None"),
              QStringLiteral("ignored-pw"), QStringLiteral("AES-128"), QStringLiteral("x"));
    QCOMPARE(e.edit("groupEdit")->text(), QStringLiteral(" ops "));   // kept as typed
    QCOMPARE(e.combo("privProtocolCombo")->currentText(), QStringLiteral("AES-128"));
    // An empty group stays empty in the table and becomes network-admin in the block. SHA-256 with
    // privacy None gives authNoPriv.
    e.addUser(QStringLiteral("adm"), QString(), QStringLiteral("SHA-256"), QStringLiteral("Kr-A-1"),
              QStringLiteral("None"), QString());
    QCOMPARE(rowsOf(e.users),
             (QList<QStringList>{ { "mon", "ops", "None", "AES-128", "noAuthNoPriv" },
                                  { "adm", "", "SHA-256", "None", "authNoPriv" } }));
    // Name and passwords are emptied after an add; the group and the authentication protocol stay,
    // so they would carry over to the next user.
    QVERIFY(e.edit("usernameEdit")->text().isEmpty());
    QVERIFY(e.edit("authPasswordEdit")->text().isEmpty());
    QVERIFY(e.edit("privPasswordEdit")->text().isEmpty());
    QCOMPARE(e.combo("authProtocolCombo")->currentText(), QStringLiteral("SHA-256"));

    e.edit("trapHostEdit")->setText(QStringLiteral(" nms.example "));
    child<QSpinBox>(e.dialog, "trapPortSpin")->setValue(1162);
    e.combo("trapVersionCombo")->setCurrentText(QStringLiteral("v3"));
    // For v3 the last field holds a user name instead of a community; it ends the host line as
    // version 3 adm.
    e.edit("trapCommunityEdit")->setText(QStringLiteral(" adm "));
    e.click("addReceiverButton");
    QCOMPARE(rowsOf(e.receivers).last(), (QStringList{ "nms.example", "1162", "v3", "adm" }));
    QVERIFY(e.edit("trapHostEdit")->text().isEmpty());
    QCOMPARE(e.edit("trapCommunityEdit")->text(), QStringLiteral(" adm "));

    const QString block = e.generated();
    QVERIFY(block.contains(QStringLiteral("snmp-server community mon-ro rw MGMT\n")));
    // One string across three lines checks their order too: the group line comes before the user
    // that belongs to it, and the next user follows directly. SHA-256 is written sha256, and the
    // password as eight stars.
    QVERIFY(block.contains(QStringLiteral("snmp-server group ops v3 noauth\n"
                                          "snmp-server user mon ops v3\n"
                                          "snmp-server user adm network-admin v3 auth sha256 ********\n!\n")));
    QVERIFY(block.contains(QStringLiteral("snmp-server host nms.example udp-port 1162 version 3 adm\n")));

    // Remove takes the current row from table and list alike; without one nothing goes.
    e.communities->setCurrentCell(-1, -1);
    e.click("removeCommunityButton");
    QCOMPARE(e.communities->rowCount(), 3);
    e.communities->setCurrentCell(0, 1);
    e.click("removeCommunityButton");
    e.users->setCurrentCell(1, 0);
    e.click("removeUserButton");
    e.receivers->setCurrentCell(0, 0);
    e.click("removeReceiverButton");
    QCOMPARE(rowsOf(e.communities),
             (QList<QStringList>{ { "lantern", "RW", "SNMP-ACCESS" }, { "mon-ro", "RW", "MGMT" } }));
    QCOMPARE(rowsOf(e.users), (QList<QStringList>{ { "mon", "ops", "None", "AES-128", "noAuthNoPriv" } }));
    const QString after = e.generated();
    // This takes both removals: the example receiver carried the read-only community as well as
    // the community row.
    QVERIFY(!after.contains(QStringLiteral("harbor")));
    QVERIFY(!after.contains(QStringLiteral("adm network-admin")));
    QVERIFY(!after.contains(QStringLiteral("192.168.1.100")));
    // Removing an entry just takes it out of what is generated; no command to undo it on the
    // switch is added.
    QVERIFY(!after.contains(QStringLiteral("no snmp-server")));
    QVERIFY(after.contains(QStringLiteral("snmp-server user mon ops v3\n")));
    QVERIFY(prompter.calls().isEmpty());
}

void TestSnmpConfigDialog::emptyFieldsAreRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("community") << "communityEdit" << "addCommunityButton"
                               << "Please enter a community string.";
    QTest::newRow("username") << "usernameEdit" << "addUserButton" << "Please enter a username.";
    QTest::newRow("host") << "trapHostEdit" << "addReceiverButton" << "Please enter a host address.";
}

// Three blanks count as empty, so the check looks past surrounding blanks. The edit keeps what was
// typed and the block stays the same.
void TestSnmpConfigDialog::emptyFieldsAreRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, button);
    QFETCH(QString, text);
    ScriptedPrompter prompter;
    Editor e;
    const QString before = e.generated();
    e.edit(qPrintable(edit))->setText(QStringLiteral("   "));
    e.click(qPrintable(button));
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
    QCOMPARE(prompter.lastCall().text, text);
    QCOMPARE(e.generated(), before);
    QCOMPARE(e.edit(qPrintable(edit))->text(), QStringLiteral("   "));
}

// Builds 45 rows: three bad values for each of the 11 fields, a blank for the 8 that belong to an
// Add button, and four special cases. The button column says when the value is checked, on adding
// or not before Apply.
void TestSnmpConfigDialog::misreadValuesAreRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("button");   // "applyButton": checked at Apply
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    const struct
    {
        const char *edit, *button, *field;
    } fields[] = {
        { "communityEdit", "addCommunityButton", "Community" },
        { "aclEdit", "addCommunityButton", "ACL" },
        { "usernameEdit", "addUserButton", "Username" },
        { "groupEdit", "addUserButton", "Group" },
        { "authPasswordEdit", "addUserButton", "Auth Password" },
        { "privPasswordEdit", "addUserButton", "Priv Password" },
        { "trapHostEdit", "addReceiverButton", "Host" },
        { "trapCommunityEdit", "addReceiverButton", "Community" },
        { "contactEdit", "applyButton", "Contact" },
        { "locationEdit", "applyButton", "Location" },
        { "chassisIdEdit", "applyButton", "Chassis ID" },
    };
    for (const auto &f : fields) {
        const QString field = QLatin1String(f.field);
        // A carriage return would split the line, and no snmp-server would reach the switch as a
        // command of its own.
        QTest::newRow(qPrintable(field + QStringLiteral(", carriage return")))
            << f.edit << f.button << "ok\rno snmp-server"
            << field + QStringLiteral(" contains a line break or control character.");
        QTest::newRow(qPrintable(field + QStringLiteral(", question mark")))
            << f.edit << f.button << "ok?" << field + QStringLiteral(" contains a \"?\".");
        QTest::newRow(qPrintable(field + QStringLiteral(", accented letter")))
            << f.edit << f.button << "Z\u00fcrich"
            << field + QStringLiteral(" contains a character outside printable ASCII.");
    }
    // Each of these is one word of its line: a blank would end it.
    for (const auto &f : fields) {
        // The settings checked at Apply are left out, since they are not held to one word: the
        // example contact itself contains blanks.
        if (QLatin1String(f.button) == QLatin1String("applyButton"))
            continue;
        const QString field = QLatin1String(f.field);
        QTest::newRow(qPrintable(field + QStringLiteral(", blank")))
            << f.edit << f.button << "a b" << field + QStringLiteral(" contains a blank.");
    }
    const QString control = QStringLiteral(" contains a line break or control character.");
    // Passwords are not trimmed the way the community or host is: a line feed at the end or a
    // blank at the front is reported instead of being quietly cut off.
    QTest::newRow("Auth Password, trailing line feed")
        << "authPasswordEdit" << "addUserButton" << "Kr-Auth-1\n" << "Auth Password" + control;
    QTest::newRow("Auth Password, leading blank")
        << "authPasswordEdit" << "addUserButton" << " Kr-Auth-1" << "Auth Password contains a blank.";
    QTest::newRow("Contact, escape") << "contactEdit" << "applyButton" << "noc\x1b[2J"
                                     << "Contact" + control;
    // A tab counts as a control character, so its message is that one and not the one about
    // blanks.
    QTest::newRow("Community, tab") << "communityEdit" << "addCommunityButton" << "a\tb"
                                    << "Community" + control;
}

// Nothing is stored or written: the lists, tables and the other edits stay as they were.
void TestSnmpConfigDialog::misreadValuesAreRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, button);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    Editor e;
    // The other fields of the row hold good values, so only the tested one can refuse.
    e.edit("communityEdit")->setText(QStringLiteral("mon-ro"));
    e.edit("usernameEdit")->setText(QStringLiteral("mon"));
    e.edit("trapHostEdit")->setText(QStringLiteral("10.0.0.9"));
    // The authentication protocol is still at None here, and a bad password is refused all the
    // same.
    e.edit("authPasswordEdit")->setText(QStringLiteral("Kr-Auth-Ok"));
    const QString before = e.generated();
    const QList<QStringList> rows[] = { rowsOf(e.communities), rowsOf(e.users), rowsOf(e.receivers) };
    e.edit(qPrintable(edit))->setText(value);
    e.click(qPrintable(button));

    // For the Apply rows a single box also means that the refusal comes before the question
    // whether to apply.
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
    QCOMPARE(prompter.lastCall().text, message);
    QCOMPARE(rowsOf(e.communities), rows[0]);
    QCOMPARE(rowsOf(e.users), rows[1]);
    QCOMPARE(rowsOf(e.receivers), rows[2]);
    QCOMPARE(e.edit(qPrintable(edit))->text(), value);   // kept for correcting
    QCOMPARE(e.status->text(), kStart);
    // Puts the field back so the last comparison is fair: the three settings return to their
    // example text, while the edits for new entries are emptied, as their contents are not in the
    // block until added.
    e.edit(qPrintable(edit))->setText(
        edit == QLatin1String("contactEdit") ? exampleSnmpContact()
        : edit == QLatin1String("locationEdit") ? exampleSnmpLocation()
        : edit == QLatin1String("chassisIdEdit") ? exampleSnmpChassisId() : QString());
    QCOMPARE(e.generated(), before);
}

// A community setting stored without the settings dialog's check: Apply names it before its
// question.
void TestSnmpConfigDialog::misreadSettingRefusedAtApply()
{
    ScriptedPrompter prompter;
    // The value comes in through the constructor, so no Add button has looked at it. Apply
    // therefore has to go over the stored communities as well as the edits.
    Editor e({ QStringLiteral("har bor"), QStringLiteral("lantern") });
    e.click("applyButton");
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Community contains a blank."));
    QCOMPARE(e.status->text(), kStart);
}

void TestSnmpConfigDialog::previewAndOfflineBoxMaskPasswords()
{
    ScriptedPrompter prompter;
    Editor e;
    e.addUser(QStringLiteral("adm"), QStringLiteral("ops"), QStringLiteral("SHA"),
              QStringLiteral("Kr-Auth-Pw-71"), QStringLiteral("AES-256"), QStringLiteral("Kr-Priv-Pw-93"));
    // A two-character password and an empty one both come out as eight stars, so the mask gives
    // away neither length nor absence.
    e.addUser(QStringLiteral("short"), QString(), QStringLiteral("MD5"), QStringLiteral("k9"),
              QStringLiteral("DES"), QString());
    const QString shown = e.generated();
    QCOMPARE(shown, generateSnmpConfig(
                        [&] {
                            SnmpAgentConfig c = exampleSnmpConfig(SnmpCommunityValues());
                            // The expected users have x and y where the real ones have long
                            // passwords. Equal blocks show that the masked text does not depend on
                            // them.
                            c.users = { { "adm", "ops", "SHA", "x", "AES-256", "y" },
                                        { "short", "", "MD5", "k9", "DES", "" } };
                            return c;
                        }(),
                        SnmpPasswords::Masked));
    QVERIFY(shown.contains(QStringLiteral("snmp-server user adm ops v3 auth sha ******** priv aes 256 ********\n")));
    QVERIFY(shown.contains(QStringLiteral("snmp-server user short network-admin v3 auth md5 ******** priv des ********\n")));

    // Apply answered No: nothing shown, nothing changed.
    prompter.answer(QMessageBox::No);
    e.click("applyButton");
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Question);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Apply SNMP Configuration"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("Apply the following SNMP configuration to the switch?\n\nThis will "
                            "modify the running configuration."));
    QCOMPARE(prompter.lastCall().buttons, QMessageBox::Yes | QMessageBox::No);

    // Yes while offline: the masked block in the box, no status change, nothing registered.
    bool registered = false;
    e.dialog.setSecretRegistration([&](const QStringList &) { registered = true; });
    prompter.answer(QMessageBox::Yes);
    e.click("applyButton");
    QCOMPARE(prompter.calls().size(), 3);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Information);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Configuration Commands"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("Commands that would be sent:\n\n") + shown);
    // Equality with the preview would not help if both held a password, so each one is looked for
    // by itself; QVERIFY2 names the one found.
    for (const char *pw : { "Kr-Auth-Pw-71", "Kr-Priv-Pw-93", "k9" })
        QVERIFY2(!prompter.lastCall().text.contains(QLatin1String(pw)), pw);
    QCOMPARE(e.status->text(), kStart);
    QVERIFY(!registered);
    // Applying leaves the preview as it was generated.
    QCOMPARE(e.preview->toPlainText(), shown);
}

void TestSnmpConfigDialog::offlineRefreshAndTest()
{
    ScriptedPrompter prompter;
    Editor e({ QStringLiteral("k-ro-7f2"), QStringLiteral("k-rw-19c") });
    // Refresh offline changes the status line but not the contents: the block before and after is
    // the same, with the communities given here and not the defaults.
    const QString before = e.generated();
    e.click("refreshButton");
    QCOMPARE(e.status->text(), QStringLiteral("Not connected - showing demo data"));
    QCOMPARE(e.generated(), before);
    QVERIFY(prompter.calls().isEmpty());

    // A null link counts as not connected too.
    SnmpConfigDialog unlinked(nullptr);
    child<QPushButton>(unlinked, "refreshButton")->click();
    QCOMPARE(child<QLabel>(unlinked, "statusLabel")->text(),
             QStringLiteral("Not connected - showing demo data"));

    // The help box names the default community, not the live one.
    e.click("testButton");
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Information);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Test SNMP"));
    // snmpTestText() takes no argument, so the text cannot follow the community of this dialog.
    QCOMPARE(prompter.lastCall().text, snmpTestText());
    QVERIFY(prompter.lastCall().text.contains(QStringLiteral("snmpwalk -v2c -c harbor <switch-ip> system")));
    QVERIFY(!prompter.lastCall().text.contains(QStringLiteral("k-ro-7f2")));
}

void TestSnmpConfigDialog::mibReferencePane()
{
    ScriptedPrompter prompter;
    Editor e({ QStringLiteral("k-ro-7f2"), QStringLiteral("k-rw-19c") });
    QStringList names;
    for (int i = 0; i < e.mibs->count(); ++i)
        names << e.mibs->item(i)->text();
    QCOMPARE(names, snmpMibNames());
    QCOMPARE(e.mibs->currentRow(), -1);
    QVERIFY(e.mibs->selectedItems().isEmpty());
    QVERIFY(e.mibText->toPlainText().isEmpty());
    QVERIFY(e.mibText->isReadOnly());

    // The third pick gets the general form that begins with "MIB: " and the list name; the others
    // have a heading of their own, which may differ from the name in the list.
    const struct
    {
        const char *name, *firstLine;
    } picks[] = {
        { "CISCO-POWER-ETHERNET-EXT-MIB", "POWER-ETHERNET-MIB / CISCO-POWER-ETHERNET-EXT-MIB - PoE" },
        { "CISCO-PAE-MIB (802.1X)", "CISCO-PAE-MIB / IEEE8021-PAE-MIB - 802.1X Authentication" },
        { "CISCO-ENTITY-SENSOR-MIB", "MIB: CISCO-ENTITY-SENSOR-MIB" },
        { "RFC1213-MIB (MIB-II)", "RFC1213-MIB (MIB-II) - Standard System MIB" },
        { "CISCO-PROCESS-MIB", "CISCO-PROCESS-MIB - CPU and Process Monitoring" },
    };
    for (const auto &p : picks) {
        const QList<QListWidgetItem *> items = e.mibs->findItems(QLatin1String(p.name), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        e.mibs->setCurrentItem(items.first());
        QCOMPARE(e.mibText->toPlainText(), snmpMibDetails(QLatin1String(p.name)));
        QCOMPARE(e.mibText->toPlainText().section(QLatin1Char('\n'), 0, 0), QLatin1String(p.firstLine));
        // The texts with example commands use the default community. The general form is let
        // through by the second condition, as it need not contain one.
        QVERIFY(e.mibText->toPlainText().contains(QStringLiteral("-c harbor"))
                || e.mibText->toPlainText().startsWith(QStringLiteral("MIB: ")));
        QVERIFY(!e.mibText->toPlainText().contains(QStringLiteral("k-ro-7f2")));
    }

    // Clicking the shown name again changes nothing, not even where the reader's cursor is.
    e.dialog.show();
    child<QTabWidget>(e.dialog, "tabs")->setCurrentIndex(4);
    QVERIFY(QTest::qWaitForWindowExposed(&e.dialog));
    // textCursor() returns a copy, so moving it has no effect until it is set back. At the end of
    // the text it serves as a tell-tale: filling the pane again would send it back to the start.
    QTextCursor atEnd = e.mibText->textCursor();
    atEnd.movePosition(QTextCursor::End);
    e.mibText->setTextCursor(atEnd);
    const QString shown = e.mibText->toPlainText();
    QSignalSpy changed(e.mibText, &QTextEdit::textChanged);
    const QRect itemRect = e.mibs->visualItemRect(e.mibs->currentItem());
    QTest::mouseClick(e.mibs->viewport(), Qt::LeftButton, {}, itemRect.center());
    QCOMPARE(e.mibs->currentItem()->text(), QStringLiteral("CISCO-PROCESS-MIB"));
    QCOMPARE(e.mibText->toPlainText(), shown);
    QCOMPARE(changed.count(), 0);
    // The end position equals the text length, as QTextCursor counts characters from 0; finding it
    // unchanged means that the text was not set again.
    QCOMPARE(e.mibText->textCursor().position(), int(shown.size()));
    QVERIFY(prompter.calls().isEmpty());
}

KESTRUNE_TEST_MAIN(TestSnmpConfigDialog)
#include "tst_snmpconfigdialog.moc"
