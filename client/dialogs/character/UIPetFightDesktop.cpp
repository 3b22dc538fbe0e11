/*
 * Runs the battle's window of three pet rows, each with level, name, picture, bars, skill icons
 * and buttons for details and for sending the pet into the fight. Create makes the controls, Bind
 * supplies the pet list and the other objects, and RefreshSkillSlots copies the list into the
 * rows, so it must run again whenever the list has changed. Control ids carry the row number, and
 * OnCtrlNotify gets row and button back from them by arithmetic. Detail windows are kept per row
 * in m_pDetails and reused until Destroy.
 */
#include "client/dialogs/character/UIPetFightDesktop.h"

#include <string>

#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "client/data/PetModels.h"
#include "client/data/PetTables.h"
#include "client/dialogs/character/PetSkillSlotTip.h"
#include "client/dialogs/character/PetSlotAdapter.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/common/FightCmdRequest.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Shown in the skill cells that lie at or past the pet's own slot count.
const char kEmptySlot[] = "UIGame\\UIPetProperty\\宠物属性-技能(icon).mgff";

// Builds the four state pictures from one stem: stem X asks for X(normal), X(pass), X(down) and
// X(distable).mgff. The spelling of the last is part of the path.
void SetStem(wsButton* b, const char* stem) {
    const std::string s = std::string("UIGame\\UIPetProperty\\") + stem;
    b->SetImages((s + "(normal).mgff").c_str(), (s + "(pass).mgff").c_str(), (s + "(down).mgff").c_str(),
                 (s + "(distable).mgff").c_str());
}

}  // namespace

UIPetFightDesktop::~UIPetFightDesktop() { Destroy(); }

int UIPetFightDesktop::Create() {
    // Done before the early return below, so a repeated Create still hands the current manager to
    // the sub-dialogs.
    for (wsDialogRef& sub : m_SubDialogs)
        sub.m_pManager = m_pManager;
    // The close button doubles as the mark that the window is built: a second call makes no
    // controls and reports success. Destroy clears it, which allows a new build.
    if (m_pClose)
        return 1;
    m_pClose = TCreateControl<wsButton>("cancel", 233, 10, 19, 19, kCloseId);
    if (!m_pClose)
        return 0;
    m_pClose->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                        "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
    m_pClose->SetPressOffset(0);
    for (int r = 0; r < kRows; ++r) {
        Row& c = m_Rows[r];
        const int y = 140 * r;
        // Ids advance by 6 from 781, so row 1 has 787 for the picture, 789 for details and 791 for
        // fight. Three rows end at 798, just below the first skill list id 799; more rows or a
        // larger step would run into the lists.
        const int id = kFirstRowId + kRowStep * r;
        c.level = TCreateControl<wsLabel>("petLev", 38, 47 + y, 11, 8);
        c.name = TCreateControl<wsLabel>("petname", 77, 47 + y, 96, 11);
        // The picture tops are not an even 140 apart like the other controls, so they are chosen
        // row by row.
        c.picture = TCreateControl<wsButton>("Head", 32, r == 0 ? 72 : r == 1 ? 211 : 351, 50, 50, id);
        c.details = TCreateControl<wsButton>("chakang", 192, 73 + y, 36, 17, id + 2);
        c.fight = TCreateControl<wsButton>("fight", 192, 102 + y, 36, 17, id + 4);
        c.skills = TCreateControl<wsIconSlotList>("petskillandmagic", 33, r == 0 ? 129 : r == 1 ? 268 : 408, 204, 40,
                                                  kFirstSkillList + r);
        // One missing control undoes the whole window. Destroy also clears m_pClose, otherwise the
        // next Create would take the half-built window for a finished one.
        if (!c.level || !c.name || !c.picture || !c.details || !c.fight || !c.skills || !CreatePetRowBars(this, r, &c) ||
            !c.skills->CreateGrid(5, 5, 1) || !c.skills->AddItems(CPetRecord::kMaxSkillSlots)) {
            Destroy();
            return 0;
        }
        c.level->m_dwTextColor = ekRgb888To565(0xFFEA00);
        c.picture->SetPressOffset(1);
        SetStem(c.details, "宠物选择框-按钮察看");
        SetStem(c.fight, "宠物选择框-按钮出战");
        c.skills->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff", nullptr, nullptr, nullptr);
    }
    return 1;
}

