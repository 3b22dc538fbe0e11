// Frames per second through the game client and the test server's echo,
// next to a plain socket whose peer echoes the same bytes and which, like
// the client, receives on a thread of its own while the caller polls what
// it queued. Both send a window of frames, one send each, then wait for
// all of them to come back: a window of 1 is the game's one request, one
// reply; 32 is a burst.
#include <benchmark/benchmark.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchRatio.h"
#include "client/shell/net/CKelGameClient.h"
#include "platform/Socket.h"
#include "tools/testserver/TestGameServer.h"

namespace {

constexpr uint16_t kType = 0x2001;

std::string Record(size_t size) {
    std::string r(size, '\0');
    for (size_t i = 0; i < size; ++i)
        r[i] = static_cast<char>(i * 7 + 3);
    return r;
}

// The client side: records out through SendPacket, back through GetPacket.
struct ClientPath {
    testserver::TestGameServer server;
    CKelGameClient client{64, 5, 4096, 4096};
    bool ok = false;

    ClientPath() : server(EchoScript(), 60000) {
        ok = server.Start() && client.Connect("127.0.0.1", server.Port()) == 1;
    }
    static testserver::Script EchoScript() {
        testserver::Script s;
        s.echo = true;
        s.keepRecords = false;
        return s;
    }
    // One window; the records that came back, when asked.
    bool RoundTrip(const std::string& record, int window, std::vector<std::string>* back) {
        std::string scratch;
        for (int i = 0; i < window; ++i) {
            scratch = record;  // SendPacket scrambles it in place
            if (!client.SendPacket(&scratch[0], kType, static_cast<int>(scratch.size())))
                return false;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int got = 0, idle = 0; got < window;) {
            const intptr_t p = client.GetPacket();
            if (p == CKelGameClient::kClosedPacket)
                return false;
            if (p == CKelGameClient::kNoPacket) {
                if (++idle % 4096 == 0 && std::chrono::steady_clock::now() > end)
                    return false;
                continue;
            }
            if (back)
                back->emplace_back(reinterpret_cast<const char*>(CKelGameClient::PacketRecord(p)),
                                   CKelGameClient::PacketHeader(p).RecordLength());
            client.FreePacket(p);
            ++got;
        }
        return true;
    }
};

// The reference: a plain socket and a peer thread that echoes every byte.
// Like the client, it receives on a thread of its own and the caller polls
// what that thread queued, so both sides pay the hand-over.
struct PlainPath {
    int listener = -1;
    int socket = -1;
    int peer = -1;
    std::thread echo;
    std::thread receiver;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::string queued;  // bytes the receive thread read, not yet taken
    std::atomic<size_t> queuedSize{0};
    bool ok = false;

    PlainPath() {
        uint16_t port = 0;
        listener = platform::listenLoopback(0, 1, &port);
        socket = platform::createTcpSocket();
        if (listener < 0 || socket < 0 ||
            platform::connectTcp(socket, htonl(INADDR_LOOPBACK), port, 5000, nullptr) != platform::ConnectResult::Connected)
            return;
        peer = platform::acceptConnection(listener, -1, 5000);
        if (peer < 0)
            return;
        echo = std::thread([this] {
            char buffer[65536];
            while (!stop) {
                if (platform::waitReadable(peer, -1, 100, nullptr) != platform::kSocketReadable)
                    continue;
                const long n = platform::receiveSome(peer, buffer, sizeof(buffer));
                if (n == 0 || (n < 0 && errno != EAGAIN))
                    return;
                if (n > 0 && platform::sendAll(peer, buffer, static_cast<size_t>(n), 10000) != 0)
                    return;
            }
        });
        receiver = std::thread([this] {
            char buffer[4096];  // the client's receive buffer
            while (!stop) {
                if (platform::waitReadable(socket, -1, 100, nullptr) != platform::kSocketReadable)
                    continue;
                for (;;) {
                    const long n = platform::receiveSome(socket, buffer, sizeof(buffer));
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                        return;
                    if (n < 0)
                        break;
                    std::lock_guard<std::mutex> guard(lock);
                    queued.append(buffer, static_cast<size_t>(n));
                    queuedSize.store(queued.size(), std::memory_order_release);
                }
            }
        });
        ok = true;
    }
    ~PlainPath() {
        stop = true;
        if (echo.joinable())
            echo.join();
        if (receiver.joinable())
            receiver.join();
        platform::closeSocket(peer);
        platform::closeSocket(socket);
        platform::closeSocket(listener);
    }
    // The same bytes the client puts on the wire: header and record.
    bool RoundTrip(const std::string& frame, int window, std::string* back) {
        for (int i = 0; i < window; ++i)
            if (platform::sendAll(socket, frame.data(), frame.size(), 10000) != 0)
                return false;
        const size_t want = frame.size() * static_cast<size_t>(window);
        std::string in;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int idle = 0; in.size() < want;) {
            if (queuedSize.load(std::memory_order_acquire) == 0) {
                if (++idle % 4096 == 0 && std::chrono::steady_clock::now() > end)
                    return false;
                continue;
            }
            std::lock_guard<std::mutex> guard(lock);
            in += queued;
            queued.clear();
            queuedSize.store(0, std::memory_order_release);
        }
        if (in.size() != want)
            return false;
        if (back)
            *back = in;
        return true;
    }
};

