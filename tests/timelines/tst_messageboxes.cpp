// Boxes built field by field: the real box gets every field, its buttons and its default,
// and answers the custom button clicked; the scripted prompter records the fields and
// answers by button text.

#include "common/prompter.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// Base spec for the real and the scripted tests alike. The order of the buttons matters: answers
// and custom defaults are positions in this list, so Setup is 0 and Remove is 1 in the data tables
// below.
MessageBoxSpec resetBox()
{
    MessageBoxSpec spec;
    spec.title = QStringLiteral("Snake Test VLANs");
    spec.icon = MessageBoxSpec::Icon::Warning;
    spec.text = QStringLiteral("<b>Snake Test VLAN Configuration</b>");
    spec.informativeText = QStringLiteral("Configure VLANs 100-110.");
    spec.detailedText = QStringLiteral("The following commands will be sent:\n\n  enable");
    spec.buttons = { { QStringLiteral("Setup"), MessageBoxSpec::Role::Accept },
                     { QStringLiteral("Remove"), MessageBoxSpec::Role::Destructive } };
    return spec;
}

// Matches the whole text exactly, with no mnemonic stripped. On no match it returns null, for
// which QMessageBox::buttonRole gives InvalidRole, so a missing button fails the role comparison.
QAbstractButton *buttonNamed(QMessageBox &box, const QString &text)
{
    for (QAbstractButton *b : box.buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void realBoxHoldsEveryField_data();
    void realBoxHoldsEveryField();
    void realBoxAnswersTheButtonClicked_data();
    void realBoxAnswersTheButtonClicked();
    void scriptedBoxAnswersByButtonText_data();
    void scriptedBoxAnswersByButtonText();
};

void TestMessageBoxes::realBoxHoldsEveryField_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("expectedDefault");
    // An empty expected text means that the row makes no claim about the default button.
    QTest::newRow("no default named") << MessageBoxSpec::NoDefault << QString();
    QTest::newRow("cancel") << MessageBoxSpec::CancelDefault << QStringLiteral("Cancel");
    // The 1 is a position in the spec's buttons, hence Remove.
    QTest::newRow("second custom") << 1 << QStringLiteral("Remove");
}

void TestMessageBoxes::realBoxHoldsEveryField()
{
    QFETCH(int, defaultButton);
    QFETCH(QString, expectedDefault);
    QWidget parent;
    MessageBoxSpec spec = resetBox();
    spec.defaultButton = defaultButton;
    // The box has both a QWidget parent and a unique_ptr owner. Being declared after the parent,
    // it is destroyed first and takes itself off the parent's child list; in the other order it
    // would be deleted twice.
    const std::unique_ptr<QMessageBox> box = createMessageBox(&parent, spec);
    QCOMPARE(box->parentWidget(), &parent);
    QCOMPARE(box->windowTitle(), spec.title);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->text(), spec.text);
    QCOMPARE(box->textFormat(), Qt::RichText);
    QCOMPARE(box->informativeText(), spec.informativeText);
    QCOMPARE(box->detailedText(), spec.detailedText);
    QCOMPARE(box->buttonRole(buttonNamed(*box, QStringLiteral("Setup"))), QMessageBox::AcceptRole);
    QCOMPARE(box->buttonRole(buttonNamed(*box, QStringLiteral("Remove"))),
             QMessageBox::DestructiveRole);
    // The spec lists no Cancel button; the box adds the standard one itself and ties Escape to it.
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    if (!expectedDefault.isEmpty()) {
        // QVERIFY leaves the test on a null pointer, before the next line dereferences it.
        QVERIFY(box->defaultButton());
        // A style or platform may put a mnemonic ampersand into a standard button's text, so it is
        // stripped before comparing.
        QCOMPARE(box->defaultButton()->text().remove(QLatin1Char('&')), expectedDefault);
    }
}

