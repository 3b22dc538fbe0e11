/*
 * Runs once per frame over the magic slots: a callback stored under a slot fires when the instance
 * there has played the stage it waits for, and an effect with stages left goes on as a new
 * instance in another slot. The callback, the owner values and the player's hold move to that new
 * slot, so the slot number is the only link between an effect and its follow-up.
 * PlayEffectThenRefresh feeds the table, Update empties it. The callbacks keep plain pointers to
 * the player set and map, which must outlive them.
 */
#include "client/mainscene/EffectFollowUps.h"

#include "client/world/GameMagic.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "client/world/clGameMap.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/magic/ekMagicTrack.h"

namespace {

// The stage an instance is in, and whether it has played it through.
bool StagePlayed(const ekMagicObj& m) { return m.GetEndTime() > 0 && m.GetElapsed() >= m.GetEndTime(); }

}  // namespace

void AppearanceRefreshCallback::Run() {
    if (m_pPlayers)
        m_pPlayers->RefreshAppearanceById(m_nId);
}

// Finds the player by id only now, since the index may have changed while the effect played; a
// player who has left meanwhile makes the jump do nothing.
void PlayerJumpCallback::Run() {
    GamePlayer* players = m_Target.players;
    const int index = players ? players->FindIndex(m_nId) : -1;
    ekPlayerObj* actor = players ? players->GetActor(index) : nullptr;
    if (!actor)
        return;
    actor->SetPosition(float(m_nX), float(m_nY));
    // The waypoints left over belong to the place the player jumped from. Their nodes go back to
    // the map's pool before the list head is cleared, else AdvancePath would walk the actor back
    // along them.
    if (tPathList* path = players->GetPathList(index)) {
        if (m_Target.map)
            m_Target.map->GetBar().FreePathNodes(path);
        path->first = nullptr;
        path->count = 0;
    }
    players->ChangeAction(index, 0);
    if (uint64_t(players->GetOwnPlayerId()) != m_nId || m_Target.map == nullptr)
        return;
    // Centres the view on the landing point: with an 800 by 600 screen a landing at (1000, 700)
    // puts the view's corner at (600, 400).
    clGameCamera& camera = m_Target.map->GetCamera();
    camera.SetPosition(float(m_nX - m_Target.screenWidth / 2), float(m_nY - m_Target.screenHeight / 2));
    camera.SetSpeedRange(160, 160);
    camera.SetView(float(m_nX) - float(m_Target.screenWidth) * 0.5f, float(m_nY) - float(m_Target.screenHeight) * 0.5f,
                   m_Target.screenWidth, m_Target.screenHeight);
    if (m_Target.move)
        m_Target.move->SetFollowUpdate(1);
}

// Takes ownership in every case: a callback for a slot outside 0 to kMaxSlots - 1 is destroyed on
// return without having run, as is one already stored under the slot. The table grows on demand up
// to the slot.
void EffectFollowUps::Store(int slot, std::unique_ptr<EffectFollowUp> callback) {
    if (slot < 0 || slot >= GameMagic::kMaxSlots)
        return;
    if (size_t(slot) >= m_Slots.size())
        m_Slots.resize(size_t(slot) + 1);
    m_Slots[size_t(slot)] = std::move(callback);
}

EffectFollowUp* EffectFollowUps::At(int slot) const {
    return slot >= 0 && size_t(slot) < m_Slots.size() ? m_Slots[size_t(slot)].get() : nullptr;
}

void EffectFollowUps::Remove(int slot) {
    if (slot >= 0 && size_t(slot) < m_Slots.size())
        m_Slots[size_t(slot)].reset();
}

