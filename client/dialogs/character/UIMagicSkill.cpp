/*
 * Runs the skill and magic window: a primary tab switches between two sub-tab rows, and each
 * sub-tab page holds one list with its slider. Create builds the controls and keeps the data
 * sources, and RefreshSkills and RefreshMagic then fill the lists. Control notifications arrive in
 * OnCtrlNotify, which passes them on to the tab, slider and list handling. A chosen entry lives in
 * the pick state shared through m_Links, not in this window, so most handlers first ask HeldMode
 * whether something is held. List position and slider position are kept equal after each scroll.
 */
#include "client/dialogs/character/UIMagicSkill.h"

#include <string>

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/SkillLists.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/FightCmdRequest.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "include/IInput.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsSkillGrid.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kFolder[] = "UIGame\\UIMagicSkill\\";
const char kTabSound[] = "sound\\8050124.wav";
const char kPickSound[] = "sound\\8050111.wav";
const char kCloseSound[] = "sound\\8050101.wav";

// In list order, the skill lists before the magic lists; the index plus kFirstList is the control
// id.
const char* const kListNames[UIMagicSkill::kLists] = {
    "AttackSkillImageList", "AssisantSkillImageList", "CurseSkillImgList", "PassivitySkillImgList",
    "mattackImageList",     "massisantImageList",     "massisantImageList"};
// The magic sub-tabs take their pictures from the front of this table too, so there must not be
// more magic lists than entries here.
const char* const kSubTabStems[UIMagicSkill::kSkillLists] = {"SkillAttack", "SkillAssisant", "SkillCurse",
                                                             "SkillPassivity"};

std::string Image(const std::string& stem) { return std::string(kFolder) + stem + ".mgff"; }

// Skill list ids come first and the magic ids follow them directly, so one comparison on each side
// is enough.
bool IsSkillList(int id) { return id >= UIMagicSkill::kFirstList && id < UIMagicSkill::kFirstMagicList; }

}  // namespace

UIMagicSkill::~UIMagicSkill() { Reset(); }

// Sound, skills and magics are required, and Build runs only once they are there. The description,
// state and client may be null, as they are tested where they are used. Any failure clears all
// pointers again. The lists stay empty until they are refreshed.
int UIMagicSkill::Create(SkillList* skills, MagicList* magics, ItemDescDlg* desc, CPlayerDataState* state,
                         CKelGameClient* client) {
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!m_pSound || !skills || !magics || !Build()) {
        ekReport(kLevelError, "UIMagicSkill::Create() failed");
        Reset();
        return 0;
    }
    m_pSkills = skills;
    m_pMagics = magics;
    m_pDesc = desc;
    m_pState = state;
    m_pClient = client;
    m_pPrimary->SelectTab(0);
    m_pMagicTab->HideWithPages();
    m_pSkillTab->ShowWithPage(0);
    // The primary choice counts from 1 (1 skills, 2 magic), while the two remembered sub-tabs
    // count from 0.
    m_nPrimary = 1;
    m_nSkillTab = 0;
    m_nMagicTab = 0;
    return 1;
}

