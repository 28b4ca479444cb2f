/*
 * Encodes SNMPv2c messages as BER and decodes agents' responses, and also renders, compares and
 * checks OIDs and values. Building runs from the inside out: OIDs and values become bindings, then
 * a list, a PDU and a message, each wrapped by tlv() with its tag and length. Reading runs from
 * the outside in: decodeResponse() hands one cursor, pos, by reference through the decoders, which
 * signal bad input with empty or zero results instead of exceptions. No state survives a call.
 * encodeOid() replaces unreadable arcs with 0, so oidEncodingProblem() has to be asked beforehand
 * if bad text must be refused.
 */
#include "snmpcodec.h"

#include <QStringView>

namespace {

// The cast matters because plain char may be signed: octet 0x82 would then be negative and match
// no tag. There is no bounds check here, so callers test the position first.
inline uchar octetAt(const QByteArray &data, int pos)
{
    return static_cast<uchar>(data.at(pos));
}

inline bool inside(const QByteArray &data, int pos)
{
    return pos >= 0 && pos < data.size();
}

// A length read from the wire is usable when it is not negative and the content it
// announces lies within the datagram. Written so that nothing can overflow.
inline bool fits(const QByteArray &data, int pos, int length)
{
    return length >= 0 && pos >= 0 && pos <= data.size() && length <= data.size() - pos;
}

// Strict decimal digits; false for empty text, signs, spaces or values above `max`.
bool parseUnsigned(QStringView text, quint64 max, quint64 *out)
{
    // Splitting "1..3" yields an empty piece, which is refused here and not read as 0.
    if (text.isEmpty())
        return false;
    quint64 v = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + quint64(c.unicode() - '0');
        // Checking after every digit keeps v at or below max before the next multiplication. With
        // the 32-bit limits used here, v * 10 + 9 cannot overflow 64 bits. On failure *out is left
        // untouched.
        if (v > max)
            return false;
    }
    *out = v;
    return true;
}

// The first two arcs are read as signed 32-bit numbers when building the first octet.
qint64 signedArc(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    quint64 v = 0;
    // The negative limit is one larger because a signed 32-bit number reaches down to -2147483648.
    // Unreadable or out-of-range text counts as 0.
    if (!parseUnsigned(text, negative ? 2147483648ULL : 2147483647ULL, &v))
        return 0;
    return negative ? -qint64(v) : qint64(v);
}

// Unreadable text becomes 0, so a caller cannot tell it from a real zero arc; oidEncodingProblem()
// calls parseUnsigned() directly for that reason.
quint32 unsignedArc(QStringView text)
{
    quint64 v = 0;
    return parseUnsigned(text, 4294967295ULL, &v) ? quint32(v) : 0;
}

// Returns a view into the caller's string, as are the pieces split from it, so the QString must
// outlive them. Only one leading dot is removed.
QStringView withoutLeadingDot(const QString &oid)
{
    QStringView v(oid);
    if (v.startsWith(QLatin1Char('.')))
        v = v.mid(1);
    return v;
}

// Writes seven bits per octet, highest group first, with the top bit set on each octet but the
// last. 311 is 2 * 128 + 55 and becomes 82 37. The loop collects groups lowest first, so they are
// appended in reverse; zero still yields one octet.
void appendBase128(QByteArray &out, quint32 value)
{
    // Five groups hold 35 bits, enough for any 32-bit arc.
    char groups[5];
    int n = 0;
    do {
        groups[n++] = char(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1)
        out.append(char(groups[--n] | 0x80));
    out.append(groups[0]);
}

QByteArray tlv(uchar tag, const QByteArray &content)
{
    QByteArray out;
    // The 4 covers one tag octet and the longest header encodeLength() produces, three octets.
    out.reserve(content.size() + 4);
    out.append(char(tag));
    out.append(SnmpCodec::encodeLength(content.size()));
    out.append(content);
    return out;
}

} // namespace

