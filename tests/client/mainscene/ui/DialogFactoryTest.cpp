// The dialog creators of both scenes: every window at its place with its
// size, anchor, background, caption, parent and listener; the shortcut
// bar's two layouts; the creators that clear the scene before they fail;
// the item description and bank creators' own failures; what a desktop
// resize does to the windows; and the release of every window held.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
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
#include "client/mainscene/ui/DialogFactory.h"
#include "client/login/UIProtectDlg.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using dialogtest::Rect;
using dialogtest::TestScene;

// The desktop, and the screen size the UI manager was given, which only
// the windows its Init makes itself take.
constexpr int W = 1024, H = 768, SW = 1000, SH = 700;
// Anchor values as the windows store them in m_nAnchor. The resize test shows what three of them
// do when the desktop grows by 100 by 50: 12 moves a window by the full (100, 50), 13 by (100, 25)
// and 15 by (50, 25).
constexpr int kCentred = 15, kRightMiddle = 13, kCorner = 12, kMiddle = 9, kRight = 4, kStays = 2;

// Gives the table's callbacks one return type for windows of many classes. There is no cast, so a
// class that does not derive from wsDialogBase fails to compile, and a null pointer stays null,
// which the tests after a release count on.
template <class T>
wsDialogBase* Up(T* window) {
    return window;
}

// One window of one scene: how to make it, where the scene keeps it, and what it must look like
// right after creation. The same window may have a row for each scene with different values;
// MagicSkill is 240 by 401 on the map and 260 by 382 in the fight.
struct Expected {
    int scene;
    const char* name;
    // Must return 1 on success. Creators that take more than the scene are wrapped in a lambda
    // that supplies the rest.
    std::function<int(TestScene&)> create;
    // Reads the scene's member at the time of the call. The table is static and built before the
    // windows exist, so it cannot hold the pointers themselves; the same callback finds the window
    // after creation and null after a release.
    std::function<wsDialogBase*(TestScene&)> window;
    // Position in desktop coordinates, then width and height. Rows computed from W and H follow
    // the desktop, rows computed from SW and SH follow the scene's screen size.
    int x, y, w, h;
    int anchor;
    const char* background;  // null: none
    // Left and top are offsets from the window's corner, while right and bottom hold the width and
    // height, not the far edges. A right of 0 means that the window has no caption.
    ekRect caption;          // relative; all 0: none
    // Whether the window reports to the scene's listener; if false, its listener must be null.
    bool listener;
    // Whether the parent is the manager's desktop window; if false, the parent must be null.
    bool desktopParent;
    // Visible straight after creation, which holds for two rows: the city fight icon and the
    // fight's pet head image.
    bool shown;
};

// Runs a map scene and a fight scene side by side on one window manager. Because they share it, a
// count of the manager's windows covers both scenes, and a test that expects an empty list must
// have emptied both.
class DialogFactoryTest : public uitest::UiFixture {
protected:
    // The base goes first, since the manager used below comes from it. The desktop size has to be
    // set before a creator runs, as positions are worked out from it at creation.
    void SetUp() override {
        UiFixture::SetUp();
        mgr().SetDesktopSize(W, H);
        map.m_pWndMgr = fight.m_pWndMgr = &mgr();
        map.m_pListener = fight.m_pListener = &listener;
        // The screen size differs from the desktop on purpose, so that a creator that measures by
        // the wrong one is caught: a 400 wide window centred on the screen starts at (1000 - 400)
        // / 2 = 300, on the desktop it would start at 312.
        map.m_nScreenWidth = fight.m_nScreenWidth = SW;
        map.m_nScreenHeight = fight.m_nScreenHeight = SH;
        // The map scene keeps the kind TestScene starts with; the map rows depend on that being
        // the map kind.
        fight.m_nSceneKind = SceneDialogs::kFightScene;
        // The relations panel's lists scroll with bars that need them.
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            PutImage(std::string("UIGame\\UIQQ\\scrollbar") + part + ".mgff");
    }
    // The windows have to go here, while the manager and all members are still alive. Members are
    // destroyed in reverse order of declaration, so the data set would go before the scenes, and a
    // bank still listening to its bag would be left with a dead one.
    void TearDown() override {
        DestroySceneDialogs(map);
        DestroySceneDialogs(fight);
        UiFixture::TearDown();
    }
    // An image at a path as the windows name it.
    void PutImage(const std::string& path) {
        // The windows name their pictures with backslashes, the picture is stored under forward
        // slashes: "UIGame\\UIBank\\bank-bg.mgff" becomes "UIGame/UIBank/bank-bg.mgff". The
        // running number gives each call its own image name, also when two rows share a
        // background, as the two PK request windows do.
        std::string slashed = path;
        for (char& c : slashed)
            if (c == '\\')
                c = '/';
        ImageAt(slashed, "img" + std::to_string(m_nImages++), 8, 8, uitest::kGreen);
    }
    // The description window needs a picture with kFrameCount frames, so the single image that
    // PutImage makes will not do. Call this before any CreateItemDesc that is meant to succeed.
    void PutItemDescFrame() {
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16,
                std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kGrey));
    }
    // Turns a window's picture id back into its path. Ids count from 1 and cache records from 0,
    // so id 1 reads record 0. An id of 0 or -1, or one without a record, gives an empty string,
    // which is what rows without a background expect.
    std::string ImagePath(int id) {
        ekMGFFHandle* h = id >= 1 ? mgr().GetImageCache()->GetHandleRecord(id - 1) : nullptr;
        return h ? h->path : "";
    }
    // Any kind other than the fight's gives the map scene.
    TestScene& Scene(int kind) { return kind == SceneDialogs::kFightScene ? fight : map; }

    uitest::NotifyLog listener;
    TestScene map;
    TestScene fight;
    CGameDataSet data;  // outlives the windows: the bank listens to its bag

