/*
 * Sends SNMP requests over one UDP socket and pairs the answers with them by request ID. A sent
 * request is kept in pendingRequests until a reply from the target arrives or the periodic sweep
 * has used up its re-sends. A walk is a chain of GETBULK requests under a single ID, with its root
 * and the bindings gathered so far in two further maps that must be cleared together with the
 * pending entry. Results and errors come out as signals, so an event loop has to run; the sync
 * calls spin a nested one around the same machinery.
 */
#include "snmpclient.h"

#include "common/provisioningsettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <climits>

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// These markers arrive as the type of a single binding while the error status of the reply stays
// 0, so a walk has to look for them binding by binding.
bool isException(int type)
{
    return type == SnmpDataType::NoSuchObject || type == SnmpDataType::NoSuchInstance
        || type == SnmpDataType::EndOfMibView;
}

QString typeText(SnmpDataType pduType)
{
    switch (pduType) {
    case SnmpDataType::GetRequest: return QStringLiteral("GET");
    case SnmpDataType::GetNextRequest: return QStringLiteral("GETNEXT");
    default: return QStringLiteral("GETBULK");
    }
}

// Turns the stored text back into a PDU type for a re-send. "WALK" matches neither test and so
// becomes GETBULK, which is what every walk step uses; a new request kind needs its own case here.
SnmpDataType pduForType(const QString &type)
{
    if (type == QLatin1String("GET"))
        return SnmpDataType::GetRequest;
    if (type == QLatin1String("GETNEXT"))
        return SnmpDataType::GetNextRequest;
    return SnmpDataType::GetBulkRequest;
}

const QString kWalkType = QStringLiteral("WALK");

// A re-send happens on a sweep, so a later sweep lands exactly `timeout` after it; timer
// jitter must not decide whether that sweep already counts as past the time-out.
constexpr qint64 kSweepJitterMs = 100;

} // namespace

SnmpClient::SnmpClient(QObject *parent)
    : QObject(parent),
      socket(new QUdpSocket(this)),
      timeoutTimer(new QTimer(this)),
      community(defaultCommunity())
{
    // Registration lets these types travel through queued signal connections, for instance to a
    // receiver in another thread.
    qRegisterMetaType<SnmpVarBind>();
    qRegisterMetaType<SnmpResponse>();
    qRegisterMetaType<QList<SnmpVarBind>>();
    connect(socket, &QUdpSocket::readyRead, this, &SnmpClient::onReadyRead);
    connect(timeoutTimer, &QTimer::timeout, this, &SnmpClient::onTimeoutCheck);
    // Time-outs are only noticed on a sweep, so this interval sets how late a re-send or an expiry
    // can come. The timer runs on even when nothing is pending.
    timeoutTimer->setInterval(500);
    timeoutTimer->start();
}

// Requests still pending end silently here: no signal tells their callers.
SnmpClient::~SnmpClient()
{
    timeoutTimer->stop();
    socket->close();
}

QString SnmpClient::defaultCommunity()
{
    return ProvisioningSettings::kDefaultReadOnlyCommunity;
}

// Also affects requests already pending: their re-sends go to the new address, and replies from
// the old one are no longer accepted.
void SnmpClient::setTarget(const QString &newHost, quint16 newPort)
{
    host = newHost;
    port = newPort;
}

void SnmpClient::setCommunity(const QString &newCommunity)
{
    community = newCommunity;
}

// Counts per attempt and not for the whole request. The sweep reads it each time, so a change
// reaches pending requests too.
void SnmpClient::setTimeout(int ms)
{
    timeout = ms;
}

// The number of re-sends after the first datagram: with 2, up to three go out for a single
// request.
void SnmpClient::setRetries(int newRetries)
{
    retries = newRetries;
}

bool SnmpClient::isReady() const
{
    return !host.isEmpty() && !community.isEmpty();
}

