// The scripted player's skill study: a walk to the right, whose team
// report brings the server's teach list; the study dialog it opens is
// moved clear of the newbie help's tip, its first entry clicked, the
// frame written once it is selected, and "Learn" pressed until the
// server's answer takes the entry away.
#include <string>

#include "client/dialogs/character/UISkillStudy.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekUnitObj.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsSelectList.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr int kStudyFrameBudget = 1500;
constexpr int kStudySettleFrames = 20;
// The walk whose team report brings the teach list.
constexpr int kStudyWalkDx = 200;
// Where the dialog goes: clear of the tip at the little map, which lies
// over its list where it opens.
constexpr int kStudyX = 540, kStudyY = 150;

bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

bool ScenePilot::Study(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    UISkillStudy* study = ui ? ui->m_pStudyDlg : nullptr;
    if (!study || m_nStudyStep < 0)
        return false;
    if (++m_nStudyFrames > kStudyFrameBudget) {
        Say("the study stopped at step " + std::to_string(m_nStudyStep));
        m_nStudyStep = -1;
        return false;
    }
    wsSelectList* list = study->GetList(0);
    switch (m_nStudyStep) {
    case 0: {
        if (CloseTalk())
            return true;
        const clGameMap* map = m_pMain->GetWorld().map;
        const GamePlayer* players = m_pMain->GetWorld().players;
        const ekPlayerObj* own = players ? players->GetActor(m_pMain->GetOwnIndex()) : nullptr;
        if (!map || !own)
            return true;
        const clGameCamera& camera = map->GetCamera();
        Say("walking for the teach list");
        ClickAt(int(own->GetX() - camera.GetX()) + kStudyWalkDx, int(own->GetY() - camera.GetY()));
        m_nStudyStep = 1;
        return true;
    }
    case 1:
        if (!Shown(m_pWindows, study) || !list || list->GetCount() < 1)
            return true;
        Say("the study lists " + std::to_string(list->GetCount()) + " entries");
        m_pWindows->MoveWindow(study, kStudyX, kStudyY, study->Width(), study->Height(), 0);
        m_nWait = kStudySettleFrames;
        m_nStudyStep = 2;
        return true;
    case 2: {
        const ekRect& r = list->m_tWndRect;
        ClickAt(r.left + 20, r.top + 20);
        m_nWait = kStudySettleFrames;
        m_nStudyStep = 3;
        return true;
    }
    case 3:
        // The click went astray: once more.
        if (study->m_nSelected != 0 || !study->GetLearnButton() || !study->GetLearnButton()->m_bEnabled) {
            m_nStudyStep = 2;
            return true;
        }
        Say("the first entry is selected; pressing Learn");
        Dump(surface, "Study");
        Click(study->GetLearnButton());
        m_nWait = kStudySettleFrames;
        m_nStudyStep = 4;
        return true;
    case 4:
        if (list && list->GetCount() > 0)
            return true;
        Say("the learned entry has gone");
        m_nStudyStep = -1;
        return false;
    default: return false;
    }
}
