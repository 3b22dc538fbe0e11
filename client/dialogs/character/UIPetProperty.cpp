/*
 * Runs a pet window with three rows for renaming, viewing, releasing and choosing pets, together
 * with its confirm boxes, password prompt and detail windows. Create builds everything and only
 * then stores the pet list, from which Refresh fills the rows and check marks. OnDlgCommand
 * receives the commands of the window and its boxes and sorts them by the dialog they come from;
 * for the window itself, OnCtrlNotify splits the control id into row and action. Releases and
 * check box choices go out as requests, and the rows follow the list at the next Refresh. A
 * release keeps its row in m_nSelected from the first press to the final answer.
 */
#include "client/dialogs/character/UIPetProperty.h"

#include <string>

#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerData.h"
#include "client/data/ItemTooltip.h"
#include "client/data/PetModels.h"
#include "client/data/PetTables.h"
#include "client/data/RequestRecord.h"
#include "client/dialogs/character/PetSkillSlotTip.h"
#include "client/dialogs/character/PetSlotAdapter.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetBars.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/dialogs/common/ProtectPrompt.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kFolder[] = "UIGame\\UIPetProperty\\";
const char kCloseSound[] = "sound\\8050101.wav";
const char kBoxCloseSound[] = "sound\\8050103.wav";
const char kEmptySlot[] = "UIGame\\UIPetProperty\\宠物属性-技能(icon).mgff";
// Vertical offset of each row; the rename box is placed by it too.
const int kRowTop[UIPetProperty::kRows] = {0, 140, 280};

void SetButtonStem(wsButton* b, const char* stem) {
    const std::string s = std::string(kFolder) + stem;
    b->SetImages((s + "(normal).mgff").c_str(), (s + "(pass).mgff").c_str(), (s + "(down).mgff").c_str(),
                 (s + "(distable).mgff").c_str());
}

}  // namespace

// With clicks off the box swallows nothing and reports each event as unhandled, so it cannot step
// or notify. RefreshRow uses this for rows without a pet.
int PetCheckBox::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    return m_bAcceptsClicks ? wsCheckBox::OnEvent(code, data, modifiers) : 0;
}

UIPetProperty::~UIPetProperty() { Destroy(); }

int UIPetProperty::Create(CKelGameClient* client, PetList* pets, ItemDescDlg* desc, CPlayerBag* bag,
                          CPlayerData* player) {
    // The description dialog is not required, and HideDesc works without it; the list, the bag,
    // the player and the manager are.
    if (!pets || !bag || !player || !m_pManager) {
        ekReport(kLevelError, "UIPetProperty::Create(): an argument is missing");
        return 0;
    }
    // The sound object is held until Destroy, so Play needs no lookup. Unlike in the battle
    // window, its absence makes the creation fail.
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!m_pSound || !BuildDlg()) {
        ekReport(kLevelError, "UIPetProperty::Create(): the controls cannot be made");
        Destroy();
        return 0;
    }
    // The prompt is 164 wide and 160 high, placed relative to where the window stands at this
    // moment.
    const ekRect& r = m_tWndRect;
    m_pPassword = MakeProtectPrompt(m_pManager, "Pwd", kPasswordId, ekRect{r.left + 114, r.top + 188, r.left + 278,
                                                                           r.top + 348},
                                    this, this);
    // The chain stops at the first box that fails, and Destroy then runs over all five, so a box's
    // Destroy must cope with one that was never initialised.
    if (!m_ReleaseBox.Init(m_pManager, this, client, this) || !m_StudyBox.Init(m_pManager, this, client, nullptr) ||
        !m_ReplaceBox.Init(m_pManager, this, client, nullptr) || !m_RenameBox.Init(m_pManager, this, client, this) ||
        !m_CardBox.Init(m_pManager, this, client, nullptr)) {
        ekReport(kLevelError, "UIPetProperty::Create(): a box cannot be made");
        Destroy();
        return 0;
    }
    // Stored last, so a failed Create leaves no list behind and the other methods see the window
    // as empty.
    m_pClient = client;
    m_pPets = pets;
    m_pDesc = desc;
    m_pBag = bag;
    m_pPlayer = player;
    return 1;
}

