/*
 * Builds the select screen's controls once, then keeps slot contents, selection and button states
 * in step. OnCreate makes the controls and calls Layout, which sets pictures and places and can
 * run again for another desktop width. The owner fills slots with ShowRole and SetCountdown;
 * neither refreshes the buttons, so UpdateButtons has to follow. Mouse and keyboard input changes
 * the selection here, while the actions themselves go to the owner through OnDlgCommand. The
 * shared state is m_nSelected plus each slot's enabled flag and countdown fields, and an enabled
 * slot is one that holds a role.
 */
#include "client/role/UIRoleSelectDlg.h"

#include <string>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/SceneCommon.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/SRoleEntry.h"
#include "engine/actors/ekPlayerModel.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWinMessage.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr uint32_t kEscapeDown = wsKeyDown(kScanEscape);
constexpr uint32_t kUpDown = wsKeyDown(kScanUp);
constexpr uint32_t kDownDown = wsKeyDown(kScanDown);
constexpr int kSlotWidth = 219;

void SetMenuImages(wsButton* b, const char* stem) {
    SetStemImages(b, std::string("UIGame\\UICreateRoleMenu\\") + stem, "distable");
    b->SetPressOffset(0);
}

// Slots and their buttons keep to the desktop's right edge, wherever the
// dialog itself was anchored to.
void Place(wsControl* c, int x, int y, int w, int h) { c->m_tWndRect = ekRect{x, y, x + w, y + h}; }

}  // namespace

// Returns 0 when a control is missing, but only after the slots that do exist have been set up.
int UIRoleSelectDlg::OnCreate() {
    wsDialogBase::OnCreate();
    const ekRect desktop = m_pManager ? m_pManager->GetDesktopRect() : m_tWndRect;
    const int w = desktop.right - desktop.left, h = desktop.bottom - desktop.top;
    // The menu keeps to the bottom, the slots and their restore buttons to
    // the right; Layout gives them their pictures for the screen's size.
    ControlRow rows[4 + 2 * kSlots] = {
        ControlRowOf("ok", {33, h - 300, kButtonWidth, kButtonHeight}, kOkId, nullptr, kLayoutAnchorBottom, &m_pOk),
        ControlRowOf("Create", {33, h - 255, kButtonWidth, kButtonHeight}, kCreateId, nullptr, kLayoutAnchorBottom,
                     &m_pCreate),
        ControlRowOf("Delete", {33, h - 210, kButtonWidth, kButtonHeight}, kDeleteId, nullptr, kLayoutAnchorBottom,
                     &m_pDelete),
        ControlRowOf("Return", {33, h - 135, kButtonWidth, kButtonHeight}, kReturnId, nullptr, kLayoutAnchorBottom,
                     &m_pReturn),
    };
    // Rows 0 to 3 are the menu, then slot and restore button alternate: k = 3 fills rows 10 and
    // 11, the last of the twelve. Slots get ids 10 to 13 and restore buttons 1 to 4, the ranges
    // OnCtrlNotify tells apart.
    for (int k = 0; k < kSlots; ++k) {
        rows[4 + 2 * k] = ControlRowOf("CheckBox", {w - 230, 6 + 148 * k, kSlotWidth, 114}, kFirstSlotId + k, nullptr,
                                       kLayoutAnchorRight, &m_pSlots[k]);
        rows[5 + 2 * k] =
            ControlRowOf("Restore", {w - 145, 109 + 148 * k, 52, 26}, k + 1, nullptr, kLayoutAnchorRight, &m_pRestore[k]);
    }
    const bool complete = BuildControls(this, rows);
    for (RoleSlotCtrl* slot : m_pSlots) {
        if (!slot)
            continue;
        // State 0 is unselected and state 1 selected. The slot stays disabled, which means empty,
        // until ShowRole fills it.
        slot->CreateStates(2);
        slot->SetState(0);
        slot->Enable(0);
    }
    if (!complete) {
        ekReport(kLevelError, "控件创建失败");
        ekReport(kLevelError, "角色选择对话框创建失败");
        return 0;
    }
    Layout();
    return 1;
}

