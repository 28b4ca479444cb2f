/*
 * Drives the scripted prompter through Prompter::instance(), the way a dialog's caller would, so a
 * check passes only if it is both installed and answering. Each test makes its own prompter on the
 * stack, queues answers or leaves the queue empty, opens dialogs and compares what came back with
 * the recorded calls. The instance is shared by the whole process, so the end of the scope is what
 * keeps one test's answers out of the next.
 */
#include "scriptedprompter.h"
#include "testmain.h"

#include <QTimer>
#include <QWidget>

// The scripted prompter is what every dialog test relies on: it must stand in for the real
// dialogs while it lives, answer like them and step back afterwards.
class ScriptedPrompterTest : public QObject
{
    Q_OBJECT
private slots:
    // The scopes nest as the objects must: inner goes first and hands back outer, then outer hands
    // back the built-in one. The other order would restore an object that is already gone.
    void installsItselfAndRestoresThePrevious()
    {
        Prompter *builtIn = &Prompter::instance();
        {
            ScriptedPrompter outer;
            QCOMPARE(&Prompter::instance(), static_cast<Prompter *>(&outer));
            {
                ScriptedPrompter inner;
                QCOMPARE(&Prompter::instance(), static_cast<Prompter *>(&inner));
            }
            QCOMPARE(&Prompter::instance(), static_cast<Prompter *>(&outer));
        }
        QCOMPARE(&Prompter::instance(), builtIn);
    }

