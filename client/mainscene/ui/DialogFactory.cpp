/*
 * Creates the scene's dialogs one by one and destroys them together. A creator usually passes its
 * DialogId and its slot in SceneDialogs to CreateSceneWindow, which gets the window made for the
 * scene kind, and returns 0 on failure; some then set up what the dialog needs or hide it. The
 * bank is put together by hand because its Create needs more arguments. DestroySceneDialogs walks
 * the dialog rows of both scene kinds and empties the slots, so a dialog is torn down through its
 * row and not by a function of its own.
 */
#include "client/mainscene/ui/DialogFactory.h"

#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIPetBank.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetFightDesktop.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/dialogs/character/UIStatusDlg.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/dialogs/social/UIBoard.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/login/UIProtectDlg.h"
#include "ui/dialogs/ItemDescDlg.h"

// A row with kRowScreenSize is laid out against the whole screen and any other row against the
// desktop. Width and height always come from the same source.
void SceneDesktopSize(const SceneDialogs& dialogs, const WindowRow& row, int* width, int* height) {
    const bool screen = (row.flags & kRowScreenSize) != 0;
    *width = screen ? dialogs.m_nScreenWidth : dialogs.DesktopWidth();
    *height = screen ? dialogs.m_nScreenHeight : dialogs.DesktopHeight();
}

// The slot may be used only after CreateSceneWindow succeeds, hence the early return. The scene
// kind is copied afterwards because the dialog object doesn't exist before.
int CreateEquipDlg(SceneDialogs& d) {
    if (!CreateSceneWindow(d, DialogId::EquipDlg, d.m_pEquipDlg))
        return 0;
    d.m_pEquipDlg->m_nSceneKind = d.m_nSceneKind;
    return 1;
}

// Follows CreateEquipDlg: the window first, then the scene kind it is to work in.
int CreateMagicSkill(SceneDialogs& d) {
    if (!CreateSceneWindow(d, DialogId::MagicSkill, d.m_pMagicSkill))
        return 0;
    d.m_pMagicSkill->m_nSceneKind = d.m_nSceneKind;
    return 1;
}

int CreateItemDesc(SceneDialogs& d) {
    if (!CreateSceneWindow(d, DialogId::ItemDesc, d.m_pItemDesc))
        return 0;
    // The window exists at this point but its content may not, so a failed Init has to undo the
    // creation before 0 is returned.
    if (!d.m_pItemDesc->Init()) {
        // Nothing else holds it: it goes now rather than with the manager.
        wsDialogBase* w = d.m_pItemDesc;
        // The slot is emptied before the window is destroyed, so nobody can reach a dead window
        // through it; w keeps the pointer for the call.
        d.m_pItemDesc = nullptr;
        DestroyHeldWindow(d.m_pWndMgr, w);
        return 0;
    }
    // Reached only after Init has succeeded, and done only for the fight scene.
    if (d.m_nSceneKind == SceneDialogs::kFightScene)
        d.m_pItemDesc->RaiseAndShow(0);
    return 1;
}

// The one creator here that hands a caller's value, the screen width, on to CreateSceneWindow.
int CreateHeadImage(SceneDialogs& d, int screenWidth) {
    return CreateSceneWindow(d, DialogId::HeadImage, d.m_pHeadImage, screenWidth);
}

int CreatePetHeadImage(SceneDialogs& d) {
    if (!CreateSceneWindow(d, DialogId::PetHeadImage, d.m_pPetHeadImage))
        return 0;
    // The fight scene shows the pet's head at once; in the map scene it starts hidden and
    // something else must show it.
    d.m_pWndMgr->ShowWindow(d.m_pPetHeadImage, d.m_nSceneKind == SceneDialogs::kFightScene ? 1 : 0);
    return 1;
}

// Creators like this one need no work after the window is made, so the result of CreateSceneWindow
// goes straight back to the caller: 0 means the dialog isn't there.
int CreatePropertyDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::PropertyDlg, d.m_pPropertyDlg); }

int CreatePetBaseProperty(SceneDialogs& d) {
    return CreateSceneWindow(d, DialogId::PetBaseProperty, d.m_pPetBaseProperty);
}

int CreateHelpDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::HelpDlg, d.m_pHelpDlg); }
int CreateTradeDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::TradeDlg, d.m_pTradeDlg); }
int CreateStudyDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::StudyDlg, d.m_pStudyDlg); }
int CreateRequestPK(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::RequestPK, d.m_pRequestPK); }
int CreateReceivePK(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::ReceivePK, d.m_pReceivePK); }
int CreatePlayerPK(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::PlayerPK, d.m_pPlayerPK); }

int CreatePetDlg(SceneDialogs& d) {
    if (!CreateSceneWindow(d, DialogId::PetDlg, d.m_pPetDlg))
        return 0;
    // The dialog keeps a plain pointer to the record it was made from, so the record must stay at
    // its address as long as the dialog may use it.
    d.m_pPetDlg->m_pOwner = &d;
    return 1;
}

int CreateDescryDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::DescryDlg, d.m_pDescryDlg); }
int CreateEndurance(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Endurance, d.m_pEndurance); }
int CreateSystemSet(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::SystemSet, d.m_pSystemSet); }
int CreateBoard(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Board, d.m_pBoard); }
int CreateRepair(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Repair, d.m_pRepair); }
int CreateMarket(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Market, d.m_pMarket); }
int CreateAccountServer(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::AccountServer, d.m_pAccountServer); }

// The password window and the role deletion window below have an id and a slot each, so making one
// doesn't replace the other.
int CreateProtectPassword(SceneDialogs& d) {
    return CreateSceneWindow(d, DialogId::ProtectPassword, d.m_pProtectPassword);
}

int CreateDeleteRoleProtect(SceneDialogs& d) {
    return CreateSceneWindow(d, DialogId::DeleteRoleProtect, d.m_pDeleteRoleProtect);
}

int CreateQuestion(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Question, d.m_pQuestion); }
int CreateRecipeDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::RecipeDlg, d.m_pRecipeDlg); }
// Selling to and buying from an NPC are separate windows with separate slots; the code that opens
// one must pick the right slot.
int CreateNPCTradeSale(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::NPCTradeSale, d.m_pNPCTradeSale); }
int CreateNPCTrade(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::NPCTrade, d.m_pNPCTrade); }
int CreateTaskDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::TaskDlg, d.m_pTaskDlg); }

int CreateShortcutBar(SceneDialogs& d) {
    // A desktop of exactly 800 gets the wide bar, 799 the narrow one. Both go into the same slot,
    // so the rest of the scene needn't know which was made.
    const DialogId id = d.DesktopWidth() >= 800 ? DialogId::ShortcutBar : DialogId::ShortcutBarNarrow;
    if (!CreateSceneWindow(d, id, d.m_pShortcutBar))
        return 0;
    d.m_pShortcutBar->SetBackground(kShortcutBarBackground);
    return 1;
}

// Does by hand what CreateSceneWindow does for others: find the row, work out the size, make a
// bare window, create its content, then apply the row. The data, client, state and item
// description come from the caller because UIBank::Create takes them directly.
int CreateBank(SceneDialogs& d, CKelGameClient* client, CPlayerDataState* state, CGameDataSet* data,
               ItemDescDlg* itemDesc) {
    // Emptied first, so a scene kind without a bank row leaves a null slot and not an old pointer.
    d.m_pBank = nullptr;
    const DialogRow* row = FindDialogRow(d.m_nSceneKind, DialogId::Bank);
    if (!row)
        return 0;
    int w = 0, h = 0;
    SceneDesktopSize(d, row->window, &w, &h);
    d.m_pBank = MakeBareWindow<UIBank>(d.m_pWndMgr, row->window, w, h);
    // The test for null has to come first, since Create is called on the window itself.
    if (!d.m_pBank || !d.m_pBank->Create(data, client, state, itemDesc, nullptr))
        return 0;
    ApplyWindowRow(d.m_pBank, row->window, d.m_pListener);
    // The bank starts hidden and is shown when the player opens it.
    UIBank::Show(d.m_pBank, 0);
    return 1;
}

int CreateCityFightIcon(SceneDialogs& d, CIDParseTool* tables) {
    if (!CreateSceneWindow(d, DialogId::CityFightIcon, d.m_pCityFightIcon))
        return 0;
    // The tables are set before Show, so the icon already has them when it appears.
    d.m_pCityFightIcon->m_pTables = tables;
    d.m_pCityFightIcon->Show(1);
    return 1;
}