// Returns at the first control that fails and leaves the rest as it is; the clearing up is left to
// Create, which calls Destroy.
int UIPetProperty::BuildDlg() {
    m_pClose = TCreateControl<wsButton>("cancel", 277, 10, 19, 19, kCloseId);
    if (!m_pClose)
        return 0;
    m_pClose->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                        "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
    m_pClose->SetPressOffset(0);
    for (int r = 0; r < kRows; ++r) {
        PetRowControls& c = m_Rows[r];
        const int y = kRowTop[r];
        // Offsets from this id are 0 picture, 1 rename, 2 details, 3 release, 4 fight and 5 shown.
        // The switch in OnCtrlNotify relies on the same numbers, so both must change together.
        const int id = kFirstRowId + kRowStep * r;
        c.rename = TCreateControl<wsButton>("changename", 192, 44 + y, 42, 17, id + 1);
        c.details = TCreateControl<wsButton>("chakang", 192, 73 + y, 42, 17, id + 2);
        c.release = TCreateControl<wsButton>("dismiss", 192, 102 + y, 42, 17, id + 3);
        c.level = TCreateControl<wsLabel>("petLev", 38, 47 + y, 11, 8);
        c.name = TCreateControl<wsLabel>("petname", 73, 47 + y, 96, 11);
        // The picture and skill list tops differ slightly from a step of 140, so they are given
        // for each row and do not use kRowTop.
        c.picture = TCreateControl<wsButton>("Head", 32, r == 0 ? 72 : r == 1 ? 211 : 351, 50, 50, id);
        if (!CreatePetRowBars(this, r, &c))
            return 0;
        c.skills = TCreateControl<wsIconSlotList>("petskillandmagic", 33, r == 0 ? 129 : r == 1 ? 268 : 408, 204, 40,
                                                  kFirstSkillList + r);
        c.fight = TCreateControl<PetCheckBox>("fight", 264, 82 + y, 19, 19, id + 4);
        c.shown = TCreateControl<PetCheckBox>(r == 1 ? "fight" : "FOLLOW", 264, 127 + y, 19, 19, id + 5);
        if (!c.rename || !c.details || !c.release || !c.level || !c.name || !c.picture || !c.skills || !c.fight ||
            !c.shown)
            return 0;
        SetButtonStem(c.rename, "宠物选择框-按钮改名");
        SetButtonStem(c.details, "宠物选择框-按钮察看");
        SetButtonStem(c.release, "宠物选择框-按钮解散");
        c.level->m_dwTextColor = ekRgb888To565(0xFFEA00);
        c.picture->SetPressOffset(1);
        if (!c.skills->CreateGrid(5, 5, 1) || !c.skills->AddItems(CPetRecord::kMaxSkillSlots))
            return 0;
        c.skills->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff", nullptr, nullptr, nullptr);
        for (PetCheckBox* box : {c.fight, c.shown}) {
            if (!box->CreateStates(2))
                return 0;
            // Both states share this picture; state 1 adds the mark to it.
            const char* off = "UIGame\\UIUpdataCheck\\checkbox-未选中-宠物主界面.mgff";
            box->SetStateImages(0, nullptr, off);
            box->SetStateImages(1, "UIGame\\UIPetProperty\\hun.mgff", off);
            box->SetState(0);
            box->m_bAcceptsClicks = 1;
        }
    }
    return 1;
}

// Called by the destructor and by a failed Create, so each step has to work on a half-built window
// and on one already destroyed.
void UIPetProperty::Destroy() {
    m_RenameBox.Destroy();
    m_StudyBox.Destroy();
    m_ReplaceBox.Destroy();
    m_ReleaseBox.Destroy();
    m_CardBox.Destroy();
    m_pPassword.reset();
    // The adapters of these windows were given this dialog and its pet list, so the windows go
    // before the list is forgotten below. IsWindow guards against a window the manager has already
    // dropped, and the entry is cleared before the destruction starts.
    for (UIPetBaseProperty*& details : m_pDetails) {
        if (details && m_pManager && m_pManager->IsWindow(details))
            details->Reset();
        wsDialogBase* w = details;
        details = nullptr;
        DestroyHeldWindow(m_pManager, w);
    }
    m_pClose = nullptr;
    // The rows only drop their control pointers; nothing is deleted here. RefreshRow then skips
    // them because skills is null.
    for (PetRowControls& row : m_Rows)
        row = PetRowControls();
    m_pSound.reset();
    m_pClient = nullptr;
    m_pPets = nullptr;
    m_pDesc = nullptr;
    m_pBag = nullptr;
    m_pPlayer = nullptr;
}

