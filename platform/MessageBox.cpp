#include "platform/MessageBox.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/TextCodec.h"

namespace platform {
namespace {

class StderrBackend : public MessageBoxBackend {
public:
    MessageAnswer show(const std::string& title, const std::string& text, MessageButtons buttons) override {
        // The terminal reads UTF-8; the game writes GBK.
        std::fprintf(stderr, "[%s] %s\n", GbkToUtf8(title).c_str(), GbkToUtf8(text).c_str());
        // Nobody can answer: a question is declined.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
};

StderrBackend g_stderr;
std::atomic<MessageBoxBackend*> g_backend{&g_stderr};
std::atomic<BeepHook> g_beepHook{nullptr};

}  // namespace

MessageAnswer messageBox(const std::string& title, const std::string& text, MessageButtons buttons) {
    return g_backend.load()->show(title, text, buttons);
}

MessageBoxBackend* setMessageBoxBackend(MessageBoxBackend* backend) {
    return g_backend.exchange(backend ? backend : &g_stderr);
}

MessageBoxBackend* stderrMessageBoxBackend() { return &g_stderr; }

void messageBeep(int type) {
    if (BeepHook hook = g_beepHook.load()) {
        hook(type);
        return;
    }
    if (isatty(STDERR_FILENO))
        std::fputc('\a', stderr);
}

BeepHook setBeepHook(BeepHook hook) { return g_beepHook.exchange(hook); }

}  // namespace platform
