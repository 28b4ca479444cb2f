/*
 * Passes datagrams through two loopback sockets, one facing the client and one facing the agent,
 * and counts them in each direction. start() has to succeed before address() and port() give the
 * client a usable target. Each request also records its sender, and replies go back to whoever
 * sent last.
 */
#include "countingrelay.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace kestrune::snmpprobe {

CountingRelay::CountingRelay(QObject *parent)
    : QObject(parent)
    , m_clientSide(new QUdpSocket(this))
    , m_agentSide(new QUdpSocket(this))
{
    connect(m_clientSide, &QUdpSocket::readyRead, this, &CountingRelay::fromClient);
    connect(m_agentSide, &QUdpSocket::readyRead, this, &CountingRelay::fromAgent);
}

bool CountingRelay::start(const QHostAddress &agent, quint16 agentPort)
{
    m_agent = agent;
    m_agentPort = agentPort;
    // Same address family on both sides, so the client speaks to us as it would to the agent.
    const QHostAddress local = agent.protocol() == QAbstractSocket::IPv6Protocol
        ? QHostAddress(QHostAddress::LocalHostIPv6)
        : QHostAddress(QHostAddress::LocalHost);
    // Port 0 lets the system choose a free port. If the first bind fails the second is not tried.
    return m_clientSide->bind(local, 0) && m_agentSide->bind(local, 0);
}

QString CountingRelay::address() const
{
    return m_clientSide->localAddress().toString();
}

quint16 CountingRelay::port() const
{
    return m_clientSide->localPort();
}

void CountingRelay::fromClient()
{
    while (m_clientSide->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_clientSide->receiveDatagram();
        m_client = d.senderAddress();
        m_clientPort = static_cast<quint16>(d.senderPort());
        ++m_requests;
        m_agentSide->writeDatagram(d.data(), m_agent, m_agentPort);
    }
}

void CountingRelay::fromAgent()
{
    while (m_agentSide->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_agentSide->receiveDatagram();
        // Drops datagrams that do not come from the agent's port, and anything that arrives before
        // a client has sent, when there is nowhere to return it.
        if (d.senderPort() != m_agentPort || m_clientPort == 0)
            continue;
        ++m_replies;
        m_clientSide->writeDatagram(d.data(), m_client, m_clientPort);
    }
}

} // namespace kestrune::snmpprobe
