/*
 * Builds five small boxes from layout tables and fills in their texts on request. Each BuildDlg
 * runs the base creation first, then sets the background, lets BuildControls make the rows and
 * store the controls in the box's members, and returns 0 if a step fails. The confirmation and the
 * invitation share one builder and differ in picture and tip rectangle. SetContent and SetText
 * replace a text later and do nothing when the control is absent.
 */
#include "client/dialogs/common/CommonBoxes.h"

#include "base/ekPixel565.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

const char kConfirmFolder[] = "UIGame\\UICommonRes\\确定取消框\\";

// The confirmation's and the invitation's controls, the tip at tip.
bool BuildOkCancel(wsDialogBase* box, const char* background, LayoutRect tip, wsButton** ok, wsButton** cancel,
                   wsLabel** label) {
    box->SetBackImage(background);
    // Both boxes get the UIConfirmBox ids, so an owner can tell OK from Cancel the same way for
    // either. The out pointers lead to the calling box's own members, which are filled as the rows
    // are made.
    const ControlRow rows[] = {
        ControlRowOf("Tip", tip, -1, nullptr, 0, label),
        ControlRowOf("Ok", {27, 62, 46, 19}, UIConfirmBox::kOkId, "确定", kLayoutDisabledImage, ok),
        ControlRowOf("Cancel", {136, 62, 46, 19}, UIConfirmBox::kCancelId, "取消", 0, cancel),
    };
    return BuildControls(box, rows, kConfirmFolder);
}

// The two entry boxes' edit settings.
void SetUpEntry(wsMultiEdit* edit, int maxBytes, int lines) {
    // The limit counts bytes, not characters: where a Chinese character takes two bytes, the name
    // box's 16 bytes hold 8 of them. The input method is enabled so that such characters can be
    // typed.
    edit->SetMaxLength(maxBytes);
    edit->EnableIme(1);
    edit->SetMultiLine(lines);
}

}  // namespace

int UIConfirmBox::BuildDlg() {
    if (!wsDialogBase::OnCreate())
        return 0;
    // The anchor belongs to the box itself; the rows below stay placed from the box's top-left
    // corner.
    m_nAnchor = kAnchorRight | kAnchorBottom;
    if (!BuildOkCancel(this, "UIGame\\UICommonRes\\确定取消框\\背景.mgff", {64, 22, 150, 28}, &m_pOk, &m_pCancel,
                       &m_pTip)) {
        ekReport(kLevelError, "创建确定取消对话框失败");
        return 0;
    }
    return 1;
}

int UIInviteBox::BuildDlg() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_nAnchor = kAnchorRight | kAnchorBottom;
    if (!BuildOkCancel(this, "UIGame\\UICommonRes\\确定取消框\\邀请.mgff", {26, 22, 150, 40}, &m_pOk, &m_pCancel,
                       &m_pTip)) {
        ekReport(kLevelError, "控件创建失败");
        ekReport(kLevelError, "创建邀请对话框失败");
        return 0;
    }
    return 1;
}

int UIDescInputBox::BuildDlg() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UICommonRes\\描述输入框\\背景.mgff");
    const ControlRow rows[] = {
        ControlRowOf("Content", {11, 11, 191, 109}, -1, nullptr, 0, &m_pContent),
        ControlRowOf("Ok", {161, 127, 16, 13}, kOkId, "确定", 0, &m_pOk),
        ControlRowOf("Cancel", {185, 127, 16, 13}, kCancelId, "取消", 0, &m_pCancel),
        ControlRowOf("Caption", {12, 130, 58, 14}, -1, nullptr, 0, &m_pCaption),
    };
    if (!BuildControls(this, rows, "UIGame\\UICommonRes\\描述输入框\\")) {
        ekReport(kLevelError, "创建内容输入对话框界面失败");
        return 0;
    }
    // BuildControls returned true, so every row's member is set and can be used without a null
    // check. Moving these calls above it would use pointers that are still null.
    SetUpEntry(m_pContent, kMaxBytes, 1);
    m_pCaption->SetTextColor(ekRgb888To565(0x92E2FF));
    return 1;
}

int UINameInputBox::BuildDlg() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UICommonRes\\名称输入框\\背景.mgff");
    const ControlRow rows[] = {
        ControlRowOf("InputName", {15, 31, 132, 15}, -1, nullptr, 0, &m_pInputName),
        ControlRowOf("Ok", {15, 57, 46, 19}, kOkId, "确定", 0, &m_pOk),
        ControlRowOf("Cancel", {101, 57, 46, 19}, kCancelId, "取消", 0, &m_pCancel),
        ControlRowOf("Caption", {15, 12, 145, 26}, -1, nullptr, 0, &m_pCaption),
    };
    if (!BuildControls(this, rows, "UIGame\\UICommonRes\\名称输入框\\")) {
        ekReport(kLevelError, "创建内容输入对话框界面失败");
        return 0;
    }
    // The final 0 keeps the name on one line, where the description box passes 1.
    SetUpEntry(m_pInputName, kMaxBytes, 0);
    m_pCaption->SetTextColor(ekRgb888To565(0x868686));
    return 1;
}

int UIUseOrEquipBox::BuildDlg() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_nAnchor = kAnchorRight | kAnchorBottom;
    SetBackImage("UIGame\\UICommonRes\\使用或装备框\\bg.mgff");
    // All three buttons ask for a disabled picture, so an owner can grey out whichever answer does
    // not apply.
    const ControlRow rows[] = {
        ControlRowOf("Content", {41, 30, 140, 13}, -1, nullptr, 0, &m_pContent),
        ControlRowOf("Equip", {19, 61, 48, 21}, kEquipId, "装备", kLayoutDisabledImage, &m_pEquip),
        ControlRowOf("Use", {83, 61, 48, 21}, kUseId, "使用", kLayoutDisabledImage, &m_pUse),
        ControlRowOf("Cancel", {147, 61, 48, 21}, kCancelId, "取消", kLayoutDisabledImage, &m_pCancel),
    };
    if (!BuildControls(this, rows, "UIGame\\UICommonRes\\使用或装备框\\"))
        return 0;
    // The content is a chat output serving as a fixed text, so following newly added lines is
    // switched off.
    m_pContent->SetAutoScroll(0);
    return 1;
}

void UIUseOrEquipBox::SetContent(UIUseOrEquipBox* box, const char* text) {
    // Being static, this accepts a null box, and also one whose controls are not built yet.
    if (!box || !box->m_pContent)
        return;
    box->m_pContent->Clear();
    box->m_pContent->AppendText(text ? text : "");
}

void UICommonBox::SetText(wsDialogBase* box, const char* text) {
    wsLabel* caption = nullptr;
    // The casts pick the box by its real type; a null box or another type fails both, which leaves
    // caption null.
    if (auto* desc = dynamic_cast<UIDescInputBox*>(box))
        caption = desc->m_pCaption;
    else if (auto* name = dynamic_cast<UINameInputBox*>(box))
        caption = name->m_pCaption;
    if (!caption)
        return;
    // AddLine adds to the lines already there, so without clearing, a reused box would also show
    // its earlier caption.
    caption->Clear();
    caption->AddLine(text ? text : "");
}
