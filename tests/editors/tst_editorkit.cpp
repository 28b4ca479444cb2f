// The editors' shared kit: the port list, the split into console lines, the field check
// and its box, and the block writer against a real pty.

#include "ptypair.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include "console/serialmanager.h"
#include "editors/blockwriter.h"
#include "editors/editorkit.h"
#include "editors/editorprompts.h"

#include <QTest>

using kestrune::testkit::PtyPair;
using kestrune::testkit::ScriptedSwitch;

// Checks the small helpers the editors share, then the block writer that carries their commands to
// the switch. The two _data slots fill tables, and QtTest runs the slot of the same name once for
// each row. The block writer is tried over a pty with a scripted switch at its far end, and then
// with no usable link. Where a message box is expected, a ScriptedPrompter is built before the
// call and records it, so the test can read the box's kind, title and text.
class TestEditorKit : public QObject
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

void TestEditorKit::portListInPanelOrder()
{
    // The lists are compared element by element, so order matters as much as content. Ports run
    // numerically within a slot, with Gi1/10 after Gi1/9, where a plain string sort would put
    // Gi1/10 before Gi1/3.
    const QStringList expected = {
        "Gi1/3", "Gi1/4", "Gi1/5", "Gi1/6", "Gi1/7", "Gi1/8", "Gi1/9", "Gi1/10",
        "Gi2/1", "Gi2/2", "Gi2/3", "Gi2/4", "Gi2/5", "Gi2/6", "Gi2/7", "Gi2/8",
        "Gi2/9", "Gi2/10", "Gi2/11", "Gi2/12", "Gi2/13", "Gi2/14", "Gi2/15", "Gi2/16",
        "Te1/1", "Te1/2",
    };
    QCOMPARE(EditorKit::editorPortList(), expected);
}

void TestEditorKit::configLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Splitting at the line feeds gives "a", "", "b" and "", and both empty pieces must go.
    QTest::newRow("empty pieces dropped")
        << QStringLiteral("a\n\nb\n") << QStringList{ "a", "b" };
    // Lines are not trimmed: only the empty piece after the last line feed goes, and the blanks at
    // either end of a line stay.
    QTest::newRow("leading blank and trailing blank kept")
        << QStringLiteral(" name X\n switchport trunk allowed vlan \n")
        << QStringList{ " name X", " switchport trunk allowed vlan " };
    QTest::newRow("no line feed at the end") << QStringLiteral("end") << QStringList{ "end" };
    QTest::newRow("nothing") << QString() << QStringList();
}

void TestEditorKit::configLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(EditorKit::configLines(text), lines);
}

void TestEditorKit::fieldCheck_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    const QString name = QStringLiteral("Name contains a line break or control character.");
    // Some rows pass the label as "Name:" and others as "Name", yet both expect a message starting
    // with "Name contains", so a trailing colon must not reach the user.
    QTest::newRow("carriage return") << "Name:" << "Ops\rend" << true << name;
    QTest::newRow("line feed") << "Name" << "Ops\n" << true << name;
    QTest::newRow("tab") << "Name:" << "a\tb" << true << name;
    // Built from a QChar because a "\0" literal would convert to an empty string, which is a
    // passing case.
    QTest::newRow("NUL") << "Name" << QString(QChar(0)) << true << name;
    QTest::newRow("DEL") << "Name" << "x\x7f" << true << name;
    QTest::newRow("escape") << "Allowed VLANs:" << "1-10\x1b[A" << true
                            << "Allowed VLANs contains a line break or control character.";
    QTest::newRow("blanks, capitals and punctuation pass") << "Name" << "  ALL, 1-100 ~!" << false
                                                           << QString();
    QTest::newRow("empty passes") << "Name" << "" << false << QString();
    QTest::newRow("beyond ASCII passes") << "Name" << "Zürich \u00a0\u2028" << false << QString();
}

void TestEditorKit::fieldCheck()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    // The check returns true when the text is acceptable, hence the negation. A refusal must raise
    // exactly one box and a pass none.
    QCOMPARE(EditorPrompts::checkField(nullptr, label, text), !refused);
    QCOMPARE(prompter.calls().size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Input"));
        QCOMPARE(prompter.lastCall().text, message);
    }
}

void TestEditorKit::blockGoesOutAsOneBurst()
{
    // The pty has to be running before its two ends have paths to hand out: the switch takes the
    // first, the link the second.
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch sw;
    ScriptedSwitch::Options o;
    o.echo = true;
    QVERIFY2(sw.start(pty.firstPath(), o), qPrintable(sw.errorString()));
    SerialManager link;
    link.setPortName(pty.secondPath());
    QVERIFY(link.connect());

    const BlockWriteResult r = writeBlock(&link, { "configure terminal", " name Ops", "end" });
    QVERIFY(r.ok);
    QCOMPARE(r.linesWritten, 3);
    QCOMPARE(r.statusText(QStringLiteral("Configuration applied")),
             QStringLiteral("Configuration applied"));
    // Each line ends in one line feed, the last included, and the blank before "name" survives.
    // The wait only lets the bytes arrive; the comparison after it also catches surplus ones.
    const QByteArray expected("configure terminal\n name Ops\nend\n");
    QVERIFY(sw.waitForReceived(expected));
    QCOMPARE(sw.received(), expected);
}

void TestEditorKit::blockOnAMissingOrClosedLink()
{
    SerialManager closed;
    // A null pointer and a manager that was never connected must give the same result. The cast
    // gives both list elements one type, without which the loop's list could not be deduced.
    for (SerialManager *link : { static_cast<SerialManager *>(nullptr), &closed }) {
        const BlockWriteResult r = writeBlock(link, { "configure terminal", "end" });
        QVERIFY(!r.ok);
        QCOMPARE(r.linesWritten, 0);
        QCOMPARE(r.error, QStringLiteral("Port not open"));
        QCOMPARE(r.statusText(QStringLiteral("Configuration applied")),
                 QStringLiteral("Write failed: Port not open"));

        ScriptedPrompter prompter;
        EditorPrompts::showWriteFailed(nullptr, r);
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Write Failed"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Write failed: Port not open"));
    }
}

KESTRUNE_TEST_MAIN(TestEditorKit)
#include "tst_editorkit.moc"