// IDs stay positive because -1 is the return value for failure and 0 marks an error that belongs
// to no request. After INT_MAX the count continues at 1.
int SnmpClient::nextRequestId()
{
    int id = requestIdCounter;
    if (id < 1)
        id = 1;
    // Only after a wrap can an id still be in use; the map can never hold every id.
    while (pendingRequests.contains(id) || walkRoots.contains(id))
        id = id == INT_MAX ? 1 : id + 1;
    requestIdCounter = id == INT_MAX ? 1 : id + 1;
    return id;
}

// All OIDs travel in one request under one ID. On -1 the reason has already been emitted through
// errorOccurred before the call returns.
int SnmpClient::get(const QStringList &oids)
{
    if (refuseBadOids(oids))
        return -1;
    return sendRequest(SnmpDataType::GetRequest, oids, 0);
}

int SnmpClient::get(const QString &oid)
{
    return get(QStringList{oid});
}

int SnmpClient::getNext(const QString &oid)
{
    if (refuseBadOids({oid}))
        return -1;
    return sendRequest(SnmpDataType::GetNextRequest, {oid}, 0);
}

int SnmpClient::getBulk(const QString &oid, int maxRepetitions)
{
    if (refuseBadOids({oid}))
        return -1;
    return sendRequest(SnmpDataType::GetBulkRequest, {oid}, maxRepetitions);
}

// The root itself serves as the first starting point, because GETBULK returns what follows the
// given OID: for 1.3.6.1.2.1.1 the first binding may be 1.3.6.1.2.1.1.1.0. The later steps are
// driven by handleWalkStep().
int SnmpClient::walk(const QString &rootOid)
{
    if (refuseBadOids({rootOid}))
        return -1;
    const int id = nextRequestId();
    walkRoots.insert(id, rootOid);
    walkResults.insert(id, QList<SnmpVarBind>());
    QString error;
    if (!sendDatagram(buildRequest(SnmpDataType::GetBulkRequest, id, {rootOid},
                                   kWalkMaxRepetitions),
                      &error)) {
        // Undo the registration before emitting, so that a handler finds no trace of the failed
        // walk and the ID is not held as in use.
        walkRoots.remove(id);
        walkResults.remove(id);
        emit errorOccurred(id, error);
        return -1;
    }
    pendingRequests.insert(id, PendingRequest{id, kWalkType, {rootOid}, nowMs(), 0,
                                              kWalkMaxRepetitions});
    return id;
}

// Runs before anything is sent, so one bad OID stops the whole list. The error carries ID 0, since
// no request ID has been assigned yet.
bool SnmpClient::refuseBadOids(const QStringList &oids)
{
    // The codec would silently write such arcs as something else; asking the agent for
    // a different object than the caller named is worse than not asking.
    for (const QString &oid : oids) {
        const QString problem = SnmpCodec::oidEncodingProblem(oid);
        if (!problem.isEmpty()) {
            emit errorOccurred(0, QStringLiteral("Invalid OID \"%1\": %2").arg(oid, problem));
            return true;
        }
    }
    return false;
}

QByteArray SnmpClient::buildRequest(SnmpDataType pduType, int requestId,
                                    const QStringList &oids, int maxRepetitions) const
{
    // The two integers after the request ID mean different things by type. In a GETBULK they are
    // non-repeaters, here 0, and max-repetitions; in the other requests they are error status and
    // error index, which have to be 0.
    const int third = pduType == SnmpDataType::GetBulkRequest ? maxRepetitions : 0;
    return encodeMessage(SnmpCodec::encodePdu(pduType, requestId, 0, third,
                                              SnmpCodec::encodeVarBindList(oids)));
}

