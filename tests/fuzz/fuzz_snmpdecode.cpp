// libFuzzer target for the SNMP codec: any datagram must decode without reading outside it,
// and any OID text the client accepts must come back from the wire arc for arc.

#include "snmp/snmpcodec.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void decodeEverything(const QByteArray &data)
{
    const SnmpResponse r = SnmpCodec::decodeResponse(data);
    for (const SnmpVarBind &vb : r.varbinds) {
        (void)vb.typeString();
        (void)vb.valueString();
        if (vb.oid.isEmpty())
            abort(); // empty OIDs are dropped by the list decoder
    }
    // Every element decoder on its own, from the first start positions (a fixed number,
    // so that long inputs stay fast).
    for (int start = 0; start < data.size() && start < 48; ++start) {
        int pos = start;
        SnmpCodec::decodeVarBindList(data, pos);
        if (pos < start || pos > data.size())
            abort();
        pos = start;
        SnmpCodec::decodeVarBind(data, pos);
        if (pos <= start || pos > data.size())
            abort();
        pos = start;
        SnmpCodec::decodeInteger(data, pos);
        SnmpCodec::decodeOctetString(data, pos);
        SnmpCodec::decodeOid(data, pos);
        SnmpCodec::decodeLength(data, pos);
        if (pos < start || pos > data.size())
            abort();
    }
}

// Digits and dots only: what a user could type as an OID.
void roundTripOid(const uint8_t *bytes, size_t size)
{
    if (size == 0 || size > 256)
        return;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != '.' && (bytes[i] < '0' || bytes[i] > '9'))
            return;
    }
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(bytes), int(size));
    if (!SnmpCodec::oidEncodingProblem(text).isEmpty())
        return;
    const QByteArray tlv = SnmpCodec::encodeOid(text);
    int pos = 0;
    const QString back = SnmpCodec::decodeOid(tlv, pos);
    const QString wanted = text.startsWith(QLatin1Char('.')) ? text.mid(1) : text;
    if (SnmpCodec::compareOids(back, wanted) != 0 || pos != tlv.size())
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size > 65535)
        return 0;
    // Borrow the fuzzer's buffer as is, so that a read one octet past its end is caught.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes),
                                                    qsizetype(size));
    decodeEverything(data);
    roundTripOid(bytes, size);
    return 0;
}
