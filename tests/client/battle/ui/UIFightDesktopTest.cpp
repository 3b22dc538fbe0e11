// The fight desktop: its slots and ids, clicks (left and right) and hot
// keys turned into commands, the confirmed command's mask and target, the
// refusal that clears them, the dialogs it asks for, enabling, and
// auto-fight with its count window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/ui/UIFightDesktop.h"
#include "client/shell/text/CHotKeyTable.h"
#include "tests/client/battle/ui/FightCommandFixture.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"

namespace {

using fightcmdtest::FightCommand;
using testserver::Record;
using namespace uitest;

// Drives the fight desktop by simulated mouse input, hot keys and direct calls, then reads back
// what comes out: requests to the server, notes to its listener, pixels of the rendered frame and
// its own fields. The fixture ties the desktop and the command manager to each other, so a command
// given on the desktop ends up in Requests(). That call also empties the record, so each check
// covers only what was sent since the previous one. Clicks and pixel probes are computed from the
// desktop's corner at (300, 500).
constexpr int kDeskX = 300, kDeskY = 500;

class UIFightDesktopTest : public fightcmdtest::FightCommandFixture {
protected:
    void SetUp() override {
        FightCommandFixture::SetUp();
        // The key tables are filled before the desktop opens, because its tips are expected to
        // carry key names such as ALT+A.
        CHotKeyTable::LoadDefaults();
        // The colours tell the states apart in a pixel probe: blue for an enabled button, grey for
        // a disabled one, magenta for the mask over the current command.
        PutImage("UIGame/UIFightDesktop/指令栏激活遮罩", 35, 30, kMagenta);
        for (const char* stem : {"STR_ATTACK", "STR_REP_OP2", "STR_MAGIC", "STR_USE_ITEM_PROP", "STR_FIGHT_CHANGE_PET",
                                 "STR_DEF", "STR_QUIT", "STR_STANDY"}) {
            PutImage(std::string("UIGame/UIFightDesktop/") + stem + "-normal", 35, 30, kBlue);
            PutImage(std::string("UIGame/UIFightDesktop/") + stem + "-over", 35, 30, kBlue);
            PutImage(std::string("UIGame/UIFightDesktop/") + stem + "-down", 35, 30, kBlue);
            PutImage(std::string("UIGame/UIFightDesktop/") + stem + "-disable", 35, 30, kGrey);
        }
        desk = OpenDialog<UIFightDesktop>(kDeskX, kDeskY, 490, 82, "FightDesktop");
        ASSERT_NE(nullptr, desk);
        Render(1000);
        // The manager receives the desktop here and the desktop receives the manager in Bind, so
        // the desktop must already be open.
        ASSERT_EQ(1, commands.Init(context, desk));
        UIFightDesktop::Binding binding;
        binding.commands = &commands;
        binding.bars.data = &data;
        binding.bars.pick = &pick;
        binding.bars.cursor = cursor;
        binding.fighters = &fighters;
        binding.listener = &log;
        ASSERT_EQ(1, desk->Bind(binding));
        ASSERT_NE(nullptr, desk->m_autoDialog);
        // Auto-fight records this id as its owner; a later check reads it back from m_ownerId.
        player.m_Info.m_nId = 77;
        FightPet(501, 100, 100);
        // Position 7 becomes the target that attacks carry as the first argument of FightCommand,
        // while defend and stand-by carry 0. The Requests() call after it drops whatever the setup
        // sent, so tests start from an empty record.
        Select(7);
        Requests();
    }
    void TearDown() override {
        CHotKeyTable::DestroyTables();
        FightCommandFixture::TearDown();
    }
    // The centre of a command button.
    static int PlayerX(int slot) { return kDeskX + 36 * slot + 17; }
    // Pet buttons are 35 apart, the player's 36. Pet slot 2 gives 300 + 313 + 70 + 17 = 700.
    static int PetX(int slot) { return kDeskX + 313 + 35 * slot + 17; }
    static constexpr int kButtonY = kDeskY + 15;
    // The shown count of the auto window.
    std::string Count() {
        const auto& lines = desk->m_autoDialog->m_pCountLabel->m_vecLines;
        return lines.empty() ? "" : lines.front();
    }
    // Slots 12 and 17 hold the player and his pet. With 0 in both, starting auto-fight sends
    // nothing; with 1 in both, it sends for both at once.
    void Counters(int player, int pet) {
        fighters.GetSlot(12)->m_nPointCounter = player;
        fighters.GetSlot(17)->m_nPointCounter = pet;
    }