// Gives the last track with keys plus one, so an empty track in between still counts: keys in
// tracks 0 and 2 alone give 3.
int MagicStageCount(const GameMagic* magic, int slot) {
    const ekMagicObj* m = magic ? magic->GetEffect(slot) : nullptr;
    ekMagicSource* source = magic ? magic->GetMagicSource() : nullptr;
    mgTrackSet* tracks = m && source ? source->GetTrackSet(m->GetProjectIndex()) : nullptr;
    if (!tracks)
        return 0;
    int count = 0;
    for (int t = 0; t < 3; ++t)
        if (mgTrack* track = tracks->GetTrack(t); track && track->GetKeyCount() > 0)
            count = t + 1;
    return count;
}

void EffectFollowUps::Update(GameMagic* magic, GamePlayer* players) {
    if (!magic)
        return;
    // Read once, before stages are chained: an instance that PlayEffect puts beyond this count is
    // first looked at in the next frame.
    const int slots = magic->GetSlotCount();
    // A callback whose instance went (removed by a handler) goes with it.
    for (size_t k = 0; k < m_Slots.size(); ++k)
        if (m_Slots[k] && !magic->GetEffect(int(k)))
            m_Slots[k].reset();
    for (int k = 0; k < slots; ++k) {
        ekMagicObj* m = magic->GetEffect(k);
        if (!m)
            continue;
        const bool played = StagePlayed(*m);
        const int stage = m->GetState();
        const int current = stage + 1;
        const int total = MagicStageCount(magic, k);
        // Asked before the instance is chained or removed. A hit stage played through in a
        // three-stage magic asks IsDue(2, 3, 3); one still playing asks with 3, which matches no
        // stage.
        if (EffectFollowUp* callback = At(k); callback && callback->IsDue(played ? stage : 3, current, total)) {
            callback->Run();
            Remove(k);
        }
        if (!played)
            continue;
        const int target = m->ownerValue1;
        const SGamePlayerRecord* record = players ? players->GetRecord(target) : nullptr;
        const bool attached = record && record->m_nEffectIndex == k;
        if (stage < 2 && current < total) {
            // The instance in slot k is still there while its successor starts, so the next stage
            // gets a slot of its own and can copy owner, position and target from it.
            const int next = magic->PlayEffect(m->GetMagicId(), stage + 1, stage + 1, GameMagic::kPlayState);
            if (next >= 0) {
                ekMagicObj* n = magic->GetEffect(next);
                n->ownerValue1 = m->ownerValue1;
                n->ownerValue2 = m->ownerValue2;
                n->ownerFlag = m->ownerFlag;
                n->SetPosition(m->GetX(), m->GetY());
                n->SetTarget(m->GetTargetX(), m->GetTargetY());
                if (attached)
                    players->AttachEffect(target, next);
                // The callback waits for a later stage, so it follows the effect to the new slot;
                // left under k it would be deleted with the finished stage.
                if (size_t(k) < m_Slots.size() && m_Slots[size_t(k)]) {
                    std::unique_ptr<EffectFollowUp> moved = std::move(m_Slots[size_t(k)]);
                    Store(next, std::move(moved));
                }
            }
        }
        // The stage has played: its instance goes (with the player's hold
        // on it when the player still carries it).
        if (attached && players->GetRecord(target)->m_nEffectIndex == k)
            players->DetachEffect(target);
        else
            magic->RemoveAt(k);
        // Clears what is still stored under k, so that a later effect in the same slot does not
        // inherit it.
        Remove(k);
    }
}

// The id is kept instead of the index, because the callback may run many frames later. Without a
// slot or a callback table nothing could refresh the player at the end, so it happens here at
// once.
int PlayEffectThenRefresh(GamePlayer* players, EffectFollowUps* followUps, int index, int magicId) {
    if (!players || !players->GetRecord(index))
        return -1;
    const uint64_t id = uint64_t(players->GetId(index));
    const int slot = magicId == -1 ? -1 : players->PlayEffectOn(index, magicId);
    if (slot < 0 || !followUps) {
        players->RefreshAppearanceById(id);
        return slot;
    }
    followUps->Store(slot, std::make_unique<AppearanceRefreshCallback>(players, id));
    return slot;
}
