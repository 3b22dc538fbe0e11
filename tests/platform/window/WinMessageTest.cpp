// The main window's messages as window messages: keys, characters and the
// mouse one to one; text and compositions through the input method.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/window/InputMethod.h"
#include "platform/window/Message.h"
#include "platform/window/WinMessage.h"

namespace {

using namespace platform;

// What SDL hands over: UTF-8, whatever the compiler does to literals.
const char kZhongUtf8[] = "\xE4\xB8\xAD";
// Two characters of three UTF-8 bytes each, the first being kZhongUtf8. In GBK they take two bytes
// each: D6 D0 and CE C4.
const char kZhongWenUtf8[] = "\xE4\xB8\xAD\xE6\x96\x87";

// The part of a WinMessage the tests compare; its window is left out. Equality lets whole vectors
// be matched, so number and order of messages count as well.
struct Seen {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Seen& o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};

// gtest prints values with this when a comparison fails; hexadecimal makes the packed lParam
// fields readable.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << std::hex << "{" << s.message << ", " << s.wParam << ", " << s.lParam << "}";
}

class WinMessageTest : public ::testing::Test {
protected:
    // Translates one message and returns all that came out, in order. The answer goes back only
    // for kWmImeComposition; 0, the default, means nobody took the result, while other messages
    // get 0 in any case.
    std::vector<Seen> Run(const Message& m, intptr_t answer = 0) {
        std::vector<Seen> seen;
        translator.Translate(m, [&](const WinMessage& w) {
            seen.push_back({w.message, w.wParam, w.lParam});
            return w.message == kWmImeComposition ? answer : 0;
        });
        return seen;
    }
    // The value lands in button for every type, and also in scanCode for keys or in value for the
    // rest. A key message's own value therefore stays untouched, and the repeat case sets it
    // separately.
    Message Make(MessageType type, int x = 0, int y = 0, int value = 0, const char* text = "") {
        Message m;
        m.type = type;
        m.x = x;
        m.y = y;
        m.button = value;
        if (type == MessageType::kKeyDown || type == MessageType::kKeyUp)
            m.scanCode = value;
        else
            m.value = value;
        std::snprintf(m.text, sizeof m.text, "%s", text);
        return m;
    }

    InputMethod ime;
    // Keeps a pointer to ime, so ime must stay declared above it: it is then built first and
    // destroyed last.
    WinMessageTranslator translator{&ime};
};

