// The desktop, player menu, trade request box and settings commands: the
// checks they make, the requests they send, the pick modes and the web
// pages they may open.
#include <gtest/gtest.h>

#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "platform/Launcher.h"
#include "tests/client/mainscene/ui/handlers/HandlerFixture.h"

namespace {

struct Scene final : IMapScene {
    int map = 1, distance = 100, stall = 0, busy = 0, team = 0;
    int CurrentMap() override { return map; }
    int DistanceTo(uint32_t) override { return distance; }
    std::string NameOf(uint32_t) override { return distance < 0 ? "" : "Ash"; }
    int InStall() override { return stall; }
    int BusyDialogOpen() override { return busy; }
    int HasTeam() override { return team; }
    void RemoveCompanion(int) override {}
    int MoveOwnPlayerTo(int, int) override { return 0; }
    int OwnPathEnd(int*, int*) override { return 0; }
    void MapSize(int* w, int* h) override { *w = *h = 0; }
};

struct Opened final : platform::Launcher {
    std::vector<std::string> addresses;
    long startProgram(const std::string&, const std::vector<std::string>&, const std::string&) override { return -1; }
    bool openAddress(const std::string& address) override {
        addresses.push_back(address);
        return true;
    }
    bool openFolder(const std::string&) override { return false; }
};

class DesktopCommandsTest : public handlertest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        ctx.scene = &scene;
        player.m_Info.m_nId = 200000;
    }
    Scene scene;
};

TEST_F(DesktopCommandsTest, GameMastersStallsAndHeldItems) {
    // Game masters (ids up to 100100) may not trade, stall or produce.
    player.m_Info.m_nId = 100100;
    for (int state : {1, 2}) {
        host.lines.clear();
        OnDesktopCommand(ctx, 501, state);
        EXPECT_EQ((std::vector<std::string>{"chat 7 STR_GM_DISABLE_USE"}), host.lines) << state;
    }
    OnDesktopCommand(ctx, 502, 1);
    EXPECT_EQ(2, host.Count("chat 7 STR_GM_DISABLE_USE"));

    // The stall works on map 300 without effect 1008, elsewhere not.
    player.m_Info.m_nId = 100101;
    host.lines.clear();
    OnDesktopCommand(ctx, 501, 2);
    EXPECT_EQ((std::vector<std::string>{"system STR_STALL_NO_MAP"}), host.lines);
    scene.map = 300;
    host.lines.clear();
    OnDesktopCommand(ctx, 501, 2);
    EXPECT_EQ((std::vector<std::string>{"command " + std::to_string(int(MapCommand::kToggleStall)) + " 0"}),
              host.lines);

    // The trade pick; then, with something held, every button does nothing.
    OnDesktopCommand(ctx, 501, 1);
    EXPECT_EQ(kPickTrade, ctx.pickMode);
    EXPECT_EQ(4101, ctx.cursorShape);
    host.lines.clear();
    OnDesktopCommand(ctx, 503, 0);
    EXPECT_TRUE(host.lines.empty());

    // The item button asks for the bag and equipment not yet loaded.
    ctx.pickMode = kPickNone;
    OnDesktopCommand(ctx, 501, 0);
    EXPECT_EQ((std::vector<std::string>{"64:00000000", "65:00000000"}), host.sent);
}

// The property icon clears its alert before the dialog opens.
TEST_F(DesktopCommandsTest, ThePropertyIconClearsItsAlert) {
    OnDesktopCommand(ctx, 500, 0);
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ("property alert 0", host.lines[0]);
    EXPECT_TRUE(host.Has("command " + std::to_string(int(MapCommand::kToggleProperty)) + " 0"));
}

