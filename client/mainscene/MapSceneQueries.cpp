/*
 * Serves the map UI from the live scene, either by forwarding a call to the scene and its parts or
 * by reading the scene's world at that moment. The object keeps only the scene reference, so
 * answers are not cached between calls. A missing world object gives a neutral answer (-1, 0 or an
 * empty string) or makes the call do nothing. The action checks for the pop menu reach the scene's
 * judge the same way, because the object hands itself out as that judge.
 */
#include "client/mainscene/MapSceneQueries.h"

#include <cmath>

#include "client/mainscene/EffectFollowUps.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/PlayerPackets.h"
#include "client/shell/core/IGameResources.h"
#include "client/world/DisplayOptions.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameBulletin.h"
#include "engine/image/ekCursor.h"
#include "client/world/clGameMap.h"

int MapSceneQueries::CurrentMap() { return m_Scene.m_nCurrentMapId; }

int MapSceneQueries::DistanceTo(uint32_t playerId) {
    GamePlayer* players = m_Scene.GetWorld().players;
    const ekPlayerObj* own = players ? players->GetActor(m_Scene.GetOwnIndex()) : nullptr;
    const ekPlayerObj* other = players ? players->FindActorById(playerId) : nullptr;
    if (!own || !other)
        return -1;
    const double dx = double(own->GetX()) - double(other->GetX());
    const double dy = double(own->GetY()) - double(other->GetY());
    // The cast drops the fraction: offsets of 100 and 100 give 141.42 and so 141.
    return int(std::sqrt(dx * dx + dy * dy));
}

std::string MapSceneQueries::NameOf(uint32_t playerId) {
    GamePlayer* players = m_Scene.GetWorld().players;
    const char* name = players ? players->FindName(playerId) : nullptr;
    // A std::string must not be built from a null pointer, so an unknown id becomes an empty name
    // here.
    return name ? name : "";
}

void MapSceneQueries::RemoveCompanion(int) { m_Scene.RemoveCompanion(m_Scene.GetOwnIndex()); }

void MapSceneQueries::SetTalkMode(int mode) { m_Scene.GetTalkState().SetMode(mode); }

void MapSceneQueries::RegisterTalkDialog(wsDialogBase* dialog) { m_Scene.GetTalkState().RegisterDialog(dialog); }

int MapSceneQueries::MoveOwnPlayerTo(int x, int y) { return m_Scene.MoveOwnPlayerTo(x, y); }

// Gives the last waypoint of the own player's path. On 0 (no player, no path or an empty one) x
// and y are left as they were, so the caller must test the result before using them.
int MapSceneQueries::OwnPathEnd(int* x, int* y) {
    GamePlayer* players = m_Scene.GetWorld().players;
    const int own = m_Scene.GetOwnIndex();
    const tPathList* path = players && own >= 0 ? players->GetPathList(own) : nullptr;
    const ekPointNode* node = path ? path->first : nullptr;
    if (!node)
        return 0;
    // The end is found by following the links from the first node, which takes longer on a longer
    // path.
    while (node->next)
        node = node->next;
    *x = node->x;
    *y = node->y;
    return 1;
}

void MapSceneQueries::OwnPath(std::vector<std::pair<int, int>>* waypoints) {
    waypoints->clear();
    GamePlayer* players = m_Scene.GetWorld().players;
    const int own = m_Scene.GetOwnIndex();
    const tPathList* path = players && own >= 0 ? players->GetPathList(own) : nullptr;
    int left = path ? int(path->count) : 0;
    // The walk stops at the count or at the last link, whichever comes first: a count of 3 on five
    // linked nodes gives three waypoints.
    for (const ekPointNode* node = path ? path->first : nullptr; node && left > 0; node = node->next, --left)
        waypoints->emplace_back(node->x, node->y);
}

// Both sizes are written in every case; without a map they are 0 by 0.
void MapSceneQueries::MapSize(int* width, int* height) {
    const clGameMap* map = m_Scene.GetWorld().map;
    *width = map ? map->GetCamera().GetMapWidth() : 0;
    *height = map ? map->GetCamera().GetMapHeight() : 0;
}

