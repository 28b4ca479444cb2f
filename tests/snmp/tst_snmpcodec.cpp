// The SNMP message codec: request octets against hand-worked and net-snmp-captured
// messages, and decoding of well-formed, odd and malformed responses.

#include "snmp/snmpclient.h"
#include "snmp/snmpcodec.h"
#include "testmain.h"

#include <QtTest>

#include <climits>

using namespace SnmpCodec;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One binding: OID TLV followed by raw value octets, wrapped in its SEQUENCE.
QByteArray binding(const QString &oid, const QByteArray &value)
{
    // The value goes in as it is, so rows can hold broken or empty values. encodeVarBind() would
    // not do here: it puts NULL in place of an empty value, and the row without any value needs a
    // binding that ends after its OID.
    return encodeSequence(SnmpCodec::encodeOid(oid) + value);
}

QByteArray response(int id, int status, int index, const QByteArray &bindings,
                    const QString &community = QStringLiteral("public"))
{
    return encodeMessage(community, encodePdu(SnmpDataType::GetResponse, id, status, index,
                                              encodeSequence(bindings)));
}

QStringList oidsOf(const QList<SnmpVarBind> &list)
{
    QStringList out;
    for (const SnmpVarBind &vb : list)
        out << vb.oid;
    return out;
}

// The offset of the PDU tag in a message with a short community.
int pduOffset(const QByteArray &message)
{
    // Starts past the SEQUENCE tag and steps over length, version and community. For the community
    // public and a message under 128 octets that is 2 + 3 + 8 = 13, where A0 stands in the first
    // worked example.
    int pos = 1;
    decodeLength(message, pos);
    decodeInteger(message, pos);
    decodeOctetString(message, pos);
    return pos;
}

} // namespace

// A case with a _data slot runs once per row. Where a slot has the same name as a codec function,
// it hides that function inside the class, so those calls are written with SnmpCodec:: in front;
// without it the name would mean the slot, which takes no arguments.
class SnmpCodecTest : public QObject
{
    Q_OBJECT
private slots:
    void encodeLength_data();
    void encodeLength();
    void encodeInteger_data();
    void encodeInteger();
    void encodeOid_data();
    void encodeOid();
    void emptyOidBindingIsJustNull();
    void workedExamplesBothWays();
    void netSnmpRequestsBothWays_data();
    void netSnmpRequestsBothWays();
    void netSnmpResponses_data();
    void netSnmpResponses();
    void decodeValues_data();
    void decodeValues();
    void decodeResponseFailures_data();
    void decodeResponseFailures();
    void errorStatusKeepsBindings();
    void bindingEndDecidesWhereTheNextStarts_data();
    void bindingEndDecidesWhereTheNextStarts();
    void everyTruncationDecodesACompletePrefix();
    void longLengthsNeverReadOutside_data();
    void longLengthsNeverReadOutside();
    void isOidChildOf_data();
    void isOidChildOf();
    void compareOids_data();
    void compareOids();
    void oidEncodingProblem_data();
    void oidEncodingProblem();
    void oidToName_data();
    void oidToName();
};

// The rows sit on both sides of each change of form: one octet up to 127, then 81 and one octet up
// to 255, then 82 and two octets.
void SnmpCodecTest::encodeLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("0") << 0 << hex("00");
    QTest::newRow("127") << 127 << hex("7F");
    QTest::newRow("128") << 128 << hex("81 80");
    QTest::newRow("255") << 255 << hex("81 FF");
    QTest::newRow("256") << 256 << hex("82 01 00");
    QTest::newRow("65535") << 65535 << hex("82 FF FF");
}

void SnmpCodecTest::encodeLength()
{
    QFETCH(int, length);
    QFETCH(QByteArray, octets);
    QCOMPARE(SnmpCodec::encodeLength(length).toHex(' '), octets.toHex(' '));
    int pos = 0;
    QCOMPARE(decodeLength(octets, pos), length);
    QCOMPARE(pos, octets.size());
}

// INTEGER holds two's complement in as few octets as possible. 128 needs a leading 00, because 80
// alone is -128; likewise 8388608 is 80 00 00 in hex and takes a fourth octet. -129 is FF 7F, as
// 7F alone would be 127.
void SnmpCodecTest::encodeInteger_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("0") << 0 << hex("02 01 00");
    QTest::newRow("127") << 127 << hex("02 01 7F");
    QTest::newRow("128") << 128 << hex("02 02 00 80");
    QTest::newRow("255") << 255 << hex("02 02 00 FF");
    QTest::newRow("256") << 256 << hex("02 02 01 00");
    QTest::newRow("-1") << -1 << hex("02 01 FF");
    QTest::newRow("-128") << -128 << hex("02 01 80");
    QTest::newRow("-129") << -129 << hex("02 02 FF 7F");
    QTest::newRow("max") << INT_MAX << hex("02 04 7F FF FF FF");
    QTest::newRow("min") << INT_MIN << hex("02 04 80 00 00 00");
    QTest::newRow("8388608") << 8388608 << hex("02 04 00 80 00 00");
}

void SnmpCodecTest::encodeInteger()
{
    QFETCH(int, value);
    QFETCH(QByteArray, octets);
    QCOMPARE(SnmpCodec::encodeInteger(value).toHex(' '), octets.toHex(' '));
    int pos = 0;
    QCOMPARE(decodeInteger(octets, pos), value);
    QCOMPARE(pos, octets.size());
}

