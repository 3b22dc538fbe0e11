/*
 * Builds, fills, times and closes two alternative result windows, of which one is shown at a time.
 * CUIFightVictor::Create makes both hidden; Show picks one by whether the result has items, closes
 * the other, fills the chosen one and restarts its clock. From then on the window closes itself,
 * through Update when the time is up or through OnEvent on a left press. ClearTexts is virtual, so
 * the shared Fill and Close also empty the item list of the window that has one.
 */
#include "client/dialogs/character/FightVictory.h"

#include <string>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "client/data/FightResultView.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

CUIFightVictor* g_pFightVictor = nullptr;

namespace {

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kGreen = 0x07E0;
// Keeps to the right edge and the vertical centre.
constexpr int kAnchor = kAnchorRight | kAnchorBottom | kAnchorHalfHeight;

// At most kNameBytes of the name, cut before a character it would split.
std::string ShownName(const std::string& name) {
    // Copying through c_str() ends the name at its first NUL.
    std::string shown(name.c_str());
    const int limit = FightVictoryDlgBase::kNameBytes;
    // Index 15 is the first byte that no longer fits. If it is the second half of a character, the
    // first half at index 14 has to go too: eight double-byte characters (16 bytes) are cut to 14
    // bytes, which is seven characters.
    if (shown.size() > size_t(limit))
        shown.resize(size_t(ekIsDBCSTrail(limit, shown.c_str()) ? limit - 1 : limit));
    return shown;
}

void SetText(wsLabel* label, const std::string& text) {
    if (label)
        label->SetName(text.c_str());
}

void Empty(wsLabel* label) {
    if (label)
        label->Clear();
}

void Colour(wsLabel* label, uint16_t colour) {
    if (label)
        label->SetTextColor(colour);
}

}  // namespace

int FightVictoryDlgBase::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>("PlayerName", {15, 46, 96, 11}, -1, nullptr, 0, &m_pPlayerName),
        ControlRowOf<wsLabel>("PlayerExp", {119, 48, 48, 8}, -1, nullptr, 0, &m_pPlayerExp),
        ControlRowOf<wsLabel>("PlayerName2", {15, 97, 96, 11}, -1, nullptr, 0, &m_pPlayerName2),
        ControlRowOf<wsLabel>("PlayerSkillPoint", {119, 99, 48, 8}, -1, nullptr, 0, &m_pPlayerSkillPoint),
        ControlRowOf<wsLabel>("PetName", {15, 64, 96, 11}, -1, nullptr, 0, &m_pPetName),
        ControlRowOf<wsLabel>("PetExp", {119, 66, 48, 8}, -1, nullptr, 0, &m_pPetExp),
        ControlRowOf<wsLabel>("PetName2", {15, 133, 96, 11}, -1, nullptr, 0, &m_pPetName2),
        ControlRowOf<wsLabel>("PetSP", {119, 135, 48, 8}, -1, nullptr, 0, &m_pPetSP),
    };
    // The outcome is returned only at the end. The steps between run even when a label is missing,
    // because the helpers skip null labels.
    const bool all = BuildControls(this, rows);
    Colour(m_pPlayerName, kWhite);
    Colour(m_pPlayerName2, kWhite);
    for (wsLabel* number : {m_pPlayerExp, m_pPlayerSkillPoint, m_pPetExp, m_pPetSP})
        Colour(number, kGreen);
    ClearTexts();
    return all ? 1 : 0;
}

void FightVictoryDlgBase::ClearTexts() {
    for (wsLabel* label : {m_pPlayerName, m_pPlayerName2, m_pPlayerExp, m_pPlayerSkillPoint, m_pPetName, m_pPetName2,
                           m_pPetExp, m_pPetSP})
        Empty(label);
}