private:
    // Counts the images made by PutImage, for their names.
    int m_nImages = 0;
};

// The rows are built once and shared by the tests, which create them in this order with all
// windows alive together. The order matters: ItemDesc has to come before UIBank, whose creator is
// handed the scene's description window. Names are not unique, as three map windows are called
// PlayerHeadDlg, so a row finds its window through the scene's member and not by name.
const std::vector<Expected>& AllWindows() {
    using R = Expected;
    constexpr int M = SceneDialogs::kMapScene, F = SceneDialogs::kFightScene;
    const ekRect none{};
    static const std::vector<Expected> rows = {
        R{M, "cityficon", [](TestScene& d) { return CreateCityFightIcon(d, nullptr); },
         [](TestScene& d) { return Up(d.m_pCityFightIcon); }, 7, 176, 1, 1, 0, nullptr, none, false, false, true},
        R{M, "EquipDlg", CreateEquipDlg, [](TestScene& d) { return Up(d.m_pEquipDlg); }, 5, 5, 55, 205, 0,
         "UIGame\\UIEquip\\background.mgff", {50, 10, 175, 38}, false, false, false},
        R{M, "NPCTrade", CreateNPCTrade, [](TestScene& d) { return Up(d.m_pNPCTrade); }, (W - 263) / 2,
         (H - 460) / 2, 263, 460, kCentred, "UIGame\\UINPCTrade\\purchaseBackground.mgff", {46, 8, 205, 26}, false,
         false, false},
        R{M, "NPCTradeSale", CreateNPCTradeSale, [](TestScene& d) { return Up(d.m_pNPCTradeSale); }, (W - 263) / 2,
         (H - 485) / 2, 263, 485, kCentred, "UIGame\\UINPCTrade\\saleBackground.mgff", {46, 8, 205, 26}, false,
         false, false},
        R{M, "TradeDlg", CreateTradeDlg, [](TestScene& d) { return Up(d.m_pTradeDlg); }, (W - 444) / 2,
         (H - 312) / 2, 444, 312, 0, "UIGame\\UITrade\\background.mgff", {45, 8, 346, 27}, false, false, false},
        R{M, "MagicSkill", CreateMagicSkill, [](TestScene& d) { return Up(d.m_pMagicSkill); }, W - 520,
         (H - 401) / 2, 240, 401, kRightMiddle, "UIGame\\UIMagicSkill\\background.mgff", {45, 8, 180, 25}, false,
         false, false},
        R{M, "UITaskDlg2", CreateTaskDlg, [](TestScene& d) { return Up(d.m_pTaskDlg); }, (W - 533) / 2,
         (H - 400) / 2, 533, 400, kCentred, "UIGame\\UITask\\background.mgff", {2, 4, 492, 31}, true, false, false},
        R{M, "ItemDesc", CreateItemDesc, [](TestScene& d) { return Up(d.m_pItemDesc); }, 100, 200, 0, 0, 0,
         ItemDescDlg::kFrameImage,
         none, false, false, false},
        R{M, "UIBank",
         [](TestScene& d) { return CreateBank(d, nullptr, nullptr, nullptr, d.m_pItemDesc); },
         [](TestScene& d) { return Up(d.m_pBank); }, (W - 473) / 2, (H - 262) / 2, 473, 262, kCentred,
         "UIGame\\UIBank\\bank-bg.mgff", {10, 5, 450, 22}, false, false, false},
        R{M, "StudyDlg", CreateStudyDlg, [](TestScene& d) { return Up(d.m_pStudyDlg); }, (W - 240) / 2,
         (H - 401) / 2, 240, 401, 0, "UIGame\\UIStudy\\bg.mgff", {50, 10, 175, 38}, false, false, false},
        R{M, "NewProperty", CreatePropertyDlg, [](TestScene& d) { return Up(d.m_pPropertyDlg); }, (W - 261) / 2,
         (H - 411) / 2, 261, 411, kCentred, "UIGame\\UIProperty-new\\RoleProp-bg.mgff", {50, 10, 220, 30}, false,
         false, false},
        R{M, "RequestPK", CreateRequestPK, [](TestScene& d) { return Up(d.m_pRequestPK); }, W - 215, H - 150, 211,
         95, kCorner, "UIGame\\UIPlayerPK\\PKrequest-bg.mgff", none, false, false, false},
        R{M, "ReceivePK", CreateReceivePK, [](TestScene& d) { return Up(d.m_pReceivePK); }, W - 215, H - 150, 211,
         95, kCorner, "UIGame\\UIPlayerPK\\PKrequest-bg.mgff", none, false, false, false},
        R{M, "PlayerPK", CreatePlayerPK, [](TestScene& d) { return Up(d.m_pPlayerPK); }, W - 508, H - 450, 285, 319,
         kCorner, "UIGame\\UIPlayerPK\\PK-bg.mgff", none, false, false, false},
        R{M, "PlayerHeadDlg", [](TestScene& d) { return CreateHeadImage(d, 900); },
         [](TestScene& d) { return Up(d.m_pHeadImage); }, 900 - 167, 0, 167, 72, kRight, nullptr, none, true, false,
         false},
        R{M, "PlayerHeadDlg", CreatePetHeadImage, [](TestScene& d) { return Up(d.m_pPetHeadImage); }, W - 308, 0,
         141, 62, kRight, nullptr, none, true, false, false},
        R{M, "petproperty", CreatePetBaseProperty, [](TestScene& d) { return Up(d.m_pPetBaseProperty); },
         (W - 450) / 2, (H - 340) / 2, 450, 340, kCentred, "UIGame\\UIPetBaseProperty\\宠物属性(bg).mgff",
         {0, 0, 250, 33}, true, false, false},
        R{M, "PlayerHeadDlg", CreateEndurance, [](TestScene& d) { return Up(d.m_pEndurance); }, W - 75, 95, 65, 53,
         kRight, "UIGame\\UIEndurance\\BG.mgff", none, true, false, false},
        R{M, "PlayerPet", CreatePetDlg, [](TestScene& d) { return Up(d.m_pPetDlg); }, 0, 0, 303, 467, 0,
         "UIGame\\UIPetProperty\\宠物选择框(bg).mgff", {20, 5, 250, 35}, true, false, false},
        R{M, "PlayerDescry", CreateDescryDlg, [](TestScene& d) { return Up(d.m_pDescryDlg); }, 0, 0, 240, 430, 0,
         "UIGame\\UIPlayerDescry\\background.mgff", {20, 5, 200, 35}, true, false, false},
        R{M, "SystemSet", CreateSystemSet, [](TestScene& d) { return Up(d.m_pSystemSet); }, (W - 322) / 2,
         (H - 211) / 2, 322, 211, kCentred, "UIGame\\UISystemSet\\BG.mgff", {45, 8, 252, 22}, true, false, false},
        R{M, "HelpDlg", CreateHelpDlg, [](TestScene& d) { return Up(d.m_pHelpDlg); }, (W - 614) / 2, (H - 460) / 2,
         320, 181, 0, nullptr, none, false, false, false},
        R{M, "RecipeDlg", CreateRecipeDlg, [](TestScene& d) { return Up(d.m_pRecipeDlg); }, W - 297, (H - 443) / 2,
         292, 443, kRightMiddle, nullptr, none, false, false, false},
        R{M, "Board", CreateBoard, [](TestScene& d) { return Up(d.m_pBoard); }, 310, 90, 324, 414, 0,
         "UIGame\\UIBoard\\公告界面bg.mgff", none, false, false, false},
        R{M, "bv", CreateProtectPassword, [](TestScene& d) { return Up(d.m_pProtectPassword); }, 114, 188, 164, 160,
         0, nullptr, none, false, true, false},
        R{M, "in", CreateDeleteRoleProtect, [](TestScene& d) { return Up(d.m_pDeleteRoleProtect); }, 314, 288, 164,
         160, 0, nullptr, none, false, true, false},
        R{M, "Question", CreateQuestion, [](TestScene& d) { return Up(d.m_pQuestion); }, 293, 61, 315, 218, 0,
         nullptr, none, false, true, false},
        // Its own creation keeps its distance to the right edge and sets its picture.
        R{M, "Repair", CreateRepair, [](TestScene& d) { return Up(d.m_pRepair); }, W - 244, 70, 240, 348, 4,
         "UIGame\\UIRepair\\BG.mgff", {0, 0, 212, 32}, false, false, false},
        R{M, "status", CreateStatusDlg, [](TestScene& d) { return Up(d.m_pStatusDlg); }, SW - 71, 190, 66, 330, 0,
         nullptr, none, false, false, false},
        R{M, "Store", CreateStore, [](TestScene& d) { return Up(d.m_pStore); }, (SW - 540) / 2, (SH - 320) / 2, 540,
         320, 0, "UIGame\\UIStore\\Vantor商城bg.mgff", {0, 0, 512, 31}, false, false, false},
        R{M, "ABar", CreateAccountItemBar, [](TestScene& d) { return Up(d.m_pAccountItemBar); }, SW - 422,
         (SH - 409) / 2, 414, 409, 15, "UIGame\\UIAccountItemBar\\接受邮件界面bg.mgff", {0, 0, 390, 31}, false, false,
         false},
        R{M, "Letter", CreateLetter, [](TestScene& d) { return Up(d.m_pLetter); }, (SW - 324) / 2 - 10,
         (SH - 400) / 2 - 10, 324, 400, 0, "UIGame\\UILetter\\锦囊界面.mgff", none, false, false, false},
        R{M, "PetBank", CreatePetBank, [](TestScene& d) { return Up(d.m_pPetBank); }, (SW - 453) / 2, (SH - 448) / 2,
         453, 448, 0, "UIGame\\UIPetBank\\宠物寄存界面-bg.mgff", {3, 3, 422, 23}, false, false, false},
        R{M, "UIRelation", CreateRelation, [](TestScene& d) { return Up(d.m_pRelation); }, SW - 485,
         (SH - 295) / 2 + 40, 425, 295, kRightMiddle, "UIGame\\UIRelation\\师父面板bg.mgff",
         {0, 3, 395, 29}, false, false, false},
        R{M, "UIRelationConfirm", CreateRelationConfirm, [](TestScene& d) { return Up(d.m_pRelationConfirm); },
         SW - 215, SH - 150, 211, 95, 0, "UIGame\\UIQQ\\QQConfirmBG.mgff", none, false, false, false},
        R{M, "UIStatistics", CreateStatistics, [](TestScene& d) { return Up(d.m_pStatistics); }, (SW - 404) / 2,
         (SH - 319) / 2 - 20, 404, 319, kCentred, "UIGame\\UIStatis\\名人堂bg.mgff", {0, 3, 376, 29}, false, false,
         false},
        R{M, "Market", CreateMarket, [](TestScene& d) { return Up(d.m_pMarket); }, (W - 260) / 2, (H - 305) / 2, 260,
         305, kCentred, "UIGame\\UIMarket\\bg.mgff", {3, 0, 230, 31}, false, false, false},
        R{M, "AS", CreateAccountServer, [](TestScene& d) { return Up(d.m_pAccountServer); }, (W - 314) / 2,
         (H - 258) / 2, 314, 258, kCentred, nullptr, none, false, false, false},
        R{M, "QuitLock", CreateQuitLock, [](TestScene& d) { return Up(d.m_pQuitLock); }, (SW - 400) / 2,
         (SH - 163) / 2, 400, 163, kCentred, "UIGame\\UILockAccount\\bg.mgff", none, false, true, false},
        R{M, "LockSuccess", CreateLockSuccess, [](TestScene& d) { return Up(d.m_pLockSuccess); }, (SW - 400) / 2,
         (SH - 163) / 2, 400, 163, kCentred, "UIGame\\UILockAccount\\锁定确认bg.mgff", none, false, true, false},

        R{F, "EquipDlg", CreateEquipDlg, [](TestScene& d) { return Up(d.m_pEquipDlg); }, 5, 5, 55, 205, 0,
         "UIGame\\UIEquip\\background.mgff", {50, 10, 175, 38}, false, false, false},
        R{F, "MagicSkill", CreateMagicSkill, [](TestScene& d) { return Up(d.m_pMagicSkill); }, W - 520,
         (H - 401) / 2, 260, 382, kRightMiddle, "UIGame\\UIMagicSkill\\background.mgff", {45, 8, 180, 25}, false,
         false, false},
        R{F, "ItemDesc", CreateItemDesc, [](TestScene& d) { return Up(d.m_pItemDesc); }, 100, 200, 0, 0, 0,
         ItemDescDlg::kFrameImage,
         none, false, false, false},
        R{F, "PlayerHeadDlg", CreatePetHeadImage, [](TestScene& d) { return Up(d.m_pPetHeadImage); }, W - 308, 0,
         141, 62, kRight, nullptr, none, true, false, true},
        R{F, "PetFightDesktop", CreatePetFightDesktop, [](TestScene& d) { return Up(d.m_pPetFightDesktop); }, 3,
         (H - 460) / 2, 330, 460, kMiddle, "UIGame\\UIPetProperty\\宠物选择框bg.mgff", {20, 5, 213, 35}, true,
         false, false},
        R{F, "PlayerHeadDlg", [](TestScene& d) { return CreateHeadImage(d); },
         [](TestScene& d) { return Up(d.m_pHeadImage); }, W - 167, 0, 167, 72, kRight, nullptr, none, true, false,
         false},
        R{F, "NewProperty", CreatePropertyDlg, [](TestScene& d) { return Up(d.m_pPropertyDlg); }, (W - 261) / 2,
         (H - 411) / 2, 261, 411, kCentred, "UIGame\\UIProperty-new\\RoleProp-bg.mgff", {50, 10, 220, 30}, false,
         false, false},
        R{F, "UIPetBaseProperty", CreatePetBaseProperty, [](TestScene& d) { return Up(d.m_pPetBaseProperty); },
         (W - 460) / 2, (H - 400) / 2, 460, 400, 0, "UIGame\\UIPetBaseProperty\\宠物属性(bg).mgff", {0, 0, 250, 33},
         false, false, false},
        R{F, "HelpDlg", CreateHelpDlg, [](TestScene& d) { return Up(d.m_pHelpDlg); }, (W - 614) / 2, (H - 460) / 2,
         320, 181, 0, nullptr, none, false, false, false},
        R{F, "EffectList", CreateEffectList, [](TestScene& d) { return Up(d.m_pEffectList); }, 0, 4, 1, 1, kStays,
         nullptr, none, false, false, false},
        R{F, "SelfEffectList", CreateSelfEffectList, [](TestScene& d) { return Up(d.m_pSelfEffectList); }, W - 302,
         61, 1, 1, kRight, nullptr, none, false, false, false},
        R{F, "cooldown", CreateItemCoolDown, [](TestScene& d) { return Up(d.m_pItemCoolDown); }, W - 80, 80, 23, 23,
         kRight, nullptr, none, false, false, false},
    };
    return rows;
}