// The first two arcs share one value, 40 x first + second, so 1.3 becomes 43, or 2B. Larger arcs
// are split into groups of seven bits with the high bit set on all but the last: 548 = 4 x 128 +
// 36 gives 84 24.
void SnmpCodecTest::encodeOid_data()
{
    QTest::addColumn<QString>("oid");
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("sysName.0") << "1.3.6.1.2.1.1.5.0" << hex("06 08 2B 06 01 02 01 01 05 00");
    QTest::newRow("leading dot") << ".1.3.6.1.2.1.1.5.0" << hex("06 08 2B 06 01 02 01 01 05 00");
    QTest::newRow("548") << "1.3.6.1.4.1.9.9.548" << hex("06 09 2B 06 01 04 01 09 09 84 24");
    QTest::newRow("32-bit max") << "1.3.4294967295" << hex("06 06 2B 8F FF FF FF 7F");
    QTest::newRow("128") << "1.3.128" << hex("06 03 2B 81 00");
    // From here on the rows fix what encodeOid() does with OIDs that oidEncodingProblem() refuses:
    // a bad, empty or too large arc becomes 0, and fewer than two arcs give no octets at all, not
    // even a tag. Whoever needs such an OID refused has to ask that function first.
    QTest::newRow("bad arc") << "1.3.6.1.x.5" << hex("06 05 2B 06 01 00 05");
    QTest::newRow("empty arc") << "1.3.6.1..5" << hex("06 05 2B 06 01 00 05");
    QTest::newRow("arc too large") << "1.3.4294967296" << hex("06 02 2B 00");
    QTest::newRow("lone arc") << "1" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("2.999 wraps") << "2.999" << hex("06 01 37"); // (80 + 999) mod 256
}

// One direction only, because the unusable rows do not come back as written; oidEncodingProblem()
// tests the way back for the usable ones.
void SnmpCodecTest::encodeOid()
{
    QFETCH(QString, oid);
    QFETCH(QByteArray, octets);
    QCOMPARE(SnmpCodec::encodeOid(oid).toHex(' '), octets.toHex(' '));
}

// A lone arc encodes to nothing, so the binding holds just NULL: 05 00 in a SEQUENCE of 2, inside
// a list of 4. In the last check 4 octets of OID and 3 of INTEGER make 07.
void SnmpCodecTest::emptyOidBindingIsJustNull()
{
    QCOMPARE(encodeVarBindList({QStringLiteral("1")}).toHex(' '), QByteArray("30 04 30 02 05 00"));
    QCOMPARE(encodeVarBind(QString(), QByteArray()).toHex(' '), QByteArray("30 02 05 00"));
    QCOMPARE(encodeVarBind(QStringLiteral("1.3.6"), SnmpCodec::encodeInteger(5)).toHex(' '),
             QByteArray("30 07 06 02 2b 06 02 01 05"));
}

// The lengths can be checked from the inside out: OID 10 + NULL 2 = 12 (0C), with its header 14
// (0E), with the list header 16, plus three integers of 3 each = 25 (19), with the PDU header 27,
// plus version 3 and community 8 = 38 (26).
void SnmpCodecTest::workedExamplesBothWays()
{
    SnmpClient client;
    client.setCommunity(QStringLiteral("public"));
    const QByteArray get = client.encodeMessage(
        encodePdu(SnmpDataType::GetRequest, 1, 0, 0,
                  encodeVarBindList({QStringLiteral("1.3.6.1.2.1.1.5.0")})));
    QCOMPARE(get.toHex(' '), hex("30 26 02 01 01 04 06 70 75 62 6C 69 63 A0 19 02 01 01 02 01 00"
                                 "02 01 00 30 0E 30 0C 06 08 2B 06 01 02 01 01 05 00 05 00")
                                 .toHex(' '));
    // In GetBulk the second and third integers are non-repeaters and max-repetitions, so
    // encodePdu() takes them in the places of error status and error index: 10 shows up as 02 01
    // 0A.
    const QByteArray bulkPdu = encodePdu(SnmpDataType::GetBulkRequest, 7, 0, 10,
                                         encodeVarBindList({QStringLiteral("1.3.6.1.2.1.1.5.0")}));
    QCOMPARE(bulkPdu.toHex(' '), hex("A5 19 02 01 07 02 01 00 02 01 0A 30 0E 30 0C 06 08 2B 06 01"
                                     "02 01 01 05 00 05 00")
                                     .toHex(' '));

    // The same octets read back as an answer give the request's fields.
    QByteArray asAnswer = get;
    // decodeResponse() takes GetResponse alone, so the tag A0 is changed to A2; the rest of a
    // request is laid out like an answer.
    asAnswer[pduOffset(get)] = char(SnmpDataType::GetResponse);
    const SnmpResponse r = decodeResponse(asAnswer);
    QVERIFY(r.success);
    QCOMPARE(r.requestId, 1);
    QCOMPARE(oidsOf(r.varbinds), QStringList{QStringLiteral("1.3.6.1.2.1.1.5.0")});
    QCOMPARE(r.varbinds[0].type, int(SnmpDataType::Null));
    QVERIFY(!r.varbinds[0].value.isValid());
}

