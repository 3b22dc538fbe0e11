// The shared implementation of the object protocol: a plain (non-atomic)
// reference count starting at 1, and QueryInterface answering exactly one
// interface name and version, its id cached per class.
#pragma once
#include "base/ekRegistry.h"

// Derived must declare: static constexpr const char* kInterfaceName, and
// static constexpr int kVersion.
template <class Derived, class Interface>
class ekObjectImpl : public Interface {
public:
    int AddRef() override { return ++m_nRef; }
    int Release() override {
        int n = --m_nRef;
        if (n <= 0)
            delete static_cast<Derived*>(this);
        return n;
    }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return Derived::kVersion; }
    IEngineObject* QueryInterface(int id, int version) override {
        this->AddRef();
        static int s_id = -1;
        if (s_id == -1)
            s_id = ekInterfaceId(Derived::kInterfaceName);
        if (s_id != -1 && id == s_id && version == Derived::kVersion)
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
    int m_nRef = 1;
};

// Queries an interface by name through the registry; the caller releases.
template <class T>
T* ekQuery(IEngineObject* object, const char* interfaceName, int version) {
    if (!object)
        return nullptr;
    return static_cast<T*>(object->QueryInterface(ekInterfaceId(interfaceName), version));
}
