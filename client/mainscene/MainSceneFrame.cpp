// The scene's frame: packets, input repeat, clock and world update, then
// the world drawn bottom-up with the windows, fades and cursor over it and
// the developer's texts last.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CTeamMemberList.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/shell/core/ConsoleSwitches.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/ProfileTable.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/world/GameMagic.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/MapPixel.h"
#include "client/world/clGameBulletin.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekSpecEffect.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/core/ekProfiler.h"
#include "engine/image/ekCursor.h"
#include "engine/image/ekScreenFx.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/map/ekTileImage.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "ui/controls/wsNameTag.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Both limits are squared, to compare with Squared() without a root. The gap between 50 and 150
// keeps a companion from starting and stopping at every small move of its owner.
constexpr int kCompanionStop = 50 * 50;
constexpr int kCompanionFollow = 150 * 150;
constexpr int kNpcIdleAction = 3;
constexpr uint16_t kTextWhite = 0xFFFF;
// The region overlay's cells, not the camera's regions.
constexpr int kOverlayRegionWidth = 450, kOverlayRegionHeight = 338;
constexpr int kBandAboveChat = 17;

int64_t Squared(double dx, double dy) { return int64_t(dx * dx + dy * dy); }

// Milliseconds until an NPC's next idle action: 10000 to 69400 in steps of 600, so that NPCs do
// not all move at the same moment.
int NewIdleDelay() { return (std::rand() % 100) * 60000 / 100 + 10000; }

}  // namespace

int clMainGameRender::GetFps() { return m_FpsCounter.Count(ekGetTime()); }

// Takes over the clearing of the picture: the fill is put off until Draw, which can leave it out
// when the map's tiles cover the view. Refused before the scene is set up, as Draw would then
// return without filling.
bool clMainGameRender::TakeClear(int colour) {
    m_bClearOwed = m_bInit != 0;
    m_nClearColour = uint16_t(colour);
    return m_bClearOwed;
}

// Steps and draws in one call, for a caller that does not use Step and Draw separately. The view
// size is taken from the surface first, because StepFrame works with it.
void clMainGameRender::Render(ekPixelBuffer* surface, int time, int delta) {
    if (!surface || !m_bInit) {
        m_bClearOwed = false;
        return;
    }
    m_nViewWidth = surface->width;
    m_nViewHeight = surface->height;
    StepFrame(delta > 0 ? delta : 0);
    // Not stepped for a key: what it draws is no picture to keep.
    m_StepKey = ekPictureKey();
    m_StepKey.MarkUnknown();
    Draw(surface, time, delta);
}

// Moves the scene on without drawing and tells whether a new picture is needed, by comparing this
// frame's key with the one Draw last kept. The step itself is done in either case; only the
// drawing can be left out.
int clMainGameRender::Step(int, int delta) {
    m_StepKey = ekPictureKey();
    if (!m_bInit) {
        m_StepKey.MarkUnknown();
        return kMoved;
    }
    StepFrame(delta > 0 ? delta : 0);
    AddFrameKey(m_StepKey);
    return m_StepKey.Same(m_DrawnKey) ? kStill : kMoved;
}