void SnmpCodecTest::netSnmpRequestsBothWays_data()
{
    // Requests written by net-snmp's snmpget, snmpgetnext and snmpbulkget; their request ids
    // are random, so each is rebuilt with the id it carries.
    QTest::addColumn<QByteArray>("captured");
    QTest::addColumn<QString>("community");
    QTest::addColumn<int>("pdu");
    QTest::addColumn<QStringList>("oids");
    QTest::addColumn<int>("maxRepetitions");
    QTest::newRow("snmpget one")
        << hex("302902010104067075626c6963a01c02042f70a532020100020100300e300c06082b060102010105000500")
        << "public" << int(GetRequest) << QStringList{"1.3.6.1.2.1.1.5.0"} << 0;
    QTest::newRow("snmpget three")
        << hex("304b02010104067075626c6963a03e0204274ab54a0201000201003030300c06082b0601020101010005"
               "00300c06082b0601020101030005003012060e2b0601040109096d0101010107010500")
        << "public" << int(GetRequest)
        << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0", "1.3.6.1.4.1.9.9.109.1.1.1.1.7.1"}
        << 0;
    QTest::newRow("snmpgetnext")
        << hex("302a02010104067075626c6963a11d02042904d930020100020100300f300d06092b06010201020201"
               "080500")
        << "public" << int(GetNextRequest) << QStringList{"1.3.6.1.2.1.2.2.1.8"} << 0;
    QTest::newRow("snmpbulkget -Cr10")
        << hex("302902010104067075626c6963a51c02040cd609e502010002010a300e300c06082b060102010202010500")
        << "public" << int(GetBulkRequest) << QStringList{"1.3.6.1.2.1.2.2.1"} << 10;
    // Covers arcs of several octets, 548 as 84 24, 4294967295 as 8F FF FF FF 7F and 128 as 81 00,
    // and a community of a different length, which moves the PDU tag.
    QTest::newRow("snmpbulkget -Cr25 large arcs")
        << hex("303b02010104107333637233742d63306d6d756e697479a52402041a0faec80201000201193016301406"
               "102b06010401090984248fffffff7f81000500")
        << "s3cr3t-c0mmunity" << int(GetBulkRequest)
        << QStringList{"1.3.6.1.4.1.9.9.548.4294967295.128"} << 25;
}

void SnmpCodecTest::netSnmpRequestsBothWays()
{
    QFETCH(QByteArray, captured);
    QFETCH(QString, community);
    QFETCH(int, pdu);
    QFETCH(QStringList, oids);
    QFETCH(int, maxRepetitions);

    const int at = pduOffset(captured);
    int pos = at + 1;
    decodeLength(captured, pos);
    const int id = decodeInteger(captured, pos);

    // Lengths, integers and bindings must come out in the very octets of the capture, so this also
    // holds the codec to the length forms that net-snmp chose.
    const QByteArray ours = encodeMessage(
        community, encodePdu(SnmpDataType(pdu), id, 0, maxRepetitions, encodeVarBindList(oids)));
    QCOMPARE(ours.toHex(' '), captured.toHex(' '));

    QByteArray asAnswer = captured;
    asAnswer[at] = char(SnmpDataType::GetResponse);
    const SnmpResponse r = decodeResponse(asAnswer);
    QCOMPARE(r.requestId, id);
    QCOMPARE(r.errorIndex, maxRepetitions);
    QCOMPARE(oidsOf(r.varbinds), oids);
}

