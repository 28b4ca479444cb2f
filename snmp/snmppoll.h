#pragma once
// The monitor's poll cycle without widgets: the eight requests of one cycle and the ids kept
// for them, so that every outcome the client reports is routed back to its own request.

#include <QList>
#include <QString>
#include <QStringList>

enum class SnmpPollRequest {
    SystemInfo,
    Cpu,
    Memory,
    Interfaces,
    ErrDisable,
    Environment,
    IgmpSnooping,
    IgmpCache,
    None
};

constexpr int kSnmpPollRequestCount = 8;

// One request of the cycle: a GET of `oids`, or a walk of the single root in `oids`.
struct SnmpPollRequestSpec
{
    SnmpPollRequest request = SnmpPollRequest::None;
    bool walk = false;
    QStringList oids;
};

namespace SnmpPoll {

// The eight requests in the order a cycle sends them.
const QList<SnmpPollRequestSpec> &plan();
const SnmpPollRequestSpec &spec(SnmpPollRequest request);

} // namespace SnmpPoll

// The ids of the requests in flight, one per request of the cycle; -1 when none is.
// An id stops being kept when its outcome has been taken or the ids are forgotten, so a
// late reply or time-out for it is recognised as belonging to nobody.
struct SnmpPollIds
{
    int sysInfoRequestId = -1;
    int cpuRequestId = -1;
    int memoryRequestId = -1;
    int interfacesWalkId = -1;
    int errDisableWalkId = -1;
    int environmentWalkId = -1;
    int igmpSnoopingWalkId = -1;
    int igmpWalkId = -1;

    int id(SnmpPollRequest request) const;
    void setId(SnmpPollRequest request, int id);
    // The request is sent and not yet answered: a new cycle leaves it alone.
    bool isOutstanding(SnmpPollRequest request) const { return id(request) > 0; }
    // The request whose kept id this is; None for any other id (0 and -1 included).
    SnmpPollRequest route(int id) const;
    // route(), and the id is no longer kept.
    SnmpPollRequest take(int id);
    void forgetAll();
};
