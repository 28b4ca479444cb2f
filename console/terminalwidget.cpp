#include "terminalwidget.h"

#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace {

QColor paletteColor(int index)
{
    return QColor::fromRgb(Ansi::Palette[index]);
}

} // namespace

const QColor TerminalWidget::s_ansiColors[16] = {
    paletteColor(0),  paletteColor(1),  paletteColor(2),  paletteColor(3),
    paletteColor(4),  paletteColor(5),  paletteColor(6),  paletteColor(7),
    paletteColor(8),  paletteColor(9),  paletteColor(10), paletteColor(11),
    paletteColor(12), paletteColor(13), paletteColor(14), paletteColor(15),
};

TerminalWidget::TerminalWidget(QWidget *parent) : QTextEdit(parent)
{
    setupStyle();
}

void TerminalWidget::setupStyle()
{
    setReadOnly(true);
    setUndoRedoEnabled(false);

    QFont font(QStringLiteral("Monospace"), 10);
    font.setStyleHint(QFont::Monospace);
    // A console needs no kerning or ligatures; plain Latin text then skips the shaper.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);

    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    pal.setColor(QPalette::All, QPalette::Text, QColor(0xdc, 0xdc, 0xdc));
    setPalette(pal);
    setStyleSheet(QStringLiteral("QTextEdit {  background-color: #1e1e1e;  color: #dcdcdc;  "
                                 "border: 1px solid #3c3c3c;  selection-background-color: #264f78;}"));

    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    // Console text runs left to right; a fixed direction spares the layout a scan of every line.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
}

void TerminalWidget::appendData(const QByteArray &data)
{
    m_runs.clear();
    m_filter.feed(data, m_runs);
    appendRuns(m_runs);
}

void TerminalWidget::appendRuns(const QList<AnsiTextRun> &runs)
{
    if (!runs.isEmpty()) {
        // A cursor of our own: the user's cursor and selection stay where they are.
        QTextCursor cursor(document());
        // Moving inside the edit block spares a layout of the last line just to place the cursor.
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat format;
        for (const AnsiTextRun &run : runs) {
            format.setForeground(QColor::fromRgb(run.rgb));
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            cursor.insertText(run.text, format);
        }
        cursor.endEditBlock();
        trimToCap();
    }
    scrollToBottom();
}

void TerminalWidget::appendText(const QString &text, const QColor &color)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(color);
    format.setFontWeight(QFont::Normal);
    cursor.insertText(text, format);
    cursor.endEditBlock();
    trimToCap();
    scrollToBottom();
}

void TerminalWidget::processAnsiCode(const QString &params)
{
    m_filter.processAnsiCode(params);
}

QColor TerminalWidget::foregroundColor() const
{
    return QColor::fromRgb(m_filter.foreground());
}

bool TerminalWidget::bold() const
{
    return m_filter.bold();
}

void TerminalWidget::clear()
{
    QTextEdit::clear();
    m_filter.resetAttributes();
}

void TerminalWidget::keyPressEvent(QKeyEvent *event)
{
    // Only copying happens here; every other key goes on to the parent (the window's
    // command line handles typing).
    if (event->matches(QKeySequence::Copy)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->ignore();
}

void TerminalWidget::trimToCap()
{
    // The document's own block limit drops one line per insertion once full, and every drop
    // re-lays out the whole view; dropping a batch at a time keeps a full view as fast as a
    // new one.
    QTextDocument *doc = document();
    if (doc->blockCount() <= MaxBlockCount)
        return;
    const int drop = doc->blockCount() - (MaxBlockCount - TrimBatch);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, drop);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

void TerminalWidget::scrollToBottom()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}
