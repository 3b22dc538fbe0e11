// The victory windows: their place by desktop size, which one a result
// picks, what it shows of names, numbers and booty, and how it closes.
#include <gtest/gtest.h>

#include <string>

#include "client/data/FightResultView.h"
#include "client/dialogs/character/FightVictory.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"

namespace {

using dialogtest::Rect;

// Shows battle results in the two victory windows and checks placement, contents and closing,
// partly by fields and partly by pixels of the rendered frame. Each case creates the windows
// through the manager, hands Show a result, and reads the labels back with this helper, which
// joins a label's lines into one string. The windows stay owned by the victor object, which keeps
// both pointers, shows one of them at a time and clears the texts on closing.
std::string Text(const wsLabel* label) {
    std::string text;
    for (const std::string& line : label->m_vecLines)
        text += line;
    return text;
}

class FightVictoryTest : public uitest::UiFixture {
protected:
    // The windows were made through the manager, so they go before the base fixture takes it down.
    // The placement case has destroyed them already, so Destroy must bear a second call.
    void TearDown() override {
        victor.Destroy();
        UiFixture::TearDown();
    }
    // A won battle: the player's name, 120 experience, 7 skill points, the
    // pet part and items as asked.
    FightResultView Result(int items, bool pet = true) {
        FightResultView r;
        r.m_strTitle = "Hero";
        r.m_strResult = "Kitty";
        r.m_nExp = 120;
        r.m_nSP = 7;
        r.m_bPetPart = pet;
        r.m_nPetExp = 30;
        r.m_nPetLearnExp = 2;
        // The flag decides which window shows; the slots below only fill it.
        r.m_bItems = items > 0;
        for (int i = 0; i < items; ++i) {
            r.m_Items[i].m_bUsed = 1;
            // Counts start at 2, so a count cannot be mistaken for the slot's index.
            r.m_Items[i].m_nCount = i + 2;
            r.m_Items[i].m_strIcon = Image("item" + std::to_string(i), 32, 32, uitest::kRed);
        }
        return r;
    }

    CUIFightVictor victor;
};

TEST_F(FightVictoryTest, BothWindowsStandAtTheRightEdgeForTheDesktop) {
    // One pixel under 800 already falls back to the place used for 640. At 1024 by 768 the window
    // is centred in height: (768 - 270) / 2 = 249.
    const struct {
        int w, h, x, y;
    } cases[] = {{800, 600, 591, 187}, {799, 600, 4, 127}, {1024, 768, 822, 249}, {640, 480, 4, 127}};
    for (const auto& c : cases) {
        mgr().SetDesktopSize(c.w, c.h);
        // The windows are made anew for each size, because the size must be set before Create
        // picks the place.
        ASSERT_EQ(1, victor.Create(&mgr())) << c.w;
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(victor.m_pVictory),
                                static_cast<wsDialogBase*>(victor.m_pPetVictory)}) {
            EXPECT_EQ(Rect(c.x, c.y, 182, 270), Rect(w->m_tWndRect)) << c.w << " " << w->Name();
            EXPECT_TRUE(mgr().IsTopMost(w));
            EXPECT_EQ(kAnchorRight | kAnchorBottom | kAnchorHalfHeight, w->m_nAnchor);
            EXPECT_FALSE(w->IsVisible());
        }
        EXPECT_STREQ("PlayerFVictory", victor.m_pVictory->Name());
        EXPECT_STREQ("PlayerPetFVictory", victor.m_pPetVictory->Name());
        victor.Destroy();
        EXPECT_EQ(nullptr, victor.m_pVictory);
    }
}

