// Hand-made engine parts for the event manager and frame task tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/IEngine.h"
#include "engine/core/ITaskMgr.h"
#include "engine/core/ekSysConfig.h"
#include "tools/devices/Counted.h"

namespace ektest {

// Supplies the fakes with the calls that ForwardingConfig writes out itself, such as AddRef and
// Release.
template <class Interface>
using Counted = devices::Counted<Interface>;

// A 4 x 2 screen of 16-bit pixels held in memory. Clear, Lock and both present calls add an entry
// to the log, so a test can check their order; fields such as failLock and frameKept set what the
// calls answer.
class FakeVideo final : public Counted<IVideo> {
public:
    int Init(platform::Window*, int, int, int) override { return 1; }
    int UpdateScreenRect() override { return 1; }
    int Clear(int colour) override {
        log.push_back("clear");
        for (auto& p : pixels)
            p = static_cast<uint16_t>(colour);
        return 1;
    }
    void SetBrightness(int) override {}
    int GetBrightness() override { return 100; }
    platform::Window* GetHwnd() override { return window; }
    int IsWindowed() override { return windowed; }
    void SetWindowed(int flag) override { windowed = flag; }
    int SetSize(int, int) override { return 1; }
    void GetSize(int* w, int* h) override { *w = 4, *h = 2; }
    int SetBitDepth(int) override { return 1; }
    int GetBitDepth() override { return 16; }
    ekPixelFormat* GetPixelFormat(ekPixelFormat*) override { return nullptr; }
    int GetPitch() override { return 8; }
    // Logged before the failure check, so a refused lock shows in the log too. The buffer returned
    // belongs to the fake and is the same one at every successful call.
    ekPixelBuffer* Lock() override {
        log.push_back("lock");
        if (failLock)
            return nullptr;
        rows[0] = pixels;
        // Row 1 starts at element 4, so rows[1][2] is pixels[6]; the pitch of 8 is 4 pixels of 2
        // bytes.
        rows[1] = pixels + 4;
        buffer.width = 4;
        buffer.height = 2;
        buffer.pitch = 8;
        buffer.rows = rows;
        return &buffer;
    }
    int Present() override {
        log.push_back("present");
        return 1;
    }
    int IsFrameKept() override { return frameKept; }
    int PresentUnchanged() override {
        log.push_back("present unchanged");
        return 1;
    }

    platform::Window* window = nullptr;
    int windowed = 1;
    bool failLock = false;
    int frameKept = 1;
    uint16_t pixels[8] = {};
    uint16_t* rows[2] = {};
    ekPixelBuffer buffer = {};
    std::vector<std::string> log;
};

// Hands out the video and input pointers a test puts in, without adding a reference, so the test
// must keep both alive while the engine is used. The other getters answer null.
class FakeEngine final : public Counted<IEngine> {
public:
    int Init(const char*) override { return 1; }
    int Reserved() override { return 0; }
    IClockTimer* GetClockTimer() override { return nullptr; }
    IVideo* GetVideo() override { return video; }
    IInput* GetInput() override { return input; }
    IAudio* GetAudio() override { return nullptr; }
    ISysConfig* GetConfig() override { return nullptr; }
    IDebugReport* GetReport() override { return nullptr; }
    IVideo* video = nullptr;
    IInput* input = nullptr;
};

// A configuration that hands every call to a real one; tests override the
// calls they change. It deletes itself at its last release.
class ForwardingConfig : public ISysConfig {
public:
    int AddRef() override { return ++m_nRef; }
    int Release() override {
        const int n = --m_nRef;
        // Runs after the count has dropped but before anything is destroyed, so an override told 0
        // can still use the object and the inner configuration.
        OnRelease(n);
        if (n == 0) {
            m_pInner->Release();
            delete this;
        }
        // n is a local copy, since the members are gone after delete this.
        return n;
    }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    int Open(const char* path, int writable) override { return m_pInner->Open(path, writable); }
    void Close() override { m_pInner->Close(); }
    int Load() override { return m_pInner->Load(); }
    int Save() override { return m_pInner->Save(); }
    int SaveAs(const char* path) override { return m_pInner->SaveAs(path); }
    int GetString(const char* s, const char* k, char* b, int n) override { return m_pInner->GetString(s, k, b, n); }
    void* GetValue(const char* s, const char* k, int t) override { return m_pInner->GetValue(s, k, t); }
    int SetString(const char* s, const char* k, const char* t) override { return m_pInner->SetString(s, k, t); }
    int SetValue(const char* s, const char* k, const void* v, int t) override {
        return m_pInner->SetValue(s, k, v, t);
    }

protected:
    // Protected, so outside code cannot delete a ForwardingConfig or put one on the stack: it must
    // be made with new and ended by Release.
    virtual ~ForwardingConfig() = default;
    virtual void OnRelease(int /*refsLeft*/) {}

private:
    ekSysConfig* m_pInner = new ekSysConfig;
    // Starts at 1 for the creator, whose single Release, with no AddRef before it, deletes the
    // object.
    int m_nRef = 1;
};

}  // namespace ektest
