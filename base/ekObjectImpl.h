// The shared implementation of the object protocol: a reference count
// starting at 1, and QueryInterface answering exactly one interface name
// and version, its id cached per class. The count is atomic: services such
// as the task manager are held by worker threads (the map loader posts
// through it) as well as by the main thread.
#pragma once
#include <atomic>

#include "base/ekRegistry.h"

// Derived must declare: static constexpr const char* kInterfaceName, and
// static constexpr int kVersion.
template <class Derived, class Interface>
class ekObjectImpl : public Interface {
public:
    int AddRef() override { return m_nRef.fetch_add(1, std::memory_order_relaxed) + 1; }
    int Release() override {
        const int n = m_nRef.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (n <= 0)
            delete static_cast<Derived*>(this);
        return n;
    }
    int GetRefCount() override { return m_nRef.load(std::memory_order_relaxed); }
    int GetVersion() override { return Derived::kVersion; }
    IEngineObject* QueryInterface(int id, int version) override {
        this->AddRef();
        static std::atomic<int> s_id{-1};
        int known = s_id.load(std::memory_order_relaxed);
        if (known == -1) {
            known = ekInterfaceId(Derived::kInterfaceName);
            s_id.store(known, std::memory_order_relaxed);
        }
        if (known != -1 && id == known && version == Derived::kVersion)
            return this;
        this->Release();
        return nullptr;
    }

protected:
    ekObjectImpl() = default;
    ~ekObjectImpl() = default;
    ekObjectImpl(const ekObjectImpl&) = delete;
    ekObjectImpl& operator=(const ekObjectImpl&) = delete;

private:
    std::atomic<int> m_nRef{1};
};

// Queries an interface by name through the registry; the caller releases.
template <class T>
T* ekQuery(IEngineObject* object, const char* interfaceName, int version) {
    if (!object)
        return nullptr;
    return static_cast<T*>(object->QueryInterface(ekInterfaceId(interfaceName), version));
}