uint32_t MapSceneQueries::DisplayFlags() {
    const SDisplayOptions* options = m_Scene.GetWorld().options;
    // Only the players' word is read back, as SetDisplayFlags gives both words the same value.
    return options ? options->m_nPlayers : 0;
}

void MapSceneQueries::SetDisplayFlags(uint32_t flags) {
    if (SDisplayOptions* options = m_Scene.GetWorld().options) {
        options->m_nPlayers = flags;
        options->m_nNpcs = flags;
    }
}

void MapSceneQueries::EndCursorDrag() {
    if (ekCursor* cursor = m_Scene.GetWorld().cursor)
        cursor->EndDrag();
}

// Copies the flag word out rather than handing on the pointer into the player set. On 0 the
// caller's word is untouched.
int MapSceneQueries::OwnStateFlags(uint32_t* flags) {
    GamePlayer* players = m_Scene.GetWorld().players;
    const int own = m_Scene.GetOwnIndex();
    const uint32_t* state = players && own >= 0 ? players->GetStateFlags(own) : nullptr;
    if (!state)
        return 0;
    *flags = *state;
    return 1;
}

int MapSceneQueries::CheckNoPendingList() { return m_Scene.GetJudge().CheckNoPendingList(); }
int MapSceneQueries::CanInviteToTeam() { return m_Scene.GetJudge().CanInviteToTeam(); }
int MapSceneQueries::CanInviteToFamily() { return m_Scene.GetJudge().CanInviteToFamily(); }
bool MapSceneQueries::IsTargetRestricted(uint64_t id) { return m_Scene.GetJudge().IsTargetRestricted(id); }

bool MapSceneQueries::ChatDetached() { return m_Scene.GetChatWindow().GetWindow() != nullptr; }

int MapSceneQueries::DetachChat() { return m_Scene.DetachChat(); }

void MapSceneQueries::AttachChat() { m_Scene.AttachChat(); }

void MapSceneQueries::ScreenResized(int width, int height) {
    // The new size is stored before the checks below, so it is kept even when there is no map or
    // own actor to centre on yet.
    if (IGameResources* resources = m_Scene.GetGameResources()) {
        resources->m_nScreenWidth = width;
        resources->m_nScreenHeight = height;
    }
    clGameMap* map = m_Scene.GetWorld().map;
    GamePlayer* players = m_Scene.GetWorld().players;
    const int own = m_Scene.GetOwnIndex();
    const SGamePlayerRecord* record = players && own >= 0 ? players->GetRecord(own) : nullptr;
    if (!map || !record || !record->m_pActor)
        return;
    const int x = int(record->m_pActor->GetX()), y = int(record->m_pActor->GetY());
    // The view takes its top left corner, so half the screen is subtracted to put the own player
    // in the middle: at (1000, 800) on an 800 by 600 screen the corner is (600, 500).
    map->GetCamera().SetView(float(x - width / 2), float(y - height / 2), width, height);
}

void MapSceneQueries::SetBulletinEnabled(int on) {
    if (clGameBulletin* bulletin = m_Scene.GetWorld().bulletin)
        bulletin->m_bEnabled = on ? 1 : 0;
}

void MapSceneQueries::SetOwnVehicleLook(int vehicleId) {
    GamePlayer* players = m_Scene.GetWorld().players;
    const int own = m_Scene.GetOwnIndex();
    if (!players || own < 0)
        return;
    // The running effect comes off before the look changes. If the mode then stays the same and is
    // neither equipment nor vehicle, nothing below starts one again.
    players->DetachEffect(own);
    // Must be read before SetAppearanceFlags: the choice at the end compares the modes on both
    // sides of the update, and a later read would hide the change.
    const int before = players->GetAppearanceMode(own);
    PlayerLookUpdate update;
    update.m_nGroups = 0x2;
    update.m_nWords[6] = uint32_t(vehicleId);
    players->SetAppearanceFlags(own, update);
    const int after = players->GetAppearanceMode(own);
    // A new look comes with its effect; the same one is put on again.
    if (after != before)
        PlayEffectThenRefresh(players, &m_Scene.GetFollowUps(), own, kLookChangeMagic);
    else if (after == kLookModeEquipment || after == kLookModeVehicle)
        PlayEffectThenRefresh(players, &m_Scene.GetFollowUps(), own, -1);
}