// One frame of game state, with nothing drawn. Packets come first, so input and world work on the
// newest server state; the hover tag follows the world update, so that it moves before the windows
// are stepped. A negative elapsed time has been raised to 0 by the callers.
void clMainGameRender::StepFrame(int elapsed) {
    // Before the first draw no surface has given its size, so the configured screen size stands
    // in.
    if (m_nViewWidth <= 0 || m_nViewHeight <= 0) {
        m_nViewWidth = ScreenWidth();
        m_nViewHeight = ScreenHeight();
    }
    const int W = m_nViewWidth, H = m_nViewHeight;
    ++m_nFrames;
    Trace(1);
    ScenePacketPump(*this);
    Trace(2);
    HeldButtonRepeat(elapsed);
    UpdateKeyboardWalk(elapsed);
    Trace(3);
    GameSystemTime::Advance(&m_GameTime, uint32_t(elapsed));
    Trace(4);
    UpdateWorld(elapsed, W, H);
    Trace(5);
    // Runs before the effects get this frame's time below, so a stage that reaches its end now is
    // chained or removed in the next frame.
    m_FollowUps.Update(m_World.magic, m_World.players);
    Trace(6);
    if (m_World.bulletin)
        m_World.bulletin->Update(elapsed);
    Trace(7);
    if (m_PlayerMove.IsFollowUpdateEnabled() && m_PlayerMove.GetMemberCount() > 0)
        m_PlayerMove.Update();
    Trace(8);
    if (m_World.objects) {
        m_World.objects->Update(uint32_t(elapsed));
        // Effects age only while there is an object manager; without one their elapsed time stands
        // still and the follow-ups that wait for it stay pending.
        if (GameMagic* magic = m_World.magic)
            for (int k = 0; k < magic->GetSlotCount(); ++k)
                if (ekMagicObj* m = magic->GetEffect(k))
                    m->AddElapsed(uint32_t(elapsed));
        ekSpecEffect::Update(elapsed);
        if (m_World.players)
            m_World.players->UpdateFlagAnimation(elapsed);
    }
    Trace(9);
    UpdateHoverTag(W, H);
    Trace(10);
    // Kept for the key and for Draw, so that all three agree on whether the windows take part in
    // this frame even if the switch changes in between.
    m_bWindowsStepped = IsDialogDrawingOn() && m_pWndMgr;
    if (m_bWindowsStepped)
        m_pWndMgr->Step(unsigned(elapsed));
    ekScreenFx::StepMapPicture(uint32_t(elapsed));
    Trace(11);
}

// Collects what the picture depends on, so that equal keys stand for equal pictures. Whatever Draw
// newly shows must be added here or mark the key as unknown; otherwise a change to it could leave
// the old picture on the screen.
void clMainGameRender::AddFrameKey(ekPictureKey& key) {
    const int W = m_nViewWidth, H = m_nViewHeight;
    key.Add(W);
    key.Add(H);
    // The bubbles, the bulletin's scroll, the developer's texts and the
    // console move on their own clocks (fades and the flash balls under
    // them too: the screen effects' part below says so).
    const bool bubbles = m_World.bubbles && !m_World.bubbles->GetBubbles().empty();
    const bool bulletin = m_World.bulletin && m_World.bulletin->GetLineCount() > 0;
    const bool console = GetGameConsole().IsEnabled() && (GetGameConsole().IsOpen() || GetGameConsole().IsShown());
    if (bubbles || bulletin || console || IsInfoOverlayOn() ||
        (ekProfileDisplay::IsShown() && m_pProfileRoot)) {
        key.MarkUnknown();
        return;
    }
    const clGameCamera* camera = m_World.map ? &m_World.map->GetCamera() : nullptr;
    // Cut to whole pixels exactly as Draw does it: a camera that moves from 100.2 to 100.7 gives
    // the same picture and the same key.
    const int cx = camera ? int(camera->GetX()) : 0, cy = camera ? int(camera->GetY()) : 0;
    key.Add(m_World.map);
    key.Add(m_nMapsTaken);
    key.Add(m_nClearColour);
    if (m_World.map) {
        key.Add(m_World.map->GetMapId());
        key.Add(&m_World.map->GetTiles());
    }
    key.Add(m_World.objects);
    if (m_World.objects)
        m_World.objects->AddPictureKey(cx, cy, key);
    key.Add(m_bBarrierOverlay);
    key.Add(m_bRegionFrames);
    key.Add(m_bWindowsStepped);
    if (m_bWindowsStepped)
        m_pWndMgr->AddPictureKey(key);
    key.Add(m_World.cursor);
    if (m_World.cursor)
        m_World.cursor->AddPictureKey(key);
    ekScreenFx::AddPictureKey(key);
}

