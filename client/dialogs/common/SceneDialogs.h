// The windows of a scene's UI manager, as the dialog creators fill them:
// what the creators need (the window manager, the listener they give the
// windows, the screen size, which scene) and one pointer per dialog, null
// until its creator made it. The map UI manager and the fight UI manager
// each keep one (the fight's with scene kind 2 and only its own windows);
// dialogs that report to their manager hold a pointer to it.
//
// The windows belong to the window manager. Release is the UI manager's
// own: it destroys every dialog of its scene (DestroySceneDialogs of the
// dialog factory destroys every window held here) and whatever else the
// manager made. The creators that must not leave a scene half made call it
// before they fail.
#pragma once

class IDlgListener;
class wsWndMgr;

class CUIEquipDlg;
class CUIPlayerDescry;
class CUIPropertyDlg;
class ItemDescDlg;
class UIAccountItemBar;
class UIAccountServer;
class UIBank;
class UIBoard;
class UICityFightIcon;
class UIEffectList;
class UIEndurance;
class UIHeadImage;
class UIHelpDlg;
class UIItemCoolDown;
class UILetter;
class UILockSuccess;
class UIMagicSkill;
class UIMarket;
class UINPCTrade;
class UINPCTradeSale;
class UINumberInputDlg;
class UIPetBank;
class UIPetBaseProperty;
class UIPetFightDesktop;
class UIPetHeadImage;
class UIPetProperty;
class UIPlayerPK;
class UIProtectPasswordDlg;
class UIQuestion;
class UIQuitLock;
class UIReceivePK;
class UIRecipe;
class UIRelation;
class UIRelationConfirm;
class UIRepair;
class UIRequestPK;
class UISelfEffectList;
class UIShortcutBar;
class UISkillStudy;
class UIStatistics;
class UIStatusDlg;
class UIStore;
class UISystemSet;
class UITaskDlg;
class UITrade;

class SceneDialogs {
public:
    enum SceneKind { kMapScene = 1, kFightScene = 2 };

    SceneDialogs() = default;
    virtual ~SceneDialogs() = default;
    SceneDialogs(const SceneDialogs&) = delete;
    SceneDialogs& operator=(const SceneDialogs&) = delete;

    // Safe on a partly made scene and when called again.
    virtual void Release() = 0;

    // The size the creators that use the desktop rectangle take: the
    // manager's desktop, else the screen size.
    int DesktopWidth() const;
    int DesktopHeight() const;

    wsWndMgr* m_pWndMgr = nullptr;
    IDlgListener* m_pListener = nullptr;
    // The configured screen size handed to the UI manager's Init.
    int m_nScreenWidth = 800;
    int m_nScreenHeight = 600;
    int m_nSceneKind = kMapScene;

    // Both scenes.
    CUIEquipDlg* m_pEquipDlg = nullptr;
    UIMagicSkill* m_pMagicSkill = nullptr;
    ItemDescDlg* m_pItemDesc = nullptr;
    UIHeadImage* m_pHeadImage = nullptr;
    UIPetHeadImage* m_pPetHeadImage = nullptr;
    CUIPropertyDlg* m_pPropertyDlg = nullptr;
    UIPetBaseProperty* m_pPetBaseProperty = nullptr;
    UIHelpDlg* m_pHelpDlg = nullptr;

    // The map scene.
    UICityFightIcon* m_pCityFightIcon = nullptr;
    UINPCTrade* m_pNPCTrade = nullptr;
    UINPCTradeSale* m_pNPCTradeSale = nullptr;
    UITrade* m_pTradeDlg = nullptr;
    UITaskDlg* m_pTaskDlg = nullptr;
    UIShortcutBar* m_pShortcutBar = nullptr;
    UIBank* m_pBank = nullptr;
    UISkillStudy* m_pStudyDlg = nullptr;
    UIRequestPK* m_pRequestPK = nullptr;
    UIReceivePK* m_pReceivePK = nullptr;
    UIPlayerPK* m_pPlayerPK = nullptr;
    UIEndurance* m_pEndurance = nullptr;
    UIPetProperty* m_pPetDlg = nullptr;
    CUIPlayerDescry* m_pDescryDlg = nullptr;
    UISystemSet* m_pSystemSet = nullptr;
    UIRecipe* m_pRecipeDlg = nullptr;
    UIBoard* m_pBoard = nullptr;
    UIProtectPasswordDlg* m_pProtectPassword = nullptr;  // "bv"
    UINumberInputDlg* m_pDeleteRoleProtect = nullptr;    // "in"
    UIQuestion* m_pQuestion = nullptr;
    UIRepair* m_pRepair = nullptr;
    UIStatusDlg* m_pStatusDlg = nullptr;
    UIStore* m_pStore = nullptr;
    UIAccountItemBar* m_pAccountItemBar = nullptr;
    UILetter* m_pLetter = nullptr;
    UIPetBank* m_pPetBank = nullptr;
    UIRelation* m_pRelation = nullptr;
    UIRelationConfirm* m_pRelationConfirm = nullptr;
    UIStatistics* m_pStatistics = nullptr;
    UIMarket* m_pMarket = nullptr;
    UIAccountServer* m_pAccountServer = nullptr;
    UIQuitLock* m_pQuitLock = nullptr;
    UILockSuccess* m_pLockSuccess = nullptr;

    // The fight scene.
    UIPetFightDesktop* m_pPetFightDesktop = nullptr;
    UIEffectList* m_pEffectList = nullptr;
    UISelfEffectList* m_pSelfEffectList = nullptr;
    UIItemCoolDown* m_pItemCoolDown = nullptr;
};
