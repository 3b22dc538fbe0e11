/*
 * Runs the command bar of a battle for the player and the pet. Buttons and hot keys become command
 * codes, and these either open a window through the listener or go as a request to the command
 * manager. Sent requests wait in a queue; each confirmation takes the oldest one, moves the
 * actor's highlight to it and marks its target. Auto-fight blocks manual commands and repeats by a
 * countdown shown in a small window. OnCreate builds the controls, and Bind must follow before
 * requests can be issued.
 */
#include "client/battle/ui/UIFightDesktop.h"

#include <memory>
#include <utility>

#include "base/ekReport.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/CmdManager.h"
#include "client/battle/ui/FightShortcutList.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr const char* kFolder = "UIGame\\UIFightDesktop\\";
constexpr const char* kActiveMask = "UIGame\\UIFightDesktop\\指令栏激活遮罩.mgff";

// Slot order on the bars and the codes' inverses, hot keys and captions.
constexpr int kPlayerSlotToCmd[UIFightDesktop::kPlayerSlots] = {0, 6, 2, 5, 3, 1, 4, 7};
// Each pair of tables must stay inverse: slot 1 holds command 6, and command 6 maps back to slot
// 1. If only one is changed, a button and its highlight part ways.
constexpr int kPlayerCmdToSlot[UIFightDesktop::kPlayerSlots] = {0, 5, 2, 4, 6, 3, 1, 7};
// Indexed by command code, not by slot, like the captions.
constexpr int kPlayerCmdHotKey[UIFightDesktop::kPlayerSlots] = {32, 34, 37, 39, 35, 36, 33, 38};
constexpr int kPetSlotToCmd[UIFightDesktop::kPetSlots] = {0, 2, 1, 4, 5};
// Pet code 3 has no button, so its slot is -1; PetCommand refuses codes that map below 0.
constexpr int kPetCmdToSlot[UIFightDesktop::kPetCodes] = {0, 2, 1, -1, 3, 4};
constexpr int kPetCmdHotKey[UIFightDesktop::kPetCodes] = {40, 42, 41, -1, 43, 44};

// The captions are also the stems of the button picture names, so another text makes MakeCmdButton
// look for other files.
const char* PlayerCaptionText(int code) {
    switch (code) {
    case 0: return GAME_TEXT("STR_ATTACK");
    case 1: return GAME_TEXT("STR_DEF");
    case 2: return GAME_TEXT("STR_MAGIC");
    case 3: return GAME_TEXT("STR_FIGHT_CHANGE_PET");
    case 4: return GAME_TEXT("STR_QUIT");
    case 5: return GAME_TEXT("STR_USE_ITEM_PROP");
    case 6: return GAME_TEXT("STR_REP_OP2");
    case 7: return GAME_TEXT("STR_STANDY");
    default: return nullptr;
    }
}

const char* PetCaptionText(int code) {
    switch (code) {
    case 0: return GAME_TEXT("STR_ATTACK");
    case 1: return GAME_TEXT("STR_DEF");
    case 2: return GAME_TEXT("STR_REP_OP2");
    case 4: return GAME_TEXT("STR_QUIT");
    case 5: return GAME_TEXT("STR_STANDY");
    default: return nullptr;
    }
}

template <size_t N>
int At(const int (&table)[N], int index) {
    // Any index outside the table gives -1, the same answer as for a code without a slot.
    return index >= 0 && index < int(N) ? table[index] : -1;
}

// The stem X with the state over gives the folder followed by X-over.mgff.
std::string Image(const std::string& stem, const char* state) { return kFolder + stem + "-" + state + ".mgff"; }

// A command button with its four pictures named after its caption and its
// tip: the caption, a blank and the bound key.
FightCmdButton* MakeCmdButton(wsDialogBase* desk, int x, int id, const std::string& caption, int hotKey) {
    FightCmdButton* b = desk->TCreateControl<FightCmdButton>("cmd", x, 1, 35, 30, id);
    if (!b)
        return nullptr;
    b->SetImages(Image(caption, "normal").c_str(), Image(caption, "over").c_str(), Image(caption, "down").c_str(),
                 Image(caption, "disable").c_str());
    // The key text is read once, when the button is made; the tip is not rebuilt here after a
    // later change of keys.
    const std::string tip = caption + " " + CHotKeyTable::GetFightTable().GetKeyText(hotKey);
    b->SetTipText(tip.c_str());
    return b;
}

