/*
 * Turns each Message into Win32-style messages and hands them to a sink one by one. Keys and mouse
 * events map directly; text and compositions are converted to GBK and also update the input
 * method's strings, which are set before the message announcing them so that a handler can read
 * them. Messages the input method posted meanwhile go out last.
 */
#include "platform/window/WinMessage.h"

#include <string>

#include "platform/TextCodec.h"
#include "platform/window/InputMethod.h"
#include "platform/window/Message.h"

namespace platform {
namespace {

// Masking keeps a negative x out of the upper half: (-1, 2) packs to 0x0002FFFF.
intptr_t PackPoint(int x, int y) { return intptr_t((uint32_t(x) & 0xFFFF) | (uint32_t(y) & 0xFFFF) << 16); }

// The first count characters of UTF-8 text.
std::string Utf8Prefix(const char* utf8, int count) {
    std::string s(utf8);
    size_t end = 0;
    for (int seen = 0; end < s.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted and the
        // cut falls between characters. A count beyond the end keeps the whole text.
        if ((uint8_t(s[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return s.substr(0, end);
}

uint32_t ButtonMessage(int button, bool down) {
    switch (button) {
    case 0: return down ? kWmLButtonDown : kWmLButtonUp;
    case 1: return down ? kWmRButtonDown : kWmRButtonUp;
    case 2: return down ? kWmMButtonDown : kWmMButtonUp;
    default: return 0;
    }
}

}  // namespace

InputMethod& WinMessageTranslator::Ime() const { return m_pInputMethod ? *m_pInputMethod : CurrentInputMethod(); }

intptr_t WinMessageTranslator::Send(const WinMessage& message, const WinMessageSink& sink) {
    // Without a sink the answer is 0, which SendText takes as "not handled".
    return sink ? sink(message) : 0;
}

void WinMessageTranslator::Translate(const Message& m, const WinMessageSink& sink) {
    WinMessage w;
    w.window = m.window;
    switch (m.type) {
    case MessageType::kKeyDown:
    case MessageType::kKeyUp: {
        const bool down = m.type == MessageType::kKeyDown;
        const bool alt = (m.modifiers & kModAlt) != 0;
        w.message = down ? (alt ? kWmSysKeyDown : kWmKeyDown) : (alt ? kWmSysKeyUp : kWmKeyUp);
        w.wParam = uintptr_t(m.scanCode & 0xFF);
        // Repeat count 1 in the low word, scan code from bit 16: 0x1E gives 0x001E0001.
        w.lParam = intptr_t(1 | (m.scanCode & 0xFF) << 16);
        if (!down || m.value)
            w.lParam |= intptr_t(1) << 30;  // the key was down before
        Send(w, sink);
        break;
    }
    case MessageType::kChar:
        w.message = kWmChar;
        w.wParam = uintptr_t(m.value & 0xFF);
        w.lParam = 1;
        Send(w, sink);
        break;
    case MessageType::kText:
        SendText(m.window, m.text, sink);
        break;
    case MessageType::kComposition:
        SendComposition(m.window, m.text, m.value, sink);
        break;
    case MessageType::kMouseMove:
        w.message = kWmMouseMove;
        w.lParam = PackPoint(m.x, m.y);
        Send(w, sink);
        break;
    case MessageType::kMouseDown:
    case MessageType::kMouseUp:
        w.message = ButtonMessage(m.button, m.type == MessageType::kMouseDown);
        w.lParam = PackPoint(m.x, m.y);
        if (w.message)
            Send(w, sink);
        break;
    case MessageType::kMouseWheel:
        w.message = kWmMouseWheel;
        // One notch is 120 in the high word, signed: -1 gives 0xFF88 there.
        w.wParam = uintptr_t(uint16_t(int16_t(m.value * 120))) << 16;
        Send(w, sink);
        break;
    default:
        break;
    }
    // What the input method posted while these were handled comes after them.
    InputMethod& ime = Ime();
    WinMessage posted;
    // Also picks up what is posted while these are being sent.
    while (ime.TakePosted(&posted))
        Send(posted, sink);
}

void WinMessageTranslator::SendText(Window* window, const char* utf8, const WinMessageSink& sink) {
    const std::string gbk = Utf8ToGbk(utf8);
    if (gbk.empty())
        return;
    InputMethod& ime = Ime();
    auto sendChars = [&] {
        // A two-byte GBK character goes out as two messages, lead byte first.
        for (unsigned char byte : gbk)
            Send(WinMessage{window, kWmChar, byte, 1}, sink);
    };
    if (ime.GetComposition().empty()) {
        sendChars();  // typed without a composition
        return;
    }
    ime.SetResult(gbk);
    // A zero answer means nobody took the result string, so the text is sent as plain characters
    // instead.
    if (!Send(WinMessage{window, kWmImeComposition, 0, kGcsResultStr}, sink))
        sendChars();
    ime.SetResult(std::string());
    ime.SetComposition(std::string(), 0);
    ime.SetReading(std::string());
    Send(WinMessage{window, kWmImeEndComposition, 0, 0}, sink);
}

void WinMessageTranslator::SendComposition(Window* window, const char* utf8, int cursor,
                                           const WinMessageSink& sink) {
    InputMethod& ime = Ime();
    const std::string gbk = Utf8ToGbk(utf8);
    // Read before the composition is replaced, so the start message goes out only for the first
    // text of a composition.
    const bool composing = !ime.GetComposition().empty();
    const intptr_t changed = kGcsCompStr | kGcsCursorPos;
    if (!gbk.empty()) {
        if (!composing)
            Send(WinMessage{window, kWmImeStartComposition, 0, 0}, sink);
        // SDL counts the cursor in characters; the controls count bytes.
        ime.SetComposition(gbk, int(Utf8ToGbk(Utf8Prefix(utf8, cursor < 0 ? 0 : cursor)).size()));
        Send(WinMessage{window, kWmImeComposition, 0, changed}, sink);
    } else if (composing) {
        // Empty text ends a running composition; handlers see the emptied string first, then the
        // end message.
        ime.SetComposition(std::string(), 0);
        ime.SetReading(std::string());
        Send(WinMessage{window, kWmImeComposition, 0, changed}, sink);
        Send(WinMessage{window, kWmImeEndComposition, 0, 0}, sink);
    }
}

}  // namespace platform
