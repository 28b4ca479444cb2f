// The dialog kit: the port list, the split into console lines, the field check
// and its box, and the block writer against a real pty.

#include "ptypair.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "common/configvalue.h"
#include "console/serialmanager.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"

#include <QTest>

using kestrune::testkit::PtyPair;
using kestrune::testkit::ScriptedSwitch;

// Runs the dialog kit's functions against fixed expectations and writeBlock against a
// SerialManager that is connected, unconnected or null. Each _data slot fills a table, and Qt Test
// runs the slot of the same name once per row. QFETCH finds the columns by name, so names and
// types must agree on both sides. ScriptedPrompter is not passed to the code that raises a box, so
// it has to exist before that call for the box to be recorded.
class TestDialogKit : public QObject
{
    Q_OBJECT

private slots:
    void portListInPanelOrder();
    void configLines_data();
    void configLines();
    void fieldCheck_data();
    void fieldCheck();
    void blockGoesOutAsOneBurst();
    void blockOnAMissingOrClosedLink();
};

// The lists are compared element by element, so order counts as well as content: a plain text sort
// would put Gi1/10 ahead of Gi1/3.
void TestDialogKit::portListInPanelOrder()
{
    const QStringList expected = {
        "Gi1/3", "Gi1/4", "Gi1/5", "Gi1/6", "Gi1/7", "Gi1/8", "Gi1/9", "Gi1/10",
        "Gi2/1", "Gi2/2", "Gi2/3", "Gi2/4", "Gi2/5", "Gi2/6", "Gi2/7", "Gi2/8",
        "Gi2/9", "Gi2/10", "Gi2/11", "Gi2/12", "Gi2/13", "Gi2/14", "Gi2/15", "Gi2/16",
        "Te1/1", "Te1/2",
    };
    QCOMPARE(DialogKit::portList(), expected);
}

void TestDialogKit::configLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Cutting at the line feeds gives "a", "", "b" and ""; both empty pieces go, the inner one and
    // the one after the last line feed.
    QTest::newRow("empty pieces dropped")
        << QStringLiteral("a\n\nb\n") << QStringList{ "a", "b" };
    // Blanks are content: trimming the lines would lose the indent and the blank after "vlan".
    QTest::newRow("leading blank and trailing blank kept")
        << QStringLiteral(" name X\n switchport trunk allowed vlan \n")
        << QStringList{ " name X", " switchport trunk allowed vlan " };
    QTest::newRow("no line feed at the end") << QStringLiteral("end") << QStringList{ "end" };
    // No text gives an empty list, not a list holding one empty line.
    QTest::newRow("nothing") << QString() << QStringList();
}

void TestDialogKit::configLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(DialogKit::configLines(text), lines);
}

