// The system clipboard as game text: the game reads and writes GBK, the
// desktop keeps Unicode, and the conversion happens here and nowhere else.
// Text is zero-terminated on the clipboard, so a text never holds a NUL.
//
// The back end is swappable: SDL's clipboard by default (text kept inside
// the process while SDL video is not up, as on a machine without a
// display), a fake in tests.
#pragma once
#include <string>
#include <string_view>

namespace platform {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Replaces what the clipboard holds; false when the system refused.
    virtual bool SetText(const std::string& utf8) = 0;
    virtual bool HasText() = 0;
    // "" when there is none.
    virtual std::string GetText() = 0;
};

// GBK in; the text ends at its first NUL. False when the system refused.
bool SetClipboardText(std::string_view gbk);
bool HasClipboardText();
// GBK out; characters GBK cannot hold come out as '?'.
std::string GetClipboardText();

// Installs a back end (not owned; null: SDL's again) and returns the
// previous one.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);
ClipboardBackend* SdlClipboardBackend();

}  // namespace platform
