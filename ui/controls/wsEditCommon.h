// What the single-line and the multi-line edit share: the keys an edit
// leaves to its dialog, the input-method composition an edit draws above
// itself in full screen, and how the two bytes of a double-byte character
// arriving as two character messages stay together.
#pragma once
#include <cstdint>

#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "include/ekPixelBuffer.h"

// For the key events (0xFF5xxxxx) of a focused, writable edit: 1 when the
// edit swallows the key, 0 when the dialog gets it. Escape, Tab, the
// modifier, lock and function keys pass unless a composition is open;
// any other key passes with Ctrl or Alt held.
int wsEditKeyFilter(uint32_t code, uint32_t modifiers, int composing);

// The composition box (and the candidate list and input-method name when
// there are any) above the control's top-left (x, y), with characters of
// charWidth x charHeight. Nothing outside full screen, where the input
// method shows its own windows. The font and drawer target the surface.
// Whether an input method may be composing: wsDrawImeComposition then
// draws what it holds.
bool wsImeMayCompose();
void wsDrawImeComposition(int x, int y, int charWidth, int charHeight, IWinFont* font, IGraphicx* drawer,
                          ekPixelBuffer* surface);

class wsControl;

// Whether Shift extends a selection: held now on the keyboard, or held
// when the event was polled.
bool wsShiftHeld(uint32_t modifiers);

// Pairs the bytes of character messages: the byte after a lead byte is
// its trail and shares the lead's fate, so that a refused character never
// leaves half of itself in the text and an accepted one never loses its
// second byte to a length test.
class wsCharPairing {
public:
    enum Kind { kSingle, kLead, kTrailOfTaken, kTrailOfRefused };

    Kind Next(unsigned char byte);
    // What became of the lead byte Next just answered kLead for.
    void LeadTaken(bool taken) { m_pending = taken ? kTaken : kRefused; }
    // A message that is no character byte ends any pair.
    void Reset() { m_pending = kNone; }

private:
    enum { kNone, kTaken, kRefused } m_pending = kNone;
};

// What both edits report to their dialog.
enum { kEditNotifyChange = 1, kEditNotifyEnter = 2, kEditNotifyFocus = 0x1001, kEditNotifyBlur = 0x1002 };

// SetFocus of an edit; nothing changes outside a dialog. A pending byte
// pair ends, the input method goes with the focus when withIme, and the
// dialog hears kEditNotifyFocus or kEditNotifyBlur. The focus flag after.
int wsEditSetFocus(wsControl* edit, wsCharPairing& pairing, int flag, int withIme);

// The caret turns on or off each time another period has gone by.
inline void wsBlinkCaret(unsigned ms, unsigned period, unsigned* timer, int* lit) {
    *timer += ms;
    if (*timer > period) {
        *timer -= period;
        *lit = !*lit;
    }
}