void TestMessageBoxes::realBoxAnswersTheButtonClicked_data()
{
    QTest::addColumn<QString>("click");   // empty: Escape closes the box
    QTest::addColumn<int>("answer");
    QTest::newRow("first") << QStringLiteral("Setup") << 0;
    QTest::newRow("destructive") << QStringLiteral("Remove") << 1;
    QTest::newRow("cancel") << QStringLiteral("Cancel") << MessageBoxSpec::Cancelled;
    QTest::newRow("escape") << QString() << MessageBoxSpec::Cancelled;
}

// ask() blocks until the box is closed, so the click has to come from a timer that fires inside
// the box's own event loop.
void TestMessageBoxes::realBoxAnswersTheButtonClicked()
{
    QFETCH(QString, click);
    QFETCH(int, answer);
    QWidget parent;
    bool clicked = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Early ticks may find no box yet, and later ones may still see it closing; the flag lets
        // just one tick act.
        if (!box || clicked)
            return;
        clicked = true;
        if (click.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text().remove(QLatin1Char('&')) == click)
                b->click();
    });
    // Started before ask(), since nothing after that call runs while the box is open.
    poll.start();
    Prompter builtIn;   // the real dialogs, whatever is installed
    QCOMPARE(builtIn.ask(&parent, resetBox()), answer);
    // Shows that the answer came from a modal box the timer found and acted on.
    QVERIFY(clicked);
}

void TestMessageBoxes::scriptedBoxAnswersByButtonText_data()
{
    QTest::addColumn<QString>("script");   // "-": cancel; "": nothing scripted
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("answer");
    QTest::newRow("by text") << QStringLiteral("Remove") << MessageBoxSpec::NoDefault << 1;
    QTest::newRow("cancelled") << QStringLiteral("-") << 0 << MessageBoxSpec::Cancelled;
    // Default 0 gives answer 0, the Setup button, though nobody chose it.
    QTest::newRow("unscripted takes the default") << QString() << 0 << 0;
    QTest::newRow("unscripted without default is cancelled")
        << QString() << MessageBoxSpec::NoDefault << MessageBoxSpec::Cancelled;
    QTest::newRow("unscripted with cancel default")
        << QString() << MessageBoxSpec::CancelDefault << MessageBoxSpec::Cancelled;
}

void TestMessageBoxes::scriptedBoxAnswersByButtonText()
{
    QFETCH(QString, script);
    QFETCH(int, defaultButton);
    QFETCH(int, answer);
    ScriptedPrompter p;
    // The answer is queued before the box is asked for; an empty script queues nothing and leaves
    // the choice to the spec's default.
    if (script == QLatin1String("-"))
        p.answerCancel();
    else if (!script.isEmpty())
        p.answerButton(script);
    MessageBoxSpec spec = resetBox();
    spec.defaultButton = defaultButton;
    QWidget parent;
    // The question goes to the global instance, not to p; the count of 1 on the next line shows
    // that p received it.
    QCOMPARE(Prompter::instance().ask(&parent, spec), answer);
    QCOMPARE(p.count(ScriptedPrompter::Kind::Box), 1);
    const ScriptedPrompter::Call c = p.lastCall();
    QCOMPARE(c.parent, &parent);
    QCOMPARE(c.title, spec.title);
    QCOMPARE(c.box.icon, spec.icon);
    QCOMPARE(c.box.text, spec.text);
    QCOMPARE(c.box.informativeText, spec.informativeText);
    QCOMPARE(c.box.detailedText, spec.detailedText);
    // Just the two custom buttons are recorded, with no entry for Cancel.
    QCOMPARE(c.box.buttons.size(), 2);
    QCOMPARE(c.box.buttons.at(1).role, MessageBoxSpec::Role::Destructive);
    QCOMPARE(c.box.defaultButton, defaultButton);
    QCOMPARE(c.accepted, answer != MessageBoxSpec::Cancelled);
    // A negative answer is no position in the list and must not reach at(). Answer 1 expects
    // "Remove"; a cancelled box expects an empty text.
    QCOMPARE(c.answeredText, answer < 0 ? QString() : spec.buttons.at(answer).text);
}

KESTRUNE_TEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
