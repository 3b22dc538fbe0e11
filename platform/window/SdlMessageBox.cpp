/*
 * Shows a message box through SDL and returns the user's choice as a MessageAnswer. The Headless
 * check runs on each call, before any conversion; without a screen, or when SDL fails to show the
 * box, the same request goes to the stderr back end with its strings still in GBK. Only SDL's copy
 * is converted to UTF-8.
 */
#include "platform/window/SdlMessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/TextCodec.h"

namespace platform {
namespace {

// The drivers that run without a screen: nobody would see the box.
bool Headless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Until the video subsystem is up SDL names no driver, so the one asked for in the environment
    // decides.
    if (!driver)
        driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

class SdlBackend : public MessageBoxBackend {
public:
    MessageAnswer show(const std::string& title, const std::string& text, MessageButtons buttons) override {
        if (Headless())
            return stderrMessageBoxBackend()->show(title, text, buttons);
        const std::string caption = GbkToUtf8(title);
        const std::string message = GbkToUtf8(text);
        const bool question = buttons == MessageButtons::YesNo;
        SDL_MessageBoxButtonData choices[2] = {};
        if (question) {
            choices[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(MessageAnswer::Yes), "Yes"};
            choices[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(MessageAnswer::No), "No"};
        } else {
            choices[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                          int(MessageAnswer::Ok), "OK"};
        }
        SDL_MessageBoxData box{};
        box.flags = question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
        // The box only borrows these pointers; both strings must live until SDL_ShowMessageBox
        // returns.
        box.title = caption.c_str();
        box.message = message.c_str();
        box.numbuttons = question ? 2 : 1;
        box.buttons = choices;
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0)
            return stderrMessageBoxBackend()->show(title, text, buttons);
        if (pressed < 0)  // closed without a button
            return question ? MessageAnswer::No : MessageAnswer::Ok;
        // The button ids were filled from MessageAnswer values, so the pressed id converts
        // straight back.
        return MessageAnswer(pressed);
    }
};

SdlBackend g_sdl;

}  // namespace

MessageBoxBackend* SdlMessageBoxBackend() { return &g_sdl; }

}  // namespace platform