TEST_F(DesktopCommandsTest, PlayerMenuRequests) {
    // "Lookup" far away still sends 176 and warns.
    scene.distance = 401;
    OnPopMenuCommand(ctx, 0, 0x1234);
    EXPECT_EQ((std::vector<std::string>{"176:0000000034120000"}), host.sent);
    EXPECT_TRUE(host.Has("chat 7 STR_PLAYER_FAR"));
    EXPECT_EQ(0x1234u, ctx.lookupId);
    scene.distance = -1;
    OnPopMenuCommand(ctx, 0, 0x1234);
    EXPECT_TRUE(host.Has("chat 7 STR_PLAYER_OUT"));

    // Team invitation 48 is 33 bytes; the trade is the trade dialog's to ask.
    scene.distance = 10;
    host.sent.clear();
    player.m_Info.m_wLevel = 12;
    player.m_Info.m_btProfession = 3;
    std::snprintf(player.m_Info.m_szName, sizeof player.m_Info.m_szName, "Fen");
    OnPopMenuCommand(ctx, 3, 9);
    OnPopMenuCommand(ctx, 1, 9);
    ASSERT_EQ(1u, host.sent.size());
    EXPECT_EQ("48:0900000000000000" "0c000000" "03000000" "46656e" + std::string(28, '0'), host.sent[0]);
    EXPECT_TRUE(host.Has("send 48 33") && host.Has("trade asked of 9"));

    // "Watch" asks to watch the battle the player fights: 385 {0, id}.
    host.sent.clear();
    OnPopMenuCommand(ctx, 8, 9);
    EXPECT_EQ((std::vector<std::string>{"385:0000000009000000"}), host.sent);

    // In a stall no trade; the trade request box's buttons are dropped.
    scene.stall = 1;
    host.sent.clear();
    host.lines.clear();
    OnPopMenuCommand(ctx, 1, 9);
    set.m_Trade.SetRequest(5, 0);
    OnTradeRequestCommand(ctx, 611);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_FALSE(host.Has("trade asked of 9"));
    scene.stall = 0;
    OnTradeRequestCommand(ctx, 610);
    EXPECT_EQ((std::vector<std::string>{"98:0500000000000000"}), host.sent);
    EXPECT_TRUE(host.Has("trade request hidden"));
}

TEST_F(DesktopCommandsTest, SettingsVolumesWebPagesAndLeaving) {
    EXPECT_EQ(0, SliderVolume(100));
    EXPECT_EQ(-10000, SliderVolume(0));
    OnSystemSetCommand(ctx, 1102, 90, nullptr, nullptr);
    EXPECT_TRUE(host.Has("volume 1 -100"));

    // Only http:// or https:// addresses of printable ASCII open.
    Opened launcher;
    const struct {
        const char* page;
        bool opens;
    } pages[] = {{"https://example.com/start", true}, {"http://example.com/\xB5\xC7", false},
                 {"file:///etc/passwd", false},        {"http://a b", false}, {"", false}};
    for (const auto& p : pages) {
        ctx.homePage = p.page;
        launcher.addresses.clear();
        OnSystemSetCommand(ctx, 1109, 0, nullptr, &launcher);
        EXPECT_EQ(p.opens ? 1u : 0u, launcher.addresses.size()) << p.page;
    }
    EXPECT_EQ(4, host.Count("log 100"));

    // Change character sends the layout received, then the events.
    state.m_bFlags[CPlayerDataState::kShortcutsLoaded] = 1;
    ctx.bulletinEnabled = 1;
    host.lines.clear();
    OnSystemSetCommand(ctx, 1112, 0, nullptr, nullptr);
    EXPECT_EQ(0, ctx.bulletinEnabled);
    EXPECT_EQ("send 7937 120", host.lines[0]);
    EXPECT_EQ("event 5 1 2", host.lines[host.lines.size() - 2]);
    EXPECT_EQ("event 7 300 0", host.lines.back());
    OnSystemSetCommand(ctx, 1113, 0, nullptr, nullptr);
    EXPECT_EQ("event 5 1 1", host.lines.back());
}

std::string Cmd(MapCommand c, int arg) { return "command " + std::to_string(int(c)) + " " + std::to_string(arg); }