// Creates the whole table in both scenes without destroying anything in between, so a creator that
// disturbs the windows made before it shows up in the checks after the loop.
TEST_F(DialogFactoryTest, EveryCreatorMakesItsWindowWhereAndAsItsSceneHasIt) {
    // The pictures must exist before the windows are made, because the test compares the path
    // behind the id that each window got while loading.
    for (const Expected& e : AllWindows())
        if (e.background)
            PutImage(e.background);
    // Comes after the loop, since the ItemDesc rows have a background too and the loop has put a
    // plain one-frame picture there; the one with all frames has to be the last written.
    PutItemDescFrame();  // its frame, which Init loads as its picture
    for (const Expected& e : AllWindows()) {
        TestScene& scene = Scene(e.scene);
        // Puts the row into each failure message. The scene is added for the fight, as windows
        // such as EquipDlg have a row in both.
        SCOPED_TRACE(std::string(e.name) + (e.scene == SceneDialogs::kFightScene ? " (fight)" : ""));
        // Fatal on failure, because the checks below read through the window's pointer.
        ASSERT_EQ(1, e.create(scene));
        wsDialogBase* w = e.window(scene);
        ASSERT_NE(nullptr, w);
        EXPECT_TRUE(mgr().IsWindow(w));
        EXPECT_STREQ(e.name, w->Name());
        // Rect turns both sides into comparable text, with width and height in place of the far
        // edges, so a failure prints the two rectangles.
        EXPECT_EQ(Rect(e.x, e.y, e.w, e.h), Rect(w->m_tWndRect));
        EXPECT_EQ(e.anchor, w->m_nAnchor);
        EXPECT_EQ(e.background ? e.background : "", ImagePath(w->m_nBackImage));
        // The window stores its caption in desktop coordinates, so the row's offsets are added to
        // its corner. The map's MagicSkill sits at (504, 183) with caption {45, 8, 180, 25}, which
        // gives (549, 191), 180 wide and 25 high. Without a caption only its zero width is
        // checked.
        if (e.caption.right > 0)
            EXPECT_EQ(Rect(e.x + e.caption.left, e.y + e.caption.top, e.caption.right, e.caption.bottom),
                      Rect(w->m_tCaption));
        else
            EXPECT_EQ(w->m_tCaption.left, w->m_tCaption.right) << "no caption";
        EXPECT_EQ(0, w->m_bShowTitle);
        EXPECT_EQ(e.listener ? &listener : nullptr, w->m_pListener);
        EXPECT_EQ(e.desktopParent ? mgr().GetDesktop() : nullptr, w->m_pParent);
        EXPECT_EQ(e.shown, w->IsVisible() != 0);
    }
    EXPECT_TRUE(mgr().IsTipWindow(map.m_pItemDesc)) << "an overlay window";
    EXPECT_TRUE(mgr().IsTipWindow(fight.m_pItemDesc));
    EXPECT_EQ(1, map.m_pEquipDlg->m_nSceneKind);
    EXPECT_EQ(2, fight.m_pEquipDlg->m_nSceneKind);
    EXPECT_EQ(1, map.m_pMagicSkill->m_nSceneKind);
    EXPECT_EQ(2, fight.m_pMagicSkill->m_nSceneKind);
    EXPECT_EQ(&map, map.m_pPetDlg->m_pOwner);
    // Holds because the ItemDesc row ran before the bank's and the bank was given that pointer.
    EXPECT_EQ(map.m_pItemDesc, map.m_pBank->m_pItemDesc) << "the bank keeps the description window";
    // A successful creator must not clear its scene; one release here would mean that earlier
    // windows had been lost.
    EXPECT_EQ(0, map.releases + fight.releases);

    // Windows a scene does not have are not made.
    EXPECT_EQ(0, CreateBoard(fight));
    // The effect list has a row in the fight alone, so the map's creator must refuse it and return
    // 0.
    EXPECT_EQ(0, CreateEffectList(map));
    EXPECT_EQ(nullptr, fight.m_pBoard);

    // The fight's effect lists are made once.
    UIEffectList* list = fight.m_pEffectList;
    // A second call reports success and keeps the window it finds, so pointers held to the list
    // stay valid.
    EXPECT_EQ(1, CreateEffectList(fight));
    EXPECT_EQ(list, fight.m_pEffectList);
}

