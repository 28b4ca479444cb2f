// Boxes built field by field: the real box gets every field, its buttons and its default,
// and answers the custom button clicked; the scripted prompter records the fields and
// answers by button text. The plain boxes show their text as it is, with the buttons and the
// default Qt's own boxes have, and answer the button clicked.

#include "common/prompter.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// The spec the custom-button tests start from. The default button is left to the caller, which
// sets it on its own copy where a row needs one. The markup in the text matters, because the real
// box is expected to report rich text for it.
MessageBoxSpec resetBox()
{
    MessageBoxSpec spec;
    spec.title = QStringLiteral("Snake Test VLANs");
    spec.icon = MessageBoxSpec::Icon::Warning;
    spec.text = QStringLiteral("<b>Snake Test VLAN Configuration</b>");
    spec.informativeText = QStringLiteral("Configure VLANs 100-110.");
    spec.detailedText = QStringLiteral("The following commands will be sent:\n\n  enable");
    // The order fixes the answers: Setup is index 0 and Remove is index 1, and the rows below use
    // those numbers. Cancel is not listed, yet the tests expect the real box to offer it.
    spec.buttons = { { QStringLiteral("Setup"), MessageBoxSpec::Role::Accept },
                     { QStringLiteral("Remove"), MessageBoxSpec::Role::Destructive } };
    return spec;
}

// Compares the text exactly, without dropping a mnemonic '&' as BoxClicker does. Without a match
// it returns null, for which QMessageBox::buttonRole() gives InvalidRole, so a missing button
// fails the role check instead of crashing it.
QAbstractButton *buttonNamed(QMessageBox &box, const QString &text)
{
    for (QAbstractButton *b : box.buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Clicks the button of this text (Escape for an empty one) of the first modal box shown.
struct BoxClicker
{
    // Has to exist before the box is asked for: ask() and question() return only with the answer,
    // so the click must come from a timer served by the box's own event loop.
    explicit BoxClicker(const QString &click)
    {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, click] {
            // Ticks before the box appears find no modal widget, or one that is no message box;
            // the cast then gives null and the next tick tries again.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || clicked)
                return;
            // Set before acting, so that a tick arriving while the click is still being handled
            // cannot act on the box, or on a later one, a second time.
            clicked = true;
            if (click.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // Standard buttons may carry a mnemonic, such as "&Yes". text() returns a copy, so
            // removing the '&' leaves the button itself unchanged.
            for (QAbstractButton *b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == click)
                    b->click();
        });
        poll.start();
    }

    QTimer poll;
    // Read by the tests after the answer, to show that a modal box really was on screen and the
    // answer did not come without one.
    bool clicked = false;
};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and the suffix _data, so the
// columns added there must match the QFETCH names and types here.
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
    void plainBoxShowsItsTextAsIs_data();
    void plainBoxShowsItsTextAsIs();
    void plainBoxAnswersTheButtonClicked_data();
    void plainBoxAnswersTheButtonClicked();
};

// The default is either an index into the spec's buttons or one of the named constants. An empty
// expected text means the row claims nothing about the default button.
void TestMessageBoxes::realBoxHoldsEveryField_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("expectedDefault");
    QTest::newRow("no default named") << MessageBoxSpec::NoDefault << QString();
    QTest::newRow("cancel") << MessageBoxSpec::CancelDefault << QStringLiteral("Cancel");
    QTest::newRow("second custom") << 1 << QStringLiteral("Remove");
}

void TestMessageBoxes::realBoxHoldsEveryField()
{
    QFETCH(int, defaultButton);
    QFETCH(QString, expectedDefault);
    QWidget parent;
    MessageBoxSpec spec = resetBox();
    spec.defaultButton = defaultButton;
    // Declared after the parent, so it is destroyed first and takes itself out of the parent's
    // children. The other way round, the parent would delete the box and the pointer would delete
    // it again.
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
    // Escape must lead to Cancel and to neither custom button, since the answer test counts on
    // Escape giving Cancelled.
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    if (!expectedDefault.isEmpty()) {
        // Checked before it is dereferenced: a null default ends the test here with a failure.
        QVERIFY(box->defaultButton());
        QCOMPARE(box->defaultButton()->text().remove(QLatin1Char('&')), expectedDefault);
    }
}

// Custom buttons answer with their index in the spec, so Remove gives 1. Cancel and Escape share
// one answer.
void TestMessageBoxes::realBoxAnswersTheButtonClicked_data()
{
    QTest::addColumn<QString>("click");   // empty: Escape closes the box
    QTest::addColumn<int>("answer");
    QTest::newRow("first") << QStringLiteral("Setup") << 0;
    QTest::newRow("destructive") << QStringLiteral("Remove") << 1;
    QTest::newRow("cancel") << QStringLiteral("Cancel") << MessageBoxSpec::Cancelled;
    QTest::newRow("escape") << QString() << MessageBoxSpec::Cancelled;
}