int CreateStatusDlg(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::StatusDlg, d.m_pStatusDlg); }
int CreateStore(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Store, d.m_pStore); }

int CreateAccountItemBar(SceneDialogs& d) {
    return CreateSceneWindow(d, DialogId::AccountItemBar, d.m_pAccountItemBar);
}

int CreateLetter(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Letter, d.m_pLetter); }
int CreatePetBank(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::PetBank, d.m_pPetBank); }
int CreateRelation(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Relation, d.m_pRelation); }

int CreateRelationConfirm(SceneDialogs& d) {
    return CreateSceneWindow(d, DialogId::RelationConfirm, d.m_pRelationConfirm);
}

int CreateStatistics(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::Statistics, d.m_pStatistics); }
// The quit lock and the lock success windows are made apart, each with its own slot, so the caller
// has to check both results.
int CreateQuitLock(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::QuitLock, d.m_pQuitLock); }
int CreateLockSuccess(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::LockSuccess, d.m_pLockSuccess); }

int CreatePetFightDesktop(SceneDialogs& d) {
    return CreateSceneWindow(d, DialogId::PetFightDesktop, d.m_pPetFightDesktop);
}

int CreateEffectList(SceneDialogs& d) {
    // May be called again at any time: a window that still lives is kept with its content. The
    // pointer alone isn't enough, as the manager may no longer know the window, so IsWindow is
    // asked too; if it says no, a new one is made.
    if (d.m_pEffectList && d.m_pWndMgr && d.m_pWndMgr->IsWindow(d.m_pEffectList))
        return 1;
    if (!CreateSceneWindow(d, DialogId::EffectList, d.m_pEffectList))
        return 0;
    // A new list starts hidden, while the early return above leaves a living one as it is, shown
    // or hidden.
    d.m_pWndMgr->ShowWindow(d.m_pEffectList, 0);
    return 1;
}

int CreateSelfEffectList(SceneDialogs& d) {
    if (d.m_pSelfEffectList && d.m_pWndMgr && d.m_pWndMgr->IsWindow(d.m_pSelfEffectList))
        return 1;
    if (!CreateSceneWindow(d, DialogId::SelfEffectList, d.m_pSelfEffectList))
        return 0;
    // Hidden through the list's own Show rather than through the window manager as in
    // CreateEffectList.
    UISelfEffectList::Show(d.m_pSelfEffectList, 0);
    return 1;
}

int CreateItemCoolDown(SceneDialogs& d) { return CreateSceneWindow(d, DialogId::CoolDown, d.m_pItemCoolDown); }

namespace {

// Empties the slot of one row and destroys its window. The pointer is read first, since clear
// wipes it, and the slot is cleared before the destruction so that nothing can follow it
// meanwhile. A slot that two rows share is therefore already empty at the second one.
void Drop(SceneDialogs& d, const DialogRow& row) {
    // A row may have no slot, and then there is nothing to read or destroy.
    if (!row.slot.get)
        return;
    wsDialogBase* w = row.slot.get(d);
    row.slot.clear(d);
    DestroyHeldWindow(d.m_pWndMgr, w);
}

}  // namespace

void DestroySceneDialogs(SceneDialogs& d) {
    // The record's own scene first, then whatever the other scene's rows
    // hold; the windows others keep for their tips go after them all.
    const int own = d.m_nSceneKind == SceneDialogs::kFightScene ? SceneDialogs::kFightScene : SceneDialogs::kMapScene;
    // Any scene kind other than the fight scene counts as the map scene, so own and other always
    // cover both tables.
    const int other = own == SceneDialogs::kMapScene ? SceneDialogs::kFightScene : SceneDialogs::kMapScene;
    // Two rounds over both tables make four walks. A row with kDialogDestroyLast is passed over in
    // the first round and dropped in the second, whichever scene it belongs to; swapping the two
    // outer loops would destroy the own scene's last windows before the other scene's ordinary
    // ones.
    for (bool last : {false, true})
        for (int kind : {own, other})
            for (const DialogRow& row : SceneDialogRows(kind))
                if (((row.roles & kDialogDestroyLast) != 0) == last)
                    Drop(d, row);
}
