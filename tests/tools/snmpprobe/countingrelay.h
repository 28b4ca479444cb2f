#pragma once
// CountingRelay: a UDP relay on 127.0.0.1 that passes datagrams between one client and one
// agent and counts what the client sent, so a test knows exactly how many requests (re-sends
// included) reached the agent.

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

namespace kestrune::snmpprobe {

class CountingRelay : public QObject
{
    Q_OBJECT
public:
    explicit CountingRelay(QObject *parent = nullptr);

    // Binds both sides to free loopback ports of the agent's address family.
    bool start(const QHostAddress &agent, quint16 agentPort);
    quint16 port() const;
    // The loopback address the client should send to ("127.0.0.1" or "::1").
    QString address() const;
    int requestsRelayed() const { return m_requests; }
    int repliesRelayed() const { return m_replies; }

private:
    void fromClient();
    void fromAgent();

    QUdpSocket *m_clientSide = nullptr;
    QUdpSocket *m_agentSide = nullptr;
    QHostAddress m_agent;
    quint16 m_agentPort = 0;
    QHostAddress m_client;
    quint16 m_clientPort = 0;
    int m_requests = 0;
    int m_replies = 0;
};

} // namespace kestrune::snmpprobe
