// The process-wide registry ("IICF") and its published-object list
// ("IObjRegistry"). Main thread only: no locks, plain reference counts.
#include "base/ekRegistry.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/ekObjectImpl.h"

namespace {

IICF* g_pRegistry = nullptr;

// Names compare exactly; a null name only matches another null name, so a
// stray null never reaches strcmp.
bool SameName(const char* a, const char* b) {
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

class ekObjRegistry final : public ekObjectImpl<ekObjRegistry, IObjRegistry> {
public:
    static constexpr const char* kInterfaceName = "IObjRegistry";
    static constexpr int kVersion = 1;

    ~ekObjRegistry() { Clear(); }

    void Clear() override {
        // Releasing may run destructors that look the list up again: take
        // the entries out first.
        std::vector<Entry> entries;
        entries.swap(m_entries);
        for (auto& e : entries)
            if (e.object)
                e.object->Release();
    }

    int Add(const char* name, IEngineObject* object) override {
        if (Find(name))
            return 1;  // the first object published under a name stays
        if (object)
            object->AddRef();
        m_entries.push_back({object, name});
        return 1;
    }

    IEngineObject* Query(int id, int version) override {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            IEngineObject* object = m_entries[i].object;
            if (!object)
                continue;
            if (IEngineObject* answer = object->QueryInterface(id, version)) {
                answer->Release();  // borrowed: the list keeps its reference
                return answer;
            }
        }
        return nullptr;
    }

    IEngineObject* Find(const char* name) override {
        for (const auto& e : m_entries)
            if (SameName(e.name, name))
                return e.object;
        return nullptr;
    }

private:
    struct Entry {
        IEngineObject* object;
        const char* name;  // the publisher's pointer (a literal), not copied
    };
    std::vector<Entry> m_entries;
};

class ekRegistry final : public ekObjectImpl<ekRegistry, IICF> {
public:
    static constexpr const char* kInterfaceName = "IICF";
    static constexpr int kVersion = 1;

    ekRegistry() : m_pObjects(new ekObjRegistry) { g_pRegistry = this; }

    ~ekRegistry() {
        if (g_pRegistry == this)
            g_pRegistry = nullptr;
        m_classes.clear();
        m_pObjects->Release();
        m_names.clear();
    }

    int GetInterfaceID(const char* name) override {
        if (!name)
            return ekHashName(name);
        for (const auto& n : m_names)
            if (n.first == name)
                return n.second;
        // The id is always the hash; the table only spares recomputing it.
        const int id = ekHashName(name);
        m_names.emplace_back(name, id);
        return id;
    }

    IEngineObject* CreateObject(const char* className, const char* interfaceName, int version) override {
        if (!className || !interfaceName)
            return nullptr;
        const PluginClassEntry* row = nullptr;
        for (const auto& c : m_classes)
            if (SameName(c.className, className)) {
                row = &c;
                break;
            }
        if (!row || !row->factory)
            return nullptr;
        IEngineObject* object = row->factory(0);
        if (!object)
            return nullptr;
        IEngineObject* result = object->QueryInterface(GetInterfaceID(interfaceName), version);
        object->Release();  // the creation reference, whatever the answer
        return result;
    }

    void RegisterClass(const PluginClassEntry* row) override {
        if (!row)
            return;
        for (auto it = m_classes.begin(); it != m_classes.end(); ++it)
            if (SameName(it->className, row->className)) {
                m_classes.erase(it);
                break;
            }
        m_classes.push_back(*row);
    }

    int RegisterObject(IEngineObject* object, const char* name) override { return m_pObjects->Add(name, object); }

    IEngineObject* QueryObject(int id, int version) override {
        IEngineObject* object = m_pObjects->Query(id, version);
        if (object)
            object->AddRef();
        return object;
    }

    IEngineObject* GetObject(const char* name) override {
        IEngineObject* object = m_pObjects->Find(name);
        if (object)
            object->AddRef();
        return object;
    }

private:
    std::vector<std::pair<std::string, int>> m_names;  // in first-asked order
    std::vector<PluginClassEntry> m_classes;           // in registration order
    ekObjRegistry* m_pObjects;
};

}  // namespace

IICF* ekGetRegistry() { return g_pRegistry; }

void ekSetRegistry(IICF* registry) { g_pRegistry = registry; }

void ekCreateRegistry() {
    if (!g_pRegistry)
        new ekRegistry;  // stores itself in the global
}

int ekInterfaceId(const char* name) {
    IICF* registry = g_pRegistry;
    return registry ? registry->GetInterfaceID(name) : -1;
}
