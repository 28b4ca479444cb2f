#pragma once
// Readers of what the server sends: its hello, the envelope of every rpc-reply, and the
// re-indenting of XML for display. Broken XML is read up to the error, never fatal.

#include <QString>
#include <QStringList>

namespace netconf {

struct ServerHello
{
    bool hasSessionId = false;
    QString sessionId;
    QStringList capabilities;
};
// Elements compared by local name: "session-id" and every "capability".
ServerHello parseServerHello(const QString &message);

// What the first pass over a reply finds; later occurrences overwrite earlier ones.
struct ReplyEnvelope
{
    QString messageId;
    bool ok = false;
    bool error = false;
    QString errorMessage;
    // Characters of the data element's text, descendants included, markup dropped.
    qsizetype dataLength = 0;
};
ReplyEnvelope readReplyEnvelope(const QString &message);
// The same on the message's UTF-8 bytes.
ReplyEnvelope readReplyEnvelope(const QByteArray &utf8);

// Re-indented by two spaces per level; the input unchanged when it is not well-formed.
QString formatXml(const QString &xml);

} // namespace netconf