// Draws the state that StepFrame left, from the ground up, so the order of the calls is the order
// of the layers. The bubbles, flash balls and fade are the parts that still take elapsed time
// here, which is why the frame key treats them as moving on their own.
void clMainGameRender::Draw(ekPixelBuffer* surface, int, int delta) {
    m_DrawnKey = m_StepKey;
    // The debt is taken and cancelled before the early return, so a clear asked for one frame is
    // not paid in a later one.
    const bool clearOwed = m_bClearOwed;
    m_bClearOwed = false;
    if (!surface || !m_bInit)
        return;
    m_nViewWidth = surface->width;
    m_nViewHeight = surface->height;
    const int elapsed = delta > 0 ? delta : 0;
    const int W = surface->width, H = surface->height;
    const clGameCamera* camera = m_World.map ? &m_World.map->GetCamera() : nullptr;
    const int cx = camera ? int(camera->GetX()) : 0, cy = camera ? int(camera->GetY()) : 0;
    // With the camera where it stands this frame.
    if (clearOwed && !(m_World.map && m_World.map->GetTiles().CoversView(cx, cy, W, H)))
        ekFillRect(0, 0, W, H, m_nClearColour, surface, 255);
    if (m_World.map)
        for (int layer = 0; layer < kTileLayerCount; ++layer)
            m_World.map->GetTiles().DrawLayer(cx, cy, layer, surface);
    Trace(12);
    if (m_World.objects) {
        m_World.objects->DrawStaticLayer(cx, cy, surface);
        m_World.objects->Draw(cx, cy, surface);
        m_World.objects->DrawOverlay(cx, cy, surface);
    }
    Trace(13);
    if (m_bBarrierOverlay)
        DrawBarrierOverlay(surface, cx, cy);
    if (m_bRegionFrames)
        DrawRegionFrames(surface, cx, cy);
    Trace(14);
    // Drawn, then aged: a bubble shows once more before it goes.
    if (m_World.bubbles) {
        m_World.bubbles->DrawAll(surface, cx, cy, m_World.players);
        m_World.bubbles->Update(elapsed);
    }
    Trace(15);
    if (m_World.players) {
        // The zeros stay when the own player has no position, and a position of (0, 0) is read as
        // none, so no balls are drawn then.
        int x = 0, y = 0, z = 0;
        m_World.players->GetPosition(GetOwnIndex(), &x, &y, &z);
        const int fade = ekScreenFx::State().fadeType;
        if ((x || y) && (fade == kFadeDim || fade == kFadeIn))
            ekScreenFx::DrawFlashBalls(x - cx, y - cy, uint32_t(elapsed), surface);
    }
    Trace(16);
    DrawNoticeStrip(surface);
    Trace(17);
    if (m_bWindowsStepped)
        m_pWndMgr->DrawFrame(surface);
    Trace(18);
    // Comes after the windows, so a fade darkens them too, but before the cursor, which stays
    // visible.
    ekScreenFx::DrawFade(uint32_t(elapsed), surface);
    Trace(19);
    if (m_World.cursor)
        m_World.cursor->Draw(surface);
    Trace(20);
    if (m_pGameRes)
        DrawDebugTexts(surface);
    Trace(21);
    GetGameConsole().RenderOnto(surface);
    Trace(22);
}

// The camera steps first, then the players, then the team chain, then the NPCs. Companions are NPC
// slots whose paths are chosen in UpdatePlayers, so with the NPCs last they already walk this
// frame; a path given to a team member by the chain is walked from the next frame on.
void clMainGameRender::UpdateWorld(int delta, int width, int height) {
    clGameMap* map = m_World.map;
    if (!map)
        return;
    map->GetCamera().Step(delta, width, height);
    // The dots on the map are rebuilt every frame: cleared here, added again one by one in
    // UpdatePlayers. A player who has gone thus needs no removal of his own.
    m_pUI->ClearMapPlayers();
    bool ownWalked = false;
    UpdatePlayers(delta, &ownWalked);
    UpdateTeamChain(delta);

    GamePlayer* players = m_World.players;
    const int own = GetOwnIndex();
    const SGamePlayerRecord* ownRecord = players ? players->GetRecord(own) : nullptr;
    // While waypoints remain, the view is centred on the own player: at (1000, 700) in an 800 by
    // 600 view the corner goes to (600, 400). This happens after AdvancePath, so the camera uses
    // the position of this frame.
    if (ownWalked && ownRecord && ownRecord->m_pActor && ownRecord->m_Path.first) {
        const int x = int(ownRecord->m_pActor->GetX()), y = int(ownRecord->m_pActor->GetY());
        map->GetCamera().SetView(float(x - width / 2), float(y - height / 2), width, height);
        m_pUI->SetMapPlayerPos(x, y);
    }
    UpdateNpcs(delta);
}

