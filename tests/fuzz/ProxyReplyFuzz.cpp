// What a proxy answers the client's handshake, from untrusted bytes: a
// proxy on 127.0.0.1 sends the input's reply at once and ends its side, and
// the client connects through it, as SOCKS5 or HTTP CONNECT. A tunnel is
// taken only on a reply that grants it; the bytes behind the reply reach
// the frame reader; every pool buffer comes back.
//
// Input: one byte (even: SOCKS5, odd: HTTP CONNECT), then the proxy's reply
// and whatever follows it.
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "client/shell/net/CKelGameClient.h"
#include "platform/Socket.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// Answers every connection with the reply of the input being run.
class Proxy {
public:
    Proxy() {
        m_listener = platform::listenLoopback(0, 8, &m_port);
        Check(m_listener != platform::kNoSocket);
        std::thread([this] { Serve(); }).detach();
    }
    uint16_t Port() const { return m_port; }
    void SetReply(std::string reply) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_reply = std::move(reply);
    }

private:
    void Serve() {
        for (;;) {
            const int peer = platform::acceptConnection(m_listener, -1, 0xFFFFFFFFu);
            if (peer == platform::kNoSocket)
                continue;
            std::string reply;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                reply = m_reply;
            }
            platform::sendAll(peer, reply.data(), reply.size(), 2000);
            platform::shutdownSend(peer);
            // Read what the client sends until it has gone, so that the
            // close sends no reset ahead of the reply.
            char sink[4096];
            while (platform::waitReadable(peer, -1, 2000, nullptr) == platform::kSocketReadable &&
                   platform::receiveSome(peer, sink, sizeof sink) > 0) {
            }
            platform::closeSocket(peer);
        }
    }

    int m_listener = platform::kNoSocket;
    uint16_t m_port = 0;
    std::mutex m_lock;
    std::string m_reply;
};

// Whether the reply grants a tunnel, as the handshake must read it.
bool GrantsHttp(const std::string& r) {
    const size_t end = r.find("\r\n\r\n");
    return r.compare(0, 5, "HTTP/") == 0 && end != std::string::npos && end + 4 <= 1024;
}

bool GrantsSocks5(const std::string& r) {
    if (r.size() < 2 + 5 || r[1] != 0 || r[3] != 0)
        return false;
    const unsigned char type = static_cast<unsigned char>(r[5]);
    const size_t rest = type == 1 ? 6 : type == 4 ? 18 : type == 3 ? size_t(static_cast<unsigned char>(r[6])) + 3 : 0;
    return rest && r.size() >= 2 + 4 + rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    static Proxy proxy;
    const bool http = data[0] & 1;
    const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    proxy.SetReply(reply);

    CKelGameClient client(64, 1, 4096, 4096);
    client.SetProxy(http ? kProxyHttp : kProxySocks5, "127.0.0.1", proxy.Port());
    if (client.Connect("127.0.0.1", 4242)) {
        Check(http ? GrantsHttp(reply) : GrantsSocks5(reply));
        // The proxy has ended its side: the frames behind the reply, then
        // the closed marker.
        for (int spins = 0; spins < 200000; ++spins) {
            const intptr_t packet = client.GetPacket();
            if (packet == CKelGameClient::kClosedPacket)
                break;
            if (packet == CKelGameClient::kNoPacket)
                std::this_thread::yield();
            else
                client.FreePacket(packet);
        }
    }
    client.Close();
    const CPacketBufferPool& pool = client.GetPool();
    Check(pool.GetFreeCount() == pool.GetBufferCount() && pool.GetUsedCount() == 0);
    return 0;
}