void SnmpCodecTest::netSnmpResponses_data()
{
    // Answers of net-snmp's snmpd, as received; each binding as "oid|type|shown value".
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("requestId");
    QTest::addColumn<QStringList>("bindings");
    QTest::newRow("get sysName")
        << hex("303302010104067075626c6963a22602042f70a5320201000201003018301606082b06010201010500040a49"
               "45333330302d4c6162")
        << 795911474 << QStringList{
               "1.3.6.1.2.1.1.5.0|STRING|IE3300-Lab",
           };
    // The message is longer than 127 octets, so its length takes two, 81 86. The uptime is 67 in
    // hex, 103 hundredths of a second, and is shown as 1 s with the fraction dropped.
    QTest::newRow("get three")
        << hex("30818602010104067075626c6963a2790204274ab54a020100020100306b304606082b06010201010100043a"
               "4c696e757820766d20362e31382e34342d66632d763332393620233120534d5020505245454d50545f44594e"
               "414d4943204030207838365f3634300d06082b060102010103004301673012060e2b0601040109096d010101"
               "0107018000")
        << 659207498 << QStringList{
               "1.3.6.1.2.1.1.1.0|STRING|Linux vm 6.18.44-fc-v3296 #1 SMP PREEMPT_DYNAMIC @0 x86_64",
               "1.3.6.1.2.1.1.3.0|TimeTicks|0d 0h 0m 1s",
               "1.3.6.1.4.1.9.9.109.1.1.1.1.7.1|noSuchObject|",
           };
    QTest::newRow("getnext ifOperStatus")
        << hex("302c02010104067075626c6963a21f02042904d9300201000201003011300f060a2b06010201020201080102"
               "0101")
        << 688183600 << QStringList{
               "1.3.6.1.2.1.2.2.1.8.1|INTEGER|1",
           };
    QTest::newRow("bulk ifTable")
        << hex("3081d102010104067075626c6963a281c302040cd609e50201000201003081b4300f060a2b06010201020201"
               "0101020101300f060a2b060102010202010102020102300f060a2b060102010202010103020103300f060a2b"
               "0601020102020101040201043010060a2b06010201020201020104026c6f3012060a2b060102010202010202"
               "0404696662303012060a2b0601020102020102030404696662313012060a2b06010201020201020404046574"
               "6830300f060a2b060102010202010301020118300f060a2b060102010202010302020106")
        << 215353829 << QStringList{
               "1.3.6.1.2.1.2.2.1.1.1|INTEGER|1",
               "1.3.6.1.2.1.2.2.1.1.2|INTEGER|2",
               "1.3.6.1.2.1.2.2.1.1.3|INTEGER|3",
               "1.3.6.1.2.1.2.2.1.1.4|INTEGER|4",
               "1.3.6.1.2.1.2.2.1.2.1|STRING|lo",
               "1.3.6.1.2.1.2.2.1.2.2|STRING|ifb0",
               "1.3.6.1.2.1.2.2.1.2.3|STRING|ifb1",
               "1.3.6.1.2.1.2.2.1.2.4|STRING|eth0",
               "1.3.6.1.2.1.2.2.1.3.1|INTEGER|24",
               "1.3.6.1.2.1.2.2.1.3.2|INTEGER|6",
           };
    // The counters have outgrown 32 bits: 03 FF 75 F6 04 is 3 x 4294967296 + 4285920772 =
    // 17170822660.
    QTest::newRow("bulk Counter64")
        << hex("307302010104067075626c6963a26602041122334402010002010030583014060b2b060102011f0101010601"
               "460503ff75f6043014060b2b060102011f0101010602460503ff30f2ef3014060b2b060102011f0101010603"
               "46050400000b723014060b2b060102011f010101060446050400000f43")
        << 287454020 << QStringList{
               "1.3.6.1.2.1.31.1.1.1.6.1|Counter64|17170822660",
               "1.3.6.1.2.1.31.1.1.1.6.2|Counter64|17166299887",
               "1.3.6.1.2.1.31.1.1.1.6.3|Counter64|17179872114",
               "1.3.6.1.2.1.31.1.1.1.6.4|Counter64|17179873091",
           };
    QTest::newRow("bulk IpAddress")
        << hex("305e02010104067075626c6963a25102041122334502010002010030433015060d2b06010201041401017f00"
               "000140047f0000013016060e2b060102010414010181400002024004c00002023012060d2b06010201041401"
               "027f000001020101")
        << 287454021 << QStringList{
               "1.3.6.1.2.1.4.20.1.1.127.0.0.1|IpAddress|127.0.0.1",
               "1.3.6.1.2.1.4.20.1.1.192.0.2.2|IpAddress|192.0.2.2",
               "1.3.6.1.2.1.4.20.1.2.127.0.0.1|INTEGER|1",
           };
    // The last binding repeats the OID before it with the mark endOfMibView. The decoder hands out
    // both; leaving the mark out of the results is up to the walk.
    QTest::newRow("bulk ending in endOfMibView")
        << hex("3081d602010104067075626c6963a281c80204112233460201000201003081b9301806132b06010603100105"
               "020106055f616c6c5f0100020101301806132b06010603100105020106055f616c6c5f010102010130180613"
               "2b06010603100105020106055f616c6c5f0102020101301906142b06010603100105020106065f6e6f6e655f"
               "0100020101301906142b06010603100105020106065f6e6f6e655f0101020101301906142b06010603100105"
               "020106065f6e6f6e655f0102020101301806142b06010603100105020106065f6e6f6e655f01028200")
        << 287454022 << QStringList{
               "1.3.6.1.6.3.16.1.5.2.1.6.5.95.97.108.108.95.1.0|INTEGER|1",
               "1.3.6.1.6.3.16.1.5.2.1.6.5.95.97.108.108.95.1.1|INTEGER|1",
               "1.3.6.1.6.3.16.1.5.2.1.6.5.95.97.108.108.95.1.2|INTEGER|1",
               "1.3.6.1.6.3.16.1.5.2.1.6.6.95.110.111.110.101.95.1.0|INTEGER|1",
               "1.3.6.1.6.3.16.1.5.2.1.6.6.95.110.111.110.101.95.1.1|INTEGER|1",
               "1.3.6.1.6.3.16.1.5.2.1.6.6.95.110.111.110.101.95.1.2|INTEGER|1",
               "1.3.6.1.6.3.16.1.5.2.1.6.6.95.110.111.110.101.95.1.2|endOfMibView|",
           };
    QTest::newRow("get noSuchInstance and noSuchObject")
        << hex("303402010104067075626c6963a2270204112233470201000201003019300c06082b06010201010501810030"
               "0906052b060163018000")
        << 287454023 << QStringList{
               "1.3.6.1.2.1.1.5.1|noSuchInstance|",
               "1.3.6.1.99.1|noSuchObject|",
           };
    QTest::newRow("bulk OID value")
        << hex("304202010104067075626c6963a2350204112233480201000201003027301506082b0601020101020006092b"
               "0601040109019456300e06082b060102010103004302008b")
        << 287454024 << QStringList{
               "1.3.6.1.2.1.1.2.0|OID|1.3.6.1.4.1.9.1.2646",
               "1.3.6.1.2.1.1.3.0|TimeTicks|0d 0h 0m 1s",
           };
    QTest::newRow("bulk past everything")
        << hex("302502010104067075626c6963a218020411223349020100020100300a300806042b0601078200")
        << 287454025 << QStringList{
               "1.3.6.1.7|endOfMibView|",
           };
}

void SnmpCodecTest::netSnmpResponses()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, requestId);
    QFETCH(QStringList, bindings);
    const SnmpResponse r = decodeResponse(datagram);
    QVERIFY(r.success);
    QCOMPARE(r.requestId, requestId);
    // One line of text per binding checks OID, type name and shown value together and in order; a
    // mark such as noSuchObject has nothing behind the second bar.
    QStringList got;
    for (const SnmpVarBind &vb : r.varbinds)
        got << vb.oid + QLatin1Char('|') + vb.typeString() + QLatin1Char('|') + vb.valueString();
    QCOMPARE(got, bindings);
}

