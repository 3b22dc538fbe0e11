/*
 * Edits a private copy of a role and shows each change at once. SetRole loads the copy, the
 * control notifications change its sex, head and part-2 piece, and Confirm writes the checked name
 * into it. Report then hides the dialog and tells the owner, which fetches the finished role
 * through GetRole. The preview is built from the same copy and drawn over the dialog while
 * m_bPreviewReady is set.
 */
#include "client/role/UICreateRoleDlg.h"

#include <cstring>
#include <utility>

#include "base/ekReport.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/role/RoleNameRules.h"
#include "engine/actors/ekPlayerModel.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr uint32_t kEscapeDown = wsKeyDown(kScanEscape);
constexpr const char* kFolder = "UIGame\\UICreateRole\\";
constexpr int kPieceStep = 5;  // female part-2 pieces lie 5 above the male ones

void ShowNotice(const char* text, int lifetimeMs, int userValue) {
    wsMessageBoxDlg::ShowNotice(text, lifetimeMs, userValue);
}

}  // namespace

// Only the preview is released; the owner and the models are borrowed pointers and are just
// forgotten.
UICreateRoleDlg::~UICreateRoleDlg() {
    m_Preview.Release();
    m_pOwner = nullptr;
    m_pModels = nullptr;
}

int UICreateRoleDlg::OnCreate() {
    wsDialogBase::OnCreate();
    SetBackImage("UIGame\\UICreateRole\\创建角色.mgff");
    constexpr unsigned kArrow = kLayoutDistableImage | kLayoutNoPressOffset;
    constexpr unsigned kAnswer = kLayoutDisabledImage | kLayoutNoPressOffset;
    const ControlRow rows[] = {
        ControlRowOf("UserName", {71, 20, 116, 21}, kNameId, nullptr, 0, &m_pName),
        ControlRowOf("manCheckBox", {90, 57, 19, 18}, kMaleBoxId, nullptr, 0, &m_pMale),
        ControlRowOf("manCheckBox", {148, 57, 19, 18}, kFemaleBoxId, nullptr, 0, &m_pFemale),
        ControlRowOf("HL", {67, 188, 21, 21}, kHairLeftId, "按钮-左翻", kArrow, &m_pButtons[0]),
        ControlRowOf("HR", {164, 188, 21, 21}, kHairRightId, "按钮-右翻", kArrow, &m_pButtons[1]),
        ControlRowOf("CR", {67, 116, 21, 21}, kHeadLeftId, "按钮-左翻", kArrow, &m_pButtons[2]),
        ControlRowOf("CR", {164, 116, 21, 21}, kHeadRightId, "按钮-右翻", kArrow, &m_pButtons[3]),
        ControlRowOf("OK", {21, 263, 55, 27}, kOkId, "按钮-删除角色确定", kAnswer, &m_pButtons[4]),
        ControlRowOf("cancel", {131, 263, 55, 27}, kCancelId, "按钮-删除角色取消", kAnswer, &m_pButtons[5]),
        ControlRowOf("CR", {98, 96, 57, 57}, kHeadId, nullptr, 0, &m_pHead),
    };
    // Set-up goes on even when a control is missing, so each use below tests its pointer; the
    // failure is reported at the end with a return of 0.
    const bool complete = BuildControls(this, rows, kFolder);
    SetUpNameEdit(m_pName);
    for (wsCheckBox* box : {m_pMale, m_pFemale}) {
        if (!box)
            continue;
        box->CreateStates(2);
        box->SetStateImages(0, nullptr, "UIGame\\UIUpdataCheck\\checkbox-创建人物-over.mgff");
        box->SetStateImages(1, "UIGame\\UIUpdataCheck\\checkbox-选中-创建人物.mgff",
                            "UIGame\\UIUpdataCheck\\checkbox-创建人物-over.mgff");
    }
    // The starting state matches NewRole: male, head 0.
    if (m_pMale)
        m_pMale->SetState(1);
    if (m_pFemale)
        m_pFemale->SetState(0);
    if (m_pHead)
        m_pHead->SetImage("UIGame\\UICreateRole\\menheadimage\\00.mgff");
    if (!complete) {
        ekReport(kLevelError, "创建控件失败");
        ekReport(kLevelError, "创建角色对话框创建失败");
        return 0;
    }
    return 1;
}

void UICreateRoleDlg::SetUpNameEdit(wsMultiEdit* edit) {
    if (!edit)
        return;
    edit->SetLineHeight(20);
    edit->SetFontSize(14);
    edit->SetMaxLength(16);
    edit->SetMultiLine(0);
    edit->SetCaretColor(0xFFFF);
    edit->EnableIme(1);
}

void UICreateRoleDlg::SetPlayerModels(ekPlayerModel* models) { m_pModels = models; }

// Sets both boxes from the role, whatever a click did to them, so exactly one is ticked.
void UICreateRoleDlg::ShowSex() {
    if (m_pMale)
        m_pMale->SetState(m_Role.sex == 1 ? 1 : 0);
    if (m_pFemale)
        m_pFemale->SetState(m_Role.sex == 1 ? 0 : 1);
}

void UICreateRoleDlg::ShowHead() {
    if (m_pHead)
        m_pHead->SetImage(GetHeadImagePath(m_Role.headImage, int(m_Role.sex)));
}

void UICreateRoleDlg::SetRole(const SRoleEntry& entry) {
    m_Role = entry;
    BuildPreview();
    ShowSex();
    ShowHead();
    if (m_pName) {
        m_pName->Clear();
        // One byte longer than the field and zeroed, so the text ends even if all 17 bytes of the
        // name are in use.
        char name[sizeof m_Role.name + 1] = {};
        std::memcpy(name, m_Role.name, sizeof m_Role.name);
        m_pName->AppendString(name);
    }
}