// Moves each player with an actor along his path, marks the others on the map and lets each one's
// companion follow. For the own player it also sends the talk that was waiting for the walk to an
// NPC to end. ownWalked is only ever set to true here, so the caller must start it at false.
void clMainGameRender::UpdatePlayers(int delta, bool* ownWalked) {
    GamePlayer* players = m_World.players;
    if (!players)
        return;
    ekObjectMgr* objects = m_World.objects;
    ekNodePool* nodes = m_World.map ? &m_World.map->GetBar().GetNodePool() : nullptr;
    const uint32_t ownId = players->GetOwnPlayerId();
    const int ownFamily = players->GetCachedOwnFamilyId();
    const int slots = players->GetSlotCount();
    for (int i = 0; i < slots; ++i) {
        const SGamePlayerRecord* r = players->GetRecord(i);
        if (!r || !r->m_pActor)
            continue;
        ekPlayerObj* actor = r->m_pActor;
        // The own id has 32 bits, so a player whose high half is not 0 is someone else even when
        // the low halves agree.
        const bool own = r->m_nIdHigh == 0 && r->m_nIdLow == ownId;
        if (r->m_Path.count == 0) {
            if (own && actor->GetAction() == 0) {
                // The click before the walk was answered on the way: no second talk.
                if (m_nTalkNpc >= 0 && m_TalkState.GetAnswers() != m_nTalkAnswers)
                    m_nTalkNpc = -1;
                // Out of range, the wish to talk is kept and tested again each frame the player
                // stands idle. In range it is dropped after one try, whether or not the packet
                // could be sent; otherwise the request would go out every frame.
                if (m_nTalkNpc >= 0 && m_World.npcs) {
                    if (const ekUnitObj* npc = m_World.npcs->FindActorById(m_nTalkNpc)) {
                        const int64_t d2 = Squared(double(npc->GetX()) - actor->GetX(), double(npc->GetY()) - actor->GetY());
                        if (d2 < int64_t(kTalkDistance) * kTalkDistance) {
                            // Eight bytes: a zero word, then the NPC's id. Finish decides whether
                            // the record may be sent.
                            unsigned char record[8];
                            PacketWriter out(record, sizeof record);
                            out.U32(0);
                            out.U32(uint32_t(m_nTalkNpc));
                            if (m_pClient && out.Finish())
                                m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_TALK, 8);
                            m_TalkState.NoteTalkSent(uint32_t(m_nTalkNpc), ekGetTime());
                            m_nTalkNpc = -1;
                        }
                    }
                }
                m_PlayerMove.SetTargetMarker(0, 0, 0);
            }
        } else {
            if (own)
                *ownWalked = true;
            players->AdvancePath(nodes, i, delta);
            // The last waypoint reached: the walk ends standing.
            if (!r->m_Path.first && actor->GetAction() == 1)
                players->ChangeAction(i, 0);
            if (objects)
                objects->UpdateObjectInfo(r->m_nDrawIndex);
        }
        if (!own) {
            // A negative id means no family. Without the first test two players without one, both
            // at -1, would count as members of the same family.
            const bool sameFamily = r->m_nFamilyId >= 0 && r->m_nFamilyId == ownFamily;
            const int x = int(actor->GetX()), y = int(actor->GetY());
            if (r->m_nFamilyId >= 0 && (r->m_nStateFlags & kStateCityFight))
                m_pUI->AddMapPlayer(r->m_nIdLow, 64, sameFamily, x, y);
            else
                m_pUI->AddMapPlayer(r->m_nIdLow, 0, sameFamily, x, y);
        }
        UpdateCompanion(*r);
    }
}

