// The video object: an RGB565 render buffer in memory that the engine draws
// into, shown each frame through the window's presenter, in a window or
// full screen.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ekObjectImpl.h"
#include "include/IVideo.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

class DDrawObject final : public ekObjectImpl<DDrawObject, IVideo> {
public:
    static constexpr const char* kInterfaceName = "IVideo";
    static constexpr int kVersion = 1;

    DDrawObject();
    ~DDrawObject();

    int Init(platform::Window* window, int windowed, int width, int height) override;
    int UpdateScreenRect() override;
    int Clear(int colour) override;
    void SetBrightness(int percent) override;
    int GetBrightness() override;
    platform::Window* GetHwnd() override { return m_hWnd; }
    int IsWindowed() override { return m_bWindowed; }
    void SetWindowed(int flag) override;
    int SetSize(int width, int height) override;
    void GetSize(int* width, int* height) override;
    int SetBitDepth(int bits) override;
    int GetBitDepth() override { return m_nBitDepth; }
    ekPixelFormat* GetPixelFormat(ekPixelFormat* out) override;
    int GetPitch() override { return m_PixelBuffer.pitch; }
    ekPixelBuffer* Lock() override;
    int Present() override;
    int IsFrameKept() override { return m_bCreated && m_bFrameKept; }
    int PresentUnchanged() override;

    // The target of the frame: the client area on screen, or the screen.
    const ekRect& GetScreenRect() const { return m_rcScreen; }
    bool IsCreated() const { return m_bCreated != 0; }

private:
    int CreateAll();
    void DestroyAll();
    int CopyToBack();
    bool SameAsShown();

    int m_nBrightness = 0;
    int m_nBitDepth = 16;
    int m_nBytesPerPixel = 2;
    int m_nWidth = 0;
    int m_nHeight = 0;
    ekRect m_rcScreen = {0, 0, 640, 480};
    int m_bWindowed = 1;
    platform::Window* m_hWnd = nullptr;
    int m_bCreated = 0;
    ekPixelBuffer m_PixelBuffer = {};
    std::unique_ptr<platform::Presenter> m_pPresenter;
    std::vector<uint16_t> m_RenderBuffer;
    std::vector<uint16_t> m_Shown;  // the render buffer last shown; empty when unknown
    std::vector<uint16_t*> m_Rows;
    bool m_bRenderLocked = false;
    bool m_bFrameKept = false;  // see IsFrameKept
    int m_bCreating = 0;
    int m_bDestroying = 0;
};

IEngineObject* ekVideoFactory(int);