// Builds a row of empty picture cells to lie over the command buttons. For the player's eight
// cells this takes 8 * 35 + 7 gaps of 1 = 287 of the 288 pixels, and the step of 36 equals that of
// the buttons.
CellStripCtrl* MakeOverlay(wsDialogBase* desk, int x, int width, int cells) {
    CellStripCtrl* strip = desk->TCreateControl<CellStripCtrl>("CBC", x, 1, width, 30);
    if (!strip)
        return nullptr;
    std::vector<std::unique_ptr<wsCellItem>> items;
    for (int i = 0; i < cells; ++i) {
        std::unique_ptr<wsCellItem> cell = wsCellItem::Create(wsCellItem::kOwnImage);
        cell->SetHAlign(kAlignStart);
        cell->SetVAlign(kAlignStart);
        items.push_back(std::move(cell));
    }
    strip->m_matrix.SetCells(std::move(items), cells);
    strip->m_matrix.SetGap(1, 0);
    strip->m_matrix.SetCellSize(35, 30);
    // The strip only displays highlights; it is disabled because the buttons it covers have to
    // take the clicks.
    strip->Enable(0);
    return strip;
}

}  // namespace

int CRepeatCmdDlg::OnCreate() {
    if (!wsDialogBase::OnCreate()) {
        ekReport(100, "CRepeatCmdDlg::OnInit Failed");
        return 0;
    }
    SetBackImage("UIGame\\UIFightDesktop\\AutoDlg\\bg.mgff");
    m_pCancelButton = TCreateControl<wsButton>("Cancel", 58, 62, 46, 19, kCancelId);
    m_pCountLabel = TCreateControl<wsLabel>("Count", 98, 40, 16, 11);
    if (!m_pCancelButton || !m_pCountLabel) {
        ekReport(100, "CRepeatCmdDlg::OnInit Failed");
        return 0;
    }
    m_pCancelButton->SetImages("UIGame\\UIFightDesktop\\AutoDlg\\按钮－取消(normal).mgff",
                               "UIGame\\UIFightDesktop\\AutoDlg\\按钮－取消(pass).mgff",
                               "UIGame\\UIFightDesktop\\AutoDlg\\按钮－取消(down).mgff", nullptr);
    m_pCountLabel->SetAlign(4);
    return 1;
}

// The owner is set by Bind after the window is made; until then a click does nothing.
void CRepeatCmdDlg::OnCtrlNotify(int, int ctrlId, wsControl*) {
    if (ctrlId == kCancelId && m_pOwner)
        m_pOwner->CancelAutoFight();
}

void CRepeatCmdDlg::SetCount(int count) {
    if (!m_pCountLabel)
        return;
    // The label shows its name as text, so the old one is cleared before the new number is set.
    m_pCountLabel->Clear();
    m_pCountLabel->SetName(std::to_string(count).c_str());
}

UIFightDesktop::UIFightDesktop() {
    m_playerCurrent.actor = kCmdActorPlayer;
    m_petCurrent.actor = kCmdActorPet;
    // The captions are stored by code. A code without a caption still gets an empty entry, so the
    // later ones keep their index.
    for (int code = 0; code < kPlayerSlots; ++code) {
        const char* text = PlayerCaptionText(code);
        m_playerCmdCaption.push_back(text ? text : "");
    }
    for (int code = 0; code < kPetCodes; ++code) {
        const char* text = PetCaptionText(code);
        m_petCmdCaption.push_back(text ? text : "");
    }
}

UIFightDesktop::~UIFightDesktop() {
    // The member is cleared before the window is destroyed, so nothing that runs during the
    // destruction can reach it through the desktop.
    wsDialogBase* autoDialog = m_autoDialog;
    m_autoDialog = nullptr;
    DestroyHeldWindow(m_pManager, autoDialog);
}

