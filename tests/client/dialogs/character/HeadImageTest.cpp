// The head image: the play-time warnings and sign, the restore requests of
// a right click on the bars, the experience ratio, the PK switch's
// rob-escort set, the battle's head image without a switch, and the
// cursor while the pointer crosses the portrait with something held.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/dialogs/common/MultiImageCtrl.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "ui/controls/wsOffsetPicture.h"
#include "ui/controls/wsTintBar.h"
#include "ui/controls/wsValueBar.h"

namespace {

// Puts a real UIHeadImage through updates, right presses and pointer moves and reads back what
// came out: notices, chat lines, sent requests, bar values and cursor ids. The fixture's player
// and state flags are shared with the head through a pointer and a link, so a test changes them
// first and then calls an update or sends an event. Chat lines arrive through a global pointer
// that lives just as long as one test. Notices() and Requests() empty what they return, which is
// why some calls throw the result away before the step under test.
struct ChatLines final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override { lines.emplace_back(text, channel); }
    std::vector<std::pair<std::string, int>> lines;
};

// A targeting mode that takes the own player and tells its shapes apart:
// 1 valid, 2 not (the reset).
class OwnTarget final : public ItemTargetMode {
public:
    using ItemTargetMode::ItemTargetMode;
    // The two shapes differ so that the recorded list shows the order of calls: 1, 2 means
    // accepted over the portrait and then reset off it.
    int GetCursor(int valid) const override { return valid ? 1 : 2; }
    std::vector<int> targets;

private:
    // The comma expression stores the target and then yields 1, so the own player is accepted
    // while the bag and map kinds below refuse with 0.
    int ValidateKindA(SOwnTarget target) override { return targets.push_back(target), 1; }
    int ValidateKindB(const SBagTarget&) override { return 0; }
    int ValidateKindC(const SMapTarget&) override { return 0; }
};

// Gives every test a loaded and connected world with the bar pictures on disk, but makes no head;
// a test calls Make() itself, as one of them needs the battle kind as well.
class HeadImageTest : public modeltest::ModelFixture {
protected:
    // The base set-up comes first because dir() and the player are used right after it. The
    // play-time flag is set here since without it an update leaves the play-time state alone.
    void SetUp() override {
        ModelFixture::SetUp();
        Load();
        bartest::WriteBarImages(dir());
        Connect();
        g_pChatChannels = &chat;
        player.m_PlayTime.m_btFlag = 1;
    }
    // The global pointer must be cleared before the fixture dies, because it points at the member
    // chat.
    void TearDown() override {
        g_pChatChannels = nullptr;
        ModelFixture::TearDown();
    }
    // A head 167 wide at x 633, so it ends at the right edge of the 800 wide screen. EXPECT is
    // used instead of ASSERT because a function that returns a value cannot hold an ASSERT. The
    // flags link captures the fixture, so a later change of flags is seen without setting the
    // links again.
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
        // Played time is kept in milliseconds: 60 minutes become 3600000. The entry clock is set
        // to the same now, so no time since entry comes on top and the total is exactly the
        // minutes asked for.
        player.m_PlayTime.m_nPlayedMs = uint32_t(minutes) * 60000u;
        player.m_PlayTime.m_nEntryClock = now;
        head->UpdatePlayTime(now);
    }
    // A point two pixels inside the control's top left corner, packed as a mouse event carries it.
    // The control must have its place already, so call this after Make().
    static uint32_t Inside(const wsControl* c) { return wsPackPoint(c->m_tWndRect.left + 2, c->m_tWndRect.top + 2); }

    ChatLines chat;
    uint32_t flags = 0;
};

// The table pairs minutes with the notice key expected at them; 59, 120, 285 and 331 stand for the
// minutes between the warnings.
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
        // Drops the notice of the case before, so that the count of one below belongs to this
        // case.
        Notices();
        chat.lines.clear();
        // Every case starts from the same gap: 121001 - 1000 = 120001 ms, just over two minutes.
        // Without this line the warning of one case could hold back the next.
        head->m_dwLastWarning = 1000;
        PlayedAt(head, c.minutes, 1000 + 120001);
        const std::vector<std::string> shown = Notices();
        if (!c.warning) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(c.warning, shown[0]);
        // The count is asserted before the element is read, so a missing chat line ends the test
        // instead of reading past the vector's end.
        ASSERT_EQ(1u, chat.lines.size());
        EXPECT_EQ(7, chat.lines[0].second);
    }
    // Within the minute the update runs again and again: one warning.
    head->m_dwLastWarning = 1000;
    Notices();
    // Here the gap is 129000 ms, long enough for one warning. NoticeMs() below reads how long it
    // stays up without taking it from the list, so it is still counted at the end.
    PlayedAt(head, 60, 130000);
    EXPECT_EQ(5000, NoticeMs());
    // 200 more updates, from 130000 to 149900. They lie less than 20 seconds after the warning,
    // and the played time stays within minute 60, so it is the time since the last warning that
    // keeps them silent.
    for (uint32_t now = 130000; now < 150000; now += 100) {
        player.m_PlayTime.m_nEntryClock = 130000;
        head->UpdatePlayTime(now);
    }
    EXPECT_EQ(1u, Notices().size());
}

