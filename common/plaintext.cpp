/*
 * Puts outside text into Qt widgets without letting it act as markup, by inserting through a
 * cursor or by escaping.
 */
#include "plaintext.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace PlainText {

void appendLine(QTextEdit *edit, const QString &line)
{
    // Follows the end only when the reader was there, as append() does.
    QScrollBar *bar = edit->verticalScrollBar();
    // Read before inserting, since the new paragraph raises the maximum.
    const bool atBottom = bar->value() >= bar->maximum();
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block; another would leave a blank first line.
    if (!edit->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    if (atBottom)
        bar->setValue(bar->maximum());
}

QString toolTip(const QString &text)
{
    // Plain text goes out unescaped, or the tooltip would show "&lt;" literally.
    if (!Qt::mightBeRichText(text))
        return text;
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<qt>") + escaped + QStringLiteral("</qt>");
}

} // namespace PlainText
