// The skill book: its lists and sliders, picking an entry up, the passive
// list's refusal, right clicks on the map and in a battle, the close
// button while something is held, the level requests of the sub-tabs, and
// scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerDataState.h"
#include "client/data/SkillLists.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/common/FightCmdRequest.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsSkillGrid.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

// Runs the skill book against fixed skill and magic lists and records what it would send or issue.
// The issuer stands in for the battle: it keeps each request and answers 1, which the book takes
// as accepted. SetUp fills the lists, Make creates the book for a map or a battle scene, links it
// to the pick, the issuer and the fighter's position, and fills its grids. The tests then send
// notifications from the grids, sliders, tabs and buttons, and read the pick, the requests, the
// sounds and the notices.
class Issuer final : public IFightCmdIssuer {
public:
    int IssueFightRequest(const FightCmdRequest& request) override {
        requests.push_back(request);
        return 1;
    }
    std::vector<FightCmdRequest> requests;
};

class SkillBookTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Load();
        bartest::WriteBarImages(dir());
        // Eight entries, with ids and levels 1 to 8, give the first list something to scroll; the
        // passive list and the second magic list get one entry each.
        for (int i = 0; i < 8; ++i)
            skills.m_Lists[0].push_back({i + 1, i + 1, "strike", "UIGame\\Icon\\strike.mgff", "a strike"});
        // Skill list 3 is the passive one and shows under control id 155 + 3 = 158.
        skills.m_Lists[3].push_back({20, 1, "calm", "UIGame\\Icon\\calm.mgff", "calm"});
        // Magic lists follow the four skill lists, so the first is 159 and this one, index 1, is
        // 160.
        magics.m_Lists[1].push_back({30, 2, "fire", "UIGame\\Icon\\fire.mgff", "a fire"});
        sound.Publish();
        Connect();
    }
    // A test that calls this twice must destroy the book and the description window in between, as
    // both are created under fixed names.
    void Make(int sceneKind = SceneDialogs::kMapScene) {
        desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        book = mgr().TCreateWindow<UIMagicSkill>("MagicSkill", 0, 280, 100, 240, 401);
        // The scene kind is set before Create; it decides the passive list's notice and whether a
        // right click may issue a command.
        book->m_nSceneKind = sceneKind;
        ASSERT_EQ(1, book->Create(&skills, &magics, desc, &state, &client));
        SkillBookLinks links;
        links.pick = &pick;
        links.fight = &issuer;
        // The position is read at the time of a click, so a test can place the fighter after the
        // book exists.
        links.ownPosition = [this] { return position; };
        book->SetLinks(links);
        // The grids take their entries from the lists here; a test that adds entries later has to
        // refresh again.
        book->RefreshSkills();
        book->RefreshMagic();
        // Requests and sounds from the setup are taken away, so a test can compare with exact
        // lists.
        Requests();
        sound.Take();
    }
    // A left (1) or right (2) release on the first row of a list.
    void Release(int id, int code, int entry = 0) {
        wsSkillGrid* list = book->GetList(id);
        // The handler learns which entry was hit from the grid's click info, so this is filled
        // before the notification is sent.
        list->GetClickInfo()->cell = 0;
        list->GetClickInfo()->entry = entry;
        book->OnCtrlNotify(code, id, list);
    }
    std::vector<uint16_t> Types() {
        std::vector<uint16_t> types;
        for (const testserver::Record& r : Requests()) {
            // A level request carries nothing but four zero bytes, so the check is made here for
            // each record and the callers compare types alone.
            EXPECT_EQ(std::string(4, '\0'), r.bytes) << r.type;
            types.push_back(r.type);
        }
        return types;
    }

    uitest::RecordingSound sound;
    SkillList skills;
    MagicList magics;
    CPlayerDataState state;
    CursorPickState pick;
    Issuer issuer;
    ItemDescDlg* desc = nullptr;
    UIMagicSkill* book = nullptr;
    // -1 means the player has no fighter position, and a right click in a battle then issues
    // nothing.
    int position = -1;
};

