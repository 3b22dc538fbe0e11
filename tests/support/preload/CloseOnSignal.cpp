// Preloaded into the client program by the program tests (LD_PRELOAD): after
// a SIGUSR1 the program's next look at its events finds a close of its main
// window, as if the user had pressed the close button. No display is needed.
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>

namespace {

volatile sig_atomic_t g_closeAsked = 0;

void OnSignal(int) { g_closeAsked = 1; }

__attribute__((constructor)) void InstallHandler() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
}

void PushClose() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (!SDL_GetWindowFromID(id))
            continue;
        SDL_Event close = {};
        close.type = SDL_WINDOWEVENT;
        close.window.windowID = id;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
        return;
    }
}

}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
    using Poll = int (*)(SDL_Event*);
    static const Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    if (g_closeAsked) {
        g_closeAsked = 0;
        PushClose();
    }
    return real ? real(event) : 0;
}
