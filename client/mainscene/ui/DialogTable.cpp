/*
 * Holds two constant tables of windows, one for the map scene and one for the fight, and the
 * lookups over them. A creator finds its row by scene and id and builds the window from the row's
 * first part; code that loops over the rows then reaches the same window through the row's slot
 * functions, without knowing its class. The rows hold no live state: the pointers sit in the
 * SceneDialogs the caller passes in. Rows stand in the order the UI manager makes the windows, so
 * their position is part of the data.
 */
#include "client/mainscene/ui/DialogTable.h"

#include "client/dialogs/common/SceneDialogs.h"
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

// The header declares both strings extern, and that declaration has to be seen before these lines:
// a const at namespace scope is otherwise private to its source file and the creators could not
// link to it. Neither ShortcutBar row names this background; both leave theirs null.
const char* const kShortcutBarBackground = "UIGame\\UIShortcutBar\\background.mgff";
// The SystemSet row in the map table uses this same constant, so a change here reaches both the
// row and the code that sets the background through the window.
const char* const kSystemSetBackground = "UIGame\\UISystemSet\\BG.mgff";

namespace {

// Anchors: 15 stays centred, 13 keeps to the right edge and the vertical
// centre, 12 keeps to the bottom-right corner, 9 to the vertical centre, 4
// to the right edge, 2 does not move.
constexpr int kCentred = kAnchorRight | kAnchorBottom | kAnchorHalfWidth | kAnchorHalfHeight;
// The values are sums of single bits: right 4, bottom 8, half width 2, half height 1. So this one
// is 4 + 8 + 1 = 13, and kCentred, which adds the half width, is 15. Rows that give a plain 0 set
// no anchor bit.
constexpr int kRightMiddle = kAnchorRight | kAnchorBottom | kAnchorHalfHeight;
constexpr int kCorner = kAnchorRight | kAnchorBottom;
constexpr int kMiddle = kAnchorBottom | kAnchorHalfHeight;
constexpr int kRight = kAnchorRight;
// The half-width bit stands here without kAnchorRight, unlike in kCentred, where the two are set
// together.
constexpr int kStays = kAnchorHalfWidth;

// Short names that keep the rows readable. These four go into the flags of the row's window part,
// while the next group goes into the row's roles. Both fields are plain bit sets, so the compiler
// does not notice a bit put into the wrong one.
constexpr unsigned kL = kRowListener;
// CreateSceneWindow tests this bit only after MakeWindow has returned null: it then calls Release
// on the whole record before it returns 0. A row without it fails alone and leaves the other
// dialogs standing.
constexpr unsigned kR = kRowReleaseOnFailure;
// Rows with this bit have their place worked out from the screen size the UI manager was given;
// the others use the desktop's size. The two may differ, so moving a window's creation out of Init
// means looking at this bit as well.
constexpr unsigned kInit = kRowScreenSize;  // made directly by the UI manager's Init
constexpr unsigned kDesk = kRowDesktopParent;

// Roles are combined per row and tested bit by bit. NPCTrade, for example, has kGroup | kHide |
// kBusy, which is 0x01 + 0x02 + 0x10 = 0x13: the close key closes it, leaving the map hides it,
// and the player counts as busy while it is shown.
constexpr unsigned kGroup = kDialogCloseGroup;
constexpr unsigned kHide = kDialogHideOnLeave;
// The rows with this role do not carry kHide too, because the bar role already covers hiding on
// leaving; what it adds is being shown on entering.
constexpr unsigned kBar = kDialogMapBar;
constexpr unsigned kKeep = kDialogRemembered;
constexpr unsigned kBusy = kDialogBusy;
constexpr unsigned kLast = kDialogDestroyLast;

// One instance exists per member pointer, which turns a typed field of the record into two plain
// functions of the same signature for every window. That lets windows of unrelated classes share
// one table.
template <auto Member>
struct SlotOf {
    // The return converts the field's own class to wsDialogBase, which needs the full class
    // definition. This is why the headers of the window classes are included above; a forward
    // declaration would not do for a new row.
    static wsDialogBase* Get(const SceneDialogs& d) { return d.*Member; }
    // Only the record's pointer becomes null. The window itself is not destroyed, so whoever calls
    // this has to deal with the window first or it is lost from the record while still alive.
    static void Clear(SceneDialogs& d) { d.*Member = nullptr; }
};

// Packs the two functions for a row: Slot<&D::m_pBank>() gives the getter and the clearer of
// m_pBank. Being constexpr, it needs no set-up at run time.
template <auto Member>
constexpr DialogSlot Slot() {
    // The order has to match DialogSlot, get first and clear second.
    return {&SlotOf<Member>::Get, &SlotOf<Member>::Clear};
}

using D = SceneDialogs;

// The fight UI manager keeps these windows itself.
constexpr DialogSlot kNoSlot{nullptr, nullptr};

// Each window part reads: name, x, y, width, height, flags, anchor, background, caption rectangle.
// FromEnd counts back from the far edge: on a desktop 800 wide, HeadImage starts at 800 - 167 =
// 633 and PetHeadImage at 800 - 308 = 492, and 492 + 141 = 633, so the two touch. Changing one
// width means moving the other. Both ShortcutBar rows share one slot, so a loop over all slots
// meets that window twice; the narrow row has no roles, so loops that test a role act on it once.
const DialogRow kMapRows[] = {
    {DialogId::CityFightIcon, {"cityficon", At(7), At(176), 1, 1, kInit, 0, nullptr, {}},
     Slot<&D::m_pCityFightIcon>(), kBar},
    {DialogId::EquipDlg,
     {"EquipDlg", At(5), At(5), 55, 205, kR, 0, "UIGame\\UIEquip\\background.mgff", {50, 10, 175, 38}},
     Slot<&D::m_pEquipDlg>(), kGroup | kHide},
    {DialogId::NPCTrade,
     {"NPCTrade", Centre(), Centre(), 263, 460, kR, kCentred, "UIGame\\UINPCTrade\\purchaseBackground.mgff",
      {46, 8, 205, 26}}, Slot<&D::m_pNPCTrade>(), kGroup | kHide | kBusy},
    {DialogId::NPCTradeSale,
     {"NPCTradeSale", Centre(), Centre(), 263, 485, kR, kCentred, "UIGame\\UINPCTrade\\saleBackground.mgff",
      {46, 8, 205, 26}}, Slot<&D::m_pNPCTradeSale>(), kGroup | kHide | kBusy},
    {DialogId::TradeDlg,
     {"TradeDlg", Centre(), Centre(), 444, 312, kR, 0, "UIGame\\UITrade\\background.mgff", {45, 8, 346, 27}},
     Slot<&D::m_pTradeDlg>(), kGroup | kHide | kBusy},
    {DialogId::MagicSkill,
     {"MagicSkill", FromEnd(-520), Half(-401), 240, 401, kR, kRightMiddle, "UIGame\\UIMagicSkill\\background.mgff",
      {45, 8, 180, 25}}, Slot<&D::m_pMagicSkill>(), kGroup | kHide | kKeep},
    {DialogId::TaskDlg,
     {"UITaskDlg2", Centre(), Centre(), 533, 400, kL, kCentred, "UIGame\\UITask\\background.mgff", {2, 4, 492, 31}},
     Slot<&D::m_pTaskDlg>(), kGroup | kHide | kKeep},
    {DialogId::ItemDesc, {"ItemDesc", At(100), At(200), 0, 0, kWndTip, 0, nullptr, {}}, Slot<&D::m_pItemDesc>(), kLast},
    {DialogId::ShortcutBar, {"ShortcutBar", At(200), At(0), 266, 59, 0, kStays, nullptr, {}},
     Slot<&D::m_pShortcutBar>(), kHide | kKeep},
    {DialogId::ShortcutBarNarrow, {"ShortcutBar", At(0), FromEnd(-48), 295, 48, 0, kStays, nullptr, {}},
     Slot<&D::m_pShortcutBar>(), 0},
    {DialogId::Bank,
     {"UIBank", Centre(), Centre(), 473, 262, 0, kCentred, "UIGame\\UIBank\\bank-bg.mgff", {10, 5, 450, 22}},
     Slot<&D::m_pBank>(), kGroup | kHide | kBusy},
    {DialogId::StudyDlg,
     {"StudyDlg", Centre(), Centre(), 240, 401, kR, 0, "UIGame\\UIStudy\\bg.mgff", {50, 10, 175, 38}},
     Slot<&D::m_pStudyDlg>(), kGroup},
    {DialogId::PropertyDlg,
     {"NewProperty", Centre(), Centre(), 261, 411, kR, kCentred, "UIGame\\UIProperty-new\\RoleProp-bg.mgff",
      {50, 10, 220, 30}}, Slot<&D::m_pPropertyDlg>(), kGroup | kHide | kKeep},
    {DialogId::RequestPK,
     {"RequestPK", FromEnd(-215), FromEnd(-150), 211, 95, 0, kCorner, "UIGame\\UIPlayerPK\\PKrequest-bg.mgff", {}},
     Slot<&D::m_pRequestPK>(), kGroup | kHide},
    {DialogId::ReceivePK,
     {"ReceivePK", FromEnd(-215), FromEnd(-150), 211, 95, 0, kCorner, "UIGame\\UIPlayerPK\\PKrequest-bg.mgff", {}},
     Slot<&D::m_pReceivePK>(), kGroup | kHide | kKeep},
    {DialogId::PlayerPK,
     {"PlayerPK", FromEnd(-508), FromEnd(-450), 285, 319, 0, kCorner, "UIGame\\UIPlayerPK\\PK-bg.mgff", {}},
     Slot<&D::m_pPlayerPK>(), kGroup | kHide},
    {DialogId::HeadImage, {"PlayerHeadDlg", FromEnd(-167), At(0), 167, 72, kL, kRight, nullptr, {}},
     Slot<&D::m_pHeadImage>(), kBar},
    {DialogId::PetHeadImage, {"PlayerHeadDlg", FromEnd(-308), At(0), 141, 62, kL, kRight, nullptr, {}},
     Slot<&D::m_pPetHeadImage>(), kHide},
    {DialogId::PetBaseProperty,
     {"petproperty", Centre(), Centre(), 450, 340, kL | kR, kCentred,
      "UIGame\\UIPetBaseProperty\\宠物属性(bg).mgff", {0, 0, 250, 33}}, Slot<&D::m_pPetBaseProperty>(), kGroup | kHide},
    {DialogId::Endurance,
     {"PlayerHeadDlg", FromEnd(-75), At(95), 65, 53, kL, kRight, "UIGame\\UIEndurance\\BG.mgff", {}},
     Slot<&D::m_pEndurance>(), kBar},
    {DialogId::PetDlg,
     {"PlayerPet", At(0), At(0), 303, 467, kL, 0, "UIGame\\UIPetProperty\\宠物选择框(bg).mgff", {20, 5, 250, 35}},
     Slot<&D::m_pPetDlg>(), kGroup | kHide | kKeep},
    {DialogId::DescryDlg,
     {"PlayerDescry", At(0), At(0), 240, 430, kL, 0, "UIGame\\UIPlayerDescry\\background.mgff", {20, 5, 200, 35}},
     Slot<&D::m_pDescryDlg>(), kGroup | kHide},
    {DialogId::SystemSet,
     {"SystemSet", Centre(), Centre(), 322, 211, kL, kCentred, kSystemSetBackground, {45, 8, 252, 22}},
     Slot<&D::m_pSystemSet>(), kGroup | kHide},
    {DialogId::HelpDlg, {"HelpDlg", Half(-614), Half(-460), 320, 181, 0, 0, nullptr, {}},
     Slot<&D::m_pHelpDlg>(), kGroup | kHide},
    {DialogId::RecipeDlg, {"RecipeDlg", FromEnd(-297), Half(-443), 292, 443, 0, kRightMiddle, nullptr, {}},
     Slot<&D::m_pRecipeDlg>(), kGroup | kHide},
    {DialogId::Board, {"Board", At(310), At(90), 324, 414, 0, 0, "UIGame\\UIBoard\\公告界面bg.mgff", {}}, Slot<&D::m_pBoard>(), kGroup | kHide},
    {DialogId::ProtectPassword, {"bv", At(114), At(188), 164, 160, kDesk, 0, nullptr, {}},
     Slot<&D::m_pProtectPassword>(), kGroup | kHide},
    {DialogId::DeleteRoleProtect, {"in", At(314), At(288), 164, 160, kDesk, 0, nullptr, {}},
     Slot<&D::m_pDeleteRoleProtect>(), kGroup | kHide},
    {DialogId::Question, {"Question", At(293), At(61), 315, 218, kDesk, 0, nullptr, {}},
     Slot<&D::m_pQuestion>(), kHide},
    {DialogId::Repair, {"Repair", FromEnd(-244), At(70), 240, 348, 0, 0, nullptr, {}},
     Slot<&D::m_pRepair>(), kGroup | kHide | kBusy},
    {DialogId::StatusDlg, {"status", FromEnd(-71), At(190), 66, 330, kInit, 0, nullptr, {}},
     Slot<&D::m_pStatusDlg>(), kBar},
    {DialogId::Store, {"Store", Centre(), Centre(), 540, 320, kInit, 0, nullptr, {}},
     Slot<&D::m_pStore>(), kGroup | kHide | kKeep},
    {DialogId::AccountItemBar, {"ABar", FromEnd(-422), Half(-409), 414, 409, kInit, 0, nullptr, {}},
     Slot<&D::m_pAccountItemBar>(), kGroup | kHide},
    {DialogId::Letter, {"Letter", Half(-324, -10), Half(-400, -10), 324, 400, kInit, 0, "UIGame\\UILetter\\锦囊界面.mgff", {}},
     Slot<&D::m_pLetter>(), kGroup | kHide},
    {DialogId::PetBank, {"PetBank", Centre(), Centre(), 453, 448, kInit, 0, nullptr, {}},
     Slot<&D::m_pPetBank>(), kGroup | kHide},
    {DialogId::Relation, {"UIRelation", FromEnd(-485), Half(-295, 40), 425, 295, kInit, kRightMiddle, "UIGame\\UIRelation\\师父面板bg.mgff", {0, 3, 395, 29}},
     Slot<&D::m_pRelation>(), kGroup | kHide | kKeep},
    {DialogId::RelationConfirm, {"UIRelationConfirm", FromEnd(-215), FromEnd(-150), 211, 95, kInit, 0, "UIGame\\UIQQ\\QQConfirmBG.mgff", {}},
     Slot<&D::m_pRelationConfirm>(), kGroup | kHide | kKeep},
    {DialogId::Statistics, {"UIStatistics", Half(-404), Half(-319, -20), 404, 319, kInit, kCentred, "UIGame\\UIStatis\\名人堂bg.mgff", {0, 3, 376, 29}},
     Slot<&D::m_pStatistics>(), kGroup | kHide | kKeep},
    {DialogId::Market, {"Market", Centre(), Centre(), 260, 305, 0, kCentred, nullptr, {}},
     Slot<&D::m_pMarket>(), kGroup | kHide | kBusy},
    {DialogId::AccountServer, {"AS", Centre(), Centre(), 314, 258, 0, kCentred, nullptr, {}},
     Slot<&D::m_pAccountServer>(), kGroup | kHide},
    {DialogId::QuitLock, {"QuitLock", Centre(), Centre(), 400, 163, kInit | kDesk, kCentred, nullptr, {}},
     Slot<&D::m_pQuitLock>(), kHide},
    {DialogId::LockSuccess, {"LockSuccess", Centre(), Centre(), 400, 163, kInit | kDesk, kCentred, nullptr, {}},
     Slot<&D::m_pLockSuccess>(), kHide},
};

// A window found in both scenes has its own row here, and the two may differ: MagicSkill is 260 by
// 382 in the fight but 240 by 401 on the map, so a change to one table does not carry over. The
// roles are 0 except for ItemDesc, which must outlive the dialogs that keep it. Rows with kNoSlot
// have null slot functions; DialogRow::Window answers null for them, and code that calls clear has
// to test it first.
const DialogRow kFightRows[] = {
    {DialogId::EquipDlg,
     {"EquipDlg", At(5), At(5), 55, 205, 0, 0, "UIGame\\UIEquip\\background.mgff", {50, 10, 175, 38}},
     Slot<&D::m_pEquipDlg>(), 0},
    {DialogId::MagicSkill,
     {"MagicSkill", FromEnd(-520), Half(-401), 260, 382, 0, kRightMiddle, "UIGame\\UIMagicSkill\\background.mgff",
      {45, 8, 180, 25}}, Slot<&D::m_pMagicSkill>(), 0},
    {DialogId::ItemDesc, {"ItemDesc", At(100), At(200), 0, 0, kWndTip, 0, nullptr, {}}, Slot<&D::m_pItemDesc>(), kLast},
    {DialogId::PetHeadImage, {"PlayerHeadDlg", FromEnd(-308), At(0), 141, 62, kL, kRight, nullptr, {}},
     Slot<&D::m_pPetHeadImage>(), 0},
    {DialogId::FightDesktop, {"FightDesktop", FromEnd(-491), FromEnd(-82), 490, 82, 0, kCorner, nullptr, {}},
     kNoSlot, 0},
    {DialogId::PetFightDesktop,
     {"PetFightDesktop", At(3), Half(-460), 330, 460, kL, kMiddle, "UIGame\\UIPetProperty\\宠物选择框bg.mgff",
      {20, 5, 213, 35}}, Slot<&D::m_pPetFightDesktop>(), 0},
    {DialogId::HeadImage, {"PlayerHeadDlg", FromEnd(-167), At(0), 167, 72, kL, kRight, nullptr, {}},
     Slot<&D::m_pHeadImage>(), 0},
    {DialogId::FightDesktopStartUp,
     {"FightDesktopStartUp", FromEnd(-218), FromEnd(-28), 28, 25, kL, kCorner, nullptr, {}}, kNoSlot, 0},
    {DialogId::PropertyDlg,
     {"NewProperty", Centre(), Centre(), 261, 411, kR, kCentred, "UIGame\\UIProperty-new\\RoleProp-bg.mgff",
      {50, 10, 220, 30}}, Slot<&D::m_pPropertyDlg>(), 0},
    {DialogId::QQSys, {"QQSys", FromEnd(-45), At(75), 31, 72, kL | kR, kRight, nullptr, {}}, kNoSlot, 0},
    {DialogId::PetBaseProperty,
     {"UIPetBaseProperty", Centre(), Centre(), 460, 400, kR, 0, "UIGame\\UIPetBaseProperty\\宠物属性(bg).mgff",
      {0, 0, 250, 33}}, Slot<&D::m_pPetBaseProperty>(), 0},
    {DialogId::HelpDlg, {"HelpDlg", Half(-614), Half(-460), 320, 181, 0, 0, nullptr, {}}, Slot<&D::m_pHelpDlg>(), 0},
    {DialogId::EffectList, {"EffectList", At(0), At(4), 1, 1, 0, kStays, nullptr, {}}, Slot<&D::m_pEffectList>(), 0},
    {DialogId::SelfEffectList, {"SelfEffectList", FromEnd(-302), At(61), 1, 1, 0, kRight, nullptr, {}},
     Slot<&D::m_pSelfEffectList>(), 0},
    {DialogId::CoolDown, {"cooldown", FromEnd(-80), At(80), 23, 23, 0, kRight, nullptr, {}},
     Slot<&D::m_pItemCoolDown>(), 0},
};

}  // namespace

// The result is a view of a table that lives as long as the program, so it is cheap to copy and
// its row pointers stay valid. The count is derived from the array, and a new row needs no other
// change here.
DialogRows SceneDialogRows(int sceneKind) {
    if (sceneKind == SceneDialogs::kMapScene)
        return {kMapRows, sizeof kMapRows / sizeof kMapRows[0]};
    if (sceneKind == SceneDialogs::kFightScene)
        return {kFightRows, sizeof kFightRows / sizeof kFightRows[0]};
    // With a null start and a count of 0, begin() equals end(), so a loop over the rows of an
    // unknown scene simply runs zero times and callers need no special case.
    return {nullptr, 0};
}

// Searches from the front and returns the first match, so an id may stand only once per scene; a
// second row with it would never be found here. The same id in the other scene's table is no
// conflict.
const DialogRow* FindDialogRow(int sceneKind, DialogId id) {
    // The loop variable has to be a reference: the address returned below must be that of the
    // table's row, not of a local copy.
    for (const DialogRow& row : SceneDialogRows(sceneKind))
        if (row.id == id)
            return &row;
    // CreateSceneWindow relies on this null to return 0 without making anything, as when the fight
    // scene is asked for the Bank row.
    return nullptr;
}
