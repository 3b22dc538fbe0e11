// The scene's frame: its steps in order, the talk request at the NPC, the
// companion keeping up, the team chain's re-planning, the frame rate, and
// the walk that a click starts with its team reports to the server.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/clGameMap.h"
#include "engine/image/ekCursor.h"
#include "engine/image/ekScreenFx.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/core/wsWndMgr.h"
#include "tests/client/mainscene/MainSceneFixture.h"

namespace {

using namespace maintest;

class MainSceneFrameTest : public MainSceneFixture {};

TEST_F(MainSceneFrameTest, TheFrameRunsItsStepsInOrder) {
    EnterMap();
    std::vector<int> steps;
    scene->SetFrameTrace(&steps);
    Frame();
    scene->SetFrameTrace(nullptr);
    std::vector<int> expected(22);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(expected, steps);
}

// A turn as the frame task takes it: stepped, and drawn unless still.
class MainSceneStillTest : public MainSceneFixture {
protected:
    // A still turn is drawn all the same here: it must give the picture
    // kept.
    int Turn() {
        Advance(16u);
        const int step = scene->Step(int(Now()), 16);
        ekPixelBuffer* f = frame();
        std::vector<uint16_t> kept;
        for (int y = 0; y < f->height; ++y)
            kept.insert(kept.end(), f->rows[y], f->rows[y] + f->width);
        scene->Draw(f, int(Now()), 16);
        if (step == IVideoTask::kStill) {
            size_t differ = 0;
            for (int y = 0; y < f->height; ++y)
                for (int x = 0; x < f->width; ++x)
                    differ += kept[size_t(y) * size_t(f->width) + size_t(x)] != f->rows[y][x];
            EXPECT_EQ(0u, differ) << "a still turn drew another picture";
        }
        return step;
    }
    // Turns until one is still (a fade or a bubble runs out first).
    bool Settles() {
        for (int i = 0; i < 400; ++i)
            if (Turn() == IVideoTask::kStill)
                return true;
        return false;
    }
};

TEST_F(MainSceneStillTest, AStillWorldIsNotDrawnAgainAndAChangeIs) {
    EnterMap();
    // The windows' own keys are not under test here.
    std::vector<wsDialogBase*> windows = mgr().GetNormalList();
    windows.insert(windows.end(), mgr().GetTopMostList().begin(), mgr().GetTopMostList().end());
    for (wsDialogBase* w : windows)
        mgr().ShowWindow(w, 0);
    const int npc = AddNpc(3001, float(kStartX + 60), float(kStartY));
    ASSERT_TRUE(Settles()) << "never still";
    EXPECT_EQ(IVideoTask::kStill, Turn());
    SMainSceneWorld& world = scene->GetWorld();
    const int record = Npcs().GetRecord(npc)->m_nDrawIndex;
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the camera moves",
         [&] {
             clGameCamera& camera = world.map->GetCamera();
             camera.SetView(camera.GetX() + 8, camera.GetY(), 800, 600);
         }},
        {"an object's frame changes", [&] { world.objects->SetAnimation(record, kObjAnimHold, 1); }},
        {"an object moves", [&] { Npcs().GetActor(npc)->SetPosition(float(kStartX + 70), float(kStartY)); }},
        {"an object is added", [&] { AddNpc(3002, float(kStartX - 60), float(kStartY)); }},
        {"an object is removed", [&] { Npcs().RemoveWithDrawEntry(Npcs().FindIndex(3002)); }},
        {"a bubble shows", [&] { world.bubbles->Add("hi", kStartX, kStartY, int64_t(kOwnId)); }},
        {"the cursor moves", [&] { world.cursor->SetPosition(100, 120); }},
        // It fades by the time it is drawn for.
        {"the map's picture shows",
         [&] {
             ekScreenFx::Init(800, 600);
             ekScreenFx::ShowMapLoadImage(world.map->GetMapId(), 2, 2500);
             EXPECT_NE(0, ekScreenFx::State().mapMode) << "the picture did not open";
         }},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(IVideoTask::kMoved, Turn()) << c.what;
        EXPECT_TRUE(Settles()) << c.what;
    }
    // The map's picture fades out over its last half second: every still
    // turn on the way is drawn all the same and checked.
    for (int i = 0; i < 200; ++i)
        Turn();
    EXPECT_EQ(0, ekScreenFx::State().mapMode);
    ekScreenFx::Release();
}

