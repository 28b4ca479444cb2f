#pragma once
// SnmpClient: asynchronous SNMPv2c manager over one UDP socket. Requests are matched by
// request id, re-sent and timed out by a 500 ms sweep; a walk is a chain of GetBulk steps
// under one id. The message codec lives in snmpcodec.h; the members below forward to it.

#include "snmpcodec.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;
class QUdpSocket;

class SnmpClient : public QObject
{
    Q_OBJECT
public:
    // A walk that collects more bindings than this fails with "Walk too large", so an
    // agent that never ends its subtree cannot grow memory without bound.
    static constexpr int kMaxWalkBindings = 100000;
    // Max-repetitions of every walk step.
    static constexpr int kWalkMaxRepetitions = 10;

    explicit SnmpClient(QObject *parent = nullptr);
    ~SnmpClient() override;

    // The community a new client starts with: the provisioning read-only default.
    static QString defaultCommunity();

    void setTarget(const QString &host, quint16 port);
    void setCommunity(const QString &community);
    void setTimeout(int ms);
    void setRetries(int retries);

    bool isReady() const;
    // Returns the id the next request gets and advances; wraps to 1 before overflowing,
    // skipping ids that are still pending.
    int nextRequestId();

    // Each returns the request id, or -1 when nothing was sent (then errorOccurred has been
    // emitted: with id 0 for an unusable OID or configuration, with the id for a send error).
    int get(const QStringList &oids);
    int get(const QString &oid);
    int getNext(const QString &oid);
    int getBulk(const QString &oid, int maxRepetitions);
    int walk(const QString &rootOid);

    // Blocking variants: run a nested event loop until the outcome or the time limit.
    SnmpResponse syncGet(const QStringList &oids, int timeoutMs);
    SnmpResponse syncGet(const QString &oid, int timeoutMs);
    SnmpResponse syncWalk(const QString &rootOid, int timeoutMs);

    // "sysName.0" for 1.3.6.1.2.1.1.5.0; unknown OIDs come back unchanged.
    static QString oidToName(const QString &oid);

    // Codec operations (see snmpcodec.h).
    static QByteArray encodeLength(int length);
    static QByteArray encodeInteger(int value);
    static QByteArray encodeOctetString(const QByteArray &bytes);
    static QByteArray encodeNull();
    static QByteArray encodeSequence(const QByteArray &content);
    static QByteArray encodeOid(const QString &oid);
    static QByteArray encodeVarBind(const QString &oid, const QByteArray &value);
    static QByteArray encodeVarBindList(const QStringList &oids);
    static QByteArray encodePdu(SnmpDataType tag, int requestId, int second, int third,
                                const QByteArray &bindingList);
    // Uses this client's community.
    QByteArray encodeMessage(const QByteArray &pdu) const;

    static int decodeLength(const QByteArray &data, int &pos);
    static int decodeInteger(const QByteArray &data, int &pos);
    static QByteArray decodeOctetString(const QByteArray &data, int &pos);
    static QString decodeOid(const QByteArray &data, int &pos);
    static SnmpVarBind decodeVarBind(const QByteArray &data, int &pos);
    static QList<SnmpVarBind> decodeVarBindList(const QByteArray &data, int &pos);
    static SnmpResponse decodeResponse(const QByteArray &data);

    static bool isOidChildOf(const QString &oid, const QString &root);

signals:
    void responseReceived(int requestId, const SnmpResponse &response);
    void walkCompleted(int requestId, const QList<SnmpVarBind> &results);
    void errorOccurred(int requestId, const QString &error);

private slots:
    void onReadyRead();
    void onTimeoutCheck();

private:
    struct PendingRequest
    {
        int requestId = 0;
        QString type;
        QStringList oids;
        qint64 sendTime = 0;
        int retryCount = 0;
        // Kept so that a re-send repeats the request exactly.
        int maxRepetitions = 0;
    };

    int sendRequest(SnmpDataType pduType, const QStringList &oids, int maxRepetitions);
    bool refuseBadOids(const QStringList &oids);
    QByteArray buildRequest(SnmpDataType pduType, int requestId, const QStringList &oids,
                            int maxRepetitions) const;
    bool sendDatagram(const QByteArray &message, QString *error);
    void handleWalkStep(int id, const SnmpResponse &response);
    void finishWalk(int id);

    QUdpSocket *socket = nullptr;
    QTimer *timeoutTimer = nullptr;
    QString host;
    quint16 port = 161;
    QString community;
    int timeout = 3000;
    int retries = 1;
    int requestIdCounter = 1;
    QMap<int, PendingRequest> pendingRequests;
    QMap<int, QList<SnmpVarBind>> walkResults;
    QMap<int, QString> walkRoots;

    friend class SnmpClientTest;
};