// Creates everything in one pass and returns 0 at the first failure, leaving it to Create to drop
// the pointers already set.
int UIMagicSkill::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsTabCtrl>("PrimaryControl", {39, 367, 235, 18}, kPrimaryId, nullptr, 0, &m_pPrimary),
        ControlRowOf<wsButton>("cancel", {274, 10, 19, 19}, kCancelId, nullptr, 0, &m_pCancel),
        ControlRowOf<wsTabCtrl>("skillTab", {26, 40, 148, 35}, kSkillTabId, nullptr, 0, &m_pSkillTab),
        ControlRowOf<wsTabCtrl>("MagicTab", {26, 40, 111, 35}, kMagicTabId, nullptr, 0, &m_pMagicTab),
    };
    if (!BuildControls(this, rows) || !m_pPrimary || !m_pCancel || !m_pSkillTab || !m_pMagicTab)
        return 0;
    if (!m_pPrimary->CreateTabs(2) || !m_pSkillTab->CreateTabs(kSkillLists) || !m_pMagicTab->CreateTabs(kMagicLists))
        return 0;
    m_pPrimary->SetLayout(wsTabCtrl::kLayoutRow, 0);
    m_pPrimary->SetTabRect(0, 0, 0, 56, 18);
    m_pPrimary->SetTabRect(1, 179, 0, 56, 18);
    for (int i = 0; i < 2; ++i) {
        const std::string stem = i ? "Magic" : "Skill";
        m_pPrimary->SetTabImages(i, Image(stem + "Normal").c_str(), Image(stem + "Active").c_str(),
                                 Image(stem + "Pressed").c_str(), Image(stem + "Disabled").c_str());
    }
    m_pCancel->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                         "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
    for (wsTabCtrl* tab : {m_pSkillTab, m_pMagicTab}) {
        tab->SetLayout(wsTabCtrl::kLayoutRow, 0);
        // Tabs are 37 wide, so the 148 of the skill control hold four and the 111 of the magic
        // control hold three.
        tab->LayoutTabs(0, 0, 37, 35);
        for (int i = 0; i < tab->GetTabCount(); ++i)
            tab->SetTabImages(i, Image(std::string(kSubTabStems[i]) + "Normal").c_str(),
                              Image(std::string(kSubTabStems[i]) + "Active").c_str(),
                              Image(std::string(kSubTabStems[i]) + "Pressed").c_str(), nullptr);
    }
    // The three parts of a row repeat at the same distance: heights 40, 11 and 11 plus gaps 8, 37
    // and 37 each make 48. Change a height and its gap together, or the parts drift apart from row
    // to row.
    const ekRect cell[3] = {{2, 3, 42, 43}, {46, 5, 141, 16}, {46, 29, 84, 40}};
    const int gaps[3] = {8, 37, 37};
    // The parts fill the slider's height of 282: up arrow 0 to 15, track 15 to 267, down arrow 267
    // to 282. The thumb starts at the top of the track and is 21 high.
    const ekRect up{0, 0, 15, 15}, down{0, 267, 15, 282}, thumb{0, 15, 15, 36}, track{0, 15, 15, 267};
    const char* const arrows[8] = {"UIGame\\UITask\\scrollbarupbt.mgff",       "UIGame\\UITask\\scrollbarupbt.mgff",
                                   "UIGame\\UITask\\scrollbarupbtdown.mgff",   "UIGame\\UITask\\scrollbarupbt.mgff",
                                   "UIGame\\UITask\\scrollbardownbt.mgff",     "UIGame\\UITask\\scrollbardownbt.mgff",
                                   "UIGame\\UITask\\scrollbardownbtdown.mgff", "UIGame\\UITask\\scrollbardownbt.mgff"};
    // List and slider of the same index belong together, and GetList and GetSlider rely on that to
    // find both by one list id.
    for (int i = 0; i < kLists; ++i) {
        m_pLists[i] = TCreateControl<wsSkillGrid>(kListNames[i], 27, 75, 40, 290, kFirstList + i);
        m_pSliders[i] = TCreateControl<wsSlider>("Skillscroll", 272, 76, 15, 282, kFirstSlider + i);
        if (!m_pLists[i] || !m_pSliders[i] || !m_pLists[i]->Create(kRows, cell, gaps))
            return 0;
        m_pLists[i]->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                    "UIGame\\selectWriteFor.mgff", "UIGame\\selectUseing.mgff");
        m_pSliders[i]->SetPartRects(&up, &down, &thumb, &track);
        const char* t = "UIGame\\UITask\\scrollbar.mgff";
        m_pSliders[i]->SetThumbImages(t, t, t, t);
        m_pSliders[i]->SetArrowImages(arrows);
        wsTabCtrl* tab = i < kSkillLists ? m_pSkillTab : m_pMagicTab;
        // Pages count from 0 within each tab control: with four skill lists, index 5 is page 1 of
        // the magic tab.
        const int page = i < kSkillLists ? i : i - kSkillLists;
        // As page controls, list and slider appear and vanish with their tab, so nothing else here
        // shows or hides them.
        tab->AddPageControl(page, m_pLists[i]);
        tab->AddPageControl(page, m_pSliders[i]);
    }
    return 1;
}

// Forgets the controls and the borrowed data without deleting them, and lets go of the sound
// reference. The links and the remembered tabs stay.
void UIMagicSkill::Reset() {
    m_pPrimary = m_pSkillTab = m_pMagicTab = nullptr;
    m_pCancel = nullptr;
    for (int i = 0; i < kLists; ++i) {
        m_pLists[i] = nullptr;
        m_pSliders[i] = nullptr;
    }
    m_pSound.reset();
    m_pSkills = nullptr;
    m_pMagics = nullptr;
    m_pDesc = nullptr;
    m_pState = nullptr;
    m_pClient = nullptr;
    m_pUnderPointer = nullptr;
    m_nHoverList = m_nHoverEntry = -1;
}

