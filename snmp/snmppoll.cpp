/*
 * Defines the fixed list of SNMP requests a poll cycle is made of and links request ids to its
 * entries. The ids live in SnmpPollIds, and route() finds the owner of an id by going through the
 * plan and comparing the id kept for each entry. A request therefore takes part only if it has a
 * plan entry as well as a case in both id() and setId(). take() builds on route() and clears the
 * slot it found, so a second take() of the same id yields None.
 */
#include "snmppoll.h"

namespace SnmpPoll {

const QList<SnmpPollRequestSpec> &plan()
{
    // The reply readers in snmpreadings.cpp match on these same OIDs, so an OID changed here has
    // to change there too. Being static, the list is built once, and references into it stay valid
    // between calls.
    static const QList<SnmpPollRequestSpec> requests = {
        { SnmpPollRequest::SystemInfo, false,
          { QStringLiteral("1.3.6.1.2.1.1.1.0"), QStringLiteral("1.3.6.1.2.1.1.3.0"),
            QStringLiteral("1.3.6.1.2.1.1.5.0"), QStringLiteral("1.3.6.1.2.1.1.6.0"),
            QStringLiteral("1.3.6.1.2.1.47.1.1.1.1.11.1") } },
        { SnmpPollRequest::Cpu, false,
          { QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.6.1"),
            QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.7.1"),
            QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.8.1") } },
        { SnmpPollRequest::Memory, false,
          { QStringLiteral("1.3.6.1.4.1.9.9.48.1.1.1.5.1"),
            QStringLiteral("1.3.6.1.4.1.9.9.48.1.1.1.6.1") } },
        { SnmpPollRequest::Interfaces, true, { QStringLiteral("1.3.6.1.2.1.2.2.1") } },
        { SnmpPollRequest::ErrDisable, true, { QStringLiteral("1.3.6.1.4.1.9.9.548.1.3.1.1") } },
        { SnmpPollRequest::Environment, true, { QStringLiteral("1.3.6.1.4.1.9.9.13.1") } },
        { SnmpPollRequest::IgmpSnooping, true, { QStringLiteral("1.3.6.1.4.1.9.9.263.1.1") } },
        // The cache table: its rows are the group memberships (group address, ifIndex).
        { SnmpPollRequest::IgmpCache, true, { QStringLiteral("1.3.6.1.2.1.85.1.2") } },
    };
    return requests;
}

const SnmpPollRequestSpec &spec(SnmpPollRequest request)
{
    // Returned for None or a request without a plan entry, so the caller gets a valid reference
    // with an empty OID list.
    static const SnmpPollRequestSpec none;
    for (const SnmpPollRequestSpec &s : plan())
        if (s.request == request)
            return s;
    return none;
}

} // namespace SnmpPoll

int SnmpPollIds::id(SnmpPollRequest request) const
{
    switch (request) {
    case SnmpPollRequest::SystemInfo: return sysInfoRequestId;
    case SnmpPollRequest::Cpu: return cpuRequestId;
    case SnmpPollRequest::Memory: return memoryRequestId;
    case SnmpPollRequest::Interfaces: return interfacesWalkId;
    case SnmpPollRequest::ErrDisable: return errDisableWalkId;
    case SnmpPollRequest::Environment: return environmentWalkId;
    case SnmpPollRequest::IgmpSnooping: return igmpSnoopingWalkId;
    case SnmpPollRequest::IgmpCache: return igmpWalkId;
    case SnmpPollRequest::None: break;
    }
    return -1;
}

void SnmpPollIds::setId(SnmpPollRequest request, int value)
{
    switch (request) {
    case SnmpPollRequest::SystemInfo: sysInfoRequestId = value; break;
    case SnmpPollRequest::Cpu: cpuRequestId = value; break;
    case SnmpPollRequest::Memory: memoryRequestId = value; break;
    case SnmpPollRequest::Interfaces: interfacesWalkId = value; break;
    case SnmpPollRequest::ErrDisable: errDisableWalkId = value; break;
    case SnmpPollRequest::Environment: environmentWalkId = value; break;
    case SnmpPollRequest::IgmpSnooping: igmpSnoopingWalkId = value; break;
    case SnmpPollRequest::IgmpCache: igmpWalkId = value; break;
    case SnmpPollRequest::None: break;
    }
}

SnmpPollRequest SnmpPollIds::route(int value) const
{
    // Idle slots hold -1, so without this guard route(-1) would match the first idle request in
    // the plan.
    if (value <= 0)
        return SnmpPollRequest::None;
    for (const SnmpPollRequestSpec &s : SnmpPoll::plan())
        if (id(s.request) == value)
            return s.request;
    return SnmpPollRequest::None;
}

SnmpPollRequest SnmpPollIds::take(int value)
{
    const SnmpPollRequest request = route(value);
    // For an unknown id the request is None, which setId() ignores, so the other slots stay as
    // they are.
    setId(request, -1);
    return request;
}

void SnmpPollIds::forgetAll()
{
    *this = SnmpPollIds();
}