    NotifyLog log;
    UIFightDesktop* desk = nullptr;
};

TEST_F(UIFightDesktopTest, SlotsIdsCaptionsAndTipsFollowTheCommandTables) {
    const std::vector<std::string> player = {"STR_ATTACK ALT+A", "STR_REP_OP2 ALT+R", "STR_MAGIC ALT+W",
                                             "STR_USE_ITEM_PROP ALT+E", "STR_FIGHT_CHANGE_PET ALT+X", "STR_DEF ALT+D",
                                             "STR_QUIT ALT+F", "STR_STANDY ALT+S"};
    const std::vector<std::string> pet = {"STR_ATTACK CTRL+A", "STR_REP_OP2 CTRL+R", "STR_DEF CTRL+D", "STR_QUIT CTRL+F",
                                          "STR_STANDY CTRL+S"};
    ASSERT_EQ(8u, desk->m_playerButtons.size());
    ASSERT_EQ(5u, desk->m_petButtons.size());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(540 + i, desk->m_playerButtons[size_t(i)]->m_nCtrlId);
        EXPECT_EQ(player[size_t(i)], desk->m_playerButtons[size_t(i)]->GetTipText());
        // Mapping a slot to its command and back must return the same slot, otherwise a confirmed
        // command would light the wrong button.
        EXPECT_EQ(i, UIFightDesktop::PlayerCmdToSlot(UIFightDesktop::PlayerSlotToCmd(i)));
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(548 + i, desk->m_petButtons[size_t(i)]->m_nCtrlId);
        EXPECT_EQ(pet[size_t(i)], desk->m_petButtons[size_t(i)]->GetTipText());
    }
    // Pet command numbers have a gap: 3 has neither a slot nor a caption. For the player, 8 is one
    // past the last slot.
    EXPECT_EQ(-1, UIFightDesktop::PetCmdToSlot(3));
    EXPECT_EQ(nullptr, UIFightDesktop::PetCmdCaptionKey(3));
    EXPECT_EQ(-1, UIFightDesktop::PlayerSlotToCmd(8));
    EXPECT_EQ(kBlue, Pixel(PlayerX(0), kButtonY));
}

TEST_F(UIFightDesktopTest, ClicksBothButtonsAndHotKeysGiveTheCommands) {
    Click(PlayerX(0), kButtonY);  // attack
    Mouse(kRButtonDown, PlayerX(5), kButtonY);  // defend, by the right button
    Mouse(kRButtonUp, PlayerX(5), kButtonY);
    EXPECT_EQ(1, desk->OnHotKey(32));  // ALT+A
    Mouse(kRButtonDown, PetX(2), kButtonY);  // pet defend
    Mouse(kRButtonUp, PetX(2), kButtonY);
    EXPECT_EQ(1, desk->OnHotKey(44));  // pet stand-by
    // The second argument tells the pet (1) from the player (0), and the third is the command
    // code, so both attacks carry 2 and both defends 7.
    const std::vector<Record> expected = {FightCommand(7, 0, 2, 0), FightCommand(0, 0, 7, 0), FightCommand(7, 0, 2, 0),
                                          FightCommand(0, 1, 7, 0), FightCommand(0, 1, 9, 0)};
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ(5u, desk->GetSentCount());

    // What has no battle operation, or opens a choice, sends nothing.
    EXPECT_EQ(0, desk->OnHotKey(UIFightDesktop::kKeyPetShortcut6));
    Click(PlayerX(2), kButtonY);
    Click(PlayerX(3), kButtonY);
    Click(PlayerX(4), kButtonY);
    EXPECT_EQ(1, desk->OnHotKey(37));
    Click(kDeskX + 287 + 10, kDeskY + 8 + 10);  // minimise
    std::vector<int> ids;
    for (const NotifyLog::Note& n : log.notes) ids.push_back(n.id);
    // These note ids are not the ids of the buttons: slot 2 has control id 542 but reports 543.
    // Hot key 37 reports the same 543 as the click on slot 2.
    EXPECT_EQ((std::vector<int>{543, 544, 559, 543, 554}), ids);
    EXPECT_TRUE(Requests().empty());

    // Without a fight pet the pet's buttons do nothing; with the player's
    // commands off his do nothing, the pet's still act.
    data.m_Pets.SetFightPetIndex(-1);
    EXPECT_EQ(0, desk->PetCommand(0));
    FightPet(501, 100, 100);
    desk->EnablePlayerCommands(0);
    EXPECT_EQ(0, desk->PlayerCommand(0));
    EXPECT_FALSE(desk->m_playerButtons[0]->m_bEnabled);
    EXPECT_EQ(1, desk->PetCommand(0));
    EXPECT_EQ(std::vector<Record>{FightCommand(7, 1, 2, 0)}, Requests());
}

