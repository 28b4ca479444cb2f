/*
 * Turns a stream of terminal bytes into runs of text with a colour and a bold flag. The bytes are
 * decoded as UTF-8, then a state machine parts escape sequences from text: a colour sequence
 * changes the current attributes, a complete sequence of another kind is dropped, and a broken one
 * gives its text back. Decoder, state, gathered sequence and attributes last from one feed to the
 * next, so chunks must come in stream order.
 */
#include "ansifilter.h"

namespace {

constexpr char16_t Esc = 0x1b;

bool isIntermediate(char16_t c) { return c >= 0x20 && c <= 0x2f; }
bool isParameter(char16_t c) { return c >= 0x30 && c <= 0x3f; }
bool isCsiFinal(char16_t c) { return c >= 0x40 && c <= 0x7e; }
bool isEscFinal(char16_t c) { return c >= 0x30 && c <= 0x7e; }

// A colour sequence is ESC [ digits-and-semicolons m; anything else ending in m
// (private markers, intermediates, colon sub-parameters) is some other control.
bool isColourParams(QStringView params)
{
    for (QChar c : params) {
        // QChar::isDigit() also accepts digits of other scripts, hence the ASCII limit.
        if (!(c.isDigit() && c.unicode() < 128) && c != u';')
            return false;
    }
    return true;
}

} // namespace

// The flag passes a leading byte order mark on as a character; by default Qt's decoder swallows
// it.
AnsiFilter::AnsiFilter()
    : m_decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
{
}

QList<AnsiTextRun> AnsiFilter::feed(QByteArrayView chunk)
{
    QList<AnsiTextRun> runs;
    feed(chunk, runs);
    return runs;
}

void AnsiFilter::feed(QByteArrayView chunk, QList<AnsiTextRun> &out)
{
    // One decoder for the whole stream keeps a character cut between chunks whole.
    const QString text = m_decoder.decode(chunk);
    feedText(text, out);
}

void AnsiFilter::feedText(QStringView text, QList<AnsiTextRun> &out)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;

    while (i < n) {
        // Plain text is taken in one piece up to the next ESC. A sequence still open when the
        // chunk ends is continued by the next call: ESC [ 3 and then 1m act as ESC [ 31 m.
        if (m_state == EscState::None) {
            qsizetype j = i;
            while (j < n && p[j] != Esc)
                ++j;
            if (j > i)
                appendText(QStringView(p + i, j - i), out);
            if (j == n)
                break;
            m_state = EscState::Esc;
            m_escape = QChar(Esc);
            i = j + 1;
            continue;
        }

        const char16_t c = p[i];
        if (m_escape.size() >= Ansi::MaxEscapeLength) {
            // Too long to be a real sequence: drop what was gathered, read on as text.
            m_escape.clear();
            m_state = EscState::None;
            // Goes round without advancing i, so the current character is not lost and an ESC here
            // can start a new sequence.
            continue;
        }

        switch (m_state) {
        case EscState::Esc:
            // Tested first because "[" also lies in the range of final characters.
            if (c == u'[') {
                m_state = EscState::CsiParams;
            } else if (isIntermediate(c)) {
                m_state = EscState::EscIntermediate;
            } else if (isEscFinal(c)) {
                m_state = EscState::None;
                m_escape.clear();
                ++i;
                continue;
            } else {
                abandonEscape(out);
                continue;
            }
            break;
        case EscState::EscIntermediate:
            if (isEscFinal(c)) {
                m_state = EscState::None;
                m_escape.clear();
                ++i;
                continue;
            }
            if (!isIntermediate(c)) {
                abandonEscape(out);
                continue;
            }
            break;
        case EscState::CsiParams:
        case EscState::CsiIntermediate:
            if (isCsiFinal(c)) {
                finishCsi(c);
                ++i;
                continue;
            }
            if (isIntermediate(c)) {
                m_state = EscState::CsiIntermediate;
            } else if (!(isParameter(c) && m_state == EscState::CsiParams)) {
                // The character that broke the sequence is read again as text. ESC [ 3 followed by
                // a line feed gives back "[3" and then handles the line feed.
                abandonEscape(out);
                continue;
            }
            break;
        case EscState::None:
            break;
        }
        m_escape.append(QChar(c));
        ++i;
    }
}

void AnsiFilter::finishCsi(char16_t final)
{
    // m_escape is ESC [ followed by the parameter and intermediate bytes.
    const QStringView params = QStringView(m_escape).mid(2);
    // An intermediate byte has moved the state on from CsiParams, so such a sequence is no colour
    // even when it ends in m.
    if (final == u'm' && m_state == EscState::CsiParams && isColourParams(params))
        processAnsiCode(params);
    // params is a view into m_escape, so the clear has to come after the codes are read.
    m_escape.clear();
    m_state = EscState::None;
}

void AnsiFilter::abandonEscape(QList<AnsiTextRun> &out)
{
    // Not a sequence after all: the escape character goes like any control character,
    // what followed it is ordinary text.
    const QString rest = m_escape.mid(1);
    m_escape.clear();
    m_state = EscState::None;
    appendText(rest, out);
}

void AnsiFilter::appendText(QStringView text, QList<AnsiTextRun> &out)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // A character that is not shown is left out and splits the text; appendShown() joins the
        // pieces again.
        if (!Ansi::isShown(p[i])) {
            if (i > start)
                appendShown(text.mid(start, i - start), out);
            start = i + 1;
        }
    }
    if (n > start)
        appendShown(text.mid(start), out);
}

void AnsiFilter::appendShown(QStringView text, QList<AnsiTextRun> &out)
{
    // The last run may come from an earlier feed into the same list; it is extended as long as the
    // attributes agree.
    if (!out.isEmpty() && out.last().rgb == m_foreground && out.last().bold == m_bold) {
        out.last().text.append(text);
        return;
    }
    out.append(AnsiTextRun{text.toString(), m_foreground, m_bold});
}

void AnsiFilter::resetAttributes()
{
    m_foreground = Ansi::DefaultForeground;
    m_bold = false;
}

void AnsiFilter::processAnsiCode(QStringView params)
{
    if (params.isEmpty()) {
        resetAttributes();
        return;
    }
    const QList<QStringView> parts = params.split(u';');
    auto valueAt = [&parts](qsizetype k) {
        bool ok = false;
        // An empty parameter does not parse and counts as 0, so ";31" resets first and then sets
        // the colour.
        const int v = parts.at(k).toInt(&ok);
        return ok ? v : 0;
    };
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const int v = valueAt(k);
        if (v == 0) {
            resetAttributes();
        } else if (v == 1) {
            m_bold = true;
        } else if (v == 22) {
            m_bold = false;
        } else if (v >= 30 && v <= 37) {
            // Bold picks the upper half of the palette at the moment the colour is set: "1;31"
            // takes entry 9, while "31;1" keeps entry 1 and only adds the bold flag.
            m_foreground = Ansi::Palette[v - 30 + (m_bold ? 8 : 0)];
        } else if (v == 39) {
            m_foreground = Ansi::DefaultForeground;
        } else if (v >= 90 && v <= 97) {
            m_foreground = Ansi::Palette[v - 90 + 8];
        } else if (v == 38 || v == 48 || v == 58) {
            // Extended colours are not shown, and their arguments are not codes of their own.
            if (k + 1 < parts.size()) {
                // The loop's own ++k comes on top of these skips. In "38;5;1" k goes from 0 to 3
                // and the loop ends; otherwise the 1 would switch bold on.
                const int kind = valueAt(k + 1);
                if (kind == 5)
                    k += 2;
                else if (kind == 2)
                    k += 4;
            }
        }
    }
}