void TestMessageBoxes::realBoxAnswersTheButtonClicked()
{
    QFETCH(QString, click);
    QFETCH(int, answer);
    QWidget parent;
    BoxClicker clicker(click);
    Prompter builtIn;   // the real dialogs, whatever is installed
    QCOMPARE(builtIn.ask(&parent, resetBox()), answer);
    QVERIFY(clicker.clicked);
}

// The default matters only when nothing is scripted: the "cancelled" row sets default 0 and still
// expects Cancelled, while the unscripted row with default 0 expects 0, which is Setup.
void TestMessageBoxes::scriptedBoxAnswersByButtonText_data()
{
    QTest::addColumn<QString>("script");   // "-": cancel; "": nothing scripted
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("answer");
    QTest::newRow("by text") << QStringLiteral("Remove") << MessageBoxSpec::NoDefault << 1;
    QTest::newRow("cancelled") << QStringLiteral("-") << 0 << MessageBoxSpec::Cancelled;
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
    // Constructed before Prompter::instance() is asked, because the question below has to reach
    // this object for its call to be recorded.
    ScriptedPrompter p;
    if (script == QLatin1String("-"))
        p.answerCancel();
    else if (!script.isEmpty())
        p.answerButton(script);
    MessageBoxSpec spec = resetBox();
    spec.defaultButton = defaultButton;
    QWidget parent;
    QCOMPARE(Prompter::instance().ask(&parent, spec), answer);
    QCOMPARE(p.count(ScriptedPrompter::Kind::Box), 1);
    const ScriptedPrompter::Call c = p.lastCall();
    QCOMPARE(c.parent, &parent);
    QCOMPARE(c.title, spec.title);
    QCOMPARE(c.box.icon, spec.icon);
    QCOMPARE(c.box.text, spec.text);
    QCOMPARE(c.box.informativeText, spec.informativeText);
    QCOMPARE(c.box.detailedText, spec.detailedText);
    QCOMPARE(c.box.buttons.size(), 2);
    QCOMPARE(c.box.buttons.at(1).role, MessageBoxSpec::Role::Destructive);
    QCOMPARE(c.box.defaultButton, defaultButton);
    // Accepted means any custom button, the destructive one included; only Cancelled counts as not
    // accepted.
    QCOMPARE(c.accepted, answer != MessageBoxSpec::Cancelled);
    // A negative answer is no index, so the guard keeps at() within the two buttons. Answer 1
    // expects "Remove", a cancelled box an empty text.
    QCOMPARE(c.answeredText, answer < 0 ? QString() : spec.buttons.at(answer).text);
}

// The button enums travel as int columns and are turned back into enums when the box is made.
void TestMessageBoxes::plainBoxShowsItsTextAsIs_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expectedDefault");
    using B = QMessageBox;
    QTest::newRow("ok: the first that accepts") << int(B::Ok) << int(B::NoButton) << int(B::Ok);
    // With NoButton expected, button() finds nothing and returns null, so the final comparison
    // asks that the box has no default at all.
    QTest::newRow("yes-no: none named, none set") << int(B::Yes | B::No) << int(B::NoButton)
                                                   << int(B::NoButton);
    QTest::newRow("default named") << int(B::Yes | B::No) << int(B::No) << int(B::No);
}

void TestMessageBoxes::plainBoxShowsItsTextAsIs()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, expectedDefault);
    QWidget parent;
    // Holds a tag, an entity, an image reference and a line break, each of which would look
    // different if the text were rendered as rich text.
    const QString text = QStringLiteral("Delete ACL '<b>x</b>'?\n<img src=\"/etc/hostname\"> a&lt;b");
    const std::unique_ptr<QMessageBox> box = createStandardBox(
        &parent, QMessageBox::Question, QStringLiteral("Delete ACL"), text,
        QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(defaultButton));
    QCOMPARE(box->parentWidget(), &parent);
    QCOMPARE(box->windowTitle(), QStringLiteral("Delete ACL"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->text(), text);
    // The check that carries the test: text() returns the string unchanged in either format, so
    // comparing the text alone would not show how it is displayed.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(int(box->standardButtons()), buttons);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::StandardButton(expectedDefault)));
}

// Escape is expected to answer No, because a Yes and No box has no Cancel button and Qt takes its
// single No button as the escape button.
void TestMessageBoxes::plainBoxAnswersTheButtonClicked_data()
{
    QTest::addColumn<QString>("click");   // empty: Escape closes the box
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << QStringLiteral("Yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << QStringLiteral("No") << int(QMessageBox::No);
    QTest::newRow("escape") << QString() << int(QMessageBox::No);
}

void TestMessageBoxes::plainBoxAnswersTheButtonClicked()
{
    QFETCH(QString, click);
    QFETCH(int, answer);
    QWidget parent;
    BoxClicker clicker(click);
    Prompter builtIn;   // the real dialogs, whatever is installed
    // Passes neither buttons nor a default, so this also covers what question() offers by itself:
    // the rows need both a Yes and a No to click.
    QCOMPARE(int(builtIn.question(&parent, QStringLiteral("Remove VLAN"),
                                  QStringLiteral("Remove VLAN 10 (<b>x</b>)?"))),
             answer);
    QVERIFY(clicker.clicked);
}

KESTRUNE_TEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
