// The one process-wide follower of the input method: it handles the IME
// messages that reach the focused edit control, keeps the composition,
// reading and candidate strings, knows the input method's name, and in
// full screen (where the screen covers the input method's own windows)
// turns each finished result into one character message per byte.
// Outside full screen every message answers 0 and the edit controls get
// the system's own character messages. Texts are GBK.
#pragma once
#include <cstdint>

#include "ui/core/wsObject.h"

class wsImeContext {
public:
    enum {
        kTextSize = 260,  // composition, reading and candidate buffers
        kNameSize = 64,
        kShortNameSize = 8,
        kDescriptionSize = 1000,
    };

    // Non-zero when handled; always 0 outside full screen.
    static int HandleMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // 1 while the composition string is not empty.
    static int IsComposing();
    // String outputs hold kTextSize bytes; only reading must be given for
    // the four outputs (outside full screen the strings come out empty and
    // the result is 0). Without reading only the composition comes out.
    // Otherwise the result is the candidate entry count.
    static int GetComposition(char* composition, char* reading, int* cursor, char* candidates);
    // Null when empty.
    static const char* GetImeName();
    static const char* GetImeShortName();
    static const char* GetDescription();
    static int IsFullShape();
    static int IsSymbolMode();
    static void SetEnabled(int enable);
    // The client shell sets it from the screen settings at start-up.
    static void SetFullScreen(int flag);
    static int IsFullScreen();
    // Whether a newly selected input method is opened (1 from start-up).
    static void SetOpenPreference(int flag);
    // Back to the state at start-up: every buffer empty, the candidate
    // list freed, windowed.
    static void Reset();
};