// The width alone decides the layout: 800 by 600 gives the 266 by 59 bar at (200, 0), while 799 by
// 600 gives the 295 by 48 bar at (0, 552), flush with the bottom edge.
TEST_F(DialogFactoryTest, TheShortcutBarSitsAtTheTopFrom800PixelsAndAtTheBottomBelow) {
    PutImage(kShortcutBarBackground);
    struct Case {
        int width, height;
        // Kept as the text Rect makes, so it compares directly with the bar's own rectangle.
        std::string place;
    } cases[] = {{800, 600, Rect(200, 0, 266, 59)}, {799, 600, Rect(0, 600 - 48, 295, 48)},
                 {1024, 768, Rect(200, 0, 266, 59)}, {640, 480, Rect(0, 480 - 48, 295, 48)}};
    for (const Case& c : cases) {
        // Set before the bar is made, because the layout is chosen at creation.
        mgr().SetDesktopSize(c.width, c.height);
        ASSERT_EQ(1, CreateShortcutBar(map)) << c.width;
        UIShortcutBar* bar = map.m_pShortcutBar;
        EXPECT_EQ(c.place, Rect(bar->m_tWndRect)) << c.width;
        EXPECT_STREQ("ShortcutBar", bar->Name());
        EXPECT_EQ(kStays, bar->m_nAnchor);
        EXPECT_EQ(kShortcutBarBackground, ImagePath(bar->BackgroundId()));
        EXPECT_EQ(-1, bar->SmallBackgroundId()) << "no second picture";
        EXPECT_EQ(-1, bar->m_nBackImage) << "the second is drawn: none";
        // The bar is destroyed through the manager, which does not know the scene's member. It is
        // reset by hand, so that the next case starts without a bar and TearDown does not meet a
        // pointer to a window that is gone.
        mgr().TDestroyWindow(bar);
        map.m_pShortcutBar = nullptr;
    }
}

