// How dialogs learn of changes in the bag and its amounts, and the
// registries that keep them: ordered by the listener's address, each with
// a flag saying whether the registry deletes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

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
        if (listener)
            m_Listeners.emplace(listener, owned);
    }
    void Unregister(Listener* listener) {
        auto it = m_Listeners.find(listener);
        if (it == m_Listeners.end())
            return;
        if (it->second)
            delete it->first;
        m_Listeners.erase(it);
    }
    // Deletes every owned listener.
    void Clear() {
        for (auto& entry : m_Listeners)
            if (entry.second)
                delete entry.first;
        m_Listeners.clear();
    }
    template <class Call>
    void Notify(Call call) const {
        for (const auto& entry : m_Listeners) call(entry.first);
    }
    size_t Size() const { return m_Listeners.size(); }

    ListenerRegistry(const ListenerRegistry&) = delete;
    ListenerRegistry& operator=(const ListenerRegistry&) = delete;

private:
    std::map<Listener*, int> m_Listeners;
};