TEST_F(WinMessageTest, KeysCharactersAndMouseMapOneToOne) {
    Message alt = Make(MessageType::kKeyDown, 0, 0, 0x3E);
    alt.modifiers = kModAlt;
    Message repeat = Make(MessageType::kKeyDown, 0, 0, 0x1E);
    // A value of 1 marks a held key. The expected lParam has a count of 1 in the low word and the
    // scan code from bit 16, and the repeat adds 0x40000000: 0x1E0001 becomes 0x401E0001. For the
    // wheel, -1 step is -120, which is 0xFF88 in the high word of wParam.
    repeat.value = 1;
    struct Case {
        Message in;
        Seen out;
    } cases[] = {
        {Make(MessageType::kKeyDown, 0, 0, 0x1E), {kWmKeyDown, 0x1E, 0x1E0001}},
        {repeat, {kWmKeyDown, 0x1E, 0x401E0001}},
        {Make(MessageType::kKeyUp, 0, 0, 0x1E), {kWmKeyUp, 0x1E, 0x401E0001}},
        {alt, {kWmSysKeyDown, 0x3E, 0x3E0001}},
        {Make(MessageType::kChar, 0, 0, 13), {kWmChar, 13, 1}},
        {Make(MessageType::kMouseMove, 300, 200), {kWmMouseMove, 0, 300 | 200 << 16}},
        {Make(MessageType::kMouseDown, 5, 6, 0), {kWmLButtonDown, 0, 5 | 6 << 16}},
        {Make(MessageType::kMouseUp, 5, 6, 1), {kWmRButtonUp, 0, 5 | 6 << 16}},
        {Make(MessageType::kMouseDown, 5, 6, 2), {kWmMButtonDown, 0, 5 | 6 << 16}},
        {Make(MessageType::kMouseWheel, 0, 0, -1), {kWmMouseWheel, uintptr_t(0xFF88) << 16, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::vector<Seen>{c.out}, Run(c.in));
    EXPECT_TRUE(Run(Make(MessageType::kMouseDown, 5, 6, 3)).empty());  // no message for a fourth button
    // Activation has no window message here, so the translator stays silent.
    EXPECT_TRUE(Run(Make(MessageType::kActivate, 0, 0, 1)).empty());
}

TEST_F(WinMessageTest, TypedTextIsOneCharacterPerGbkByte) {
    EXPECT_EQ((std::vector<Seen>{{kWmChar, 'a', 1}, {kWmChar, 0xD6, 1}, {kWmChar, 0xD0, 1}}),
              Run(Make(MessageType::kText, 0, 0, 0, "a\xE4\xB8\xAD")));
}

TEST_F(WinMessageTest, CompositionOpensUpdatesAndEnds) {
    const intptr_t changed = kGcsCompStr | kGcsCursorPos;
    // The start message comes only when a composition opens; the updates that follow do without
    // it.
    EXPECT_EQ((std::vector<Seen>{{kWmImeStartComposition, 0, 0}, {kWmImeComposition, 0, changed}}),
              Run(Make(MessageType::kComposition, 0, 0, 1, kZhongWenUtf8)));
    EXPECT_EQ("\xD6\xD0\xCE\xC4", ime.GetComposition());
    EXPECT_EQ(2, ime.GetCursor());  // one character in: two GBK bytes

    EXPECT_EQ((std::vector<Seen>{{kWmImeComposition, 0, changed}}),
              Run(Make(MessageType::kComposition, 0, 0, 0, kZhongUtf8)));
    // An empty text first reports the change and then closes the composition, so a handler sees
    // the cleared string before the end.
    EXPECT_EQ((std::vector<Seen>{{kWmImeComposition, 0, changed}, {kWmImeEndComposition, 0, 0}}),
              Run(Make(MessageType::kComposition, 0, 0, 0, "")));
    EXPECT_EQ("", ime.GetComposition());
    // With no composition open, another empty one must send nothing, or a second end message would
    // go out.
    EXPECT_TRUE(Run(Make(MessageType::kComposition, 0, 0, 0, "")).empty());
}

TEST_F(WinMessageTest, AResultTypesItselfOnlyWhenNobodyTakesIt) {
    const Seen result{kWmImeComposition, 0, kGcsResultStr};
    const Seen end{kWmImeEndComposition, 0, 0};
    // Opens a composition so that the text below arrives as its result; the messages of this step
    // are not looked at.
    Run(Make(MessageType::kComposition, 0, 0, 0, "zhong"));
    EXPECT_EQ((std::vector<Seen>{result, {kWmChar, 0xD6, 1}, {kWmChar, 0xD0, 1}, end}),
              Run(Make(MessageType::kText, 0, 0, 0, kZhongUtf8)));
    // The result can be read only during the turn that delivers it and is cleared afterwards.
    EXPECT_EQ("", ime.GetResult());

    // Taken: what the taker posts arrives after the messages of the turn.
    Run(Make(MessageType::kComposition, 0, 0, 0, "zhong"));
    std::vector<Seen> seen;
    translator.Translate(Make(MessageType::kText, 0, 0, 0, kZhongUtf8), [&](const WinMessage& w) -> intptr_t {
        seen.push_back({w.message, w.wParam, w.lParam});
        if (w.message != kWmImeComposition)
            return 0;
        // The result must already be stored, in GBK, when the handler is called.
        EXPECT_EQ("\xD6\xD0", ime.GetResult());
        // Posted in the middle of the turn, this character must still come after the end message.
        // Returning 1 then suppresses the 0xD6 and 0xD0 characters seen in the first half.
        ime.Post(WinMessage{nullptr, kWmChar, 0x41, 1});
        return 1;
    });
    EXPECT_EQ((std::vector<Seen>{result, end, {kWmChar, 0x41, 1}}), seen);
}

}  // namespace
