// The input-method context fed by the message translator as the main window
// does it, with a fake input method standing in for what SDL cannot tell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Message.h"
#include "platform/window/WinMessage.h"
#include "tests/support/window/FakeInputMethod.h"
#include "ui/core/wsImeContext.h"

namespace {

using namespace platform;

// What SDL hands over: UTF-8, whatever the compiler does to literals.
const char kZhongWenUtf8[] = "\xE4\xB8\xAD\xE6\x96\x87";

// 中文 in GBK.
const std::string kZhongWen = "\xD6\xD0\xCE\xC4";

class ImeContextTest : public ::testing::Test {
protected:
    void SetUp() override { wsImeContext::Reset(); }
    void TearDown() override { wsImeContext::Reset(); }

    // An edit control's share of the routing: IME messages go to the
    // context first; characters it does not take are typed.
    intptr_t Edit(const WinMessage& m) {
        if (int r = wsImeContext::HandleMessage(m.window, m.message, m.wParam, m.lParam))
            return r;
        if (m.message == kWmChar) {
            typed.push_back(char(m.wParam));
            return 1;
        }
        return 0;
    }

    void Feed(MessageType type, const char* utf8, int value = 0) {
        Message m;
        m.type = type;
        m.value = value;
        std::snprintf(m.text, sizeof m.text, "%s", utf8);
        translator.Translate(m, [this](const WinMessage& w) { return Edit(w); });
    }

    std::string Composition() {
        char comp[wsImeContext::kTextSize], reading[wsImeContext::kTextSize], cand[wsImeContext::kTextSize];
        int cursor = -1;
        wsImeContext::GetComposition(comp, reading, &cursor, cand);
        return comp;
    }

