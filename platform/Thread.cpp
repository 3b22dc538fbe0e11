#include "platform/Thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

namespace platform {

namespace {

// Threads of the normal scheduling class differ only by their nice value,
// which Linux keeps per thread.
int niceOf(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Lowest: return 10;
        case ThreadPriority::BelowNormal: return 5;
        case ThreadPriority::Normal: return 0;
        case ThreadPriority::AboveNormal: return -5;
        case ThreadPriority::Highest: return -10;
    }
    return 0;
}

bool setNice(int tid, ThreadPriority priority) {
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceOf(priority)) == 0;
}

}  // namespace

int currentThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

// Who 0 is the calling thread itself, without asking for its id.
bool setCurrentThreadPriority(ThreadPriority priority) { return setpriority(PRIO_PROCESS, 0, niceOf(priority)) == 0; }

Thread::~Thread() { join(); }

bool Thread::start(std::function<void()> body) {
    if (m_thread.joinable() || !body)
        return false;
    m_done = std::make_unique<Event>(true);
    m_started = std::make_unique<Event>(true);
    if (!m_done->valid() || !m_started->valid())
        return false;
    m_tid = 0;
    Event* done = m_done.get();
    Event* started = m_started.get();
    std::atomic<int>* tid = &m_tid;
    try {
        m_thread = std::thread([body = std::move(body), done, started, tid]() {
            *tid = currentThreadId();
            started->set();
            body();
            done->set();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool Thread::wait(uint32_t timeoutMs) {
    if (!m_thread.joinable())
        return true;
    return m_done->wait(timeoutMs);
}

void Thread::join() {
    if (m_thread.joinable())
        m_thread.join();
}

bool Thread::running() const { return m_thread.joinable() && !m_done->tryConsume(); }

bool Thread::setPriority(ThreadPriority priority) {
    // A finished thread's id may already belong to another thread.
    if (!m_thread.joinable() || !m_started->wait() || m_done->tryConsume())
        return false;
    return setNice(m_tid, priority);
}

}  // namespace platform
