/*
 * Keeps playing magic instances in a slot table and draws those that stand on their own.
 * PlayEffect builds an instance from m_pSource, which has to be set before, and hands it to
 * AddEffect, which takes a slot and registers a draw record; that slot number is the index Draw,
 * GetPosition and AddPictureKey take. Slots are reused but not moved, so a number stays good until
 * RemoveAt or a full clear.
 */
#include "client/world/GameMagic.h"

#include <cmath>
#include <cstdio>

#include "base/ekReport.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPictureKey.h"

int GameMagic::Init(ekObjectMgr* objects) {
    if (!objects)
        return 0;
    // This also sets m_pObjects to null, so the new manager has to be bound after it.
    RemoveAll();
    m_pObjects = objects;
    return 1;
}

// The slot stays free until AddEffect sets its key; a second call before that returns the same
// one.
int GameMagic::AllocSlot() {
    for (size_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i].key == -1)
            return int(i);
    if (m_Slots.size() >= kMaxSlots) {
        ekReport(kLevelError, "GameMagic:Too much game Magic: Max Magic COUNT is %d.", int(kMaxSlots));
        return -1;
    }
    m_Slots.emplace_back();
    return int(m_Slots.size() - 1);
}

int GameMagic::AddEffect(const char* name, int64_t key, ekMagicObj* instance) {
    if (key < 0 || !instance)
        return -1;
    const int slot = AllocSlot();
    if (slot < 0)
        return -1;
    GameMagicSlot& s = m_Slots[size_t(slot)];
    s.key = key;
    s.instance = instance;
    std::snprintf(s.name, sizeof s.name, "%s", name ? name : "");
    s.drawRecord = m_pObjects ? m_pObjects->AddObject(this, kDrawType, slot) : -1;
    ++m_nLive;
    return slot;
}

void GameMagic::RemoveAt(int slot) {
    if (!InUse(slot))
        return;
    GameMagicSlot& s = m_Slots[size_t(slot)];
    s.key = -1;
    if (m_pObjects && s.drawRecord >= 0)
        m_pObjects->DelObject(s.drawRecord);
    s.drawRecord = -1;
    delete s.instance;
    s.instance = nullptr;
    s.name[0] = '\0';
    --m_nLive;
}

// Draw records are not deleted here. GetEffect checks the range, so a record still naming an old
// slot finds nothing until that slot is filled again.
void GameMagic::DestroyAll() {
    for (GameMagicSlot& s : m_Slots) delete s.instance;
    m_Slots.clear();
    m_Slots.shrink_to_fit();
    m_nLive = 0;
}

void GameMagic::RemoveAll() {
    DestroyAll();
    m_pObjects = nullptr;
}

void GameMagic::ReleaseFinished() { DestroyAll(); }

int GameMagic::PlayEffect(int magicId, int track, int stage, int playState) {
    ekMagicObj* m = new ekMagicObj();
    if (!m->Initialize(magicId, m_pSource)) {
        ekReport(kLevelWarning, "播放%u法术效果失败", unsigned(magicId));
        delete m;
        return -1;
    }
    m->Play(track, playState, 0);
    const ekMagicSource::Entry* entry = m_pSource->GetEntry(m->GetProjectIndex());
    const bool playable = entry && entry->inUse && m_pSource->GetTrackSet(m->GetProjectIndex());
    if (!playable || stage < 0 || stage > 2) {
        delete m;
        return -1;
    }
    m->SetState(stage);
    // A negative magicId is refused here as a key, and the instance then still belongs to this
    // method.
    const int slot = AddEffect(nullptr, magicId, m);
    if (slot < 0)
        delete m;
    return slot;
}

void GameMagic::SetEffectParam(int slot, int ms) {
    ekMagicObj* m = GetEffect(slot);
    if (!m)
        return;
    // Both axes must be within 1: from (10, 10) a target of (11, 10.5) counts as reached, (11.5,
    // 10) still steps.
    if (std::fabs(m->GetX() - m->GetTargetX()) <= 1.0f && std::fabs(m->GetY() - m->GetTargetY()) <= 1.0f)
        return;
    m->MoveStep(ms);
}

ekMagicObj* GameMagic::GetEffect(int slot) const { return InUse(slot) ? m_Slots[size_t(slot)].instance : nullptr; }

void GameMagic::GetPosition(int index, int* x, int* y, int* z) {
    const ekMagicObj* m = GetEffect(index);
    *x = m ? int(m->GetX()) : 0;
    *y = m ? int(m->GetY()) : 0;
    *z = m ? 1 : 0;
}

void GameMagic::AddPictureKey(int index, int, int, int, ekPictureKey& key) {
    const ekMagicObj* m = GetEffect(index);
    // Has to match the test in Draw, or a moving magic would get the constant key 0. With flag 0,
    // owner values (5, -1) mean bound and (-1, -1) mean standing alone.
    const bool standsAlone = m && (m->ownerFlag != 0 || (m->ownerValue1 == -1 && m->ownerValue2 == -1));
    // A magic plays on its own clock; one bound to an actor is its set's.
    if (standsAlone)
        key.MarkUnknown();
    else
        key.Add(0);
}

void GameMagic::Draw(int index, int, int x, int y, ekPixelBuffer* dest, int, int) {
    ekMagicObj* m = GetEffect(index);
    if (!m)
        return;
    // The owner words hold the target and owner positions (-1 none) and
    // the fixed flag; an instance bound to an actor is drawn by its set.
    const bool standsAlone = m->ownerFlag != 0 || (m->ownerValue1 == -1 && m->ownerValue2 == -1);
    if (!standsAlone)
        return;
    m->DrawBack(x, y, dest);
    m->DrawFront(x, y, dest);
}
