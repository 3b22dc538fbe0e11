// The fight UI manager's side of the effect lists: what the battle writes
// into the selected fighter's frame (names, levels, type signs, the stat
// words of each position) and the refreshes of both lists.
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/dialogs/character/EffectLists.h"

void clFightUIMgr::RefreshEffectLists() {
    if (m_pEffectList)
        m_pEffectList->RefreshSelected();
    if (m_pSelfEffectList)
        m_pSelfEffectList->Refresh();
}

void clFightUIMgr::ClearFighterNames() {
    if (m_pEffectList)
        m_pEffectList->ClearFighterNames();
}

void clFightUIMgr::SetFighterInfo(const char* name, int pos, int level, int type) {
    if (m_pEffectList)
        m_pEffectList->SetFighterInfo(name, pos, level, type);
}

void clFightUIMgr::SetEffectListEntry(int pos, const char* name, int level) {
    if (!m_pEffectList || !IsFightPosition(pos) || !name)
        return;
    m_pEffectList->m_strNames[pos] = name;
    m_pEffectList->m_nLevels[pos] = level;
    if (m_Services.effects && m_Services.effects->SelectedPosition() == pos)
        m_pEffectList->RefreshSelected();
}

void clFightUIMgr::SetEffectState(int pos, int a, int b) {
    if (m_pEffectList && IsFightPosition(pos)) {
        m_pEffectList->m_Stats[pos].m_nWords[2] = a;
        m_pEffectList->SetFighterStat3(pos, b);
    }
}

void clFightUIMgr::SetEffectStateB(int pos, int value) {
    if (m_pEffectList && IsFightPosition(pos))
        m_pEffectList->SetFighterStat3(pos, value);
}

void clFightUIMgr::SetEffectStat(int pos, int word, int32_t value) {
    if (!m_pEffectList || !IsFightPosition(pos))
        return;
    if (word == 0)
        m_pEffectList->SetFighterStat0(pos, value);
    else if (word == 1)
        m_pEffectList->SetFighterStat1(pos, value);
    else if (word == 3)
        m_pEffectList->SetFighterStat3(pos, value);
}