// Any id outside the lists gives null, so callers can pass an unchecked id and test the result.
wsSkillGrid* UIMagicSkill::GetList(int id) const {
    return id >= kFirstList && id < kFirstList + kLists ? m_pLists[id - kFirstList] : nullptr;
}

wsSlider* UIMagicSkill::GetSlider(int listId) const {
    return listId >= kFirstList && listId < kFirstList + kLists ? m_pSliders[listId - kFirstList] : nullptr;
}

// Static so that it can be called with a null dialog. Showing puts the open list back to its first
// row and its slider to the top; hiding changes neither.
void UIMagicSkill::Show(UIMagicSkill* dialog, int show) {
    if (!dialog)
        return;
    if (show) {
        // The open list follows from the primary choice and the sub-tab remembered for it.
        const int id = dialog->m_nPrimary == 2 ? kFirstMagicList + dialog->m_nMagicTab : kFirstList + dialog->m_nSkillTab;
        if (wsSkillGrid* list = dialog->GetList(id))
            list->SetPage(list->GetPaging()->first);
        if (wsSlider* slider = dialog->GetSlider(id))
            slider->SetPos(0);
    }
    ShowDialogWindow(dialog, show);
}

void UIMagicSkill::Toggle() { Show(this, IsVisible() ? 0 : 1); }

void UIMagicSkill::Play(const char* sound) {
    if (m_pSound)
        m_pSound->PlaySound(sound, 0);
}

void UIMagicSkill::Notice(const char* text) { wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0); }

// Without a pick state the mode reads as none. A mode other than none therefore proves that
// m_Links.pick is set, and LetGo, Pick and RightRelease use the pointer on that ground.
int UIMagicSkill::HeldMode() const { return m_Links.pick ? m_Links.pick->m_nMode : CursorPickState::kModeNone; }
int UIMagicSkill::HeldKind() const { return m_Links.pick ? m_Links.pick->m_nKind : 0; }

void UIMagicSkill::ClearSelections() {
    for (wsSkillGrid* list : m_pLists)
        if (list)
            list->ClearStates();
}

// Also empties the lists, so they show nothing until RefreshSkills and RefreshMagic fill them
// again.
void UIMagicSkill::ResetScroll() {
    for (int i = 0; i < kLists; ++i) {
        if (m_pSliders[i])
            m_pSliders[i]->SetPos(0);
        if (m_pLists[i])
            m_pLists[i]->ClearEntries();
    }
}

// Frames go off only while the pick state has both a kind and a flag; without a pick state they
// are on.
void UIMagicSkill::UpdateFrameMode() {
    const int on = m_Links.pick && m_Links.pick->m_nKind && m_Links.pick->m_nFlag ? 0 : 1;
    for (wsSkillGrid* list : m_pLists)
        if (list)
            list->EnableFrames(on);
}

// Fills nothing unless all the skill lists exist, so the window is never left half refreshed.
void UIMagicSkill::RefreshSkills() {
    if (!m_pSkills)
        return;
    for (int i = 0; i < kSkillLists; ++i)
        if (!m_pLists[i])
            return;
    // The first list leaves out the skills without an icon.
    for (int kind = 1; kind <= kSkillLists; ++kind)
        FillList(kind - 1, m_pSkills->m_Lists[kind - 1], kind == 1);
}

// Works like RefreshSkills for the lists after the skill lists, but here every list leaves out
// entries without an icon.
void UIMagicSkill::RefreshMagic() {
    if (!m_pMagics)
        return;
    for (int i = 0; i < kMagicLists; ++i)
        if (!m_pLists[kSkillLists + i])
            return;
    for (int kind = 1; kind <= kMagicLists; ++kind)
        FillList(kSkillLists + kind - 1, m_pMagics->m_Lists[kind - 1], true);
}