// A dialog whose building fails.
template <class T>
struct Refusing : T {
    // Returning 0 makes the creation fail at the window's own building step, while everything else
    // is inherited from the real dialog. CreateSceneWindow can therefore run its usual path for
    // that dialog and meet the failure.
    int OnCreate() override { return 0; }
};

// Each case first gives the scene a help dialog as a witness, then makes a window that refuses to
// be built. Where the creator clears, the witness is gone and the scene was released exactly once;
// where it does not, the witness is still there.
TEST_F(DialogFactoryTest, TheCreatorsThatMustNotLeaveAHalfMadeSceneClearItBeforeTheyFail) {
    struct Case {
        const char* name;
        int scene;
        // Depends on the scene as well as on the window: a failing EquipDlg clears the map but
        // leaves the fight alone.
        bool clears;
        std::function<int(TestScene&)> fail;
    } cases[] = {
        {"EquipDlg", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             // The first type is that of the scene's member, the second the class really made. The
             // id tells CreateSceneWindow which dialog's settings and failure rule apply, so it
             // must match the member passed with it.
             return CreateSceneWindow<CUIEquipDlg, Refusing<CUIEquipDlg>>(d, DialogId::EquipDlg, d.m_pEquipDlg);
         }},
        {"NPCTrade", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<UINPCTrade, Refusing<UINPCTrade>>(d, DialogId::NPCTrade, d.m_pNPCTrade);
         }},
        {"NPCTradeSale", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<UINPCTradeSale, Refusing<UINPCTradeSale>>(d, DialogId::NPCTradeSale,
                                                                               d.m_pNPCTradeSale);
         }},
        {"TradeDlg", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<UITrade, Refusing<UITrade>>(d, DialogId::TradeDlg, d.m_pTradeDlg);
         }},
        {"MagicSkill", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<UIMagicSkill, Refusing<UIMagicSkill>>(d, DialogId::MagicSkill, d.m_pMagicSkill);
         }},
        {"StudyDlg", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<UISkillStudy, Refusing<UISkillStudy>>(d, DialogId::StudyDlg, d.m_pStudyDlg);
         }},
        {"NewProperty", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<CUIPropertyDlg, Refusing<CUIPropertyDlg>>(d, DialogId::PropertyDlg,
                                                                               d.m_pPropertyDlg);
         }},
        {"petproperty", SceneDialogs::kMapScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<UIPetBaseProperty, Refusing<UIPetBaseProperty>>(d, DialogId::PetBaseProperty,
                                                                                     d.m_pPetBaseProperty);
         }},
        {"NewProperty (fight)", SceneDialogs::kFightScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<CUIPropertyDlg, Refusing<CUIPropertyDlg>>(d, DialogId::PropertyDlg,
                                                                               d.m_pPropertyDlg);
         }},
        {"UIPetBaseProperty (fight)", SceneDialogs::kFightScene, true,
         [](TestScene& d) {
             return CreateSceneWindow<UIPetBaseProperty, Refusing<UIPetBaseProperty>>(d, DialogId::PetBaseProperty,
                                                                                     d.m_pPetBaseProperty);
         }},
        {"Board", SceneDialogs::kMapScene, false,
         [](TestScene& d) { return CreateSceneWindow<UIBoard, Refusing<UIBoard>>(d, DialogId::Board, d.m_pBoard); }},
        {"EquipDlg (fight)", SceneDialogs::kFightScene, false,
         [](TestScene& d) {
             // The same dialog as in the first case, now in the fight, where its failure leaves
             // the other windows standing.
             return CreateSceneWindow<CUIEquipDlg, Refusing<CUIEquipDlg>>(d, DialogId::EquipDlg, d.m_pEquipDlg);
         }},
    };
    for (const Case& c : cases) {
        TestScene& scene = Scene(c.scene);
        ASSERT_EQ(1, CreateHelpDlg(scene)) << c.name;
        // Kept apart from the scene, whose own pointer is null after a clearing failure, so that
        // the manager can still be asked about this window.
        wsDialogBase* other = scene.m_pHelpDlg;
        // Taken anew in each case, as the cases share two scenes and the count carries over from
        // one to the next.
        const int releases = scene.releases;
        EXPECT_EQ(0, c.fail(scene)) << c.name;
        EXPECT_EQ(c.clears ? releases + 1 : releases, scene.releases) << c.name;
        EXPECT_EQ(c.clears, !mgr().IsWindow(other)) << c.name;
        EXPECT_EQ(c.clears, scene.m_pHelpDlg == nullptr) << c.name;
        // Removes the witness where the failure did not clear it. With both scenes empty by then,
        // a window left in the normal list could only be the one that refused.
        DestroySceneDialogs(scene);
        EXPECT_EQ(0u, mgr().GetNormalList().size()) << c.name << ": the refused window is gone too";
    }
}