TEST_F(SkillBookTest, ListsAndSlidersAndScrolling) {
    Make();
    // Each list's slider has an id seven above the list's own: list 155 has slider 162, and the
    // passive list 158 has 165.
    for (int i = 0; i < UIMagicSkill::kLists; ++i) {
        EXPECT_EQ(155 + i, book->GetList(155 + i)->m_nCtrlId);
        EXPECT_EQ(162 + i, book->GetSlider(155 + i)->m_nCtrlId);
    }
    // Eight entries scroll from 0 to 7; one cannot be scrolled.
    wsSkillGrid* attack = book->GetList(155);
    wsSlider* slider = book->GetSlider(155);
    EXPECT_EQ(0, attack->GetPaging()->first);
    // The list scrolls by entries until the last one stands in the first row, so eight entries end
    // at 7.
    EXPECT_EQ(7, attack->GetPaging()->last);
    book->OnCtrlNotify(wsSlider::kBottom, 162, slider);
    EXPECT_EQ(7, attack->GetPaging()->current);
    EXPECT_EQ(7, slider->GetPos());
    book->OnCtrlNotify(wsSlider::kLineDown, 162, slider);
    // A step down at the end stays at 7 and does not run past it; the step up that follows gives
    // 6, which shows the position was not merely stuck.
    EXPECT_EQ(7, attack->GetPaging()->current);
    book->OnCtrlNotify(wsSlider::kLineUp, 162, slider);
    EXPECT_EQ(6, attack->GetPaging()->current);
    wsSkillGrid* passive = book->GetList(158);
    book->OnCtrlNotify(wsSlider::kLineDown, 165, book->GetSlider(158));
    EXPECT_EQ(0, passive->GetPaging()->current);
    // Showing the book brings the list back to its first entry.
    UIMagicSkill::Show(book, 1);
    EXPECT_EQ(0, attack->GetPaging()->current);
    // The slider has to go back with the list, or its thumb would stand at 6 while the list shows
    // entry 0.
    EXPECT_EQ(0, slider->GetPos());
}

// Entries without an icon stay out of the first skill list and the magic
// lists; the other skill lists show them.
TEST_F(SkillBookTest, EntriesWithoutAnIconShowOnlyInTheLaterSkillLists) {
    Make();
    skills.m_Lists[0].push_back({9, 1, "bare", "", "no icon"});
    skills.m_Lists[3].push_back({21, 1, "bare", "", "no icon"});
    magics.m_Lists[1].push_back({31, 1, "bare", "", "no icon"});
    // The new entries reach the grids through these two calls; until then the counts are those
    // from Make.
    book->RefreshSkills();
    book->RefreshMagic();
    const struct {
        int list, entries, last;
    } rows[] = {{UIMagicSkill::kFirstList, 8, 7},
                {UIMagicSkill::kPassiveList, 2, 1},
                {UIMagicSkill::kFirstMagicList + 1, 1, 0},
                {UIMagicSkill::kFirstMagicList, 0, 0}};
    // The first skill list stays at 8 of its 9 entries, while the passive list grows to 2. The
    // second magic list keeps its single entry with an icon.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.list);
        EXPECT_EQ(r.entries, book->GetList(r.list)->GetEntryCount());
        // An empty list has no last entry to compare, so just its count is checked.
        if (r.entries) {
            EXPECT_EQ(r.last, book->GetList(r.list)->GetPaging()->last);
        }
    }
    // The entry without an icon comes after the old one and does not take its place.
    EXPECT_EQ("calm", std::string(book->GetList(UIMagicSkill::kPassiveList)->GetEntry(0)->text1));
}