// The host has to be a literal IP address, since QHostAddress does not resolve names; a host name
// ends as an invalid target. Callers that do not need the reason may pass a null error pointer.
bool SnmpClient::sendDatagram(const QByteArray &message, QString *error)
{
    const QHostAddress address(host);
    if (address.isNull()) {
        // Qt would send to an unset address as if it were the local host.
        if (error)
            *error = host.isEmpty() ? QStringLiteral("No target address set")
                                    : QStringLiteral("Invalid target address \"%1\"").arg(host);
        return false;
    }
    const qint64 written = socket->writeDatagram(message, address, port);
    // A datagram goes out whole or not at all, so any count other than the full size, -1 included,
    // is a failure.
    if (written == message.size())
        return true;
    if (error) {
        *error = socket->errorString();
        if (error->isEmpty() || socket->error() == QAbstractSocket::UnknownSocketError)
            *error = QStringLiteral("Unable to send the request to \"%1\"").arg(host);
    }
    return false;
}

// The request is recorded only after a successful send, so a failed one never enters the sweep. No
// reply can be missed in between, because replies are read later from the event loop.
int SnmpClient::sendRequest(SnmpDataType pduType, const QStringList &oids, int maxRepetitions)
{
    if (host.isEmpty() || community.isEmpty()) {
        emit errorOccurred(0, QStringLiteral("SNMP client not configured"));
        return -1;
    }
    const int id = nextRequestId();
    QString error;
    if (!sendDatagram(buildRequest(pduType, id, oids, maxRepetitions), &error)) {
        emit errorOccurred(id, error);
        return -1;
    }
    pendingRequests.insert(id, PendingRequest{id, typeText(pduType), oids, nowMs(), 0,
                                              maxRepetitions});
    return id;
}

void SnmpClient::onReadyRead()
{
    // A slot connected to one of the signals emitted below may delete this client. The guarded
    // pointer is tested before each round, so the loop then ends without touching the socket.
    const QPointer<SnmpClient> self(this);
    const QHostAddress target(host);
    while (self && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!datagram.isValid())
            break;
        if (datagram.senderPort() != int(port)
            || !datagram.senderAddress().isEqual(target, QHostAddress::TolerantConversion))
            continue;
        SnmpResponse response = SnmpCodec::decodeResponse(datagram.data());
        const int id = response.requestId;
        auto it = pendingRequests.find(id);
        // No entry means the request was already answered or has expired, for example when a
        // re-send draws a second reply; such a datagram is dropped.
        if (it == pendingRequests.end())
            continue;
        // Measured from the latest send, so after a re-send it does not cover the earlier attempt.
        response.responseTimeMs = nowMs() - it->sendTime;
        if (!walkRoots.contains(id)) {
            // Erase before emitting: a slot may start new requests or run an event loop, which
            // could change the map under the iterator. A reply with an error status is passed on
            // as well, so receivers have to check it.
            pendingRequests.erase(it);
            emit responseReceived(id, response);
        } else {
            handleWalkStep(id, response);
        }
    }
}

