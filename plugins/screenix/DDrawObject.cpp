/*
 * Keeps a 16-bit frame in plain memory, hands it out through Lock as a table of row pointers, and
 * on Present copies or converts it to the presenter's back surface and shows it. Init and each
 * real change of size, depth or window mode go through CreateAll, which tears everything down and
 * builds it again, so pointers from an earlier Lock die there. m_Shown holds a copy of the last
 * frame shown, which lets Present skip a frame that did not change. Drawing and presenting calls
 * answer 0 or null until CreateAll has set m_bCreated.
 */
#include "plugins/screenix/DDrawObject.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/ekReport.h"
#include "base/ekSpan565.h"
#include "plugins/screenix/RowConvert.h"

namespace {
// Larger render sizes are refused rather than allocated.
constexpr int kMaxSide = 16384;
}  // namespace

DDrawObject::DDrawObject() = default;

DDrawObject::~DDrawObject() {
    DestroyAll();
    m_nBitDepth = 16;
    m_nBytesPerPixel = 2;
    m_rcScreen = {};
    m_bWindowed = 1;
    m_hWnd = nullptr;
}

int DDrawObject::Init(platform::Window* window, int windowed, int width, int height) {
    m_hWnd = window;
    m_bWindowed = windowed ? 1 : 0;
    m_nWidth = width;
    m_nHeight = height;
    m_rcScreen = {0, 0, width, height};
    return CreateAll();
}

int DDrawObject::UpdateScreenRect() {
    if (!m_hWnd)
        return 0;
    if (m_bWindowed) {
        platform::Rect r;
        if (!m_hWnd->GetClientRect(&r))
            return 0;
        m_rcScreen = {r.left, r.top, r.right, r.bottom};
        return 1;
    }
    int w = 0, h = 0;
    if (!m_hWnd->GetDisplaySize(&w, &h))
        return 0;
    m_rcScreen = {0, 0, w, h};
    return 1;
}

int DDrawObject::CreateAll() {
    // A nested call during a build answers 1 and leaves the work to the outer one; during a
    // teardown it is refused.
    if (m_bCreating)
        return 1;
    if (m_bDestroying)
        return 0;
    DestroyAll();
    if (!m_hWnd)
        return 0;
    m_bCreating = 1;
    // Each failure below drops whatever was already made. The flag is cleared last, so a nested
    // call during the teardown still returns early.
    auto fail = [this]() {
        DestroyAll();
        m_bCreating = 0;
        return 0;
    };

    if (m_bWindowed) {
        m_hWnd->SetFullScreen(false, 0, 0);
    } else if (!m_hWnd->SetFullScreen(true, m_nWidth, m_nHeight)) {
        ekReport(kLevelError, "Window mode(width:%d,height:%d,bpp:%d) not supported!", m_nWidth, m_nHeight,
                 m_nBitDepth);
        return fail();
    }

    int error = platform::kPresentOk;
    m_pPresenter = m_hWnd->OpenPresenter(m_nWidth, m_nHeight, &error);
    if (!m_pPresenter) {
        if (error == platform::kPresentNoBackSurface)
            ekReport(kLevelError, "Can't create DDraw7 BACK surface!");
        else
            ekReport(kLevelError,
                     "DDrawObject::CreateDDWindow(): Create DDraw7 Object failed! Please install DX9 or later!");
        return fail();
    }

    // Checked before the multiplication: with sides of 1 to 16384 the buffer holds at most
    // 268435456 pixels, or 512 MB at two bytes each.
    bool sized = m_nWidth > 0 && m_nHeight > 0 && m_nWidth <= kMaxSide && m_nHeight <= kMaxSide;
    try {
        if (sized)
            m_RenderBuffer.assign(static_cast<size_t>(m_nWidth) * m_nHeight, 0);
    } catch (const std::bad_alloc&) {
        sized = false;
    }
    if (!sized) {
        ekReport(kLevelError, "Can't create DDraw7 BACK surface Buffer!");
        return fail();
    }

    // Must come before Clear, which does nothing until the flag is set.
    m_bCreated = 1;
    m_bFrameKept = false;
    UpdateScreenRect();
    Clear(0);
    m_bCreating = 0;
    return 1;
}