void UIPetProperty::Show(UIPetProperty* dialog, int show) {
    if (!dialog)
        return;
    // Filled before it appears, so that outdated rows are not seen; hiding needs no refresh.
    if (show)
        dialog->Refresh();
    ShowDialogWindow(dialog, show);
}

// Null without a list, so before Create every row counts as empty.
CPetRecord* UIPetProperty::PetAt(int row) const { return m_pPets ? m_pPets->GetAt(row) : nullptr; }

void UIPetProperty::Refresh() {
    if (!m_pPets)
        return;
    for (int r = 0; r < kRows; ++r)
        RefreshRow(r, PetAt(r));
    UpdateFightPetMark();
    UpdateShownPetMark();
}

void UIPetProperty::RefreshRow(int row, CPetRecord* pet) {
    PetRowControls& c = m_Rows[row];
    // The skill list stands for the whole row: BuildDlg either completes all rows or has them
    // cleared by Destroy.
    if (!c.skills)
        return;
    // Cleared before the test for a pet, so that nothing of a former pet's text and skills remains
    // in an empty row.
    c.level->Clear();
    c.name->Clear();
    c.skills->ClearItems();
    if (!pet) {
        for (wsButton* b : {c.rename, c.details, c.release, c.picture})
            b->Enable(0);
        // The check boxes are made deaf to events instead of being disabled like the buttons.
        c.fight->m_bAcceptsClicks = c.shown->m_bAcceptsClicks = 0;
        FillPetRowBars(c, nullptr);
        return;
    }
    for (wsButton* b : {c.rename, c.details, c.release, c.picture})
        b->Enable(1);
    c.fight->m_bAcceptsClicks = c.shown->m_bAcceptsClicks = 1;
    c.level->AddLine(ekFormat("%d", int(pet->m_nLevel)).c_str());
    if (pet->m_nLevel < 10)
        c.level->SetTextOffset(0, 3);
    // Reads no more than 16 bytes, which also suits a name without a terminating zero.
    c.name->AddLine(std::string(pet->m_szName, strnlen(pet->m_szName, 16)).c_str());
    const std::string picture =
        ekFormat("UIGame\\UIPetProperty\\petImage\\%s.mgff", pet->m_pPetInfo ? pet->m_pPetInfo->image : std::string());
    c.picture->SetImages(picture.c_str(), picture.c_str(), picture.c_str(), nullptr);
    FillPetRowBars(c, pet);
    // Three kinds of cell result. For a pet with 3 slots and skills in the first two, cells 0 and
    // 1 show their icons, cell 2 has no picture and the tip for a slot without magic, and the
    // cells from 3 on show the empty slot picture.
    const int entries = pet->GetSkillSlotCount();
    for (int k = 0; k < entries && k < CPetRecord::kMaxSkillSlots; ++k) {
        if (const SSkillEntry* e = pet->GetSkillSlot(k)) {
            const char* icon = e->m_strIcon.c_str();
            c.skills->SetItem(k, icon, icon, icon, nullptr, 1, e->m_strTooltip.c_str());
        } else {
            c.skills->SetItem(k, nullptr, nullptr, nullptr, nullptr, 1, GAME_TEXT("STR_SKILL_SLOT_NO_MAGIC"));
        }
    }
    for (int k = entries; k < CPetRecord::kMaxSkillSlots; ++k)
        c.skills->SetItem(k, kEmptySlot, kEmptySlot, kEmptySlot, nullptr, 1, GAME_TEXT("STR_PET_NULL_SOLT"));
}