// Each row gives the raw value, the tag kept as type, the variant with its exact C++ type, and the
// two texts. Some values have lengths or tags that do not suit their type, so that the result for
// those is fixed too.
void SnmpCodecTest::decodeValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("decoded");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("INTEGER -1") << hex("02 01 FF") << 0x02 << QVariant(qint32(-1)) << "INTEGER" << "-1";
    QTest::newRow("INTEGER 4 octets") << hex("02 04 80 00 00 00") << 0x02
                                      << QVariant(qint32(INT_MIN)) << "INTEGER" << "-2147483648";
    // Five octets for a 32-bit counter are normal: the leading 00 keeps the sign bit clear.
    QTest::newRow("Counter32 max") << hex("41 05 00 FF FF FF FF") << 0x41
                                   << QVariant(quint32(4294967295u)) << "Counter32" << "4294967295";
    // Without that 00 the value is read as a negative number and sign-extended: 80 becomes FF FF
    // FF 80, or 4294967168.
    QTest::newRow("Gauge32 one octet, high bit") << hex("42 01 80") << 0x42
                                                 << QVariant(quint32(0xFFFFFF80u)) << "Gauge32"
                                                 << "4294967168";
    // Sign extension again: 83 D6 00 becomes FF 83 D6 00, or 4286830080 hundredths of a second,
    // which is 496 days and 13900 s, the latter being 3 h 51 min 40 s. The next row has the
    // leading 00 and gives 8640000, exactly one day.
    QTest::newRow("TimeTicks day") << hex("43 03 83 D6 00") << 0x43 << QVariant(quint32(0xFF83D600u))
                                   << "TimeTicks" << "496d 3h 51m 40s";
    QTest::newRow("TimeTicks 8640000") << hex("43 04 00 83 D6 00") << 0x43
                                       << QVariant(quint32(8640000)) << "TimeTicks" << "1d 0h 0m 0s";
    // 359999 hundredths are 3599.99 s; the fraction is cut off, not rounded, or this would show 1h
    // 0m 0s.
    QTest::newRow("TimeTicks 359999") << hex("43 03 05 7E 3F") << 0x43 << QVariant(quint32(359999))
                                      << "TimeTicks" << "0d 0h 59m 59s";
    QTest::newRow("Counter64 max") << hex("46 08 FF FF FF FF FF FF FF FF") << 0x46
                                   << QVariant(quint64(18446744073709551615ULL)) << "Counter64"
                                   << "18446744073709551615";
    QTest::newRow("Counter64 nine octets") << hex("46 09 00 FF FF FF FF FF FF FF FF") << 0x46
                                           << QVariant(quint64(18446744073709551615ULL))
                                           << "Counter64" << "18446744073709551615";
    QTest::newRow("Counter64 empty") << hex("46 00") << 0x46 << QVariant(quint64(0)) << "Counter64"
                                     << "0";
    QTest::newRow("STRING abc") << hex("04 03 61 62 63") << 0x04 << QVariant(QByteArray("abc"))
                                << "STRING" << "abc";
    // Tab, carriage return and line feed pass as text. Strings of other control characters or of
    // octets above 7F are shown as hex pairs, as the next two rows show.
    QTest::newRow("STRING tab and lines") << hex("04 04 41 09 0D 0A") << 0x04
                                          << QVariant(QByteArray("A\t\r\n")) << "STRING" << "A\t\r\n";
    QTest::newRow("STRING binary") << hex("04 02 00 1A") << 0x04 << QVariant(hex("00 1A")) << "STRING"
                                   << "00:1a";
    QTest::newRow("STRING utf-8 shown as hex") << hex("04 02 C3 A9") << 0x04 << QVariant(hex("C3 A9"))
                                               << "STRING" << "c3:a9";
    QTest::newRow("STRING empty") << hex("04 00") << 0x04 << QVariant(QByteArray()) << "STRING" << "";
    QTest::newRow("IpAddress") << hex("40 04 C0 A8 01 01") << 0x40 << QVariant(hex("C0 A8 01 01"))
                               << "IpAddress" << "192.168.1.1";
    // The dotted form needs four octets; these three fall back to the way a string is shown.
    QTest::newRow("IpAddress odd length") << hex("40 03 41 42 43") << 0x40
                                          << QVariant(QByteArray("ABC")) << "IpAddress" << "ABC";
    QTest::newRow("OID") << hex("06 09 2B 06 01 04 01 09 01 94 56") << 0x06
                         << QVariant(QStringLiteral("1.3.6.1.4.1.9.1.2646")) << "OID"
                         << "1.3.6.1.4.1.9.1.2646";
    // 7F is 127 = 2 x 40 + 47. Values from 80 on belong to first arc 2, whose second arc may go
    // beyond 39.
    QTest::newRow("OID 2.47") << hex("06 01 7F") << 0x06 << QVariant(QStringLiteral("2.47")) << "OID"
                              << "2.47";
    // Here the first two arcs take two octets: 88 37 is 8 x 128 + 55 = 1079 = 80 + 999. The
    // decoder reads this although encodeOid() writes a single octet for them.
    QTest::newRow("OID 2.999") << hex("06 03 88 37 03") << 0x06 << QVariant(QStringLiteral("2.999.3"))
                               << "OID" << "2.999.3";
    QTest::newRow("OID 0.0") << hex("06 01 00") << 0x06 << QVariant(QStringLiteral("0.0")) << "OID"
                             << "0.0";
    QTest::newRow("Opaque") << hex("44 02 9F 78") << 0x44 << QVariant(hex("9F 78")) << "Unknown"
                            << QString::fromUtf8(hex("9F 78"));
    QTest::newRow("NULL") << hex("05 00") << 0x05 << QVariant() << "Unknown" << "";
    QTest::newRow("noSuchObject") << hex("80 00") << 0x80 << QVariant() << "noSuchObject" << "";
    QTest::newRow("noSuchInstance") << hex("81 00") << 0x81 << QVariant() << "noSuchInstance" << "";
    QTest::newRow("endOfMibView") << hex("82 00") << 0x82 << QVariant() << "endOfMibView" << "";
    // A tag the decoder does not know keeps its number as type but gets no value; its two octets
    // are stepped over.
    QTest::newRow("unknown tag") << hex("47 02 01 02") << 0x47 << QVariant() << "Unknown" << "";
    QTest::newRow("no value at all") << QByteArray() << 0x05 << QVariant() << "Unknown" << "";
}

