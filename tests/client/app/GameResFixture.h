// A client folder for the resources object: the sample folder's files
// loose in a temporary folder that is the current directory, a registry
// of its own with a font and a task manager that pumps and can answer a
// quit, and image caches that note every Init they get.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ekRegistry.h"
#include "client/app/clGameRes.h"
#include "client/world/GameCursor.h"
#include "engine/core/ITaskMgr.h"
#include "engine/image/ekMGFFImageSource.h"
#include "tests/engine/EngineFakes.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/RecordingFont.h"
#include "tests/support/window/FakeWindow.h"
#include "tools/devices/QuietTaskMgr.h"
#include "tools/samplefolder/SampleFolder.h"

namespace gamerestest {

// The registry the client sees: forwards to a real one, except for the
// names it is told to hide.
class HidingRegistry final : public IICF {
public:
    explicit HidingRegistry(IICF* real) : m_pReal(real) {}
    int AddRef() override { return ++m_nRef; }
    int Release() override { return --m_nRef; }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int id, int version) override { return m_pReal->QueryInterface(id, version); }
    int GetInterfaceID(const char* name) override { return m_pReal->GetInterfaceID(name); }
    IEngineObject* CreateObject(const char* c, const char* i, int v) override { return m_pReal->CreateObject(c, i, v); }
    void RegisterClass(const PluginClassEntry* row) override { m_pReal->RegisterClass(row); }
    int RegisterObject(IEngineObject* object, const char* name) override { return m_pReal->RegisterObject(object, name); }
    IEngineObject* QueryObject(int id, int version) override { return m_pReal->QueryObject(id, version); }
    IEngineObject* GetObject(const char* name) override {
        return hidden.count(name) ? nullptr : m_pReal->GetObject(name);
    }

    std::set<std::string> hidden;

private:
    IICF* m_pReal;
    int m_nRef = 1;
};

// Pumps nothing; pump number quitAt answers a quit, and onPump runs at
// every pump.
class PumpingTaskMgr final : public ektest::Counted<devices::QuietTaskMgr> {
public:
    PumpingTaskMgr() { mainWnd = &window; }
    int PumpMessages() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
        return pumps == quitAt ? 0 : 1;
    }

    int pumps = 0;
    int quitAt = -1;
    std::function<void(int)> onPump;
    platform::FakeWindow window;
};

// An MGFF cache that notes "<name> <bytes> <handles>" at every Init.
class NotingImages final : public ekImageSource {
public:
    NotingImages(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_pLog(log) {}
    int Init(uint32_t poolBytes, int handleCount) override {
        m_pLog->push_back(m_name + " " + std::to_string(poolBytes) + " " + std::to_string(handleCount));
        return m_images.Init(poolBytes, handleCount);
    }
    void Reset() override { m_images.Reset(); }
    int Open(const char* path, const ekRecolorKey* key, int mode) override { return m_images.Open(path, key, mode); }
    int Close(int handle) override { return m_images.Close(handle); }
    int GetFrameCount(int handle) override { return m_images.GetFrameCount(handle); }
    void SetFrame(int handle, int index) override { m_images.SetFrame(handle, index); }
    const ekImageFrame* GetCurrentFrame(int handle) override { return m_images.GetCurrentFrame(handle); }

private:
    std::string m_name;
    std::vector<std::string>* m_pLog;
    ekMGFFImageSource m_images;
};

class GameResTest : public ::testing::Test {
protected:
    // The client's files, loose by default.
    virtual void WriteFolder() { ASSERT_TRUE(samplefolder::WriteLooseFiles(dir.path())); }

    void SetUp() override {
        WriteFolder();
        ASSERT_EQ(nullptr, ekGetRegistry());
        ekCreateRegistry();
        m_pReal = ekGetRegistry();
        registry = std::make_unique<HidingRegistry>(m_pReal);
        ekSetRegistry(registry.get());
        registry->RegisterObject(&font, "IWinFont");
        registry->RegisterObject(&taskMgr, "ITaskMgr");
    }
    void TearDown() override {
        res.reset();
        ekSetRegistry(m_pReal);
        m_pReal->Release();
        ekSetRegistry(nullptr);
    }

    clGameRes& Res() {
        if (!res) {
            clGameResImages images;
            images.units = std::make_unique<NotingImages>("units", &inits);
            images.models[0] = std::make_unique<NotingImages>("model0", &inits);
            images.models[1] = std::make_unique<NotingImages>("model1", &inits);
            images.magic = std::make_unique<NotingImages>("magic", &inits);
            res = std::make_unique<clGameRes>(std::move(images));
        }
        return *res;
    }
    void Remove(const std::string& relative) { ASSERT_TRUE(std::filesystem::remove(dir.file(relative))); }

    ektest::TempDir dir{true};
    ektest::ReportCapture log;
    ektest::RecordingFont font;
    PumpingTaskMgr taskMgr;
    std::unique_ptr<HidingRegistry> registry;
    std::vector<std::string> inits;
    std::unique_ptr<clGameRes> res;

private:
    IICF* m_pReal = nullptr;
};

}  // namespace gamerestest
