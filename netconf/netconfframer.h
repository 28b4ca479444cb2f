#pragma once
// NetconfFramer: cuts the ssh child's output into NETCONF 1.0 messages at "]]>]]>".
// It works on bytes, so a UTF-8 character split between two reads survives, and it resumes
// its marker search where the last one stopped, so a large reply is scanned once.

#include <QByteArray>
#include <QString>

class NetconfFramer
{
public:
    // Pending bytes without a marker beyond this are refused.
    static constexpr qsizetype kMaxPending = qsizetype(64) * 1024 * 1024;

    enum class Next { Message, NeedMore, Overflow };

    void append(const QByteArray &bytes);
    // The next complete message, decoded and trimmed; empty messages are skipped. `bytes`,
    // when given, gets the message's UTF-8 bytes, so readers need not encode it again.
    Next next(QString *message, QByteArray *bytes = nullptr);
    void clear();
    // Bytes not yet cut into a message.
    qsizetype pendingSize() const { return m_buffer.size() - m_head; }
    QByteArray pending() const { return m_buffer.mid(m_head); }

private:
    QByteArray m_buffer;
    qsizetype m_head = 0; // start of the unconsumed bytes
    qsizetype m_scan = 0; // where the next marker search starts
};
