// The frame output on SDL: an RGB565 streaming texture drawn over the
// whole client area by a renderer, or, headless, the window's own surface
// written directly.
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/window/GpuProbe.h"
#include "platform/window/SdlBackEnds.h"

namespace platform {
namespace {

const char kPresenterKey[] = "ekPresenter";

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// What the window's data points at: the presenter it has, told when the
// window goes first. It watches its window's events for a lost picture.
class AttachedPresenter : public Presenter {
public:
    explicit AttachedPresenter(SDL_Window* window) : m_windowId(SDL_GetWindowID(window)) {
        SDL_AddEventWatch(&AttachedPresenter::Watch, this);
    }
    ~AttachedPresenter() override { SDL_DelEventWatch(&AttachedPresenter::Watch, this); }
    virtual void Detach() = 0;
    bool TakeDamage() override { return m_damaged.exchange(false); }

private:
    static int Watch(void* self, SDL_Event* e) {
        auto* p = static_cast<AttachedPresenter*>(self);
        if (e->type == SDL_WINDOWEVENT && e->window.windowID == p->m_windowId) {
            switch (e->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: p->m_damaged = true; break;
            default: break;
            }
        } else if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
            p->m_damaged = true;
        }
        return 0;
    }

    Uint32 m_windowId;
    std::atomic<bool> m_damaged{true};
};

class SdlPresenter : public AttachedPresenter {
public:
    SdlPresenter(SDL_Window* window, SDL_Renderer* renderer, int width, int height)
        : AttachedPresenter(window), m_window(window), m_renderer(renderer), m_width(width), m_height(height),
          m_software(IsSoftwareRenderer(renderer)) {
        SDL_SetWindowData(m_window, kPresenterKey, this);
    }
    ~SdlPresenter() override {
        if (m_window)
            SDL_SetWindowData(m_window, kPresenterKey, nullptr);
        Detach();
    }

    // The renderer and texture go before their window; a presenter that
    // outlives the window (the video device is released after the main
    // window at shut-down) then does nothing.
    void Detach() override {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        m_locked = false;
    }

    bool MakeTexture() {
        if (!m_renderer)
            return false;
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                      m_width, m_height);
        return m_texture != nullptr;
    }

    int GetBits() override { return 16; }
    int GetWidth() override { return m_width; }
    int GetHeight() override { return m_height; }
    bool LockBack(void** pixels, int* pitch) override {
        if (!m_texture || m_locked)
            return false;
        if (SDL_LockTexture(m_texture, nullptr, pixels, pitch) != 0)
            return false;
        m_locked = true;
        return true;
    }
    void UnlockBack() override {
        if (m_locked)
            SDL_UnlockTexture(m_texture);
        m_locked = false;
    }
    bool Show() override {
        if (!m_renderer || !m_texture || m_locked)
            return false;
        // The frame covers the whole target; only a GPU is better off
        // starting from a cleared one.
        if ((!m_software && SDL_RenderClear(m_renderer) != 0) ||
            SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr) != 0)
            return false;
        SDL_RenderPresent(m_renderer);
        return true;
    }
    bool Restore() override {
        UnlockBack();
        return MakeTexture();
    }
    bool ReadBack(uint16_t* pixels, int pitch) override {
        // Draw the texture once more into a target of its own size, so that
        // the window's size and the presented buffer's state do not matter.
        if (!m_renderer || !m_texture || m_locked || !SDL_RenderTargetSupported(m_renderer))
            return false;
        SDL_Texture* target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_TARGET,
                                                m_width, m_height);
        if (!target)
            return false;
        bool ok = SDL_SetRenderTarget(m_renderer, target) == 0 &&
                  SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr) == 0 &&
                  SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB565, pixels, pitch) == 0;
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_DestroyTexture(target);
        return ok;
    }
    bool SetBrightness(int percent) override {
        return m_window && SDL_SetWindowBrightness(m_window, percent / 100.0f) == 0;
    }
    int GetBrightness() override {
        return m_window ? static_cast<int>(std::lround(SDL_GetWindowBrightness(m_window) * 100.0f)) : 100;
    }

private:
    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture = nullptr;
    int m_width;
    int m_height;
    bool m_software;
    bool m_locked = false;
};

// Headless, the frame goes straight into the window's own 32-bit surface:
// the video object converts its RGB565 rows once, into the memory SDL
// shows, with no texture between and nothing drawn on a GPU path. Only a
// surface of the frame's own size and of the 0x00RRGGBB format is taken.
class SdlSurfacePresenter : public AttachedPresenter {
public:
    SdlSurfacePresenter(SDL_Window* window, int width, int height)
        : AttachedPresenter(window), m_window(window), m_width(width), m_height(height) {
        SDL_SetWindowData(m_window, kPresenterKey, this);
    }
    ~SdlSurfacePresenter() override {
        if (m_window)
            SDL_SetWindowData(m_window, kPresenterKey, nullptr);
        Detach();
    }
    void Detach() override {
        UnlockBack();
        m_window = nullptr;
    }

