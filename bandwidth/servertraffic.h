#pragma once
// Bytes this process has moved so far over its TCP connections to one server, read from
// the kernel's counters of each socket (TCP_INFO): acknowledged bytes for sent data,
// received bytes for received data. libiperf keeps its own running totals to itself.

#include <QtGlobal>

#include <map>
#include <vector>

#include <sys/socket.h>

namespace bandwidth {

class ServerTraffic
{
public:
    // The server's addresses as the name resolves, with its port. False when it does not
    // resolve; then nothing is ever counted.
    bool setServer(const QByteArray &host, int port);

    // True when the socket's peer is one of the server's addresses at its port.
    bool isServerSocket(int fd) const;

    // Reads every open TCP socket of the process whose peer is the server, except
    // `excludedFd`, and updates the totals.
    void sample(int excludedFd);

    // Never fall: a socket that closed, or whose number came back with a lower count,
    // keeps its last count.
    quint64 sent() const;
    quint64 received() const;

private:
    struct Counts
    {
        quint64 sent = 0;
        quint64 received = 0;
    };
    void record(int fd, Counts now);

    std::vector<sockaddr_storage> m_addresses;
    std::map<int, Counts> m_bySocket;
    Counts m_retired;
};

} // namespace bandwidth
