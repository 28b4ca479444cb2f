/*
 * Answers the program's prompts without showing a window. Each override copies its arguments into
 * a Call, takes at most one Answer from the front of a single queue, settles the result and stores
 * the Call for the test to inspect. Message boxes pass through box() or ask() and end in record(),
 * which can run an event loop to imitate an open box; input and file dialogs append their Call
 * directly and return at once. All kinds of prompt share the queue, so answers have to be queued
 * in the order the prompts will appear.
 */
#include "scriptedprompter.h"

#include "ptypair.h"

#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

ScriptedPrompter::ScriptedPrompter()
{
    // The prompter that was installed before is kept so the destructor can put it back. Nested
    // instances therefore have to be destroyed in reverse order of creation.
    m_previous = Prompter::setInstance(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::setInstance(m_previous);
}

void ScriptedPrompter::answer(QMessageBox::StandardButton button)
{
    Answer a;
    a.button = button;
    enqueue(a);
}

// The entry is not tied to a kind of prompt; whichever comes next consumes it. An empty text is an
// accepted empty input for getText() and getItem(), but selects the default button in ask() and
// counts as a cancel in a file dialog.
void ScriptedPrompter::answerText(const QString &text)
{
    Answer a;
    a.text = text;
    enqueue(a);
}

void ScriptedPrompter::answerButton(const QString &text)
{
    answerText(text);
}

void ScriptedPrompter::answerInt(int number)
{
    Answer a;
    a.number = number;
    enqueue(a);
}

// Only ask() and the input and file dialogs look at the accepted flag. A standard box that
// consumes this entry falls back to its default or escape button.
void ScriptedPrompter::answerCancel()
{
    Answer a;
    a.accepted = false;
    enqueue(a);
}

// The hold takes effect in record(), which only boxes reach. An input dialog that consumes this
// entry returns immediately, accepted with an empty text or the number 0.
void ScriptedPrompter::holdOpen(int ms)
{
    Answer a;
    a.holdMs = ms;
    enqueue(a);
}

void ScriptedPrompter::enqueue(const Answer &answer)
{
    m_answers.append(answer);
}

int ScriptedPrompter::count(Kind kind) const
{
    return int(std::count_if(m_calls.cbegin(), m_calls.cend(),
                             [kind](const Call &c) { return c.kind == kind; }));
}

void ScriptedPrompter::clear()
{
    m_calls.clear();
    m_answers.clear();
}

QMessageBox::StandardButton ScriptedPrompter::escapeButton(QMessageBox::StandardButtons buttons)
{
    if (buttons == QMessageBox::NoButton)
        return QMessageBox::Ok;   // a box without buttons gets OK
    // The order sets the priority: Yes|No gives No, while Yes|No|Cancel gives Cancel.
    for (auto b : { QMessageBox::Cancel, QMessageBox::No, QMessageBox::Close, QMessageBox::Abort })
        if (buttons.testFlag(b))
            return b;
    // The only button, or failing that the lowest one.
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    return QMessageBox::NoButton;
}

// A default Answer has accepted set to true, so an empty queue looks like an acceptance. Callers
// that must cancel when nothing is queued have to test the scripted flag as well.
ScriptedPrompter::Answer ScriptedPrompter::next(bool *scripted)
{
    *scripted = !m_answers.isEmpty();
    return *scripted ? m_answers.takeFirst() : Answer();
}

void ScriptedPrompter::record(Call c, const Answer &a)
{
    c.atMs = kestrune::testkit::monotonicMs();
    c.closedAtMs = c.atMs;
    // Appended before the event loop runs, so code triggered while the box is open already finds
    // it in calls() and lastCall(). Until the hold ends, closedAtMs equals atMs.
    m_calls.append(c);
    if (a.holdMs <= 0)
        return;
    // An index rather than a reference, because another prompt opened from the event loop appends
    // to the same list and may move its elements.
    const qsizetype at = m_calls.size() - 1;
    QEventLoop loop;
    QTimer::singleShot(a.holdMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (at < m_calls.size())   // clear() while it was open
        m_calls[at].closedAtMs = kestrune::testkit::monotonicMs();
}

QMessageBox::StandardButton ScriptedPrompter::box(Kind kind, QWidget *parent,
                                                  const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    Call c;
    c.kind = kind;
    c.parent = parent;
    c.title = title;
    c.text = text;
    c.buttons = buttons;
    c.defaultButton = defaultButton;
    bool scripted = false;
    // Taken before the hold starts, so a prompt that opens while this one is held gets the
    // following entry in the queue.
    const Answer a = next(&scripted);
    if (a.button != QMessageBox::NoButton) {
        // A button the box does not offer only causes a warning; it is still recorded and
        // returned.
        if (!buttons.testFlag(a.button))
            qWarning("ScriptedPrompter: scripted button %#x is not on the box \"%s\"",
                     unsigned(a.button), qPrintable(title));
        c.answeredButton = a.button;
    } else if (defaultButton != QMessageBox::NoButton && buttons.testFlag(defaultButton)) {
        c.answeredButton = defaultButton;
    } else {
        c.answeredButton = escapeButton(buttons);
    }
    c.accepted = true;
    record(c, a);
    return c.answeredButton;
}

int ScriptedPrompter::ask(QWidget *parent, const MessageBoxSpec &spec)
{
    Call c;
    c.kind = Kind::Box;
    c.parent = parent;
    c.title = spec.title;
    c.text = spec.text;
    c.box = spec;
    bool scripted = false;
    const Answer a = next(&scripted);
    int index = MessageBoxSpec::Cancelled;
    if (scripted && !a.accepted) {
        index = MessageBoxSpec::Cancelled;
    } else if (scripted && !a.text.isEmpty()) {
        // The text must match exactly, including any "&" mark. The loop does not stop at a match,
        // so among buttons with equal text the last one wins.
        for (int i = 0; i < spec.buttons.size(); ++i)
            if (spec.buttons.at(i).text == a.text)
                index = i;
        if (index == MessageBoxSpec::Cancelled)
            qWarning("ScriptedPrompter: scripted button \"%s\" is not on the box \"%s\"",
                     qPrintable(a.text), qPrintable(spec.title));
    } else if (spec.defaultButton >= 0 && spec.defaultButton < spec.buttons.size()) {
        index = spec.defaultButton;   // its default; without one the box is cancelled
    }
    c.accepted = index != MessageBoxSpec::Cancelled;
    // The button list is indexed only when a button was chosen, since the cancelled value is not a
    // position in it.
    c.answeredText = c.accepted ? spec.buttons.at(index).text : QString();
    record(c, a);
    return index;
}

// This and the next three overrides differ only in the Kind they record; box() picks the answer
// for all of them.
QMessageBox::StandardButton ScriptedPrompter::information(QWidget *parent, const QString &title,
                                                          const QString &text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton def)
{
    return box(Kind::Information, parent, title, text, buttons, def);
}

QMessageBox::StandardButton ScriptedPrompter::warning(QWidget *parent, const QString &title,
                                                      const QString &text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton def)
{
    return box(Kind::Warning, parent, title, text, buttons, def);
}

QMessageBox::StandardButton ScriptedPrompter::critical(QWidget *parent, const QString &title,
                                                       const QString &text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton def)
{
    return box(Kind::Critical, parent, title, text, buttons, def);
}

QMessageBox::StandardButton ScriptedPrompter::question(QWidget *parent, const QString &title,
                                                       const QString &text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton def)
{
    return box(Kind::Question, parent, title, text, buttons, def);
}

QString ScriptedPrompter::getText(QWidget *parent, const QString &title, const QString &label,
                                  QLineEdit::EchoMode echo, const QString &text, bool *ok,
                                  const Prompter::TextInputOptions &options)
{
    Call c;
    c.kind = Kind::Text;
    c.parent = parent;
    c.title = title;
    c.text = label;
    c.value = text;
    c.echo = echo;
    c.textOptions = options;
    bool scripted = false;
    const Answer a = next(&scripted);
    c.accepted = scripted && a.accepted;
    // Appended without record(), so both time stamps stay 0 and a queued hold is ignored.
    m_calls.append(c);
    if (ok)
        *ok = c.accepted;
    return c.accepted ? a.text : QString();
}

QString ScriptedPrompter::getItem(QWidget *parent, const QString &title, const QString &label,
                                  const QStringList &items, int current, bool editable, bool *ok)
{
    Q_UNUSED(editable);
    Call c;
    c.kind = Kind::Item;
    c.parent = parent;
    c.title = title;
    c.text = label;
    c.items = items;
    // value() yields an empty string when current is out of range, for example -1 with an empty
    // list. That string is then also what a cancel returns.
    c.value = items.value(current);
    bool scripted = false;
    const Answer a = next(&scripted);
    c.accepted = scripted && a.accepted;
    m_calls.append(c);
    if (ok)
        *ok = c.accepted;
    // Like the real dialog, a cancel hands back the item that was current.
    return c.accepted ? a.text : c.value;
}

// A scripted number is clamped: 150 in a range of 0 to 100 returns 100. The upper bound is raised
// to at least minValue because std::clamp is undefined for a reversed range, so a minimum of 5
// with a maximum of 3 returns 5. A cancel returns the initial value unclamped.
int ScriptedPrompter::getInt(QWidget *parent, const QString &title, const QString &label,
                             int value, int minValue, int maxValue, int step, bool *ok)
{
    Q_UNUSED(step);
    Call c;
    c.kind = Kind::Int;
    c.parent = parent;
    c.title = title;
    c.text = label;
    c.number = value;
    c.minValue = minValue;
    c.maxValue = maxValue;
    bool scripted = false;
    const Answer a = next(&scripted);
    c.accepted = scripted && a.accepted;
    m_calls.append(c);
    if (ok)
        *ok = c.accepted;
    // The real spin box cannot leave its range.
    return c.accepted ? std::clamp(a.number, minValue, std::max(minValue, maxValue)) : value;
}

QString ScriptedPrompter::fileDialog(Kind kind, QWidget *parent, const QString &caption,
                                     const QString &dir, const QString &filter)
{
    Call c;
    c.kind = kind;
    c.parent = parent;
    c.title = caption;
    c.value = dir;
    c.filter = filter;
    bool scripted = false;
    const Answer a = next(&scripted);
    // An empty path counts as a cancel, because callers of file dialogs recognise a cancel by the
    // empty string. The path is not checked against the disk or the filter.
    c.accepted = scripted && a.accepted && !a.text.isEmpty();
    m_calls.append(c);
    return c.accepted ? a.text : QString();
}

QString ScriptedPrompter::getSaveFileName(QWidget *parent, const QString &caption,
                                          const QString &dir, const QString &filter,
                                          QString *selectedFilter, QFileDialog::Options options)
{
    // The caller's selectedFilter is left unchanged, even when a file is accepted.
    Q_UNUSED(selectedFilter);
    Q_UNUSED(options);
    return fileDialog(Kind::SaveFile, parent, caption, dir, filter);
}

QString ScriptedPrompter::getOpenFileName(QWidget *parent, const QString &caption,
                                          const QString &dir, const QString &filter,
                                          QString *selectedFilter, QFileDialog::Options options)
{
    Q_UNUSED(selectedFilter);
    Q_UNUSED(options);
    return fileDialog(Kind::OpenFile, parent, caption, dir, filter);
}

QString ScriptedPrompter::getExistingDirectory(QWidget *parent, const QString &caption,
                                               const QString &dir, QFileDialog::Options options)
{
    Q_UNUSED(options);
    return fileDialog(Kind::Directory, parent, caption, dir, QString());
}