TEST_F(DialogFactoryTest, TheDescriptionWindowNeedsItsFrameAndTheBankItsObjects) {
    // Runs before any frame picture is put in place; the order of this test is what makes the
    // creation fail.
    EXPECT_EQ(0, CreateItemDesc(map)) << "no frame picture";
    EXPECT_EQ(nullptr, map.m_pItemDesc);
    EXPECT_EQ(nullptr, mgr().FindWindow("ItemDesc")) << "the window that failed its Init is gone";

    PutImage("UIGame\\UIBank\\bank-bg.mgff");
    // The background exists by now, so the missing objects are what makes this fail. One object is
    // enough: the table's row passes just the description window, the call further down just the
    // data set, and both succeed.
    EXPECT_EQ(0, CreateBank(map, nullptr, nullptr, nullptr, nullptr)) << "every object missing";
    // Unlike the description window above, a failed bank stays in the scene's member. A caller
    // must not take a non-null pointer as proof of success; the return value tells.
    ASSERT_NE(nullptr, map.m_pBank) << "the half-made bank stays for the release";
    EXPECT_EQ(0, map.m_pBank->m_nAnchor) << "its settings follow a successful Create only";
    EXPECT_EQ(-1, map.m_pBank->m_nBackImage);
    map.Release();
    EXPECT_EQ(nullptr, mgr().FindWindow("UIBank"));

    ASSERT_EQ(1, CreateBank(map, nullptr, nullptr, &data, nullptr));
    // Picture ids start at 1, so this means that the background was loaded, against the -1 of the
    // failed bank.
    EXPECT_GE(map.m_pBank->m_nBackImage, 1);
    EXPECT_EQ(1u, data.m_Bag.ItemListeners().Size()) << "the bank hears of the bag";
    EXPECT_FALSE(map.m_pBank->IsVisible()) << "hidden as the bank hides itself";
}

