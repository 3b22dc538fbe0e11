/*
 * Runs clGameRes through loading, cancelling, failing and releasing, inside the folder and
 * registry that GameResTest sets up. Res() builds the object on first use, and its image caches
 * write each Init into inits, which shows how far a load got. The task manager counts pumps and
 * can answer one with a quit. Tests that remove files, hide objects or write tables do so before
 * InitAllResource reads them, or from a pump during the load.
 */
#include <gtest/gtest.h>

#include "client/data/PlayerBuffs.h"
#include "tests/client/app/GameResFixture.h"
#include "tests/client/data/TableFixture.h"

namespace gamerestest {
namespace {

// Each entry is the cache name, its pool size in bytes and its handle count. The pools are 200 MiB
// for units, 100 MiB for each model and 1000 MiB for magic.
const std::vector<std::string> kAllInits = {"units 209715200 512", "model0 104857600 10000",
                                            "model1 104857600 10000", "magic 1048576000 1000"};
// Number of pumps in a complete load, and so the number of points where a quit can cancel it. A
// load step added with its own pump changes this and the table in the quit test.
constexpr int kPumps = 14;

TEST_F(GameResTest, LoadsEverythingInOrderWithItsBudgets) {
    ASSERT_EQ(1, Res().InitAllResource());
    EXPECT_EQ(kAllInits, inits);
    EXPECT_EQ(kPumps, taskMgr.pumps);

    clGameRes& r = Res();
    EXPECT_EQ(2, r.GetUnitCount());  // the standing NPC and the battle monster
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(1, r.m_PlayerModels[i].IsInitialized());
        EXPECT_EQ(23, r.m_PlayerModels[i].GetActionCount());
        EXPECT_EQ(i, r.m_PlayerModels[i].GetModelIndex());
    }
    EXPECT_EQ(100, r.m_MagicSource.GetMaximum());
    EXPECT_EQ(6u, r.m_MagicSource.GetIndex().size());  // the sample and the battle's five
    // The parts refer to each other by address, so these checks compare pointers to members of the
    // same clGameRes.
    EXPECT_EQ(&r.m_ObjectMgr, r.m_GameMagic.GetObjectMgr());
    EXPECT_STREQ("Object", r.m_GameObject.GetFolder());
    EXPECT_EQ(4u, r.m_GameObject.GetTypes().size());  // map 1's houses, trees, rocks and fence
    EXPECT_EQ(&r.m_FamilyIcons, r.m_GameNpc.GetEmblems());
    EXPECT_EQ(&r.m_GameMagic, r.m_GamePlayer.GetMagic());
    EXPECT_GT(r.m_IDParseTool.TableSize(1), 0u);
    EXPECT_EQ(&r.m_PlayerData, r.m_DataSet.GetPlayer());
    EXPECT_EQ(&r.m_EffectContext, r.m_DataSet.GetContext());
    EXPECT_EQ(1, r.m_CursorPick.m_nMode);
    EXPECT_EQ(kCursorNormal, r.m_pCursor->GetCurrentId());
    EXPECT_NE(-1, r.m_GameBulletin.GetFrameImage());
    EXPECT_NE(nullptr, r.m_GameBulletin.GetFrame(8));
    EXPECT_EQ(0xFFFF, font.GetTextColor());
    // Face 96 is the last one with an image; 97 has to answer -1.
    EXPECT_NE(-1, r.m_ChatBubbles.GetFaceImage(96));
    EXPECT_EQ(-1, r.m_ChatBubbles.GetFaceImage(97));
    for (const std::string& line : log.lines())
        EXPECT_EQ(std::string::npos, line.find("fail")) << line;
}

// Pump n follows the step that made the inits listed.
TEST_F(GameResTest, QuitBetweenStepsCancelsTheLoad) {
    // Indexed by the pump that quits, with entry 0 unused. Units starts before pump 2, both models
    // between pumps 3 and 4, and magic between 4 and 5, so a quit at pump 4 leaves three inits.
    const size_t initsBefore[kPumps + 1] = {0, 0, 1, 1, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int quit = 1; quit <= kPumps; ++quit) {
        SCOPED_TRACE(quit);
        // Every pass needs a new object, and the old one goes first so that nothing it logs while
        // being destroyed reaches the checks. The task manager is shared by all passes, hence the
        // pump count is reset by hand.
        res.reset();
        inits.clear();
        log.clear();
        taskMgr.pumps = 0;
        taskMgr.quitAt = quit;
        EXPECT_EQ(0, Res().InitAllResource());
        // No further pump may follow the one that answered the quit.
        EXPECT_EQ(quit, taskMgr.pumps);
        EXPECT_TRUE(log.has("Cancel Init by Quit message!"));
        EXPECT_EQ(initsBefore[quit], inits.size());
    }
}

TEST_F(GameResTest, WithoutTaskManagerNothingIsPumpedAndTheCursorHasNoWindow) {
    // Only lookups by name are hidden; the task manager stays registered and can still show that
    // it was not pumped.
    registry->hidden.insert("ITaskMgr");
    EXPECT_EQ(0, Res().InitAllResource());
    EXPECT_EQ(0, taskMgr.pumps);
    EXPECT_EQ(-1, Res().m_pCursor->GetCurrentId());
    EXPECT_EQ(0u, Res().m_IDParseTool.TableSize(1));
}

TEST_F(GameResTest, MissingCharacterPartsStopWithoutRelease) {
    Remove("Reslib/CharPartDB.csv");
    EXPECT_EQ(0, Res().InitAllResource());
    EXPECT_TRUE(log.has("Load Reslib\\CharPartDB.csv failed"));
    // The character parts are read after the units cache starts and before the model caches do, so
    // only the first init is noted.
    EXPECT_EQ(std::vector<std::string>{kAllInits[0]}, inits);
    EXPECT_EQ(2, Res().GetUnitCount());  // kept for the caller to release
    Res().Release();
    EXPECT_EQ(0, Res().GetUnitCount());
}

TEST_F(GameResTest, BulletinAndChatFacesFailuresReleaseEverything) {
    // Unlike the missing character parts, this late failure must undo the load itself: the id
    // tables, the data set's player and the units are gone without a call to Release.
    Remove("UIGame/AssembleDlgBK.mgff");
    EXPECT_EQ(0, Res().InitAllResource());
    EXPECT_TRUE(log.has("m_GameBulletin 初始化失败"));
    EXPECT_EQ(0u, Res().m_IDParseTool.TableSize(1));
    EXPECT_EQ(nullptr, Res().m_DataSet.GetPlayer());
    EXPECT_EQ(0, Res().GetUnitCount());
}

TEST_F(GameResTest, ChatFacesWithoutFontFailTheLoad) {
    // The font goes away after the bulletin has taken its own.
    taskMgr.onPump = [this](int pump) {
        // The chat faces are set up after the last pump, so hiding the font there reaches them
        // alone. The absent bulletin message below confirms that the bulletin had already
        // succeeded.
        if (pump == kPumps)
            registry->hidden.insert("IWinFont");
    };
    EXPECT_EQ(0, Res().InitAllResource());
    EXPECT_TRUE(log.has("喊话模块初始化失败"));
    EXPECT_FALSE(log.has("m_GameBulletin"));
    EXPECT_EQ(0u, Res().m_IDParseTool.TableSize(1));
}

TEST_F(GameResTest, CheckReleaseKeepsOnlyTheOwnActorAndReleaseDropsAll) {
    ASSERT_EQ(1, Res().InitAllResource());
    clGameRes& r = Res();
    for (uint32_t id : {100300u, 100301u, 100302u})
        ASSERT_GE(r.m_GamePlayer.AddPlayer("p", id, 0, new ekPlayerObj()), 0);
    ASSERT_GE(r.m_GameMagic.AddEffect(nullptr, 7, new ekMagicObj()), 0);
    // The own actor is the middle one of the three, so CheckRelease has to drop players on both
    // sides of it.
    r.m_nOwnIdLow = 100301;
    r.m_nOwnIdHigh = 0;
    r.m_nOwnIndex = r.m_GamePlayer.FindIndex(100301);

    r.CheckRelease();
    EXPECT_EQ(1, r.m_GamePlayer.GetCount());
    EXPECT_NE(-1, r.m_GamePlayer.FindIndex(100301));
    EXPECT_EQ(-1, r.m_GamePlayer.FindIndex(100300));
    EXPECT_EQ(0, r.m_GameMagic.GetLiveCount());
    // CheckRelease empties the object manager but keeps the links between the parts, so the
    // resources stay usable. Release further down clears those links too.
    EXPECT_EQ(&r.m_ObjectMgr, r.m_GameMagic.GetObjectMgr());
    EXPECT_EQ(0, r.m_ObjectMgr.GetUsedCount());
    EXPECT_EQ(1, r.m_DataSet.GetPlayer() != nullptr);

    // The music handle is the one value here that must survive Release, so it gets a number other
    // than its initial -1.
    r.m_nMusicHandle = 3;
    r.Release();
    EXPECT_EQ(0, r.m_GamePlayer.GetCount());
    EXPECT_EQ(-1, r.GetOwnPlayerId());
    EXPECT_EQ(-1, r.m_nOwnIndex);
    EXPECT_EQ(-1, r.m_nPrevOwnIndex);
    EXPECT_EQ(3, r.m_nMusicHandle);
    EXPECT_EQ(nullptr, r.m_GameMagic.GetObjectMgr());
    EXPECT_EQ(0, r.m_CursorPick.m_nMode);
    EXPECT_EQ(-1, r.m_pCursor->GetCurrentId());
    EXPECT_EQ(nullptr, r.m_DataSet.GetPlayer());
    EXPECT_EQ(0u, r.m_IDParseTool.TableSize(1));
}

TEST_F(GameResTest, ConstructedEmpty) {
    clGameRes& r = Res();
    EXPECT_EQ(-1, r.GetOwnPlayerId());
    EXPECT_EQ(-1, r.m_nOwnIndex);
    EXPECT_EQ(-1, r.m_nMusicHandle);
    EXPECT_EQ(800, r.m_nScreenWidth);
    EXPECT_EQ(600, r.m_nScreenHeight);
    // These links exist from construction on, before InitAllResource has run.
    EXPECT_EQ(&r, r.m_PlayerDataState.GetResources());
    EXPECT_EQ(&r.m_DataSet.m_Pets, r.m_PlayerDataState.GetPetList());
}

TEST_F(GameResTest, TheBagAsksThePlayerBuffsWhetherAnItemMayBeUsed) {
    // Item 1001 gives status 1006, which refuses a second one while active.
    using tablestest::Columns;
    // Both tables have to be in the folder before InitAllResource loads them.
    ASSERT_TRUE(tabledata::WriteTable(dir.path(), "ItemStatusPropLib.csv",
                                      tablestest::Rows("ItemStatusPropLib.csv", {Columns{"1001", "20", "1006"}})));
    ASSERT_TRUE(tabledata::WriteTable(dir.path(), "SpecialStatusLib.csv",
                                      tablestest::Rows("SpecialStatusLib.csv", {Columns{"1006", "s", "s", "0", "0", "d"}})));
    ASSERT_EQ(1, Res().InitAllResource());
    clGameRes& r = Res();
    CPlayerBag& bag = r.m_DataSet.m_Bag;
    bag.SetCapacity(1);
    ASSERT_EQ(1, bag.SetSlot(0, 1001, 1, 0));
    r.m_PlayerData.m_Info.m_wLevel = 1;

    r.CreatePlayerBuffs();
    ASSERT_NE(nullptr, g_pPlayerBuffs);
    EXPECT_EQ(&r.m_DataSet.m_Status, g_pPlayerBuffs->m_pStatus);
    // The same slot is asked three times with the bag unchanged. The answers go from 1 to 0 once
    // the effect is set, and back to 1 when the buffs are gone, so only the buffs can cause the
    // refusal.
    EXPECT_EQ(1, bag.CheckUseLevel(0));
    g_pPlayerBuffs->SetEffectById(1);
    EXPECT_EQ(0, bag.CheckUseLevel(0));
    // The buffs are reached through a global and point into this object's data set, so they have
    // to be freed while the object still exists.
    r.FreePlayerBuffs();
    EXPECT_EQ(nullptr, g_pPlayerBuffs);
    EXPECT_EQ(1, bag.CheckUseLevel(0));
}

}  // namespace
}  // namespace gamerestest
