#pragma once
// AnsiFilter: turns the console's raw byte stream into runs of text, each with one colour and
// weight. Colour sequences set the attributes; every other escape sequence and control
// character is taken out. State (decoder, attributes, an unfinished sequence) runs on from one
// chunk to the next, so a character or sequence cut between two reads shows as if it were whole.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QtGlobal>

namespace Ansi {

// The 16 console colours as 0xRRGGBB: normal half 0-7, bright half 8-15.
inline constexpr quint32 Palette[16] = {
    0x000000, 0xcd3131, 0x0dbc79, 0xe5e510, 0x2472c8, 0xbc3fbc, 0x11a8cd, 0xe5e5e5,
    0x666666, 0xf14c4c, 0x23d18b, 0xf5f543, 0x3b8eea, 0xd670d6, 0x29b8db, 0xffffff,
};

// Colour of received text before any colour sequence and after a reset (light grey).
inline constexpr quint32 DefaultForeground = 0xc0c0c0;

// Longest escape sequence (escape character included) that is recognised. A longer one is
// junk: what was gathered of it is dropped and scanning goes on with ordinary text.
inline constexpr int MaxEscapeLength = 32;

// True for the characters that are shown: tab, line feed, 32-126 and 160 up.
inline bool isShown(char16_t c)
{
    return (c >= 32 && c < 127) || c >= 160 || c == u'\n' || c == u'\t';
}

} // namespace Ansi

struct AnsiTextRun
{
    QString text;
    quint32 rgb = Ansi::DefaultForeground;
    bool bold = false;
};

class AnsiFilter
{
public:
    AnsiFilter();

    // Renders one chunk; the runs are appended to `out` (adjacent runs with the same
    // attributes are merged, empty runs never appear).
    void feed(QByteArrayView chunk, QList<AnsiTextRun> &out);
    QList<AnsiTextRun> feed(QByteArrayView chunk);
    // The same for text its owner has decoded already.
    void feedText(QStringView text, QList<AnsiTextRun> &out);

    // Applies one parameter list of a colour sequence ("1;31", "" for a reset).
    void processAnsiCode(QStringView params);

    // Colour back to light grey, bold off; the stream state (decoder, unfinished sequence) stays.
    void resetAttributes();

    quint32 foreground() const { return m_foreground; }
    bool bold() const { return m_bold; }

private:
    enum class EscState { None, Esc, EscIntermediate, CsiParams, CsiIntermediate };

    void appendText(QStringView text, QList<AnsiTextRun> &out);
    void appendShown(QStringView text, QList<AnsiTextRun> &out);
    void abandonEscape(QList<AnsiTextRun> &out);
    void finishCsi(char16_t final);

    QStringDecoder m_decoder;
    quint32 m_foreground = Ansi::DefaultForeground;
    bool m_bold = false;
    EscState m_state = EscState::None;
    QString m_escape; // the unfinished sequence, carried into the next chunk
};
