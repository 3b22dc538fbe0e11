// The engine's event manager: a double-buffered event queue posted from any
// thread and dispatched once per turn, and the (class, code) subscriptions.
#pragma once
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "base/ekObjectImpl.h"
#include "engine/core/IEngine.h"
#include "engine/core/ILogicTask.h"
#include "platform/Lock.h"

class ekLogicTask final : public ekObjectImpl<ekLogicTask, ILogicTask> {
public:
    static constexpr const char* kInterfaceName = "ILogicTask";
    static constexpr int kVersion = 1;

    ekLogicTask();

    void Init(IEngine* engine) override;
    void Update(int time) override;
    int IsQuit() override { return m_bQuit; }
    void PostEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags, IEventHandle* target) override;
    int SendEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags, IEventHandle* target) override;
    int AddEventRange(uint32_t eventClass, uint32_t first, uint32_t last, IEventHandle* handler) override;
    int AddEvent(uint32_t eventClass, uint32_t code, IEventHandle* handler) override;
    int RemoveEventRange(uint32_t eventClass, uint32_t first, uint32_t last, IEventHandle* handler) override;
    int RemoveEvent(uint32_t eventClass, uint32_t code, IEventHandle* handler) override;
    void RemoveAllEvents() override;

private:
    friend class ekObjectImpl<ekLogicTask, ILogicTask>;
    ~ekLogicTask();

    struct Subscription {
        int count;
        IEventHandle* handler;  // one reference
    };
    using Key = std::pair<uint32_t, uint32_t>;

    // The three dispatch steps; returns 0 when consumed or unsubscribed,
    // else the subscriber's answer. requireInput: the toggle needs input.
    int Dispatch(const ekEvent& event, bool requireInput);
    void ToggleFullScreen(bool requireInput);
    bool IsListed(IEventHandle* handler) const;
    void DropAll();

    int m_bQuit = 0;
    IEngine* m_pEngine = nullptr;
    std::deque<ekEvent> m_Queues[2];
    std::deque<ekEvent>* m_pPostQueue;
    std::deque<ekEvent>* m_pDispatchQueue;
    // In the order of each handler's first subscription; no references.
    std::vector<std::pair<IEventHandle*, int>> m_Handlers;
    std::map<Key, Subscription> m_Subscriptions;
    platform::RecursiveLock m_lock;
};