    FakeInputMethod ime;
    WinMessageTranslator translator;
    std::string typed;
};

TEST_F(ImeContextTest, WindowedModeAnswersNothingAndTheSystemTypesTheResult) {
    const uint32_t messages[] = {kWmInputLangChangeRequest, kWmInputLangChange,     kWmChar,
                                 kWmImeStartComposition,    kWmImeEndComposition,   kWmImeComposition,
                                 kWmImeNotify,              kWmImeSetContext};
    for (uint32_t m : messages)
        EXPECT_EQ(0, wsImeContext::HandleMessage(nullptr, m, kImnOpenCandidate, kGcsCompStr)) << std::hex << m;

    Feed(MessageType::kComposition, "zhong", 5);
    EXPECT_EQ(1, wsImeContext::IsComposing());  // dialogs still hold keys back
    EXPECT_EQ("", Composition());               // but nothing is drawn in a window
    Feed(MessageType::kText, kZhongWenUtf8);
    EXPECT_EQ(kZhongWen, typed);
    EXPECT_EQ(0, wsImeContext::IsComposing());
    EXPECT_EQ(0u, ime.PostedCount());
}

TEST_F(ImeContextTest, FullScreenPostsOneCharacterPerByteInOrder) {
    wsImeContext::SetFullScreen(1);
    Feed(MessageType::kComposition, "zhong wen", 5);
    EXPECT_EQ("zhong wen", Composition());
    char comp[wsImeContext::kTextSize], reading[wsImeContext::kTextSize];
    int cursor = 0;
    wsImeContext::GetComposition(comp, reading, &cursor, nullptr);
    EXPECT_EQ(5, cursor);

    std::vector<WinMessage> seen;
    Message result;
    result.type = MessageType::kText;
    std::snprintf(result.text, sizeof result.text, "%s", kZhongWenUtf8);
    translator.Translate(result, [&](const WinMessage& w) {
        seen.push_back(w);
        return Edit(w);
    });
    // Handled by the context: no second copy from the default path.
    EXPECT_EQ(kZhongWen, typed);
    std::vector<uintptr_t> chars;
    for (const WinMessage& w : seen)
        if (w.message == kWmChar) {
            EXPECT_EQ(1, w.lParam);
            chars.push_back(w.wParam);
        }
    EXPECT_EQ((std::vector<uintptr_t>{0xD6, 0xD0, 0xCE, 0xC4}), chars);
    EXPECT_EQ(0, wsImeContext::IsComposing());

    // Turned off (as the multi-line edit does), a result types nothing itself.
    typed.clear();
    wsImeContext::SetEnabled(0);
    ime.SetResult(kZhongWen);
    EXPECT_EQ(1, wsImeContext::HandleMessage(nullptr, kWmImeComposition, 0, kGcsResultStr));
    EXPECT_EQ(0u, ime.PostedCount());
}

std::vector<std::string> Candidates(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("c" + std::to_string(i));
    return out;
}

TEST_F(ImeContextTest, CandidateTextStartsAtTheSelection) {
    wsImeContext::SetFullScreen(1);
    std::vector<uint8_t> pastTheEnd = FakeInputMethod::MakeCandidateList(Candidates(4), 0, 0, 9);
    pastTheEnd[24 + 8] = 0xF0;  // the third offset points outside the block
    struct Case {
        std::vector<uint8_t> list;
        int count;
        std::string text;
    } cases[] = {
        {FakeInputMethod::MakeCandidateList(Candidates(12), 3, 0, 9), 10,
         "1.c3\t2.c4\t3.c5\t4.c6\t5.c7\t6.c8\t7.c9\t8.c10\t9.c11"},
        {FakeInputMethod::MakeCandidateList(Candidates(12), 0, 0, 10), 11,
         "1.c0\t2.c1\t3.c2\t4.c3\t5.c4\t6.c5\t7.c6\t8.c7\t9.c8\t0.c9"},
        {FakeInputMethod::MakeCandidateList(Candidates(5), 3, 0, 9), 3, "1.c3\t2.c4"},
        {FakeInputMethod::MakeCandidateList(Candidates(2), 3, 0, 9), 0, ""},  // count below the selection
        {pastTheEnd, 3, "1.c0\t2.c1"},
        {{1, 2, 3}, 0, ""},  // shorter than a list header
    };
    for (const Case& c : cases) {
        ime.candidateList = c.list;
        EXPECT_EQ(1, wsImeContext::HandleMessage(nullptr, kWmImeNotify, kImnOpenCandidate, 0));
        char comp[wsImeContext::kTextSize], reading[wsImeContext::kTextSize], cand[wsImeContext::kTextSize];
        EXPECT_EQ(c.count, wsImeContext::GetComposition(comp, reading, nullptr, cand));
        EXPECT_EQ(c.text, cand);
    }
    EXPECT_EQ(1, wsImeContext::HandleMessage(nullptr, kWmImeNotify, kImnCloseCandidate, 0));
    char comp[wsImeContext::kTextSize], reading[wsImeContext::kTextSize], cand[wsImeContext::kTextSize];
    EXPECT_EQ(0, wsImeContext::GetComposition(comp, reading, nullptr, cand));
    EXPECT_STREQ("", cand);

    // Without the open preference no list is built.
    ime.candidateList = FakeInputMethod::MakeCandidateList(Candidates(12), 3, 0, 9);
    wsImeContext::SetOpenPreference(0);
    wsImeContext::HandleMessage(nullptr, kWmImeNotify, kImnChangeCandidate, 0);
    EXPECT_EQ(0, wsImeContext::GetComposition(comp, reading, nullptr, cand));
}

TEST_F(ImeContextTest, LayoutSwitchReadsTheInputMethodOrForgetsIt) {
    wsImeContext::SetFullScreen(1);
    ime.name = "\xCE\xA2\xC8\xED\xC6\xB4\xD2\xF4";  // 微软拼音
    ime.description = "pinyin";
    ime.conversionMode = kImeModeFullShape;
    EXPECT_EQ(0, wsImeContext::HandleMessage(nullptr, kWmInputLangChange, 0, 0));
    EXPECT_STREQ(ime.name.c_str(), wsImeContext::GetImeName());
    EXPECT_STREQ("\xCE\xA2", wsImeContext::GetImeShortName());
    EXPECT_STREQ("pinyin", wsImeContext::GetDescription());
    EXPECT_TRUE(ime.GetOpenStatus());
    EXPECT_EQ(std::vector<int>{2}, ime.openedCandidates);
    EXPECT_EQ(1, wsImeContext::IsFullShape());
    EXPECT_EQ(0, wsImeContext::IsSymbolMode());

    ime.conversionMode = kImeModeSymbol;
    EXPECT_EQ(0, wsImeContext::HandleMessage(nullptr, kWmImeNotify, kImnSetConversionMode, 0));
    EXPECT_EQ(0, wsImeContext::IsFullShape());
    EXPECT_EQ(1, wsImeContext::IsSymbolMode());

    // A plain keyboard: the request to switch is granted only without the
    // open preference, and the name goes.
    ime.ime = false;
    EXPECT_EQ(0, wsImeContext::HandleMessage(nullptr, kWmInputLangChangeRequest, 0, 0));
    wsImeContext::SetOpenPreference(0);
    EXPECT_EQ(1, wsImeContext::HandleMessage(nullptr, kWmInputLangChangeRequest, 0, 0));
    wsImeContext::HandleMessage(nullptr, kWmInputLangChange, 0, 0);
    EXPECT_EQ(nullptr, wsImeContext::GetImeName());
    EXPECT_EQ(nullptr, wsImeContext::GetImeShortName());
}

}  // namespace
