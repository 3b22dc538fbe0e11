// testserver [--port N] [--idle SECONDS] [--echo]
// A game server on 127.0.0.1 for running the client by hand. Port 0 (the
// default) picks a free port; the port in use is printed. Every record
// received is printed; with --echo it is also sent back. The server ends
// once nothing has happened for the idle time (120 s by default).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/testserver/TestGameServer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: testserver [--port N] [--idle SECONDS] [--echo]\n");
    return 2;
}

bool ParseNumber(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end || value < low || value > high)
        return false;
    *out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long port = 0;
    long idleSeconds = 120;
    bool echo = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 0, 65535, &port))
                return Usage();
        } else if (!std::strcmp(argv[i], "--idle") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 1, 86400, &idleSeconds))
                return Usage();
        } else if (!std::strcmp(argv[i], "--echo")) {
            echo = true;
        } else {
            return Usage();
        }
    }

    testserver::Script script;
    script.onAccept = [](testserver::Peer& peer) { std::printf("connection %d\n", peer.Index()); };
    const testserver::Answer echoBack = testserver::Echo();
    script.fallback = [echo, echoBack](testserver::Peer& peer, const testserver::Record& record) {
        std::printf("connection %d: record 0x%04X, %zu bytes\n", peer.Index(), record.type, record.bytes.size());
        std::fflush(stdout);
        if (echo)
            echoBack(peer, record);
    };
    testserver::TestGameServer server(script, static_cast<uint32_t>(idleSeconds) * 1000u);
    if (!server.Start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::printf("testserver: listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    server.WaitUntilEnded();
    std::printf("testserver: idle for %ld s, ending\n", idleSeconds);
    return 0;
}
