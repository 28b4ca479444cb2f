#pragma once
// TerminalWidget: the read-only console view. Received bytes are shown with their colours
// (the parsing lives in AnsiFilter); the window adds its own notes in chosen colours.
// What arrives within one frame is shown together: one edit of the document, one trim and
// one scroll, instead of a re-layout for every read of the port.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextEdit>

#include "console/ansifilter.h"

class QKeyEvent;
class QMimeData;
class QTimer;

class TerminalWidget : public QTextEdit
{
    Q_OBJECT
public:
    // Most lines the view holds; the oldest go first, TrimBatch at a time, so a session of
    // days stays bounded. The session log keeps everything. Each trim lays out all that
    // stays, so trims are few and large.
    static constexpr int MaxBlockCount = 50000;
    static constexpr int TrimBatch = MaxBlockCount / 2;
    // Most characters the view holds, also for a flood of endless lines.
    static constexpr int MaxCharacters = 12 * 1000 * 1000;
    // Tallest the laid-out text may grow, in pixels. The text layout stalls for good once a
    // document passes 2^24 pixels, which a long flood reaches in a narrow view.
    static constexpr int MaxDocumentHeight = 8 * 1000 * 1000;
    // A line longer than this goes on in a block of its own (shown, copied and saved as one
    // line): adding to a block lays it out whole again, so an endless line must not make
    // every read slower than the one before.
    static constexpr int MaxBlockLength = 4096;
    // Received text waits at most this long, or until this much has gathered.
    static constexpr int FlushIntervalMs = 16;
    static constexpr int FlushCharacters = 256 * 1024;

    static const QColor s_ansiColors[16];

    explicit TerminalWidget(QWidget *parent = nullptr);

    // Shows one chunk of bytes from the switch.
    void appendData(const QByteArray &data);
    // Shows received text that was filtered already (by the session engine, which masks it).
    void appendRuns(const QList<AnsiTextRun> &runs);
    // Shows the text exactly as given, in that colour at normal weight.
    void appendText(const QString &text, const QColor &color);
    // Applies one parameter list of a colour sequence to the received-text state.
    void processAnsiCode(const QString &params);

    // Puts what waits for the next frame into the document now.
    void flushPending();
    bool hasPendingOutput() const { return !m_pending.isEmpty(); }

    // The whole text as shown, with what is pending; a long line split over blocks is one
    // line here.
    QString toPlainText();

    // Colour and weight that the next received text gets.
    QColor foregroundColor() const;
    bool bold() const;

public slots:
    // Empties the view and resets colour and weight.
    void clear();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Copying a long line gives it whole, without the breaks between its blocks.
    QMimeData *createMimeDataFromSelection() const override;

private:
    void setupStyle();
    void queue(const AnsiTextRun &run);
    void trimToCap();
    void scrollToBottom();
    int blockRoom() const;

    AnsiFilter m_filter;
    QList<AnsiTextRun> m_runs;
    QList<AnsiTextRun> m_pending;
    int m_pendingCharacters = 0;
    QTimer *m_flushTimer = nullptr;
};
