/*
 * Passes text between GBK callers and a replaceable UTF-8 back end. The free functions go through
 * g_pBackend, which is never null because installing null puts g_sdl back. Text is cut at its
 * first NUL in both directions, before conversion.
 */
#include "platform/window/Clipboard.h"

#include <SDL.h>

#include "platform/TextCodec.h"

namespace platform {
namespace {

class SdlClipboard : public ClipboardBackend {
public:
    bool SetText(const std::string& utf8) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            m_local = utf8;
            return true;
        }
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    }
    bool HasText() override {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return !m_local.empty();
        return SDL_HasClipboardText() == SDL_TRUE;
    }
    std::string GetText() override {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return m_local;
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        // SDL allocated this text, so it goes back through SDL_free once copied.
        SDL_free(text);
        return out;
    }

private:
    std::string m_local;  // without SDL video the clipboard is this process's
};

SdlClipboard g_sdl;
ClipboardBackend* g_pBackend = &g_sdl;

// Without a NUL, find gives npos and substr keeps the whole text.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

bool SetClipboardText(std::string_view gbk) { return g_pBackend->SetText(GbkToUtf8(UpToNul(gbk))); }

bool HasClipboardText() { return g_pBackend->HasText(); }

std::string GetClipboardText() {
    // UpToNul returns a view into this string, so it must be a named local that outlives the
    // conversion.
    const std::string utf8 = g_pBackend->GetText();
    return Utf8ToGbk(UpToNul(utf8));
}

ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend) {
    ClipboardBackend* previous = g_pBackend;
    g_pBackend = backend ? backend : &g_sdl;
    return previous;
}

ClipboardBackend* SdlClipboardBackend() { return &g_sdl; }

}  // namespace platform