void SnmpCodecTest::decodeValues()
{
    QFETCH(QByteArray, value);
    QFETCH(int, type);
    QFETCH(QVariant, decoded);
    QFETCH(QString, typeText);
    QFETCH(QString, shown);

    // The binding under test sits between two ordinary ones, so a wrong end shows.
    const QByteArray bindings = binding("1.3.6.1.2.1.1.1.0", encodeOctetString("before"))
        + binding("1.3.6.1.2.1.1.2.0", value) + binding("1.3.6.1.2.1.1.3.0", SnmpCodec::encodeInteger(42));
    const SnmpResponse r = decodeResponse(response(77, 0, 0, bindings));
    QVERIFY(r.success);
    QCOMPARE(r.requestId, 77);
    QCOMPARE(oidsOf(r.varbinds), QStringList({"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0",
                                              "1.3.6.1.2.1.1.3.0"}));
    const SnmpVarBind &vb = r.varbinds[1];
    QCOMPARE(vb.type, type);
    QCOMPARE(vb.value.isValid(), decoded.isValid());
    if (decoded.isValid()) {
        // QVariant compares numbers of different types by value, so a signed 5 equals an unsigned
        // 5; the type has to be compared separately.
        QCOMPARE(vb.value.metaType(), decoded.metaType());
        QCOMPARE(vb.value, decoded);
    }
    QCOMPARE(vb.typeString(), typeText);
    QCOMPARE(vb.valueString(), shown);
    QCOMPARE(r.varbinds[2].value, QVariant(qint32(42)));
}

void SnmpCodecTest::decodeResponseFailures_data()
{
    // The rows follow the order of the decoder's checks: outer SEQUENCE, version, community, PDU
    // tag. The first check that fails gives the text.
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << "Invalid SNMP message";
    QTest::newRow("not a sequence") << hex("31 03 02 01 01") << "Invalid SNMP message";
    QTest::newRow("SNMPv1") << hex("30 0B 02 01 00 04 06 70 75 62 6C 69 63") << "Unsupported SNMP version";
    QTest::newRow("SNMPv3") << hex("30 03 02 01 03") << "Unsupported SNMP version";
    QTest::newRow("nothing after sequence") << hex("30 00") << "Unsupported SNMP version";
    QTest::newRow("no community") << hex("30 05 02 01 01 02 00") << "Invalid community string";
    QTest::newRow("ends after version") << hex("30 03 02 01 01") << "Invalid community string";
    // This row and the next have a community length in four octets, 2147483647 and all ones. Added
    // to a position the first overflows a signed int, and the second is -1 as one, so both have to
    // be refused before they are used to find an end.
    QTest::newRow("community length negative")
        << hex("30 0F 02 01 01 04 84 7F FF FF FF 70 75 62 6C 69 63") << "Invalid community string";
    QTest::newRow("community length huge")
        << hex("30 0F 02 01 01 04 84 FF FF FF FF 70 75 62 6C 69 63") << "Invalid community string";
    QTest::newRow("community past end") << hex("30 08 02 01 01 04 09 70 75 62") << "Invalid community string";
    QTest::newRow("missing PDU") << hex("30 0B 02 01 01 04 06 70 75 62 6C 69 63") << "Missing PDU";
    QTest::newRow("GetRequest") << hex("30 26 02 01 01 04 06 70 75 62 6C 69 63 A0 19 02 01 01 02 01 00"
                                       "02 01 00 30 0E 30 0C 06 08 2B 06 01 02 01 01 05 00 05 00")
                                << "Not a GetResponse PDU";
    QTest::newRow("Report") << hex("30 0D 02 01 01 04 06 70 75 62 6C 69 63 A8 00") << "Not a GetResponse PDU";
}

void SnmpCodecTest::decodeResponseFailures()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, error);
    const SnmpResponse r = decodeResponse(datagram);
    QVERIFY(!r.success);
    QCOMPARE(r.errorString, error);
    // No field is filled in on these failures, not even the id 1 that the GetRequest row carries.
    QCOMPARE(r.requestId, 0);
    QVERIFY(r.varbinds.isEmpty());
}

// An error status is not a decoding failure: success is false, but id, status, index and bindings
// are there for the caller. The index counts from 1, so 1 points at the first binding.
void SnmpCodecTest::errorStatusKeepsBindings()
{
    const SnmpResponse r = decodeResponse(response(9, 2, 1, binding("1.3.6.1.2.1.1.5.0", encodeNull())));
    QVERIFY(!r.success);
    QCOMPARE(r.errorString, QStringLiteral("SNMP error status: 2, index: 1"));
    QCOMPARE(r.errorStatus, 2);
    QCOMPARE(r.errorIndex, 1);
    QCOMPARE(r.requestId, 9);
    QCOMPARE(oidsOf(r.varbinds), QStringList{"1.3.6.1.2.1.1.5.0"});
}

