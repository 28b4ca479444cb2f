#pragma once
// Golden SNMP messages with the request id masked: net-snmp picks a random id per request,
// so a captured message is kept with its id shown as four "??" octets.

#include <QByteArray>
#include <QStringList>

namespace kestrune::snmptest {

// The message as lowercase hex octets, request id replaced by "?? ?? ?? ??", the PDU and
// message lengths re-encoded in as many octets as they had. Empty when it does not parse.
QStringList maskRequestId(const QByteArray &message);
// The masked octets back as bytes, the "??" filled with the id 0x12345678.
QByteArray fillRequestId(const QStringList &masked);
constexpr int kFilledRequestId = 0x12345678;

// Hex octets separated by spaces, "??" kept.
QStringList splitHex(const QString &text);

} // namespace kestrune::snmptest