// Returns at once while the controls do not exist yet. The places set here replace those given in
// OnCreate.
void UIRoleSelectDlg::Layout() {
    if (!m_pOk)
        return;
    SetMenuImages(m_pOk, "按钮-开始游戏");
    SetMenuImages(m_pCreate, "按钮-创建角色");
    SetMenuImages(m_pDelete, "按钮-删除角色");
    SetMenuImages(m_pReturn, "按钮-返回");
    const ekRect desktop = m_pManager ? m_pManager->GetDesktopRect() : m_tWndRect;
    const int w = desktop.right - desktop.left;
    // A width of 800 is large, 799 is small.
    const bool large = w > 799;
    const std::string folder = "UIGame\\UIRoleSelectDlg\\", restore = "UIGame\\UIRestoreRole\\";
    const std::string small = large ? "" : "小";
    for (int k = 0; k < kSlots; ++k) {
        RoleSlotCtrl* slot = m_pSlots[k];
        wsButton* button = m_pRestore[k];
        if (!slot || !button)
            continue;
        button->SetImages((restore + "恢复按钮-normal.mgff").c_str(), (restore + "恢复按钮-over.mgff").c_str(),
                          (restore + "恢复按钮-down.mgff").c_str(), (restore + "恢复按钮-disable.mgff").c_str());
        button->SetPressOffset(0);
        // Large slots are 143 high at a step of 148, so the fourth spans 450 to 593; small ones
        // touch at a step of 114 and the fourth ends at 462. Each restore button lies inside its
        // own slot, for example 109 to 135 within 6 to 149.
        if (large) {
            Place(slot, w - 230, 6 + 148 * k, kSlotWidth, 143);
            Place(button, w - 145, 109 + 148 * k, 52, 26);
        } else {
            Place(slot, w - 230, 6 + 114 * k, kSlotWidth, 114);
            Place(button, w - 145, 80 + 114 * k, 51, 26);
        }
        slot->SetImage(RoleSlotCtrl::kDisabledImage, (folder + "选择角色" + small + "(distable).mgff").c_str());
        slot->SetImage(RoleSlotCtrl::kUnselectedMask, (folder + "未选择遮罩" + small + ".mgff").c_str());
        slot->SetImage(RoleSlotCtrl::kSelectedMask, (folder + "选中遮罩" + small + ".mgff").c_str());
        slot->SetImage(RoleSlotCtrl::kDeletedMask, (restore + "被删除遮罩" + small + ".mgff").c_str());
        const std::string normal = folder + "选择角色" + small + "(normal).mgff";
        // Both states share one picture, so selecting a slot does not change its base image.
        for (int state = 0; state < 2; ++state)
            slot->SetStateImages(state, normal.c_str(), normal.c_str());
        slot->m_bSmall = large ? 0 : 1;
    }
}

// Enabling the slot is what makes it count as occupied for the selection and the buttons. The
// countdown is left as it was, so a role marked for deletion needs SetCountdown as well.
void UIRoleSelectDlg::ShowRole(const SRoleEntry& entry, int slot) {
    RoleSlotCtrl* s = GetSlot(slot);
    if (!s)
        return;
    ekPlayerModel* models = m_pResources ? m_pResources->GetPlayerModels() : nullptr;
    const int pieces[4] = {entry.piece5, entry.piece2, entry.piece4, entry.piece9};
    // Any nonzero sex takes the second model; without resources the slot gets a null model.
    s->PutOnModel(models ? &models[entry.sex ? 1 : 0] : nullptr, pieces);
    s->SetTexts(entry.name, GetProfessionName(int(entry.profession)), entry.level, entry.id);
    s->Enable(1);
}

// An empty slot is left untouched, even its countdown when resetCountdown is true. With false the
// countdown fields survive the clearing.
void UIRoleSelectDlg::ClearSlot(int slot, bool resetCountdown) {
    RoleSlotCtrl* s = GetSlot(slot);
    if (!s || !s->m_bEnabled)
        return;
    if (slot == m_nSelected) {
        s->SetState(0);
        m_nSelected = -1;
    }
    s->FreeModel();
    s->SetTexts("", "", 1, 0);
    if (resetCountdown)
        SetCountdown(0, slot);
    s->Enable(0);
}

void UIRoleSelectDlg::ClearAllSlots() {
    for (int k = 0; k < kSlots; ++k)
        ClearSlot(k, true);
    // ClearSlot skips empty slots, so a selection pointing at one is dropped here.
    m_nSelected = -1;
    UpdateButtons();
}

void UIRoleSelectDlg::UpdateButtons() {
    // A selection whose slot has been emptied must go before CanEnter is asked.
    if (m_nSelected >= 0 && (!GetSlot(m_nSelected) || !GetSlot(m_nSelected)->m_bEnabled))
        m_nSelected = -1;
    const int enter = CanEnter();
    bool free = false;
    for (int k = 0; k < kSlots; ++k) {
        if (m_pRestore[k] && m_pSlots[k])
            m_pRestore[k]->Show(m_pSlots[k]->HasCountdown() ? 1 : 0);
        free = free || (m_pSlots[k] && !m_pSlots[k]->m_bEnabled);
    }
    // Delete follows the same condition as ok: a role already marked as deleted can be neither
    // entered nor deleted again.
    if (m_pDelete)
        m_pDelete->Enable(enter);
    if (m_pOk)
        m_pOk->Enable(enter);
    // Creating needs at least one empty slot; with four roles shown the button is off.
    if (m_pCreate)
        m_pCreate->Enable(free ? 1 : 0);
    if (m_pReturn)
        m_pReturn->Enable(1);
}

// Holds only until the next UpdateButtons, which works these three out afresh from the slots.
// Return is not touched.
void UIRoleSelectDlg::EnableButtons(int flag) {
    for (wsButton* b : {m_pCreate, m_pDelete, m_pOk})
        if (b)
            b->Enable(flag);
}