// Sent to an NPC: the talk request goes out once the own player stands
// closer than 50 pixels, and the NPC is forgotten.
TEST_F(MainSceneFrameTest, TheTalkRequestGoesOutWithinFiftyPixels) {
    EnterMap();
    Requests();
    for (const int distance : {50, 49}) {
        const int npc = AddNpc(3000 + distance, float(kStartX + distance), float(kStartY));
        scene->m_nTalkNpc = 3000 + distance;
        Frame();
        Frame();
        std::vector<testserver::Record> talks;
        for (const testserver::Record& r : Requests())
            if (r.type == PacketType::KELGP_C_TYPE_TALK)
                talks.push_back(r);
        if (distance == 50) {
            EXPECT_TRUE(talks.empty());
            EXPECT_EQ(3050, scene->m_nTalkNpc);
        } else {
            const uint32_t id = 3049;
            std::string expected(4, '\0');
            for (int i = 0; i < 4; ++i) expected.push_back(char(uint8_t(id >> (8 * i))));
            ASSERT_EQ(1u, talks.size());
            EXPECT_EQ(expected, talks[0].bytes);
            EXPECT_EQ(-1, scene->m_nTalkNpc);
        }
        Npcs().RemoveWithDrawEntry(npc);
    }
}

// A companion more than 150 pixels from its standing owner sets off after
// him; at 149 it stays where it is.
TEST_F(MainSceneFrameTest, ACompanionFollowsFromBeyondOneHundredAndFiftyPixels) {
    EnterMap();
    const int own = scene->GetOwnIndex();
    for (const int distance : {149, 151}) {
        const int pet = AddNpc(kOwnId, float(kStartX + distance), float(kStartY), GameNpc::kKindCompanion);
        Players().SetCostarNpcIndex(own, pet);
        Frame();
        const tPathList* path = Npcs().GetPathList(pet);
        if (distance == 149)
            EXPECT_EQ(nullptr, path->first) << distance;
        else
            EXPECT_NE(nullptr, path->first) << distance;
        scene->RemoveCompanion(own);
    }
}

// The own player leads: a member 81 pixels behind the member ahead of it
// is planned anew at the next 100-ms tick; 79 pixels behind, nothing.
TEST_F(MainSceneFrameTest, TeamMembersBeyondEightyPixelsArePlannedAnewEachTick) {
    EnterMap();
    auto& members = res->m_DataSet.m_Team.m_Members;
    for (const int distance : {79, 81}) {
        const uint32_t id = 2000 + uint32_t(distance);
        const int member = AddPlayer(id, float(kStartX + distance), float(kStartY));
        members.assign(2, STeamMember());
        members[0].m_nPlayerId = kOwnId;
        members[1].m_nPlayerId = id;
        scene->m_nFollowMs = 0;
        Frame(50);
        EXPECT_EQ(float(kStartX + distance), Players().GetActor(member)->GetX()) << "before the tick";
        Frame(60);
        const ekPlayerObj* actor = Players().GetActor(member);
        if (distance == 79) {
            EXPECT_EQ(nullptr, Players().GetPathList(member)->first);
            EXPECT_EQ(0, actor->GetAction());
        } else {
            EXPECT_NE(nullptr, Players().GetPathList(member)->first);
            EXPECT_EQ(1, actor->GetAction());
        }
        EXPECT_EQ(0, scene->m_nFollowMs) << "the tick starts again";
        Players().RemoveAt(member);
    }
    members.clear();
}

TEST_F(MainSceneFrameTest, TheFrameRateComesAfterTheFirstSecond) {
    // The first call starts the period; the 32nd, 1023 ms later, ends it.
    for (int i = 0; i < 31; ++i) {
        Advance(33);
        EXPECT_EQ(0, scene->GetFps()) << i;
    }
    Advance(33);
    EXPECT_EQ(32 * 1000 / 1023, scene->GetFps());
}

// A click on free ground walks the own player to that cell's centre; while
// he walks the server gets his team report every 1100 ms.
TEST_F(MainSceneFrameTest, AClickWalksThePlayerWhoReportsEveryElevenHundredMilliseconds) {
    EnterMap();
    const clGameCamera& camera = res->m_GameMap.GetCamera();
    // 200 pixels to the right, on the cell (38, 50) of 16 x 8 pixels.
    const int sx = kStartX + 200 - int(camera.GetX()), sy = kStartY - int(camera.GetY());
    Mouse(kMouseMoved, sx, sy);
    EXPECT_EQ(1, Mouse(kLButtonDown, sx, sy));
    EXPECT_EQ(1, Own()->GetAction());
    ASSERT_TRUE(FramesUntil([&] { return Own()->GetAction() == 0; }, 50));
    EXPECT_EQ(float(38 * 16 + 8), Own()->GetX());
    EXPECT_EQ(float(50 * 8 + 4), Own()->GetY());
    Requests();  // every report has reached the server
    const auto reports = world->Reports();
    ASSERT_GE(reports.size(), 1u);
    for (const auto& report : reports) {
        ASSERT_EQ(1u, report.size());
        EXPECT_EQ(kOwnId, report[0].id);
    }
    // 200 pixels at 160 a second: 1250 ms, one or two reports.
    EXPECT_LE(reports.size(), 2u);
}

}  // namespace
