/*
 * Sends one request as a UDP datagram and waits for a reply from the same address and port until a
 * deadline. Two small owner classes release the socket and Winsock on every return path. The
 * answer is cleared first and filled only on success, so it is empty after a failure or a timeout.
 */
#include "udp_exchange.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

class Socket {
  public:
    Socket() : m_socket(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)) {}
    ~Socket() {
        if (m_socket != INVALID_SOCKET) closesocket(m_socket);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET get() const { return m_socket; }

  private:
    SOCKET m_socket;
};

class WinsockUse {
  public:
    WinsockUse() {
        WSADATA data;
        m_ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockUse() {
        if (m_ok) WSACleanup();
    }
    WinsockUse(const WinsockUse&) = delete;
    WinsockUse& operator=(const WinsockUse&) = delete;
    bool ok() const { return m_ok; }

  private:
    bool m_ok = false;
};

// Larger than the biggest UDP payload over IPv4, 65507 bytes, so no answer is cut off.
constexpr int kMaxDatagram = 65536;

}  // namespace

int UdpExchange(const std::string& host, uint16_t port, const ByteString& request,
                uint32_t timeoutMs, ByteString& answer) {
    answer.clear();
    // Must be declared before the socket: destructors run in reverse order, so the socket closes
    // before WSACleanup.
    WinsockUse winsock;
    if (!winsock.ok()) return kUdpFailed;
    sockaddr_in agent = {};
    agent.sin_family = AF_INET;
    agent.sin_port = htons(port);
    // Takes dotted IPv4 addresses only; a host name fails here because nothing is looked up.
    if (inet_pton(AF_INET, host.c_str(), &agent.sin_addr) != 1) return kUdpFailed;
    Socket udp;
    if (udp.get() == INVALID_SOCKET) return kUdpFailed;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    // Binding to loopback keeps the exchange on this computer. The port stays 0, so the system
    // picks a free one.
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(udp.get(), reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) return kUdpFailed;
    if (sendto(udp.get(), request.data(), static_cast<int>(request.size()), 0,
               reinterpret_cast<sockaddr*>(&agent), sizeof(agent)) < 0)
        return kUdpFailed;

    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    std::string buffer(kMaxDatagram, '\0');
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return kUdpNoAnswer;
        const ULONGLONG left = deadline - now;
        fd_set readable;
        // select changes the set, so it is filled again in each round, and the wait is worked out
        // from the time left: 2500 ms become 2 s and 500000 µs.
        FD_ZERO(&readable);
        FD_SET(udp.get(), &readable);
        timeval wait = {static_cast<long>(left / 1000), static_cast<long>((left % 1000) * 1000)};
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready < 0) return kUdpFailed;
        if (ready == 0) return kUdpNoAnswer;
        sockaddr_in from = {};
        int fromLength = sizeof(from);
        const int got = recvfrom(udp.get(), buffer.data(), kMaxDatagram, 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < 0) continue;  // e.g. a port-unreachable report: wait on until the deadline
        // Only the agent the request went to may answer it.
        if (from.sin_family != AF_INET || from.sin_port != agent.sin_port ||
            from.sin_addr.s_addr != agent.sin_addr.s_addr)
            continue;
        // An empty datagram also counts as an answer: got is 0 and the call succeeds with no
        // bytes.
        answer.assign(buffer.data(), static_cast<size_t>(got));
        return 0;
    }
}