// Steers an owner's companion: walking (action 1) it adapts its speed, stops near the owner or
// takes a new path at the end of the old one; standing, it sets off once the owner is more than
// 150 away. The steps along the path are made by UpdateNpcs. The owner must have an actor, which
// UpdatePlayers has checked.
void clMainGameRender::UpdateCompanion(const SGamePlayerRecord& owner) {
    GameNpc* npcs = m_World.npcs;
    ekUnitObj* companion = npcs ? npcs->GetActor(owner.m_nCostarNpcIndex) : nullptr;
    if (!companion)
        return;
    const int index = owner.m_nCostarNpcIndex;
    tPathList* path = npcs->GetPathList(index);
    const float ox = owner.m_pActor->GetX(), oy = owner.m_pActor->GetY();
    const int64_t d2 = Squared(double(ox) - companion->GetX(), double(oy) - companion->GetY());
    if (companion->GetAction() == 1) {
        // The further behind, the faster, with 100 as the lowest speed: at a distance of 250 it is
        // (62500 - 22500) * 0.005 + 100 = 300, at 150 or less it is 100.
        const double faster = (double(d2) - kCompanionFollow) * 0.005;
        companion->SetSpeed(float((faster > 0 ? faster : 0) + 100));
        if (d2 < kCompanionStop) {
            companion->ChangeAction(0);
            npcs->UpdateDrawEntry(index, 0);
            if (path && m_World.map) {
                // The nodes return to the pool before the head is cleared; cleared first, the list
                // could no longer be found and its nodes would be lost to the pool.
                m_World.map->GetBar().FreePathNodes(path);
                path->first = nullptr;
                path->count = 0;
            }
            return;
        }
        // Starting from the companion's own place makes one without a path list count as arrived,
        // so it can get a new path or stop.
        int ex = int(companion->GetX()), ey = int(companion->GetY());
        if (path)
            PlayerMove::GetPathEnd(path, &ex, &ey);
        const bool reached = std::fabs(companion->GetX() - float(ex)) <= 1.0f &&
                             std::fabs(companion->GetY() - float(ey)) <= 1.0f;
        if (!reached)
            return;
        // The owner may have walked on since the path was made, so the next one leads to where he
        // stands now. Shorter distances have returned above, which leaves the other branch with a
        // distance of exactly 2500 squared.
        if (d2 > kCompanionStop) {
            FollowOwner(int(ox), int(oy), companion, d2, path);
        } else {
            companion->ChangeAction(0);
            if (path && m_World.map) {
                m_World.map->GetBar().FreePathNodes(path);
                path->first = nullptr;
                path->count = 0;
            }
        }
        return;
    }
    if (d2 > kCompanionFollow) {
        FollowOwner(int(ox), int(oy), companion, d2, path);
        npcs->UpdateDrawEntry(index, 0);
    }
}

// Run by the team leader's client alone: member k follows member k - 1, so the team walks in a
// line behind the own player at place 0. Members near enough stop at once, while new paths are
// looked for only when the follow tick has passed, as path finding for a whole team each frame
// would be costly.
void clMainGameRender::UpdateTeamChain(int delta) {
    GamePlayer* players = m_World.players;
    const CTeamMemberList* team = m_World.data ? &m_World.data->m_Team : nullptr;
    if (!players || !team || !m_World.map || team->GetCount() == 0 ||
        team->GetLeaderId() != int64_t(players->GetOwnPlayerId()))
        return;
    m_nFollowMs += delta;
    clMapBar& bar = m_World.map->GetBar();
    for (int k = 1; k < team->GetCount(); ++k) {
        const int member = players->FindIndex(uint64_t(team->GetMemberId(k)));
        const int ahead = players->FindIndex(uint64_t(team->GetMemberId(k - 1)));
        ekPlayerObj* actor = players->GetActor(member);
        const ekPlayerObj* leader = players->GetActor(ahead);
        // Without this actor the next member has nobody to follow, so the rest of the chain waits
        // for a later frame.
        if (!actor || !leader)
            break;
        tPathList* path = players->GetPathList(member);
        const bool walking = path && path->count > 0;
        // A walking member comes up to 50 before it stops, a standing one sets off only beyond 80.
        // With one limit for both it would switch between walking and standing whenever the one
        // ahead moves a little.
        const int64_t limit = walking ? 50 : 80;
        const int64_t d2 = Squared(double(leader->GetX()) - actor->GetX(), double(leader->GetY()) - actor->GetY());
        if (d2 <= limit * limit) {
            if (walking) {
                bar.FreePathNodes(path);
                path->first = nullptr;
                path->count = 0;
                players->ChangeAction(member, 0);
            }
            continue;
        }
        if (m_nFollowMs <= kFollowTickMs || !path)
            continue;
        // The old path leads to where the one ahead stood at an earlier tick. It has to be emptied
        // before FindPath fills the same list.
        bar.FreePathNodes(path);
        path->first = nullptr;
        path->count = 0;
        int fx = int(actor->GetX()), fy = int(actor->GetY());
        const int tx = int(leader->GetX()), ty = int(leader->GetY());
        int ex = 0, ey = 0;
        // A path may end short of its goal, so its end must lie within 160 across and 80 down of
        // the one ahead. With the leader at (1000, 500), an end at (1100, 560) is taken, one at
        // (1100, 590) is not.
        if (bar.GetPathFinder().FindPath(&fx, &fy, tx, ty, path) && PlayerMove::GetPathEnd(path, &ex, &ey) &&
            std::llabs(int64_t(ex) - tx) <= 160 && std::llabs(int64_t(ey) - ty) <= 80) {
            // FindPath gets the start by address and may change it, so the actor is put where the
            // path really begins.
            actor->SetPosition(float(fx), float(fy));
            if (actor->GetAction() != 1)
                players->ChangeAction(member, 1);
        } else {
            // No usable way: whatever the search left in the list is freed and the member is set
            // down on the place of the one ahead, so that an obstacle cannot break up the team.
            bar.FreePathNodes(path);
            path->first = nullptr;
            path->count = 0;
            actor->SetPosition(leader->GetX(), leader->GetY());
        }
    }
    // Reset after the loop, not inside it, so that all members of the chain get their new paths in
    // the same tick.
    if (m_nFollowMs > kFollowTickMs)
        m_nFollowMs = 0;
}

