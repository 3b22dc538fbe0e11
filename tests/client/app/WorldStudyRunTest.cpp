// The skill study on loopback: the teach list the server sends at the
// first team report shows the study dialog with the sample skill; a click
// selects it, "Learn" sends request 110, and the server's last level
// (0x40CB) takes the entry away and teaches the player the skill.
#include <gtest/gtest.h>

#include "client/dialogs/character/UISkillStudy.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/app/WorldRunFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsSelectList.h"

namespace {

testserver::WorldSettings StudyWorld() {
    testserver::WorldSettings w;
    w.steps.push_back({1, {testserver::TeachListRecord()}, false});
    w.study = true;
    return w;
}

class WorldStudyRunTest : public worldrun::WorldRunFixture {
protected:
    WorldStudyRunTest() : WorldRunFixture(StudyWorld()) {}
};

TEST_F(WorldStudyRunTest, TheTeachListShowsTheStudyAndLearnTakesTheEntryAway) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    UISkillStudy* study = ui->m_pStudyDlg;
    ASSERT_NE(nullptr, study);
    WalkRight(38, 50);
    ASSERT_TRUE(TurnUntil([&] { return study->IsVisible() && study->GetList(0); }))
        << "the teach list never showed the study";
    wsSelectList* list = study->GetList(0);
    ASSERT_EQ(1, list->GetCount());
    for (int i = 0; i < 10; ++i) Turn();
    Dump("skill-study");

    // Away from the newbie help's tip, which lies over the list's first row.
    study->m_pManager->MoveWindow(study, 540, 150, study->Width(), study->Height(), 0);
    Turn();
    // The entry's row, then "Learn".
    const ekRect& r = list->m_tWndRect;
    ClickAt(r.left + 20, r.top + 20);
    ASSERT_TRUE(TurnUntil([&] { return study->m_nSelected == 0; })) << "the click selected nothing";
    ASSERT_TRUE(study->GetLearnButton()->m_bEnabled);
    Click(study->GetLearnButton());
    // {u32 0, u32 teacher 9, u32 skill 1, level 1, kind 1}
    std::string learn(14, '\0');
    learn[4] = char(testserver::kStudyTeacher);
    learn[8] = char(testserver::kStudySkill);
    learn[12] = learn[13] = 1;
    ASSERT_TRUE(TurnUntil([&] {
        for (const testserver::Record& rec : server->Received())
            if (rec.type == PacketType::KELGP_C_TYPE_STUDYLEARN && rec.bytes == learn)
                return true;
        return false;
    })) << "no learn request for the sample skill";
    ASSERT_TRUE(TurnUntil([&] { return list->GetCount() == 0; })) << "the learned entry stayed";
    EXPECT_EQ(1, res->m_PlayerData.GetSkillLevels()[testserver::kStudySkill]);
    EXPECT_FALSE(study->GetLearnButton()->m_bEnabled);
}

}  // namespace
