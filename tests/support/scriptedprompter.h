#pragma once
// ScriptedPrompter: answers the program's message boxes and dialogs in tests.
// While it lives it is the installed Prompter; it records every call (what the user would
// have seen) and answers from a queue. With the queue empty a box gets its default button,
// or the button Escape would press, and an input or file dialog is cancelled.

#include "common/prompter.h"

#include <QList>

class ScriptedPrompter : public Prompter
{
public:
    enum class Kind {
        Information, Warning, Critical, Question, Box,
        Text, Item, Int,
        SaveFile, OpenFile, Directory
    };

    // One box or dialog as it was asked for.
    struct Call
    {
        Kind kind = Kind::Information;
        const QWidget *parent = nullptr;
        QString title;                      // window title or file-dialog caption
        QString text;                       // message or input label
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString value;                      // initial text, current item or starting folder
        QStringList items;                  // choices of getItem
        QString filter;                     // file-dialog filter
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        Prompter::TextInputOptions textOptions;       // getText: rich label, button texts
        int number = 0, minValue = 0, maxValue = 0;   // getInt
        QMessageBox::StandardButton answeredButton = QMessageBox::NoButton;
        bool accepted = false;              // an input or file dialog was not cancelled
        MessageBoxSpec box;                 // every field of an ask() box
        QString answeredText;               // ask(): the custom button clicked, empty for Cancel
        double atMs = 0;                    // boxes: when asked, on kestrune::testkit::monotonicMs()
        double closedAtMs = 0;              // boxes: when answered, on the same clock
    };

    // One scripted reaction. A box takes `button` (NoButton: its default); an ask() box takes
    // the custom button named `text` (Cancel when `accepted` is false, its default when
    // `text` is empty); an input or file dialog takes `text` or `number`, or is cancelled
    // when `accepted` is false.
    struct Answer
    {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
        int number = 0;
        bool accepted = true;
        // A box stays open this long before it is answered, running the event loop as a
        // real modal box does.
        int holdMs = 0;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void answer(QMessageBox::StandardButton button);   // next box
    void answerText(const QString &text);              // next text, item, file or folder
    void answerButton(const QString &text);            // next ask() box: its custom button
    void answerInt(int number);                        // next getInt
    void answerCancel();                               // next dialog is cancelled
    void holdOpen(int ms);                             // next box: open ms, then its default
    void enqueue(const Answer &answer);

    const QList<Call> &calls() const { return m_calls; }
    Call lastCall() const { return m_calls.isEmpty() ? Call() : m_calls.last(); }
    int count(Kind kind) const;
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();   // forgets calls and unused answers

    QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton warning(QWidget *parent, const QString &title,
                                        const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton critical(QWidget *parent, const QString &title,
                                         const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                         const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    int ask(QWidget *parent, const MessageBoxSpec &spec) override;
    QString getText(QWidget *parent, const QString &title, const QString &label,
                    QLineEdit::EchoMode echo, const QString &text, bool *ok,
                    const Prompter::TextInputOptions &options) override;
    QString getItem(QWidget *parent, const QString &title, const QString &label,
                    const QStringList &items, int current, bool editable, bool *ok) override;
    int getInt(QWidget *parent, const QString &title, const QString &label, int value,
               int minValue, int maxValue, int step, bool *ok) override;
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter, QString *selectedFilter,
                            QFileDialog::Options options) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter, QString *selectedFilter,
                            QFileDialog::Options options) override;
    QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir,
                                 QFileDialog::Options options) override;

    // The button a real box gives when Escape is pressed (Cancel, else No, else its only one).
    static QMessageBox::StandardButton escapeButton(QMessageBox::StandardButtons buttons);

private:
    QMessageBox::StandardButton box(Kind kind, QWidget *parent, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton);
    Answer next(bool *scripted);
    // Records the call, then keeps the box open for the answer's hold.
    void record(Call c, const Answer &a);
    QString fileDialog(Kind kind, QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter);

    Prompter *m_previous = nullptr;
    QList<Call> m_calls;
    QList<Answer> m_answers;
};
