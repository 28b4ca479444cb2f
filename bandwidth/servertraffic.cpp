/*
 * Counts the bytes exchanged with one server by walking the process's open descriptors and asking
 * the kernel about each TCP connection whose peer matches. setServer() resolves the addresses that
 * isServerSocket() compares against; while that list is empty, sample() returns at once and the
 * totals stand still. Each sample() hands one reading per matching socket to record(), and sent()
 * and received() add the readings up. Nothing here locks, so callers on several threads must
 * serialise access.
 */
#include "servertraffic.h"

#include <QByteArray>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace bandwidth {

namespace {

// An IPv4 peer may show as an IPv4-mapped IPv6 address on a dual-stack socket.
bool sameEndpoint(const sockaddr_storage &a, const sockaddr_storage &b)
{
    auto v4 = [](const sockaddr_storage &s, in_addr &addr, in_port_t &port) {
        if (s.ss_family == AF_INET) {
            const auto *in = reinterpret_cast<const sockaddr_in *>(&s);
            addr = in->sin_addr;
            port = in->sin_port;
            return true;
        }
        if (s.ss_family == AF_INET6) {
            const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&s);
            if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) {
                // The last 4 of the 16 bytes hold the IPv4 address, already in network byte order
                // like sin_addr, so the two compare directly.
                std::memcpy(&addr, in6->sin6_addr.s6_addr + 12, sizeof addr);
                port = in6->sin6_port;
                return true;
            }
        }
        return false;
    };
    in_addr a4 {}, b4 {};
    in_port_t ap = 0, bp = 0;
    if (v4(a, a4, ap) && v4(b, b4, bp))
        return ap == bp && a4.s_addr == b4.s_addr;
    // At least one side is not IPv4 here, so a mixed pair cannot match, and the IPv6 casts below
    // need both families to be AF_INET6.
    if (a.ss_family != AF_INET6 || b.ss_family != AF_INET6)
        return false;
    const auto *x = reinterpret_cast<const sockaddr_in6 *>(&a);
    const auto *y = reinterpret_cast<const sockaddr_in6 *>(&b);
    return x->sin6_port == y->sin6_port
        && std::memcmp(&x->sin6_addr, &y->sin6_addr, sizeof x->sin6_addr) == 0;
}

} // namespace

bool ServerTraffic::setServer(const QByteArray &host, int port)
{
    // Cleared before the lookup, so a failed one leaves no stale addresses to match; byte counts
    // already gathered stay.
    m_addresses.clear();
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(host.constData(), service.constData(), &hints, &list) != 0)
        return false;
    for (const addrinfo *ai = list; ai; ai = ai->ai_next) {
        if (ai->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        sockaddr_storage s {};
        std::memcpy(&s, ai->ai_addr, ai->ai_addrlen);
        m_addresses.push_back(s);
    }
    ::freeaddrinfo(list);
    return !m_addresses.empty();
}

bool ServerTraffic::isServerSocket(int fd) const
{
    if (fd < 0 || m_addresses.empty())
        return false;
    sockaddr_storage peer {};
    socklen_t len = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &len) != 0)
        return false;
    for (const sockaddr_storage &a : m_addresses)
        if (sameEndpoint(peer, a))
            return true;
    return false;
}

void ServerTraffic::sample(int excludedFd)
{
    if (m_addresses.empty())
        return;
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    const int own = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        char *end = nullptr;
        const long n = std::strtol(e->d_name, &end, 10);
        // Skips "." and "..", where strtol finds no digits.
        if (end == e->d_name || *end != '\0' || n < 0)
            continue;
        const int fd = int(n);
        if (fd == own || fd == excludedFd)
            continue;
        int type = 0;
        socklen_t len = sizeof type;
        // The call fails on files and pipes, so they drop out here.
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM)
            continue;
        if (!isServerSocket(fd))
            continue;
        tcp_info info {};
        socklen_t infoLen = sizeof info;
        // The kernel sets infoLen to what it filled in; a shorter structure lacks the byte
        // counters.
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoLen) != 0
            || infoLen < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
            continue;
        record(fd, { info.tcpi_bytes_acked, info.tcpi_bytes_received });
    }
    ::closedir(dir);
}

void ServerTraffic::record(int fd, Counts now)
{
    // A number seen for the first time starts from zero counts, so its first reading is never
    // lower.
    Counts &last = m_bySocket[fd];
    // With 500 sent on record and a new reading of 100, 500 moves to m_retired and sent() gives
    // 600.
    if (now.sent < last.sent || now.received < last.received) {
        // Another connection under the same number: the old one's count stays in the sum.
        m_retired.sent += last.sent;
        m_retired.received += last.received;
        last = now;
        return;
    }
    last = now;
}

quint64 ServerTraffic::sent() const
{
    quint64 sum = m_retired.sent;
    // Entries are never erased, so closed sockets still count.
    for (const auto &entry : m_bySocket)
        sum += entry.second.sent;
    return sum;
}

quint64 ServerTraffic::received() const
{
    quint64 sum = m_retired.received;
    for (const auto &entry : m_bySocket)
        sum += entry.second.received;
    return sum;
}

} // namespace bandwidth