// One window for each of the anchors 12, 15 and 13, and one without an anchor. They are made at
// the old size, then the desktop grows and the new places are compared with the old.
TEST_F(DialogFactoryTest, AResizeMovesTheAnchoredWindowsAndLeavesTheOthers) {
    ASSERT_EQ(1, CreateRequestPK(map));
    ASSERT_EQ(1, CreateRelationConfirm(map));
    ASSERT_EQ(1, CreateNPCTrade(map));
    ASSERT_EQ(1, CreateMagicSkill(map));
    // Copies, not references, since the resize changes the rectangles in the windows themselves.
    const ekRect pk = map.m_pRequestPK->m_tWndRect, confirm = map.m_pRelationConfirm->m_tWndRect;
    const ekRect shop = map.m_pNPCTrade->m_tWndRect, book = map.m_pMagicSkill->m_tWndRect;
    // Both steps are even, so the half moves of the centred anchors are exactly 50 and 25 with no
    // rounding.
    mgr().SetDesktopSize(W + 100, H + 50);
    // Keeps its distance to the right and bottom edges: from (809, 618) to (909, 668).
    EXPECT_EQ(Rect(pk.left + 100, pk.top + 50, 211, 95), Rect(map.m_pRequestPK->m_tWndRect)) << "anchor 12";
    EXPECT_EQ(Rect(confirm), Rect(map.m_pRelationConfirm->m_tWndRect)) << "made by Init without an anchor";
    // Stays centred by moving half of the growth each way: from (380, 154) to (430, 179).
    EXPECT_EQ(Rect(shop.left + 50, shop.top + 25, 263, 460), Rect(map.m_pNPCTrade->m_tWndRect)) << "anchor 15";
    // Follows the right edge in full but the height by half: from (504, 183) to (604, 208).
    EXPECT_EQ(Rect(book.left + 100, book.top + 25, 240, 401), Rect(map.m_pMagicSkill->m_tWndRect)) << "anchor 13";
}

