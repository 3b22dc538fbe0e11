// A task manager whose event manager only records what is posted to it, for
// the scene and dialog tests that look at the events a component posts
// without running the engine.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/core/ITaskMgr.h"
#include "tests/engine/EngineFakes.h"
#include "tools/devices/QuietTaskMgr.h"

namespace shelltest {

class RecordingLogic final : public ektest::Counted<ILogicTask> {
public:
    void Init(IEngine*) override {}
    void Update(int) override {}
    int IsQuit() override { return 0; }
    // Safe from any thread, as the real one.
    void PostEvent(uint32_t c, uint32_t code, intptr_t param, int flags, IEventHandle* target) override {
        std::lock_guard<std::mutex> guard(m_lock);
        posted.push_back(ekEvent{c, code, param, flags, target});
        m_posted.notify_all();
    }
    // For posts from another thread: waits up to timeoutMs until at least
    // n events were posted; a copy of them.
    std::vector<ekEvent> WaitForPosts(size_t n, int timeoutMs) {
        std::unique_lock<std::mutex> guard(m_lock);
        m_posted.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return posted.size() >= n; });
        return posted;
    }
    int SendEvent(uint32_t c, uint32_t code, intptr_t param, int flags, IEventHandle* target) override {
        PostEvent(c, code, param, flags, target);
        return 0;
    }
    int AddEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int AddEvent(uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int RemoveEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int RemoveEvent(uint32_t, uint32_t, IEventHandle*) override { return 1; }
    void RemoveAllEvents() override {}

    // (class, code) of what was posted, in order.
    std::vector<std::pair<uint32_t, uint32_t>> Codes() const {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const ekEvent& e : posted)
            out.push_back({e.eventClass, e.code});
        return out;
    }

    std::vector<ekEvent> posted;

private:
    std::mutex m_lock;
    std::condition_variable m_posted;
};

class FakeTaskMgr final : public ektest::Counted<devices::QuietTaskMgr> {
public:
    FakeTaskMgr() { events = &logic; }

    RecordingLogic logic;
};

}  // namespace shelltest
