#pragma once
// TerminalWidget: the read-only console view. Received bytes are shown with their colours
// (the parsing lives in AnsiFilter); the window adds its own notes in chosen colours.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextEdit>

#include "console/ansifilter.h"

class QKeyEvent;

class TerminalWidget : public QTextEdit
{
    Q_OBJECT
public:
    // Most lines the view holds; the oldest go first, TrimBatch at a time, so a session of
    // days stays bounded. The session log keeps everything.
    static constexpr int MaxBlockCount = 50000;
    static constexpr int TrimBatch = MaxBlockCount / 10;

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

    // Colour and weight that the next received text gets.
    QColor foregroundColor() const;
    bool bold() const;

public slots:
    // Empties the view and resets colour and weight.
    void clear();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupStyle();
    void trimToCap();
    void scrollToBottom();

    AnsiFilter m_filter;
    QList<AnsiTextRun> m_runs;
};
