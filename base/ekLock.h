// The scoped guard over a re-entrant lock used by the event manager, the
// archive reader and the image cache.
#pragma once
#include "platform/Lock.h"

class CriticalSectionLock {
public:
    explicit CriticalSectionLock(platform::RecursiveLock& lock, bool lockNow = true)
        : m_lock(lock) {
        if (lockNow)
            Lock();
    }
    ~CriticalSectionLock() { Unlock(); }
    void Lock() {
        if (!m_bHeld) {
            m_lock.lock();
            m_bHeld = true;
        }
    }
    void Unlock() {
        if (m_bHeld) {
            m_bHeld = false;
            m_lock.unlock();
        }
    }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    platform::RecursiveLock& m_lock;
    bool m_bHeld = false;
};
