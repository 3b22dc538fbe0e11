/*
 * Owns the platform window and stands between its messages and the rest of the game. Create takes
 * the window, makes this object its handler and a message filter, and builds the splash bitmap
 * that OnPaint copies out. OnMessage finishes moves, sizes, paints and closes itself; other
 * messages go through the translator to OnOtherMessage and from there to the window manager.
 * Video, input and sound are looked up in the registry at each use and released right after it.
 */
#include "client/shell/core/MainFrameWnd.h"

#include <algorithm>

#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IGameScene.h"
#include "engine/core/ILogicTask.h"
#include "engine/core/ITaskMgr.h"
#include "engine/core/ekAppActive.h"
#include "engine/core/ekScreenSize.h"
#include "engine/image/ekMGFF.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "include/I3DAudio.h"
#include "include/IInput.h"
#include "include/ISysConfig.h"
#include "include/IVideo.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWinMessage.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The keys that would hand the keyboard to a menu bar.
bool IsMenuKey(uintptr_t scan) { return scan == kScanF10 || scan == kScanLeftAlt || scan == kScanRightAlt; }

void UpdateVideoRect() {
    if (auto* video = ekGetPublished<IVideo>("IVideo")) {
        video->UpdateScreenRect();
        video->Release();
    }
}

void ResetInput() {
    if (auto* input = ekGetPublished<IInput>("IInput")) {
        input->Reset();
        input->Release();
    }
}

// Checked as the game checks it: the splash is drawn at that size.
int ReadScreenKey(ISysConfig* config, const char* key, int fallback) {
    char text[80];
    if (!config || !config->GetString("screen", key, text, sizeof text))
        return fallback;
    // A missing configuration or key gives the fallback unchecked; only text that was read goes
    // through the size check.
    return ekUsableScreenSize(key, text, fallback);
}

// A negative handle means the picture did not open. The sprite is reached through the cache's
// frame, so it is used before the image is closed.
const ekSprite* CurrentSprite(ekMGFF& cache, int handle) {
    const ekMGFFFrame* frame = handle >= 0 ? cache.GetCurrentFrame(handle) : nullptr;
    return frame ? frame->sprite : nullptr;
}

}  // namespace

MainFrameWnd::MainFrameWnd(wsWndMgr* windows, ILogicTask* events) : m_pWindows(windows), m_pEvents(events) {}

MainFrameWnd::~MainFrameWnd() { Destroy(); }

int MainFrameWnd::Create(std::unique_ptr<platform::Window> window, ITaskMgr* taskMgr) {
    if (!window)
        return 0;
    // A second Create first drops the former window and filter. The null check stands before it,
    // so a call without a window leaves the present one alone.
    Destroy();
    m_pWindow = std::move(window);
    m_pWindow->SetHandler(this);
    // Remembered only when the filter was accepted, so Destroy removes just what was really added.
    if (taskMgr && taskMgr->AddMessageFilter(this))
        m_pTaskMgr = taskMgr;
    // A window has no system menu here, so there is no item to restore the
    // default size; the video object keeps the frame at its own size.
    BuildSplash();
    return 1;
}

void MainFrameWnd::Destroy() {
    if (m_pTaskMgr) {
        m_pTaskMgr->RemoveMessageFilter(this);
        m_pTaskMgr = nullptr;
    }
    // The handler is cleared before the window goes, so nothing the window sends while it is being
    // destroyed can reach this object.
    if (m_pWindow) {
        m_pWindow->SetHandler(nullptr);
        m_pWindow.reset();
    }
}

void MainFrameWnd::Show(bool visible) {
    if (!m_pWindow)
        return;
    m_pWindow->Show(visible);
    // Shown, a window paints at once.
    if (visible)
        OnPaint();
}

void MainFrameWnd::BuildSplash() {
    ISysConfig* config = ekGetPublished<ISysConfig>("ISysConfig");
    const int width = ReadScreenKey(config, "width", kDefaultScreenWidth);
    const int height = ReadScreenKey(config, "height", kDefaultScreenHeight);
    if (config)
        config->Release();
    if (!m_bSplash)
        return;

    // The cache is local: the splash is copied into a bitmap of its own below, and the pictures
    // are not needed after that.
    ekMGFF cache;
    if (!cache.Init(kSplashImageBytes, kSplashImageHandles))
        return;
    // Width 640 takes the 640 picture, 800 the 800 one, and anything above 800 the 1024 one.
    const char* background = width < 800    ? "UIGame\\UILogin\\Logoscreen\\背景640.mgff"
                             : width == 800 ? "UIGame\\UILogin\\Logoscreen\\背景800.mgff"
                                            : "UIGame\\UILogin\\Logoscreen\\背景1024.mgff";
    const int backgroundImage = cache.Open(background);
    const int noticeImage = cache.Open("UIGame\\UILogin\\Logoscreen\\bulletin.mgff");

    ekPixelBuffer* buffer = nullptr;
    if (const ekSprite* sprite = CurrentSprite(cache, backgroundImage)) {
        // The second argument is the row length in bytes at two bytes a pixel: a sprite 800 wide
        // gives 1600.
        buffer = ekCreatePixelBuffer(sprite->width, 2 * sprite->width, sprite->height);
        if (buffer) {
            ekClearPixelBuffer(buffer);
            ekDrawSprite(0, 0, sprite, buffer, 255);
            m_nSplashWidth = sprite->width;
            m_nSplashHeight = sprite->height;
        }
    }
    // The notice needs the background's buffer and is placed by the configured size, not the
    // picture's: at 800 x 600 it lands at (55, 460), at 640 x 480 at (0, 340).
    if (const ekSprite* notice = CurrentSprite(cache, noticeImage); notice && buffer)
        ekDrawSprite(width < 800 ? 0 : kNoticeX, height - kNoticeAboveBottom, notice, buffer, 255);
    if (buffer) {
        // The bitmap outlives the 16-bit buffer, which is freed at once; OnPaint reads it as
        // 32-bit rows.
        m_pSplash = ekPixelBufferToDIB(buffer, 0, 0);
        ekFreePixelBuffer(&buffer);
    }
    // Both pictures go back first, so the cache's leak report stays for real leaks.
    for (int image : {backgroundImage, noticeImage})
        if (image >= 0)
            cache.Close(image);
    cache.Reset();
}

