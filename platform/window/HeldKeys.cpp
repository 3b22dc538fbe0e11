/*
 * Tells whether a key is down now, asking the installed hook first and SDL's key state otherwise.
 * IsCtrlHeld goes through IsKeyHeld, so a hook decides it too.
 */
#include "platform/window/HeldKeys.h"

#include <SDL.h>

#include "platform/window/ScanCodes.h"

namespace platform {
namespace {

constexpr uint8_t kLeftCtrl = 0x1D;
constexpr uint8_t kRightCtrl = 0x80 + 0x1D;

HeldKeyHook g_hook = nullptr;

}  // namespace

bool IsKeyHeld(uint8_t scan) {
    if (g_hook)
        return g_hook(scan);
    // Without SDL video there is no keyboard to ask.
    if (!scan || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // The array is indexed by SDL scan code, so it is searched for a held key that translates to
    // scan.
    for (int i = 0; keys && i < count; ++i)
        if (keys[i] && ScanCodeFromSdl(i) == scan)
            return true;
    return false;
}

bool IsCtrlHeld() { return IsKeyHeld(kLeftCtrl) || IsKeyHeld(kRightCtrl); }

HeldKeyHook SetHeldKeyHook(HeldKeyHook hook) {
    const HeldKeyHook previous = g_hook;
    g_hook = hook;
    return previous;
}

}  // namespace platform
