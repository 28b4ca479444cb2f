#include "netconfframer.h"

#include "netconftypes.h"

#include <algorithm>

void NetconfFramer::append(const QByteArray &bytes)
{
    m_buffer.append(bytes);
}

NetconfFramer::Next NetconfFramer::next(QString *message)
{
    for (;;) {
        const qsizetype at = m_buffer.indexOf(netconf::kDelimiter, std::max(m_scan, m_head));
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
        const QString text =
            QString::fromUtf8(m_buffer.constData() + m_head, at - m_head).trimmed();
        m_head = at + netconf::kDelimiterLength;
        m_scan = m_head;
        if (text.isEmpty())
            continue;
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