// Size, depth and window stay, so CreateAll can build again from them. A clear alone would keep
// the vectors' capacity, hence shrink_to_fit.
void DDrawObject::DestroyAll() {
    if (m_bDestroying)
        return;
    m_bDestroying = 1;
    m_bCreated = 0;
    m_bFrameKept = false;
    m_Rows.clear();
    m_Rows.shrink_to_fit();
    // Its row pointer leads into m_Rows, emptied just above.
    m_PixelBuffer = {};
    m_pPresenter.reset();
    m_RenderBuffer.clear();
    m_RenderBuffer.shrink_to_fit();
    m_Shown.clear();
    m_Shown.shrink_to_fit();
    m_bRenderLocked = false;
    m_bDestroying = 0;
}

int DDrawObject::Clear(int colour) {
    if (!m_bCreated)
        return 0;
    // The window no longer matches the buffer, so a PresentUnchanged after this runs a full
    // Present.
    m_bFrameKept = false;
    ekSpanSet(m_RenderBuffer.data(), static_cast<uint16_t>(colour), m_RenderBuffer.size());
    return 1;
}

void DDrawObject::SetBrightness(int percent) {
    if (!m_bCreated)
        return;
    m_nBrightness = percent;
    m_pPresenter->SetBrightness(percent);
}

int DDrawObject::GetBrightness() { return m_bCreated ? m_pPresenter->GetBrightness() : m_nBrightness; }

void DDrawObject::SetWindowed(int flag) {
    int windowed = flag ? 1 : 0;
    if (windowed == m_bWindowed)
        return;
    // Asked before CreateAll changes the window's mode. A true answer also means m_hWnd is set,
    // which the block below relies on.
    bool wasVisible = m_hWnd && m_hWnd->IsVisible();
    m_bWindowed = windowed;
    CreateAll();
    if (m_bWindowed && wasVisible) {
        // Back from full screen: a window of the render size on the desktop.
        m_hWnd->Show(true);
        m_hWnd->SetClientSize(m_nWidth, m_nHeight);
        m_hWnd->MoveIntoWorkArea();
        UpdateScreenRect();
    }
}

// The range of the sides is checked in CreateAll, not here.
int DDrawObject::SetSize(int width, int height) {
    m_rcScreen = {0, 0, width, height};
    m_nWidth = width;
    m_nHeight = height;
    if (!CreateAll()) {
        m_rcScreen = {};
        return 0;
    }
    return 1;
}

void DDrawObject::GetSize(int* width, int* height) {
    if (width)
        *width = m_nWidth;
    if (height)
        *height = m_nHeight;
}

int DDrawObject::SetBitDepth(int bits) {
    if (bits == m_nBitDepth)
        return 1;
    // Whole bytes only: 24 passes, 15 and 0 are refused with nothing changed. The render buffer
    // keeps 16 bits a pixel whatever the depth.
    if (bits <= 0 || bits % 8 != 0)
        return 0;
    m_nBitDepth = bits;
    m_nBytesPerPixel = bits / 8;
    platform::Rect r;
    // Shifted to the origin: left 100 and right 740 give a width of 640.
    if (m_hWnd && m_hWnd->GetClientRect(&r))
        m_rcScreen = {0, 0, r.right - r.left, r.bottom - r.top};
    if (!CreateAll()) {
        m_rcScreen = {};
        return 0;
    }
    return 1;
}