void UIPetFightDesktop::Bind(PetList* pets, ItemDescDlg* desc, IFightCmdIssuer* issuer, CursorPickState* pick) {
    m_pPets = pets;
    m_pDesc = desc;
    m_pIssuer = issuer;
    m_pPick = pick;
}

void UIPetFightDesktop::Destroy() {
    for (UIPetBaseProperty*& details : m_pDetails) {
        // The manager may have dropped the window already, so the pointer is used only after
        // IsWindow confirms it.
        if (details && m_pManager && m_pManager->IsWindow(details))
            details->Reset();
        wsDialogBase* w = details;
        // Cleared before the window goes, so that code running during the destruction finds no
        // pointer to it.
        details = nullptr;
        DestroyHeldWindow(m_pManager, w);
    }
    for (wsDialogRef& sub : m_SubDialogs)
        sub.Destroy();
    m_pClose = nullptr;
    for (Row& r : m_Rows)
        r = Row();
}

void UIPetFightDesktop::RefreshSkillSlots() {
    for (int r = 0; r < kRows; ++r) {
        Row& c = m_Rows[r];
        // The skill list is the last control made in a row, so its presence stands for the whole
        // row and the others are used unchecked.
        if (!c.skills)
            continue;
        const CPetRecord* pet = m_pPets ? m_pPets->GetAt(r) : nullptr;
        for (wsButton* b : {c.picture, c.details, c.fight})
            b->Enable(pet ? 1 : 0);
        // Emptied before the test for a pet, so a row whose pet has left keeps no old text or
        // icons.
        c.level->Clear();
        c.name->Clear();
        c.skills->ClearItems();
        FillPetRowBars(c, pet);
        if (!pet)
            continue;
        c.level->AddLine(ekFormat("%d", int(pet->m_nLevel)).c_str());
        // At most 16 bytes are read, so a name that fills them needs no terminating zero.
        c.name->AddLine(std::string(pet->m_szName, strnlen(pet->m_szName, 16)).c_str());
        const std::string picture = ekFormat("UIGame\\UIPetProperty\\petImage\\%s.mgff",
                                             pet->m_pPetInfo ? pet->m_pPetInfo->image : std::string());
        c.picture->SetImages(picture.c_str(), picture.c_str(), picture.c_str(), nullptr);
        const int entries = pet->GetSkillSlotCount();
        // The second bound keeps a larger slot count within the cells made by Create. A slot
        // without a skill stays as ClearItems left it.
        for (int k = 0; k < entries && k < CPetRecord::kMaxSkillSlots; ++k)
            if (const SSkillEntry* e = pet->GetSkillSlot(k)) {
                const char* icon = e->m_strIcon.c_str();
                c.skills->SetItem(k, icon, icon, icon, nullptr, 1, e->m_strTooltip.c_str());
            }
        for (int k = entries; k < CPetRecord::kMaxSkillSlots; ++k)
            c.skills->SetItem(k, kEmptySlot, kEmptySlot, kEmptySlot, nullptr, 1, GAME_TEXT("STR_PET_NULL_SOLT"));
    }
}