void UIPetProperty::UpdateShownPetMark() {
    // All marks go first, so at most one row ends up marked. An index of -1 or one past the rows
    // leaves every box clear.
    for (PetRowControls& c : m_Rows)
        if (c.shown)
            c.shown->SetState(0);
    const int i = m_pPets ? m_pPets->GetShownIndex() : -1;
    if (i >= 0 && i < kRows && m_Rows[i].shown)
        m_Rows[i].shown->SetState(1);
}

// Works like UpdateShownPetMark with the fighting pet's index. OnCheckBox puts a clicked box back,
// so it is this method, run by Refresh, that moves the mark.
void UIPetProperty::UpdateFightPetMark() {
    for (PetRowControls& c : m_Rows)
        if (c.fight)
            c.fight->SetState(0);
    const int i = m_pPets ? m_pPets->GetFightIndex() : -1;
    if (i >= 0 && i < kRows && m_Rows[i].fight)
        m_Rows[i].fight->SetState(1);
}

void UIPetProperty::CloseConfirmBoxes() {
    // The casts give the braced list a single element type; pointers to two different box classes
    // would not deduce one.
    for (PetBoxBase* box : {static_cast<PetBoxBase*>(&m_RenameBox), static_cast<PetBoxBase*>(&m_ReleaseBox)})
        box->Show(0);
    if (wsDialogBase* pwd = m_pPassword ? m_pPassword->GetWindow() : nullptr) {
        // The sound and the clearing belong to a prompt that is on screen. The typed text is
        // removed before hiding, so it does not reappear when the prompt is next shown.
        if (pwd->IsVisible()) {
            Play(kBoxCloseSound);
            m_pPassword->Clear();
            m_pManager->ShowWindow(pwd, 0);
        }
    }
    m_StudyBox.Show(0);
    m_ReplaceBox.Show(0);
    // Detail windows are hidden but kept in m_pDetails for OpenPetDetails to reuse.
    for (UIPetBaseProperty* d : m_pDetails)
        if (d && m_pManager && m_pManager->IsWindow(d) && d->IsVisible()) {
            Play(kBoxCloseSound);
            m_pManager->ShowWindow(d, 0);
        }
}

// Creates and shows the row's window the first time and toggles it afterwards. Returns null for a
// row out of range, an empty row or a failed creation, and the window also when the call has just
// hidden it.
UIPetBaseProperty* UIPetProperty::OpenPetDetails(int row) {
    if (row < 0 || row >= kRows || !m_pManager || !PetAt(row))
        return nullptr;
    UIPetBaseProperty*& details = m_pDetails[row];
    // A window that the manager no longer knows is forgotten, and a new one is made below.
    if (details && !m_pManager->IsWindow(details))
        details = nullptr;
    if (!details) {
        details = CreatePetDetailWindow(m_pManager, row);
        if (!details)
            return nullptr;
        if (!details->Build(new PetSlotAdapter(m_pPets, row, this), m_pDesc)) {
            // Copied out first, because details refers to the member that is cleared on the next
            // line.
            wsDialogBase* w = details;
            details = nullptr;
            DestroyHeldWindow(m_pManager, w);
            return nullptr;
        }
        // Copied at creation only, so changing m_Links later does not affect a window that already
        // exists.
        details->m_pPick = m_Links.pick;
        details->m_pCursor = m_Links.cursor;
        UIPetBaseProperty::Refresh(PetAt(row), details);
        m_pManager->ShowWindow(details, 1);
        return details;
    }
    UIPetBaseProperty::Refresh(PetAt(row), details);
    if (details->IsVisible()) {
        m_pManager->ShowWindow(details, 0);
    } else {
        // A reopened window returns to its row's place, for instance 320,20 for row 1, wherever it
        // stood before.
        m_pManager->MoveWindow(details, 300 + 20 * row, 20 * row, 250, 406, 0);
        m_pManager->ShowWindow(details, 1);
    }
    return details;
}

// Without a pick state the mouse counts as empty-handed, which lets callers skip the null check.
int UIPetProperty::HeldMode() const { return m_Links.pick ? m_Links.pick->m_nMode : CursorPickState::kModeNone; }
int UIPetProperty::HeldKind() const { return m_Links.pick ? m_Links.pick->m_nKind : 0; }

