// A listener on 127.0.0.1 that serves every connection on a thread of its
// own and ends by itself once nothing has happened for the idle time, so a
// test that forgets it, or a server started by hand, never runs for ever.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Event.h"

namespace testserver {

class LoopbackService {
public:
    explicit LoopbackService(uint32_t idleMs);
    virtual ~LoopbackService();
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    // Listens (port 0 picks a free one) and starts accepting.
    bool Start(uint16_t port = 0);
    uint16_t Port() const { return m_port; }
    // Ends every connection and waits for the threads. Derived classes call
    // it in their destructors, before their own members go.
    void Stop();
    // Blocks until the service has ended by itself or been stopped.
    void WaitUntilEnded();
    int Connections() const { return m_connections.load(); }

protected:
    // Runs on the connection's own thread; the socket is closed afterwards.
    virtual void Serve(int socket, int index) = 0;
    // The descriptor that becomes readable when the service stops.
    int StopFd() const { return m_stop.nativeHandle(); }
    bool Stopping() const { return m_stop.tryConsume(); }
    // Something happened: the idle time starts again.
    void Touch();
    // Milliseconds until the service counts as idle; 0 once it is, and
    // connections then end.
    uint32_t IdleLeftMs() const;

private:
    void AcceptLoop(int listener);

    uint32_t m_idleMs;
    uint16_t m_port = 0;
    int m_listener = -1;
    mutable platform::Event m_stop{true};
    platform::Event m_ended{true};
    std::atomic<int64_t> m_lastActivity{0};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_open{0};
    std::thread m_acceptThread;
    std::mutex m_threadsLock;
    std::vector<std::thread> m_threads;
};

}  // namespace testserver
