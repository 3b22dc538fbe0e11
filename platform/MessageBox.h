// Message boxes: text with OK or Yes/No, and the answer; the beep. The back end is
// swappable: the window group installs a real one, tests a scripted one;
// without either the text goes to stderr and the answer is the default.
#pragma once
#include <string>

namespace platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    // title and text are GBK, as the game writes them.
    virtual MessageAnswer show(const std::string& title, const std::string& text, MessageButtons buttons) = 0;
};

// Shows a box through the installed back end.
MessageAnswer messageBox(const std::string& title, const std::string& text, MessageButtons buttons);

// Installs a back end (not owned; null restores the stderr one). Returns
// the previous one.
MessageBoxBackend* setMessageBoxBackend(MessageBoxBackend* backend);

// The headless back end: prints to stderr and answers Ok, or No for Yes/No.
MessageBoxBackend* stderrMessageBoxBackend();

// The warning sound of a refused click; type 0 is the default sound, -1
// the simple beep. Without a hook it rings the terminal's bell when stderr
// is one, and stays silent otherwise.
void messageBeep(int type);
// Installs a hook that takes every beep in place of the bell (null: the
// bell again). Returns the previous one.
using BeepHook = void (*)(int type);
BeepHook setBeepHook(BeepHook hook);

}  // namespace platform
