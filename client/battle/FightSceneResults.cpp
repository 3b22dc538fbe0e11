// The battle's end as the scene sees it: the held result is applied once
// the round has played (or waited long enough), every fighter stops at
// once, the step event goes back to the map and the own map player leaves
// his in-battle state.
#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/SceneEvents.h"
#include "client/world/GamePlayer.h"

void clGameFightRender::ApplyBattleResult() {
    m_nResultReceived = 0;
    m_nResultWait = 0;
    m_Results.Apply();
    m_pFightUI->ApplyBattleResult();
}

void clGameFightRender::FinishAllFighters() {
    for (int pos = 0; pos < kFightPositionCount; ++pos) {
        FighterSlot* s = m_Slots.GetSlot(pos);
        if (!s)
            continue;
        s->m_Actions.clear();
        s->m_btAction = s->m_btState;
        s->m_btPlayback = 0;
        s->m_nWords[0] = s->m_nWords[1] = 0;
    }
    m_nPlaybackWait = 0;
}

void clGameFightRender::ResetTargetSelection() {
    if (TargetMarker::State().table)
        TargetMarker::Reset();
}

int clGameFightRender::PostGameStep(int step) {
    return PostSceneEvent(m_pTaskMgr.get(), kEventGameStep, kGameStepSwitch, step) ? 1 : 0;
}

void clGameFightRender::FinishOnMap() {
    m_Selection.SetHovered(-1);
    GamePlayer* players = m_pMain ? m_pMain->GetWorld().players : nullptr;
    if (!players)
        return;
    const int own = players->GetOwnIndex();
    if (own < 0)
        return;
    players->SetStateFlag(own, kStateBattleMark, 0);
    players->RefreshMarks(own);
}
