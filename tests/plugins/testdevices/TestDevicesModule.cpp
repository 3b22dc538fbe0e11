/*
 * Builds a plug-in module of three do-nothing devices that report when they are released. The
 * class table leads from a class name to a factory, and the object it makes inherits Release from
 * Logged, which calls the shared log before it drops the reference. The log is one pointer for the
 * whole module, set through the exported function, so it has to be set before the releases a test
 * wants to see.
 */
#include "base/ekModule.h"
#include "base/ekObjectImpl.h"
#include "include/IAudio.h"
#include "include/IInput.h"
#include "include/IVideo.h"
#include "tests/plugins/testdevices/TestDevices.h"
#include "tools/devices/QuietAudio.h"

namespace {

// Read at each Release, so a change also applies to objects that already exist.
ekTestDeviceLog g_log = nullptr;

// The count is read before the Release: the object may be gone after it.
template <class Derived, class Interface>
class Logged : public ekObjectImpl<Derived, Interface> {
public:
    // With two references left the log gets 1, and for the last one it gets 0. The object still
    // exists during the callback.
    int Release() override {
        if (g_log)
            g_log(Derived::kClassName, this->GetRefCount() - 1);
        // The qualified name calls the base version, which does the counting; a plain Release()
        // would call this override again.
        return ekObjectImpl<Derived, Interface>::Release();
    }
};

// Remembers the window, mode and size it is given and draws nothing: Lock returns null, so there
// are no pixels to write to.
class FakeVideo final : public Logged<FakeVideo, IVideo> {
public:
    static constexpr const char* kInterfaceName = "IVideo";
    static constexpr int kVersion = 1;
    static constexpr const char* kClassName = "video";

    int Init(platform::Window* window, int windowed, int width, int height) override {
        m_window = window;
        m_windowed = windowed;
        SetSize(width, height);
        return 1;
    }
    int UpdateScreenRect() override { return 1; }
    int Clear(int) override { return 1; }
    void SetBrightness(int) override {}
    int GetBrightness() override { return 100; }
    platform::Window* GetHwnd() override { return m_window; }
    int IsWindowed() override { return m_windowed; }
    void SetWindowed(int flag) override { m_windowed = flag; }
    int SetSize(int width, int height) override {
        m_width = width;
        m_height = height;
        return 1;
    }
    // Both pointers are written without a check, so callers must pass two valid ones.
    void GetSize(int* width, int* height) override {
        *width = m_width;
        *height = m_height;
    }
    // Accepts only 16 bits, in step with GetBitDepth and with GetPitch, which counts two bytes per
    // pixel: a width of 640 gives 1280.
    int SetBitDepth(int bits) override { return bits == 16 ? 1 : 0; }
    int GetBitDepth() override { return 16; }
    ekPixelFormat* GetPixelFormat(ekPixelFormat*) override { return nullptr; }
    int GetPitch() override { return 2 * m_width; }
    ekPixelBuffer* Lock() override { return nullptr; }
    int Present() override { return 1; }

private:
    platform::Window* m_window = nullptr;
    int m_windowed = 1;
    int m_width = 0;
    int m_height = 0;
};

// Adds only the constants; the audio calls come from QuietAudio, and Logged reads kClassName.
class FakeAudio final : public Logged<FakeAudio, devices::QuietAudio> {
public:
    static constexpr const char* kInterfaceName = "IAudio";
    static constexpr int kVersion = 1;
    static constexpr const char* kClassName = "audio";
};

// An input device on which nothing happens: no key or button is ever down, and both positions stay
// at 0, 0.
class FakeInput final : public Logged<FakeInput, IInput> {
public:
    static constexpr const char* kInterfaceName = "IInput";
    static constexpr int kVersion = 2;
    static constexpr const char* kClassName = "input";

    // The window given here is what GetHwnd and GetVideoHwnd both return; before Init they return
    // null, and SetVideo does not change it.
    int Init(void*, platform::Window* mainWindow, IVideo*) override {
        m_window = mainWindow;
        return 1;
    }
    void Shutdown() override {}
    void Update() override {}
    void Reset() override {}
    int GetKeyCode() override { return 0; }
    int IsKeyDown(int) override { return 0; }
    uint32_t GetKeyEvent() override { return kInputNone; }
    int SetMouseMode(int) override { return 1; }
    int GetMouseMode() override { return 0; }
    void SetMouseClip(const ekRect*) override {}
    const ekRect* GetMouseClip() override { return nullptr; }
    int GetMouseCode() override { return 0; }
    int IsMouseButtonDown(uint32_t) override { return 0; }
    void SetCursorPos(int, int) override {}
    void GetCursorPos(int* x, int* y) override { *x = *y = 0; }
    void GetMousePos(int* x, int* y) override { *x = *y = 0; }
    uint32_t GetMouseEvent() override { return kInputNone; }
    platform::Window* GetVideoHwnd() override { return m_window; }
    int SetVideo(IVideo*) override { return 1; }
    platform::Window* GetHwnd() override { return m_window; }

private:
    platform::Window* m_window = nullptr;
};

// The factories ignore their argument and return a new object, which the caller gives up through
// Release.
IEngineObject* CreateVideo(int) { return new FakeVideo; }
IEngineObject* CreateAudio(int) { return new FakeAudio; }
IEngineObject* CreateInput(int) { return new FakeInput; }

// The row of nulls closes the table, so new classes go above it.
const PluginClassEntry kClassTable[] = {
    {"video", "IVideo that logs its releases", CreateVideo},
    {"audio", "IAudio that logs its releases", CreateAudio},
    {"input", "IInput that logs its releases", CreateInput},
    {nullptr, nullptr, nullptr},
};

}  // namespace

EK_PLUGIN_MODULE(Testdevices, kClassTable)

extern "C" EK_EXPORT void EkTestDevicesSetLog(ekTestDeviceLog log) { g_log = log; }