void SnmpCodecTest::bindingEndDecidesWhereTheNextStarts_data()
{
    QTest::addColumn<QByteArray>("oddBinding");
    QTest::addColumn<QStringList>("oids");
    const QByteArray oid2 = SnmpCodec::encodeOid("1.3.6.1.2.1.1.2.0");
    // Bindings that declare their own length correctly but whose value is not what its
    // tag promises; the binding after them must still come out whole.
    QTest::newRow("value with a negative length")
        << encodeSequence(oid2 + hex("46 84 7F FF FF FF 01 02"))
        << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0"};
    // The extra octets look like a binding themselves, 30 03 06 01 2B being a SEQUENCE with the
    // OID 1.3. Going on right after the INTEGER instead of at the binding's declared end would
    // yield a false entry.
    QTest::newRow("trailing octets inside the binding")
        << encodeSequence(oid2 + SnmpCodec::encodeInteger(5) + hex("30 03 06 01 2B"))
        << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0"};
    QTest::newRow("NULL with content")
        << encodeSequence(oid2 + hex("05 02 30 00"))
        << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0"};
    // The string declares 16 octets where the binding has two left; it must not reach into the
    // next binding for the rest.
    QTest::newRow("value runs past the binding")
        << encodeSequence(oid2 + hex("04 10 41 42"))
        << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0"};
    QTest::newRow("OID only")
        << encodeSequence(oid2)
        << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0"};
    // Without an OID there is nothing to name the value by, so the binding is left out, but its
    // length is still used to step over it.
    QTest::newRow("OID with wrong tag is dropped")
        << encodeSequence(hex("04 03 2B 06 01") + SnmpCodec::encodeInteger(1))
        << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0"};
    QTest::newRow("empty binding is dropped")
        << hex("30 00") << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0"};
    QTest::newRow("stray octet is skipped")
        << hex("FF") << QStringList{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0"};
}

void SnmpCodecTest::bindingEndDecidesWhereTheNextStarts()
{
    QFETCH(QByteArray, oddBinding);
    QFETCH(QStringList, oids);
    const QByteArray bindings = binding("1.3.6.1.2.1.1.1.0", encodeOctetString("first"))
        + oddBinding + binding("1.3.6.1.2.1.1.3.0", SnmpCodec::encodeInteger(-7));
    const SnmpResponse r = decodeResponse(response(3, 0, 0, bindings));
    QCOMPARE(oidsOf(r.varbinds), oids);
    QCOMPARE(r.varbinds.first().valueString(), QStringLiteral("first"));
    QCOMPARE(r.varbinds.last().value, QVariant(qint32(-7)));
}

// Cuts one message at every length from 0 to one short of whole. The declared outer lengths then
// promise more than is there, and the decoder must still give the bindings that arrived complete
// and leave out the one that was cut.
void SnmpCodecTest::everyTruncationDecodesACompletePrefix()
{
    QByteArray bindings;
    QStringList all;
    // Strings of 30, 90 and 150 octets alternate with integers, so that the cuts fall in short and
    // long lengths, tags, OIDs and values.
    for (int i = 1; i <= 6; ++i) {
        const QString oid = QStringLiteral("1.3.6.1.2.1.2.2.1.10.%1").arg(i * 1000);
        all << oid;
        bindings += binding(oid, i % 2 ? encodeOctetString(QByteArray(i * 30, 'x'))
                                       : SnmpCodec::encodeInteger(i * 100000));
    }
    const QByteArray full = response(0x12345678, 0, 0, bindings);
    QCOMPARE(oidsOf(decodeResponse(full).varbinds), all);
    int lastCount = 0;
    for (int n = 0; n < full.size(); ++n) {
        const SnmpResponse r = decodeResponse(full.left(n));
        const QStringList got = oidsOf(r.varbinds);
        // Whatever survives is a leading run of whole bindings, never a damaged one.
        QCOMPARE(got, all.mid(0, got.size()));
        // One more octet can complete a binding but must not cost one, so the count may not fall
        // as n grows.
        QVERIFY(got.size() >= lastCount);
        lastCount = got.size();
        // Every binding put in has a value, so an invalid variant would mean that one was taken in
        // with its value cut off.
        for (const SnmpVarBind &vb : r.varbinds)
            QVERIFY(vb.value.isValid());
    }
}

void SnmpCodecTest::longLengthsNeverReadOutside_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("bindings");
    // The message claims 65535 octets and the PDU 4294967295, both far more than follows. The
    // decoder still has to reach the id 5 and the two zero integers, so a row is judged by what
    // comes after them.
    const QByteArray head = hex("30 82 FF FF 02 01 01 04 06 70 75 62 6C 69 63 A2 84 FF FF FF FF"
                                "02 01 05 02 01 00 02 01 00");
    // A list length beyond the end is taken as reaching to the end, so the whole binding in it
    // counts; one with the top bit set, as in the next row, yields nothing.
    QTest::newRow("list length huge") << head + hex("30 84 7F FF FF FF 30 05 06 01 2B 05 00") << 1;
    QTest::newRow("list length negative") << head + hex("30 84 80 00 00 00 30 05 06 01 2B 05 00") << 0;
    QTest::newRow("binding length past end") << head + hex("30 09 30 07 06 01 2B 05 00") << 0;
    QTest::newRow("binding length negative") << head + hex("30 0A 30 84 FF FF FF FF 06 01 2B") << 0;
    QTest::newRow("binding length of 127 octets") << head + hex("30 05 30 FF 06 01 2B") << 0;
    QTest::newRow("OID length past end") << head + hex("30 06 30 04 06 09 2B 06") << 0;
    // The OID is whole, so the binding counts even though its value cannot be read.
    QTest::newRow("integer length negative") << head + hex("30 0B 30 09 06 01 2B 02 84 80 00 00 00") << 1;
    // Both last octets have the continuation bit set, so the arc has no end; reading stops where
    // the OID does and the binding still counts.
    QTest::newRow("OID arc never ends") << head + hex("30 07 30 05 06 03 2B FF FF") << 1;
    // 80 as a length is the indefinite form of BER, which ends in a marker; SNMP does not use it,
    // and no binding is read here.
    QTest::newRow("indefinite lengths") << head + hex("30 80 30 80 06 01 2B 05 00") << 0;
}

void SnmpCodecTest::longLengthsNeverReadOutside()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, bindings);
    // A copy of exactly the datagram's size, so that ASan sees any read past it.
    const QByteArray exact(datagram.constData(), datagram.size());
    const SnmpResponse r = decodeResponse(exact);
    QCOMPARE(r.requestId, 5);
    QCOMPARE(r.varbinds.size(), bindings);
}