QString SnmpVarBind::typeString() const
{
    switch (type) {
    case SnmpDataType::Integer: return QStringLiteral("INTEGER");
    case SnmpDataType::OctetString: return QStringLiteral("STRING");
    case SnmpDataType::ObjectIdentifier: return QStringLiteral("OID");
    case SnmpDataType::IpAddress: return QStringLiteral("IpAddress");
    case SnmpDataType::Counter32: return QStringLiteral("Counter32");
    case SnmpDataType::Gauge32: return QStringLiteral("Gauge32");
    case SnmpDataType::TimeTicks: return QStringLiteral("TimeTicks");
    case SnmpDataType::Counter64: return QStringLiteral("Counter64");
    case SnmpDataType::NoSuchObject: return QStringLiteral("noSuchObject");
    case SnmpDataType::NoSuchInstance: return QStringLiteral("noSuchInstance");
    case SnmpDataType::EndOfMibView: return QStringLiteral("endOfMibView");
    // Opaque, Null and any tag not listed above end up here.
    default: return QStringLiteral("Unknown");
    }
}

QString SnmpVarBind::valueString() const
{
    if (type == SnmpDataType::TimeTicks) {
        // TimeTicks count hundredths of a second. 9006100 ticks are 90061 s, shown as "1d 1h 1m
        // 1s"; the remainder below a second is dropped.
        const quint32 s = value.toUInt() / 100;
        return QStringLiteral("%1d %2h %3m %4s")
            .arg(s / 86400)
            .arg((s % 86400) / 3600)
            .arg((s % 3600) / 60)
            .arg(s % 60);
    }
    if (type == SnmpDataType::IpAddress) {
        const QByteArray b = value.toByteArray();
        if (b.size() == 4) {
            // uchar promotes to int and prints as a number, whereas a plain char would be inserted
            // as a character. An address that is not four octets long falls through to the generic
            // conversion at the end.
            return QStringLiteral("%1.%2.%3.%4")
                .arg(uchar(b[0]))
                .arg(uchar(b[1]))
                .arg(uchar(b[2]))
                .arg(uchar(b[3]));
        }
    } else if (type == SnmpDataType::OctetString) {
        const QByteArray b = value.toByteArray();
        bool printable = true;
        for (char c : b) {
            const uchar u = uchar(c);
            // Tab, line feed, carriage return and 0x20 to 0x7F count as text. One octet outside
            // that set, including any part of a non-ASCII UTF-8 character, turns the whole value
            // into hex, such as "00:1b:2c".
            if (!(u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0x7F))) {
                printable = false;
                break;
            }
        }
        if (printable)
            return QString::fromUtf8(b);
        QString hex;
        hex.reserve(b.size() * 3);
        for (int i = 0; i < b.size(); ++i) {
            if (i)
                hex.append(QLatin1Char(':'));
            hex.append(QString::number(uchar(b[i]), 16).rightJustified(2, QLatin1Char('0')));
        }
        return hex;
    }
    return value.toString();
}