// Replaces the list's entries and starts it at the first row again. skipBare leaves out entries
// without an icon.
void UIMagicSkill::FillList(int index, const std::vector<SSkillEntry>& entries, bool skipBare) {
    wsSkillGrid* list = m_pLists[index];
    list->ClearEntries();
    int added = 0;
    for (const SSkillEntry& e : entries) {
        if (skipBare && e.m_strIcon.empty())
            continue;
        char level[16];
        ekFormatTo(level, sizeof level, GAME_TEXT("STR_FORMAT_LEVEL"), e.m_nLevel);
        // The same picture serves all four states of the entry; its path is cut to 259 characters.
        const std::string icon = e.m_strIcon.substr(0, 259);
        list->AddEntry(icon.c_str(), icon.c_str(), icon.c_str(), icon.c_str(), e.m_strName.c_str(), level,
                       e.m_strTooltip.c_str());
        ++added;
    }
    // The range counts the entries added, not those given: 12 entries with 2 skipped give 0 to 9.
    // With none added it is left alone, since added - 1 would be -1.
    if (added > 0) {
        list->SetPageRange(0, added - 1);
        list->SetPage(0);
        if (m_pSliders[index])
            m_pSliders[index]->SetRange(0, added - 1);
    }
}

// Drops what is held and ends the cursor's drag. Returns 1 when something was held, which callers
// use to tell a click that only dropped it from an ordinary one.
int UIMagicSkill::LetGo(bool selectCursor) {
    if (HeldMode() == CursorPickState::kModeNone)
        return 0;
    m_Links.pick->Reset();
    if (m_Links.cursor)
        m_Links.cursor->EndDrag();
    if (selectCursor) {
        // The scene's own way of selecting the shape goes first; the cursor is used directly only
        // when that link is not set.
        if (m_Links.selectCursor)
            m_Links.selectCursor(4096);
        else if (m_Links.cursor)
            m_Links.cursor->Select(4096);
    }
    return 1;
}

void UIMagicSkill::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kPrimaryId:
        if (code != wsTabCtrl::kNotifySelect || !m_pPrimary)
            return;
        // What is held does not survive a change between skills and magic, and its mark in the
        // lists goes with it.
        if (LetGo(true))
            ClearSelections();
        // One tab control is hidden with its pages before the other comes up, as both stand at the
        // same place. The sub-tab last used on that side is opened again.
        if (m_pPrimary->GetCurSel() == 0) {
            m_pMagicTab->HideWithPages();
            m_pSkillTab->ShowWithPage(m_nSkillTab);
            m_pSkillTab->SelectTab(m_nSkillTab);
            m_nPrimary = 1;
        } else {
            m_pSkillTab->HideWithPages();
            m_pMagicTab->ShowWithPage(m_nMagicTab);
            m_pMagicTab->SelectTab(m_nMagicTab);
            m_nPrimary = 2;
        }
        Play(kTabSound);
        return;
    case kSkillTabId:
    case kMagicTabId: {
        if (code != wsTabCtrl::kNotifySelect)
            return;
        const bool skills = ctrlId == kSkillTabId;
        // A sub-tab click while something is held only drops it: the remembered tab stays, nothing
        // is asked for and no sound plays.
        if (LetGo(true)) {
            if (skills)
                ClearSelections();
            return;
        }
        const int flag = skills ? CPlayerDataState::kSkillLevelsLoaded : CPlayerDataState::kMagicLevelsLoaded;
        // Until the state says the levels have arrived, each sub-tab choice asks for them again
        // with a record of four zero bytes.
        if (m_pState && !m_pState->m_bFlags[flag] && m_pClient) {
            unsigned char record[4] = {};
            m_pClient->SendPacket(record, skills ? kAskSkills : kAskMagic, int(sizeof record));
        }
        Play(kTabSound);
        (skills ? m_nSkillTab : m_nMagicTab) = (skills ? m_pSkillTab : m_pMagicTab)->GetCurSel();
        return;
    }
    case kCancelId:
        // The window does not close while something is held. OnEvent sends Escape through here
        // too, so the same rule holds for the key.
        if (code == wsButton::kNotifyClick && HeldMode() == CursorPickState::kModeNone) {
            Play(kCloseSound);
            Show(this, 0);
        }
        return;
    default: break;
    }
    // List notifications pass even while something is held, because OnList and its helpers decide
    // by the held mode themselves; slider ones do not.
    if (ctrlId >= kFirstList && ctrlId < kFirstList + kLists)
        OnList(ctrlId, code);
    else if (ctrlId >= kFirstSlider && ctrlId < kFirstSlider + kLists && HeldMode() == CursorPickState::kModeNone)
        OnSlider(ctrlId - kFirstSlider + kFirstList, code);
}