ItemTargetMode* UIPetProperty::HeldTargetMode() const {
    // Passing this test also proves that m_Links.pick is set, since HeldMode gives kModeNone
    // without it.
    if (HeldMode() != CursorPickState::kModeApply || HeldKind() != kPickTargetMode)
        return nullptr;
    // Null when the held target mode is of another type, which callers treat like holding none.
    return dynamic_cast<ItemTargetMode*>(m_Links.pick->GetTargetMode());
}

// A selection callback takes precedence, and the cursor is then not touched directly.
void UIPetProperty::SelectCursor(int shape) {
    if (m_Links.selectCursor)
        m_Links.selectCursor(shape);
    else if (m_Links.cursor)
        m_Links.cursor->Select(shape);
}

void UIPetProperty::Play(const char* sound) {
    if (m_pSound)
        m_pSound->PlaySound(sound, 0);
}

void UIPetProperty::Notice(const char* key, int ms) {
    wsMessageBoxDlg::ShowNotice(GetGameStringByKey(key), ms, 0);
}

// The body is a 32-bit zero followed by the index as one byte, 5 bytes in all. The index is cut to
// 8 bits, which leaves 255 free as the value OnCheckBox sends for no pet.
void UIPetProperty::SendIndex(uint16_t type, int index) {
    RequestRecord record(5);
    record.U32(0);
    record.U8(uint8_t(index));
    SendRequest(m_pClient, type, record);
}

void UIPetProperty::HideDesc() {
    if (m_pDesc && m_pDesc->IsVisible())
        m_pDesc->RaiseAndShow(0);
}

void UIPetProperty::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    if (ctrlId == kCloseId) {
        // Closing is refused while the mouse holds something; Escape arrives under the same id and
        // meets the same rule.
        if (HeldMode() != CursorPickState::kModeNone)
            return;
        Play(kCloseSound);
        ShowDialogWindow(this, 0);
        // The boxes are windows of their own, so they are hidden one by one along with this
        // window.
        m_ReplaceBox.Show(0);
        m_RenameBox.Show(0);
        m_StudyBox.Show(0);
        m_ReleaseBox.Show(0);
        return;
    }
    if (ctrlId >= kFirstSkillList && ctrlId < kFirstSkillList + kRows) {
        const int row = ctrlId - kFirstSkillList;
        // Skill cells of an empty row react to nothing, since there is no pet to use a stone on or
        // to describe.
        if (PetAt(row))
            OnSkillList(row, code, m_Rows[row].skills);
        return;
    }
    if (ctrlId < kFirstRowId || ctrlId >= kFirstRowId + kRows * kRowStep)
        return;
    // With offset d from the first id, d / kRowStep is the row and d % kRowStep the control:
    // offset kRowStep + 3 is the release button of row 1.
    const int row = (ctrlId - kFirstRowId) / kRowStep;
    CPetRecord* pet = PetAt(row);
    switch ((ctrlId - kFirstRowId) % kRowStep) {
    case 0:  // the picture: the manager has handled the click
        if (HeldMode() == CursorPickState::kModeApply && HeldKind() == kPickUseItem)
            SelectCursor(4103);
        break;
    case 1:  // rename
        if (pet && m_RenameBox.m_pWindow) {
            // Set before the box is shown, because its command arrives later without the row.
            m_RenameBox.m_nPet = row;
            if (m_RenameBox.m_pEdit)
                m_RenameBox.m_pEdit->SetName(pet->m_szName);
            // The box opens at the height of its row: for row 1 its top lies 65 + 140 = 205 below
            // the window's top.
            m_pManager->MoveWindow(m_RenameBox.m_pWindow, m_tWndRect.left + 73, m_tWndRect.top + 65 + kRowTop[row],
                                   164, 84, 0);
            m_RenameBox.Show(1);
        }
        break;
    case 2:  // details
        if (HeldMode() == CursorPickState::kModeNone)
            OpenPetDetails(row);
        break;
    case 3:  // release
        // Detail windows of all rows are hidden, not just the one of this row.
        for (UIPetBaseProperty* d : m_pDetails)
            if (d && m_pManager->IsWindow(d))
                m_pManager->ShowWindow(d, 0);
        if (pet) {
            // Remembers the row for OnReleaseBox and OnPassword, which set it back to -1 when the
            // release is sent or cancelled.
            m_nSelected = row;
            m_ReleaseBox.SetContent(pet->m_szName, pet->m_nLevel, row);
            // A prompt still open from an earlier release would now confirm the newly selected
            // row, so it is hidden first.
            if (wsDialogBase* pwd = m_pPassword ? m_pPassword->GetWindow() : nullptr)
                m_pManager->ShowWindow(pwd, 0);
            m_ReleaseBox.Show(1);
        }
        break;
    case 4:
        OnCheckBox(row, m_Rows[row].fight, PacketType::KELGP_C_TYPE_SETFIGHTPET);
        break;
    case 5:
        // While the stall is open no request for the shown pet is sent; the player gets a message
        // in the system channel.
        if (m_Links.stallOpen && m_Links.stallOpen()) {
            if (g_pChatChannels)
                g_pChatChannels->AddChannelMessage(GAME_TEXT("STR_IN_STALL_TIP"), IChatChannels::kSystemChannel);
            m_Rows[row].shown->SetState(0);
            break;
        }
        OnCheckBox(row, m_Rows[row].shown, PacketType::KELGP_C_TYPE_SETSHOWNPET);
        break;
    }
    (void)ctrl;
}