TEST_F(SkillBookTest, PickingUpAndThePassiveList) {
    const struct {
        int scene;
        const char* notice;
    } scenes[] = {{SceneDialogs::kMapScene, "STR_PASS_SKILL"}, {SceneDialogs::kFightScene, "STR_PASS_SKILL_TIP2"}};
    // The passive list refuses in both scenes but with a different notice, so the book is built
    // anew for each.
    for (const auto& s : scenes) {
        Make(s.scene);
        Release(158, wsSkillGrid::kNotifyClick);
        EXPECT_EQ(1000, NoticeMs());
        EXPECT_EQ(std::vector<std::string>{s.notice}, Notices());
        EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode) << "nothing held";
        mgr().TDestroyWindow(book);
        mgr().TDestroyWindow(desc);
    }
    Make();
    Release(155, wsSkillGrid::kNotifyClick, 2);
    EXPECT_EQ(UIMagicSkill::kModeSkill, pick.m_nMode);
    EXPECT_EQ(UIMagicSkill::kPickSkill, pick.m_nKind);
    // The pick keeps the list's control id and the entry's position, not the skill's own id: entry
    // 2 here is the skill with id 3.
    EXPECT_EQ(155, pick.m_Source.slot);
    EXPECT_EQ(2, pick.m_Source.value);
    EXPECT_EQ(std::vector<std::string>{"sound\\8050111.wav"}, sound.Take());
    // The close button leaves the book open while the skill is held.
    ShowDialogWindow(book, 1);
    // Closing now would leave a skill in the hand with its book gone. After the pick is reset the
    // same button closes the book.
    book->OnCtrlNotify(wsButton::kNotifyClick, UIMagicSkill::kCancelId, book->m_pCancel);
    EXPECT_TRUE(book->IsVisible());
    pick.Reset();
    book->OnCtrlNotify(wsButton::kNotifyClick, UIMagicSkill::kCancelId, book->m_pCancel);
    EXPECT_FALSE(book->IsVisible());
}

TEST_F(SkillBookTest, RightClicksIssueOnlyInABattleWithAPosition) {
    Make();
    Release(155, wsSkillGrid::kNotifyRightClick, 1);
    EXPECT_TRUE(issuer.requests.empty()) << "the map issues nothing";
    mgr().TDestroyWindow(book);
    mgr().TDestroyWindow(desc);

    Make(SceneDialogs::kFightScene);
    ShowDialogWindow(book, 1);
    Release(156, wsSkillGrid::kNotifyRightClick, 1);
    EXPECT_TRUE(issuer.requests.empty()) << "no fighter position";
    position = 4;
    // List 160 is the second magic list, and its single entry is the fire magic from SetUp.
    Release(160, wsSkillGrid::kNotifyRightClick, 0);
    ASSERT_EQ(1u, issuer.requests.size());
    const FightCmdRequest& r = issuer.requests[0];
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), (std::vector<int>{r.actor, r.group, r.code, r.param}));
    // The argument's type is asserted before GetSkill is read, as the fields mean something for
    // that type alone.
    ASSERT_EQ(FightCmdArg::kSkill, r.arg.GetType());
    // The 0 marks magic, and the list number counts from 1: magic list index 1 becomes 2. The
    // entry index still counts from 0.
    EXPECT_EQ((std::vector<int>{0, 2, 0}),
              (std::vector<int>{r.arg.GetSkill().isSkill, r.arg.GetSkill().list, r.arg.GetSkill().index}));
    EXPECT_FALSE(book->IsVisible()) << "accepted: the book goes";
}

TEST_F(SkillBookTest, SubTabsAskForTheLevelsUntilTheyCome) {
    Make();
    // Choosing the same tab twice asks twice: as long as the flag is unset, an earlier request
    // does not hold back another.
    for (int i = 0; i < 2; ++i) {
        // SelectTab moves the tab and the notification is sent by hand, since the handler reads
        // the chosen tab from the control.
        book->m_pSkillTab->SelectTab(1);
        book->OnCtrlNotify(wsTabCtrl::kNotifySelect, UIMagicSkill::kSkillTabId, book->m_pSkillTab);
    }
    book->OnCtrlNotify(wsTabCtrl::kNotifySelect, UIMagicSkill::kMagicTabId, book->m_pMagicTab);
    // Type 61 asks for the skill levels and 60 for the magic levels, each decided by the tab
    // control that was used.
    EXPECT_EQ((std::vector<uint16_t>{61, 61, 60}), Types());
    EXPECT_EQ(1, book->m_nSkillTab);
    state.m_bFlags[CPlayerDataState::kSkillLevelsLoaded] = 1;
    book->OnCtrlNotify(wsTabCtrl::kNotifySelect, UIMagicSkill::kSkillTabId, book->m_pSkillTab);
    EXPECT_TRUE(Types().empty());
    // Four selections, four sounds: the last one is heard too, though it sent no request.
    EXPECT_EQ(std::vector<std::string>(4, "sound\\8050124.wav"), sound.Take());
}

}  // namespace
