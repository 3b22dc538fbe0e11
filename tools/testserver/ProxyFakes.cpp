/*
 * Runs the proxy side of a test connection for SOCKS5 and HTTP CONNECT clients, and builds a
 * listener that stops answering connects. Serve lets the subclass's ReadRequest take the handshake
 * off the socket, connects to the loopback target, sends Reply through SendReply and then hands
 * both sockets to Forward until they finish. A handshake that fails ends in ReadRequest, while a
 * target that is refused or cannot be reached gets Reply(false) from Serve. The recorded messages
 * and the tunnel count are shared with the test's thread, so m_lock guards them.
 */
#include "tools/testserver/ProxyFakes.h"

#include <arpa/inet.h>
#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Socket.h"

namespace testserver {

namespace {

constexpr uint32_t kStepMs = 5000;

bool IsLoopback(uint32_t address) { return (ntohl(address) >> 24) == 127; }

// Appends to out only once all n bytes have arrived, so a failed read leaves out as it was. With n
// of 0 it succeeds without touching the socket.
bool ReadExact(int socket, std::string* out, size_t n) {
    std::string bytes(n, '\0');
    if (n && platform::receiveExact(socket, &bytes[0], n, kStepMs) != 0)
        return false;
    *out += bytes;
    return true;
}

bool SendBytes(int socket, const std::string& bytes) {
    return platform::sendAll(socket, bytes.data(), bytes.size(), kStepMs) == 0;
}

// A poll on no descriptors serves as a plain sleep in milliseconds.
void Nap(uint32_t ms) { poll(nullptr, 0, static_cast<int>(ms)); }

}  // namespace

std::vector<std::string> ProxyFake::Handshake() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_handshake;
}

int ProxyFake::Tunnels() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nTunnels;
}

void ProxyFake::Record(const std::string& message) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_handshake.push_back(message);
}

// In the two slow modes joined travels with the last reply byte, so reply must not be empty there.
// With trickleMs at 20 the 10-byte IPv4 SOCKS5 reply takes about 200 ms.
bool ProxyFake::SendReply(int client, const std::string& reply, const std::string& joined) {
    if (!m_options.splitReply && !m_options.trickleMs)
        return SendBytes(client, reply + joined);
    for (size_t i = 0; i < reply.size(); ++i) {
        if (m_options.trickleMs) {
            Nap(m_options.trickleMs);
            if (Stopping())
                return false;
        } else if (i > 0) {
            // Without a pause TCP may merge the single bytes, and the client could read them as
            // one piece.
            Nap(5);
        }
        const std::string piece = i + 1 < reply.size() ? reply.substr(i, 1) : reply.substr(i) + joined;
        if (!SendBytes(client, piece))
            return false;
    }
    return true;
}

void ProxyFake::Serve(int client, int) {
    uint32_t address = 0;
    uint16_t port = 0;
    if (!ReadRequest(client, &address, &port))
        return;
    int target = -1;
    // address is in network byte order and port in host order, as both ReadRequest methods leave
    // them.
    if (!m_options.refuse && IsLoopback(address)) {
        target = platform::createTcpSocket();
        if (target >= 0 && platform::connectTcp(target, address, port, kStepMs, nullptr) !=
                               platform::ConnectResult::Connected) {
            platform::closeSocket(target);
            target = -1;
        }
    }
    // Still -1 after the refuse option, an address outside 127.x.x.x, a missing socket or a failed
    // connect: the client sees the same refusal for each.
    if (target < 0) {
        SendReply(client, Reply(false), "");
        return;
    }
    std::string joined;
    // A target that waits for the client to speak first holds the reply back for up to a second,
    // and joined then stays empty.
    if (m_options.joinFirstBytes &&
        platform::waitReadable(target, StopFd(), 1000, nullptr) == platform::kSocketReadable) {
        char buffer[4096];
        const long n = platform::receiveSome(target, buffer, sizeof(buffer));
        if (n > 0)
            joined.assign(buffer, static_cast<size_t>(n));
    }
    // Counted only after the whole reply went out, so a client that left during a trickled reply
    // adds no tunnel.
    if (SendReply(client, Reply(true), joined)) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_nTunnels;
        }
        Forward(client, target);
    }
    platform::closeSocket(target);
}

