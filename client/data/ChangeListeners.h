// How dialogs learn of changes in the bag and its amounts, and the
// registries that keep them: ordered by the listener's address, each with
// a flag saying whether the registry deletes it. A listener may change the
// registry while it is being notified.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class IChangeListener {
public:
    // Something in the bag or the equipment changed.
    virtual void OnChanged() = 0;
    // The bag was rebuilt after a scene change.
    virtual void OnChanged2() = 0;
    virtual ~IChangeListener() = default;
};

class IValueListener {
public:
    virtual void OnValueChanged(int32_t value) = 0;
    virtual ~IValueListener() = default;
};

template <class Listener>
class ListenerRegistry {
public:
    ListenerRegistry() = default;
    ~ListenerRegistry() { Clear(); }

    // A listener already present keeps its first flag.
    void Register(Listener* listener, int owned) {
        if (!listener)
            return;
        m_Listeners.emplace(listener, owned);
        // Given back before the round that was to delete it ended.
        m_Doomed.erase(std::remove(m_Doomed.begin(), m_Doomed.end(), listener), m_Doomed.end());
    }
    void Unregister(Listener* listener) {
        auto it = m_Listeners.find(listener);
        if (it == m_Listeners.end())
            return;
        const int owned = it->second;
        m_Listeners.erase(it);
        if (owned)
            Dispose(listener);
    }
    // Deletes every owned listener.
    void Clear() {
        std::map<Listener*, int> listeners;
        listeners.swap(m_Listeners);
        for (auto& entry : listeners)
            if (entry.second)
                Dispose(entry.first);
    }
    // Calls call(listener) for each listener registered when the round
    // began that is still registered when its turn comes, so a listener may
    // remove itself or another, or register one (called from the next
    // round on). Owned listeners removed meanwhile are deleted when the
    // outermost round ends.
    template <class Call>
    void Notify(Call call) const {
        std::vector<Listener*> round;
        round.reserve(m_Listeners.size());
        for (const auto& entry : m_Listeners)
            round.push_back(entry.first);
        Round guard(*this);
        for (Listener* listener : round)
            if (m_Listeners.count(listener))
                call(listener);
    }
    size_t Size() const { return m_Listeners.size(); }

    ListenerRegistry(const ListenerRegistry&) = delete;
    ListenerRegistry& operator=(const ListenerRegistry&) = delete;

private:
    struct Round {
        explicit Round(const ListenerRegistry& r) : registry(r) { ++registry.m_nRounds; }
        ~Round() {
            if (--registry.m_nRounds == 0) {
                std::vector<Listener*> doomed;
                doomed.swap(registry.m_Doomed);
                for (Listener* listener : doomed)
                    delete listener;
            }
        }
        const ListenerRegistry& registry;
    };

    void Dispose(Listener* listener) {
        if (m_nRounds)
            m_Doomed.push_back(listener);
        else
            delete listener;
    }

    std::map<Listener*, int> m_Listeners;
    // Rounds of Notify running, and the owned listeners they left to delete.
    mutable int m_nRounds = 0;
    mutable std::vector<Listener*> m_Doomed;
};
