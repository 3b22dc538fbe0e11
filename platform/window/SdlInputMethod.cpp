// Text entry through SDL: whatever input method the desktop runs sends its
// composition and results as SDL text events, which the translator feeds
// back into this object.
#include <SDL.h>

#include "platform/window/InputMethod.h"

namespace platform {
namespace {

class SdlInputMethod : public InputMethod {
public:
    // SDL cannot tell; text may always pass through a desktop input method.
    bool IsIme() override { return true; }

    InputContext Associate(Window* window, InputContext context) override {
        if (context)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        return InputMethod::Associate(window, context);
    }

    void SetCandidateRect(const Rect& rect) override {
        InputMethod::SetCandidateRect(rect);
        SDL_Rect r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        SDL_SetTextInputRect(&r);
    }
};

}  // namespace

std::unique_ptr<InputMethod> CreateSdlInputMethod() { return std::make_unique<SdlInputMethod>(); }

}  // namespace platform
