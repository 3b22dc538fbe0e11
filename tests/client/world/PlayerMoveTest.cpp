/*
 * Drives PlayerMove against a real map grid, player set and object manager. Records built by the
 * test server's helpers go straight into OnRecord, and the effects are read back from the figures,
 * their path lists, the camera and the follower table. What PlayerMove sends is collected from the
 * test server. A manual clock decides when a tick has passed. The players' paths and the tests'
 * own lists draw nodes from the one pool of the map, so the tests hand theirs back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "client/data/CTeamMemberList.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/GameMagic.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/client/world/WorldFixture.h"
#include "tests/support/ManualTime.h"
#include "tools/testserver/WorldRecords.h"

namespace {

using testserver::MovingPlayer;

constexpr uint32_t kOwn = 100300;

double Distance(int x0, int y0, int x1, int y1) { return std::hypot(double(x1 - x0), double(y1 - y0)); }

// Map 1 with the own player and two more on it; the own player leads
// a team of the three when the test says so.
class PlayerMoveTest : public worldtest::WorldFixture {
protected:
    // The order matters: the base writes the sample folder that LoadModels and LoadMap read, and
    // Add needs the models for its figures. PlayerMove comes last, once every pointer in world is
    // filled in.
    void SetUp() override {
        WorldFixture::SetUp();
        LoadModels();
        LoadMap();
        Connect();
        ASSERT_EQ(1, players.Init(&emblems, &magic, &objects));
        players.SetOwnPlayerId(kOwn);
        players.SetNodePool(&map.GetBar().GetNodePool());
        own = Add(kOwn, 400, 300);
        first = Add(kOwn + 1, 380, 300);
        second = Add(kOwn + 2, 360, 300);
        world.players = &players;
        world.map = &map;
        world.objects = &objects;
        world.team = &team;
        EXPECT_EQ(0, PlayerMove().Init(nullptr, world));
        ASSERT_EQ(1, move.Init(&client, world));
    }
    void TearDown() override {
        players.RemoveAll(0xFFFFFFFFu, -1);
        WorldFixture::TearDown();
    }
    int Add(uint32_t id, float x, float y) { return players.AddPlayer("p", id, 0, Figure(0, x, y)); }
    ekPlayerObj* Actor(int index) { return players.GetActor(index); }
    void Feed(const testserver::Record& r, int fromBattle = 0) {
        move.OnRecord(fromBattle, r.type, reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size());
    }
    // The own player goes in first, which makes it the leader and entry 0 of the table. The list
    // is appended to, so a test calls this once.
    void Lead() {
        for (uint32_t id : {kOwn, kOwn + 1, kOwn + 2}) {
            STeamMember m;
            m.m_nPlayerId = id;
            team.m_Members.push_back(m);
        }
        move.RebuildFollowers();
        ASSERT_EQ(3, move.GetMemberCount());
    }
    // The team reports sent since the last call.
    std::vector<std::vector<MovingPlayer>> Reports() {
        // Requests waits for a marker record sent last, so an empty result means that nothing was
        // sent, not that it is still under way.
        std::vector<std::vector<MovingPlayer>> out;
        for (const testserver::Record& r : Requests()) {
            EXPECT_EQ(PacketType::KELGP_C_TYPE_TEAMREPORT, r.type);
            std::vector<MovingPlayer> members;
            std::string why;
            EXPECT_TRUE(testserver::ParseTeamReport(r.bytes, &members, &why)) << why;
            // 4 bytes in front, 8 for each member and 8 for each waypoint: three members with one
            // waypoint each make 4 + 3 * 16 = 52.
            size_t length = 4;
            for (const MovingPlayer& m : members) length += 8 + 8 * m.waypoints.size();
            EXPECT_EQ(length, r.bytes.size());
            out.push_back(members);
        }
        return out;
    }
    // Blocks the cells of columns c0..c1 and rows r0..r1 of the grid.
    void Block(int c0, int r0, int c1, int r1) {
        // Both bounds are included and not checked against the grid size. The row table leads into
        // the map's own grid, so later path searches meet the block.
        const ekBarrierGrid& grid = map.GetBar().GetGrid();
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) grid.rowTable[r][c] |= kBarrierBlocked;
    }

    ektest::ManualTime time;
    ekObjectMgr objects;
    GameMagic magic;
    CFamilyIconCache emblems;
    GamePlayer players;
    CTeamMemberList team;
    SPlayerMoveWorld world;
    PlayerMove move;
    int own = -1, first = -1, second = -1;
};

TEST_F(PlayerMoveTest, MovementOfAnotherMapChangesNothing) {
    // The record names map 2 while the fixture stands on map 1. The next test shows the same
    // waypoint being walked to on map 1.
    Feed(testserver::MovePlayersRecord(2, {{kOwn + 1, {{600, 300}}}}));
    EXPECT_FLOAT_EQ(380, Actor(first)->GetX());
    EXPECT_EQ(nullptr, players.GetPathList(first)->first);
    EXPECT_EQ(0, Actor(first)->GetAction());
}

TEST_F(PlayerMoveTest, ReachableWaypointsAreWalkedOthersJumpedTo) {
    // A block of 5 x 16 cells: the search ends on a free cell centre 40
    // pixels above the waypoint.
    Block(30, 55, 34, 70);
    // The probe proves the premise: FindPath returns 1 although the waypoint is blocked, so
    // success alone does not mean it was reached. The numbers fit cells of 16 x 8 pixels: (512,
    // 476) lies in row 59, and row 54, the free one above the block, has its centre at y 54 * 8 +
    // 4 = 436.
    tPathList probe;
    ASSERT_EQ(1, map.GetBar().FindPath(&probe, 400, 300, 512, 476));
    int px, py;
    ASSERT_TRUE(PlayerMove::GetPathEnd(&probe, &px, &py));
    EXPECT_EQ(40, std::abs(py - 476)) << px << "," << py;
    EXPECT_LE(std::abs(px - 512), 8);
    map.GetBar().FreePathNodes(&probe);
    // Four cases: a walk to the last of two waypoints, an id that is not on the map, a waypoint
    // inside the block, and no waypoint. The unknown id stands second, so the entries after it
    // show that reading goes on.
    Feed(testserver::MovePlayersRecord(1, {{kOwn + 1, {{10, 10}, {600, 300}}},
                                           {kOwn + 9, {{900, 900}}},
                                           {kOwn, {{512, 476}}},
                                           {kOwn + 2, {}}}));
    // Walked: the path ends near the last waypoint, the figure walks.
    int ex, ey;
    ASSERT_TRUE(PlayerMove::GetPathEnd(players.GetPathList(first), &ex, &ey));
    EXPECT_LE(std::abs(ex - 600), 32);
    EXPECT_LE(std::abs(ey - 300), 16);
    EXPECT_FLOAT_EQ(380, Actor(first)->GetX());
    EXPECT_EQ(1, Actor(first)->GetAction());
    EXPECT_EQ(ekPlayerObj::kModelMode, Actor(first)->GetAppearanceMode());
    EXPECT_EQ(kObjDefaultPeriod, objects.GetRecord(players.GetDrawIndex(first))->period);
    // Jumped, with the camera: the path found ends 40 pixels away.
    EXPECT_FLOAT_EQ(512, Actor(own)->GetX());
    EXPECT_FLOAT_EQ(476, Actor(own)->GetY());
    EXPECT_EQ(nullptr, players.GetPathList(own)->first);
    // The camera stands 400 left of and 300 above the player: 512 - 400 = 112 and 476 - 300 = 176.
    EXPECT_FLOAT_EQ(112, map.GetCamera().GetX());
    EXPECT_FLOAT_EQ(176, map.GetCamera().GetY());
    EXPECT_FLOAT_EQ(112, map.GetCamera().GetTargetX());
    // An entry without waypoints is passed over.
    EXPECT_FLOAT_EQ(360, Actor(second)->GetX());

    // In a battle every entry jumps and the camera stays.
    Feed(testserver::MovePlayersRecord(1, {{kOwn + 1, {{600, 300}}}, {kOwn, {{420, 320}}}}), 1);
    EXPECT_FLOAT_EQ(600, Actor(first)->GetX());
    EXPECT_EQ(0, Actor(first)->GetAction());
    EXPECT_EQ(nullptr, players.GetPathList(first)->first);
    EXPECT_FLOAT_EQ(420, Actor(own)->GetX());
    // Following the jump to x 420 would have put the camera at 420 - 400 = 20.
    EXPECT_FLOAT_EQ(112, map.GetCamera().GetX());
}

TEST_F(PlayerMoveTest, ShortAndOverlongRecordsStopAtTheirEnd) {
    testserver::Record r = testserver::MovePlayersRecord(1, {{kOwn + 1, {{600, 300}, {700, 300}}}});
    // One byte less cuts into the second waypoint, and the whole entry is dropped, including its
    // complete first waypoint.
    r.bytes.resize(r.bytes.size() - 1);
    Feed(r);
    EXPECT_EQ(nullptr, players.GetPathList(first)->first);
    // A count past the entries: the one entry there is still walked.
    Feed(testserver::MovePlayersRecord(1, {{kOwn + 2, {{360, 340}}}}, 200));
    // The record claims 200 entries and holds one, so reading has to end with the bytes and not
    // with the count.
    EXPECT_NE(nullptr, players.GetPathList(second)->first);
    EXPECT_EQ(1, Actor(second)->GetAction());
    Feed({PacketType::KELGP_G_TYPE_MOVEPLAYERS, "\x01"});
}

TEST_F(PlayerMoveTest, TeamPlacingMovesEveryEntryAndNoMore) {
    Lead();
    // A path left on one member, which the placing must drop. Its node comes from the map's pool,
    // like those of a walk.
    ekPointNode* node = map.GetBar().GetNodePool().Alloc();
    *node = {1, 1, nullptr};
    players.GetPathList(second)->first = node;
    Feed(testserver::TeamPlacedRecord(800, 600, 0));
    EXPECT_FLOAT_EQ(400, Actor(own)->GetX());
    // Neither count matches the three members, yet all three move both times, so any difference
    // between 1 and 9 has no effect here. The x changes per pass, 801 and then 809, so a pass
    // cannot succeed on what the one before left.
    for (uint16_t count : {uint16_t(1), uint16_t(9)}) {
        Feed(testserver::TeamPlacedRecord(800 + count, 600, count));
        for (int i : {own, first, second}) EXPECT_FLOAT_EQ(800 + count, Actor(i)->GetX()) << count;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(800 + count, move.GetMember(k).x);
    }
    EXPECT_EQ(nullptr, players.GetPathList(second)->first);
    Feed(testserver::PlayerJumpRecord(kOwn + 2, 5, 6));
    EXPECT_EQ(5, move.GetMember(2).x);
    EXPECT_EQ(6, move.GetMember(2).y);
}

TEST_F(PlayerMoveTest, TheLeaderReportsTheTeamEveryTickItMoved) {
    Lead();
    // Nobody moved, then a member within 15 x 7: nothing to say.
    move.Update();
    // This is 14 and 6 pixels from the stored (380, 300). A full tick passes afterwards, so the
    // silence comes from the short distance and not from the time.
    Actor(first)->SetPosition(394, 306);
    time.Advance(1100);
    move.Update();
    EXPECT_TRUE(Reports().empty());

    // 300 pixels from the stored place, more than one report covers, so the walk has to be cut.
    Actor(own)->SetPosition(700, 300);
    time.Advance(1100);
    move.Update();
    move.Update();  // within the same tick
    std::vector<std::vector<MovingPlayer>> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    const std::vector<MovingPlayer>& team3 = reports[0];
    ASSERT_EQ(3u, team3.size());
    EXPECT_EQ(kOwn, team3[0].id);
    EXPECT_EQ(kOwn + 2, team3[2].id);
    // The leader's walk is cut after 192 pixels; it stores where it ends.
    const testserver::Waypoint end = team3[0].waypoints.back();
    const double walked = Distance(400, 300, end.x, end.y);
    EXPECT_LE(walked, 192.5);
    EXPECT_GT(walked, 150);
    EXPECT_EQ(end.x, move.GetMember(0).x);
    EXPECT_EQ(end.y, move.GetMember(0).y);
    // Each member aims 50 pixels short of the walk ahead of it, within
    // 80 x i of the leader.
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(1u, team3[size_t(i)].waypoints.size());
        const testserver::Waypoint w = team3[size_t(i)].waypoints[0];
        EXPECT_LT(Distance(w.x, w.y, end.x, end.y), 80.0 * i) << i;
        EXPECT_EQ(w.x, move.GetMember(i).x);
    }
    const testserver::Waypoint w1 = team3[1].waypoints[0];
    // The members form a chain: entry 1 aims 50 pixels short of the leader's end and entry 2 50
    // short of entry 1. On a straight line that is 100 from the leader, inside its limit of 160.
    // The tolerance takes up rounding.
    EXPECT_NEAR(50, Distance(w1.x, w1.y, end.x, end.y), 2);
    const testserver::Waypoint w2 = team3[2].waypoints[0];
    EXPECT_NEAR(50, Distance(w2.x, w2.y, w1.x, w1.y), 2);

    // The leader still walks on: the next tick reports again.
    time.Advance(1099);
    move.Update();
    EXPECT_TRUE(Reports().empty());
    time.Advance(1);
    move.Update();
    EXPECT_EQ(1u, Reports().size());
}

TEST_F(PlayerMoveTest, MoveTickSpeedFollowsTheTimeSinceTheReport) {
    Lead();
    Actor(own)->SetPosition(500, 300);
    time.Advance(1100);
    move.Update();
    ASSERT_EQ(1u, Reports().size());
    EXPECT_EQ(ekGetTime(), move.GetLastReportTime());
    time.Advance(2000);
    Feed(testserver::MoveTickRecord());
    // The speed is read back through a walk of one second.
    ekPlayerObj* a = Actor(own);
    a->SetPosition(0, 0);
    // A target far out of reach keeps arrival from ending the step early, so x after 1000 ms
    // equals the speed in pixels per second.
    a->SetTarget(10000, 0);
    a->MoveStep(1000);
    // 3100 is the 2000 ms since the report plus the 1100 of a tick, which gives about 59.6. The
    // figure began with a speed of 160, so the record has changed it.
    EXPECT_NEAR(184800.0 / 3100.0, a->GetX(), 0.01);
    EXPECT_EQ(1, move.IsReportEnabled());
}

TEST_F(PlayerMoveTest, TableFollowsTheTeamList) {
    // With an empty team list the rebuild leaves no entry, not even the own player; StopFollow
    // then puts it in as the single one.
    move.RebuildFollowers();
    EXPECT_EQ(0, move.GetMemberCount());
    move.StopFollow();
    EXPECT_EQ(1, move.GetMemberCount());
    EXPECT_EQ(kOwn, move.GetMember(0).playerId);
    Lead();
    // Removing closes the gap, so the third member moves up to entry 1. When the removed one is
    // added again it goes to the end, not to its old place.
    move.RemoveFollower(kOwn + 1);
    ASSERT_EQ(2, move.GetMemberCount());
    EXPECT_EQ(kOwn + 2, move.GetMember(1).playerId);
    move.RemoveFollower(kOwn);  // the leader stays
    EXPECT_EQ(2, move.GetMemberCount());
    move.AddFollower(kOwn + 1);
    EXPECT_EQ(kOwn + 1, move.GetMember(2).playerId);
    EXPECT_EQ(380, move.GetMember(2).x);
    Actor(own)->SetPosition(50, 60);
    // Every entry takes the own player's place, although the other figures still stand elsewhere.
    move.OnMapLoaded();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(50, move.GetMember(k).x);
    EXPECT_EQ(1, move.IsFollowUpdateEnabled());
    move.ResetOwnPlayer();
    EXPECT_EQ(1, move.GetMemberCount());

    // The calls on the table have left the team list alone: it still holds three members in the
    // order Lead gave them. Ids come back as 64 bits, so -1 for a bad index cannot be mistaken for
    // a 32 bit id.
    EXPECT_EQ(0, team.IsEmpty());
    EXPECT_EQ(int64_t(kOwn), team.GetLeaderId());
    EXPECT_EQ(int64_t(kOwn + 2), team.GetMemberId(2));
    EXPECT_EQ(-1, team.GetMemberId(3));
    EXPECT_EQ(-1, team.GetMemberId(-1));
    EXPECT_EQ(1, team.FindMember(kOwn + 1));
    EXPECT_EQ(-1, team.FindMember(7));
}

TEST_F(PlayerMoveTest, MarkerShowsAndHidesWithItsRecord) {
    move.SetTargetMarker(1, 640, 480);
    ASSERT_GE(move.GetMarkerDrawIndex(), 0);
    EXPECT_EQ(0, objects.GetRecord(move.GetMarkerDrawIndex())->kind);
    EXPECT_EQ(480, objects.GetRecord(move.GetMarkerDrawIndex())->y);
    // Moving the marker must not leave a second one behind: three figures and one marker make 4
    // live records.
    move.SetTargetMarker(1, 100, 100);
    EXPECT_EQ(4, objects.GetLiveCount());
    move.SetTargetMarker(0, 0, 0);
    EXPECT_EQ(-1, move.GetMarkerDrawIndex());
    EXPECT_EQ(3, objects.GetLiveCount());
}

TEST_F(PlayerMoveTest, PathCuttingEndsEvenWhereNoLegCanBeWalked) {
    clMapBar& bar = map.GetBar();
    tPathList path;
    // These 600 pixels are cut to about 192, which is reported as 1. The 100 pixels of the second
    // path fit and stay whole, reported as 0.
    ASSERT_EQ(1, bar.FindPathSmoothed(&path, 400, 300, 1000, 300));
    EXPECT_EQ(1, PlayerMove::StepAlongPath(400, 300, &path, &bar));
    int ex, ey;
    ASSERT_TRUE(PlayerMove::GetPathEnd(&path, &ex, &ey));
    EXPECT_LE(Distance(400, 300, ex, ey), 192.5);
    bar.FreePathNodes(&path);
    ASSERT_EQ(1, bar.FindPathSmoothed(&path, 400, 300, 500, 300));
    EXPECT_EQ(0, PlayerMove::StepAlongPath(400, 300, &path, &bar));
    ASSERT_TRUE(PlayerMove::GetPathEnd(&path, &ex, &ey));
    EXPECT_EQ(500, ex);
    bar.FreePathNodes(&path);

    // From inside a blocked cell, off its corner, no step is ever taken.
    Block(30, 55, 34, 70);
    // Counted before the node below is taken, so an equal count at the end proves that it was
    // given back.
    const int freeBefore = bar.GetNodePool().GetFreeCount();
    path.first = bar.GetNodePool().Alloc();
    *path.first = {900, 445, nullptr};
    path.count = 1;
    // The path ends up empty and the result is still 1, so 1 does not promise that any node is
    // left.
    EXPECT_EQ(1, PlayerMove::StepAlongPath(485, 445, &path, &bar));
    EXPECT_EQ(nullptr, path.first);
    EXPECT_EQ(0, path.count);
    EXPECT_EQ(freeBefore, bar.GetNodePool().GetFreeCount());
}

TEST_F(PlayerMoveTest, PointsBeforeThePathEndAndWaypointFollowing) {
    ekNodePool& nodes = map.GetBar().GetNodePool();
    tPathList path;
    path.first = nodes.Alloc();
    // The assignments below replace whole nodes, so the first has to pass its own next along or
    // the second would be lost.
    path.first->next = nodes.Alloc();
    *path.first = {100, 0, path.first->next};
    *path.first->next = {100, 100, nullptr};
    // The path from (0, 0) over (100, 0) to (100, 100) is 200 long, and distances count back from
    // its end. 150 uses up the last leg of 100 and goes 50 into the first, to (50, 0). 200 is the
    // start itself, and 201 does not fit.
    const struct {
        float distance;
        bool found;
        int x, y;
    } cases[] = {{50, true, 100, 50}, {150, true, 50, 0}, {0, true, 100, 100}, {200, true, 0, 0}, {201, false, 0, 0}};
    for (const auto& c : cases) {
        int x = -7, y = -7;
        EXPECT_EQ(c.found, PlayerMove::PointBeforePathEnd(0, 0, &path, c.distance, &x, &y)) << c.distance;
        if (c.found) {
            EXPECT_EQ(c.x, x) << c.distance;
            EXPECT_EQ(c.y, y) << c.distance;
        }
    }
    map.GetBar().FreePathNodes(&path);

    clMapBar& bar = map.GetBar();
    float x = 400, y = 300;
    // In these cases 2 means that the position was changed, 1 that it stays and a path is ready to
    // be walked, and 0 that there was no waypoint.
    const tWaypoint one[] = {{410, 310}};
    EXPECT_EQ(2, PlayerMove::FollowWaypoints(&bar, &x, &y, one, 1, &path));
    EXPECT_FLOAT_EQ(410, x);
    const tWaypoint reachable[] = {{450, 300}, {600, 300}};
    EXPECT_EQ(1, PlayerMove::FollowWaypoints(&bar, &x, &y, reachable, 2, &path));
    EXPECT_FLOAT_EQ(410, x);
    EXPECT_NE(nullptr, path.first);
    // The last waypoint is off the map. The position jumps to the first one and the other two
    // become the path as they are. A count of 2 shows that the earlier path was replaced, not
    // extended.
    const tWaypoint outside[] = {{450, 300}, {460, 300}, {-50, -50}};
    EXPECT_EQ(2, PlayerMove::FollowWaypoints(&bar, &x, &y, outside, 3, &path));
    EXPECT_FLOAT_EQ(450, x);
    EXPECT_EQ(2, path.count);
    ASSERT_TRUE(PlayerMove::GetPathEnd(&path, &path.x, &path.y));
    EXPECT_EQ(-50, path.x);
    EXPECT_EQ(0, PlayerMove::FollowWaypoints(&bar, &x, &y, outside, 0, &path));
    bar.FreePathNodes(&path);
}

}  // namespace
