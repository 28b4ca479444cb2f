// The real text input behind Prompter::getText with its extra looks: a rich-text label and
// button texts of its own, answered by a timer that works the dialog like a user.

#include "common/prompter.h"
#include "testmain.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Filled in while the dialog is open and read once getText has returned. It lives on the test's
// stack, which works because getText blocks until the dialog is closed.
struct Seen
{
    bool found = false;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QStringList buttonTexts;
};

// Once the dialog is up: notes what it shows, then runs `act` on it.
void whenShown(Seen *seen, std::function<void(QInputDialog *)> act)
{
    // getText blocks in the dialog's own event loop, so this must be queued before the call and is
    // delivered from inside that loop. If no input dialog is active yet, it queues itself again,
    // with no limit on the number of tries.
    QTimer::singleShot(0, [seen, act] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            whenShown(seen, act);
            return;
        }
        seen->found = true;
        if (auto *label = dialog->findChild<QLabel *>()) {
            seen->labelFormat = label->textFormat();
            seen->labelText = label->text();
        }
        for (QPushButton *b : dialog->findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
            seen->buttonTexts << b->text();
        act(dialog);
    });
}

// Compares the full text, so a mnemonic ampersand in a button's text would count as a difference.
QPushButton *buttonNamed(QInputDialog *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestTextInput : public QObject
{
    Q_OBJECT

private slots:
    void richLabelAndOwnButtons_data();
    void richLabelAndOwnButtons();
};

void TestTextInput::richLabelAndOwnButtons_data()
{
    QTest::addColumn<bool>("pressOk");
    QTest::newRow("typed and confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestTextInput::richLabelAndOwnButtons()
{
    QFETCH(bool, pressOk);
    Prompter::TextInputOptions options;
    options.richTextLabel = true;
    options.okButtonText = QStringLiteral("Reset Switch");
    options.cancelButtonText = QStringLiteral("Cancel");
    const QString label = QStringLiteral("<b>FACTORY RESET</b> to confirm:");

    Seen seen;
    whenShown(&seen, [pressOk](QInputDialog *dialog) {
        // The text is typed in both rows, so the cancelled row also shows that typed text is
        // dropped and an empty string comes back.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("FACTORY RESET"));
        QPushButton *b = buttonNamed(dialog, pressOk ? QStringLiteral("Reset Switch")
                                                     : QStringLiteral("Cancel"));
        // With the wanted button absent the dialog is closed all the same. Otherwise getText would
        // not return and the test would hang, instead of failing at the button texts below.
        if (b)
            b->click();
        else
            dialog->done(QDialog::Rejected);
    });
    // Starts as the opposite of the expected result, so the comparison passes only if getText
    // really writes it.
    bool ok = !pressOk;
    const QString got = Prompter::instance().getText(nullptr, QStringLiteral("Confirm"), label,
                                                     QLineEdit::Normal, QString(), &ok, options);
    QVERIFY(seen.found);
    QCOMPARE(seen.labelFormat, Qt::RichText);
    QCOMPARE(seen.labelText, label);
    QVERIFY2(seen.buttonTexts.contains(QStringLiteral("Reset Switch")),
             qPrintable(seen.buttonTexts.join(QLatin1Char('|'))));
    QVERIFY(seen.buttonTexts.contains(QStringLiteral("Cancel")));
    QCOMPARE(ok, pressOk);
    QCOMPARE(got, pressOk ? QStringLiteral("FACTORY RESET") : QString());
}

KESTRUNE_TEST_MAIN(TestTextInput)
#include "tst_textinput.moc"
