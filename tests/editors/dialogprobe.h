#pragma once
// Finding an editor dialog's controls in tests: children by object name, buttons by their
// text, and table cells as text.

#include <QAbstractButton>
#include <QByteArray>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace probe {

template <typename T>
T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return w;
}

// The same for a test that cannot go on without the child: a missing one stops the run at
// once, before the null is used.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// Clicks the push button of this object name; a missing one stops the run.
inline void clickNamed(QWidget &dialog, const char *name)
{
    child<QPushButton>(dialog, name)->click();
}

// What the dialog's status line ("statusLabel") says.
inline QString statusLine(QWidget &dialog)
{
    return child<QLabel>(dialog, "statusLabel")->text();
}

// The lines as the link writes them, each ended by a line feed.
inline QByteArray asSent(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += l.toUtf8() + '\n';
    return out;
}

// The one button with this text; index picks among several with the same text.
inline QAbstractButton *button(QWidget *dialog, const QString &text, int index = 0)
{
    int seen = 0;
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->text() == text && seen++ == index)
            return b;
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

inline void click(QWidget *dialog, const QString &text, int index = 0)
{
    QAbstractButton *b = button(dialog, text, index);
    QVERIFY(b);
    b->click();
}

inline QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return cells;
}

inline QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r)
        cells << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return cells;
}

} // namespace probe
