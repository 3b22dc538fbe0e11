// The SDL back ends a window hands out (internal to this library).
#pragma once
#include <SDL.h>

#include <memory>

#include "platform/window/InputDevice.h"
#include "platform/window/Presenter.h"

namespace platform {

std::unique_ptr<Presenter> CreateSdlPresenter(SDL_Window* window, int width, int height, int* error);
// The window is about to go: its presenter, if one is left, gives up the
// renderer now (SDL frees it with the window) and shows nothing from then on.
void DetachSdlPresenter(SDL_Window* window);
std::unique_ptr<InputDevice> CreateSdlInputDevice(SDL_Window* window);

// Button numbers of the program: 0 left, 1 right, 2 middle, 3 and 4 extra.
inline int ButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

}  // namespace platform