// Describes the presenter's surface, not the render buffer, which is RGB565 in either case.
ekPixelFormat* DDrawObject::GetPixelFormat(ekPixelFormat* out) {
    if (!m_bCreated || !out)
        return nullptr;
    if (m_pPresenter->GetBits() == 16)
        *out = {5, 6, 5, 0, 0xF800, 0x07E0, 0x001F, 0};
    else
        *out = {8, 8, 8, 0, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    return out;
}

ekPixelBuffer* DDrawObject::Lock() {
    if (!m_bCreated)
        return nullptr;
    m_bRenderLocked = true;
    uint16_t* memory = m_RenderBuffer.data();
    // The row table is reused while memory and size are unchanged. DestroyAll empties it, so the
    // first Lock after a rebuild fills it again.
    if (!m_Rows.empty() && m_Rows[0] == memory && m_PixelBuffer.width == m_nWidth &&
        m_PixelBuffer.height == m_nHeight)
        return &m_PixelBuffer;
    m_Rows.resize(m_nHeight);
    for (int i = 0; i < m_nHeight; ++i)
        m_Rows[i] = memory + static_cast<size_t>(i) * m_nWidth;
    // GetPitch reads the pitch stored here, in bytes: 1280 for a width of 640.
    m_PixelBuffer = {m_nWidth, m_nHeight, m_nWidth * 2, m_Rows.data()};
    return &m_PixelBuffer;
}

int DDrawObject::CopyToBack() {
    void* pixels = nullptr;
    int pitch = 0;
    if (!m_pPresenter->LockBack(&pixels, &pitch))
        return 0;
    // Built afresh because only Lock fills m_Rows, and a frame made by Clear alone may never have
    // been locked.
    std::vector<uint16_t*> rows(m_nHeight);
    for (int i = 0; i < m_nHeight; ++i)
        rows[i] = m_RenderBuffer.data() + static_cast<size_t>(i) * m_nWidth;
    ekPixelBuffer src = {m_nWidth, m_nHeight, m_nWidth * 2, rows.data()};
    int bits = m_pPresenter->GetBits();
    if (bits == 16)
        ekCopyRows(src, pixels, pitch);
    else
        ekConvertRows(src, pixels, pitch, bits);
    m_pPresenter->UnlockBack();
    return 1;
}

// Whether the frame equals the one the window shows, which then needs
// neither converting nor showing again; when not, the frame is kept as
// the one shown from its first differing block on. A window that lost
// its picture is shown again whatever the frame.
bool DDrawObject::SameAsShown() {
    const bool damaged = m_pPresenter->TakeDamage();
    const size_t n = m_RenderBuffer.size();
    // An empty m_Shown never matches, as a created buffer has at least one pixel.
    if (damaged || m_Shown.size() != n) {
        m_Shown.clear();
        return false;
    }
    constexpr size_t kBlock = 2048;
    const uint16_t* now = m_RenderBuffer.data();
    uint16_t* shown = m_Shown.data();
    size_t at = 0;
    while (at < n) {
        // Compares 2048 pixels at a time; of 5000 pixels the third block has the last 904.
        const size_t count = std::min(kBlock, n - at);
        if (std::memcmp(now + at, shown + at, count * 2) != 0)
            break;
        at += count;
    }
    if (at == n)
        return true;
    // The blocks before this point are equal already. From here m_Shown runs ahead of the window,
    // so Present must clear it when the copy or the show fails.
    std::memcpy(shown + at, now + at, (n - at) * 2);
    return false;
}

int DDrawObject::Present() {
    if (!m_bCreated)
        return 0;
    // The render buffer is plain memory: it is never lost, only unlocked.
    m_bRenderLocked = false;
    m_bFrameKept = false;
    if (SameAsShown()) {
        m_bFrameKept = true;
        return 1;
    }
    bool copied = CopyToBack();
    if (!copied) {
        // A 16-bit surface gives up this frame even after a good Restore; other depths try the
        // copy once more.
        const bool restored = m_pPresenter->Restore();
        if (m_pPresenter->GetBits() == 16) {
            m_Shown.clear();
            return 0;
        }
        copied = restored && CopyToBack();
    }
    // Show runs even if the second copy failed. The result then speaks for the show alone, while
    // m_bFrameKept stays false.
    const int result = m_pPresenter->Show() ? 1 : 0;
    if (!result)
        m_pPresenter->Restore();
    // When m_Shown is not empty, SameAsShown has already brought it up to date, so the full copy
    // is needed only after a first frame, damage or a failure.
    if (!result || !copied)
        m_Shown.clear();
    else if (m_Shown.empty())
        m_Shown = m_RenderBuffer;
    m_bFrameKept = result && copied;
    return result;
}

int DDrawObject::PresentUnchanged() {
    if (!m_bCreated)
        return 0;
    m_bRenderLocked = false;
    // The window shows the buffer already unless it lost the picture or the
    // last show failed.
    if (m_bFrameKept && !m_Shown.empty() && !m_pPresenter->TakeDamage())
        return 1;
    // Forces Present to copy and show, whatever TakeDamage answers when asked a second time.
    m_Shown.clear();
    return Present();
}

IEngineObject* ekVideoFactory(int) { return new (std::nothrow) DDrawObject(); }
