// Random keys, characters, clicks, settings and clipboard texts fed to a
// single-line and a multi-line edit. After every step both texts must be
// whole GBK (every lead byte followed by a trail byte, no NUL) and every
// caret must stand on a character start inside its text.
//
// Input: a run of steps, each an operation byte and its argument bytes.
// Characters arrive as the platform delivers them: a double-byte
// character as its two bytes, one message each, in one step.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ekDBCS.h"
#include "platform/TextCodec.h"
#include "platform/window/WinMessage.h"
#include "tests/support/Surface16.h"
#include "tests/support/ui/RecordingFont.h"
#include "tests/support/window/FakeClipboard.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsInput.h"

namespace {

class Steps {
public:
    Steps(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Bytes(size_t n) {
        std::string out;
        while (n-- && More())
            out += char(Byte());
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

bool WholeGbk(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (c == 0)
            return false;
        if (!ekIsDBCSLead(c))
            continue;
        if (i + 1 >= text.size())
            return false;
        const uint8_t t = uint8_t(text[++i]);
        if (t < 0x40 || t == 0x7F || t == 0xFF)
            return false;
    }
    return true;
}

bool OnStart(const std::string& text, int pos) {
    return pos >= 0 && pos <= int(text.size()) && !ekIsDBCSTrail(pos, text.c_str());
}

void Check(wsEdit* edit, wsMultiEdit* multi) {
    const std::string& one = edit->m_strText;
    if (!WholeGbk(one) || edit->GetLength() != int(one.size()) || !OnStart(one, edit->GetCaret()) ||
        !OnStart(one, edit->GetScroll()) || edit->GetColumn() < 0)
        __builtin_trap();
    const std::string& many = multi->m_strText;
    if (!WholeGbk(many) || !OnStart(many, multi->GetCaret()))
        __builtin_trap();
    if (multi->GetSelectionLength() > 0 &&
        (!OnStart(many, multi->GetSelectionStart()) ||
         !OnStart(many, std::min<int>(int(many.size()), multi->GetSelectionStart() + multi->GetSelectionLength()))))
        __builtin_trap();
}

const uint8_t kScans[] = {kScanLeft, kScanRight, kScanUp, kScanDown, 0xC7, 0xCF, 0xC9, 0xD1,
                          0xD3,      0x2E,       0x2F,    kScanEnter, 0x1E, kScanTab, 1, 59};
const uint32_t kModifiers[] = {0, kModifierShift, kModifierCtrl, kModifierCtrl | kModifierShift};

void Char(wsControl* ctrl, uint8_t c) { ctrl->OnWinMessage(nullptr, platform::kWmChar, c, 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048)
        return 0;
    static ektest::RecordingFont font;
    static ektest::Surface16 surface(320, 200);
    // The font records every text drawn: nothing of one input is kept for
    // the next, whichever way it ended.
    font.drawn.clear();
    font.sizes.clear();
    platform::FakeClipboard clipboard;
    wsDialogBase dlg;
    dlg.m_tWndRect = ekRect{0, 0, 320, 200};
    dlg.Show(1);
    auto* edit = dlg.TCreateControl<wsEdit>("edit", 10, 10, 120, 20);
    auto* multi = dlg.TCreateControl<wsMultiEdit>("multi", 10, 40, 200, 60);
    if (!edit || !multi)
        return 0;
    for (wsControl* c : {static_cast<wsControl*>(edit), static_cast<wsControl*>(multi)})
        if (!c->m_pFont)
            c->m_pFont = &font;
    edit->SetAllowDbcs(1);
    multi->SetMaxLength(300);

    Steps in(data, size);
    while (in.More()) {
        const uint8_t op = in.Byte();
        wsControl* target = op & 0x80 ? static_cast<wsControl*>(multi) : static_cast<wsControl*>(edit);
        dlg.SetFocusCtrl(target);
        switch (op & 7) {
        case 0: {  // one single-byte character or control character
            const uint8_t c = in.Byte() & 0x7F;
            Char(target, c < 32 && c != 8 && c != 13 ? c + 32 : c);
            break;
        }
        case 1: {  // one double-byte character
            const uint8_t lead = uint8_t(0x81 + in.Byte() % 126);
            uint8_t trail = uint8_t(0x40 + in.Byte() % 190);
            if (trail >= 0x7F)
                ++trail;
            Char(target, lead);
            Char(target, trail);
            break;
        }
        case 2: {  // a key
            const uint8_t k = in.Byte();
            const uint8_t scan = kScans[k % 16];
            const uint32_t code = k & 0x10 ? wsKeyPress(scan) : wsKeyDown(scan);
            target->OnEvent(code, 0, kModifiers[(k >> 5) & 3]);
            break;
        }
        case 3: {  // what another program put on the clipboard
            clipboard.text = in.Bytes(in.Byte() % 48);
            break;
        }
        case 4: {  // a click or a drag
            const int x = in.Byte(), y = in.Byte() % 128;
            target->OnEvent(op & 0x40 ? kLButtonDrag : kLButtonDown, wsPackPoint(x, y), 0);
            break;
        }
        case 5: {  // settings
            const uint8_t s = in.Byte();
            switch (s % 8) {
            case 0: edit->SetMaxLength(s >> 3); break;
            case 1: multi->SetMultiLine(s & 8 ? 1 : 0); break;
            case 2: multi->SetReadOnly(s & 8 ? 1 : 0); break;
            case 3: edit->SetDigitsOnly(s & 8 ? 1 : 0); break;
            case 4: edit->SetPassword(s & 8 ? 1 : 0); break;
            case 5: edit->SetMaxValue(s >> 3); break;
            case 6: multi->SetMaxLength(s * 2); break;
            default: multi->Clear(); break;
            }
            break;
        }
        case 6: {  // a whole new text, as game text would be
            const std::string gbk = platform::Utf8ToGbk(in.Bytes(in.Byte() % 48));
            if (op & 0x40)
                multi->AppendString(gbk.c_str());
            else
                edit->SetText(gbk.c_str());
            break;
        }
        default:  // time passes and a frame is drawn
            edit->Update(in.Byte() * 4u);
            multi->Update(in.Byte() * 4u);
            edit->Draw(surface.get());
            multi->Draw(surface.get());
            break;
        }
        Check(edit, multi);
    }
    for (wsControl* c : {static_cast<wsControl*>(edit), static_cast<wsControl*>(multi)})
        if (c->m_pFont == &font)
            c->m_pFont = nullptr;
    return 0;
}
