#include "platform/MessageBox.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/Crash.h"
#include "platform/File.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

class StderrBackend : public MessageBoxBackend {
public:
    // The crash reporter asks its question through here too.
    MessageAnswer show(const std::string& title, const std::string& text, MessageButtons buttons) override {
        // Nobody can answer: a question is declined.
        const MessageAnswer answer = buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
        if (!inFaultHandler()) {
            // The terminal reads UTF-8; the game writes GBK.
            std::fprintf(stderr, "[%s] %s\n", GbkToUtf8(title).c_str(), GbkToUtf8(text).c_str());
            return answer;
        }
        // A crashing program may not allocate: the bytes go out as they are.
        const auto put = [](const char* s, size_t n) { writeAll(STDERR_FILENO, s, n); };
        put("[", 1);
        put(title.data(), title.size());
        put("] ", 2);
        put(text.data(), text.size());
        put("\n", 1);
        return answer;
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
