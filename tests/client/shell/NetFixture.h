// Helpers of the network client tests: records with recognisable bytes, and
// bounded waits for what the receive thread queues.
#pragma once
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "client/shell/net/CKelGameClient.h"
#include "tests/support/WaitFor.h"
#include "tools/testserver/ServerFrames.h"

namespace nettest {

inline std::string Bytes(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<char>(seed >> 24);
    }
    return s;
}

inline testserver::Record Rec(uint16_t type, size_t size, uint32_t seed = 1) { return {type, Bytes(size, seed + type)}; }

inline testserver::Record ToRecord(intptr_t packet) {
    const SKelGPHeader h = CKelGameClient::PacketHeader(packet);
    return {h.wType, std::string(reinterpret_cast<const char*>(CKelGameClient::PacketRecord(packet)), h.RecordLength())};
}

// What the client received until the closed marker (closed = true) or the
// time ran out; every buffer goes back to the pool.
struct Drained {
    std::vector<testserver::Record> records;
    bool closed = false;
};

inline Drained Drain(CKelGameClient& client, size_t stopAfter = SIZE_MAX, uint32_t timeoutMs = 5000) {
    Drained out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) * ektest::kSlowBuildFactor;
    while (out.records.size() < stopAfter && std::chrono::steady_clock::now() < end) {
        const intptr_t p = client.GetPacket();
        if (p == CKelGameClient::kNoPacket) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (p == CKelGameClient::kClosedPacket) {
            out.closed = true;
            break;
        }
        out.records.push_back(ToRecord(p));
        client.FreePacket(p);
    }
    return out;
}

// Sends a copy: SendPacket scrambles the record it is given.
inline int Send(CKelGameClient& client, const testserver::Record& r) {
    std::string copy = r.bytes;
    return client.SendPacket(&copy[0], r.type, static_cast<int>(copy.size()));
}

}  // namespace nettest

namespace testserver {
inline void PrintTo(const Record& r, std::ostream* os) { *os << "{type " << r.type << ", " << r.bytes.size() << " bytes}"; }
}  // namespace testserver
