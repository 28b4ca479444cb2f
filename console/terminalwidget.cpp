#include "terminalwidget.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Block property: the block goes on with the line of the block before it.
constexpr int ContinuedLineProperty = QTextFormat::UserProperty + 1;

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
    m_flushTimer = new QTimer(this);
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(FlushIntervalMs);
    connect(m_flushTimer, &QTimer::timeout, this, &TerminalWidget::flushPending);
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
    for (const AnsiTextRun &run : runs)
        queue(run);
}

void TerminalWidget::appendText(const QString &text, const QColor &color)
{
    queue(AnsiTextRun{ text, color.rgb() & 0xffffffu, false });
}

void TerminalWidget::queue(const AnsiTextRun &run)
{
    if (run.text.isEmpty())
        return;
    if (!m_pending.isEmpty() && m_pending.last().rgb == run.rgb && m_pending.last().bold == run.bold)
        m_pending.last().text += run.text;
    else
        m_pending.append(run);
    m_pendingCharacters += int(run.text.size());
    if (m_pendingCharacters >= FlushCharacters)
        flushPending();
    else if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

void TerminalWidget::flushPending()
{
    m_flushTimer->stop();
    if (m_pending.isEmpty())
        return;
    // Taken out first: a slot of textChanged may read the view and flush again.
    const QList<AnsiTextRun> runs = std::exchange(m_pending, {});
    m_pendingCharacters = 0;

    // A cursor of our own: the user's cursor and selection stay where they are.
    QTextCursor cursor(document());
    // Moving inside the edit block spares a layout of the last line just to place the cursor.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    const int room = blockRoom();
    int lineLength = cursor.block().length() - 1;
    // A block that goes on with the line before passes that on to blocks made by a line
    // feed inside insertText; so a line feed ending such a block is inserted on its own.
    bool continuing = cursor.blockFormat().boolProperty(ContinuedLineProperty);
    const QTextBlockFormat newLine;
    QTextBlockFormat continued;
    continued.setProperty(ContinuedLineProperty, true);
    QTextCharFormat format;
    for (const AnsiTextRun &run : runs) {
        format.setForeground(QColor::fromRgb(run.rgb));
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        const QStringView text(run.text);
        const qsizetype n = text.size();
        // Whole stretches of lines go in with one insertText; only a line too long for its
        // block and the end of a continued block are cut out of it.
        qsizetype batch = 0;
        auto insertBatch = [&](qsizetype upTo) {
            if (upTo > batch)
                cursor.insertText(batch == 0 && upTo == n ? run.text
                                                          : text.mid(batch, upTo - batch).toString(),
                                  format);
            batch = upTo;
        };
        for (qsizetype i = 0; i < n;) {
            const qsizetype nl = text.indexOf(u'\n', i);
            const qsizetype lineEnd = nl < 0 ? n : nl;
            qsizetype at = i;
            while (lineEnd - at > room - lineLength) {
                // The line does not fit its block: cut it where the block is full.
                qsizetype cut = at + (room - lineLength);
                if (cut > at + 1 && text.at(cut - 1).isHighSurrogate())
                    --cut;   // a character of two code units stays in one block
                insertBatch(cut);
                cursor.insertBlock(continued, format);
                continuing = true;
                lineLength = 0;
                at = cut;
            }
            lineLength += int(lineEnd - at);
            if (nl < 0)
                break;
            if (continuing) {
                insertBatch(nl);
                cursor.insertBlock(newLine, format);
                batch = nl + 1;
                continuing = false;
            }
            lineLength = 0;
            i = nl + 1;
        }
        insertBatch(n);
    }
    cursor.endEditBlock();
    trimToCap();
    scrollToBottom();
}

int TerminalWidget::blockRoom() const
{
    // A multiple of the characters one row holds, so the break between two blocks of a line
    // falls where the row would wrap anyway.
    const qreal width = document()->textWidth() - 2 * document()->documentMargin();
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M'));
    const int columns = advance > 0 && width > 0 ? int(width / advance) : 0;
    if (columns <= 0 || columns > MaxBlockLength)
        return MaxBlockLength;
    return MaxBlockLength / columns * columns;
}

QString TerminalWidget::toPlainText()
{
    flushPending();
    // The document's own text, with the breaks between the blocks of one line left out.
    const QString all = QTextEdit::toPlainText();
    QString out;
    qsizetype from = 0;
    for (QTextBlock b = document()->firstBlock().next(); b.isValid(); b = b.next()) {
        if (!b.blockFormat().boolProperty(ContinuedLineProperty))
            continue;
        if (out.isEmpty())
            out.reserve(all.size());
        const qsizetype separator = b.position() - 1;
        out += QStringView(all).mid(from, separator - from);
        from = separator + 1;
    }
    if (from == 0)
        return all;
    out += QStringView(all).mid(from);
    return out;
}

QMimeData *TerminalWidget::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return QTextEdit::createMimeDataFromSelection();
    // A data object of our own: the text edit's own fills in its text when first read.
    auto *data = new QMimeData;
    data->setHtml(selection.selection().toHtml());
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    // The selection's text has a paragraph separator between blocks.
    QString text = selection.selectedText();
    QString out;
    qsizetype from = 0;
    for (QTextBlock b = document()->findBlock(start).next(); b.isValid() && b.position() <= end;
         b = b.next()) {
        if (!b.blockFormat().boolProperty(ContinuedLineProperty))
            continue;
        const qsizetype separator = b.position() - 1 - start;
        out += QStringView(text).mid(from, separator - from);
        from = separator + 1;
    }
    out += QStringView(text).mid(from);
    out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    out.replace(QChar::LineSeparator, QLatin1Char('\n'));
    out.replace(QChar::Nbsp, QLatin1Char(' '));
    data->setText(out);
    return data;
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
    m_flushTimer->stop();
    m_pending.clear();
    m_pendingCharacters = 0;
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
    const int blocks = doc->blockCount();
    const int characters = doc->characterCount();
    const qreal height = doc->documentLayout()->documentSize().height();
    if (blocks <= MaxBlockCount && characters <= MaxCharacters && height <= MaxDocumentHeight)
        return;
    int drop = blocks > MaxBlockCount ? blocks - (MaxBlockCount - TrimBatch) : 0;
    if (characters > MaxCharacters)
        drop = std::max(drop, doc->findBlock(characters - MaxCharacters * 9 / 10).blockNumber());
    if (height > MaxDocumentHeight) {
        const int at = doc->documentLayout()->hitTest(
            QPointF(0, height - MaxDocumentHeight * 0.9), Qt::FuzzyHit);
        drop = std::max(drop, doc->findBlock(std::max(at, 0)).blockNumber());
    }
    if (drop <= 0)
        return;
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