int UIFightDesktop::PlayerSlotToCmd(int slot) { return At(kPlayerSlotToCmd, slot); }
int UIFightDesktop::PlayerCmdToSlot(int code) { return At(kPlayerCmdToSlot, code); }
int UIFightDesktop::PetCmdToSlot(int code) { return At(kPetCmdToSlot, code); }
const char* UIFightDesktop::PetCmdCaptionKey(int code) {
    static const char* const keys[kPetCodes] = {"STR_ATTACK", "STR_DEF", "STR_REP_OP2", nullptr, "STR_QUIT", "STR_STANDY"};
    return code >= 0 && code < kPetCodes ? keys[code] : nullptr;
}

// Each stage runs only if the one before it succeeded, and the loops stop at the first button that
// cannot be made. Any failure is logged once and answered with 0.
int UIFightDesktop::OnCreate() {
    bool ok = wsDialogBase::OnCreate() != 0;
    SetBackImage("UIGame\\UIFightDesktop\\战斗快捷栏(bg).mgff");
    m_nAnchor = kAnchorBottom;
    if (ok) {
        m_minimise = TCreateControl<wsButton>("CLOSE", 287, 8, 28, 25, kMinimiseId);
        m_petSign = TCreateControl<wsButton>(" ", 258, 42, 31, 36);
        ok = m_minimise && m_petSign;
    }
    if (ok) {
        SetStemImages(m_minimise, std::string(kFolder) + "快捷栏-最小化", "distable");
        m_minimise->SetTipText(GAME_TEXT("STR_MIN_TIP"));
        const std::string sign = std::string(kFolder) + "宠物标志-active.mgff";
        m_petSign->SetImages(sign.c_str(), sign.c_str(), sign.c_str(),
                             (std::string(kFolder) + "宠物标志-disable.mgff").c_str());
        // The control id carries the slot while caption and hot key go by the code. Slot 3 stands
        // at x = 108 and has command 5, so OnCtrlNotify has to translate the id back.
        for (int i = 0; ok && i < kPlayerSlots; ++i) {
            const int code = kPlayerSlotToCmd[i];
            FightCmdButton* b = MakeCmdButton(this, 36 * i, kFirstPlayerId + i, m_playerCmdCaption[size_t(code)],
                                              kPlayerCmdHotKey[code]);
            ok = b != nullptr;
            // A failed button is stored as null too, which is why the enabling loops test each
            // pointer.
            m_playerButtons.push_back(b);
        }
        for (int i = 0; ok && i < kPetSlots; ++i) {
            const int code = kPetSlotToCmd[i];
            FightCmdButton* b = MakeCmdButton(this, 313 + 35 * i, kFirstPetId + i, m_petCmdCaption[size_t(code)],
                                              kPetCmdHotKey[code]);
            ok = b != nullptr;
            m_petButtons.push_back(b);
        }
    }
    if (ok) {
        // The overlays are made after the buttons they cover.
        m_playerOverlay = MakeOverlay(this, 0, 288, kPlayerSlots);
        m_petOverlay = MakeOverlay(this, 313, 175, kPetSlots);
        ok = m_playerOverlay && m_petOverlay;
    }
    if (!ok) {
        ekReport(100, "UIFightDesktop::OnInit Failed");
        return 0;
    }
    return 1;
}

// Stores the services and builds the shortcut bars with this desktop as their owner. It answers 0
// if the bars or the countdown window cannot be made. A second call keeps the existing countdown
// window.
int UIFightDesktop::Bind(const Binding& binding) {
    m_Binding = binding;
    // The desktop pointer is set in a copy, so the stored binding keeps what the caller passed.
    FightShortcutBars::Binding bars = binding.bars;
    bars.desktop = this;
    if (!m_Bars.Build(this, bars))
        return 0;
    if (!m_autoDialog && m_pManager) {
        const ekRect& desk = m_pManager->GetDesktopRect();
        // Placed from the lower right corner: on a 1024 by 768 desktop at x = 860 and y = 588. The
        // anchors below name the same corner.
        m_autoDialog = m_pManager->TCreateWindow<CRepeatCmdDlg>(
            "Auto", 0, desk.right - desk.left - 164, desk.bottom - desk.top - 180, CRepeatCmdDlg::kWidth,
            CRepeatCmdDlg::kHeight);
        if (m_autoDialog) {
            m_autoDialog->m_pOwner = this;
            m_autoDialog->m_nAnchor = kAnchorRight | kAnchorBottom;
        }
    }
    return m_autoDialog ? 1 : 0;
}

