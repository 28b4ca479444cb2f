#pragma once
// BER codec for SNMPv2c: builds Get, GetNext and GetBulk requests and decodes GetResponse
// messages. Plain functions on byte arrays; no socket, no widget, no client state.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// The BER tag octets the codec writes or reads. Unscoped so that a binding's int `type`
// compares directly with these values.
enum SnmpDataType : int {
    Integer = 0x02,
    OctetString = 0x04,
    Null = 0x05,
    ObjectIdentifier = 0x06,
    Sequence = 0x30,
    IpAddress = 0x40,
    Counter32 = 0x41,
    Gauge32 = 0x42,
    TimeTicks = 0x43,
    Opaque = 0x44,
    Counter64 = 0x46,
    NoSuchObject = 0x80,
    NoSuchInstance = 0x81,
    EndOfMibView = 0x82,
    GetRequest = 0xA0,
    GetNextRequest = 0xA1,
    GetResponse = 0xA2,
    GetBulkRequest = 0xA5
};

// One variable binding as decoded. `value` holds qint32 (INTEGER), quint32 (Counter32,
// Gauge32, TimeTicks), quint64 (Counter64), QByteArray (OCTET STRING, IpAddress, Opaque),
// QString (OID) or nothing (NULL and the exceptions).
struct SnmpVarBind
{
    QString oid;
    QVariant value;
    int type = SnmpDataType::Null;

    QString typeString() const;
    QString valueString() const;
};
Q_DECLARE_METATYPE(SnmpVarBind)

struct SnmpResponse
{
    bool success = false;
    QString errorString;
    int errorStatus = 0;
    int errorIndex = 0;
    QList<SnmpVarBind> varbinds;
    int requestId = 0;
    qint64 responseTimeMs = 0;
};
Q_DECLARE_METATYPE(SnmpResponse)

namespace SnmpCodec {

// Encoding; each returns a new array.
QByteArray encodeLength(int length);
QByteArray encodeInteger(int value);
QByteArray encodeOctetString(const QByteArray &bytes);
QByteArray encodeNull();
QByteArray encodeSequence(const QByteArray &content);
// Empty when the text has fewer than two arcs; bad arcs are written as 0 (see
// oidEncodingProblem for refusing such OIDs before they are sent).
QByteArray encodeOid(const QString &oid);
QByteArray encodeVarBind(const QString &oid, const QByteArray &value);
QByteArray encodeVarBindList(const QStringList &oids);
QByteArray encodePdu(SnmpDataType tag, int requestId, int second, int third,
                     const QByteArray &bindingList);
QByteArray encodeMessage(const QString &community, const QByteArray &pdu);

// Decoding: each reads at `pos` and advances it past what it consumed. None reads outside
// `data`, whatever the lengths inside claim.
int decodeLength(const QByteArray &data, int &pos);
int decodeInteger(const QByteArray &data, int &pos);
QByteArray decodeOctetString(const QByteArray &data, int &pos);
QString decodeOid(const QByteArray &data, int &pos);
SnmpVarBind decodeVarBind(const QByteArray &data, int &pos);
QList<SnmpVarBind> decodeVarBindList(const QByteArray &data, int &pos);
SnmpResponse decodeResponse(const QByteArray &data);

// True when `oid` is `root` or lies below it; one leading '.' is ignored on each.
bool isOidChildOf(const QString &oid, const QString &root);
// Arc by arc as unsigned numbers; a proper prefix is the smaller. <0, 0 or >0.
int compareOids(const QString &a, const QString &b);
// Why `oid` cannot go on the wire as written (empty when it can): fewer than two arcs, an
// arc that is not a 32-bit unsigned number, or first arcs that do not fit the first octet.
// SNMP allows at most 128 sub-identifiers; agents drop longer OIDs as unparsable.
constexpr int kMaxOidArcs = 128;
QString oidEncodingProblem(const QString &oid);

} // namespace SnmpCodec