TEST_F(FightVictoryTest, BootyPicksTheListWindowAndShowsTheFirstEightItems) {
    ASSERT_EQ(1, victor.Create(&mgr()));
    // Ten items against eight cells: the last two must be left out without running past the list.
    const FightResultView booty = Result(10);
    victor.Show(&booty);
    PlayerFVictoryDlg* shown = victor.m_pVictory;
    ASSERT_TRUE(shown->IsVisible());
    EXPECT_FALSE(victor.m_pPetVictory->IsVisible());
    EXPECT_EQ("Hero", Text(shown->m_pPlayerName));
    EXPECT_EQ("Hero", Text(shown->m_pPlayerName2));
    EXPECT_EQ("+120", Text(shown->m_pPlayerExp));
    EXPECT_EQ("+7", Text(shown->m_pPlayerSkillPoint));
    EXPECT_EQ("Kitty", Text(shown->m_pPetName2));
    EXPECT_EQ("+30", Text(shown->m_pPetExp));
    EXPECT_EQ("+2", Text(shown->m_pPetSP));
    ASSERT_EQ(8, shown->m_pItems->GetItemCount());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(1, shown->m_pItems->GetItem(i)->kind) << i;
        EXPECT_EQ(i + 2, shown->m_pItems->GetItem(i)->count) << i;
    }

    // The booty is drawn in its cells, the numbers in green, the name in white.
    Render();
    // The window's corner is 591, 187; the first cell begins at 12, 176 within it, and 20 more
    // pixels land inside the 32 pixel icon.
    EXPECT_EQ(uitest::kRed, Pixel(591 + 12 + 20, 187 + 176 + 20));
    EXPECT_GT(ektest::CountIn(*frame(), 591 + 119, 187 + 48, 591 + 167, 187 + 60, uitest::kGreen), 0);
    EXPECT_GT(ektest::CountIn(*frame(), 591 + 15, 187 + 46, 591 + 111, 187 + 60, uitest::kWhite), 0);

    // Without booty the other window shows, and the list window closes.
    FightResultView none = Result(0, false);
    // The same object switches windows. The one left behind is emptied too, so old booty cannot
    // return with the next result.
    victor.Show(&none);
    EXPECT_FALSE(shown->IsVisible());
    EXPECT_TRUE(shown->m_pItems->GetItem(0)->kind != 1) << "its texts and booty were cleared";
    PlayerPetFVictoryDlg* pet = victor.m_pPetVictory;
    ASSERT_TRUE(pet->IsVisible());
    EXPECT_EQ("+120", Text(pet->m_pPlayerExp));
    EXPECT_TRUE(pet->m_pPetName->m_vecLines.empty()) << "no pet part, no pet texts";
    EXPECT_TRUE(pet->m_pPetExp->m_vecLines.empty());
}

TEST_F(FightVictoryTest, NamesShowFifteenBytesAndNeverHalfACharacter) {
    ASSERT_EQ(1, victor.Create(&mgr()));
    // A Chinese character takes two bytes here. Seven make 14, and an eighth would end at 16, so
    // the cut falls back to 14; with a leading letter, 1 + 14 fills the 15 exactly.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
        {"一二三四五六七八九十", "一二三四五六七"},  // byte 15 would be the half of a character
        {"a一二三四五六七八九", "a一二三四五六七"},
        {"Hero", "Hero"},
    };
    for (const auto& c : cases) {
        FightResultView r = Result(0);
        r.m_strTitle = c.name;
        r.m_strResult = c.name;
        victor.Show(&r);
        EXPECT_EQ(c.shown, Text(victor.m_pPetVictory->m_pPlayerName)) << c.name;
        EXPECT_EQ(c.shown, Text(victor.m_pPetVictory->m_pPetName)) << c.name;
    }
}

TEST_F(FightVictoryTest, AClickOrSevenSecondsCloseTheWindow) {
    ASSERT_EQ(1, victor.Create(&mgr()));
    const FightResultView r = Result(1);
    victor.Show(&r);
    PlayerFVictoryDlg* shown = victor.m_pVictory;
    // 6999 ms keeps the window and one more closes it, so the limit is reached at exactly 7000.
    Render(6999);
    EXPECT_TRUE(shown->IsVisible());
    Render(1);
    EXPECT_FALSE(shown->IsVisible());
    EXPECT_TRUE(shown->m_pPlayerName->m_vecLines.empty());
    // The time is reset on closing; otherwise the next result would vanish at its first update.
    EXPECT_EQ(0u, shown->m_nElapsedMs);

    victor.Show(&r);
    EXPECT_EQ(0u, shown->m_nElapsedMs) << "the time counts from the showing";
    Render();
    // A point inside the window, 150 right and 20 down from its corner. The click clears the texts
    // just as the time limit does.
    Mouse(kLButtonDown, 591 + 150, 187 + 20);
    EXPECT_FALSE(shown->IsVisible());
    EXPECT_TRUE(shown->m_pPlayerExp->m_vecLines.empty());

    victor.Show(&r);
    victor.ClearAndHide();
    EXPECT_FALSE(shown->IsVisible());
    EXPECT_TRUE(shown->m_pPlayerName->m_vecLines.empty());
    // Without a result neither window opens.
    victor.Show(nullptr);
    EXPECT_FALSE(shown->IsVisible() || victor.m_pPetVictory->IsVisible());
}

}  // namespace
