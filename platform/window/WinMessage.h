// Raw window messages as the window system receives them: a message number
// with two parameters, in the numbering the game's controls were written
// against (characters, keys, mouse and input-method messages), and the
// translator that turns the messages of the main window into them.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

class InputMethod;
class Window;
struct Message;

// Message numbers.
enum : uint32_t {
    kWmInputLangChangeRequest = 0x50,
    kWmInputLangChange = 0x51,
    kWmKeyDown = 0x100,  // wParam: set-1 scan code; lParam: repeat count | scan code << 16
    kWmKeyUp = 0x101,
    kWmChar = 0x102,     // wParam: one byte of GBK text or a control character; lParam: 1
    kWmSysKeyDown = 0x104,
    kWmSysKeyUp = 0x105,
    kWmImeStartComposition = 0x10D,
    kWmImeEndComposition = 0x10E,
    kWmImeComposition = 0x10F,  // lParam: the kGcs... bits of what changed
    kWmMouseMove = 0x200,       // lParam: x | y << 16 in client pixels
    kWmLButtonDown = 0x201,
    kWmLButtonUp = 0x202,
    kWmRButtonDown = 0x204,
    kWmRButtonUp = 0x205,
    kWmMButtonDown = 0x207,
    kWmMButtonUp = 0x208,
    kWmMouseWheel = 0x20A,  // wParam: notches x 120 in the high 16 bits
    kWmMouseFirst = kWmMouseMove,
    kWmMouseLast = kWmMouseWheel,
    kWmImeSetContext = 0x281,
    kWmImeNotify = 0x282,  // wParam: a kImn... command
};

// What a composition message says has changed (its lParam).
enum : uint32_t {
    kGcsCompReadStr = 0x1,
    kGcsCompStr = 0x8,
    kGcsCursorPos = 0x80,
    kGcsResultStr = 0x800,
};

// Commands of the input-method notification (its wParam).
enum : uint32_t {
    kImnCloseStatusWindow = 1,
    kImnOpenStatusWindow = 2,
    kImnChangeCandidate = 3,
    kImnCloseCandidate = 4,
    kImnOpenCandidate = 5,
    kImnSetConversionMode = 6,
    kImnSetOpenStatus = 8,
    kImnPrivate = 14,
};

// Conversion-mode bits of an input method.
enum : uint32_t {
    kImeModeFullShape = 0x8,
    kImeModeSymbol = 0x400,
};

struct WinMessage {
    Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Hands a message to the program; non-zero means it was handled.
using WinMessageSink = std::function<intptr_t(const WinMessage&)>;

// Turns the main window's messages into window messages, keeping the input
// method's composition up to date on the way. Typed text arrives as one
// character message per GBK byte; an input-method result first goes out as
// a composition message, and only when nobody handles that do its bytes
// follow as character messages, as a window would get them by default.
// Messages the input method posts meanwhile are sent after each message.
class WinMessageTranslator {
public:
    // null: the process's current input method at each message.
    explicit WinMessageTranslator(InputMethod* inputMethod = nullptr) : m_pInputMethod(inputMethod) {}

    void Translate(const Message& message, const WinMessageSink& sink);

private:
    InputMethod& Ime() const;
    intptr_t Send(const WinMessage& message, const WinMessageSink& sink);
    void SendText(Window* window, const char* utf8, const WinMessageSink& sink);
    void SendComposition(Window* window, const char* utf8, int cursor, const WinMessageSink& sink);

    InputMethod* m_pInputMethod;
};

}  // namespace platform
