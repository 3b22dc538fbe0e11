// The proxy handshakes of CSocketClient::Connect. Replies are read by their
// own length, never by what one read happens to hold, so a reply split over
// several reads works and game bytes right behind it stay in the socket
// for the receive thread. The whole handshake has one deadline, the connect
// time-out, however its bytes arrive.
#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/shell/net/CSocketClient.h"
#include "platform/Socket.h"

namespace {

constexpr size_t kMaxHttpReply = 1024;

// "HTTP/1.x 2xx ..." accepts the tunnel.
bool IsHttpSuccess(const std::string& reply) {
    if (reply.compare(0, 5, "HTTP/") != 0)
        return false;
    const size_t space = reply.find(' ');
    if (space == std::string::npos || space + 4 >= reply.size())
        return false;
    const char* code = reply.c_str() + space + 1;
    for (int i = 0; i < 3; ++i)
        if (code[i] < '0' || code[i] > '9')
            return false;
    if (code[3] != ' ' && code[3] != '\r')
        return false;
    return code[0] == '2';
}

// Host names go into the request line as they stand: nothing that could
// end the line or start another field.
bool IsPlainHost(const char* host) {
    if (!host || !*host)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(host); *p; ++p)
        if (*p <= ' ' || *p == 0x7F)
            return false;
    return true;
}

}  // namespace

int CSocketClient::ReceiveReply(void* buffer, size_t size) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_handshakeEnd - std::chrono::steady_clock::now());
    // Bytes already there are still taken once the time is up.
    const uint32_t ms = left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0u;
    return platform::receiveExact(m_nSocketFd, buffer, size, ms);
}

int CSocketClient::Socks5Handshake(const char* host, uint16_t port) {
    // The proxy is told an IPv4 address: a name is looked up here.
    uint32_t destination = 0;
    if (!platform::resolveIPv4(host, &destination))
        return kConnectErrorAtOnce;

    const unsigned char hello[3] = {0x05, 0x01, 0x00};  // one method: no authentication
    if (const int error = SendRawError(hello, sizeof(hello)))
        return error;
    unsigned char reply[262];
    if (const int error = ReceiveReply(reply, 2))
        return error;
    if (reply[1] != 0x00)
        return ECONNREFUSED;

    unsigned char request[10] = {0x05, 0x01, 0x00, 0x01};
    std::memcpy(request + 4, &destination, 4);
    const uint16_t wirePort = htons(port);
    std::memcpy(request + 8, &wirePort, 2);
    if (const int error = SendRawError(request, sizeof(request)))
        return error;
    if (const int error = ReceiveReply(reply, 4))
        return error;
    if (reply[1] != 0x00)
        return ECONNREFUSED;
    // The bound address that follows, and its port.
    size_t rest;
    switch (reply[3]) {
        case 0x01: rest = 4 + 2; break;
        case 0x04: rest = 16 + 2; break;
        case 0x03:
            if (const int error = ReceiveReply(reply + 4, 1))
                return error;
            rest = static_cast<size_t>(reply[4]) + 2;
            break;
        default: return EPROTO;
    }
    return ReceiveReply(reply + 5, rest);
}

int CSocketClient::HttpHandshake(const char* host, uint16_t port) {
    if (!IsPlainHost(host))
        return EINVAL;
    char request[512];
    const int length = std::snprintf(request, sizeof(request), "CONNECT %s:%u HTTP/1.1\r\n\r\n", host, unsigned(port));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(request))
        return EINVAL;
    if (const int error = SendRawError(request, length))
        return error;
    // Byte by byte up to the empty line: what follows it is the game's.
    std::string reply;
    while (reply.size() < kMaxHttpReply) {
        char c;
        if (const int error = ReceiveReply(&c, 1))
            return error;
        reply += c;
        if (reply.size() >= 4 && reply.compare(reply.size() - 4, 4, "\r\n\r\n") == 0)
            return IsHttpSuccess(reply) ? 0 : -1;
    }
    return -1;
}
