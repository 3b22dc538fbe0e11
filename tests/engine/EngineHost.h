// A test host for the engine: a registry that records what is published
// (forwarding to a real one), a "config.ini" naming the device plug-ins,
// and a clock that only moves when told to (or when the loop sleeps).
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/ekClock.h"
#include "base/ekRegistry.h"
#include "tests/support/ManualTime.h"
#include "tests/support/TempDir.h"

namespace ektest {

class RecordingRegistry final : public IICF {
public:
    // Wraps this module's registry (made when there is none) and takes its place.
    RecordingRegistry() {
        ekCreateRegistry();
        m_pReal = ekGetRegistry();
        ekSetRegistry(this);
    }
    int AddRef() override { return ++m_nRef; }
    int Release() override {
        // The engine's shut-down releases "the registry": the real one goes.
        const int n = --m_nRef;
        if (n == 0 && m_pReal) {
            IICF* real = m_pReal;
            m_pReal = nullptr;
            real->Release();
            released = true;
        }
        return n;
    }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int id, int version) override { return m_pReal->QueryInterface(id, version); }
    int GetInterfaceID(const char* name) override { return ekHashName(name); }
    IEngineObject* CreateObject(const char* c, const char* i, int v) override {
        if (i && refused.count(i))
            return nullptr;
        return m_pReal ? m_pReal->CreateObject(c, i, v) : nullptr;
    }
    void RegisterClass(const PluginClassEntry* row) override {
        if (m_pReal)
            m_pReal->RegisterClass(row);
    }
    int RegisterObject(IEngineObject* object, const char* name) override {
        published.push_back(name);
        return m_pReal ? m_pReal->RegisterObject(object, name) : 0;
    }
    IEngineObject* QueryObject(int id, int version) override {
        return m_pReal ? m_pReal->QueryObject(id, version) : nullptr;
    }
    IEngineObject* GetObject(const char* name) override {
        if (name && hidden.count(name))
            return nullptr;
        return m_pReal ? m_pReal->GetObject(name) : nullptr;
    }

    // Ends the real registry when the engine did not.
    void Drop() {
        if (ekGetRegistry() == this)
            ekSetRegistry(nullptr);
        if (m_pReal) {
            m_pReal->Release();
            m_pReal = nullptr;
        }
    }

    std::vector<std::string> published;
    bool released = false;
    // Interfaces CreateObject refuses, and published names GetObject hides.
    std::set<std::string> refused;
    std::set<std::string> hidden;

private:
    IICF* m_pReal = nullptr;
    int m_nRef = 1;
};

// The three device plug-ins of the program folder, and a screen size.
inline std::string DeviceConfig(int width = 64, int height = 48) {
    return "videodriver = screenix.dll\r\naudiodriver = cinevox.dll\r\ninputdriver = keystrel.dll\r\n"
           "[screen]\r\nwidth = " +
           std::to_string(width) + "\r\nheight = " + std::to_string(height) + "\r\nbpp = 16\r\nfullscreen = 0\r\n";
}

}  // namespace ektest
