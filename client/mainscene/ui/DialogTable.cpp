#include "client/mainscene/ui/DialogTable.h"

#include "client/dialogs/common/SceneDialogs.h"

const char* const kShortcutBarBackground = "UIGame\\UIShortcutBar\\background.mgff";
const char* const kSystemSetBackground = "UIGame\\UISystemSet\\BG.mgff";

namespace {

// Anchors: 15 stays centred, 13 keeps to the right edge and the vertical
// centre, 12 keeps to the bottom-right corner, 9 to the vertical centre, 4
// to the right edge, 2 does not move.
constexpr int kCentred = kAnchorRight | kAnchorBottom | kAnchorHalfWidth | kAnchorHalfHeight;
constexpr int kRightMiddle = kAnchorRight | kAnchorBottom | kAnchorHalfHeight;
constexpr int kCorner = kAnchorRight | kAnchorBottom;
constexpr int kMiddle = kAnchorBottom | kAnchorHalfHeight;
constexpr int kRight = kAnchorRight;
constexpr int kStays = kAnchorHalfWidth;

constexpr unsigned kL = kRowListener;
constexpr unsigned kR = kRowReleaseOnFailure;
constexpr unsigned kInit = kRowScreenSize;  // made directly by the UI manager's Init
constexpr unsigned kDesk = kRowDesktopParent;

const DialogRow kMapRows[] = {
    {DialogId::CityFightIcon, {"cityficon", At(7), At(176), 1, 1, kInit, 0, nullptr, {}}},
    {DialogId::EquipDlg,
     {"EquipDlg", At(5), At(5), 55, 205, kR, 0, "UIGame\\UIEquip\\background.mgff", {50, 10, 175, 38}}},
    {DialogId::NPCTrade,
     {"NPCTrade", Centre(), Centre(), 263, 460, kR, kCentred, "UIGame\\UINPCTrade\\purchaseBackground.mgff",
      {46, 8, 205, 26}}},
    {DialogId::NPCTradeSale,
     {"NPCTradeSale", Centre(), Centre(), 263, 485, kR, kCentred, "UIGame\\UINPCTrade\\saleBackground.mgff",
      {46, 8, 205, 26}}},
    {DialogId::TradeDlg,
     {"TradeDlg", Centre(), Centre(), 444, 312, kR, 0, "UIGame\\UITrade\\background.mgff", {45, 8, 346, 27}}},
    {DialogId::MagicSkill,
     {"MagicSkill", FromEnd(-520), Half(-401), 240, 401, kR, kRightMiddle, "UIGame\\UIMagicSkill\\background.mgff",
      {45, 8, 180, 25}}},
    {DialogId::TaskDlg,
     {"UITaskDlg2", Centre(), Centre(), 533, 400, kL, kCentred, "UIGame\\UITask\\background.mgff", {2, 4, 492, 31}}},
    {DialogId::ItemDesc, {"ItemDesc", At(100), At(200), 0, 0, kWndTip, 0, nullptr, {}}},
    {DialogId::ShortcutBar, {"ShortcutBar", At(200), At(0), 266, 59, 0, kStays, nullptr, {}}},
    {DialogId::ShortcutBarNarrow, {"ShortcutBar", At(0), FromEnd(-48), 295, 48, 0, kStays, nullptr, {}}},
    {DialogId::Bank,
     {"UIBank", Centre(), Centre(), 473, 262, 0, kCentred, "UIGame\\UIBank\\bank-bg.mgff", {10, 5, 450, 22}}},
    {DialogId::StudyDlg,
     {"StudyDlg", Centre(), Centre(), 240, 401, kR, 0, "UIGame\\UIStudy\\bg.mgff", {50, 10, 175, 38}}},
    {DialogId::PropertyDlg,
     {"NewProperty", Centre(), Centre(), 261, 411, kR, kCentred, "UIGame\\UIProperty-new\\RoleProp-bg.mgff",
      {50, 10, 220, 30}}},
    {DialogId::RequestPK,
     {"RequestPK", FromEnd(-215), FromEnd(-150), 211, 95, 0, kCorner, "UIGame\\UIPlayerPK\\PKrequest-bg.mgff", {}}},
    {DialogId::ReceivePK,
     {"ReceivePK", FromEnd(-215), FromEnd(-150), 211, 95, 0, kCorner, "UIGame\\UIPlayerPK\\PKrequest-bg.mgff", {}}},
    {DialogId::PlayerPK,
     {"PlayerPK", FromEnd(-508), FromEnd(-450), 285, 319, 0, kCorner, "UIGame\\UIPlayerPK\\PK-bg.mgff", {}}},
    {DialogId::HeadImage, {"PlayerHeadDlg", FromEnd(-167), At(0), 167, 72, kL, kRight, nullptr, {}}},
    {DialogId::PetHeadImage, {"PlayerHeadDlg", FromEnd(-308), At(0), 141, 62, kL, kRight, nullptr, {}}},
    {DialogId::PetBaseProperty,
     {"petproperty", Centre(), Centre(), 450, 340, kL | kR, kCentred,
      "UIGame\\UIPetBaseProperty\\宠物属性(bg).mgff", {0, 0, 250, 33}}},
    {DialogId::Endurance,
     {"PlayerHeadDlg", FromEnd(-75), At(95), 65, 53, kL, kRight, "UIGame\\UIEndurance\\BG.mgff", {}}},
    {DialogId::PetDlg,
     {"PlayerPet", At(0), At(0), 303, 467, kL, 0, "UIGame\\UIPetProperty\\宠物选择框(bg).mgff", {20, 5, 250, 35}}},
    {DialogId::DescryDlg,
     {"PlayerDescry", At(0), At(0), 240, 430, kL, 0, "UIGame\\UIPlayerDescry\\background.mgff", {20, 5, 200, 35}}},
    {DialogId::SystemSet,
     {"SystemSet", Centre(), Centre(), 322, 211, kL, kCentred, kSystemSetBackground, {45, 8, 252, 22}}},
    {DialogId::HelpDlg, {"HelpDlg", Half(-614), Half(-460), 320, 181, 0, 0, nullptr, {}}},
    {DialogId::RecipeDlg, {"RecipeDlg", FromEnd(-297), Half(-443), 292, 443, 0, kRightMiddle, nullptr, {}}},
    {DialogId::Board, {"Board", At(310), At(90), 324, 414, 0, 0, nullptr, {}}},
    {DialogId::ProtectPassword, {"bv", At(114), At(188), 164, 160, kDesk, 0, nullptr, {}}},
    {DialogId::DeleteRoleProtect, {"in", At(314), At(288), 164, 160, kDesk, 0, nullptr, {}}},
    {DialogId::Question, {"Question", At(293), At(61), 315, 218, kDesk, 0, nullptr, {}}},
    {DialogId::Repair, {"Repair", FromEnd(-244), At(70), 240, 348, 0, 0, nullptr, {}}},
    {DialogId::StatusDlg, {"status", FromEnd(-71), At(190), 66, 330, kInit, 0, nullptr, {}}},
    {DialogId::Store, {"Store", Centre(), Centre(), 540, 320, kInit, 0, nullptr, {}}},
    {DialogId::AccountItemBar, {"ABar", FromEnd(-422), Half(-409), 414, 409, kInit, 0, nullptr, {}}},
    {DialogId::Letter, {"Letter", Half(-324, -10), Half(-400, -10), 324, 400, kInit, 0, nullptr, {}}},
    {DialogId::PetBank, {"PetBank", Centre(), Centre(), 453, 448, kInit, 0, nullptr, {}}},
    {DialogId::Relation, {"UIRelation", FromEnd(-485), Half(-295, 40), 425, 295, kInit, 0, nullptr, {}}},
    {DialogId::RelationConfirm, {"UIRelationConfirm", FromEnd(-215), FromEnd(-150), 211, 95, kInit, 0, nullptr, {}}},
    {DialogId::Statistics, {"UIStatistics", Half(-404), Half(-319, -20), 404, 319, kInit, 0, nullptr, {}}},
    {DialogId::Market, {"Market", Centre(), Centre(), 260, 305, 0, kCentred, nullptr, {}}},
    {DialogId::AccountServer, {"AS", Centre(), Centre(), 314, 258, 0, kCentred, nullptr, {}}},
    {DialogId::QuitLock, {"QuitLock", Centre(), Centre(), 400, 163, kInit | kDesk, kCentred, nullptr, {}}},
    {DialogId::LockSuccess, {"LockSuccess", Centre(), Centre(), 400, 163, kInit | kDesk, kCentred, nullptr, {}}},
};

const DialogRow kFightRows[] = {
    {DialogId::EquipDlg,
     {"EquipDlg", At(5), At(5), 55, 205, 0, 0, "UIGame\\UIEquip\\background.mgff", {50, 10, 175, 38}}},
    {DialogId::MagicSkill,
     {"MagicSkill", FromEnd(-520), Half(-401), 260, 382, 0, kRightMiddle, "UIGame\\UIMagicSkill\\background.mgff",
      {45, 8, 180, 25}}},
    {DialogId::ItemDesc, {"ItemDesc", At(100), At(200), 0, 0, kWndTip, 0, nullptr, {}}},
    {DialogId::PetHeadImage, {"PlayerHeadDlg", FromEnd(-308), At(0), 141, 62, kL, kRight, nullptr, {}}},
    {DialogId::FightDesktop, {"FightDesktop", FromEnd(-491), FromEnd(-82), 490, 82, 0, kCorner, nullptr, {}}},
    {DialogId::PetFightDesktop,
     {"PetFightDesktop", At(3), Half(-460), 330, 460, kL, kMiddle, "UIGame\\UIPetProperty\\宠物选择框bg.mgff",
      {20, 5, 213, 35}}},
    {DialogId::HeadImage, {"PlayerHeadDlg", FromEnd(-167), At(0), 167, 72, kL, kRight, nullptr, {}}},
    {DialogId::FightDesktopStartUp,
     {"FightDesktopStartUp", FromEnd(-218), FromEnd(-28), 28, 25, kL, kCorner, nullptr, {}}},
    {DialogId::PropertyDlg,
     {"NewProperty", Centre(), Centre(), 261, 411, kR, kCentred, "UIGame\\UIProperty-new\\RoleProp-bg.mgff",
      {50, 10, 220, 30}}},
    {DialogId::QQSys, {"QQSys", FromEnd(-45), At(75), 31, 72, kL | kR, kRight, nullptr, {}}},
    {DialogId::PetBaseProperty,
     {"UIPetBaseProperty", Centre(), Centre(), 460, 400, kR, 0, "UIGame\\UIPetBaseProperty\\宠物属性(bg).mgff",
      {0, 0, 250, 33}}},
    {DialogId::HelpDlg, {"HelpDlg", Half(-614), Half(-460), 320, 181, 0, 0, nullptr, {}}},
    {DialogId::EffectList, {"EffectList", At(0), At(4), 1, 1, 0, kStays, nullptr, {}}},
    {DialogId::SelfEffectList, {"SelfEffectList", FromEnd(-302), At(61), 1, 1, 0, kRight, nullptr, {}}},
    {DialogId::CoolDown, {"cooldown", FromEnd(-80), At(80), 23, 23, 0, kRight, nullptr, {}}},
};

}  // namespace

DialogRows SceneDialogRows(int sceneKind) {
    if (sceneKind == SceneDialogs::kMapScene)
        return {kMapRows, sizeof kMapRows / sizeof kMapRows[0]};
    if (sceneKind == SceneDialogs::kFightScene)
        return {kFightRows, sizeof kFightRows / sizeof kFightRows[0]};
    return {nullptr, 0};
}

const DialogRow* FindDialogRow(int sceneKind, DialogId id) {
    for (const DialogRow& row : SceneDialogRows(sceneKind))
        if (row.id == id)
            return &row;
    return nullptr;
}
