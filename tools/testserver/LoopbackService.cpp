/*
 * Accepts loopback connections on one thread and serves each on a thread of its own. Start opens
 * the listener and runs AcceptLoop, which ends on a stop or once the idle time is over with no
 * connection open. The time of the last activity and the count of open connections are shared
 * between the threads as atomics.
 */
#include "tools/testserver/LoopbackService.h"

#include "platform/Socket.h"

namespace testserver {

namespace {
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

LoopbackService::LoopbackService(uint32_t idleMs) : m_idleMs(idleMs) { Touch(); }

LoopbackService::~LoopbackService() { Stop(); }

bool LoopbackService::Start(uint16_t port) {
    if (m_listener >= 0 || !m_stop.valid())
        return false;
    m_listener = platform::listenLoopback(port, 64, &m_port);
    if (m_listener < 0)
        return false;
    Touch();
    m_acceptThread = std::thread([this] { AcceptLoop(m_listener); });
    return true;
}

void LoopbackService::Touch() { m_lastActivity = NowMs(); }

uint32_t LoopbackService::IdleLeftMs() const {
    // Signed, so a time already over gives a negative value and not a huge one: last activity
    // 1000, idle time 500, now 1600 gives -100, returned as 0.
    const int64_t left = m_lastActivity.load() + m_idleMs - NowMs();
    return left > 0 ? static_cast<uint32_t>(left) : 0u;
}

void LoopbackService::AcceptLoop(int listener) {
    while (!Stopping()) {
        // Connections end by themselves once idle; the service ends when
        // they have.
        uint32_t wait = IdleLeftMs();
        if (wait == 0) {
            if (m_open.load() == 0)
                break;
            // Idle, but a connection is still open: look again after at most 50 ms.
            wait = 50;
        }
        const int socket = platform::acceptConnection(listener, StopFd(), wait);
        if (socket < 0)
            continue;
        Touch();
        const int index = m_connections++;
        // Counted before the thread starts, so the loop cannot take a connection just accepted for
        // none.
        ++m_open;
        std::lock_guard<std::mutex> guard(m_threadsLock);
        m_threads.emplace_back([this, socket, index] {
            Serve(socket, index);
            platform::closeSocket(socket);
            Touch();
            --m_open;
        });
    }
    // Ending by idleness ends the connections too.
    m_stop.set();
    m_ended.set();
}

void LoopbackService::WaitUntilEnded() {
    // Only AcceptLoop sets m_ended, so without a listener this would wait for ever.
    if (m_listener >= 0)
        m_ended.wait();
}

void LoopbackService::Stop() {
    m_stop.set();
    // Joined first, because this thread adds to m_threads; afterwards the list no longer grows.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(m_threadsLock);
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
        if (t.joinable())
            t.join();
    // Closed only now that the accept thread, which used the descriptor, has ended.
    platform::closeSocket(m_listener);
    m_listener = -1;
}

}  // namespace testserver