// Drops requests and highlights of the finished battle. Auto-fight itself stays on and only its
// window is hidden, so OnBattleEnter can show it again in the next battle.
void UIFightDesktop::OnBattleLeave() {
    ClearCurrentRequest(kCmdActorPlayer);
    ClearCurrentRequest(kCmdActorPet);
    m_sentRequests.clear();
    if (m_Binding.commands)
        m_Binding.commands->Clear();
    if (m_autoFight)
        ShowDialogWindow(m_autoDialog, 0);
}

void UIFightDesktop::OnBattleEnter() {
    m_Bars.RefreshShortcutBar();
    m_Bars.RefreshPetSkillBar();
    EnablePlayerCommands(1);
    // The countdown is shown again only for the character that started it; m_ownerId was noted in
    // SetAutoFight.
    if (m_autoFight && m_ownerId == OwnCharacterId())
        ShowDialogWindow(m_autoDialog, 1);
    ClearCurrentRequest(kCmdActorPlayer);
    ClearCurrentRequest(kCmdActorPet);
    m_sentRequests.clear();
    if (m_Binding.commands)
        m_Binding.commands->Clear();
}

void UIFightDesktop::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    if (ctrlId == kMinimiseId) {
        if (m_Binding.listener)
            m_Binding.listener->OnDlgCommand(this, code, ctrlId, ctrl);
    } else if (ctrlId >= kFirstPlayerId && ctrlId < kFirstPlayerId + kPlayerSlots) {
        // The range test above keeps the index inside the table; id kFirstPlayerId + 1 gives slot
        // 1 and so command 6.
        PlayerCommand(kPlayerSlotToCmd[ctrlId - kFirstPlayerId]);
    } else if (ctrlId >= kFirstPetId && ctrlId < kFirstPetId + kPetSlots) {
        PetCommand(kPetSlotToCmd[ctrlId - kFirstPetId]);
    } else {
        m_Bars.OnCtrlNotify(code, ctrlId);
    }
}

// Looks through the player's keys, the pet's and then the shortcut bars. A matching key returns 1
// even when the command is refused, so it is not offered further.
int UIFightDesktop::OnHotKey(int commandId) {
    for (int code = 0; code < kPlayerSlots; ++code)
        if (kPlayerCmdHotKey[code] == commandId) {
            PlayerCommand(code);
            return 1;
        }
    for (int code = 0; code < kPetCodes; ++code)
        if (kPetCmdHotKey[code] == commandId) {
            PetCommand(code);
            return 1;
        }
    return m_Bars.OnHotKey(commandId);
}

void UIFightDesktop::Tell(int code, int ctrlId) {
    if (m_Binding.listener)
        m_Binding.listener->OnDlgCommand(this, code, ctrlId, nullptr);
}

// Magic, item and pet change only ask the listener to open a window, and repeat starts auto-fight.
// The remaining codes are issued as menu requests at once. Nothing happens during auto-fight or
// while the player's commands are disabled.
int UIFightDesktop::PlayerCommand(int code) {
    if (m_autoFight || !m_playerEnabled || code < 0 || code >= kPlayerSlots)
        return 0;
    switch (code) {
    case kCmdMagic: Tell(0, kOpenMagicId); return 1;
    case kCmdItem: Tell(0, kOpenItemId); return 1;
    case kCmdChangePet: Tell(0, kOpenPetId); return 1;
    case kCmdRepeat: SetAutoFight(1); return 1;
    default: break;
    }
    FightCmdRequest r;
    r.actor = kCmdActorPlayer;
    r.group = kCmdGroupMenu;
    r.code = code;
    return IssueRequest(r);
}

// Needs a pet in the fight and a code with a button. Auto-fight is not tested here because
// IssueRequest does it.
int UIFightDesktop::PetCommand(int code) {
    CGameDataSet* data = m_Binding.bars.data;
    if (!data || !data->m_Pets.GetFightPet() || PetCmdToSlot(code) < 0)
        return 0;
    FightCmdRequest r;
    r.actor = kCmdActorPet;
    r.group = kCmdGroupMenu;
    r.code = code;
    return IssueRequest(r);
}

