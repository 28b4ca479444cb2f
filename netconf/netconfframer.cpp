#include "netconfframer.h"

#include "netconftypes.h"

#include <algorithm>
#include <cstring>

#include <QStringDecoder>

void NetconfFramer::append(const QByteArray &bytes)
{
    // Doubling by hand: QByteArray's own growth copies a large reply far more often.
    const qsizetype need = m_buffer.size() + bytes.size();
    if (need > m_buffer.capacity())
        m_buffer.reserve(std::max(need, 2 * m_buffer.capacity()));
    m_buffer.append(bytes);
}

namespace {

// The marker's first byte is rare in XML: memchr finds the candidates at memory speed.
qsizetype findDelimiter(const QByteArray &buffer, qsizetype from)
{
    const char *const begin = buffer.constData();
    const char *p = begin + from;
    const char *const end = begin + buffer.size();
    while (end - p >= netconf::kDelimiterLength) {
        p = static_cast<const char *>(std::memchr(p, ']', size_t(end - p - (netconf::kDelimiterLength - 1))));
        if (!p)
            return -1;
        if (std::memcmp(p, netconf::kDelimiter, netconf::kDelimiterLength) == 0)
            return p - begin;
        ++p;
    }
    return -1;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

NetconfFramer::Next NetconfFramer::next(QString *message, QByteArray *bytes)
{
    for (;;) {
        const qsizetype at = findDelimiter(m_buffer, std::max(m_scan, m_head));
        if (at < 0) {
            // A marker may straddle the end: the last five bytes are searched again.
            m_scan = std::max(m_head, m_buffer.size() - (netconf::kDelimiterLength - 1));
            if (m_head > 0) {
                m_buffer.remove(0, m_head);
                m_scan -= m_head;
                m_head = 0;
            }
            return m_buffer.size() > kMaxPending ? Next::Overflow : Next::NeedMore;
        }
        qsizetype from = m_head, to = at;
        while (from < to && isAsciiSpace(m_buffer.at(from)))
            ++from;
        while (to > from && isAsciiSpace(m_buffer.at(to - 1)))
            --to;
        m_head = at + netconf::kDelimiterLength;
        m_scan = m_head;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text =
            QString(decoder(QByteArrayView(m_buffer.constData() + from, to - from))).trimmed();
        if (text.isEmpty())
            continue;
        // Invalid UTF-8 became replacement characters in the text: the bytes must say the same.
        if (bytes)
            *bytes = decoder.hasError() ? text.toUtf8() : m_buffer.mid(from, to - from);
        if (message)
            *message = text;
        return Next::Message;
    }
}

void NetconfFramer::clear()
{
    m_buffer.clear();
    m_head = 0;
    m_scan = 0;
}