// Zero removes the countdown and the deleted mark; any other value marks the role and starts
// counting from now.
void UIRoleSelectDlg::SetCountdown(uint32_t ms, int slot) {
    RoleSlotCtrl* s = GetSlot(slot);
    if (!s)
        return;
    s->m_dwCountdown = ms;
    s->m_szCountdown[0] = 0;
    s->m_bDeleted = 0;
    s->m_bExpired = 0;
    s->m_dwCountdownStart = 0;
    if (ms != 0) {
        s->m_dwCountdownStart = ekGetTime();
        s->m_bDeleted = 1;
    }
}

// Carries the start time along, so the time already elapsed still counts; SetCountdown would begin
// anew. The two slots must differ, since the source is cleared last.
void UIRoleSelectDlg::MoveCountdown(int from, int to) {
    RoleSlotCtrl* a = GetSlot(from);
    RoleSlotCtrl* b = GetSlot(to);
    if (!a || !b)
        return;
    b->m_dwCountdown = a->m_dwCountdown;
    b->m_dwCountdownStart = a->m_dwCountdownStart;
    b->m_bDeleted = a->m_bDeleted;
    b->m_bExpired = a->m_bExpired;
    a->m_dwCountdown = 0;
    a->m_dwCountdownStart = 0;
    a->m_bDeleted = 0;
    a->m_bExpired = 0;
    a->m_szCountdown[0] = 0;
}

// With no selection (-1) GetSlot gives null and the answer is 0.
int UIRoleSelectDlg::CanEnter() {
    RoleSlotCtrl* s = GetSlot(m_nSelected);
    return s && s->m_bEnabled && !s->m_bDeleted ? 1 : 0;
}

// The old slot is unchecked first, so selecting the same slot again leaves it checked. Emptiness
// is not tested here; UpdateButtons drops such a selection.
void UIRoleSelectDlg::Select(int slot) {
    if (RoleSlotCtrl* old = GetSlot(m_nSelected))
        old->SetState(0);
    m_nSelected = slot;
    if (RoleSlotCtrl* s = GetSlot(slot))
        s->SetState(1);
}

// Skips empty slots and does not wrap: with roles in slots 0 and 2, Up from 2 goes to 0 and from 0
// stays.
void UIRoleSelectDlg::SelectAbove() {
    if (m_nSelected < 0)
        return;
    for (int k = m_nSelected - 1; k >= 0; --k)
        if (m_pSlots[k] && m_pSlots[k]->m_bEnabled) {
            Select(k);
            return;
        }
}

void UIRoleSelectDlg::SelectBelow() {
    // Without a selection the search starts at slot 0, so Down picks the first role.
    for (int k = m_nSelected < 0 ? 0 : m_nSelected + 1; k < kSlots; ++k)
        if (m_pSlots[k] && m_pSlots[k]->m_bEnabled) {
            Select(k);
            return;
        }
}

// Sends code 1, as a click on the button would. The button's enabled state is not looked at, so
// callers reporting ok check CanEnter first.
void UIRoleSelectDlg::Report(int id) {
    if (m_pOwner)
        m_pOwner->OnDlgCommand(this, 1, id, GetControl(id));
}

int UIRoleSelectDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!m_bVisible)
        return 0;
    switch (code) {
    case kMouseMoved:
        // Hover is refreshed for every slot, and the move still reaches the base class for the
        // other controls.
        for (RoleSlotCtrl* s : m_pSlots)
            if (s)
                s->m_bHover = wsRect::Contains(wsEventX(data), wsEventY(data), &s->m_tWndRect);
        break;
    case kEscapeDown: Report(kReturnId); return 1;
    case kUpDown:
        SelectAbove();
        UpdateButtons();
        return 1;
    case kDownDown:
        SelectBelow();
        UpdateButtons();
        return 1;
    default: break;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

int UIRoleSelectDlg::OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // When the selected role cannot enter, the key is passed on to the base class instead of being
    // consumed.
    if (message == kWsMsgChar && wParam == kWsCharEnter && m_bVisible && CanEnter()) {
        Report(kOkId);
        return 1;
    }
    return wsDialogBase::OnWinMessage(hwnd, message, wParam, lParam);
}

void UIRoleSelectDlg::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    // Restore buttons (1 to 4) and menu buttons (-5 to -2) go to the owner with their code
    // unchanged.
    if ((ctrlId >= 1 && ctrlId <= kSlots) || (ctrlId >= kCreateId && ctrlId <= kReturnId)) {
        if (m_pOwner)
            m_pOwner->OnDlgCommand(this, code, ctrlId, ctrl);
        return;
    }
    const int slot = ctrlId - kFirstSlotId;
    if (slot < 0 || slot >= kSlots)
        return;
    if (code == 1) {
        Select(slot);
        UpdateButtons();
    } else if (code == 2 && CanEnter()) {
        Report(kOkId);
    }
}
