// A clipboard for tests: keeps the text as the desktop would get it (UTF-8)
// and counts the writes. It installs itself for its life.
#pragma once
#include <string>

#include "platform/window/Clipboard.h"

namespace platform {

class FakeClipboard : public ClipboardBackend {
public:
    FakeClipboard() : m_pPrevious(SetClipboardBackend(this)) {}
    ~FakeClipboard() override { SetClipboardBackend(m_pPrevious); }

    bool SetText(const std::string& utf8) override {
        ++sets;
        text = utf8;
        return !refuse;
    }
    bool HasText() override { return !text.empty(); }
    std::string GetText() override { return text; }

    std::string text;  // UTF-8
    int sets = 0;
    bool refuse = false;

private:
    ClipboardBackend* m_pPrevious;
};

}  // namespace platform
