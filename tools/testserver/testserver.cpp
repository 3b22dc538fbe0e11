// testserver [--port N] [--idle SECONDS] [--echo] [--login] [role options]
// A game server on 127.0.0.1 for running the client by hand. Port 0 (the
// default) picks a free port; the port in use is printed. Every record
// received is printed; with --echo it is also sent back. With --login a
// log-in record is checked byte for byte and printed with its account (a
// bad one ends the connection) instead. The server ends once nothing has
// happened for the idle time (120 s by default).
//
// The role options answer the whole role selection (and imply --login):
//   --roles N              the account has N roles (0 to 4), "Hero1".."Hero4"
//   --deleted K            role K (1 to 4) counts down to its deletion
//   --new-name K           role K must get a new name before it enters
//   --protected K          deleting role K asks for its protection password
//   --refuse-login CODE    answer the log-in with 0x4001 and CODE
//   --create-code CODE     answer create requests with CODE (0 creates)
//   --delete-code CODE     the same for delete requests
//   --restore-code CODE    the same for restore requests
//   --refuse-enter CODE    answer enter requests with 0x4005 and CODE
//   --refuse-enter-once CODE   only the first enter request is refused
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tools/testserver/LoginScript.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/TestGameServer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: testserver [--port N] [--idle SECONDS] [--echo] [--login] [--roles N] [--deleted K]\n"
                 "                  [--new-name K] [--protected K] [--refuse-login CODE] [--create-code CODE]\n"
                 "                  [--delete-code CODE] [--restore-code CODE] [--refuse-enter CODE]\n"
                 "                  [--refuse-enter-once CODE]\n");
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

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    long port = 0;
    long idleSeconds = 120;
    bool echo = false;
    bool login = false;
    bool roles = false;
    long roleCount = 0;
    long deleted = 0, newName = 0, protectedRole = 0;
    testserver::RoleSettings settings;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        auto take = [&](long low, long high) {
            if (!value || !ParseNumber(value, low, high, &number))
                return false;
            ++i;
            roles = true;
            return true;
        };
        if (!std::strcmp(option, "--port") && value) {
            if (!ParseNumber(argv[++i], 0, 65535, &port))
                return Usage();
        } else if (!std::strcmp(option, "--idle") && value) {
            if (!ParseNumber(argv[++i], 1, 86400, &idleSeconds))
                return Usage();
        } else if (!std::strcmp(option, "--echo")) {
            echo = true;
        } else if (!std::strcmp(option, "--login")) {
            login = true;
        } else if (!std::strcmp(option, "--roles")) {
            if (!take(0, 4))
                return Usage();
            roleCount = number;
        } else if (!std::strcmp(option, "--deleted")) {
            if (!take(1, 4))
                return Usage();
            deleted = number;
        } else if (!std::strcmp(option, "--new-name")) {
            if (!take(1, 4))
                return Usage();
            newName = number;
        } else if (!std::strcmp(option, "--protected")) {
            if (!take(1, 4))
                return Usage();
            protectedRole = number;
        } else if (!std::strcmp(option, "--refuse-login")) {
            if (!take(0, 0x7FFFFFFF))
                return Usage();
            settings.loginRefusal = int(number);
        } else if (!std::strcmp(option, "--create-code")) {
            if (!take(0, 255))
                return Usage();
            settings.createCode = int(number);
        } else if (!std::strcmp(option, "--delete-code")) {
            if (!take(0, 255))
                return Usage();
            settings.deleteCode = int(number);
        } else if (!std::strcmp(option, "--restore-code")) {
            if (!take(0, 255))
                return Usage();
            settings.restoreCode = int(number);
        } else if (!std::strcmp(option, "--refuse-enter") || !std::strcmp(option, "--refuse-enter-once")) {
            const bool once = !std::strcmp(option, "--refuse-enter-once");
            if (!take(0, 0x7FFFFFFF))
                return Usage();
            settings.enterRefusal = int(number);
            settings.refuseEnterOnce = once;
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
    std::unique_ptr<testserver::RoleScript> roleScript;
    if (roles) {
        settings.roles = testserver::SampleRoles(int(roleCount));
        for (auto [slot, apply] : {std::pair<long, int>{deleted, 0}, {newName, 1}, {protectedRole, 2}}) {
            if (slot < 1 || size_t(slot) > settings.roles.size())
                continue;
            testserver::ServerRole& role = settings.roles[size_t(slot - 1)];
            if (apply == 0)
                role.deleteMs = testserver::kDeletionMs;
            else if (apply == 1)
                role.newNameRequired = 1;
            else
                role.protectedFlag = 1;
        }
        roleScript = std::make_unique<testserver::RoleScript>(settings);
        roleScript->Install(&script, &PrintLine);
        if (echo)
            script.fallback = echoBack;
    } else if (login) {
        testserver::AddLoginAnswer(&script, {}, &PrintLine);
    }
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
