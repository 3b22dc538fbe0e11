/*
 * Carries events from any thread to the handlers that subscribed to them. PostEvent fills one
 * queue while Update empties the other, swapping the two until both are empty; SendEvent skips the
 * queues and dispatches at once. Both ways end in Dispatch, which offers the event to the listed
 * handlers, then applies the built-in system actions, then calls the one subscriber of the exact
 * pair. m_lock guards queues and subscriptions and stays held while handlers run, so it must be
 * recursive for them to post or unsubscribe from inside a call.
 */
#include "engine/core/ekLogicTask.h"

#include "base/ekLock.h"
#include "base/ekReport.h"

ekLogicTask::ekLogicTask() : m_pPostQueue(&m_Queues[0]), m_pDispatchQueue(&m_Queues[1]) {}

ekLogicTask::~ekLogicTask() {
    {
        // The inner scope gives the lock back before the engine is released.
        CriticalSectionLock lock(m_lock);
        DropAll();
    }
    if (m_pEngine)
        m_pEngine->Release();
}

void ekLogicTask::Init(IEngine* engine) {
    if (!engine)
        return;
    // Referenced before the old engine is released, so that passing the same engine twice is
    // harmless.
    engine->AddRef();
    if (m_pEngine)
        m_pEngine->Release();
    m_pEngine = engine;
}

void ekLogicTask::PostEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags, IEventHandle* target) {
    CriticalSectionLock lock(m_lock);
    // No reference is taken on the target: Dispatch only compares the pointer with the listed
    // handlers and never calls through it.
    m_pPostQueue->push_back(ekEvent{eventClass, code, param, flags, target});
}

void ekLogicTask::Update(int) {
    if (!m_pEngine)
        return;
    // Input is polled outside the lock: a worker's post need not wait for it.
    if (IInput* input = m_pEngine->GetInput()) {
        input->Update();
        // Zero means no event. At most one key and one mouse event are taken from the input per
        // turn.
        const uint32_t key = input->GetKeyEvent();
        if (key != 0)
            PostEvent(kEventKeyboard, key, static_cast<intptr_t>(static_cast<int32_t>(key)), ekInputModifiers(input),
                      nullptr);
        const uint32_t mouse = input->GetMouseEvent();
        if (mouse != 0) {
            int x = 0, y = 0;
            input->GetCursorPos(&x, &y);
            // The cursor is packed into one value, x in the low 16 bits and y above them: (100,
            // 50) becomes 50 * 65536 + 100 = 3276900.
            const int32_t where = static_cast<int32_t>(static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16));
            PostEvent(kEventMouse, mouse, where, ekInputModifiers(input), nullptr);
        }
    }

    CriticalSectionLock lock(m_lock);
    std::swap(m_pPostQueue, m_pDispatchQueue);
    // What handlers post while a batch runs lands in the other queue and is dispatched in this
    // same call. If handling A posts B, the next swap brings B up, and the loop ends once a swap
    // yields an empty queue.
    while (!m_pDispatchQueue->empty()) {
        // Indexed with a fresh size check: a handler may empty the queues.
        std::deque<ekEvent>* batch = m_pDispatchQueue;
        for (size_t i = 0; i < batch->size(); ++i) {
            // A copy, because RemoveAllEvents called from a handler clears the deque that holds
            // the original.
            const ekEvent event = (*batch)[i];
            Dispatch(event, true);
        }
        batch->clear();
        std::swap(m_pPostQueue, m_pDispatchQueue);
    }
}

int ekLogicTask::SendEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags, IEventHandle* target) {
    CriticalSectionLock lock(m_lock);
    // Runs on the caller's thread, ahead of anything still queued, and hands back the subscriber's
    // answer.
    return Dispatch(ekEvent{eventClass, code, param, flags, target}, false);
}

bool ekLogicTask::IsListed(IEventHandle* handler) const {
    for (const auto& entry : m_Handlers)
        if (entry.first == handler)
            return true;
    return false;
}

int ekLogicTask::Dispatch(const ekEvent& event, bool requireInput) {
    // Handlers may subscribe and unsubscribe (themselves or others) while
    // they run: walk a snapshot, holding each handler alive, and skip those
    // that left the list meanwhile.
    std::vector<IEventHandle*> snapshot;
    snapshot.reserve(m_Handlers.size());
    for (const auto& entry : m_Handlers) {
        entry.first->AddRef();
        snapshot.push_back(entry.first);
    }
    bool consumed = false;
    for (IEventHandle* handler : snapshot) {
        // Listed handlers are offered every event, not just the pairs they subscribed to; a target
        // narrows this to one of them.
        if (event.target && event.target != handler)
            continue;
        if (!IsListed(handler))
            continue;
        // An answer of 1 consumes the event: later handlers, the system actions and the subscriber
        // do not see it.
        if (handler->OnEvent(event.eventClass, event.code, event.param, event.flags) == 1) {
            consumed = true;
            break;
        }
    }
    for (IEventHandle* handler : snapshot)
        handler->Release();
    if (consumed)
        return 0;

    if (event.eventClass == kEventSystem) {
        if (event.code == kSystemQuit)
            m_bQuit = 1;
        else if (event.code == kSystemToggleFullScreen)
            ToggleFullScreen(requireInput);
    }

    // Looked up only now, so a subscription dropped by one of the handlers above is not called any
    // more.
    auto it = m_Subscriptions.find(Key(event.eventClass, event.code));
    if (it == m_Subscriptions.end())
        return 0;
    IEventHandle* handler = it->second.handler;
    handler->AddRef();  // it may unsubscribe itself inside the call
    // The event lives only as long as this dispatch; a subscriber that needs it later has to copy
    // it.
    const int result = handler->OnSubscribedEvent(&event);
    handler->Release();
    return result;
}