// The root itself counts as its own child, and a leading dot makes no difference. The arcs have to
// match whole: 1.3.6.1.2.1.2.2.10 begins with the text of 1.3.6.1.2.1.2.2.1 yet lies outside it.
void SnmpCodecTest::isOidChildOf_data()
{
    QTest::addColumn<QString>("oid");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("child");
    QTest::newRow("below, root with dot") << "1.3.6.1.2.1.2.2.1.8.5" << ".1.3.6.1.2.1.2.2.1" << true;
    QTest::newRow("equal") << "1.3.6.1.2.1.2.2.1" << "1.3.6.1.2.1.2.2.1" << true;
    QTest::newRow("sibling with longer arc") << "1.3.6.1.2.1.2.2.10" << "1.3.6.1.2.1.2.2.1" << false;
    QTest::newRow("next subtree") << "1.3.6.1.2.1.2.2.2.1" << "1.3.6.1.2.1.2.2.1" << false;
    QTest::newRow("parent") << "1.3.6.1.2.1.2" << "1.3.6.1.2.1.2.2" << false;
}

void SnmpCodecTest::isOidChildOf()
{
    QFETCH(QString, oid);
    QFETCH(QString, root);
    QFETCH(bool, child);
    QCOMPARE(SnmpClient::isOidChildOf(oid, root), child);
}

void SnmpCodecTest::compareOids_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    // As text 10.10 would sort before 10.9, since 1 is less than 9. By number row 9 comes first,
    // which is the order a walk has to move in.
    QTest::newRow("numeric, not text") << "1.3.6.1.2.1.2.2.1.10.9" << "1.3.6.1.2.1.2.2.1.10.10" << -1;
    QTest::newRow("prefix is smaller") << "1.3.6.1" << "1.3.6.1.0" << -1;
    QTest::newRow("equal") << "1.3.6.1.2" << ".1.3.6.1.2" << 0;
    QTest::newRow("unsigned arcs") << "1.3.4294967295" << "1.3.2147483648" << 1;
}

void SnmpCodecTest::compareOids()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int got = SnmpCodec::compareOids(a, b);
    QCOMPARE((got > 0) - (got < 0), sign);
    QCOMPARE((SnmpCodec::compareOids(b, a) > 0) - (SnmpCodec::compareOids(b, a) < 0), -sign);
}

void SnmpCodecTest::oidEncodingProblem_data()
{
    QTest::addColumn<QString>("oid");
    QTest::addColumn<bool>("refused");
    QTest::newRow("usual") << "1.3.6.1.2.1.1.5.0" << false;
    QTest::newRow("leading dot") << ".1.3.6.1" << false;
    QTest::newRow("32-bit max arc") << "1.3.4294967295" << false;
    // 2 x 40 + 47 = 127 is the highest value that one octet without a continuation bit can hold;
    // 2.48 at the end of the table is the first that does not fit.
    QTest::newRow("2.47") << "2.47" << false;
    QTest::newRow("0.39") << "0.39" << false;
    QTest::newRow("lone arc") << "1" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("letters") << "1.3.6.1.x.5" << true;
    QTest::newRow("empty arc") << "1.3.6.1..5" << true;
    QTest::newRow("trailing dot") << "1.3.6.1." << true;
    // Arcs are digits and nothing else; a blank or a sign is refused even where a number parser
    // might take it.
    QTest::newRow("space") << "1.3.6.1 .2" << true;
    QTest::newRow("sign") << "1.3.+6" << true;
    QTest::newRow("arc over 32 bits") << "1.3.4294967296" << true;
    QTest::newRow("first arc 3") << "3.1" << true;
    QTest::newRow("first arc negative") << "-1.3" << true;
    // Under a first arc of 0 or 1 the second ends at 39. 1.40 would give 40 + 40 = 80, the same
    // octet as 2.0, and could not be told apart on the wire.
    QTest::newRow("1.40") << "1.40" << true;
    QTest::newRow("2.48 over one octet") << "2.48" << true;
}

void SnmpCodecTest::oidEncodingProblem()
{
    QFETCH(QString, oid);
    QFETCH(bool, refused);
    QCOMPARE(!SnmpCodec::oidEncodingProblem(oid).isEmpty(), refused);
    if (!refused) {
        // What passes the check comes back from the wire as written.
        QByteArray tlv = SnmpCodec::encodeOid(oid);
        int pos = 0;
        // The wire has no place for a leading dot, so .1.3.6.1 comes back as 1.3.6.1.
        QString expected = oid.startsWith(QLatin1Char('.')) ? oid.mid(1) : oid;
        QCOMPARE(decodeOid(tlv, pos), expected);
    }
}

void SnmpCodecTest::oidToName_data()
{
    QTest::addColumn<QString>("oid");
    QTest::addColumn<QString>("name");
    QTest::newRow("cpu 1 min") << "1.3.6.1.4.1.9.9.109.1.1.1.1.7.1" << "cpmCPUTotal1minRev.1";
    // ifName is column 1 of the same table, and as text .1.1 is the beginning of .1.10; a match
    // must therefore end at an arc boundary.
    QTest::newRow("ifHCOutOctets, not ifName") << "1.3.6.1.2.1.31.1.1.1.10.5" << "ifHCOutOctets.5";
    QTest::newRow("exact") << "1.3.6.1.2.1.1.3" << "sysUpTime";
    QTest::newRow("sysName.0") << "1.3.6.1.2.1.1.5.0" << "sysName.0";
    QTest::newRow("unknown") << "1.3.6.1.2.1.99" << "1.3.6.1.2.1.99";
    QTest::newRow("not below") << "1.3.6.1.2.1.1.10" << "1.3.6.1.2.1.1.10";
}

void SnmpCodecTest::oidToName()
{
    QFETCH(QString, oid);
    QFETCH(QString, name);
    QCOMPARE(SnmpClient::oidToName(oid), name);
}

KESTRUNE_TEST_MAIN(SnmpCodecTest)
#include "tst_snmpcodec.moc"
