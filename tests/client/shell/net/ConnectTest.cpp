// Connect: why it fails, and the two proxies.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "client/shell/net/PacketTypes.h"
#include "platform/Socket.h"
#include "tests/client/shell/NetFixture.h"
#include "tests/support/ReportCapture.h"
#include "tools/testserver/ProxyFakes.h"
#include "tools/testserver/TestGameServer.h"

using nettest::Drain;
using nettest::Rec;
using testserver::Peer;
using testserver::ProxyOptions;
using testserver::Record;
using testserver::Script;
using testserver::TestGameServer;

namespace {

// A port nothing listens on.
uint16_t ClosedPort() {
    uint16_t port = 0;
    // Port 0 lets the system pick a free port. The listener is closed at once and only its number
    // is kept, so a connection there is refused.
    platform::closeSocket(platform::listenLoopback(0, 1, &port));
    return port;
}

// Replaces just the step that opens the connection, so the rest of Connect runs as usual and has
// to deal with the error code it gets.
struct FailingWait : CKelGameClient {
    FailingWait() : CKelGameClient(64, 1, 4096, 4096) {}
    int ConnectSocket(int, uint32_t, uint16_t) override { return kConnectErrorWait; }
};

// Here the socket does get connected and only the last step fails, so Connect has an open
// connection to undo.
struct NoThread : CKelGameClient {
    NoThread() : CKelGameClient(64, 1, 4096, 4096) {}
    bool StartReceiveThread() override { return false; }
};

// The server greets every connection, so a tunnel can be checked for bytes
// that arrive with the proxy's reply.
const Record kGreeting = Rec(PacketType::KELGP_G_TYPE_LOGINFAIL, 33);

Script GreetAndRecord() {
    Script s;
    s.onAccept = [](Peer& peer) { peer.Send(kGreeting.type, kGreeting.bytes); };
    return s;
}

// The game stream through the tunnel: the greeting comes in whole, and the
// first frame the client sends is what the server reads first.
void ExpectGameStream(CKelGameClient& client, TestGameServer& server) {
    // The greeting is read before anything is sent. If the handshake swallowed bytes that came
    // behind the proxy's reply, it would be missing or broken here.
    EXPECT_EQ(Drain(client, 1).records, std::vector<Record>{kGreeting});
    const Record first = Rec(0x0FFF, 13);
    EXPECT_EQ(nettest::Send(client, first), 1);
    ASSERT_TRUE(server.WaitForRecords(1, 5000));
    // A handshake byte sent too many would reach the server ahead of this frame and spoil it.
    EXPECT_EQ(server.Received().front(), first);
    EXPECT_EQ(server.BrokenStreams(), 0);
}

// The greeting server behind a proxy, and a client set to go through it.
template <class Proxy>
struct Tunnel {
    // Members are destroyed in reverse order: the client goes first, then the proxy, and the
    // server it leads to last.
    TestGameServer server{GreetAndRecord(), 10000};
    Proxy proxy;
    CKelGameClient client{64, 5, 4096, 4096};
    Tunnel(const ProxyOptions& options, uint32_t type) : proxy(options, 10000) {
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(server.Start());
        EXPECT_TRUE(proxy.Start());
        client.SetProxy(type, "127.0.0.1", proxy.Port());
    }
    // The client is asked for the game server's own port. The proxy's address was set apart from
    // it, in the constructor.
    int Connect(const char* host = "127.0.0.1") { return client.Connect(host, server.Port()); }
};

long long MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(Connect, FailuresAtOnceOrFromThePeer) {
    // A refused connection, as on the closed port, is reported with the same code as one that gets
    // no answer.
    const struct {
        const char* host;
        uint16_t port;
        int error;
    } cases[] = {
        {"255.255.255.255", 80, kConnectErrorAtOnce},  // no TCP to a broadcast address
        {"", 80, kConnectErrorAtOnce},                 // nothing to resolve
        {"127.0.0.1", ClosedPort(), kConnectErrorTimeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        CKelGameClient client(64, 1, 4096, 4096);
        EXPECT_EQ(client.Connect(c.host, c.port), 0);
        EXPECT_EQ(client.m_nLastError, c.error);
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST(Connect, FullAcceptQueueTimesOut) {
    testserver::FullListener full;
    ASSERT_TRUE(full.Start());
    CKelGameClient client(64, 1, 4096, 4096);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Connect("127.0.0.1", full.Port()), 0);
    EXPECT_EQ(client.m_nLastError, kConnectErrorTimeout);
    // The second constructor argument is the time-out in seconds, here 1. The lower bound shows
    // that the client really waited, with 100 ms to spare for timers, and the upper one leaves
    // room for a slow machine.
    EXPECT_GE(MsSince(start), 900);
    EXPECT_LT(MsSince(start), 3000);
}

TEST(Connect, NoDescriptorLeftForTheSocket) {
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    CKelGameClient client(64, 1, 4096, 4096);
    // The undefined-behaviour sanitizer checks object types through a pipe,
    // which it cannot open without descriptors: let it meet the client's
    // types before.
    client.Close();
    rlimit none = saved;
    // Only the soft limit drops to 0. Descriptors already open stay usable while new ones fail,
    // and because the hard limit is untouched the old value can be set again without privileges.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    const int result = client.Connect("127.0.0.1", 80);
    // The limit is restored before anything is checked, since reporting a failure may itself need
    // a descriptor.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(client.m_nLastError, kConnectErrorSocket);
}

TEST(Connect, FailedWaitOrThreadCleansUpForTheNextConnect) {
    TestGameServer server(GreetAndRecord(), 10000);
    ASSERT_TRUE(server.Start());
    FailingWait wait;
    EXPECT_EQ(wait.Connect("127.0.0.1", server.Port()), 0);
    EXPECT_EQ(wait.m_nLastError, kConnectErrorWait);
    NoThread thread;
    EXPECT_EQ(thread.Connect("127.0.0.1", server.Port()), 0);
    EXPECT_EQ(thread.m_nLastError, kConnectErrorThread);
    // The socket was already connected when the thread failed, so this shows that Connect gave it
    // up again.
    EXPECT_FALSE(thread.IsConnected());

    // A success leaves the last error as it was.
    CKelGameClient client(64, 1, 4096, 4096);
    // A known value is set beforehand; otherwise an untouched field could not be told from one
    // that was cleared.
    client.m_nLastError = kConnectErrorThread;
    EXPECT_EQ(client.Connect("127.0.0.1", server.Port()), 1);
    EXPECT_EQ(client.m_nLastError, kConnectErrorThread);
    EXPECT_EQ(Drain(client, 1).records, std::vector<Record>{kGreeting});
}

TEST(Connect, Socks5SendsExactlyItsTwoMessagesThenTheGame) {
    // The length of a SOCKS5 reply depends on its address type: 4 + 4 + 2 = 10 bytes for type 1, 4
    // + 16 + 2 = 22 for type 4, and for type 3 a length byte and a name. A client that assumed 10
    // would leave the rest of a longer reply in the game stream.
    const struct {
        uint8_t addressType;
        bool split;
        bool join;
        const char* host;
    } cases[] = {
        {1, false, false, "127.0.0.1"},
        {1, true, false, "127.0.0.1"},
        {1, false, true, "127.0.0.1"},
        {1, true, true, "localhost"},  // a name is resolved here
        {3, true, true, "127.0.0.1"},
        {4, false, true, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "address type " << int(c.addressType) << (c.split ? " split" : "")
                                        << (c.join ? " joined" : "") << " " << c.host);
        ProxyOptions options;
        options.replyAddressType = c.addressType;
        // Splitting makes the client collect the reply over several reads. Joining puts the
        // server's greeting right behind the reply, where reading too much would take part of it.
        options.splitReply = c.split;
        options.joinFirstBytes = c.join;
        Tunnel<testserver::Socks5ProxyFake> t(options, kProxySocks5);
        ASSERT_EQ(t.Connect(c.host), 1) << t.client.m_nLastError;
        const uint16_t port = t.server.Port();
        const std::string request = std::string("\x05\x01\x00\x01\x7F\x00\x00\x01", 8) + char(port >> 8) + char(port & 0xFF);
        EXPECT_EQ(t.proxy.Handshake(), (std::vector<std::string>{std::string("\x05\x01\x00", 3), request}));
        ExpectGameStream(t.client, t.server);
    }
}

TEST(Connect, Socks5RefusalFails) {
    ProxyOptions options;
    options.refuse = true;
    Tunnel<testserver::Socks5ProxyFake> t(options, kProxySocks5);
    EXPECT_EQ(t.Connect(), 0);
    EXPECT_EQ(t.client.m_nLastError, ECONNREFUSED);
    // The proxy refuses before it opens anything towards the server, so the server must have seen
    // no connection.
    EXPECT_EQ(t.server.Connections(), 0);
}

TEST(Connect, HttpConnectRequestsTheGameHostAndReadsTheWholeReply) {
    for (bool split : {false, true})
        for (bool join : {false, true}) {
            SCOPED_TRACE(testing::Message() << (split ? "split " : "whole ") << (join ? "joined" : "alone"));
            ProxyOptions options;
            options.splitReply = split;
            options.joinFirstBytes = join;
            Tunnel<testserver::HttpProxyFake> t(options, kProxyHttp);
            ASSERT_EQ(t.Connect(), 1) << t.client.m_nLastError;
            // The request is just this line and the empty line that ends it. Any further byte
            // would be taken for game data once the tunnel is open.
            EXPECT_EQ(t.proxy.Handshake(), std::vector<std::string>{"CONNECT 127.0.0.1:" +
                                                                    std::to_string(t.server.Port()) + " HTTP/1.1\r\n\r\n"});
            ExpectGameStream(t.client, t.server);
        }
}

TEST(Connect, HttpRefusalFailsEvenWith200InTheReply) {
    ProxyOptions options;
    options.refuse = true;
    Tunnel<testserver::HttpProxyFake> t(options, kProxyHttp);
    // 77 is an arbitrary mark. A refusal by an HTTP proxy leaves the last error alone, whereas one
    // by a SOCKS5 proxy sets ECONNREFUSED.
    t.client.m_nLastError = 77;
    EXPECT_EQ(t.Connect(), 0);
    EXPECT_EQ(t.client.m_nLastError, 77);
    EXPECT_FALSE(t.client.IsConnected());
}

// A proxy that sends one reply byte every 250 ms: the handshake as a whole
// ends at the one-second time-out, not at a second per byte.
TEST(Connect, AProxyThatTricklesItsReplyTimesOutAsAWhole) {
    for (const uint32_t type : {uint32_t(kProxySocks5), uint32_t(kProxyHttp)}) {
        SCOPED_TRACE(type == kProxySocks5 ? "SOCKS5" : "HTTP");
        TestGameServer server(GreetAndRecord(), 10000);
        ASSERT_TRUE(server.Start());
        ProxyOptions options;
        // With a gap of 250 ms, about four bytes arrive within the limit of 1000 ms, too few for
        // either reply. No single gap comes near the limit, so a time-out started anew for each
        // byte would never strike.
        options.trickleMs = 250;
        // The kind of proxy is chosen at run time, so it is held through the common base. Declared
        // after the server, it is also destroyed before it.
        std::unique_ptr<testserver::ProxyFake> proxy;
        if (type == kProxySocks5)
            proxy = std::make_unique<testserver::Socks5ProxyFake>(options, 10000);
        else
            proxy = std::make_unique<testserver::HttpProxyFake>(options, 10000);
        ASSERT_TRUE(proxy->Start());
        CKelGameClient client(64, 1, 4096, 4096);
        client.SetProxy(type, "127.0.0.1", proxy->Port());
        // The capture has to exist before Connect, or the line checked below would be missed.
        ektest::ReportCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.Connect("127.0.0.1", server.Port()), 0);
        EXPECT_GE(MsSince(start), 900);
        // A SOCKS5 answer with an IPv4 address takes 2 + 10 bytes, about 3 s at this pace, so
        // waiting for all of it would break this bound.
        EXPECT_LT(MsSince(start), 2000);
        // A silent proxy gives the system's ETIMEDOUT, not the kConnectErrorTimeout of a direct
        // connection.
        EXPECT_EQ(client.m_nLastError, ETIMEDOUT);
        EXPECT_FALSE(client.IsConnected());
        EXPECT_TRUE(log.has("proxy 127.0.0.1:" + std::to_string(proxy->Port()) + " did not answer within 1000 ms"));
    }
}
