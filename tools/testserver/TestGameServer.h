// A game server for tests and for running the client by hand, on 127.0.0.1
// only. Each connection is a scripted peer: it may greet first, answers
// each record type it is given an answer for, and otherwise stays silent.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/LoopbackService.h"
#include "tools/testserver/ServerFrames.h"

namespace testserver {

// One accepted connection, as its script sees it.
class Peer {
public:
    Peer(int socket, int index, int stopFd) : m_socket(socket), m_index(index), m_stopFd(stopFd) {}

    // Queues one record, scrambled for the client; queued records go out
    // together when the current answer returns (or before any raw send,
    // pause or close).
    void Send(uint16_t type, const std::string& record);
    // Bytes exactly as given, cut after each offset in cuts, with a pause
    // between the pieces so that each arrives in a read of its own.
    bool SendRaw(const std::string& bytes, const std::vector<size_t>& cuts = {}, uint32_t pauseMs = 30);
    // Waits, unless the server stops first.
    void Pause(uint32_t ms);
    // Ends the connection gracefully.
    void Close();
    // Ends it with a reset, sent once the script returns.
    void Reset();

    bool IsOpen() const { return m_bOpen; }
    // Connections are numbered from 0 in the order they were accepted.
    int Index() const { return m_index; }
    bool Flush();
    // Where queued frames wait for Flush.
    std::string* Output() { return &m_out; }

private:
    int m_socket;
    int m_index;
    int m_stopFd;
    bool m_bOpen = true;
    std::string m_out;
};

using Answer = std::function<void(Peer&, const Record&)>;

// Sends the same records whatever the request held.
Answer ReplyWith(std::vector<Record> records);
// Sends the request back as it came.
Answer Echo();

struct Script {
    // Runs when a connection is accepted, before anything is read.
    std::function<void(Peer&)> onAccept;
    // Runs once a connection has ended, with how: "the client
    // disconnected", "closed by the server" or "the server stopped".
    std::function<void(Peer&, const char* how)> onEnd;
    std::map<uint16_t, Answer> answers;
    // For types without an answer; none keeps the peer silent.
    Answer fallback;
    // Types without an answer come back as they came, without the cost of
    // a fallback (for long runs).
    bool echo = false;
    // false: the peer never reads (after onAccept it only waits), as a
    // server that has stalled.
    bool read = true;
    // false: Received() stays empty, for long runs.
    bool keepRecords = true;
};

class TestGameServer : public LoopbackService {
public:
    explicit TestGameServer(Script script = {}, uint32_t idleMs = 30000);
    ~TestGameServer() override;

    // Every record received so far, from all connections, in order.
    std::vector<Record> Received() const;
    bool WaitForRecords(size_t count, uint32_t timeoutMs) const;
    // Connections that sent a frame no client sends.
    int BrokenStreams() const;

protected:
    void Serve(int socket, int index) override;

private:
    void Dispatch(Peer& peer, std::string_view frame);

    Script m_script;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Record> m_received;
    int m_nBroken = 0;
};

}  // namespace testserver