TEST_F(HeadImageTest, ThreeHoursShowTheTiredSignAndFiveTheUnhealthyOne) {
    UIHeadImage* head = Make();
    // The cases sit on both sides of the two borders: 179 and 180 minutes, then 299 and 300. The
    // border minute itself belongs to the new state.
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
    // The refresh sets the state to unknown first. The update that follows brings 30 minutes,
    // which must not turn it back into a known state while the flag is off.
    head->RefreshPlayTimeIndicator();
    PlayedAt(head, 30, 5000);
    EXPECT_EQ(int(UIHeadImage::kPlayTimeUnknown), head->m_nPlayTimeState);
    EXPECT_FALSE(head->m_pPlayTimeSign->IsVisible());
}

TEST_F(HeadImageTest, ARightClickOnABarThatIsNotFullAsksToRestoreIt) {
    UIHeadImage* head = Make();
    // HP is full at 100 of 100 and MP is not at 10 of 50, so the same press must give different
    // answers on the two bars.
    player.m_Info.m_nHP = player.m_Info.m_nMaxHP = 100;
    player.m_Info.m_nMP = 10;
    player.m_Info.m_nMaxMP = 50;
    head->OnEvent(kRButtonDown, Inside(head->m_pHpBar), 0);
    EXPECT_TRUE(Requests().empty()) << "a full bar";
    head->OnEvent(kRButtonDown, Inside(head->m_pMpBar), 0);
    // The same bar that was refused when full is pressed again at 60 of 100.
    player.m_Info.m_nHP = 60;
    head->OnEvent(kRButtonDown, Inside(head->m_pHpBar), 0);
    // Both requests are taken at once, in the order of the presses: the MP bar first with 2 in
    // byte 4, then the HP bar with 1.
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(78, sent[0].type);
    EXPECT_EQ(2, sent[0].bytes[4]);
    EXPECT_EQ(1, sent[1].bytes[4]);
    // In a battle (state flag 8) nothing is asked.
    flags = UIHeadImage::kFlagNoRestore;
    // HP is still 60 of 100 here, so the bar alone would allow the request and the flag is what
    // stops it.
    head->OnEvent(kRButtonDown, Inside(head->m_pHpBar), 0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(HeadImageTest, TheExperienceRatioIsInHundredthsOfAPercentWithoutOverflow) {
    UIHeadImage* head = Make();
    // 3846 is 500 * 10000 / 1300 rounded down. For level 60 the product 5000000 * 10000 is
    // 50000000000, far beyond a 32-bit int, so the ratio has to be worked out in a wider type.
    // Levels 70 and 0 give 0 whatever the experience is.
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
    // The head asks for the flags through its link during this call; changing flags alone does
    // nothing to the switch.
    head->RefreshRobDartMode();
    EXPECT_EQ(3, head->m_pPKSwitch->GetSetCount());
    head->RefreshRobDartMode();
    EXPECT_EQ(3, head->m_pPKSwitch->GetSetCount()) << "added once";
    flags = 0;
    head->RefreshRobDartMode();
    EXPECT_EQ(2, head->m_pPKSwitch->GetSetCount());

    // A second head of the battle kind. It has no switch control, so the two mode queries must
    // answer false with a null switch.
    UIHeadImage* battle = Make(1);
    EXPECT_EQ(nullptr, battle->m_pPKSwitch);
    EXPECT_FALSE(battle->IsPKMode());
    EXPECT_FALSE(battle->IsRobDartMode());
}

}  // namespace

namespace {

TEST_F(HeadImageTest, ThePortraitShowsWhetherTheHeldThingMayBeUsedOnThePlayer) {
    UIHeadImage* head = Make();
    // Made with new and given back through Release() at the end, after the head's link to it has
    // been cleared.
    ekCursor& cursor = *new ekCursor;
    ASSERT_EQ(1, cursor.Init());
    // An id of the test's own. It is selected before each move, so finding it afterwards means
    // that the head selected no shape.
    enum { kUntouched = 0x1000 };
    for (int shape : {int(kUntouched), int(UIHeadImage::kCursorUse), int(UIHeadImage::kCursorUseOff),
                      int(UIHeadImage::kCursorForbidden)})
        ASSERT_EQ(1, cursor.AddShape(shape, Image("cursor" + std::to_string(shape), 2, 2, uitest::kRed).c_str(), nullptr));
    CursorPickState pick;
    std::vector<int> modeShapes;
    ItemTargetContext context;
    // The mode reports its shapes to this list and not to the cursor object, which keeps its
    // choices apart from those the head makes itself.
    context.selectCursor = [&modeShapes](int shape) { modeShapes.push_back(shape); };
    auto* target = new OwnTarget(context, 3);
    // Starts from a copy of the head's present links, because SetLinks takes the whole set and a
    // fresh one would lose the flags link from Make().
    HeadImageLinks links = head->m_Links;
    links.pick = &pick;
    links.cursor = &cursor;
    head->SetLinks(links);
    const uint32_t onPortrait = Inside(head->m_pPortrait);
    const uint32_t offPortrait = wsPackPoint(head->m_tWndRect.left + 2, head->m_tWndRect.top + 60);
    // The second point lies within the head but must miss the portrait; otherwise the moves marked
    // as off would never leave it.
    ASSERT_FALSE(head->m_pPortrait->PtInCtrl(wsEventX(offPortrait), wsEventY(offPortrait)));
    // The rows run in order on one head, and each begins where the last one left the pointer. The
    // second row repeats the first without a crossing and so changes nothing. Moving a row changes
    // what its neighbours test.
    const struct {
        const char* name;
        int mode, kind;
        bool onto;
        int shape;
    } moves[] = {
        {"use item onto", CursorPickState::kModeApply, UIHeadImage::kPickUse, true, UIHeadImage::kCursorUse},
        {"still over it", CursorPickState::kModeApply, UIHeadImage::kPickUse, true, kUntouched},
        {"use item off", CursorPickState::kModeApply, UIHeadImage::kPickUse, false, UIHeadImage::kCursorUseOff},
        {"own use onto", UIHeadImage::kModeOwnUse, UIHeadImage::kOwnUseType, true, UIHeadImage::kCursorUse},
        {"own use off", UIHeadImage::kModeOwnUse, UIHeadImage::kOwnUseType, false, UIHeadImage::kCursorUseOff},
        {"own use of another type", UIHeadImage::kModeOwnUse, 4, true, kUntouched},
        {"forbidden onto", CursorPickState::kModeApply, UIHeadImage::kPickForbidden, true, kUntouched},
        {"forbidden off", CursorPickState::kModeApply, UIHeadImage::kPickForbidden, false, UIHeadImage::kCursorForbidden},
        {"nothing held", CursorPickState::kModeNone, 0, true, kUntouched},
        {"nothing held off", CursorPickState::kModeNone, 0, false, kUntouched},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        pick.m_nMode = m.mode;
        pick.m_nKind = m.kind;
        // Put back before the event, so that a shape from the row before cannot pass for this
        // row's result.
        cursor.Select(kUntouched);
        head->OnEvent(kMouseMoved, m.onto ? onPortrait : offPortrait, 0);
        EXPECT_EQ(m.shape, cursor.GetCurrentId());
    }
    // A targeting mode is asked for the player (-1) over the portrait and
    // resets its cursor off it.
    pick.m_nMode = CursorPickState::kModeApply;
    pick.m_nKind = UIHeadImage::kPickTarget;
    // Hands the mode to the pick state. Its recorded targets are read further down, before
    // pick.Reset().
    pick.SetOwnedObjects(target, nullptr);
    cursor.Select(kUntouched);
    // The last row of the table left the pointer off the portrait, so the first move is a
    // crossing. The second one must not ask again, which is why a single -1 is expected.
    head->OnEvent(kMouseMoved, onPortrait, 0);
    head->OnEvent(kMouseMoved, onPortrait, 0);
    head->OnEvent(kMouseMoved, offPortrait, 0);
    EXPECT_EQ((std::vector<int>{1, 2}), modeShapes);
    EXPECT_EQ(std::vector<int>{-1}, target->targets);
    EXPECT_EQ(int(kUntouched), cursor.GetCurrentId());
    pick.Reset();
    // The pick state is a local and the cursor is about to be released, while the head lives on
    // until the fixture's tear-down; its links must not keep pointing at either.
    links.cursor = nullptr;
    links.pick = nullptr;
    head->SetLinks(links);
    cursor.Release();
}

}  // namespace
