/*
 * Turns decoded SNMP bindings into text lines, with a type label in front of most values.
 * formatBindings calls formatBinding for each binding, which joins the dotted OID to the result of
 * formatValue. That function switches on the type tag and reads the variant through the matching
 * conversion, so tag and stored value must agree. The functions share no state and can be called
 * in any order.
 */
#include "netsnmpformat.h"

namespace kestrune::snmpprobe {

namespace {

// The C library's isprint() || isspace() in the "C" locale, which net-snmp uses to decide
// between a quoted string and hex.
bool printableOrSpace(unsigned char c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0x09 && c <= 0x0d);
}

// Each byte becomes two upper-case digits and a space, and the space stays after the last byte
// too. The line break goes in before bytes 17, 33 and so on, so exactly 16 bytes give one line
// with no break at the end.
QString hexString(const QByteArray &bytes)
{
    QString out;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 16 == 0)
            out += QLatin1Char('\n');
        out += QStringLiteral("%1 ").arg(static_cast<unsigned char>(bytes.at(i)), 2, 16,
                                         QLatin1Char('0')).toUpper();
    }
    return out;
}

QString octetString(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("\"\"");
    // One byte outside the printable set switches the whole value to hex, so text with UTF-8 bytes
    // of 0x80 or above is never quoted. Tabs and line breaks pass and are copied unescaped.
    for (char c : bytes) {
        if (!printableOrSpace(static_cast<unsigned char>(c)))
            return QStringLiteral("Hex-STRING: ") + hexString(bytes);
    }
    QString out = QStringLiteral("STRING: \"");
    for (char c : bytes) {
        if (c == '"' || c == '\\')
            out += QLatin1Char('\\');
        out += QLatin1Char(c);
    }
    return out + QLatin1Char('"');
}

QString withDot(const QString &oid)
{
    return oid.startsWith(QLatin1Char('.')) ? oid : QLatin1Char('.') + oid;
}

} // namespace

QString formatTimeTicks(quint32 ticks)
{
    // Ticks are hundredths of a second, 8640000 to a day. For 8652345, days is 1 and rest is
    // 12345, which gives "(8652345) 1 day, 0:02:03.45".
    const quint32 days = ticks / 8640000u;
    const quint32 rest = ticks % 8640000u;
    const quint32 hours = rest / 360000u;
    const quint32 minutes = rest / 6000u % 60u;
    const quint32 seconds = rest / 100u % 60u;
    const quint32 hundredths = rest % 100u;
    QString out = QStringLiteral("(%1) ").arg(ticks);
    if (days > 0)
        out += QStringLiteral("%1 %2, ").arg(days).arg(days == 1 ? QStringLiteral("day")
                                                                   : QStringLiteral("days"));
    out += QStringLiteral("%1:%2:%3.%4")
               .arg(hours)
               .arg(minutes, 2, 10, QLatin1Char('0'))
               .arg(seconds, 2, 10, QLatin1Char('0'))
               .arg(hundredths, 2, 10, QLatin1Char('0'));
    return out;
}

QString formatValue(const SnmpVarBind &b)
{
    switch (b.type) {
    case SnmpDataType::Integer:
        return QStringLiteral("INTEGER: %1").arg(b.value.toInt());
    case SnmpDataType::OctetString:
        return octetString(b.value.toByteArray());
    case SnmpDataType::Null:
        return QStringLiteral("NULL");
    case SnmpDataType::ObjectIdentifier:
        return QStringLiteral("OID: ") + withDot(b.value.toString());
    case SnmpDataType::IpAddress: {
        const QByteArray a = b.value.toByteArray();
        // The four index reads below need exactly four bytes; any other length is shown as hex.
        if (a.size() != 4)
            return QStringLiteral("Hex-STRING: ") + hexString(a);
        return QStringLiteral("IpAddress: %1.%2.%3.%4")
            .arg(static_cast<unsigned char>(a[0]))
            .arg(static_cast<unsigned char>(a[1]))
            .arg(static_cast<unsigned char>(a[2]))
            .arg(static_cast<unsigned char>(a[3]));
    }
    case SnmpDataType::Counter32:
        return QStringLiteral("Counter32: %1").arg(b.value.toUInt());
    case SnmpDataType::Gauge32:
        return QStringLiteral("Gauge32: %1").arg(b.value.toUInt());
    case SnmpDataType::TimeTicks:
        return QStringLiteral("Timeticks: ") + formatTimeTicks(b.value.toUInt());
    case SnmpDataType::Opaque:
        return QStringLiteral("OPAQUE: ") + hexString(b.value.toByteArray());
    case SnmpDataType::Counter64:
        return QStringLiteral("Counter64: %1").arg(b.value.toULongLong());
    case SnmpDataType::NoSuchObject:
        return QStringLiteral("No Such Object available on this agent at this OID");
    case SnmpDataType::NoSuchInstance:
        return QStringLiteral("No Such Instance currently exists at this OID");
    case SnmpDataType::EndOfMibView:
        return QStringLiteral("No more variables left in this MIB View (It is past the end of the MIB tree)");
    default:
        return QStringLiteral("Unknown type 0x%1").arg(b.type, 2, 16, QLatin1Char('0'));
    }
}

QString formatBinding(const SnmpVarBind &b)
{
    return withDot(b.oid) + QStringLiteral(" = ") + formatValue(b);
}

QStringList formatBindings(const QList<SnmpVarBind> &bindings)
{
    QStringList lines;
    // A binding whose value holds line breaks adds several entries, so the list can be longer than
    // the input: a 17-byte hex value gives two.
    for (const SnmpVarBind &b : bindings)
        lines += formatBinding(b).split(QLatin1Char('\n'));
    return lines;
}

} // namespace kestrune::snmpprobe