ClientPath& Client() {
    static ClientPath path;
    return path;
}

PlainPath& Plain() {
    static PlainPath path;
    return path;
}

std::string Frame(const std::string& record) {
    std::string frame(SKelGPHeader::kSize, '\0');
    SKelGPHeader::For(kType, static_cast<uint16_t>(record.size())).Write(reinterpret_cast<unsigned char*>(&frame[0]));
    return frame + record;
}

// Windows of the bytes sent and echoed back through path; range(1) frames
// per window.
template <class Path>
void EchoEach(benchmark::State& state, Path& path, const std::string& bytes) {
    const int window = static_cast<int>(state.range(1));
    for (auto _ : state)
        if (!path.ok || !path.RoundTrip(bytes, window, nullptr)) {
            state.SkipWithError("round trip failed");
            break;
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * window);
}

void BM_GameClientEcho(benchmark::State& state) {
    EchoEach(state, Client(), Record(static_cast<size_t>(state.range(0))));
}

void BM_PlainSocketEcho(benchmark::State& state) {
    EchoEach(state, Plain(), Frame(Record(static_cast<size_t>(state.range(0)))));
}

// (record bytes, frames per window)
BENCHMARK(BM_GameClientEcho)->ArgsProduct({{64, 1024}, {1, 32}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSocketEcho)->ArgsProduct({{64, 1024}, {1, 32}})->Unit(benchmark::kMicrosecond);

// Both sides must carry the same records before they are timed.
bool SameOnBothSides(size_t size) {
    const std::string record = Record(size);
    std::vector<std::string> viaClient;
    std::string viaPlain;
    if (!Client().ok || !Plain().ok || !Client().RoundTrip(record, 32, &viaClient) ||
        !Plain().RoundTrip(Frame(record), 32, &viaPlain))
        return false;
    std::string plainRecords;
    for (const std::string& r : viaClient)
        plainRecords += Frame(r);
    return plainRecords == viaPlain;
}


}  // namespace

int main(int argc, char** argv) {
    // Both sides must carry the same records before they are timed.
    ekbench::Require(SameOnBothSides(64), "same records as the plain echo, 64 bytes");
    ekbench::Require(SameOnBothSides(1024), "same records as the plain echo, 1024 bytes");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        for (const char* window : {"1", "32"})
            for (const char* size : {"64", "1024"}) {
                const std::string args = std::string(size) + "/" + window;
                char what[96];
                std::snprintf(what, sizeof what, "frames/s, game client / plain echo, %s-byte records, window %s",
                              size, window);
                const double ours = r.Seconds("BM_GameClientEcho/" + args), plain = r.Seconds("BM_PlainSocketEcho/" + args);
                if (ours > 0 && plain > 0)
                    ekbench::PrintGoal(what, plain / ours, ">=", 0.7);
                else
                    ekbench::PrintNotMeasured(what, ">=", 0.7);
            }
    });
}