void TestDialogKit::fieldCheck_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ConfigValue::Field>("field");
    // This column also decides whether checkField returns true and whether a box is expected.
    QTest::addColumn<QString>("message");   // empty: accepted
    using F = ConfigValue::Field;
    // Shared by rows labelled "Name:" and "Name": the label's closing colon does not reach the
    // message.
    const QString name = QStringLiteral("Name contains a line break or control character.");
    QTest::newRow("carriage return") << "Name:" << "Ops\rend" << F::OneWord << name;
    QTest::newRow("line feed") << "Name" << "Ops\n" << F::FreeText << name;
    QTest::newRow("tab in free text") << "Name:" << "a\tb" << F::FreeText << name;
    // Built from a QChar because a "\0" literal would be read as an empty C string and test the
    // empty case instead.
    QTest::newRow("NUL") << "Name" << QString(QChar(0)) << F::OneWord << name;
    // DEL (0x7f) lies just above "~" (0x7e) and counts as a control character, not as one outside
    // ASCII.
    QTest::newRow("DEL") << "Name" << "x\x7f" << F::OneWord << name;
    QTest::newRow("escape") << "Allowed VLANs:" << "1-10\x1b[A" << F::OneWord
                            << "Allowed VLANs contains a line break or control character.";
    QTest::newRow("accented letter") << "Location:" << "Z\u00fcrich" << F::FreeText
                                     << "Location contains a character outside printable ASCII.";
    // Although U+2028 separates lines, it gets the ASCII message and not the line break one.
    QTest::newRow("line separator") << "Contact" << "a\u2028b" << F::FreeText
                                    << "Contact contains a character outside printable ASCII.";
    QTest::newRow("question mark in a word") << "Community:" << "pub?" << F::OneWord
                                             << "Community contains a \"?\".";
    QTest::newRow("question mark in free text") << "Location" << "Rack 3?" << F::FreeText
                                                << "Location contains a \"?\".";
    // Only OneWord refuses blanks; the free text row below passes with several.
    QTest::newRow("blank in a word") << "Host:" << "10.0.0.1 x" << F::OneWord
                                     << "Host contains a blank.";
    QTest::newRow("blanks in free text pass") << "Location" << "Server Room A, Rack 3" << F::FreeText
                                              << QString();
    QTest::newRow("capitals and punctuation pass") << "Allowed VLANs" << "ALL,1-100~!"
                                                   << F::OneWord << QString();
    // Empty text passes even as OneWord, so this check does not enforce a required field.
    QTest::newRow("empty passes") << "Name" << "" << F::OneWord << QString();
}

void TestDialogKit::fieldCheck()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(ConfigValue::Field, field);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    QCOMPARE(DialogKit::invalidInputText(label, text, field), message);
    QCOMPARE(DialogPrompts::checkField(nullptr, label, text, field), message.isEmpty());
    // Counted after both calls: a refused text gives exactly one box, which comes from checkField,
    // and an accepted one gives none.
    QCOMPARE(prompter.calls().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
        QCOMPARE(prompter.lastCall().text, message);
    }
}

void TestDialogKit::blockGoesOutAsOneBurst()
{
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch sw;
    ScriptedSwitch::Options o;
    o.echo = true;
    // The scripted switch takes one end of the pair and the link the other, so the pair must be
    // started before either path is used.
    QVERIFY2(sw.start(pty.firstPath(), o), qPrintable(sw.errorString()));
    SerialManager link;
    link.setPortName(pty.secondPath());
    QVERIFY(link.connect());

    const BlockWriteResult r = writeBlock(&link, { "configure terminal", " name Ops", "end" });
    QVERIFY(r.ok);
    QCOMPARE(r.linesWritten, 3);
    // On success the caller's own text comes back unchanged.
    QCOMPARE(r.statusText(QStringLiteral("Configuration applied")),
             QStringLiteral("Configuration applied"));
    const QByteArray expected("configure terminal\n name Ops\nend\n");
    // The bytes cross the pty asynchronously, so wait for them first; the exact comparison then
    // also catches anything extra, such as a carriage return.
    QVERIFY(sw.waitForReceived(expected));
    QCOMPARE(sw.received(), expected);
}

void TestDialogKit::blockOnAMissingOrClosedLink()
{
    SerialManager closed;
    // The cast gives both list elements the type SerialManager *; a bare nullptr beside &closed
    // would leave the list without one common type.
    for (SerialManager *link : { static_cast<SerialManager *>(nullptr), &closed }) {
        const BlockWriteResult r = writeBlock(link, { "configure terminal", "end" });
        QVERIFY(!r.ok);
        QCOMPARE(r.linesWritten, 0);
        QCOMPARE(r.error, QStringLiteral("Port not open"));
        // On failure the success text passed in is dropped and the error is reported instead.
        QCOMPARE(r.statusText(QStringLiteral("Configuration applied")),
                 QStringLiteral("Write failed: Port not open"));

        // Made anew in each pass, so the count of one holds for the null link and the closed one
        // alike.
        ScriptedPrompter prompter;
        DialogPrompts::showWriteFailed(nullptr, r);
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Write Failed"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Write failed: Port not open"));
    }
}

KESTRUNE_TEST_MAIN(TestDialogKit)
#include "tst_dialogkit.moc"