void FightVictoryDlgBase::Fill(const FightResultView* result) {
    if (!result)
        return;
    // Needed because a result without a pet part returns early below; without this the pet labels
    // would keep the numbers of the previous fight.
    ClearTexts();
    // Only the pointer is stored, not a copy of the result.
    m_pResult = result;
    m_bFilled = 1;
    // The view keeps the player's name in its first text and the fighting
    // pet's name in its result text.
    const std::string player = ShownName(result->m_strTitle);
    SetText(m_pPlayerName, player);
    SetText(m_pPlayerName2, player);
    SetText(m_pPlayerExp, ekFormat("+%d", result->m_nExp));
    SetText(m_pPlayerSkillPoint, ekFormat("+%d", result->m_nSP));
    if (!result->m_bPetPart)
        return;
    const std::string pet = ShownName(result->m_strResult);
    SetText(m_pPetName, pet);
    SetText(m_pPetName2, pet);
    SetText(m_pPetExp, ekFormat("+%d", result->m_nPetExp));
    SetText(m_pPetSP, ekFormat("+%d", result->m_nPetLearnExp));
}

void FightVictoryDlgBase::Close() {
    ClearTexts();
    ShowDialogWindow(this, 0);
}

void FightVictoryDlgBase::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    // The time adds up over frames, so the window closes on the first frame that reaches the
    // limit: 6990 ms plus a frame of 16 ms gives 7006 and closes it.
    m_nElapsedMs += deltaMs;
    if (m_nElapsedMs < kShowMs)
        return;
    m_nElapsedMs = 0;
    Close();
}

int FightVictoryDlgBase::OnEvent(uint32_t code, uint32_t, uint32_t) {
    if (code != kLButtonDown || !IsVisible())
        return 0;
    Close();
    return 1;
}

int PlayerFVictoryDlg::Build() {
    // The base Build calls the virtual ClearTexts while m_pItems is still null, which is why
    // ClearTexts tests it.
    const int labels = FightVictoryDlgBase::Build();
    const ControlRow rows[] = {
        ControlRowOf<wsIconSlotList>("Item", {12, 176, 160, 80}, -1, nullptr, 0, &m_pItems),
    };
    // The order matters: m_pItems is used only once BuildControls has succeeded, and the grid is
    // created before the items are added to it.
    if (!BuildControls(this, rows) || !m_pItems->CreateGrid(kBootyItems, kBootyColumns, kBootyRows) ||
        !m_pItems->AddItems(kBootyItems))
        return 0;
    // A label that could not be made fails the window here, even though the item list is complete.
    return labels;
}

void PlayerFVictoryDlg::ClearTexts() {
    FightVictoryDlgBase::ClearTexts();
    if (m_pItems)
        m_pItems->ClearItems();
}

void PlayerFVictoryDlg::Fill(const FightResultView* result) {
    // This also empties the item list through the virtual ClearTexts, so cells skipped below show
    // nothing from an earlier result.
    FightVictoryDlgBase::Fill(result);
    if (!result || !m_pItems)
        return;
    // The list holds kBootyItems: later entries are not shown.
    for (int i = 0; i < FightResultView::kItemViews && i < m_pItems->GetItemCount(); ++i) {
        const SFightItemView& item = result->m_Items[i];
        // An unused entry leaves its cell empty. Later entries keep their own index and do not
        // move up.
        if (item.m_bUsed != 1)
            continue;
        const char* icon = item.m_strIcon.c_str();
        m_pItems->SetItem(i, icon, icon, icon, icon, item.m_nCount, nullptr);
    }
}

void CUIFightVictor::Place(int w, int h, int* x, int* y) {
    // Desktops up to 800 wide have fixed places. Wider ones keep 20 pixels free to the right of
    // the 182 wide window and centre it vertically: 1024 x 768 gives x = 822 and y = (768 - 270) /
    // 2 = 249.
    if (w < 800) {
        *x = 4;
        *y = 127;
    } else if (w == 800) {
        *x = 591;
        *y = 187;
    } else {
        *x = w - 202;
        *y = (h - kHeight) / 2;
    }
}