// Drives each NPC by its current action: standing (0) it waits out a random delay and then plays
// the idle action, walking (1) it follows its path, and after the idle action it turns back and
// stands. Any other action just holds the idle timer at 0.
void clMainGameRender::UpdateNpcs(int delta) {
    GameNpc* npcs = m_World.npcs;
    if (!npcs)
        return;
    ekObjectMgr* objects = m_World.objects;
    ekNodePool* nodes = m_World.map ? &m_World.map->GetBar().GetNodePool() : nullptr;
    const int slots = npcs->GetSlotCount();
    for (int i = 0; i < slots; ++i) {
        SGameNpcRecord* r = npcs->EditRecord(i);
        if (!r || !r->m_pActor)
            continue;
        ekUnitObj* actor = r->m_pActor;
        switch (actor->GetAction()) {
        case 0:
            if (!r->m_Path.first) {
                r->m_nIdleElapsed += delta;
                // ChangeAction is tried only when the delay is over. When it answers 0 the timer
                // is not reset, so it is tried again in the next frame.
                if (r->m_nIdleElapsed > r->m_nIdleDelay && actor->ChangeAction(kNpcIdleAction)) {
                    actor->SetDirection(4);
                    npcs->UpdateDrawEntry(i, 0);
                    r->m_nIdleDelay = NewIdleDelay();
                    r->m_nIdleElapsed = 0;
                }
            } else {
                npcs->AdvancePath(nodes, i, delta);
                if (objects)
                    objects->UpdateObjectInfo(r->m_nDrawIndex);
            }
            break;
        case 1:
            r->m_nIdleElapsed = 0;
            npcs->AdvancePath(nodes, i, delta);
            if (objects)
                objects->UpdateObjectInfo(r->m_nDrawIndex);
            break;
        case kNpcIdleAction:
            // Ends on the last frame, number 7 of 8; an action without frames ends at once instead
            // of holding the NPC in it.
            if (actor->GetFramesPerDir() <= 0 || actor->GetFrame() >= actor->GetFramesPerDir() - 1) {
                actor->ChangeAction(0);
                // The idle action turned the NPC to direction 4, so its own direction from the
                // tables is put back. A negative value, also used when there are no tables, leaves
                // it as it is.
                const int direction = m_World.tables ? m_World.tables->GetNpcDirectionValue2(int(r->m_nIdLow)) : -1;
                if (direction >= 0)
                    actor->SetDirection(direction);
                npcs->UpdateDrawEntry(i, 0);
                r->m_nIdleDelay = NewIdleDelay();
                r->m_nIdleElapsed = 0;
            }
            break;
        default:
            r->m_nIdleElapsed = 0;
            break;
        }
    }
}

