// The clipboard: GBK on the game's side, UTF-8 on SDL's, under SDL's
// offscreen video driver (set by CTest), and inside the process without
// SDL video.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/window/Clipboard.h"
#include "platform/window/Window.h"
#include "tests/support/window/FakeClipboard.h"

namespace {

const char kGbk[] = "\xD6\xD0\xCE\xC4 abc";         // "中文 abc"
const char kUtf8[] = "\xE4\xB8\xAD\xE6\x96\x87 abc";

TEST(Clipboard, SdlHoldsUnicodeAndTheGameReadsGbk) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::unique_ptr<platform::Window> window = platform::CreateMainWindow("clipboard", 32, 32);
    ASSERT_NE(nullptr, window) << SDL_GetError();

    ASSERT_TRUE(platform::SetClipboardText(kGbk));
    char* held = SDL_GetClipboardText();
    EXPECT_STREQ(kUtf8, held);
    SDL_free(held);
    EXPECT_TRUE(platform::HasClipboardText());
    EXPECT_EQ(kGbk, platform::GetClipboardText());

    // What another program put there: the bytes of a character GBK has
    // no code for become '?', and nothing after a NUL is ever taken.
    ASSERT_EQ(0, SDL_SetClipboardText("x\xF0\x9F\x98\x80y"));
    EXPECT_EQ("x????y", platform::GetClipboardText());
    ASSERT_TRUE(platform::SetClipboardText(std::string("ab\0cd", 5)));
    EXPECT_EQ("ab", platform::GetClipboardText());
}

TEST(Clipboard, WithoutSdlVideoTheTextStaysInTheProcess) {
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    ASSERT_TRUE(platform::SetClipboardText(kGbk));
    EXPECT_TRUE(platform::HasClipboardText());
    EXPECT_EQ(kGbk, platform::GetClipboardText());
    ASSERT_TRUE(platform::SetClipboardText(""));
    EXPECT_FALSE(platform::HasClipboardText());
}

TEST(Clipboard, ABackEndCanBeSwappedIn) {
    {
        platform::FakeClipboard fake;
        ASSERT_TRUE(platform::SetClipboardText(kGbk));
        EXPECT_EQ(kUtf8, fake.text);
        EXPECT_EQ(1, fake.sets);
        fake.refuse = true;
        EXPECT_FALSE(platform::SetClipboardText("x"));
    }
    EXPECT_EQ(platform::SdlClipboardBackend(), platform::SetClipboardBackend(nullptr));
}

}  // namespace