TEST_F(UIFightDesktopTest, AConfirmShowsTheMaskAndTargetARefusalClearsThem) {
    EXPECT_EQ(1, desk->PlayerCommand(0));
    // The argument is a command number, not a slot. Pet command 1 is defend, which sits in slot 2,
    // so the mask is looked for at PetX(2) below.
    EXPECT_EQ(1, desk->PetCommand(1));
    Render();
    EXPECT_EQ(kBlue, Pixel(PlayerX(0), kButtonY)) << "sent, not yet confirmed";
    // Each call confirms one sent request, so two calls are needed before both the player's and
    // the pet's masks show.
    desk->ConfirmSentRequest();
    desk->ConfirmSentRequest();
    desk->ConfirmSentRequest();  // nothing left: nothing changes
    Render();
    DumpFrame();
    EXPECT_EQ(kMagenta, Pixel(PlayerX(0), kButtonY));
    EXPECT_EQ(kMagenta, Pixel(PetX(2), kButtonY));
    EXPECT_EQ(kBlue, Pixel(PlayerX(5), kButtonY));
    EXPECT_EQ(kCmdGroupMenu, desk->GetCurrent(0).group);
    EXPECT_EQ(1, TargetMarker::State().player.active);
    EXPECT_EQ(7, TargetMarker::State().player.pos);
    EXPECT_EQ(1, TargetMarker::State().pet.active);

    desk->ClearCurrentRequest(0);  // a refusal 7 to 18 for the own player
    Render();
    EXPECT_EQ(kBlue, Pixel(PlayerX(0), kButtonY));
    // Index 0 clears only the player's command; the pet's confirmed defend keeps its mask.
    EXPECT_EQ(kMagenta, Pixel(PetX(2), kButtonY));
    EXPECT_EQ(kCmdGroupNone, desk->GetCurrent(0).group);
    EXPECT_EQ(0, TargetMarker::State().player.active);
    EXPECT_EQ(0, TargetMarker::State().bothOnOne);

    // A pending magic or item choice is cleared in its dialog too.
    FightCmdRequest magic;
    magic.group = kCmdGroupMenu;
    magic.code = kCmdMagic;
    desk->ShowCurrentRequest(magic);
    desk->ClearCurrentRequest(0);
    ASSERT_FALSE(log.notes.empty());
    EXPECT_EQ(1, log.notes.back().code);
    // The note goes out under 543, the id that also opens the magic choice.
    EXPECT_EQ(543, log.notes.back().id);

    // A new battle: nothing current, nothing sent.
    desk->PlayerCommand(0);
    desk->OnBattleEnter();
    EXPECT_EQ(0u, desk->GetSentCount());
    // The pet's defend was still current up to here, so this shows that entering a battle clears
    // it.
    EXPECT_EQ(kCmdGroupNone, desk->GetCurrent(1).group);
}