int UIFightDesktop::IssueRequest(const FightCmdRequest& request) {
    if (m_autoFight || !m_Binding.commands)
        return 0;
    return m_Binding.commands->IssueCommand(request);
}

void UIFightDesktop::ClearShortcutSlot(int slot) { m_Bars.ClearShortcutSlot(slot); }

// Requests are appended here and taken from the front by ConfirmSentRequest, so confirmations have
// to arrive in the order of sending.
void UIFightDesktop::PushSentRequest(const FightCmdRequest& request) { m_sentRequests.push_back(request); }

void UIFightDesktop::ConfirmSentRequest() {
    if (m_sentRequests.empty())
        return;
    // Copied, since pop_front destroys the element that front refers to.
    const FightCmdRequest oldest = m_sentRequests.front();
    m_sentRequests.pop_front();
    // The actor's former highlight must go first; showing the new request overwrites the group and
    // code needed to find it.
    ClearCurrentRequest(oldest.actor);
    ShowCurrentRequest(oldest);
}

// Any actor other than the pet counts as the player. A request of the slot group lights a shortcut
// cell, one of the menu group a command button. Other groups are remembered but mark neither a
// cell nor a target.
void UIFightDesktop::ShowCurrentRequest(const FightCmdRequest& request) {
    const int actor = request.actor == kCmdActorPet ? kCmdActorPet : kCmdActorPlayer;
    FightCmdRequest& current = actor == kCmdActorPet ? m_petCurrent : m_playerCurrent;
    current = request;
    current.actor = actor;
    if (request.group == kCmdGroupSlot) {
        m_Bars.SetCurrentCell(actor, request.code);
    } else if (request.group == kCmdGroupMenu) {
        SetOverlayCell(actor, actor == kCmdActorPet ? PetCmdToSlot(request.code) : PlayerCmdToSlot(request.code), true);
    } else {
        return;
    }
    // The target position is the low byte of param: 0x0305 gives position 5.
    SetTarget(actor, request.param & 0xFF, 1);
}

// Uses the remembered group and code to find the highlight to switch off, so it has to run before
// the request is replaced.
void UIFightDesktop::ClearCurrentRequest(int actor) {
    actor = actor == kCmdActorPet ? kCmdActorPet : kCmdActorPlayer;
    FightCmdRequest& current = actor == kCmdActorPet ? m_petCurrent : m_playerCurrent;
    if (current.group == kCmdGroupSlot) {
        m_Bars.SetCurrentCell(actor, -1);
    } else if (current.group == kCmdGroupMenu) {
        SetOverlayCell(actor, actor == kCmdActorPet ? PetCmdToSlot(current.code) : PlayerCmdToSlot(current.code),
                       false);
        // Code 1 tells the listener that the magic or item choice is over, so that it can drop its
        // selection.
        if (actor == kCmdActorPlayer && current.code == kCmdMagic)
            Tell(1, kOpenMagicId);
        else if (actor == kCmdActorPlayer && current.code == kCmdItem)
            Tell(1, kOpenItemId);
    }
    current = FightCmdRequest();
    // The fresh request does not know its actor, so it is entered again.
    current.actor = actor;
    SetTarget(actor, 0, 0);
}

void UIFightDesktop::SetTarget(int actor, int pos, int active) {
    // When a marker is switched off the given position is ignored and the marker's present one is
    // used, which lets ClearCurrentRequest pass 0.
    if (!active)
        pos = actor == kCmdActorPet ? TargetMarker::State().pet.pos : TargetMarker::State().player.pos;
    if (actor == kCmdActorPet)
        TargetMarker::SetPetTarget(pos, active);
    else
        TargetMarker::SetPlayerTarget(pos, active);
}

void UIFightDesktop::SetOverlayCell(int actor, int slot, bool on) {
    CellStripCtrl* strip = static_cast<CellStripCtrl*>(actor == kCmdActorPet ? m_petOverlay : m_playerOverlay);
    wsCellItem* cell = strip ? strip->m_matrix.GetCell(slot) : nullptr;
    // A null picture removes the highlight again.
    if (cell)
        cell->SetImage(strip->m_pImageSource, on ? kActiveMask : nullptr);
}