    void boxesRecordAndAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("scripted");   // NoButton: nothing scripted
        QTest::addColumn<int>("expected");
        using B = QMessageBox;
        QTest::newRow("ok-only") << int(B::Ok) << int(B::NoButton) << int(B::NoButton) << int(B::Ok);
        // With no default and no script, the refusing button is expected, so a test that forgets
        // to script an answer does not confirm by accident.
        QTest::newRow("yes-no unscripted is no")
            << int(B::Yes | B::No) << int(B::NoButton) << int(B::NoButton) << int(B::No);
        QTest::newRow("default button wins")
            << int(B::Yes | B::No) << int(B::Yes) << int(B::NoButton) << int(B::Yes);
        QTest::newRow("cancel is escape")
            << int(B::Save | B::Discard | B::Cancel) << int(B::NoButton) << int(B::NoButton)
            << int(B::Cancel);
        // The scripted Yes differs from the default No, so the row shows which of the two wins.
        QTest::newRow("scripted yes")
            << int(B::Yes | B::No) << int(B::No) << int(B::Yes) << int(B::Yes);
    }

    void boxesRecordAndAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, scripted);
        QFETCH(int, expected);
        ScriptedPrompter p;
        // NoButton stands for an empty queue, so answer() is not called and the fallback is what
        // gets tested.
        if (scripted != QMessageBox::NoButton)
            p.answer(QMessageBox::StandardButton(scripted));
        QWidget parent;
        const auto got = Prompter::instance().question(
            &parent, QStringLiteral("Factory Reset"), QStringLiteral("Erase?"),
            QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(defaultButton));
        QCOMPARE(int(got), expected);
        QCOMPARE(p.calls().size(), 1);
        const auto c = p.lastCall();
        QCOMPARE(c.kind, ScriptedPrompter::Kind::Question);
        QCOMPARE(c.parent, &parent);
        QCOMPARE(c.title, QStringLiteral("Factory Reset"));
        QCOMPARE(c.text, QStringLiteral("Erase?"));
        QCOMPARE(int(c.buttons), buttons);
        QCOMPARE(int(c.answeredButton), expected);
        // The box has to use up its answer; one left over would go to the next dialog.
        QCOMPARE(p.pendingAnswers(), 0);
    }

    // Held open, a box lets timers and posted calls run, as a real modal box does, and is
    // then answered with its default.
    void heldBoxRunsTheEventLoop()
    {
        ScriptedPrompter p;
        p.holdOpen(300);
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(50);
        const auto got = Prompter::instance().warning(nullptr, QStringLiteral("Wait"),
                                                      QStringLiteral("Held"));
        QCOMPARE(got, QMessageBox::Ok);
        // While the box is held for 300 ms, a 50 ms timer can fire about six times; three are
        // enough to prove that the loop ran and leave room for a slow machine.
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        const auto c = p.lastCall();
        QVERIFY(c.closedAtMs - c.atMs >= 290);
    }

    void inputDialogsAnswerInOrderThenCancel()
    {
        // One queue serves text, number and file name, so the calls below have to come in the
        // order of the answers.
        ScriptedPrompter p;
        p.answerText(QStringLiteral("admin"));
        p.answerInt(5000);
        p.answerText(QStringLiteral("/tmp/run.txt"));
        Prompter &ui = Prompter::instance();
        bool ok = false;
        QCOMPARE(ui.getText(nullptr, QStringLiteral("Login"), QStringLiteral("User:"),
                            QLineEdit::Password, QString(), &ok),
                 QStringLiteral("admin"));
        QVERIFY(ok);
        QCOMPARE(p.lastCall().echo, QLineEdit::Password);
        QVERIFY(p.lastCall().textOptions.isStandard());
        // The real spin box keeps the value inside its range.
        QCOMPARE(ui.getInt(nullptr, QStringLiteral("Port"), QStringLiteral("UDP port:"), 161, 1,
                           4095, 1, &ok),
                 4095);
        QCOMPARE(ui.getSaveFileName(nullptr, QStringLiteral("Save Session"), QStringLiteral("/tmp"),
                                    QStringLiteral("Text (*.txt)")),
                 QStringLiteral("/tmp/run.txt"));
        QCOMPARE(p.lastCall().filter, QStringLiteral("Text (*.txt)"));

        // Nothing scripted any more: every dialog is cancelled the way Qt reports it.
        QCOMPARE(ui.getText(nullptr, QString(), QString(), QLineEdit::Normal,
                            QStringLiteral("keep"), &ok),
                 QString());
        // ok was true after the first dialog, so the cancelled one has to write false into it.
        QVERIFY(!ok);
        // Cancelled, getItem returns the entry at the current index, 1, and getInt its start value
        // 42, while getText drops its start text and returns an empty string.
        QCOMPARE(ui.getItem(nullptr, QString(), QString(),
                            { QStringLiteral("a"), QStringLiteral("b") }, 1, false, &ok),
                 QStringLiteral("b"));
        QVERIFY(!ok);
        QCOMPARE(ui.getInt(nullptr, QString(), QString(), 42, 0, 100, 1, &ok), 42);
        QVERIFY(!ok);
        QCOMPARE(ui.getExistingDirectory(nullptr, QStringLiteral("Backups")), QString());
        QCOMPARE(p.count(ScriptedPrompter::Kind::Directory), 1);
        // Three answered dialogs and four cancelled ones: a cancelled call is recorded too.
        QCOMPARE(p.calls().size(), 7);
    }

    void textInputRecordsItsLabelFormatAndButtonTexts()
    {
        ScriptedPrompter p;
        // The blanks around the text must come back untouched, so trimming is left to the caller.
        p.answerText(QStringLiteral("  FACTORY RESET  "));
        Prompter::TextInputOptions options;
        options.richTextLabel = true;
        options.okButtonText = QStringLiteral("Reset Switch");
        options.cancelButtonText = QStringLiteral("Cancel");
        bool ok = false;
        QCOMPARE(Prompter::instance().getText(nullptr, QStringLiteral("Confirm"),
                                              QStringLiteral("<b>Type it</b>"), QLineEdit::Normal,
                                              QString(), &ok, options),
                 QStringLiteral("  FACTORY RESET  "));
        QVERIFY(ok);
        const ScriptedPrompter::Call c = p.lastCall();
        QCOMPARE(c.text, QStringLiteral("<b>Type it</b>"));
        QVERIFY(c.textOptions.richTextLabel);
        QCOMPARE(c.textOptions.okButtonText, QStringLiteral("Reset Switch"));
        QCOMPARE(c.textOptions.cancelButtonText, QStringLiteral("Cancel"));
    }
};

KESTRUNE_TEST_MAIN(ScriptedPrompterTest)
#include "tst_scriptedprompter.moc"