void ProxyFake::Forward(int client, int target) {
    const int ends[2] = {client, target};
    // open[i] says that ends[i] may still send; the two directions end independently.
    bool open[2] = {true, true};
    char buffer[65536];
    while ((open[0] || open[1]) && !Stopping()) {
        // A finished side drops out of the poll, which would else report
        // its hang-up at once, again and again.
        pollfd p[3] = {{open[0] ? client : -1, POLLIN, 0}, {open[1] ? target : -1, POLLIN, 0}, {StopFd(), POLLIN, 0}};
        // Computed anew each round because Touch is called for data passed on. The stop descriptor
        // in the third slot wakes the poll, and the loop condition then ends the tunnel.
        const uint32_t idle = IdleLeftMs();
        if (idle == 0 || poll(p, 3, static_cast<int>(idle)) <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // Hang-ups and errors also lead to a receive, which delivers data still queued before
            // it reports the end.
            if (!open[i] || !(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const long n = platform::receiveSome(ends[i], buffer, sizeof(buffer));
            if (n < 0 && errno == EAGAIN)
                continue;
            if (n <= 0) {
                // One side finished: pass the end on and keep the other way.
                open[i] = false;
                platform::shutdownSend(ends[1 - i]);
                continue;
            }
            Touch();
            if (platform::sendAll(ends[1 - i], buffer, static_cast<size_t>(n), kStepMs) != 0)
                return;
        }
    }
}

bool Socks5ProxyFake::ReadRequest(int client, uint32_t* address, uint16_t* port) {
    std::string hello;
    // The second byte counts the authentication methods that follow: 05 01 00 is a whole hello of
    // three bytes. The || makes sure hello[1] has arrived before it is used.
    if (!ReadExact(client, &hello, 2) || !ReadExact(client, &hello, static_cast<uint8_t>(hello[1])))
        return false;
    Record(hello);
    if (!SendReply(client, std::string("\x05\x00", 2), ""))
        return false;
    std::string request;
    if (!ReadExact(client, &request, 4))
        return false;
    size_t rest = 0;
    // The address type decides how much is left, port included. A name of 9 bytes leaves 9 + 2 =
    // 11 after its length byte, for 16 bytes in all.
    switch (request[3]) {
        case 1: rest = 4 + 2; break;
        case 4: rest = 16 + 2; break;
        case 3:
            if (!ReadExact(client, &request, 1))
                return false;
            rest = static_cast<uint8_t>(request[4]) + 2u;
            break;
        default: return false;
    }
    if (!ReadExact(client, &request, rest))
        return false;
    Record(request);
    // Only CONNECT to an IPv4 address goes on. Other requests are read to their end and recorded
    // first, so a test can still inspect them.
    if (request[1] != 1 || request[3] != 1) {
        SendBytes(client, Reply(false));
        return false;
    }
    std::memcpy(address, request.data() + 4, 4);
    uint16_t wirePort;
    std::memcpy(&wirePort, request.data() + 8, 2);
    *port = ntohs(wirePort);
    return true;
}

std::string Socks5ProxyFake::Reply(bool accepted) const {
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    std::string reply("\x05\x00\x00", 3);
    if (!accepted)
        reply[1] = 0x02;  // not allowed by the rule set
    // The bound address is a fixed one, and its type changes the reply's length: 10 bytes for
    // IPv4, 16 for the name and 22 for IPv6.
    switch (Options().replyAddressType) {
        case 3:
            reply += '\x03';
            reply += '\x09';
            reply += "localhost";
            break;
        case 4:
            reply += '\x04';
            reply += std::string(15, '\0') + '\x01';
            break;
        default:
            reply += '\x01';
            reply += std::string("\x7F\x00\x00\x01", 4);
            break;
    }
    return reply + std::string("\x1F\x90", 2);
}

bool HttpProxyFake::ReadRequest(int client, uint32_t* address, uint16_t* port) {
    std::string request;
    // Read byte by byte so that nothing behind the blank line is taken: those bytes belong to the
    // tunnel and must stay in the socket for Forward.
    while (request.size() < 4096 && (request.size() < 4 || request.compare(request.size() - 4, 4, "\r\n\r\n") != 0))
        if (!ReadExact(client, &request, 1))
            return false;
    Record(request);
    char host[256] = {};
    unsigned value = 0;
    // The host ends at the first colon or space, so "localhost:8080" splits as expected while a
    // bracketed IPv6 host such as "[::1]:80" fails to parse and is refused. The range check comes
    // before the port is narrowed to 16 bits.
    if (std::sscanf(request.c_str(), "CONNECT %255[^: ]:%u HTTP/1.1\r\n", host, &value) != 2 || value > 0xFFFF ||
        !platform::resolveIPv4(host, address)) {
        SendBytes(client, Reply(false));
        return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

std::string HttpProxyFake::Reply(bool accepted) const {
    if (accepted)
        return "HTTP/1.1 200 Connection established\r\n\r\n";
    // A refusal that still holds "200", as a careless reader would accept.
    return "HTTP/1.1 403 Forbidden\r\nContent-Length: 200\r\n\r\n" + std::string(200, '2');
}

FullListener::~FullListener() {
    for (int s : m_fill)
        platform::closeSocket(s);
    platform::closeSocket(m_listener);
}

bool FullListener::Start() {
    m_listener = platform::listenLoopback(0, 0, &m_port);
    if (m_listener < 0)
        return false;
    uint32_t loopback = htonl(0x7F000001u);
    // Connect until one is left unanswered: the queue is then full.
    for (int i = 0; i < 16; ++i) {
        const int s = platform::createTcpSocket();
        if (s < 0)
            return false;
        // Kept before connecting, so the destructor closes it whatever the outcome. The sockets
        // must stay open, since they are what fills the queue.
        m_fill.push_back(s);
        // Only a time-out proves the queue full; after any other result the loop tries the next
        // socket, and after 16 without a time-out Start fails.
        if (platform::connectTcp(s, loopback, m_port, 100, nullptr) == platform::ConnectResult::TimedOut)
            return true;
    }
    return false;
}

}  // namespace testserver