int CUIFightVictor::Create(wsWndMgr* manager) {
    m_pManager = manager;
    if (!manager)
        return 0;
    const ekRect& desk = manager->GetDesktopRect();
    const int w = desk.right - desk.left, h = desk.bottom - desk.top;
    int x = 0, y = 0;
    Place(w, h, &x, &y);
    const WindowRow petRow{"PlayerPetFVictory", At(x), At(y), kWidth, kHeight, kWndTopMost, kAnchor,
                           "UIGame\\UIFightVictor\\victorybootybg.mgff", {}};
    const WindowRow bootyRow{"PlayerFVictory", At(x), At(y), kWidth, kHeight, kWndTopMost, kAnchor,
                             "UIGame\\UIFightVictor\\victorybg.mgff", {}};
    m_pPetVictory = MakeWindow<PlayerPetFVictoryDlg>(manager, petRow, w, h);
    // The second window is tried only after the first is complete. A failure at either step falls
    // through to Destroy, which copes with pointers that are still null.
    if (m_pPetVictory && m_pPetVictory->Build()) {
        m_pVictory = MakeWindow<PlayerFVictoryDlg>(manager, bootyRow, w, h);
        if (m_pVictory && m_pVictory->Build())
            return 1;
    }
    Destroy();
    return 0;
}

void CUIFightVictor::Show(const FightResultView* result) {
    if (!result)
        return;
    // The casts give both branches the base type, since the two window classes do not convert to
    // each other.
    FightVictoryDlgBase* shown = result->m_bItems ? static_cast<FightVictoryDlgBase*>(m_pVictory) : m_pPetVictory;
    FightVictoryDlgBase* other = result->m_bItems ? static_cast<FightVictoryDlgBase*>(m_pPetVictory) : m_pVictory;
    if (!shown)
        return;
    if (other && other->IsVisible())
        other->Close();
    shown->Fill(result);
    // A click closes the window without resetting its time, so a leftover count would shorten this
    // showing.
    shown->m_nElapsedMs = 0;
    ShowDialogWindow(shown, 1);
}

void CUIFightVictor::ClearAndHide() {
    // The manager is asked whether it still knows each window before the pointer is followed.
    for (FightVictoryDlgBase* w : {static_cast<FightVictoryDlgBase*>(m_pPetVictory),
                                   static_cast<FightVictoryDlgBase*>(m_pVictory)})
        if (w && m_pManager && m_pManager->IsWindow(w))
            w->Close();
}

void CUIFightVictor::Destroy() {
    for (FightVictoryDlgBase* w : {static_cast<FightVictoryDlgBase*>(m_pPetVictory),
                                   static_cast<FightVictoryDlgBase*>(m_pVictory)}) {
        if (!w || !m_pManager || !m_pManager->IsWindow(w))
            continue;
        // The labels go with their window. Clearing the pointers first means that a ClearTexts
        // running during the destruction finds nothing to touch.
        w->m_pPlayerName = w->m_pPlayerName2 = w->m_pPlayerExp = w->m_pPlayerSkillPoint = nullptr;
        w->m_pPetName = w->m_pPetName2 = w->m_pPetExp = w->m_pPetSP = nullptr;
    }
    if (m_pVictory && m_pManager && m_pManager->IsWindow(m_pVictory))
        m_pVictory->m_pItems = nullptr;
    // The members are emptied before the windows are destroyed, so nothing that runs meanwhile can
    // reach a dying window through them, and a second Destroy finds nothing to do.
    wsDialogBase* pet = m_pPetVictory;
    wsDialogBase* booty = m_pVictory;
    m_pPetVictory = nullptr;
    m_pVictory = nullptr;
    DestroyHeldWindow(m_pManager, pet);
    DestroyHeldWindow(m_pManager, booty);
}