// Shows the name of the player or NPC under the mouse beside the cursor, or hides the tag when
// there is none or the name is empty. It runs each frame, so the tag follows the mouse and also
// disappears when its target leaves.
void clMainGameRender::UpdateHoverTag(int width, int height) {
    wsDialogBase* window = m_NameTag.GetWindow();
    wsNameTag* tag = m_NameTag.GetTag();
    if (!window || !tag || !m_pWndMgr)
        return;
    const char* name = nullptr;
    long long id = -1;
    if (m_bOverWorld && m_Hover.kind == GamePlayer::kDrawKind && m_World.players) {
        if (const SGamePlayerRecord* r = m_World.players->GetRecord(m_Hover.index)) {
            name = r->m_szName;
            id = (long long)r->Id();
        }
    } else if (m_bOverWorld && m_Hover.kind == GameNpc::kKindNpc && m_World.npcs) {
        if (const SGameNpcRecord* r = m_World.npcs->GetRecord(m_Hover.index))
            name = r->m_szName;
    }
    if (!name || !*name) {
        if (m_NameTag.m_bShown || window->IsVisible())
            m_pWndMgr->ShowWindow(window, 0);
        m_NameTag.m_bShown = 0;
        m_NameTag.m_nShownId = -1;
        return;
    }
    // Another player under the mouse makes the tag count as new, so its window is shown again
    // below. NPCs carry no id here and just change the text.
    if (m_Hover.kind == GamePlayer::kDrawKind && id != m_NameTag.m_nShownId)
        m_NameTag.m_bShown = 0;
    tag->SetText(name);
    // An estimate of 6 pixels per byte plus 26 for the border, 74 for a name of 8 bytes; the text
    // itself is not measured.
    const int tagWidth = 6 * int(std::strlen(name)) + 26;
    if (!m_NameTag.m_bShown) {
        m_pWndMgr->ShowWindow(window, 1);
        tag->SetTextColor(0xFFFF);
        m_NameTag.m_bShown = 1;
        m_NameTag.m_nShownId = id;
    }
    // Keeps the tag inside the view: at width 800 with a tag of 74, a mouse at 600 puts it at 620,
    // while a mouse at 700 would pass the limit and puts it at 726.
    const int x = m_nMouseX + tagWidth <= width - tagWidth ? m_nMouseX + 20 : width - tagWidth;
    const int y = m_nMouseY + 20 < height - 20 ? m_nMouseY + 20 : height - 20;
    m_pWndMgr->MoveWindow(window, x, y, UIPlayerName::kWidth, UIPlayerName::kHeight, -1);
}

// The bulletin's line hangs on the chat window, 17 pixels above its top edge, so it moves along
// with the chat and is not drawn without one.
void clMainGameRender::DrawNoticeStrip(ekPixelBuffer* surface) {
    if (!m_World.bulletin)
        return;
    ekRect chat{};
    if (!m_pUI->GetChatRect(&chat))
        return;
    m_World.bulletin->Draw(chat.left, chat.top - kBandAboveChat, surface);
}

void clMainGameRender::DrawBarrierOverlay(ekPixelBuffer* surface, int cx, int cy) {
    if (!m_pGraphicx || !m_World.map)
        return;
    const clMapBar& bar = m_World.map->GetBar();
    const ekBarrierGrid& grid = bar.GetGrid();
    // The size test also keeps the divisions below from dividing by zero.
    if (!bar.HasGrid() || grid.cellWidth < 16 || grid.cellHeight < 8)
        return;
    m_pGraphicx->SetTarget(surface);
    m_pGraphicx->SetColor(0xF800);
    const int c0 = cx / grid.cellWidth, r0 = cy / grid.cellHeight;
    const int c1 = (cx + 800) / grid.cellWidth, r1 = (cy + 600) / grid.cellHeight;
    // Walks only the cells under an 800 by 600 area, cut to the grid's edges, since the camera may
    // look past the map.
    for (int r = r0 < 0 ? 0 : r0; r <= r1 && r < grid.rows; ++r)
        for (int c = c0 < 0 ? 0 : c0; c <= c1 && c < grid.columns; ++c)
            if (bar.GetCell(c, r) & 0x80) {
                // Each frame is drawn one pixel inside its cell, so that neighbouring marked cells
                // can be told apart.
                const float left = float(c * grid.cellWidth - cx + 1), top = float(r * grid.cellHeight - cy + 1);
                m_pGraphicx->DrawRect(left, top, left + float(grid.cellWidth - 2), top + float(grid.cellHeight - 2));
            }
    m_pGraphicx->ReleaseTarget();
}