void ekLogicTask::ToggleFullScreen(bool requireInput) {
    if (!m_pEngine)
        return;
    IInput* input = m_pEngine->GetInput();
    // A queued toggle without input is dropped silently, while one sent directly goes on to the
    // report below.
    if (requireInput && !input)
        return;
    IVideo* video = m_pEngine->GetVideo();
    // Without both devices there is no window to compare: a failed toggle.
    if (video && input && video->GetHwnd() == input->GetHwnd()) {
        video->SetWindowed(video->IsWindowed() ? 0 : 1);
        return;
    }
    ekReport(100, "ekTaskMgr::Update(): Switch Screen mode failed! video window must be top window!");
}

int ekLogicTask::AddEvent(uint32_t eventClass, uint32_t code, IEventHandle* handler) {
    if (!handler)
        return 0;
    CriticalSectionLock lock(m_lock);
    const Key key(eventClass, code);
    // A second subscription to the same pair is refused even when it comes from the same handler.
    if (m_Subscriptions.count(key))
        return 0;  // the first subscriber keeps the pair
    handler->AddRef();
    handler->m_pLogicTask = this;
    // Each pair holds one reference, while the list entry holds none and counts pairs: a handler
    // with three pairs has three references and a count of 3, and leaves the list with the last
    // pair.
    m_Subscriptions.emplace(key, Subscription{1, handler});
    for (auto& entry : m_Handlers) {
        if (entry.first == handler) {
            ++entry.second;
            return 1;
        }
    }
    m_Handlers.emplace_back(handler, 1);
    return 1;
}

int ekLogicTask::AddEventRange(uint32_t eventClass, uint32_t first, uint32_t last, IEventHandle* handler) {
    if (!handler)
        return 0;
    if (first > last)
        return 1;
    for (uint32_t code = first;; ++code) {
        AddEvent(eventClass, code, handler);
        if (code == last)
            break;  // also ends a range that reaches 0xFFFFFFFF
    }
    // The answer is 1 even if some codes in the range already had a subscriber and were skipped.
    return 1;
}

int ekLogicTask::RemoveEvent(uint32_t eventClass, uint32_t code, IEventHandle* handler) {
    CriticalSectionLock lock(m_lock);
    auto it = m_Subscriptions.find(Key(eventClass, code));
    if (it == m_Subscriptions.end())
        return 0;
    // A null handler removes the pair whoever owns it; otherwise only the owner's own pair goes.
    if (handler && handler != it->second.handler)
        return 0;
    IEventHandle* owner = it->second.handler;
    const int count = --it->second.count;
    if (count <= 0) {
        m_Subscriptions.erase(it);
        for (auto entry = m_Handlers.begin(); entry != m_Handlers.end(); ++entry) {
            if (entry->first == owner) {
                if (--entry->second <= 0)
                    m_Handlers.erase(entry);
                break;
            }
        }
    }
    // Last: the release may destroy the handler, which may call back here.
    owner->Release();
    return 1;
}

int ekLogicTask::RemoveEventRange(uint32_t eventClass, uint32_t first, uint32_t last, IEventHandle* handler) {
    if (first > last)
        return 1;
    for (uint32_t code = first;; ++code) {
        RemoveEvent(eventClass, code, handler);
        if (code == last)
            break;
    }
    return 1;
}

void ekLogicTask::RemoveAllEvents() {
    // Called from inside a dispatch, this ends it early: the remaining handlers are no longer
    // listed and the batch is empty.
    CriticalSectionLock lock(m_lock);
    DropAll();
}

// Takes no lock itself, so the caller must hold m_lock. Events still queued are discarded
// undelivered.
void ekLogicTask::DropAll() {
    // Take everything out first: a handler's destructor may call back.
    std::map<Key, Subscription> subscriptions;
    subscriptions.swap(m_Subscriptions);
    m_Handlers.clear();
    m_Queues[0].clear();
    m_Queues[1].clear();
    for (auto& entry : subscriptions)
        entry.second.handler->Release();
}
