/*
 * Sends the program's dialogs through one replaceable Prompter, reached by instance(). The four
 * standard kinds share one path that builds a plain-text QMessageBox, runs it and translates the
 * clicked button. ask() does the same for a MessageBoxSpec, whose custom buttons carry their index
 * as a property. The two create functions only build a box, so it can be examined without being
 * run. Input and file dialogs go to Qt's static calls, except for a text prompt with options of
 * its own.
 */
#include "prompter.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace {
// Not owned. While it is null, instance() answers with the built-in prompter.
Prompter *installed = nullptr;
}

Prompter::~Prompter() = default;

Prompter &Prompter::instance()
{
    static Prompter builtIn;
    return installed ? *installed : builtIn;
}

// The caller keeps the given object alive for as long as it is installed. The return value is what
// to pass back to restore the earlier state; it is null when the built-in one was in use, and null
// brings that one back.
Prompter *Prompter::setInstance(Prompter *prompter)
{
    Prompter *previous = installed;
    installed = prompter;
    return previous;
}

namespace {

// Blocks until the box is answered. Cancel can be the result even when it is not among `buttons`.
QMessageBox::StandardButton execStandardBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    const std::unique_ptr<QMessageBox> box =
        createStandardBox(parent, icon, title, text, buttons, defaultButton);
    // Closed without a button (no escape button): Cancel, as Qt's own static boxes answer.
    if (box->exec() == -1)
        return QMessageBox::Cancel;
    // Maps the clicked button back to its flag, which works because the buttons were added as
    // standard ones.
    return box->standardButton(box->clickedButton());
}

} // namespace

std::unique_ptr<QMessageBox> createStandardBox(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, QMessageBox::NoButton, parent);
    // Without this Qt guesses the format, and a text holding tags would be drawn as markup.
    box->setTextFormat(Qt::PlainText);
    // The buttons and the default as Qt's static boxes make them: in enum order, the default
    // the one named, else the first that accepts.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        // Each flag is one bit, so the loop tests them from low to high. For Yes | No it adds Yes
        // first, whatever order the caller wrote.
        const uint standard = buttons & mask;
        if (!standard)
            continue;
        QPushButton *button = box->addButton(QMessageBox::StandardButton(standard));
        // Once a default is set, the remaining buttons are only added.
        if (box->defaultButton())
            continue;
        // Without a named default only AcceptRole counts, as Ok or Save have it. Yes has a role of
        // its own, so Yes | No without a named default gets none here, and neither does a named
        // button that is not in the set.
        if (defaultButton == QMessageBox::NoButton
                ? box->buttonRole(button) == QMessageBox::AcceptRole
                : standard == uint(defaultButton))
            box->setDefaultButton(button);
    }
    return box;
}

