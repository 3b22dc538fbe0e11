/*
 * Answers the scene's requests by finding the dialog concerned and passing the call on, and does
 * nothing or returns 0 while that dialog does not exist. The Notify calls feed a control event
 * into OnControlEvent, so a key press can take the same path as a click. Chat calls go to the chat
 * itself or to the detached chat window, and BindChatWorld hands the chat the pointers it works
 * with. Requests that change game data write the data first and refresh the views afterwards.
 */
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/OuterChatHost.h"

#include <utility>

#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsWndMgr.h"

// What the scene asks of the dialogs.

// The world draws the names by the scene's own flag; the manager only
// keeps the copy it is given.
void clMapUIMgr::SetShowNames(int on) { m_nShowNames = on; }

// The NPC page and the trade request are holders around a window, so the holder is tested before
// its window is read; the two lock boxes are windows themselves.
int clMapUIMgr::IsModalOpen() {
    return (m_pNpcDialog && IsWindowShown(m_pWndMgr, m_pNpcDialog->m_pWindow)) ||
                   (m_pRequestTrade && IsWindowShown(m_pWndMgr, m_pRequestTrade->m_pWindow)) ||
                   IsWindowShown(m_pWndMgr, m_pQuitLock) || IsWindowShown(m_pWndMgr, m_pLockSuccess)
               ? 1
               : 0;
}

// The arguments arrive as control, then code, and are swapped for OnControlEvent. The answer 1
// says that the desktop window was there to receive the event, not that a command acted on it.
int clMapUIMgr::NotifyDesktop(int controlId, int code) {
    if (!m_pDesktop || !m_pWndMgr || !m_pWndMgr->IsWindow(m_pDesktop->m_pWindow))
        return 0;
    OnControlEvent(m_pDesktop->m_pWindow, code, controlId, nullptr);
    return 1;
}

int clMapUIMgr::NotifyHeadImage(int controlId, int code) {
    if (!m_pWndMgr || !m_pHeadImage || !m_pWndMgr->IsWindow(m_pHeadImage))
        return 0;
    OnControlEvent(m_pHeadImage, code, controlId, nullptr);
    return 1;
}

// The pet head must be visible, while the desktop and the head image need only be registered
// windows. With the pet head hidden, the event is not delivered and the answer is 0.
int clMapUIMgr::NotifyPetHead(int controlId, int code) {
    if (!IsWindowShown(m_pWndMgr, m_pPetHeadImage))
        return 0;
    OnControlEvent(m_pPetHeadImage, code, controlId, nullptr);
    return 1;
}