// Line and page steps both move the list by one row. The bounds are tested before each step, so
// the list stays between first and last.
void UIMagicSkill::OnSlider(int listId, int code) {
    wsSkillGrid* list = GetList(listId);
    wsSlider* slider = GetSlider(listId);
    if (!list || !slider)
        return;
    SkillGridPaging* p = list->GetPaging();
    switch (code) {
    case wsSlider::kLineUp:
    case wsSlider::kPageUp:
        if (p->current > p->first)
            list->SetPage(p->current - 1);
        break;
    case wsSlider::kLineDown:
    case wsSlider::kPageDown:
        if (p->current < p->last)
            list->SetPage(p->current + 1);
        break;
    case wsSlider::kThumbTrack:
        // Thumb positions outside the list's range are ignored, and the last line then puts the
        // slider back to the list's row.
        if (slider->GetPos() >= p->first && slider->GetPos() <= p->last)
            list->SetPage(slider->GetPos());
        break;
    case wsSlider::kTop: list->SetPage(p->first); break;
    case wsSlider::kBottom: list->SetPage(p->last); break;
    default: return;
    }
    // The list has the last word: p points at its own paging, so current is already the row set
    // above.
    slider->SetPos(p->current);
}

void UIMagicSkill::OnList(int id, int code) {
    wsSkillGrid* list = GetList(id);
    if (!list)
        return;
    switch (code) {
    case wsSkillGrid::kNotifyClick: Pick(id, list); break;
    case wsSkillGrid::kNotifyRightClick: RightRelease(id, list); break;
    case wsSkillGrid::kNotifyHover:
        // No description opens while something is held; leaving the list closes it in any case.
        if (HeldMode() == CursorPickState::kModeNone)
            Hover(id, list);
        break;
    case wsSkillGrid::kNotifyLeave:
        m_nHoverList = m_nHoverEntry = -1;
        HideDesc();
        break;
    default: break;
    }
}

// Takes the clicked entry into the pick state and puts its picture frames on the cursor. Passive
// skills cannot be taken; they only give a notice whose text depends on the scene.
void UIMagicSkill::Pick(int id, wsSkillGrid* list) {
    const bool skill = IsSkillList(id);
    if (HeldMode() != CursorPickState::kModeNone) {
        // For something taken here, the slot holds the id of the list it came from. The frames are
        // updated when that was a list of the other sort or none of these lists.
        const int source = m_Links.pick->m_Source.slot;
        if (IsSkillList(source) != skill || source < kFirstList || source >= kFirstList + kLists)
            UpdateFrameMode();
    }
    if (id == kPassiveList) {
        Notice(m_nSceneKind == SceneDialogs::kFightScene ? GAME_TEXT("STR_PASS_SKILL_TIP2")
                                                         : GAME_TEXT("STR_PASS_SKILL"));
        ClearSelections();
        return;
    }
    const int entry = list->GetClickInfo()->entry;
    if (entry < 0 || !list->GetEntry(entry) || !m_Links.pick)
        return;
    if (m_Links.cursor) {
        // The old drag ends before the new frames are set. Without frames or drag slots the entry
        // is still taken, just without a picture on the cursor.
        m_Links.cursor->EndDrag();
        const std::vector<ekSprite*> frames = list->GetEntryFrames(entry);
        if (!frames.empty() && m_Links.cursor->CreateDragSlots(int(frames.size())))
            for (size_t k = 0; k < frames.size(); ++k) m_Links.cursor->SetDragFrame(frames[k], int(k));
    }
    // The list id goes in as the slot, which is what the next Pick reads back to learn where the
    // held entry came from.
    const SPickSource source{kPickOwner, id, entry};
    m_Links.pick->Set(skill ? kPickSkill : kPickMagic, 1, 1, &source);
    m_Links.pick->m_nMode = skill ? kModeSkill : kModeMagic;
    Play(kPickSound);
}