// Handles one reply of a walk. It ends the walk with an error or with its results, asks for the
// next stretch, or ignores a reply that brought nothing new.
void SnmpClient::handleWalkStep(int id, const SnmpResponse &response)
{
    if (response.errorStatus != 0) {
        // The walk is forgotten first, so a slot reacting to the error finds no leftover state
        // under this ID.
        finishWalk(id);
        emit errorOccurred(id, response.errorString);
        return;
    }
    const QString root = walkRoots.value(id);
    // This reference points into walkResults and is dead once finishWalk() has removed the entry,
    // so nothing may use it after that.
    QList<SnmpVarBind> &collected = walkResults[id];
    QString last = collected.isEmpty() ? root : collected.last().oid;
    bool ended = false;
    bool appended = false;
    for (const SnmpVarBind &vb : response.varbinds) {
        // End of view and leaving the subtree are decided first: agents answer
        // end-of-view with the requested OID itself, which is not greater than the last.
        if (isException(vb.type) || !SnmpCodec::isOidChildOf(vb.oid, root)) {
            ended = true;
            break;
        }
        // Keeps the collected OIDs strictly rising, so a walk cannot circle. If the last one ends
        // in 8.3 and the reply holds 8.3 and 8.4, only 8.4 is added.
        if (SnmpCodec::compareOids(vb.oid, last) <= 0)
            continue;
        // Going over the limit drops everything collected so far; the caller gets the error and no
        // partial list.
        if (collected.size() >= kMaxWalkBindings) {
            finishWalk(id);
            emit errorOccurred(id, QStringLiteral("Walk too large"));
            return;
        }
        collected.append(vb);
        last = vb.oid;
        appended = true;
    }
    if (ended || response.varbinds.isEmpty()) {
        // A copy is needed because finishWalk() removes the stored list before the signal goes
        // out.
        const QList<SnmpVarBind> results = walkResults.value(id);
        finishWalk(id);
        emit walkCompleted(id, results);
        return;
    }
    if (!appended)
        return; // a late duplicate or an agent that does not advance: keep waiting
    // Re-sends are budgeted for the whole walk and not per step: with 2 allowed and 1 already
    // used, the remaining steps share a single one.
    const int retryCount = pendingRequests.value(id).retryCount;
    // A failed send is not reported here. The entry inserted next stays pending, so the sweep
    // tries again or lets the walk time out. The insertion replaces the old entry and moves the
    // starting point to the last OID.
    sendDatagram(buildRequest(SnmpDataType::GetBulkRequest, id, {last}, kWalkMaxRepetitions),
                 nullptr);
    pendingRequests.insert(id, PendingRequest{id, kWalkType, {last}, nowMs(), retryCount,
                                              kWalkMaxRepetitions});
}

// Serves plain requests too: for those the two walk maps hold no entry and the removals do
// nothing.
void SnmpClient::finishWalk(int id)
{
    pendingRequests.remove(id);
    walkRoots.remove(id);
    walkResults.remove(id);
}

void SnmpClient::onTimeoutCheck()
{
    const qint64 now = nowMs();
    QList<int> expired;
    for (auto it = pendingRequests.begin(); it != pendingRequests.end(); ++it) {
        // With a timeout of 1000, an entry must be older than 1100 ms. Sent 200 ms before a sweep,
        // it is seen at about 200, 700 and 1200 ms and acted upon at the third.
        if (now - it->sendTime <= timeout + kSweepJitterMs)
            continue;
        if (it->retryCount < retries) {
            // The request goes out again under its old ID, so a late reply to the earlier attempt
            // still completes it.
            it->sendTime = now;
            ++it->retryCount;
            sendDatagram(buildRequest(pduForType(it->type), it->requestId, it->oids,
                                      it->maxRepetitions),
                         nullptr);
        } else {
            expired.append(it.key());
        }
    }
    // Forget them all before telling anyone, so a handler that spins an event loop (and
    // with it another sweep) cannot hear about the same id twice.
    for (int id : std::as_const(expired))
        finishWalk(id);
    const QPointer<SnmpClient> self(this);
    for (int id : std::as_const(expired)) {
        // A slot may have deleted the client during the previous emit; the list of IDs is local,
        // so leaving here is all that is needed.
        if (!self)
            return;
        emit errorOccurred(id, QStringLiteral("Request timed out"));
    }
}

