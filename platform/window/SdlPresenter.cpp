// The frame output on SDL: an RGB565 streaming texture drawn over the
// whole client area.
#include <SDL.h>

#include <cmath>

#include "platform/window/SdlBackEnds.h"

namespace platform {
namespace {

const char kPresenterKey[] = "ekPresenter";

class SdlPresenter : public Presenter {
public:
    SdlPresenter(SDL_Window* window, SDL_Renderer* renderer, int width, int height)
        : m_window(window), m_renderer(renderer), m_width(width), m_height(height) {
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
    void Detach() {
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
        if (SDL_RenderClear(m_renderer) != 0 || SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr) != 0)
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
    bool m_locked = false;
};

}  // namespace

void DetachSdlPresenter(SDL_Window* window) {
    if (auto* presenter = static_cast<SdlPresenter*>(SDL_GetWindowData(window, kPresenterKey))) {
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
    // A window has at most one renderer: a presenter left over owns it.
    if (SDL_GetRenderer(window))
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