TEST_F(DialogFactoryTest, DestroyingTheSceneDialogsLeavesNoWindowAndNoPointer) {
    // The one picture this test needs, as the description window is not made without it. The other
    // creators succeed without their backgrounds.
    PutItemDescFrame();
    for (const Expected& e : AllWindows())
        ASSERT_EQ(1, e.create(Scene(e.scene))) << e.name;
    // A second pass after all creations, to catch a creator that succeeds itself but takes an
    // earlier window away.
    for (const Expected& e : AllWindows())
        ASSERT_NE(nullptr, e.window(Scene(e.scene))) << e.name;
    // Each scene releases just its own windows, so both calls are needed before the shared manager
    // can be empty.
    map.Release();
    fight.Release();
    // Releasing must also reset the scene's members, otherwise a later release would reach windows
    // that no longer exist.
    for (const Expected& e : AllWindows())
        EXPECT_EQ(nullptr, e.window(Scene(e.scene))) << e.name;
    EXPECT_EQ(0u, mgr().GetNormalList().size()) << "the relation dialog's own boxes went with it";
    EXPECT_EQ(nullptr, mgr().FindWindow("ItemDesc"));
    EXPECT_EQ(0u, data.m_Bag.ItemListeners().Size());
    // A release has to bear being repeated, since TearDown destroys the dialogs of both scenes
    // once more after this test.
    map.Release();  // again: nothing left to do
}

}  // namespace