TEST_F(DesktopCommandsTest, HeadImagePortraitMessengerAndPKTip) {
    // Nothing held: the property dialog, with 58 and 59 asked once.
    OnHeadImageCommand(ctx, 1, kHeadPortrait, 0);
    OnHeadImageCommand(ctx, 1, kHeadPortrait, 0);
    EXPECT_EQ((std::vector<std::string>{"58:00000000", "59:00000000"}), host.sent);
    EXPECT_EQ(2, host.Count(Cmd(MapCommand::kToggleProperty, 0)));
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kPropertyListsAsked]) << "the battle asks no more either";
    // An item held: used on the own player.
    ctx.pickMode = kPickHeld;
    OnHeadImageCommand(ctx, 1, kHeadPortrait, 0);
    EXPECT_TRUE(host.Has(Cmd(MapCommand::kUseHeldOnSelf, 0)));

    OnHeadImageCommand(ctx, 1, kHeadMessenger, 0);
    OnHeadImageCommand(ctx, 1, kHeadMessengerPanel, 0);
    EXPECT_TRUE(host.Has("messenger chat"));
    EXPECT_TRUE(host.Has("messenger panel"));

    // The PK button's tip follows its state on code 1 only.
    const char* keys[] = {"STR_PKMODE_CLOSE", "STR_PKMODE_OPEN", "STR_MOD_ROPDART"};
    for (int state = 0; state < 3; ++state) EXPECT_STREQ(keys[state], PKModeTipKey(state));
    EXPECT_EQ(nullptr, PKModeTipKey(3));
    OnHeadImageCommand(ctx, 1, kHeadPKMode, 2);
    OnHeadImageCommand(ctx, 0, kHeadPKMode, 1);
    OnHeadImageCommand(ctx, 1, kHeadPKMode, 7);
    EXPECT_EQ(1, host.Count("command " + std::to_string(int(MapCommand::kPKModeTip))));
    EXPECT_TRUE(host.Has(Cmd(MapCommand::kPKModeTip, 2)));
}

TEST_F(DesktopCommandsTest, PetPicturesTakeTheHeldItemOrTheTargetChoice) {
    set.m_Pets.AddPet(501);
    set.m_Pets.AddPet(502);
    set.m_Pets.SetFightPetIndex(1);

    // Nothing held: the fight pet's base window; a row's details.
    OnPetHeadCommand(ctx, kPetHeadPicture);
    EXPECT_TRUE(host.Has(Cmd(MapCommand::kTogglePetBase, 1)));
    OnPetRowCommand(ctx, 1, 787);
    EXPECT_TRUE(host.Has("pet details 1"));
    OnPetRowCommand(ctx, 0, kPetRowListPicture);  // a list's picture opens nothing
    EXPECT_EQ(1, host.Count("pet details"));

    // A bag item held: the use request on the pet, the pick let go.
    ctx.pickMode = kPickHeld;
    ctx.pickKind = kHeldBagItem;
    ctx.pickSlot = 12;
    ctx.cursorShape = 4103;
    OnPetHeadCommand(ctx, kPetHeadPicture);
    EXPECT_EQ((std::vector<std::string>{"73:" "00000000" "00000000" "01000000" "00000000" "000c01"}), host.sent);
    EXPECT_TRUE(host.Has("send 73 19"));
    EXPECT_EQ(kPickNone, ctx.pickMode);
    EXPECT_EQ(4096, ctx.cursorShape);
    EXPECT_TRUE(host.Has("reset target views"));

    // A target choice waiting: the row's pet, but never a row without one.
    ctx.pickMode = kPickHeld;
    ctx.pickKind = kHeldTargetChoice;
    OnPetRowCommand(ctx, 0, kPetRowListPicture);
    OnPetRowCommand(ctx, 2, 793);
    OnPetRowCommand(ctx, 1, 790);  // not a pet picture
    OnPetRowCommand(ctx, 5, kPetRowListPicture);
    EXPECT_EQ(1, host.Count("command " + std::to_string(int(MapCommand::kPickTarget))));
    EXPECT_TRUE(host.Has(Cmd(MapCommand::kPickTarget, 0)));
    EXPECT_EQ(kPickHeld, ctx.pickMode);
}

TEST_F(DesktopCommandsTest, TaskPageHidesOrDropsTheTask) {
    OnTaskPageCommand(ctx, 1);
    EXPECT_EQ((std::vector<std::string>{"hide task page"}), host.lines);
    host.lines.clear();
    OnTaskPageCommand(ctx, 2);
    EXPECT_EQ((std::vector<std::string>{"close npc dialog", "hide task page", "drop task"}), host.lines);
    host.lines.clear();
    OnTaskPageCommand(ctx, 3);
    EXPECT_TRUE(host.lines.empty());
}

}  // namespace