namespace {

// Runs a nested event loop until request `id` ends through `done` or an error, or until
// `timeoutMs` passes; `clock` was started before the request went out.
template <typename Signal, typename OnDone>
SnmpResponse awaitRequest(SnmpClient *client, int id, int timeoutMs, const QElapsedTimer &clock,
                          Signal done, OnDone onDone, const QString &timeoutText)
{
    SnmpResponse result;
    // The failing call has already emitted its own error before the handlers below exist, so the
    // result can carry only this general text.
    if (id < 0) {
        result.errorString = QStringLiteral("Failed to send request");
        return result;
    }
    QEventLoop loop;
    bool ended = false;
    const auto onResult = QObject::connect(
        client, done, client,
        [&](int rid, const auto &value) {
            // Other requests of the same client can finish while the nested loop runs; their
            // signals must not end this wait.
            if (rid != id)
                return;
            onDone(result, value);
            ended = true;
            loop.quit();
        },
        Qt::DirectConnection);
    const auto onError = QObject::connect(
        client, &SnmpClient::errorOccurred, client,
        [&](int rid, const QString &error) {
            if (rid != id)
                return;
            result.errorString = error;
            ended = true;
            loop.quit();
        },
        Qt::DirectConnection);
    // Limits the whole wait, re-sends included. Reaching it ends only the wait: the request stays
    // pending and can still emit its signal later. With the loop as context, the timer callback
    // cannot outlive it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Both handlers refer to local variables, so they must be disconnected before this function
    // returns.
    QObject::disconnect(onResult);
    QObject::disconnect(onError);
    // Replaces the time of the last attempt, which a copied response brings along, with the full
    // duration since before the send.
    result.responseTimeMs = clock.elapsed();
    if (!ended)
        result.errorString = timeoutText;
    return result;
}

} // namespace

// Blocks its caller but not the thread's event handling: other slots run during the wait, so the
// caller's state may have changed on return.
SnmpResponse SnmpClient::syncGet(const QStringList &oids, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const int id = get(oids);
    return awaitRequest(this, id, timeoutMs, clock, &SnmpClient::responseReceived,
                        [](SnmpResponse &result, const SnmpResponse &r) { result = r; },
                        QStringLiteral("Request timed out"));
}

SnmpResponse SnmpClient::syncGet(const QString &oid, int timeoutMs)
{
    return syncGet(QStringList{oid}, timeoutMs);
}

SnmpResponse SnmpClient::syncWalk(const QString &rootOid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const int id = walk(rootOid);
    return awaitRequest(this, id, timeoutMs, clock, &SnmpClient::walkCompleted,
                        [](SnmpResponse &result, const QList<SnmpVarBind> &binds) {
                            // Success is set only here, when the walk completed. An empty list is
                            // still a success: nothing lies below the root.
                            result.varbinds = binds;
                            result.success = true;
                        },
                        QStringLiteral("Walk timed out"));
}