// The first call for a row creates and shows its window; later calls toggle it, refreshing its
// data in either direction.
UIPetBaseProperty* UIPetFightDesktop::OpenPetDetails(int row) {
    if (row < 0 || row >= kRows || !m_pManager || !m_pPets || !m_pPets->GetAt(row))
        return nullptr;
    // A reference, so the assignments below change the row's entry in m_pDetails itself.
    UIPetBaseProperty*& details = m_pDetails[row];
    if (details && !m_pManager->IsWindow(details))
        details = nullptr;
    if (!details) {
        details = CreatePetDetailWindow(m_pManager, row);
        if (!details || !details->Build(new PetSlotAdapter(m_pPets, row), m_pDesc)) {
            wsDialogBase* w = details;
            details = nullptr;
            DestroyHeldWindow(m_pManager, w);
            return nullptr;
        }
        // Passed on at creation only; a later Bind does not reach a window that already exists.
        details->m_pPick = m_pPick;
        details->m_pCursor = m_pCursor;
        UIPetBaseProperty::Refresh(m_pPets->GetAt(row), details);
        m_pManager->ShowWindow(details, 1);
        return details;
    }
    UIPetBaseProperty::Refresh(m_pPets->GetAt(row), details);
    if (details->IsVisible()) {
        m_pManager->ShowWindow(details, 0);
    } else {
        // Each row is shifted by 20 both ways, so row 0 opens at 300,0 and row 2 at 340,40, and
        // windows open together do not cover each other fully.
        m_pManager->MoveWindow(details, 300 + 20 * row, 20 * row, 250, 406, 0);
        m_pManager->ShowWindow(details, 1);
    }
    return details;
}

int UIPetFightDesktop::HeldMode() const { return m_pPick ? m_pPick->m_nMode : CursorPickState::kModeNone; }

void UIPetFightDesktop::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (ctrlId == kCloseId) {
        // The window stays open while the mouse holds something.
        if (HeldMode() != CursorPickState::kModeNone)
            return;
        if (I3DAudio* sound = ekGetPublished<I3DAudio>("I3DAudio")) {
            sound->PlaySound("sound\\8050101.wav", 0);
            sound->Release();
        }
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    }
    if (ctrlId >= kFirstSkillList && ctrlId < kFirstSkillList + kRows) {
        const int row = ctrlId - kFirstSkillList;
        if (!m_pPets || !m_pPets->GetAt(row))
            return;
        // The helper lives for one notification; what it remembers is kept in the two members it
        // points to.
        PetSkillSlotTip tip{m_pDesc, &m_nTipList, &m_nTipItem};
        // A drop (2) does nothing in a battle.
        switch (code) {
        case wsIconSlotList::kNotifyPress:
        case wsIconSlotList::kNotifyRightPress: tip.Forget(); break;
        case wsIconSlotList::kNotifyHover:
            if (HeldMode() == CursorPickState::kModeNone)
                tip.OnHover(ctrlId, m_Rows[row].skills);
            break;
        case wsIconSlotList::kNotifyLeave: tip.OnLeave(); break;
        default: break;
        }
        return;
    }
    if (ctrlId < kFirstRowId || ctrlId >= kFirstRowId + kRows * kRowStep)
        return;
    // Id 789 is 8 past 781: row 1, remainder 2, so the details button of the second row.
    const int row = (ctrlId - kFirstRowId) / kRowStep;
    switch ((ctrlId - kFirstRowId) % kRowStep) {
    case 0:
        if (m_pPick && m_pPick->m_nMode == kPickApply && m_pPick->m_nKind == kPickUseItem && m_pCursor)
            m_pCursor->Select(kNoUseCursor);
        break;
    case 2:
        if (HeldMode() == CursorPickState::kModeNone)
            OpenPetDetails(row);
        break;
    case 4: {
        FightCmdRequest request;
        request.actor = kCmdActorPlayer;
        request.group = kCmdGroupMenu;
        request.code = kCmdChangePet;
        request.param = 0;
        // The row index is the pet to change to. It is not compared with the list here;
        // RefreshSkillSlots turns the button off in rows without a pet.
        request.arg = FightCmdArg(int64_t(row));
        if (m_pIssuer)
            m_pIssuer->IssueFightRequest(request);
        break;
    }
    }
}

int UIPetFightDesktop::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const int handled = wsDialogBase::OnEvent(code, data, modifiers);
    // Escape is reported under the close button's id, so it shares that button's handling. Without
    // a close button the base class's result stands.
    if (code == wsKeyDown(kScanEscape) && m_pClose) {
        Notify(1, kCloseId, m_pClose);
        return 1;
    }
    return handled;
}