namespace SnmpCodec {

QByteArray encodeLength(int length)
{
    QByteArray out;
    // A negative length is written as zero.
    if (length < 0)
        length = 0;
    if (length <= 127) {
        out.append(char(length));
    } else if (length <= 255) {
        // 0x81 announces one length octet, needed from 128 on because the top bit of a short
        // length must be clear: 200 becomes 81 C8.
        out.append(char(0x81));
        out.append(char(length));
    } else {
        // Never longer: a message has to fit one UDP datagram.
        out.append(char(0x82));
        // High octet first: 300 becomes 82 01 2C.
        out.append(char((length >> 8) & 0xFF));
        out.append(char(length & 0xFF));
    }
    return out;
}

// Produces the shortest two's complement form. 128 becomes 00 80, because a lone 80 would read
// back as -128, while -1 shrinks to a single FF. At least one octet remains, so 0 is encoded as
// 00.
QByteArray encodeInteger(int value)
{
    const quint32 u = quint32(value);
    int n = 4;
    // Drop leading octets that only repeat the sign of the next one.
    while (n > 1) {
        const quint32 top = (u >> (8 * (n - 1))) & 0xFF;
        const quint32 nextBit = (u >> (8 * (n - 1) - 1)) & 1;
        if ((top == 0x00 && nextBit == 0) || (top == 0xFF && nextBit == 1))
            --n;
        else
            break;
    }
    QByteArray content;
    for (int i = n - 1; i >= 0; --i)
        content.append(char((u >> (8 * i)) & 0xFF));
    return tlv(SnmpDataType::Integer, content);
}

QByteArray encodeOctetString(const QByteArray &bytes)
{
    return tlv(SnmpDataType::OctetString, bytes);
}

QByteArray encodeNull()
{
    // The explicit size is required: without it the constructor would stop at the zero octet and
    // lose the length.
    return QByteArray("\x05\x00", 2);
}

QByteArray encodeSequence(const QByteArray &content)
{
    return tlv(SnmpDataType::Sequence, content);
}

QByteArray encodeOid(const QString &oid)
{
    const QList<QStringView> arcs = withoutLeadingDot(oid).split(QLatin1Char('.'));
    // Without two arcs there is no first octet to form, so the result is empty and lacks even a
    // tag.
    if (arcs.size() < 2)
        return QByteArray();
    QByteArray content;
    const qint64 first = 40 * signedArc(arcs[0]) + signedArc(arcs[1]);
    // The first two arcs share one octet: 1.3 gives 40 + 3 = 43, or 2B. Only the low eight bits
    // are kept, so a larger sum does not survive; oidEncodingProblem() reports those.
    content.append(char(quint64(first) & 0xFF));
    for (int i = 2; i < arcs.size(); ++i)
        appendBase128(content, unsignedArc(arcs[i]));
    return tlv(SnmpDataType::ObjectIdentifier, content);
}

// The value must already be a complete encoded element. An empty one stands for NULL, the
// placeholder that requests carry.
QByteArray encodeVarBind(const QString &oid, const QByteArray &value)
{
    return encodeSequence(encodeOid(oid) + (value.isEmpty() ? encodeNull() : value));
}

QByteArray encodeVarBindList(const QStringList &oids)
{
    QByteArray content;
    for (const QString &oid : oids)
        content.append(encodeVarBind(oid, QByteArray()));
    return encodeSequence(content);
}

// The meaning of the two middle integers depends on the tag: non-repeaters and max-repetitions for
// GetBulk, error status and error index otherwise. The binding list must arrive already wrapped,
// as encodeVarBindList() returns it.
QByteArray encodePdu(SnmpDataType tag, int requestId, int second, int third,
                     const QByteArray &bindingList)
{
    return tlv(uchar(tag), encodeInteger(requestId) + encodeInteger(second)
                               + encodeInteger(third) + bindingList);
}

QByteArray encodeMessage(const QString &community, const QByteArray &pdu)
{
    // On the wire, version 1 means SNMPv2c; decodeResponse() accepts the same number only.
    return encodeSequence(encodeInteger(1) + encodeOctetString(community.toUtf8()) + pdu);
}

// Leaves pos on the first content octet. The result is not checked against the data: it is -1 at
// the end of input, and a four-octet length with its top bit set also turns negative. Callers that
// use the length to read or skip content must test it with fits().
int decodeLength(const QByteArray &data, int &pos)
{
    if (!inside(data, pos))
        return -1;
    const uchar first = octetAt(data, pos++);
    if (first < 0x80)
        return first;
    if (first == 0x80)
        return 0; // indefinite form: nothing usable follows
    // The low seven bits give the number of length octets, so 82 01 2C reads as 300. Running out
    // of data ends the loop early.
    int count = first & 0x7F;
    quint32 value = 0;
    while (count-- > 0 && pos < data.size())
        value = (value << 8) | octetAt(data, pos++);
    return int(value);
}

int decodeInteger(const QByteArray &data, int &pos)
{
    if (!inside(data, pos))
        return 0;
    const uchar tag = octetAt(data, pos);
    ++pos;
    // A foreign tag yields 0 with pos moved past the tag alone, not past the element.
    if (tag != SnmpDataType::Integer && tag != SnmpDataType::Counter32
        && tag != SnmpDataType::Gauge32 && tag != SnmpDataType::TimeTicks)
        return 0;
    const int length = decodeLength(data, pos);
    if (length <= 0 || !fits(data, pos, length))
        return 0;
    quint32 value = 0;
    // Beyond four octets the earliest ones are shifted out, so an unsigned 00 FF FF FF FF keeps
    // its full 32 bits.
    for (int i = 0; i < length; ++i)
        value = (value << 8) | octetAt(data, pos + i);
    // Extends the sign of short values: a single FF becomes FFFFFFFF, which is -1. At four octets
    // the sign bit is already in place, and the length test also avoids a shift by 32 or more.
    if (length < 4 && (octetAt(data, pos) & 0x80))
        value |= ~quint32(0) << (8 * length);
    pos += length;
    return int(value);
}

QByteArray decodeOctetString(const QByteArray &data, int &pos)
{
    if (!inside(data, pos))
        return QByteArray();
    const uchar tag = octetAt(data, pos);
    ++pos;
    if (tag != SnmpDataType::OctetString && tag != SnmpDataType::IpAddress
        && tag != SnmpDataType::Opaque)
        return QByteArray();
    const int length = decodeLength(data, pos);
    // Malformed input and a zero-length string both come back empty.
    if (!fits(data, pos, length))
        return QByteArray();
    const QByteArray out = data.mid(pos, length);
    pos += length;
    return out;
}

QString decodeOid(const QByteArray &data, int &pos)
{
    if (!inside(data, pos))
        return QString();
    const uchar tag = octetAt(data, pos);
    ++pos;
    if (tag != SnmpDataType::ObjectIdentifier)
        return QString();
    const int length = decodeLength(data, pos);
    if (length < 1 || !fits(data, pos, length))
        return QString();
    const int end = pos + length;
    // Reads one base-128 arc, the inverse of appendBase128(). Stopping at end keeps an arc whose
    // last octet still has the continuation bit from running into the next element.
    auto nextGroup = [&]() {
        quint32 arc = 0;
        uchar octet;
        do {
            octet = octetAt(data, pos++);
            arc = (arc << 7) | (octet & 0x7F);
        } while ((octet & 0x80) && pos < end);
        return arc;
    };
    // The first group carries two arcs; only the first arc 2 lets the second reach 40
    // and beyond (2.47 is the octet 7F, not 3.7).
    const quint32 first = nextGroup();
    QString out;
    out.reserve(length * 4);
    if (first < 80) {
        out.append(QString::number(first / 40));
        out.append(QLatin1Char('.'));
        out.append(QString::number(first % 40));
    } else {
        out.append(QLatin1String("2."));
        out.append(QString::number(first - 80));
    }
    while (pos < end) {
        out.append(QLatin1Char('.'));
        out.append(QString::number(nextGroup()));
    }
    return out;
}

// Each path moves pos forward when it starts inside the data, even on a wrong tag.
// decodeVarBindList() loops on pos and would not terminate otherwise.
SnmpVarBind decodeVarBind(const QByteArray &data, int &pos)
{
    SnmpVarBind vb;
    if (!inside(data, pos))
        return vb;
    if (octetAt(data, pos) != SnmpDataType::Sequence) {
        ++pos;
        return vb;
    }
    ++pos;
    const int length = decodeLength(data, pos);
    if (length < 1)
        return vb;
    if (!fits(data, pos, length)) {
        // Malformed: this binding is dropped and nothing after it can be trusted.
        pos = data.size();
        return vb;
    }
    // The binding's own length decides where the next one starts, so a value of an
    // unexpected shape cannot misalign the rest of the list.
    const int end = pos + length;
    vb.oid = decodeOid(data, pos);
    // There is no value after the OID. An OID that claimed more than its binding may have carried
    // pos beyond end, so pos is put back.
    if (pos >= end) {
        pos = end;
        return vb;
    }
    const uchar tag = octetAt(data, pos);
    vb.type = tag;
    switch (tag) {
    case SnmpDataType::Integer:
        vb.value = qint32(decodeInteger(data, pos));
        break;
    case SnmpDataType::Counter32:
    case SnmpDataType::Gauge32:
    case SnmpDataType::TimeTicks:
        // decodeInteger() returns a signed int; the cast restores the upper half of the range, so
        // -1 becomes 4294967295.
        vb.value = quint32(decodeInteger(data, pos));
        break;
    // Read here because decodeInteger() holds only 32 bits. A ninth octet, the leading 00 of a
    // value with its top bit set, is shifted out harmlessly. An unusable length gives 0.
    case SnmpDataType::Counter64: {
        ++pos;
        const int len = decodeLength(data, pos);
        quint64 v = 0;
        if (len >= 1 && fits(data, pos, len)) {
            for (int i = 0; i < len; ++i)
                v = (v << 8) | octetAt(data, pos + i);
            pos += len;
        }
        vb.value = v;
        break;
    }
    case SnmpDataType::OctetString:
    case SnmpDataType::IpAddress:
    case SnmpDataType::Opaque:
        vb.value = decodeOctetString(data, pos);
        break;
    case SnmpDataType::ObjectIdentifier:
        vb.value = decodeOid(data, pos);
        break;
    // The type alone is the answer for these; value stays unset.
    case SnmpDataType::Null:
    case SnmpDataType::NoSuchObject:
    case SnmpDataType::NoSuchInstance:
    case SnmpDataType::EndOfMibView:
        ++pos;
        decodeLength(data, pos);
        break;
    // An unknown type keeps its raw tag in type and leaves value unset.
    default: {
        ++pos;
        const int len = decodeLength(data, pos);
        if (fits(data, pos, len))
            pos += len;
        else
            pos = data.size();
        break;
    }
    }
    pos = end;
    return vb;
}

QList<SnmpVarBind> decodeVarBindList(const QByteArray &data, int &pos)
{
    QList<SnmpVarBind> out;
    if (!inside(data, pos))
        return out;
    if (octetAt(data, pos) != SnmpDataType::Sequence) {
        ++pos;
        return out;
    }
    ++pos;
    const int length = decodeLength(data, pos);
    if (length < 0)
        return out;
    // The sum is taken in 64 bits because a length near the int maximum would overflow. Clamping
    // to the data means a cut-off list still delivers the complete bindings before the cut.
    const qint64 limit = qMin<qint64>(qint64(pos) + length, data.size());
    while (pos < limit) {
        SnmpVarBind vb = decodeVarBind(data, pos);
        // An empty OID marks a binding that could not be read; it is dropped and the loop goes on
        // with the next.
        if (!vb.oid.isEmpty())
            out.append(std::move(vb));
    }
    return out;
}

SnmpResponse decodeResponse(const QByteArray &data)
{
    SnmpResponse r;
    int pos = 0;
    if (data.isEmpty() || octetAt(data, 0) != SnmpDataType::Sequence) {
        r.errorString = QStringLiteral("Invalid SNMP message");
        return r;
    }
    ++pos;
    // Only steps over the outer length; later reads are bounded by the datagram's size.
    decodeLength(data, pos);
    // An unreadable version decodes as 0 and is therefore rejected here too.
    if (decodeInteger(data, pos) != 1) {
        r.errorString = QStringLiteral("Unsupported SNMP version");
        return r;
    }
    if (!inside(data, pos) || octetAt(data, pos) != SnmpDataType::OctetString) {
        r.errorString = QStringLiteral("Invalid community string");
        return r;
    }
    ++pos;
    // Read by hand because decodeOctetString() returns the same empty result for an empty
    // community and a malformed one.
    const int communityLength = decodeLength(data, pos);
    if (!fits(data, pos, communityLength)) {
        r.errorString = QStringLiteral("Invalid community string");
        return r;
    }
    pos += communityLength;
    if (!inside(data, pos)) {
        r.errorString = QStringLiteral("Missing PDU");
        return r;
    }
    if (octetAt(data, pos) != SnmpDataType::GetResponse) {
        r.errorString = QStringLiteral("Not a GetResponse PDU");
        return r;
    }
    ++pos;
    decodeLength(data, pos);
    // The order of these reads mirrors encodePdu(), since each moves pos to the next field.
    r.requestId = decodeInteger(data, pos);
    r.errorStatus = decodeInteger(data, pos);
    r.errorIndex = decodeInteger(data, pos);
    r.varbinds = decodeVarBindList(data, pos);
    // Success reflects the error status alone. A binding of type noSuchObject, noSuchInstance or
    // endOfMibView can still be in a successful response, so callers must look at each type.
    // Bindings are kept on an error as well.
    r.success = r.errorStatus == 0;
    if (!r.success)
        r.errorString = QStringLiteral("SNMP error status: %1, index: %2")
                            .arg(r.errorStatus)
                            .arg(r.errorIndex);
    return r;
}

// An OID counts as its own child. The comparison is textual, so both sides need the same spelling
// of each arc.
bool isOidChildOf(const QString &oid, const QString &root)
{
    const QStringView o = withoutLeadingDot(oid);
    const QStringView r = withoutLeadingDot(root);
    if (o == r)
        return true;
    // The dot test keeps 1.3.6.1.21 from passing as a child of 1.3.6.1.2; the size test makes that
    // position valid to read.
    return o.size() > r.size() && o.startsWith(r) && o.at(r.size()) == QLatin1Char('.');
}

// Compares arc by arc as numbers, returning -1, 0 or 1. 1.3.9 sorts before 1.3.10, which a text
// comparison would reverse.
int compareOids(const QString &a, const QString &b)
{
    const QList<QStringView> arcsA = withoutLeadingDot(a).split(QLatin1Char('.'));
    const QList<QStringView> arcsB = withoutLeadingDot(b).split(QLatin1Char('.'));
    const qsizetype n = qMin(arcsA.size(), arcsB.size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 x = unsignedArc(arcsA[i]);
        const quint32 y = unsignedArc(arcsB[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (arcsA.size() == arcsB.size())
        return 0;
    // With all shared arcs equal, the shorter OID comes first, so a parent precedes its children.
    return arcsA.size() < arcsB.size() ? -1 : 1;
}

// Returns an empty string when the OID can be encoded exactly, otherwise a message saying what is
// wrong.
QString oidEncodingProblem(const QString &oid)
{
    const QList<QStringView> arcs = withoutLeadingDot(oid).split(QLatin1Char('.'));
    if (arcs.size() < 2)
        return QStringLiteral("an OID needs at least two arcs");
    if (arcs.size() > kMaxOidArcs)
        return QStringLiteral("an OID may have at most %1 arcs").arg(kMaxOidArcs);
    quint64 first = 0;
    quint64 second = 0;
    for (int i = 0; i < arcs.size(); ++i) {
        quint64 v = 0;
        if (!parseUnsigned(arcs[i], 4294967295ULL, &v))
            return QStringLiteral("arc \"%1\" is not a number from 0 to 4294967295")
                .arg(arcs[i].toString());
        if (i == 0)
            first = v;
        else if (i == 1)
            second = v;
    }
    if (first > 2)
        return QStringLiteral("the first arc must be 0, 1 or 2");
    // 1.40 would encode to 80, the same octet as 2.0, and decode as the latter.
    if (first < 2 && second >= 40)
        return QStringLiteral("the second arc must be below 40 when the first is 0 or 1");
    // encodeOid() writes a single first octet, and a set top bit would mark a continuation. 2.47
    // gives 127 and passes; 2.48 gives 128 and is refused.
    if (40 * first + second > 127)
        return QStringLiteral("the first two arcs do not fit in one octet");
    return QString();
}

} // namespace SnmpCodec
