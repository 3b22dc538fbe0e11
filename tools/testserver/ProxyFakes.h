// Proxies for tests: SOCKS5 without authentication and HTTP CONNECT. Each
// records what the client sent during the handshake, connects to the
// target (on 127.0.0.1 only) and forwards both ways. Options make the
// replies awkward the way real proxies can be.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/LoopbackService.h"

namespace testserver {

struct ProxyOptions {
    bool refuse = false;
    // Each reply byte in a send of its own.
    bool splitReply = false;
    // The reply and the target's first bytes leave in one send.
    bool joinFirstBytes = false;
    // SOCKS5: the bound address in the reply is IPv4 (1), a name (3) or IPv6 (4).
    uint8_t replyAddressType = 1;
    // Every reply byte in a send of its own, this long after the one before:
    // a proxy that trickles.
    uint32_t trickleMs = 0;
};

class ProxyFake : public LoopbackService {
public:
    explicit ProxyFake(ProxyOptions options, uint32_t idleMs = 30000) : LoopbackService(idleMs), m_options(options) {}

    // The client's handshake, one entry per message it sent.
    std::vector<std::string> Handshake() const;
    // Tunnels that were set up.
    int Tunnels() const;

protected:
    // Reads the client's request and finds the target: false to refuse.
    virtual bool ReadRequest(int client, uint32_t* address, uint16_t* port) = 0;
    virtual std::string Reply(bool accepted) const = 0;
    void Record(const std::string& message);
    const ProxyOptions& Options() const { return m_options; }
    // The reply as the options say, then the joined bytes.
    bool SendReply(int client, const std::string& reply, const std::string& joined);

    void Serve(int socket, int index) override;

private:
    void Forward(int client, int target);

    ProxyOptions m_options;
    mutable std::mutex m_lock;
    std::vector<std::string> m_handshake;
    int m_nTunnels = 0;
};

class Socks5ProxyFake : public ProxyFake {
public:
    using ProxyFake::ProxyFake;
    ~Socks5ProxyFake() override { Stop(); }

protected:
    bool ReadRequest(int client, uint32_t* address, uint16_t* port) override;
    std::string Reply(bool accepted) const override;
};

class HttpProxyFake : public ProxyFake {
public:
    using ProxyFake::ProxyFake;
    ~HttpProxyFake() override { Stop(); }

protected:
    bool ReadRequest(int client, uint32_t* address, uint16_t* port) override;
    std::string Reply(bool accepted) const override;
};

// A listener whose accept queue is full, so a further connect is never
// answered.
class FullListener {
public:
    FullListener() = default;
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    bool Start();
    uint16_t Port() const { return m_port; }

private:
    int m_listener = -1;
    uint16_t m_port = 0;
    std::vector<int> m_fill;
};

}  // namespace testserver
