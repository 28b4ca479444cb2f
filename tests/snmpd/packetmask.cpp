#include "packetmask.h"

#include <QRegularExpression>

namespace kestrune::snmptest {

namespace {

// Reads one BER length at pos; returns it and how many octets it took (0: malformed).
bool readLength(const QByteArray &m, int &pos, int &length, int &width)
{
    if (pos >= m.size())
        return false;
    const auto first = static_cast<unsigned char>(m.at(pos++));
    if (first < 0x80) {
        length = first;
        width = 1;
        return true;
    }
    const int n = first & 0x7f;
    // A lone 0x80 (indefinite form) and more than three length octets are refused. The octets 82
    // 01 2c give n = 2, length 300 and width 3.
    if (n == 0 || n > 3 || pos + n > m.size())
        return false;
    length = 0;
    for (int i = 0; i < n; ++i)
        length = (length << 8) | static_cast<unsigned char>(m.at(pos++));
    width = n + 1;
    return true;
}

QByteArray lengthOctets(int length, int width)
{
    QByteArray out;
    if (width == 1 && length < 0x80) {
        out.append(char(length));
        return out;
    }
    int n = width > 1 ? width - 1 : 0;
    // Falls back to the shortest long form when the old width cannot hold the new length: width 1
    // with length 200 gives 81 c8, while width 3 with length 5 stays 82 00 05.
    if (n == 0 || (n < 4 && (length >> (8 * n)) != 0)) {
        n = length > 0xffff ? 3 : (length > 0xff ? 2 : 1);
    }
    out.append(char(0x80 | n));
    for (int i = n - 1; i >= 0; --i)
        out.append(char((length >> (8 * i)) & 0xff));
    return out;
}

bool skipTlv(const QByteArray &m, int &pos)
{
    ++pos;
    int len = 0, w = 0;
    if (!readLength(m, pos, len, w) || pos + len > m.size())
        return false;
    pos += len;
    return true;
}

QStringList hex(const QByteArray &b)
{
    QStringList out;
    for (char c : b)
        out << QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    return out;
}

const char kMask[] = "\x01\x02\x03\x04"; // stands for the id octets while lengths are rebuilt

} // namespace

QStringList maskRequestId(const QByteArray &m)
{
    int pos = 0;
    if (m.isEmpty() || static_cast<unsigned char>(m.at(0)) != 0x30)
        return {};
    ++pos;
    int outerLen = 0, outerWidth = 0;
    if (!readLength(m, pos, outerLen, outerWidth))
        return {};
    const int innerStart = pos;
    if (!skipTlv(m, pos) || !skipTlv(m, pos)) // version, community
        return {};
    const QByteArray head = m.mid(innerStart, pos - innerStart);
    if (pos >= m.size())
        return {};
    const char pduTag = m.at(pos++);
    int pduLen = 0, pduWidth = 0;
    if (!readLength(m, pos, pduLen, pduWidth))
        return {};
    if (pos >= m.size() || m.at(pos) != 0x02)
        return {};
    const int idStart = pos;
    if (!skipTlv(m, pos))
        return {};
    const QByteArray rest = m.mid(pos);
    Q_UNUSED(idStart);

    // The id goes in as a four-octet INTEGER whatever size it had, so messages that differ only in
    // the id's size mask to the same text.
    QByteArray pduContent = QByteArray("\x02\x04", 2) + QByteArray(kMask, 4) + rest;
    QByteArray pdu = QByteArray(1, pduTag) + lengthOctets(pduContent.size(), pduWidth) + pduContent;
    QByteArray inner = head + pdu;
    QByteArray msg = QByteArray(1, '\x30') + lengthOctets(inner.size(), outerWidth) + inner;

    QStringList out = hex(msg);
    // Index of the first id octet. With one-octet lengths and an 11-octet head it is 1 + 1 + 11 +
    // 1 + 1 + 2 = 17.
    const int maskAt = 1 + lengthOctets(inner.size(), outerWidth).size() + head.size() + 1
        + lengthOctets(pduContent.size(), pduWidth).size() + 2;
    for (int i = 0; i < 4; ++i)
        out[maskAt + i] = QStringLiteral("??");
    return out;
}

QByteArray fillRequestId(const QStringList &masked)
{
    QByteArray out;
    int k = 0;
    for (const QString &t : masked) {
        // k counts the masked octets alone, so the four of them take 12, 34, 56 and 78 in that
        // order.
        if (t == QLatin1String("??"))
            out.append(char((kFilledRequestId >> (8 * (3 - (k++ % 4)))) & 0xff));
        else
            out.append(char(t.toUInt(nullptr, 16)));
    }
    return out;
}

QStringList splitHex(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace kestrune::snmptest