// Disabling also clears the current request. The flag is kept besides the buttons' state because
// hot keys reach PlayerCommand without passing a button.
void UIFightDesktop::EnablePlayerCommands(int on) {
    on = on ? 1 : 0;
    if (!on)
        ClearCurrentRequest(kCmdActorPlayer);
    for (FightCmdButton* b : m_playerButtons)
        if (b)
            b->Enable(on);
    m_Bars.EnablePlayerBar(on);
    m_playerEnabled = on;
}

void UIFightDesktop::EnablePetCommands(int on) {
    on = on ? 1 : 0;
    if (!on)
        ClearCurrentRequest(kCmdActorPet);
    for (FightCmdButton* b : m_petButtons)
        if (b)
            b->Enable(on);
    m_Bars.EnablePetBar(on);
}

// Hides the countdown but does not end auto-fight; m_autoFight keeps its value.
void UIFightDesktop::DisableAllCommands() {
    EnablePetCommands(0);
    EnablePlayerCommands(0);
    ShowDialogWindow(m_autoDialog, 0);
}

uint64_t UIFightDesktop::OwnCharacterId() const {
    CGameDataSet* data = m_Binding.bars.data;
    CPlayerData* player = data ? data->GetPlayer() : nullptr;
    return player ? uint64_t(player->m_Info.m_nId) : 0;
}

// An invalid position, a missing slot table or an empty slot counts as 0, which the callers read
// as not ready to act.
int UIFightDesktop::CommandCounter(int actor) const {
    const int pos = actor == kCmdActorPet ? OwnPetFightPos : OwnFightPos;
    const FighterSlot* slot = m_Binding.fighters && IsFightPosition(pos) ? m_Binding.fighters->GetSlot(pos) : nullptr;
    return slot ? slot->m_nPointCounter : 0;
}

// Switching on sets flag, owner and count before the first steps, because AutoFightStep does
// nothing without the flag. Fighters that are ready act at once; later ones come through
// OnFighterReady.
void UIFightDesktop::SetAutoFight(int on) {
    if (!on) {
        m_autoFight = 0;
        ShowDialogWindow(m_autoDialog, 0);
        Enable(1);
        return;
    }
    m_autoFight = 1;
    m_ownerId = OwnCharacterId();
    m_autoCount = kAutoCount;
    if (m_autoDialog)
        m_autoDialog->SetCount(m_autoCount);
    for (int actor : {int(kCmdActorPlayer), int(kCmdActorPet)})
        if (m_autoFight && CommandCounter(actor) > 0)
            AutoFightStep(actor);
    // If the steps above already ended it, the window must not be shown nor the desktop disabled
    // again.
    if (!m_autoFight)
        return;
    ShowDialogWindow(m_autoDialog, 1);
    Enable(0);
}

void UIFightDesktop::AutoFightStep(int actor) {
    if (!m_autoFight)
        return;
    // Goes straight to the command manager, because IssueRequest drops everything while auto-fight
    // runs.
    if (m_Binding.commands)
        m_Binding.commands->IssueCommand(actor, kCmdGroupMenu, actor == kCmdActorPet ? kPetCmdRepeat : kCmdRepeat, 0,
                                         FightCmdArg());
    // Player and pet draw on the same count: with 2 left, the player's step leaves 1 and the pet's
    // step reaches 0 and switches auto-fight off.
    if (--m_autoCount > 0) {
        if (m_autoDialog)
            m_autoDialog->SetCount(m_autoCount);
    } else {
        SetAutoFight(0);
    }
}

// A counter of 0 or less means the fighter cannot act yet, so no step is used up.
void UIFightDesktop::OnFighterReady(int actor, int counter) {
    if (m_autoFight && counter > 0)
        AutoFightStep(actor);
}

// Called from the countdown window's button; the desktop disabled by SetAutoFight takes input
// again.
void UIFightDesktop::CancelAutoFight() {
    m_autoFight = 0;
    ShowDialogWindow(m_autoDialog, 0);
    Enable(1);
}