void MainFrameWnd::OnMessage(const platform::Message& message) {
    using platform::MessageType;
    switch (message.type) {
    case MessageType::kMove:
    case MessageType::kSize:
        OnMoveSize(message);
        return;
    case MessageType::kPaint:
        OnPaint();
        return;
    case MessageType::kClose:
        OnClose();
        return;
    case MessageType::kActivate:
        OnActivate(message);
        break;
    case MessageType::kMouseMove:
        OnSetCursor(message);
        break;
    default:
        break;
    }
    // Activation and mouse moves break out of the switch to get here, so the window manager sees
    // them too; the cases that return never do.
    m_translator.Translate(message, [this](const platform::WinMessage& w) { return OnOtherMessage(w); });
}

void MainFrameWnd::OnMoveSize(const platform::Message& message) {
    // Only a size message carries the client size in x and y; a move must not overwrite it.
    if (message.type == platform::MessageType::kSize && m_bSplash) {
        m_nClientWidth = message.x;
        m_nClientHeight = message.y;
    }
    if (g_pMainScene)
        g_pMainScene->OnMainWindowMoved();
    // The screen rectangle follows the window first, then input is reset, for a move as well as a
    // size.
    UpdateVideoRect();
    ResetInput();
}

void MainFrameWnd::OnPaint() {
    if (!m_bSplash || !m_pSplash || !m_pWindow)
        return;
    // While the video object holds the window's output there is no
    // presenter to be had; its next frame covers the window anyway.
    std::unique_ptr<platform::Presenter> out = m_pWindow->OpenPresenter(m_nSplashWidth, m_nSplashHeight, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    if (!out || !out->LockBack(&pixels, &pitch))
        return;
    // The smaller of both sizes bounds the copy, so it never reads past the bitmap.
    const int rows = std::min(m_nSplashHeight, m_pSplash->Height());
    const int columns = std::min(m_nSplashWidth, m_pSplash->Width());
    for (int y = 0; y < rows; ++y) {
        const uint32_t* src = m_pSplash->Row(y);
        uint8_t* row = static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch);
        // The presenter decides the pixel format: 16-bit output needs each pixel packed to 565,
        // otherwise the value is copied as it is.
        if (out->GetBits() == 16) {
            auto* dst = reinterpret_cast<uint16_t*>(row);
            for (int x = 0; x < columns; ++x)
                dst[x] = ekRgb888To565(src[x]);
        } else {
            auto* dst = reinterpret_cast<uint32_t*>(row);
            for (int x = 0; x < columns; ++x)
                dst[x] = src[x];
        }
    }
    out->UnlockBack();
    out->Show();
}

void MainFrameWnd::OnActivate(const platform::Message& message) {
    const int active = message.value != 0 ? 1 : 0;
    ekSetAppActive(active);
    if (active) {
        if (auto* sound = ekGetPublished<I3DAudio>("I3DAudio")) {
            // Setting the volume to its own value changes no setting; it hands the current volume
            // to the sound object again when the game comes back to the front.
            sound->SetMasterVolume(sound->GetMasterVolume());
            sound->Release();
        }
    }
    // Runs on losing activation as well as on gaining it, so input state from before the switch is
    // not carried over.
    ResetInput();
}

void MainFrameWnd::OnClose() {
    // The scene decides; a close with nobody to tell is dropped.
    if (m_pEvents)
        m_pEvents->PostEvent(kEventSystem, kSystemCloseRequest, 0, 0, nullptr);
}

void MainFrameWnd::OnSetCursor(const platform::Message& message) {
    // The engine draws its own cursor over the client area.
    if (ekIsAppActive() && message.window && message.window->GetNativeHandle())
        platform::ShowSystemCursor(false);
}

intptr_t MainFrameWnd::OnOtherMessage(const platform::WinMessage& message) {
    // Returning 1 here keeps the menu keys from the window manager. Only their key-down is held
    // back; the key-up is dispatched like other messages.
    const bool keyDown = message.message == kWsMsgKeyDown || message.message == kWsMsgSysKeyDown;
    if (keyDown && IsMenuKey(message.wParam))
        return 1;
    return m_pWindows ? m_pWindows->DispatchWinMessage(message.window, message.message, message.wParam,
                                                        message.lParam)
                      : 0;
}