// Depends on the scene. Outside a fight it only drops a held entry of the list's own sort; in a
// fight it uses the entry at once when nothing is held, and otherwise lets go of what is held.
void UIMagicSkill::RightRelease(int id, wsSkillGrid* list) {
    const bool skill = IsSkillList(id);
    UpdateFrameMode();
    const int held = HeldMode();
    if (m_nSceneKind != SceneDialogs::kFightScene) {
        if (held != CursorPickState::kModeNone && HeldKind() == (skill ? kPickSkill : kPickMagic)) {
            m_Links.pick->Reset();
            if (m_Links.cursor)
                m_Links.cursor->EndDrag();
        }
        ClearSelections();
        return;
    }
    if (held == CursorPickState::kModeNone) {
        const int entry = list->GetClickInfo()->entry;
        const int position = m_Links.ownPosition ? m_Links.ownPosition() : -1;
        // Fighter positions run from 0 to 19, and -1 stands for no position link. A missing entry
        // or fight link also ends it here.
        if (entry < 0 || position < 0 || position > 19 || !m_Links.fight)
            return;
        TSkillCmdParam param;
        param.isSkill = skill ? 1 : 0;
        // The list number counts from 1 within its sort, while the entry counts from 0: entry 3 of
        // the second skill list gives isSkill 1, list 2, index 3.
        param.list = skill ? id - kFirstList + 1 : id - kFirstMagicList + 1;
        param.index = entry;
        FightCmdRequest request;
        request.actor = kCmdActorPlayer;
        request.group = kCmdGroupMenu;
        request.code = kCmdMagic;
        request.param = 0;
        request.arg = FightCmdArg(param);
        // The window closes only when the fight takes the request; otherwise it stays open with
        // the marks cleared for another choice.
        if (m_Links.fight->IssueFightRequest(request))
            Show(this, 0);
        else
            ClearSelections();
        return;
    }
    // A skill list needs the skill mode but accepts either kind, while a magic list needs both
    // mode and kind to be magic. Anything else stays held.
    if (skill ? held == kModeSkill && (HeldKind() == kPickSkill || HeldKind() == kPickMagic)
              : held == kModeMagic && HeldKind() == kPickMagic) {
        LetGo(true);
        if (!skill)
            ClearSelections();
    }
}

void UIMagicSkill::HideDesc() {
    if (m_pDesc && m_pDesc->IsVisible())
        ShowDialogWindow(m_pDesc, 0);
}

// Shows the description of the entry under the pointer. The list and entry last shown are
// remembered, so further moves over the same entry do not rebuild it.
void UIMagicSkill::Hover(int id, wsSkillGrid* list) {
    UpdateFrameMode();
    const SkillGridHover* hover = list->GetHoverInfo();
    if (hover->entry < 0) {
        HideDesc();
        m_nHoverList = m_nHoverEntry = -1;
        return;
    }
    if (m_nHoverList == id && m_nHoverEntry == hover->entry)
        return;
    HideDesc();
    m_nHoverList = id;
    m_nHoverEntry = hover->entry;
    IconSlotTipLayout* tip = list->GetEntryTipLayout(hover->entry);
    if (!tip || !m_pDesc) {
        // Forgetting the entry lets the next hover over it try again, for instance once its layout
        // is there.
        m_nHoverEntry = -1;
        return;
    }
    // The description opens only when it accepts the content; it was hidden above, so a refusal
    // leaves none on screen.
    if (m_pDesc->SetContent(&tip->lines, &tip->extent, &tip->metrics, &tip->wrap, hover->tipX, hover->tipY))
        ShowDialogWindow(m_pDesc, 1);
}

// The rows have moved under a resting pointer, so a mouse move is posted to let the hover catch
// up. The slider then takes the row the list really stands at.
void UIMagicSkill::Scrolled(int index) {
    if (m_Links.postMouseMove)
        m_Links.postMouseMove();
    if (m_pSliders[index] && m_pLists[index])
        m_pSliders[index]->SetPos(m_pLists[index]->GetPaging()->current);
}

// The base dialog goes first, and what it uses never reaches the Escape and wheel handling here.
int UIMagicSkill::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code == wsKeyDown(kScanEscape)) {
        OnCtrlNotify(wsButton::kNotifyClick, kCancelId, m_pCancel);
        // Escape counts as used even when the held entry kept the window open.
        return 1;
    }
    m_pUnderPointer = ControlFromPoint(wsEventX(data), wsEventY(data));
    for (int i = 0; i < kLists; ++i) {
        // The wheel moves just the list directly under the pointer, one row a notch and within its
        // range.
        if (!m_pLists[i] || m_pUnderPointer != m_pLists[i])
            continue;
        SkillGridPaging* p = m_pLists[i]->GetPaging();
        if (code == kInputWheelUp && p->current > p->first) {
            m_pLists[i]->SetPage(p->current - 1);
            Scrolled(i);
        } else if (code == kInputWheelDown && p->current < p->last) {
            m_pLists[i]->SetPage(p->current + 1);
            Scrolled(i);
        }
    }
    // A wheel step is still reported as not used.
    return 0;
}