    // The window's surface when it fits the frame (it is made anew after a
    // resize), else null.
    SDL_Surface* Surface() {
        SDL_Surface* s = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
        return s && s->w == m_width && s->h == m_height && s->format->format == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
    }

    int GetBits() override { return 32; }
    int GetWidth() override { return m_width; }
    int GetHeight() override { return m_height; }
    bool LockBack(void** pixels, int* pitch) override {
        SDL_Surface* s = m_locked ? nullptr : Surface();
        if (!s || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0))
            return false;
        *pixels = s->pixels;
        *pitch = s->pitch;
        m_locked = s;
        return true;
    }
    void UnlockBack() override {
        if (m_locked && SDL_MUSTLOCK(m_locked))
            SDL_UnlockSurface(m_locked);
        m_locked = nullptr;
    }
    bool Show() override { return m_window && !m_locked && Surface() && SDL_UpdateWindowSurface(m_window) == 0; }
    bool Restore() override {
        UnlockBack();
        return Surface() != nullptr;
    }
    bool ReadBack(uint16_t* pixels, int pitch) override {
        SDL_Surface* s = m_locked ? nullptr : Surface();
        if (!s || !pixels)
            return false;
        return SDL_ConvertPixels(m_width, m_height, SDL_PIXELFORMAT_RGB888, s->pixels, s->pitch,
                                 SDL_PIXELFORMAT_RGB565, pixels, pitch) == 0;
    }
    bool SetBrightness(int percent) override {
        return m_window && SDL_SetWindowBrightness(m_window, percent / 100.0f) == 0;
    }
    int GetBrightness() override {
        return m_window ? static_cast<int>(std::lround(SDL_GetWindowBrightness(m_window) * 100.0f)) : 100;
    }

private:
    SDL_Window* m_window;
    int m_width;
    int m_height;
    SDL_Surface* m_locked = nullptr;
};

bool IsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
}

// What the OpenGL context current on this thread draws with, "" when
// unknown.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    const unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get && SDL_GL_GetCurrentContext() ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's rasterisers on the processor.
bool IsSoftwareGl(const std::string& name) {
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(cpu) != std::string::npos)
            return true;
    return false;
}

// Without a GPU an OpenGL renderer draws on the processor through a
// general rasteriser, and under the offscreen driver through an off-screen
// OpenGL context too: several times the work of SDL's software renderer,
// which writes into the window's own surface (shared memory under X11).
// So the software renderer is taken there, with the window surface kept
// off the GPU path as well; where no GPU is there to drive, OpenGL is never
// loaded at all. A renderer or a framebuffer path named in the environment
// (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) still wins.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    auto software = [window] {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    };
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    const bool headless = IsHeadless();
    if (headless)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool noGpu = !SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION") &&
                       OpenGlDrawsOnProcessor(SDL_getenv("LIBGL_ALWAYS_SOFTWARE"), "/dev");
    if (!chosen && (headless || noGpu)) {
        if (SDL_Renderer* renderer = software())
            return renderer;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && !chosen && !IsSoftwareRenderer(renderer) && IsSoftwareGl(GlRendererName())) {
        SDL_DestroyRenderer(renderer);
        renderer = software();
    }
    return renderer ? renderer : software();
}

}  // namespace

void DetachSdlPresenter(SDL_Window* window) {
    if (auto* presenter = static_cast<AttachedPresenter*>(SDL_GetWindowData(window, kPresenterKey))) {
        SDL_SetWindowData(window, kPresenterKey, nullptr);
        presenter->Detach();
    }
}

std::unique_ptr<Presenter> CreateSdlPresenter(SDL_Window* window, int width, int height, int* error) {
    int dummy = 0;
    if (!error)
        error = &dummy;
    *error = kPresentNoDevice;
    if (!window)
        return nullptr;
    // A window has at most one presenter (and one renderer): one left over
    // owns it.
    if (SDL_GetWindowData(window, kPresenterKey) || SDL_GetRenderer(window))
        return nullptr;
    // Headless with no renderer named, the window's surface itself.
    if (IsHeadless() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && width > 0 && height > 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        auto direct = std::make_unique<SdlSurfacePresenter>(window, width, height);
        if (direct->Surface()) {
            *error = kPresentOk;
            return direct;
        }
    }
    SDL_Renderer* renderer = CreateRenderer(window);
    if (!renderer)
        return nullptr;
    auto presenter = std::make_unique<SdlPresenter>(window, renderer, width, height);
    if (width <= 0 || height <= 0 || !presenter->MakeTexture()) {
        *error = kPresentNoBackSurface;
        return nullptr;
    }
    *error = kPresentOk;
    return presenter;
}

}  // namespace platform
