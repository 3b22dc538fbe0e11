// The head image: the play-time warnings and sign, the restore requests of
// a right click on the bars, the experience ratio, the PK switch's
// rob-escort set, and the battle's head image without a switch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/common/MultiImageCtrl.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "ui/controls/wsOffsetPicture.h"
#include "ui/controls/wsTintBar.h"
#include "ui/controls/wsValueBar.h"

namespace {

struct ChatLines final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override { lines.emplace_back(text, channel); }
    std::vector<std::pair<std::string, int>> lines;
};

class HeadImageTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Load();
        bartest::WriteBarImages(dir());
        Connect();
        g_pChatChannels = &chat;
        player.m_PlayTime.m_btFlag = 1;
    }
    void TearDown() override {
        g_pChatChannels = nullptr;
        ModelFixture::TearDown();
    }
    UIHeadImage* Make(int battle = 0) {
        UIHeadImage* head = mgr().TCreateWindow<UIHeadImage>("PlayerHeadDlg", 0, 800 - 167, 0, 167, 72);
        EXPECT_EQ(1, head->Create(800, 600, &player, battle));
        HeadImageLinks links;
        links.ownFlags = [this](uint32_t* out) {
            *out = flags;
            return true;
        };
        head->SetLinks(links);
        mgr().ShowWindow(head, 1);
        return head;
    }
    // The update at clock now after played minutes, the last warning long ago.
    void PlayedAt(UIHeadImage* head, int minutes, uint32_t now) {
        player.m_PlayTime.m_nPlayedMs = uint32_t(minutes) * 60000u;
        player.m_PlayTime.m_nEntryClock = now;
        head->UpdatePlayTime(now);
    }
    static uint32_t Inside(const wsControl* c) { return wsPackPoint(c->m_tWndRect.left + 2, c->m_tWndRect.top + 2); }

    ChatLines chat;
    uint32_t flags = 0;
};

TEST_F(HeadImageTest, PlayTimeWarningsComeAtTheirMinutesAndNotTooOften) {
    const struct {
        int minutes;
        const char* warning;  // null: none
    } cases[] = {{59, nullptr},           {60, "STR_AUDIT_TIP_1"},  {120, nullptr},
                 {180, "STR_AUDIT_TIP_2"}, {210, "STR_AUDIT_TIP_3"}, {240, "STR_AUDIT_TIP_3"},
                 {270, "STR_AUDIT_TIP_3"}, {285, nullptr},           {300, "STR_AUDIT_TIP_4"},
                 {315, "STR_AUDIT_TIP_4"}, {330, "STR_AUDIT_TIP_4"}, {331, nullptr}};
    UIHeadImage* head = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        Notices();
        chat.lines.clear();
        head->m_dwLastWarning = 1000;
        PlayedAt(head, c.minutes, 1000 + 120001);
        const std::vector<std::string> shown = Notices();
        if (!c.warning) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(c.warning, shown[0]);
        ASSERT_EQ(1u, chat.lines.size());
        EXPECT_EQ(7, chat.lines[0].second);
    }
    // Within the minute the update runs again and again: one warning.
    head->m_dwLastWarning = 1000;
    Notices();
    PlayedAt(head, 60, 130000);
    EXPECT_EQ(5000, NoticeMs());
    for (uint32_t now = 130000; now < 150000; now += 100) {
        player.m_PlayTime.m_nEntryClock = 130000;
        head->UpdatePlayTime(now);
    }
    EXPECT_EQ(1u, Notices().size());
}

TEST_F(HeadImageTest, ThreeHoursShowTheTiredSignAndFiveTheUnhealthyOne) {
    UIHeadImage* head = Make();
    const struct {
        int minutes, state;
    } cases[] = {{179, 0}, {180, 1}, {299, 1}, {300, 2}};
    for (const auto& c : cases) {
        PlayedAt(head, c.minutes, 5000);
        EXPECT_EQ(c.state, head->m_nPlayTimeState) << c.minutes;
        Render(300);
        DumpFrame();
    }
    // Without the play-time flag nothing changes and the sign is hidden.
    player.m_PlayTime.m_btFlag = 0;
    head->RefreshPlayTimeIndicator();
    PlayedAt(head, 30, 5000);
    EXPECT_EQ(int(UIHeadImage::kPlayTimeUnknown), head->m_nPlayTimeState);
    EXPECT_FALSE(head->m_pPlayTimeSign->IsVisible());
}

TEST_F(HeadImageTest, ARightClickOnABarThatIsNotFullAsksToRestoreIt) {
    UIHeadImage* head = Make();
    player.m_Info.m_nHP = player.m_Info.m_nMaxHP = 100;
    player.m_Info.m_nMP = 10;
    player.m_Info.m_nMaxMP = 50;
    head->OnEvent(kRButtonDown, Inside(head->m_pHpBar), 0);
    EXPECT_TRUE(Requests().empty()) << "a full bar";
    head->OnEvent(kRButtonDown, Inside(head->m_pMpBar), 0);
    player.m_Info.m_nHP = 60;
    head->OnEvent(kRButtonDown, Inside(head->m_pHpBar), 0);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(78, sent[0].type);
    EXPECT_EQ(2, sent[0].bytes[4]);
    EXPECT_EQ(1, sent[1].bytes[4]);
    // In a battle (state flag 8) nothing is asked.
    flags = UIHeadImage::kFlagNoRestore;
    head->OnEvent(kRButtonDown, Inside(head->m_pHpBar), 0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(HeadImageTest, TheExperienceRatioIsInHundredthsOfAPercentWithoutOverflow) {
    UIHeadImage* head = Make();
    const struct {
        uint16_t level;
        int exp, ratio;
    } cases[] = {{8, 500, 3846}, {60, 5000000, 9246}, {70, 5, 0}, {0, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        player.m_Info.m_wLevel = c.level;
        player.m_Info.m_nExp = c.exp;
        head->Refresh();
        EXPECT_EQ(c.ratio, head->m_pExpValue->GetValue());
    }
}

TEST_F(HeadImageTest, TheRobEscortFlagAddsTheThirdSwitchSetAndTheBattleHasNoSwitch) {
    UIHeadImage* head = Make();
    ASSERT_NE(nullptr, head->m_pPKSwitch);
    EXPECT_EQ(2, head->m_pPKSwitch->GetSetCount());
    flags = UIHeadImage::kFlagRobEscort;
    head->RefreshRobDartMode();
    EXPECT_EQ(3, head->m_pPKSwitch->GetSetCount());
    head->RefreshRobDartMode();
    EXPECT_EQ(3, head->m_pPKSwitch->GetSetCount()) << "added once";
    flags = 0;
    head->RefreshRobDartMode();
    EXPECT_EQ(2, head->m_pPKSwitch->GetSetCount());

    UIHeadImage* battle = Make(1);
    EXPECT_EQ(nullptr, battle->m_pPKSwitch);
    EXPECT_FALSE(battle->IsPKMode());
    EXPECT_FALSE(battle->IsRobDartMode());
}

}  // namespace