void clMapUIMgr::ToggleMapWindow(MapWindow which) {
    if (!m_pLittleMapMgr || !m_pWndMgr)
        return;
    // The order must match the MapWindow values, since which is used as the index. The range check
    // has to stay ahead of that use.
    wsDialogBase* const windows[] = {m_pLittleMapMgr->m_pLittleMap, m_pLittleMapMgr->m_pAreaMap,
                                     m_pLittleMapMgr->m_pWorldMap};
    if (which < kLittleMap || which > kWorldMap)
        return;
    wsDialogBase* target = windows[which];
    if (!target || !m_pWndMgr->IsWindow(target))
        return;
    // The wanted state is read before any window changes. With the area map open, asking for the
    // world map hides the area map, shows the world map and plays the opening sound; asking again
    // hides the world map and plays the closing one.
    const bool open = !target->IsVisible();
    for (wsDialogBase* w : windows)
        if (w && w != target && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    m_pWndMgr->ShowWindow(target, open ? 1 : 0);
    PlaySound(open ? kSubWindowOpened : kSubWindowClosed);
}

void clMapUIMgr::UseShortcut(int key) {
    if (m_pShortcutBar)
        m_pShortcutBar->TriggerSlotByKey(key);
}

void clMapUIMgr::SetShortcutPage(int page) {
    if (m_pShortcutBar)
        m_pShortcutBar->SetPage(page);
}

// The detached window has a window manager of its own; the game window's
// is not needed there.
int clMapUIMgr::InitOuterChat(ITaskMgr* taskMgr, wsWndMgr*) { return m_OuterChat.Init(taskMgr, this); }
// The outer window is lent the raw chat pointer, here and when the chat is moved out or back;
// ownership stays with m_pChat. The pointer is null when there is no chat.
void clMapUIMgr::ReleaseOuterChat() { m_OuterChat.Release(m_pChat.get()); }
void clMapUIMgr::LayoutOuterChat(int height) { m_OuterChat.Layout(height); }
void clMapUIMgr::RenderOuterChat(ekPixelBuffer* surface, int delta) { m_OuterChat.Render(surface, delta); }
void clMapUIMgr::OuterChatInput(uint32_t code, uint32_t position, int flags) {
    m_OuterChat.Input(code, position, flags);
}
void clMapUIMgr::MoveChatToOuterPanel() { m_OuterChat.Detach(m_pChat.get()); }
void clMapUIMgr::MoveChatToMainWindow() { m_OuterChat.Reattach(m_pChat.get()); }
void clMapUIMgr::RefreshChatOutput() {
    if (m_pChat)
        m_pChat->RefreshOutput();
}

void clMapUIMgr::ClearAndHideChat() {
    if (m_pChat) {
        // Saving comes before hiding, so the chat's state is stored while the chat is still up.
        m_pChat->SaveAndReset();
        m_pChat->SetVisible(0);
    }
}

void clMapUIMgr::LayoutChatInput() {
    if (m_pChat && m_pWndMgr)
        m_pChat->Relayout(m_nScreenWidth, m_nScreenHeight);
}

void clMapUIMgr::SaveChatInput() {
    if (m_pChat)
        m_pChat->SaveInputText();
}

void clMapUIMgr::RestoreChatInput() {
    if (m_pChat)
        m_pChat->RestoreInputText();
}

int clMapUIMgr::OnChatHistoryKey(uint32_t code) { return m_pChat ? m_pChat->HandleChatHistoryKey(code) : 0; }

void clMapUIMgr::DropChatFocus() {
    if (m_pChat)
        m_pChat->DropInputFocus();
}

// The assignment destroys the previous battle object, while the chat may still hold a raw pointer
// to it. The binding must follow at once to replace that pointer.
void clMapUIMgr::SetChatBattle(std::unique_ptr<IChatBattle> battle) {
    m_pChatBattle = std::move(battle);
    BindChatWorld();
}

// The whole set of pointers is built anew and handed over in one piece, so this has to run again
// whenever one of them changes. Members that are null are passed as null.
void clMapUIMgr::BindChatWorld() {
    if (!m_pChat)
        return;
    ChatWorld world;
    world.player = m_pPlayer;
    world.data = m_pData;
    world.players = m_pScenePlayers;
    world.bubbles = m_pBubbles;
    world.battle = m_pChatBattle.get();
    world.help = m_pGreenHand.get();
    m_pChat->SetWorld(world);
}

// The rectangle is written only when 1 is returned; on 0 the caller's value is left as it was. The
// window asked about is the chat's shared output window, not m_pChat.
int clMapUIMgr::GetChatRect(ekRect* rect) {
    wsDialogBase* output = CUIChat::s_pChatOutput;
    if (!rect || !output || !m_pWndMgr || !m_pWndMgr->IsWindow(output))
        return 0;
    *rect = output->m_tWndRect;
    return 1;
}

void clMapUIMgr::OnEnterMap(int mapId, int x, int y) {
    if (!m_pLittleMapMgr)
        return;
    m_pLittleMapMgr->OnEnterMap(mapId, x, y);
}

void clMapUIMgr::SetMapPlayerPos(int x, int y) {
    if (!m_pLittleMapMgr)
        return;
    if (m_pLittleMapMgr->m_pLittleMap)
        m_pLittleMapMgr->m_pLittleMap->SetPlayerPos(x, y);
    if (m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->SetPlayerPos(x, y);
}

void clMapUIMgr::ClearMapPlayers() {
    if (m_pLittleMapMgr && m_pLittleMapMgr->m_pLittleMap)
        m_pLittleMapMgr->m_pLittleMap->ClearPlayerDots();
}

void clMapUIMgr::ShowMapPlayers(int show) {
    MapImageCtrl* image = m_pLittleMapMgr && m_pLittleMapMgr->m_pLittleMap ? m_pLittleMapMgr->m_pLittleMap->m_pImageCtrl
                                                                            : nullptr;
    // The image offers only a toggle, so it is called just when the state differs. Both sides are
    // reduced to true or false first: a stored 1 and a requested 2 are equal, and toggling then
    // would hide the players.
    if (image && (image->m_bShowPlayers != 0) != (show != 0))
        image->ToggleShowPlayers();
}

void clMapUIMgr::AddMapPlayer(uint32_t id, int kind, int sameFamily, int x, int y) {
    if (m_pLittleMapMgr && m_pLittleMapMgr->m_pLittleMap)
        m_pLittleMapMgr->m_pLittleMap->AddPathPoint(id, kind, sameFamily, x, y);
}

void clMapUIMgr::ResumeAutoPath() {
    // Both outputs are null because the target's position is not wanted here.
    if (m_pLittleMapMgr && m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->GetAutoPathTarget(nullptr, nullptr);
}

void clMapUIMgr::ClearAutoPathTarget() {
    if (m_pLittleMapMgr && m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->ClearTarget();
}

// The button takes the opposite sense, so enable is inverted. The cast requires that the control
// with this id be a wsButton.
void clMapUIMgr::EnableFlyButton(int enable) {
    if (auto* fly = m_pEquipDlg ? static_cast<wsButton*>(m_pEquipDlg->GetControl(CUIEquipDlg::kFlyButtonId)) : nullptr)
        fly->Disable(enable ? 0 : 1);
}

void clMapUIMgr::HideTradeAndDuel() {
    if (m_pTradeDlg)
        UITrade::Show(m_pTradeDlg, 0);
    // The casts give the three dialogs one common type, which the braced list needs. Each window
    // is tested separately, so a missing one does not keep the others open.
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pRequestPK), static_cast<wsDialogBase*>(m_pReceivePK),
                            static_cast<wsDialogBase*>(m_pPlayerPK)})
        if (w && m_pWndMgr && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
}

void clMapUIMgr::HideDuelPreparation() {
    if (IsWindowShown(m_pWndMgr, m_pPlayerPK))
        m_pWndMgr->ShowWindow(m_pPlayerPK, 0);
}

// The own player's record names the kept position and the cool-down of
// flying back to it, counted from its arrival.
void clMapUIMgr::SetReturnPoint(uint32_t mapId, uint32_t x, uint32_t y, uint32_t word, uint32_t time) {
    if (!m_pData)
        return;
    // The order is map, x, y. FlyNoteData::kValues sets the length, so it must be at least three.
    const uint32_t values[FlyNoteData::kValues] = {mapId, x, y};
    m_pData->m_FlyNote.SetValues(values);
    // A word of zero means that no cool-down is running, and the old one is then ended instead of
    // being left to count on. The view is refreshed last so that it shows the new position and
    // cool-down together.
    if (word != 0)
        m_pData->m_FlyNote.StartCoolDown(word, time);
    else
        m_pData->m_FlyNote.EndCoolDown(time);
    if (m_pHost)
        m_pHost->Refresh(MapView::kFlyNote, 0);
}

// The view and the look are set only after the model has loaded. If the dialog is missing or the
// load fails, 0 is returned and neither is touched.
int clMapUIMgr::LoadEquipModel(int sex) {
    // The portrait shows the role's figure in its own look.
    if (!m_pEquipDlg || !m_pEquipDlg->SetPlayerModel(sex))
        return 0;
    m_pEquipDlg->SetModelView(CUIEquipDlg::kOwnModelView);
    m_pEquipDlg->SyncModelAppearance(CUIEquipDlg::kOwnModelView);
    return 1;
}
void clMapUIMgr::ClearTitles() {
    if (m_pPropertyDlg)
        m_pPropertyDlg->SetTitleList({});
}
void clMapUIMgr::SetVehicle(uint32_t vehicleId) {
    // The role enters riding this vehicle.
    if (!m_pData)
        return;
    // The vehicle is stored before the riding state, and the page is refreshed once both are in
    // place.
    m_pData->m_VehicleBar.SetVehicle(int32_t(vehicleId));
    m_pData->m_VehicleBar.SetRiding(1);
    RefreshVehiclePage();
}

void clMapUIMgr::RefreshPKState() {
    if (m_pHeadImage)
        m_pHeadImage->RefreshPKState();
}

int clMapUIMgr::IsPKMode() { return m_pHeadImage && m_pHeadImage->IsPKMode() ? 1 : 0; }
int clMapUIMgr::IsRobDartMode() { return m_pHeadImage && m_pHeadImage->IsRobDartMode() ? 1 : 0; }

void clMapUIMgr::RefreshRobDartMode() {
    if (m_pHeadImage)
        m_pHeadImage->RefreshRobDartMode();
}

void clMapUIMgr::OnBattleFieldMapChange() {
    if (m_pBattleField)
        m_pBattleField->OnMapChange();
}

void clMapUIMgr::RemoveCityFightEntries(int kind) {
    // No single battle is named: -1 goes in place of the battle id, and the kind is passed along.
    if (m_pCityFightIcon)
        m_pCityFightIcon->RemoveEntry(-1, kind);
}

int clMapUIMgr::IsNpcDialogShown() { return m_pNpcDialog && IsWindowShown(m_pWndMgr, m_pNpcDialog->m_pWindow) ? 1 : 0; }

void clMapUIMgr::CloseNpcDialog() {
    if (!IsNpcDialogShown())
        return;
    // The dialog first gets its own close command, as if its close control had been used, and only
    // then is the window hidden. The check above also guarantees that m_pNpcDialog is not null
    // here.
    m_pNpcDialog->OnCommand(1, UISysModalNPCDialog::kCloseId);
    m_pWndMgr->ShowWindow(m_pNpcDialog->m_pWindow, 0);
}

// This asks whether the player's own stall is running; the stall being looked at is a separate
// question, answered by GetBrowsedStallOwner with 0 when there is no stall manager.
int clMapUIMgr::IsStallOpen() { return m_pStall && m_pStall->IsStalling() ? 1 : 0; }
uint32_t clMapUIMgr::GetBrowsedStallOwner() { return m_pStall ? m_pStall->GetViewOwner() : 0; }

void clMapUIMgr::ResetStall() {
    if (m_pStall)
        m_pStall->Reset();
}

void clMapUIMgr::CloseStall() {
    if (m_pStall)
        m_pStall->Close();
}

// Without a stall manager the packet counts as not handled and 0 is returned; otherwise the
// stall's own answer goes back unchanged.
int clMapUIMgr::StallOnPacket(uint16_t type, const unsigned char* record, size_t length) {
    return m_pStall ? m_pStall->OnPacket(type, record, length) : 0;
}
