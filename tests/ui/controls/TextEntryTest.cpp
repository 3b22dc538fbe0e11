// Chinese text typed the way the platform delivers it: SDL text events
// (UTF-8) taken from SDL's queue, turned into one character message per
// GBK byte and dispatched to the window manager, into each edit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/Message.h"
#include "platform/window/WinMessage.h"
#include "platform/window/Window.h"
#include "tests/support/window/FakeInputMethod.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsImeContext.h"

namespace {

using namespace uitest;

// "你好，世界! Hello %s%n" in two text events (SDL holds at most 31 bytes
// each); what is typed is text, formats included.
const std::vector<std::string> kTyped = {"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C",
                                         "\xE4\xB8\x96\xE7\x95\x8C! Hello %s%n"};
// The text of kTyped in GBK: five two-byte characters and 12 ASCII ones, 22 bytes in all against
// 27 in UTF-8. The edits count their caret in these bytes.
const std::string kSentence = "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7! Hello %s%n";

// Carries typed text the whole way: SDL events go into SDL's real queue, the message queue reads
// them back, the translator turns them into window messages and the manager dispatches those to
// the focused control. A test must click an edit first to choose where the text goes.
class TextEntryTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        window = platform::CreateMainWindow("text entry", 64, 48);
        ASSERT_NE(nullptr, window) << SDL_GetError();
        queue = platform::CreateSdlMessageQueue();
        // Drops what is already queued, such as events from creating the window, so that Pump sees
        // only what a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The reverse of SetUp: the queue goes before the window, and the fixture's own state
        // last.
        queue.reset();
        window.reset();
        ControlFixture::TearDown();
    }
    // Pushes SDL events and pumps them through the translator.
    void Pump(const std::vector<SDL_Event>& events) {
        // Copied because SDL_PushEvent takes a pointer to a non-const event. The whole batch is
        // queued before any of it is read, so the events arrive in order, as in fast typing.
        for (SDL_Event e : events)
            SDL_PushEvent(&e);
        platform::Message m;
        while (queue->Peek(&m))
            translator.Translate(m, [this](const platform::WinMessage& w) {
                // May run several times for one event, since a text event yields a message for
                // each GBK byte.
                return intptr_t(mgr().DispatchWinMessage(w.window, w.message, w.wParam, w.lParam));
            });
    }
    static SDL_Event Text(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The field is a fixed array in the event; SDL_strlcpy cuts longer text and always ends it
        // with a zero. The two parts, 9 and 18 bytes, fit.
        SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
        return e;
    }
    static SDL_Event Editing(const std::string& utf8, int cursor) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        SDL_strlcpy(e.edit.text, utf8.c_str(), sizeof e.edit.text);
        e.edit.start = cursor;
        return e;
    }
    std::vector<SDL_Event> Typing() const { return {Text(kTyped[0]), Text(kTyped[1])}; }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::MessageQueue> queue;
    platform::WinMessageTranslator translator;
};

// The same events are pumped twice, and the click before each round decides which edit receives
// them. The single-line edit is first told to accept double-byte characters.
TEST_F(TextEntryTest, ASentenceTypedIntoEachEditReadsBackAsGbk) {
    auto* edit = dlg->TCreateControl<wsEdit>("edit", 10, 10, 200, 20);
    edit->SetAllowDbcs(1);
    auto* multi = dlg->TCreateControl<wsMultiEdit>("multi", 10, 40, 200, 60);
    Click(115, 115);
    Pump(Typing());
    ASSERT_NE(nullptr, edit->GetText());
    EXPECT_EQ(kSentence, edit->GetText());
    EXPECT_EQ(int(kSentence.size()), edit->GetCaret());
    Click(115, 145);
    Pump(Typing());
    EXPECT_EQ(kSentence, multi->GetText());
    EXPECT_EQ(int(kSentence.size()), multi->GetCaret());
    Settle();
    // Looks for white text pixels inside each edit's rectangle; a right edge above 0 means that
    // some were found.
    EXPECT_GT(Bounds({110, 110, 310, 130}, kWhite).right, 0);
    EXPECT_GT(Bounds({110, 140, 310, 160}, kWhite).right, 0);
}

// Text still being composed belongs to the input method: after "ni" the context is composing and
// the edit has no text. Only the two committed parts arrive, even with a second composition,
// "shi", between them.
TEST_F(TextEntryTest, InFullScreenAnInputMethodResultArrivesByteByByte) {
    platform::FakeInputMethod ime;
    wsImeContext::SetFullScreen(1);
    auto* edit = dlg->TCreateControl<wsEdit>("edit", 10, 10, 200, 20);
    edit->SetAllowDbcs(1);
    auto* multi = dlg->TCreateControl<wsMultiEdit>("multi", 10, 40, 200, 60);
    multi->EnableIme(1);
    const std::vector<SDL_Event> composed = {Editing("ni", 2), Text(kTyped[0]), Text(kTyped[1])};
    Click(115, 115);
    Pump({Editing("ni", 2)});
    EXPECT_EQ(1, wsImeContext::IsComposing());
    EXPECT_EQ(nullptr, edit->GetText());
    Pump({Text(kTyped[0]), Editing("shi", 3), Text(kTyped[1])});
    EXPECT_EQ(0, wsImeContext::IsComposing());
    ASSERT_NE(nullptr, edit->GetText());
    EXPECT_EQ(kSentence, edit->GetText());
    Click(115, 145);
    Pump(composed);
    EXPECT_EQ(kSentence, multi->GetText());
}

}  // namespace
