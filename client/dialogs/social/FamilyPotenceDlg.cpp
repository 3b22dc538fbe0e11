/*
 * Creates the window's controls and converts between a member's permission bits and four check
 * boxes. OnCreate makes the controls and gives the boxes an unchecked and a checked state; Fill
 * then writes a name and the bits into them, and Collect turns the boxes back into bits. Fill uses
 * the control pointers without a check, so it may run only after OnCreate has returned 1.
 */
#include "client/dialogs/social/FamilyPotenceDlg.h"

#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"

namespace {

const char kFolder[] = "UIGame\\UIFamily\\SetPotence\\";
const char kUnchecked[] = "UIGame\\UIFamily\\SetPotence\\checkbox-未选中.mgff";
const char kChecked[] = "UIGame\\UIFamily\\SetPotence\\checkbox-勾.mgff";

// A box that was not made counts as unchecked, so Collect needs no null checks of its own.
int StateOf(const wsCheckBox* box) { return box && box->m_nState == 1 ? 1 : 0; }

}  // namespace

int FamilyPotenceDlg::OnCreate() {
    wsDialogBase::OnCreate();
    SetBackImage("UIGame\\UIFamily\\SetPotence\\公会截面-权限设置(bg).mgff");
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>("PlayerName", {43, 14, 96, 11}, -1, nullptr, 0, &m_pName),
        ControlRowOf<wsButton>("Ok", {14, 142, 61, 25}, kOkId, "公会界面-按钮确定", kLayoutDisabledImage),
        ControlRowOf<wsButton>("Cancel", {111, 142, 61, 25}, kCancelId, "公会界面-按钮取消", kLayoutDisabledImage),
        ControlRowOf<wsCheckBox>("AddMember", {76, 41, 14, 13}, kAddId, nullptr, 0, &m_pAdd),
        ControlRowOf<wsCheckBox>("DelMember", {149, 41, 14, 13}, kDelId, nullptr, 0, &m_pDel),
        ControlRowOf<wsCheckBox>("Set", {76, 64, 14, 13}, kSetId, nullptr, 0, &m_pSet),
        ControlRowOf<wsCheckBox>("Board", {149, 64, 14, 13}, kBoardId, nullptr, 0, &m_pBoard),
    };
    if (!BuildControls(this, rows, kFolder) || !m_pName) {
        ekReport(kLevelError, "控件创建失败");
        ekReport(kLevelError, "家族权限设置界面创建失败");
        return 0;
    }
    for (wsCheckBox* box : {m_pAdd, m_pDel, m_pSet, m_pBoard}) {
        if (!box || !box->CreateStates(2)) {
            ekReport(kLevelError, "选择框初始化失败");
            ekReport(kLevelError, "家族权限设置界面创建失败");
            return 0;
        }
        // State 0 is unchecked and state 1 checked. Fill sets these numbers and StateOf compares
        // with 1, so the order must stay.
        box->SetStateImages(0, kUnchecked, nullptr);
        box->SetStateImages(1, kChecked, kUnchecked);
        box->SetState(0);
    }
    return 1;
}

void FamilyPotenceDlg::Fill(uint32_t bits, const char* name) {
    m_pName->Clear();
    m_pName->AddLine(name ? name : "");
    m_pAdd->SetState(bits & kRightInvite ? 1 : 0);
    m_pDel->SetState(bits & kRightFire ? 1 : 0);
    m_pSet->SetState(bits & kRightPermissions ? 1 : 0);
    m_pBoard->SetState(bits & kRightBoard ? 1 : 0);
}

// Add and Board ticked give 2 | 16 = 18. Bits without a box are not remembered from Fill: 2 | 32
// goes in and only 2 comes back.
uint32_t FamilyPotenceDlg::Collect() const {
    return (StateOf(m_pAdd) ? kRightInvite : 0u) | (StateOf(m_pDel) ? kRightFire : 0u) |
           (StateOf(m_pSet) ? kRightTitle : 0u) | (StateOf(m_pBoard) ? kRightBoard : 0u);
}
