/*
 * Keeps a grid of status icons in step with an effect list and turns mouse input on it into tips
 * and cancel requests. ApplyPendingChanges carries the list's change notes to the grid, while
 * Update counts the list down. A right click stores the status id in m_nConfirming and opens the
 * confirm box, whose answer returns through OnDlgCommand. Init supplies the list; without it there
 * are no notes, tips, countdown or requests.
 */
#include "client/dialogs/character/UIStatusDlg.h"

#include <string>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/RequestBuilders.h"
#include "client/data/StatusEffectList.h"
#include "client/dialogs/character/StatusIconGrid.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

UIStatusDlg::UIStatusDlg() = default;

UIStatusDlg::~UIStatusDlg() { Destroy(); }

// The client is held by a counted reference but the effect list by a plain pointer, so the list
// must outlive its use here.
int UIStatusDlg::Init(CKelGameClient* client, StatusEffectList* effects, int32_t value) {
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_pEffects = effects;
    m_nValue = value;
    return 1;
}

int UIStatusDlg::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_Confirm.m_pManager = m_pManager;
    if (m_pManager) {
        // On a 1024 x 768 desktop the box lands at (809, 618), which leaves 4 pixels to its right
        // and, at a height of 95, 55 below it.
        const ekRect& desk = m_pManager->GetDesktopRect();
        UIConfirmBox* box = m_pManager->TCreateWindow<UIConfirmBox>(
            "Confirm", 0, desk.right - desk.left - 215, desk.bottom - desk.top - 150, UIConfirmBox::kWidth,
            UIConfirmBox::kHeight);
        if (box) {
            box->m_pListener = this;
            m_pManager->ShowWindow(box, 0);
        }
        m_Confirm.m_pWindow = box;
    }
    m_pGrid = TCreateControl<StatusIconGrid>("status", 0, 0, kWidth, kHeight, kGridId);
    // Without a manager no confirm box is made, so creation fails here even if the grid exists.
    if (!m_pGrid || !m_Confirm.m_pWindow) {
        ekReport(kLevelError, "特殊状态对话框创建失败");
        return 0;
    }
    m_pGrid->SetHoverFrame("UIGame\\UICommonRes\\MaskActive20.mgff");
    return 1;
}

void UIStatusDlg::ClearList() {
    if (m_pGrid)
        m_pGrid->Clear();
}

void UIStatusDlg::Destroy() {
    m_Confirm.Destroy();
    m_Client.reset();
}

void UIStatusDlg::ApplyPendingChanges() {
    if (!m_pEffects || !m_pGrid || m_pEffects->m_Changes.empty())
        return;
    for (const auto& change : m_pEffects->m_Changes) {
        if (change.second == StatusEffectList::kAdded) {
            // The status may have left the list since its note was written; Find then gives null
            // and no icon is set.
            if (const SStatusEffect* e = m_pEffects->Find(change.first))
                m_pGrid->SetIcon(change.first, e->m_Status.icon.c_str());
        } else if (change.second == StatusEffectList::kRemoved) {
            m_pGrid->Remove(change.first);
        }
    }
}

void UIStatusDlg::Update(unsigned ms) {
    wsDialogBase::Update(ms);
    if (!m_pEffects)
        return;
    // Ticking comes first so that the buff views refresh from the new remaining times.
    m_pEffects->Tick(int(ms));
    if (g_pPlayerBuffs)
        g_pPlayerBuffs->Refresh();
}

int UIStatusDlg::HitTest(int x, int y) {
    if (!wsDialogBase::HitTest(x, y) || !m_pGrid)
        return 0;
    // The grid is asked in its own coordinates: with its corner at (900, 100), the point (930,
    // 140) becomes (30, 40).
    return m_pGrid->StatusAt(x - m_pGrid->m_tWndRect.left, y - m_pGrid->m_tWndRect.top) >= 0;
}

void UIStatusDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (ctrlId != kGridId || !m_pGrid || !m_pEffects)
        return;
    if (code == StatusIconGrid::kNotifyHover) {
        const SStatusEffect* e = m_pEffects->Find(m_pGrid->m_nHover);
        const char* tip = e ? m_pEffects->BuildTooltip(e->m_nId) : nullptr;
        // The tip is overwritten here too, or the previously hovered status would keep its text on
        // show.
        if (!e || !tip) {
            m_pGrid->SetTip(std::string(), nullptr);
            return;
        }
        RemainingTimeTag* tag = nullptr;
        if (e->m_nSecondsLeft >= 1) {
            tag = &RemainingTimeTag::Shared();
            tag->Set(e->m_nSecondsLeft);
        }
        m_pGrid->SetTip(tip, tag);
    } else if (code == StatusIconGrid::kNotifyRightClick) {
        const SStatusEffect* e = m_pEffects->Find(m_pGrid->m_nRightClicked);
        wsDialogBase* box = m_Confirm.m_pWindow;
        if (!e || e->m_Status.valueB == 0 || !box)
            return;
        std::string text = ekFormat(GAME_TEXT("STR_SURE_CANCEL_STA"), e->m_Status.name.c_str());
        // The cut length comes from ekDBCSFit so that a two-byte character is not split at the
        // limit.
        if (text.size() > 259)
            text.resize(ekDBCSFit(text.c_str(), text.size(), 259));
        if (auto* confirm = dynamic_cast<UIConfirmBox*>(box); confirm && confirm->m_pTip) {
            confirm->m_pTip->Clear();
            confirm->m_pTip->AddLine(text.c_str());
        }
        ShowDialogWindow(box, 1);
        // The id is kept rather than the pointer, since the effect may be gone when the answer
        // comes.
        m_nConfirming = e->m_nId;
    }
}

int UIStatusDlg::OnDlgCommand(wsDialogBase* dialog, int, int ctrlId, wsControl*) {
    if (!dialog || dialog != m_Confirm.m_pWindow)
        return 0;
    ShowDialogWindow(dialog, 0);
    // Taken and reset before the answer is looked at, so Cancel forgets the status as well.
    const int32_t id = m_nConfirming;
    m_nConfirming = -1;
    if (ctrlId != UIConfirmBox::kOkId || !m_pEffects)
        return 1;
    // A status that ran out while the box was open is not asked about.
    const SStatusEffect* e = m_pEffects->Find(id);
    if (!e || e->m_Status.valueB == 0)
        return 1;
    SendCancelStatusReq(id);
    // The effect goes at once, without waiting for a reply; e must not be used after this.
    m_pEffects->RemoveEffect(id);
    if (g_pPlayerBuffs)
        g_pPlayerBuffs->Refresh();
    return 1;
}
