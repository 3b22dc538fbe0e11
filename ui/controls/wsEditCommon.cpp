/*
 * Holds what edit controls share: taking and losing the focus, sorting keys into those the edit
 * keeps and those its dialog gets, pairing the bytes of double-byte characters, and drawing the
 * input method's composition. The pairing object belongs to the edit and carries state from one
 * byte to the next, so it is reset whenever the focus is set. The drawing reads the composition
 * afresh on each call and keeps nothing between calls.
 */
#include "ui/controls/wsEditCommon.h"

#include <cstring>
#include <string>

#include "base/ekDBCS.h"
#include "base/ekPixel565.h"
#include "platform/window/HeldKeys.h"
#include "platform/window/InputMethod.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsImeContext.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsObject.h"
#include "ui/core/wsWndMgr.h"

namespace {

bool PassesToDialog(uint8_t scan) {
    switch (scan) {
    case 1:    // Esc
    case 15:   // Tab
    case 29:   // Ctrl
    case 157:
    case 42:   // Shift
    case 54:
    case 56:   // Alt
    case 184:
    case 58:   // Caps Lock
    case 69:   // Num Lock
    case 87:   // F11
    case 88:   // F12
    case 183:  // SysRq
    case 197:  // Pause
    case 227:  // Wake
        return true;
    default:
        return (scan >= 59 && scan <= 68) ||    // F1-F10
               (scan >= 100 && scan <= 102) ||  // F13-F15
               (scan >= 219 && scan <= 222);    // Windows, Apps, Power
    }
}

const uint32_t kBoxFill = 0xE0E0E0, kBoxFrame = 0xA0A0A0, kNameFill = 0x187C7C, kSignFill = 0x0404EF;

// Leaves the frame colour set in the drawer, so callers set their own colour afterwards.
void Box(IGraphicx* drawer, int left, int top, int right, int bottom, uint32_t fill) {
    drawer->SetColor(ekRgb888To565(fill));
    drawer->FillRectInt(left, top, right, bottom);
    drawer->SetColor(ekRgb888To565(kBoxFrame));
    drawer->DrawRect(float(left), float(top), float(right), float(bottom));
}

}  // namespace

bool wsShiftHeld(uint32_t modifiers) {
    return (modifiers & kModifierShift) || platform::IsKeyHeld(0x2A) || platform::IsKeyHeld(0x36);
}

int wsEditSetFocus(wsControl* edit, wsCharPairing& pairing, int flag, int withIme) {
    if (!edit->m_pParent)
        return edit->m_bFocus;
    // The flag is set before the parent is told, so its handler sees the new focus. The pairing is
    // reset so that half a character typed earlier cannot join a byte typed later.
    edit->m_bFocus = flag != 0;
    pairing.Reset();
    if (wsWndMgr* manager = edit->m_pParent->m_pManager)
        manager->EnableIme(edit->m_bFocus && withIme);
    wsNotifyParent(edit, edit->m_bFocus ? kEditNotifyFocus : kEditNotifyBlur);
    return edit->m_bFocus;
}

// Returns 1 for a key the edit keeps. Tab or Esc goes on to the dialog unless a composition is
// open; a plain or shifted letter is kept, and the same letter with Ctrl goes on.
int wsEditKeyFilter(uint32_t code, uint32_t modifiers, int composing) {
    if (!wsIsKeyEvent(code))
        return 0;
    if (PassesToDialog(uint8_t(code & 0xFF)))
        return composing ? 1 : 0;
    return modifiers == 0 || modifiers == kModifierShift ? 1 : 0;
}

wsCharPairing::Kind wsCharPairing::Next(unsigned char byte) {
    // After a lead the next byte is its trail whatever its value, since GBK trails overlap ASCII
    // letters and lead bytes: 0x41 is then half a character, not "A". The state is cleared first,
    // so just one byte is claimed.
    if (m_pending != kNone) {
        const Kind trail = m_pending == kTaken ? kTrailOfTaken : kTrailOfRefused;
        m_pending = kNone;
        return trail;
    }
    return ekIsDBCSLead(byte) ? kLead : kSingle;
}

bool wsImeMayCompose() { return platform::CurrentInputMethod().IsIme(); }

void wsDrawImeComposition(int x, int y, int w, int h, IWinFont* font, IGraphicx* drawer, ekPixelBuffer*) {
    if (!font || !drawer || !platform::CurrentInputMethod().IsIme())
        return;
    char composition[wsImeContext::kTextSize] = {}, reading[wsImeContext::kTextSize] = {},
         candidates[wsImeContext::kTextSize] = {};
    int cursor = 0;
    wsImeContext::GetComposition(composition, reading, &cursor, candidates);
    if (!composition[0])
        return;
    // Each byte is half of w wide: 4 bytes at w = 12 take 24 pixels. The cursor is placed by the
    // same rule.
    const int n = int(std::strlen(composition)), W = n * w / 2;
    const uint32_t saved = drawer->GetColor();
    Box(drawer, x, y - 20, x + W + 4, y + h - 18, kBoxFill);
    if (candidates[0])
        Box(drawer, x + W + 15, y - 24 - 9 * h, x + W + 20 * w + 15, y - 16 + h, kBoxFill);
    drawer->SetColor(0);
    drawer->DrawLine(float(x + 2), float(y - 19 + h), float(x + W + 2), float(y - 19 + h));
    const int cx = x + 2 + cursor * w / 2;
    drawer->DrawLine(float(cx), float(y - 19), float(cx), float(y - 19 + h));
    drawer->SetColor(saved);

    font->SetTransparent(1);
    font->SetTextColor(0);
    font->SetFontSize(wsGetDefaultFontSize());
    font->DrawText(x + 2, y - 19, composition, 0);
    // One candidate a line, as the context lists them between tabs.
    int lineY = y - 16 - 9 * h;
    // Searching byte by byte is sound because a tab lies below the range of GBK trail bytes. With
    // h = 12 the lines start at y - 124, and ten of them end at y - 4, the bottom of the box.
    for (const char* p = candidates; *p; lineY += h) {
        const char* end = std::strchr(p, '\t');
        const std::string line = end ? std::string(p, end) : std::string(p);
        font->DrawText(x + W + 18, lineY, line.c_str(), 0);
        if (!end)
            break;
        p = end + 1;
    }
    if (const char* name = wsImeContext::GetImeName()) {
        // The name box overlaps the top 6 pixels of the candidate box and ends 2 above the first
        // candidate line, so it is drawn after the list.
        const int top = y - 10 * h - 20;
        Box(drawer, x + W + 15, top, x + W + 15 + 20 * w, top + h + 2, kNameFill);
        drawer->SetColor(saved);
        font->SetTextColor(0);
        font->DrawText(x + W + 17, top + 1, name, 0);
    }
    if (const char* sign = wsImeContext::GetImeShortName()) {
        const int left = x - int(std::strlen(sign)) * w / 2 - 4;
        Box(drawer, left, y - 20, x, y + h - 18, kSignFill);
        drawer->SetColor(saved);
        font->SetTextColor(0xFFFF);
        font->DrawText(left + 2, y - 19, sign, 0);
    }
}
