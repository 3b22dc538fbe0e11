// The dialog creators of both scenes' UI managers. Each makes its window
// as the dialog table's row for the record's scene says (hidden, at its
// place, with its anchor, background, caption and listener), stores it in
// the record and returns 1; on failure it leaves null there and returns 0,
// and the creators whose row asks for it destroy the scene's dialogs first
// (SceneDialogs::Release). A creator of a window the scene does not have
// returns 0 and makes nothing.
#pragma once
#include "client/dialogs/common/SceneDialogs.h"
#include "client/mainscene/ui/DialogTable.h"

class CGameDataSet;
class CIDParseTool;
class CKelGameClient;
class CPlayerDataState;
class wsDialogBase;

// The desktop size a row's place is worked out from: the screen size
// given to the UI manager for the rows that ask for it, else the desktop.
void SceneDesktopSize(const SceneDialogs& dialogs, const WindowRow& row, int* width, int* height);

// The common steps: the row's window of class Made (Slot or a class derived
// from it), stored in slot.
template <class Slot, class Made = Slot>
int CreateSceneWindow(SceneDialogs& dialogs, DialogId id, Slot*& slot, int width = -1) {
    slot = nullptr;
    const DialogRow* row = FindDialogRow(dialogs.m_nSceneKind, id);
    if (!row)
        return 0;
    int w = 0, h = 0;
    SceneDesktopSize(dialogs, row->window, &w, &h);
    if (width >= 0)
        w = width;
    slot = MakeWindow<Made>(dialogs.m_pWndMgr, row->window, w, h, dialogs.m_pListener);
    if (slot)
        return 1;
    if (row->window.flags & kRowReleaseOnFailure)
        dialogs.Release();
    slot = nullptr;
    return 0;
}

// Both scenes.
int CreateEquipDlg(SceneDialogs& dialogs);
int CreateMagicSkill(SceneDialogs& dialogs);
// The map scene returns what ItemDescDlg::Init returns; the fight also
// hides the window. A window whose Init failed is destroyed.
int CreateItemDesc(SceneDialogs& dialogs);
// screenWidth -1: the desktop's.
int CreateHeadImage(SceneDialogs& dialogs, int screenWidth = -1);
// Hidden in the map scene, shown in the fight.
int CreatePetHeadImage(SceneDialogs& dialogs);
int CreatePropertyDlg(SceneDialogs& dialogs);
int CreatePetBaseProperty(SceneDialogs& dialogs);
int CreateHelpDlg(SceneDialogs& dialogs);

// The map scene's creators.
int CreateTradeDlg(SceneDialogs& dialogs);
int CreateStudyDlg(SceneDialogs& dialogs);
int CreateRequestPK(SceneDialogs& dialogs);
int CreateReceivePK(SceneDialogs& dialogs);
int CreatePlayerPK(SceneDialogs& dialogs);
// Its owner is the record.
int CreatePetDlg(SceneDialogs& dialogs);
int CreateDescryDlg(SceneDialogs& dialogs);
int CreateEndurance(SceneDialogs& dialogs);
int CreateSystemSet(SceneDialogs& dialogs);
int CreateBoard(SceneDialogs& dialogs);
int CreateRepair(SceneDialogs& dialogs);
int CreateMarket(SceneDialogs& dialogs);
int CreateAccountServer(SceneDialogs& dialogs);
int CreateProtectPassword(SceneDialogs& dialogs);
int CreateDeleteRoleProtect(SceneDialogs& dialogs);
int CreateQuestion(SceneDialogs& dialogs);
int CreateRecipeDlg(SceneDialogs& dialogs);
int CreateNPCTradeSale(SceneDialogs& dialogs);
int CreateNPCTrade(SceneDialogs& dialogs);
int CreateTaskDlg(SceneDialogs& dialogs);
// At the top from 800 pixels wide, else at the bottom-left corner.
int CreateShortcutBar(SceneDialogs& dialogs);
// UIBank::Create runs first and must succeed; the settings follow it and
// the bank is hidden. When Create fails the window stays in the record.
int CreateBank(SceneDialogs& dialogs, CKelGameClient* client, CPlayerDataState* state, CGameDataSet* data,
               ItemDescDlg* itemDesc);

// The windows the map UI manager's Init makes itself, with the screen
// size it was given.
// Given the tables and shown at once.
int CreateCityFightIcon(SceneDialogs& dialogs, CIDParseTool* tables);
int CreateStatusDlg(SceneDialogs& dialogs);
int CreateStore(SceneDialogs& dialogs);
int CreateAccountItemBar(SceneDialogs& dialogs);
int CreateLetter(SceneDialogs& dialogs);
int CreatePetBank(SceneDialogs& dialogs);
int CreateRelation(SceneDialogs& dialogs);
int CreateRelationConfirm(SceneDialogs& dialogs);
int CreateStatistics(SceneDialogs& dialogs);
// Children of the desktop.
int CreateQuitLock(SceneDialogs& dialogs);
int CreateLockSuccess(SceneDialogs& dialogs);

// The fight scene's creators of the dialogs below the fight.
int CreatePetFightDesktop(SceneDialogs& dialogs);
// Only when the record holds none yet; hidden.
int CreateEffectList(SceneDialogs& dialogs);
int CreateSelfEffectList(SceneDialogs& dialogs);
int CreateItemCoolDown(SceneDialogs& dialogs);

// Destroys every window held in the record that the manager still knows;
// every pointer is null afterwards.
void DestroySceneDialogs(SceneDialogs& dialogs);