// State 1 means the click has just ticked the box, so the row is sent; state 0 means the tick was
// taken away, and 255 is sent. Ticking row 2 sends 2 and puts the box back to 0 until the list
// names that pet.
void UIPetProperty::OnCheckBox(int row, PetCheckBox* box, uint16_t type) {
    // The box has stepped already; its mark follows the server's update.
    if (box->GetState() == 1) {
        box->SetState(0);
        SendIndex(type, row);
    } else {
        box->SetState(1);
        SendIndex(type, 255);
    }
}

void UIPetProperty::OnSkillList(int row, int code, wsIconSlotList* list) {
    const int id = kFirstSkillList + row;
    switch (code) {
    case wsIconSlotList::kNotifyPress:
    case wsIconSlotList::kNotifyRightPress:
        // -1 in both members means that no list and no cell is remembered for a tip.
        m_nTipList = m_nTipItem = -1;
        break;
    case wsIconSlotList::kNotifyRelease: {
        HideDesc();
        const int cell = *list->GetCurrentCell();
        if (HeldMode() == CursorPickState::kModeApply && HeldKind() == kPickBagItem) {
            // Only a result of 1 ends the drag and empties the mouse; after any other result the
            // item stays held.
            if (CanUseStoneOnPet(m_Links.pick->m_Source.value, row, cell) == 1) {
                if (m_Links.cursor)
                    m_Links.cursor->EndDrag();
                m_Links.pick->Reset();
            }
        } else if ((HeldMode() == CursorPickState::kModeApply && HeldKind() != 0) || HeldMode() == 3) {
            // Reached when something other than a bag item is held for use, or in mode 3.
            // Releasing with an empty hand gives no notice.
            Notice("STR_INVALID_OP");
        }
        m_nTipList = m_nTipItem = -1;
        break;
    }
    case wsIconSlotList::kNotifyHover:
        // The helper is a temporary; the hovered list and cell outlast it in the two members it
        // points to.
        if (HeldMode() == CursorPickState::kModeNone)
            PetSkillSlotTip{m_pDesc, &m_nTipList, &m_nTipItem}.OnHover(id, list);
        break;
    case wsIconSlotList::kNotifyLeave:
        HideDesc();
        m_nTipList = m_nTipItem = -1;
        break;
    }
}