TEST_F(UIFightDesktopTest, AutoFightLastsFiftyTurnsOfBothFightersAndDropsEveryOtherCommand) {
    // Neither fighter ready: nothing is issued until a ready notice.
    Counters(0, 0);
    EXPECT_EQ(1, desk->OnHotKey(33));  // ALT+R
    EXPECT_EQ(1, desk->m_autoFight);
    EXPECT_EQ(77u, desk->m_ownerId);
    // The count is in single commands, not turns: 50 turns for two fighters make 100.
    EXPECT_EQ("100", Count());
    EXPECT_TRUE(desk->m_autoDialog->IsVisible());
    EXPECT_FALSE(desk->m_bEnabled);
    EXPECT_TRUE(Requests().empty());

    // Everything else the desktop would issue is dropped; the pages still turn.
    EXPECT_EQ(0, desk->PlayerCommand(0));
    EXPECT_EQ(0, desk->PetCommand(0));
    desk->OnHotKey(45);  // F1
    desk->OnHotKey(55);  // SHIFT+F5
    // Pages count from 0, so SHIFT+F5 leads to page 4.
    EXPECT_EQ(4, desk->GetBars().GetShortcutPage());
    EXPECT_TRUE(Requests().empty());

    std::vector<std::string> shown;
    for (int turn = 0; turn < 50; ++turn) {
        // One pass of these two calls sends an attack for the player and then one for the pet,
        // taking 2 off the count: 100, 98, 96 and so on down to 0 after 50 passes.
        desk->AutoFightStep(0);
        desk->OnFighterReady(1, 1);
        if (turn < 2)
            shown.push_back(Count());
    }
    EXPECT_EQ((std::vector<std::string>{"98", "96"}), shown);
    EXPECT_EQ(0, desk->m_autoFight);
    EXPECT_FALSE(desk->m_autoDialog->IsVisible());
    EXPECT_TRUE(desk->m_bEnabled);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(100u, sent.size());
    EXPECT_EQ(FightCommand(7, 0, 2, 0), sent[0]);
    EXPECT_EQ(FightCommand(7, 1, 2, 0), sent[1]);
    desk->OnFighterReady(1, 1);
    EXPECT_TRUE(Requests().empty()) << "over once the count ran out";
}

TEST_F(UIFightDesktopTest, AutoFightStartsAtOnceForReadyFightersCancelsAndOutlivesTheBattle) {
    // Both fighters are ready beforehand, so switching auto-fight on sends two commands at once
    // and the count drops from 100 to 98.
    Counters(1, 1);
    desk->SetAutoFight(1);
    EXPECT_EQ("98", Count());
    EXPECT_EQ(2u, Requests().size());

    desk->OnBattleLeave();
    EXPECT_FALSE(desk->m_autoDialog->IsVisible());
    EXPECT_EQ(1, desk->m_autoFight) << "auto-fight stays on";
    desk->OnBattleEnter();
    EXPECT_TRUE(desk->m_autoDialog->IsVisible()) << "shown again for the same character";

    Render();
    // The auto window is placed from the right and bottom edges of the frame; at 800 x 600 this
    // click lands on (714, 491).
    Click(kWidth - 164 + 58 + 20, kHeight - 180 + 62 + 9);  // Cancel
    EXPECT_EQ(0, desk->m_autoFight);
    EXPECT_FALSE(desk->m_autoDialog->IsVisible());
    EXPECT_TRUE(desk->m_bEnabled);
    // It also shows that entering the second battle used up no further commands.
    EXPECT_EQ(98, desk->m_autoCount) << "the count is left as it was";

    // The local player became a spectator: all off, the window hidden.
    desk->SetAutoFight(1);
    // Auto-fight is switched on again first, so that there is a visible window for this call to
    // hide.
    desk->DisableAllCommands();
    EXPECT_FALSE(desk->m_autoDialog->IsVisible());
    EXPECT_FALSE(desk->m_petButtons[0]->m_bEnabled);
    EXPECT_EQ(0, desk->m_playerEnabled);
}

}  // namespace