void clMainGameRender::DrawRegionFrames(ekPixelBuffer* surface, int cx, int cy) {
    if (!m_pGraphicx || !m_World.map)
        return;
    // Rounded up, so a partly filled last column counts: a map 1000 wide has (1000 + 449) / 450 =
    // 3 regions across.
    const int across = (m_World.map->GetWidth() + kOverlayRegionWidth - 1) / kOverlayRegionWidth;
    const int column = cx / kOverlayRegionWidth, row = cy / kOverlayRegionHeight;
    // Screen position of the region that holds the view's corner, 0 or less for a camera at 0 or
    // beyond: at cx = 500 the column is 1 and x0 is -50.
    const int x0 = column * kOverlayRegionWidth - cx, y0 = row * kOverlayRegionHeight - cy;
    m_pGraphicx->SetTarget(surface);
    m_pGraphicx->SetColor(0xFFFF);
    for (int i = 0; i < 3; ++i) {
        const float x = float(x0 + i * kOverlayRegionWidth), y = float(y0 + i * kOverlayRegionHeight);
        m_pGraphicx->DrawLine(x, 0, x, float(surface->height));
        m_pGraphicx->DrawLine(0, y, float(surface->width), y);
    }
    m_pGraphicx->ReleaseTarget();
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetTextColor(kTextWhite);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Numbers run row by row over the whole map: with 3 regions across, row 1 and column 2
            // give 1 * 3 + 2 = 5.
            ekFormatTo(m_szText, sizeof m_szText, "REGION(%d)", (row + r) * across + column + c);
            m_pFont->DrawText(x0 + c * kOverlayRegionWidth + 4, y0 + r * kOverlayRegionHeight + 4, m_szText, 0);
        }
    m_pFont->ReleaseTarget();
}

// The texts share one buffer, m_szText, so each has to be drawn before the next is formatted. The
// font's target is released at the end, so a new return in between must release it too.
void clMainGameRender::DrawDebugTexts(ekPixelBuffer* surface) {
    if (!m_pFont)
        return;
    const bool fps = IsInfoOverlayOn();
    ekProfileNode* root = ekProfileDisplay::IsShown() && m_pProfileRoot ? ekProfileDisplay::GetParent() : nullptr;
    if (!fps && !root)
        return;
    const int size = wsGetDefaultFontSize();
    const int line = size + 2;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(size);
    if (fps) {
        m_pFont->SetTextColor(kTextWhite);
        int y = kDebugTextX;
        ekFormatTo(m_szText, sizeof m_szText, "FPS = %4d MapPos(%d,%d) MousePos(%d,%d)", GetFps(), m_nMouseMapX,
                   m_nMouseMapY, m_nMouseX, m_nMouseY);
        m_pFont->DrawText(kDebugTextX, y, m_szText, 0);
        const size_t n = ekFormatTo(m_szText, sizeof m_szText, "Ver:%s", kVersion);
        // Set against the right edge by taking half the font size as the width of a character: 10
        // characters at size 12 reserve 60 pixels.
        m_pFont->DrawText(surface->width - kDebugTextX - int(n) * size / 2, y, m_szText, 0);
        y += line;
        const int mapId = m_World.map ? m_World.map->GetMapId() : -1;
        if (mapId < 0)
            ekFormatTo(m_szText, sizeof m_szText, "Map Name = (Null)");
        else
            ekFormatTo(m_szText, sizeof m_szText, "Map Name = MAP%05d", mapId);
        m_pFont->DrawText(kDebugTextX, y, m_szText, 0);
        y += line;
        ekFormatTo(m_szText, sizeof m_szText, "Player Id = %d",
                   m_World.players ? int(m_World.players->GetOwnPlayerId()) : -1);
        m_pFont->DrawText(kDebugTextX, y, m_szText, 0);
        y += line;
        if (m_Hover.kind == GameNpc::kKindNpc && m_World.npcs) {
            ekFormatTo(m_szText, sizeof m_szText, "Npc Id = %d", int(m_World.npcs->GetId(m_Hover.index)));
            m_pFont->DrawText(kDebugTextX, y, m_szText, 0);
        }
    }
    if (root)
        DrawProfileTable(*m_pFont, *root, kDebugTextX, line, m_nFrames, m_szText, sizeof m_szText);
    m_pFont->ReleaseTarget();
}
