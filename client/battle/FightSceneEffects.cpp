// What the fight's effect lists read of the battle. The own fighter's and
// pet's positions go out as the records gave them: the own list mirrors
// them itself. A fighter's statuses are its slot's attribute list, which
// the set-up, the state notices and the action results keep, newest first.
#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CPlayerData.h"

int clGameFightRender::EffectsLink::SelectedPosition() const { return TargetMarker::State().hover; }

int clGameFightRender::EffectsLink::OwnPosition() const { return m_Scene.m_Mirror.ownPos; }

int clGameFightRender::EffectsLink::OwnPetPosition() const { return m_Scene.m_nOwnPetPos; }

bool clGameFightRender::EffectsLink::IsMirrored() const { return m_Scene.m_Mirror.Mirrored(); }

int clGameFightRender::EffectsLink::OwnLevel() const {
    const CPlayerData* player = m_Scene.m_World.player;
    return player ? player->m_Info.m_wLevel : 0;
}

std::vector<FighterEffect> clGameFightRender::EffectsLink::EffectsAt(int position) const {
    std::vector<FighterEffect> effects;
    const FighterSlot* s = m_Scene.m_Slots.GetSlot(position);
    if (!s)
        return effects;
    // The third word of a status is the time it has left.
    for (const FighterAttributePoint& p : s->m_Attributes)
        effects.push_back(FighterEffect{int32_t(p.key), p.extra});
    return effects;
}
