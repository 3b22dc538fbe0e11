// The shortcut bar and the skill book on loopback: the server's layout
// puts the bag's potion on the bar's first cell, F1 uses it (request 73
// for its bag slot), "ALT+W" shows the book with the server's skill, and
// a sub-tab asks for no levels that have come already (61 went out once,
// at the entry).
#include <gtest/gtest.h>

#include "client/dialogs/character/ShortcutControls.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tools/tabledata/TableWriter.h"
#include "ui/controls/wsSkillGrid.h"
#include "ui/controls/wsTabCtrl.h"

namespace {

testserver::WorldSettings SkillBarWorld() {
    testserver::WorldSettings w;
    w.bag = {{tabledata::kSamplePotionItem, 0, 3, 5}};
    w.shortcuts = {"IF03"};  // slot 0: bag page 1, position 3
    w.skills = {{1, 1}};
    return w;
}

class WorldSkillBarRunTest : public worldrun::WorldRunFixture {
protected:
    WorldSkillBarRunTest() : WorldRunFixture(SkillBarWorld()) {}
    int Count(uint16_t type) {
        int n = 0;
        for (const testserver::Record& r : server->Received()) n += r.type == type;
        return n;
    }
};

TEST_F(WorldSkillBarRunTest, F1UsesTheBarsItemAndAltWShowsTheSkill) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    UIShortcutBar* bar = ui->m_pShortcutBar;
    UIMagicSkill* book = ui->m_pMagicSkill;
    ASSERT_TRUE(bar && book);
    ASSERT_TRUE(TurnUntil([&] {
        const IconSlotItem* item = bar->m_pList->GetItem(0);
        return bar->IsVisible() && item && item->kind == 1 && item->count == 5;
    })) << "the layout's potion never showed on the bar";
    for (int i = 0; i < 10; ++i) Turn();
    Dump("shortcut-bar");

    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x3B, kInputKeyDown | 0x3B, 0, nullptr);
    ASSERT_TRUE(TurnUntil([&] {
        for (const testserver::Record& r : server->Received())
            if (r.type == 73 && r.bytes.size() == 19 && r.bytes[17] == 3)
                return true;
        return false;
    })) << "F1 sent no use of bag slot 3";

    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x11, kInputKeyDown | 0x11, kModifierAlt, nullptr);
    ASSERT_TRUE(TurnUntil([&] { return book->IsVisible() && book->GetList(155)->GetEntryCount() == 1; }))
        << "the book never showed the skill: shown " << book->IsVisible() << " entries "
        << book->GetList(155)->GetEntryCount() << " learned " << res->m_DataSet.m_Skills.Count(1) << " levels " << res->m_PlayerData.GetSkillLevels().size()
        << " answered " << world.Lines().size();
    EXPECT_STREQ("重击", book->GetList(155)->GetEntry(0)->text1);
    for (int i = 0; i < 10; ++i) Turn();
    Dump("skill-book");

    const int asked = Count(61);
    EXPECT_EQ(1, asked) << "the entry's request";
    Click(book->m_pSkillTab);
    for (int i = 0; i < 30; ++i) Turn();
    EXPECT_EQ(asked, Count(61)) << "the levels have come: the sub-tab asks no more";
}

}  // namespace
