// The map's movement module. It sees every received game record before
// the scene's own handlers (and leaves each to them): it walks or places
// players by the server's movement records, keeps the team table that
// lets members walk behind their leader and, while the own player leads,
// reports the team's movement every 1100 ms (request 34). It also shows
// the destination marker where the player clicked, and holds the helpers
// that turn server waypoints into walking paths.
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/world/clMapBar.h"
#include "engine/image/ekMGFFImageSource.h"
#include "engine/map/IMapObjectSet.h"

class ekPictureKey;
class CKelGameClient;
class CTeamMemberList;
class GamePlayer;
class clGameMap;
class ekObjectMgr;

// What the module moves (none owned): the player set, the map with its
// camera and block grid, the scene's object manager and the team list.
struct SPlayerMoveWorld {
    GamePlayer* players = nullptr;
    clGameMap* map = nullptr;
    ekObjectMgr* objects = nullptr;
    const CTeamMemberList* team = nullptr;
    int screenWidth = 800;
    int screenHeight = 600;
};

// Told where the own player was put by a movement record seen during a
// battle.
class IOwnPlayerPlaced {
public:
    virtual void OnOwnPlayerPlaced(int x, int y) = 0;

protected:
    ~IOwnPlayerPlaced() = default;
};

// One player's part of a 0x47C0 record: the last waypoint only.
struct SMoveEntry {
    uint32_t playerId;
    int32_t x, y;
};

// The map id and up to max entries of a 0x47C0 record, in order. Entries
// without a waypoint are left out; counting stops where the record ends.
// False when the record is shorter than its head.
bool ReadMovePlayers(const unsigned char* record, size_t size, uint16_t* mapId, SMoveEntry* entries, int max,
                     int* count);

// The destination marker: a map object set of one picture.
class FastMoveEffect : public IMapObjectSet {
public:
    enum { kCacheBytes = 1000000, kCacheImages = 64 };

    // Loads "object\magic\move_fast.mgff"; false when it cannot be read.
    bool Load();
    void Release();
    void Show(int kind, int x, int y) {
        m_nKind = kind;
        m_nX = x;
        m_nY = y;
    }
    int GetKind() const { return m_nKind; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

    void GetPosition(int index, int* x, int* y, int* z) override;
    int GetFrameCount(int index) override;
    const ekRect* GetBounds(int) override { return nullptr; }
    int HitTest(int, int, int) override { return 0; }
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) override;
    void AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) override;
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}

private:
    ekMGFFImageSource m_Images;
    int m_nHandle = -1;
    int m_nKind = 0;
    int m_nX = 0, m_nY = 0;
};

class PlayerMove {
public:
    enum {
        kMaxMembers = 5,
        kReportMs = 1100,
        kLeaderCut = 192,
        kFollowGap = 50,
        kMemberReach = 80,  // member i stays within 80 x i of the leader
        kMoveSpeedWork = 184800,
        kLeaderSpeed = 160,
        kCameraHalfWidth = 400,
        kCameraHalfHeight = 300,
    };

    struct Member {
        uint32_t playerId = 0;
        int32_t x = 0, y = 0;  // last reported
        uint8_t flag = 0;
    };

    PlayerMove() = default;
    ~PlayerMove();

    // Both are needed; 0 also when the marker picture cannot be loaded.
    int Init(CKelGameClient* client, const SPlayerMoveWorld& world);
    // Init without the marker picture: the world and client (null: no
    // reports) bound, reports on, both clocks a report period back.
    void Bind(CKelGameClient* client, const SPlayerMoveWorld& world);
    int LoadFastMoveEffect();
    // The battle scene's, while a battle runs.
    void SetBattleListener(IOwnPlayerPlaced* listener) { m_pBattle = listener; }

    // Every received packet (header and record) goes here first; 1 from the
    // battle's pump, 0 from the map's. The packet stays the caller's.
    void OnPacket(int fromBattle, intptr_t packet);
    void OnRecord(int fromBattle, uint16_t type, const unsigned char* record, size_t size);
    // Once per frame while the follow update is on and the team has members.
    void Update();
    // Kind 1 shows the marker at (x, y); any other hides it.
    void SetTargetMarker(int kind, int x, int y);

    void RebuildFollowers();
    void AddFollower(uint32_t playerId);
    void RemoveFollower(uint32_t playerId);
    void StopFollow();
    void ResetOwnPlayer();
    void OnMapLoaded();
    // Places every entry from first on at (x, y), paths dropped.
    void SetFollowerPosition(int first, int x, int y);
    // Snaps every member's actor back to its last reported position.
    void UpdateFollowerActors();

    void SetFollowUpdate(int enabled) { m_bFollowUpdate = enabled; }
    int IsFollowUpdateEnabled() const { return m_bFollowUpdate; }
    int IsReportEnabled() const { return m_bReportEnabled; }
    int GetMemberCount() const { return m_nMembers; }
    const Member& GetMember(int i) const { return m_Team[i < 0 || i >= kMaxMembers ? 0 : i]; }
    int GetMarkerDrawIndex() const { return m_nMarkerDraw; }
    uint32_t GetLastReportTime() const { return m_nLastReport; }

    // Server waypoints into a walk: one waypoint jumps there; more walk to
    // the last one, or jump to the first and walk the rest when no path is
    // found. 1 walking, 2 jumped (to *x, *y), 0 nothing.
    static int FollowWaypoints(clMapBar* bar, float* x, float* y, const tWaypoint* points, int n, tPathList* path);
    // The last waypoint's position; false without waypoints.
    static bool GetPathEnd(const tPathList* path, int* x, int* y);
    // The point distance pixels before the end of the path from (x, y);
    // false when the path is shorter.
    static bool PointBeforePathEnd(int x, int y, const tPathList* path, float distance, int* outX, int* outY);
    // Cuts the path from (x, y) after 192 pixels of walking that the grid
    // allows; 1 when it was cut, 0 when it is shorter.
    static int StepAlongPath(int x, int y, tPathList* path, clMapBar* bar);
    static void FreeFollowerPaths(clMapBar* bar, int count, tPathList* paths);

    PlayerMove(const PlayerMove&) = delete;
    PlayerMove& operator=(const PlayerMove&) = delete;

private:
    void OnMovePlayers(int fromBattle, const unsigned char* record, size_t size);
    void OnPlayerJump(const unsigned char* record, size_t size);
    void OnMoveTick();
    void OnTeamPlaced(const unsigned char* record, size_t size);
    // The member's position: where its walk ends, else its actor's.
    bool PlayerPosition(uint32_t playerId, int* x, int* y) const;
    Member OwnEntry() const;
    bool OwnLeads() const;
    clMapBar* Bar() const;
    void SendReport(const tPathList* paths);

    CKelGameClient* m_pClient = nullptr;
    SPlayerMoveWorld m_World;
    IOwnPlayerPlaced* m_pBattle = nullptr;
    Member m_Team[kMaxMembers];
    int32_t m_nMembers = 0;
    int32_t m_bReportEnabled = 0;
    int32_t m_bFollowUpdate = 0;
    FastMoveEffect m_Marker;
    int32_t m_nMarkerDraw = -1;
    uint32_t m_nLastReport = 0;
    uint32_t m_nLastTick = 0;
};