int UIPetProperty::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // An event handled by the base class ends here, so the tracking of the pictures below sees
    // just what it left over.
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code == wsKeyDown(kScanEscape)) {
        Notify(1, kCloseId, m_pClose);
        return 1;
    }
    if (code != kMouseMoved)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    for (int r = 0; r < kRows; ++r) {
        const wsButton* p = m_Rows[r].picture;
        if (!p || x < p->m_tWndRect.left || x >= p->m_tWndRect.right || y < p->m_tWndRect.top ||
            y >= p->m_tWndRect.bottom)
            continue;
        // The entry into a picture is acted on once, and a picture without a pet changes neither
        // cursor nor flag.
        if (!PetAt(r) || m_bOverPicture)
            return 0;
        if (HeldMode() == CursorPickState::kModeApply && HeldKind() == kPickUseItem)
            SelectCursor(40967);
        else if (ItemTargetMode* target = HeldTargetMode())
            target->HoverKindA(r);
        // Set even when nothing is held, so picking something up over the picture has no effect on
        // the cursor until the pointer has left and come back.
        m_bOverPicture = 1;
        return 0;
    }
    // Reached when the pointer is over none of the three pictures. The cursor is then set on each
    // move, not just on the first one outside.
    m_bOverPicture = 0;
    if (HeldMode() == CursorPickState::kModeApply && HeldKind() == kPickUseItem)
        SelectCursor(4103);
    else if (ItemTargetMode* target = HeldTargetMode())
        target->ResetCursor();
    return 0;
}

void UIPetProperty::OnReleaseBox(int ctrlId) {
    if (ctrlId == PetReleaseBox::kOkId) {
        m_ReleaseBox.Show(0);
        // The list may have changed while the box was open, so the row is checked again before
        // anything is sent.
        if (m_nSelected < 0 || m_nSelected >= kRows || !PetAt(m_nSelected))
            return;
        // A protected player must enter the password first. The method returns with m_nSelected
        // still set, because OnPassword needs the row.
        if (m_pPlayer && m_pPlayer->m_Info.m_bProtected && m_pPassword && m_pPassword->GetWindow()) {
            m_pPassword->Clear();
            m_pManager->ShowWindow(m_pPassword->GetWindow(), 1);
            return;
        }
        SendPetReleaseReq(m_pClient, m_nSelected, "");
        m_nSelected = -1;
    } else if (ctrlId == m_ReleaseBox.CancelId()) {
        m_ReleaseBox.Show(0);
        m_nSelected = -1;
    }
}

void UIPetProperty::OnPassword(int ctrlId) {
    if (ctrlId == IProtectPrompt::kConfirmId) {
        // The pet is looked up once more, as it may have left the list while the prompt was open.
        // Either answer ends the release by resetting m_nSelected.
        if (m_nSelected >= 0 && m_nSelected < kRows && PetAt(m_nSelected))
            SendPetReleaseReq(m_pClient, m_nSelected, m_pPassword->GetText());
        m_nSelected = -1;
    } else if (ctrlId == IProtectPrompt::kCancelId) {
        m_nSelected = -1;
    }
}

int UIPetProperty::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    // Needed for the comparisons below as well: a box that was not created has a null window, and
    // a null dialog would match it.
    if (!dialog)
        return 0;
    if (dialog == this) {
        OnCtrlNotify(code, ctrlId, ctrl);
    } else if (dialog == m_ReleaseBox.m_pWindow) {
        OnReleaseBox(ctrlId);
    } else if (m_pPassword && dialog == m_pPassword->GetWindow()) {
        OnPassword(ctrlId);
    } else if (dialog == m_CardBox.m_pWindow) {
        m_CardBox.OnCommand(ctrlId);
    } else if (dialog == m_RenameBox.m_pWindow) {
        m_RenameBox.OnCommand(ctrlId);
    } else if (dialog == m_StudyBox.m_pWindow || dialog == m_ReplaceBox.m_pWindow) {
        // Both boxes are of one class and share this branch. The target views are reset just for a
        // cancel that the box has accepted, and only when the callback is set.
        PetStudyBox& box = dialog == m_StudyBox.m_pWindow ? m_StudyBox : m_ReplaceBox;
        if (box.OnCommand(ctrlId) && ctrlId == box.CancelId() && m_Links.resetTargetViews)
            m_Links.resetTargetViews();
    }
    return 0;
}