QString SnmpClient::oidToName(const QString &oid)
{
    static const QMap<QString, QString> oidNames = {
        {QStringLiteral("1.3.6.1.2.1.1.1"), QStringLiteral("sysDescr")},
        {QStringLiteral("1.3.6.1.2.1.1.2"), QStringLiteral("sysObjectID")},
        {QStringLiteral("1.3.6.1.2.1.1.3"), QStringLiteral("sysUpTime")},
        {QStringLiteral("1.3.6.1.2.1.1.4"), QStringLiteral("sysContact")},
        {QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("sysName")},
        {QStringLiteral("1.3.6.1.2.1.1.6"), QStringLiteral("sysLocation")},
        {QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.6"), QStringLiteral("cpmCPUTotal5secRev")},
        {QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.7"), QStringLiteral("cpmCPUTotal1minRev")},
        {QStringLiteral("1.3.6.1.4.1.9.9.109.1.1.1.1.8"), QStringLiteral("cpmCPUTotal5minRev")},
        {QStringLiteral("1.3.6.1.4.1.9.9.48.1.1.1.5"), QStringLiteral("ciscoMemoryPoolUsed")},
        {QStringLiteral("1.3.6.1.4.1.9.9.48.1.1.1.6"), QStringLiteral("ciscoMemoryPoolFree")},
        {QStringLiteral("1.3.6.1.4.1.9.9.13.1.3.1.3"), QStringLiteral("ciscoEnvMonTempStatusValue")},
        {QStringLiteral("1.3.6.1.2.1.2.2.1.8"), QStringLiteral("ifOperStatus")},
        {QStringLiteral("1.3.6.1.2.1.31.1.1.1.1"), QStringLiteral("ifName")},
        {QStringLiteral("1.3.6.1.2.1.31.1.1.1.6"), QStringLiteral("ifHCInOctets")},
        {QStringLiteral("1.3.6.1.2.1.31.1.1.1.10"), QStringLiteral("ifHCOutOctets")},
    };
    // An exact match avoids the scan. Otherwise a table entry must be followed by a dot:
    // "1.3.6.1.2.1.31.1.1.1.10.3" also begins with the ifName entry, but the next character there
    // is 0, so the result is "ifHCOutOctets.3". An OID without an entry comes back unchanged.
    const auto exact = oidNames.constFind(oid);
    if (exact != oidNames.constEnd())
        return exact.value();
    for (auto it = oidNames.constBegin(); it != oidNames.constEnd(); ++it) {
        if (oid.size() > it.key().size() && oid.startsWith(it.key())
            && oid.at(it.key().size()) == QLatin1Char('.'))
            return it.value() + oid.mid(it.key().size());
    }
    return oid;
}

// From here on the methods only forward to SnmpCodec, so the encoding rules have to be changed
// there and not here.
QByteArray SnmpClient::encodeLength(int length) { return SnmpCodec::encodeLength(length); }
QByteArray SnmpClient::encodeInteger(int value) { return SnmpCodec::encodeInteger(value); }
QByteArray SnmpClient::encodeOctetString(const QByteArray &bytes)
{
    return SnmpCodec::encodeOctetString(bytes);
}
QByteArray SnmpClient::encodeNull() { return SnmpCodec::encodeNull(); }
QByteArray SnmpClient::encodeSequence(const QByteArray &content)
{
    return SnmpCodec::encodeSequence(content);
}
QByteArray SnmpClient::encodeOid(const QString &oid) { return SnmpCodec::encodeOid(oid); }
QByteArray SnmpClient::encodeVarBind(const QString &oid, const QByteArray &value)
{
    return SnmpCodec::encodeVarBind(oid, value);
}
QByteArray SnmpClient::encodeVarBindList(const QStringList &oids)
{
    return SnmpCodec::encodeVarBindList(oids);
}
QByteArray SnmpClient::encodePdu(SnmpDataType tag, int requestId, int second, int third,
                                 const QByteArray &bindingList)
{
    return SnmpCodec::encodePdu(tag, requestId, second, third, bindingList);
}
// The one forwarder that needs the object: it adds the community currently set, so a re-send built
// after a change carries the new one.
QByteArray SnmpClient::encodeMessage(const QByteArray &pdu) const
{
    return SnmpCodec::encodeMessage(community, pdu);
}
// The decoders hand pos on by reference, so any movement the codec makes in the buffer reaches the
// caller.
int SnmpClient::decodeLength(const QByteArray &data, int &pos)
{
    return SnmpCodec::decodeLength(data, pos);
}
int SnmpClient::decodeInteger(const QByteArray &data, int &pos)
{
    return SnmpCodec::decodeInteger(data, pos);
}
QByteArray SnmpClient::decodeOctetString(const QByteArray &data, int &pos)
{
    return SnmpCodec::decodeOctetString(data, pos);
}
QString SnmpClient::decodeOid(const QByteArray &data, int &pos)
{
    return SnmpCodec::decodeOid(data, pos);
}
SnmpVarBind SnmpClient::decodeVarBind(const QByteArray &data, int &pos)
{
    return SnmpCodec::decodeVarBind(data, pos);
}
QList<SnmpVarBind> SnmpClient::decodeVarBindList(const QByteArray &data, int &pos)
{
    return SnmpCodec::decodeVarBindList(data, pos);
}
SnmpResponse SnmpClient::decodeResponse(const QByteArray &data)
{
    return SnmpCodec::decodeResponse(data);
}
bool SnmpClient::isOidChildOf(const QString &oid, const QString &root)
{
    return SnmpCodec::isOidChildOf(oid, root);
}