QMessageBox::StandardButton Prompter::information(QWidget *parent, const QString &title,
                                                  const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    return execStandardBox(parent, QMessageBox::Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::warning(QWidget *parent, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return execStandardBox(parent, QMessageBox::Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::critical(QWidget *parent, const QString &title,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return execStandardBox(parent, QMessageBox::Critical, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::question(QWidget *parent, const QString &title,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return execStandardBox(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

// Builds the box without showing it. Button order, default and escape behaviour all come from the
// spec and are settled here; ask() only runs it.
std::unique_ptr<QMessageBox> createMessageBox(QWidget *parent, const MessageBoxSpec &spec)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(spec.title);
    // The spec has its own icon enum, which keeps its header free of widget classes. A new icon
    // needs a case here, or the box stays without one.
    switch (spec.icon) {
    case MessageBoxSpec::Icon::NoIcon:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case MessageBoxSpec::Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case MessageBoxSpec::Icon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case MessageBoxSpec::Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case MessageBoxSpec::Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    // The format is fixed, not guessed: spec.text is always read as markup, so whoever builds the
    // spec has to escape a "<" or "&" that comes from a value.
    box->setTextFormat(Qt::RichText);
    box->setText(spec.text);
    box->setInformativeText(spec.informativeText);
    if (!spec.detailedText.isEmpty()) {
        // Must come before the findChild() call, because it is what creates the text edit.
        box->setDetailedText(spec.detailedText);
        // The details list command lines: each on one line, wide enough to read.
        if (auto *details = box->findChild<QTextEdit *>()) {
            details->setLineWrapMode(QTextEdit::NoWrap);
            int widest = 0;
            for (const QString &line : spec.detailedText.split(QLatin1Char('\n')))
                widest = std::max(widest, details->fontMetrics().horizontalAdvance(line));
            // A longest line of 300 pixels gives a minimum of 340; one of 900 is capped at 720,
            // and the rest is reached by scrolling, as lines do not wrap.
            details->setMinimumWidth(std::min(widest + 40, 720));
        }
    }
    QList<QPushButton *> custom;
    for (int i = 0; i < spec.buttons.size(); ++i) {
        const MessageBoxSpec::Button &b = spec.buttons.at(i);
        QPushButton *button = box->addButton(
            b.text, b.role == MessageBoxSpec::Role::Destructive ? QMessageBox::DestructiveRole
                                                                : QMessageBox::AcceptRole);
        // ask() reads this index back. Platforms arrange buttons by role, so the place on screen
        // would not tell which entry of spec.buttons was clicked.
        button->setProperty("messageBoxSpecIndex", i);
        custom.append(button);
    }
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    // Escape and closing the window then count as Cancel.
    box->setEscapeButton(cancel);
    // With two custom buttons, 0 and 1 select one of them; NoDefault, or an index of 2 or more,
    // sets no default here.
    if (spec.defaultButton == MessageBoxSpec::CancelDefault)
        box->setDefaultButton(cancel);
    else if (spec.defaultButton >= 0 && spec.defaultButton < custom.size())
        box->setDefaultButton(custom.at(spec.defaultButton));
    return box;
}

// Returns an index into spec.buttons, or Cancelled.
int Prompter::ask(QWidget *parent, const MessageBoxSpec &spec)
{
    const std::unique_ptr<QMessageBox> box = createMessageBox(parent, spec);
    box->exec();
    const QAbstractButton *clicked = box->clickedButton();
    bool ok = false;
    // Cancel has no such property, so toInt() sets ok to false and the answer is Cancelled.
    // Without a clicked button ok stays false too, and the 0 is not used.
    const int index = clicked ? clicked->property("messageBoxSpecIndex").toInt(&ok) : 0;
    return ok ? index : MessageBoxSpec::Cancelled;
}

QString Prompter::getText(QWidget *parent, const QString &title, const QString &label,
                          QLineEdit::EchoMode echo, const QString &text, bool *ok,
                          const TextInputOptions &options)
{
    // The static call has no way to set button texts or the label format, so the dialog is built
    // by hand only when one of them is wanted.
    if (options.isStandard())
        return QInputDialog::getText(parent, title, label, echo, text, ok);

    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(echo);
    dialog.setTextValue(text);
    // An empty option keeps the dialog's own caption.
    if (!options.okButtonText.isEmpty())
        dialog.setOkButtonText(options.okButtonText);
    if (!options.cancelButtonText.isEmpty())
        dialog.setCancelButtonText(options.cancelButtonText);
    // The label exists once its text is set; plain labels stay as the static call has them.
    if (options.richTextLabel) {
        if (auto *labelWidget = dialog.findChild<QLabel *>())
            labelWidget->setTextFormat(Qt::RichText);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // A cancel and an accepted empty entry both give an empty string; only *ok tells them apart.
    return accepted ? dialog.textValue() : QString();
}

// After a cancel Qt returns the entry at `current`, so *ok has to be checked to notice it.
QString Prompter::getItem(QWidget *parent, const QString &title, const QString &label,
                          const QStringList &items, int current, bool editable, bool *ok)
{
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

// After a cancel Qt returns `value` unchanged; here too only *ok shows the difference.
int Prompter::getInt(QWidget *parent, const QString &title, const QString &label, int value,
                     int minValue, int maxValue, int step, bool *ok)
{
    return QInputDialog::getInt(parent, title, label, value, minValue, maxValue, step, ok);
}

// There is no ok flag in the file dialogs: an empty string means that the user cancelled.
QString Prompter::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter, QString *selectedFilter,
                                  QFileDialog::Options options)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString Prompter::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter, QString *selectedFilter,
                                  QFileDialog::Options options)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString Prompter::getExistingDirectory(QWidget *parent, const QString &caption,
                                       const QString &dir, QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}