// Rebuilds the preview from m_Role. The ready flag goes up only after Initialize has succeeded, so
// Draw and Update skip a preview that could not be made.
int UICreateRoleDlg::BuildPreview() {
    m_Preview.Release();
    m_bPreviewReady = 0;
    if (!m_pModels)
        return 0;
    if (!m_Preview.Initialize(0, &m_pModels[m_Role.sex ? 1 : 0]))
        return 0;
    m_bPreviewReady = 1;
    // A piece of -1 means that the part is left as the model has it.
    for (const auto& [part, piece] : {std::pair<int, int>{2, m_Role.piece2}, {5, m_Role.piece5},
                                      {4, m_Role.piece4}, {9, m_Role.piece9}})
        if (piece >= 0)
            m_Preview.PutOn(part, piece);
    m_nFrameCount = m_Preview.GetFramesPerDir();
    if (m_Preview.GetDirCount() > 4)
        m_Preview.SetDirection(4);
    return 1;
}

// Moves the part-2 piece to the same place in the other sex's range: male 3 becomes female 8, and
// switching back gives 3 again. The preview needs a full rebuild because each sex has its own
// model, and the head picture depends on the sex too.
void UICreateRoleDlg::SwitchSex() {
    if (m_Role.sex == 1) {
        m_Role.sex = 0;
        m_Role.piece2 += kPieceStep;
    } else {
        m_Role.sex = 1;
        m_Role.piece2 -= kPieceStep;
    }
    ShowSex();
    BuildPreview();
    ShowHead();
}

void UICreateRoleDlg::StepHair(int delta) {
    // The range is 0 to 4 for a male and 5 to 9 for a female. Steps stop at the ends and do not
    // wrap: a male at 4 stepped by 1 would reach 5, so nothing changes. A piece already outside
    // its range is not stepped either.
    const int low = m_Role.sex ? 0 : kPieceStep, high = low + kPieceStep - 1;
    const int piece = m_Role.piece2 + delta;
    if (piece < low || piece > high || m_Role.piece2 < low || m_Role.piece2 > high)
        return;
    m_Role.piece2 = piece;
    // The model stays the same here, so only the piece on part 2 is exchanged.
    if (m_bPreviewReady)
        m_Preview.PutOn(2, piece);
}

void UICreateRoleDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    // A click on either box switches the sex, even on the box already ticked; ShowSex then puts
    // both right.
    case kMaleBoxId:
    case kFemaleBoxId: SwitchSex(); break;
    case kHairLeftId: StepHair(-1); break;
    case kHairRightId: StepHair(1); break;
    case kHeadLeftId:
        if (m_Role.headImage > 0) {
            --m_Role.headImage;
            ShowHead();
        }
        break;
    case kHeadRightId:
        if (m_Role.headImage < kLastHead) {
            ++m_Role.headImage;
            ShowHead();
        }
        break;
    case kOkId: Confirm(); break;
    case kNameId:
        // Notification code 2 of the name edit confirms like the OK button; its other codes are
        // ignored.
        if (code == 2)
            Confirm();
        break;
    case kCancelId: Cancel(); break;
    default: break;
    }
}

int UICreateRoleDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Taken before the base class sees the key, so Escape runs Cancel and the owner is told.
    if (code == kEscapeDown) {
        Cancel();
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

int UICreateRoleDlg::ValidateName() {
    // The leading :: picks the free function of the name rules; without it the name would mean
    // this method.
    return ::ValidateName(m_pName ? m_pName->GetText() : "", NameDialog::Create, &ShowNotice);
}

// Hides the dialog before the owner hears of it, so the owner can bring up its next window at
// once. Without a window manager the dialog hides itself.
void UICreateRoleDlg::Report(int id) {
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    else
        Show(0);
    if (m_pOwner)
        m_pOwner->OnDlgCommand(this, 1, id, GetControl(id));
}

void UICreateRoleDlg::Confirm() {
    // The name is checked first, so its notice appears even when there is no owner to report to.
    if (!ValidateName() || !m_pOwner)
        return;
    // Clearing all 17 bytes and copying at most 16 leaves the last byte 0; a longer text is cut.
    std::memset(m_Role.name, 0, sizeof m_Role.name);
    std::strncpy(m_Role.name, m_pName->GetText(), sizeof m_Role.name - 1);
    Report(kOkId);
}

void UICreateRoleDlg::Cancel() {
    // Without an owner the dialog stays open.
    if (m_pOwner)
        Report(kCancelId);
}

void UICreateRoleDlg::Draw(ekPixelBuffer* surface) {
    wsDialogBase::Draw(surface);
    if (!m_bPreviewReady)
        return;
    m_fPreviewX = float(m_tWndRect.left + 146);
    m_fPreviewY = float(m_tWndRect.top + 266);
    m_Preview.SetPosition(m_fPreviewX, m_fPreviewY);
    m_Preview.Draw(0, 0, 0, 0, surface);
}

void UICreateRoleDlg::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    if (!m_bPreviewReady)
        return;
    m_dwAnimMs += deltaMs;
    // Whole steps of 100 ms are counted and the rest is kept: 250 ms add 2 and leave 50.
    m_nFrameCounter += int(m_dwAnimMs / 100);
    m_dwAnimMs %= 100;
    // The mask keeps the counter within 0 to 127 before the modulo. With 10 frames, count 127
    // shows frame 7 and count 128 starts again at frame 0.
    m_Preview.SetFrame(m_nFrameCount ? (m_nFrameCounter & 0x7F) % m_nFrameCount : 0);
}
