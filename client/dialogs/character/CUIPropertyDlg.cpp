/*
 * Builds the character window and copies the player's data into its controls. Create makes the
 * head first, because its tab control takes in the controls of the three pages, then the caption
 * tips, the value tip and the title window. The refresh methods read the player's record and write
 * labels, bars and pictures; they hold no copy of it except the numbers for distributing free
 * points, which the point buttons then change. Show runs all of them at each opening, so changes
 * made while the window was closed appear then. The value tip and the title window are windows of
 * their own, which Show hides along with the dialog and Reset destroys.
 */
#include "client/dialogs/character/CUIPropertyDlg.h"

#include <cstdio>
#include <string>

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/character/wsShowTitleDlg.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/UiLookups.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/controls/wsTitleList.h"
#include "ui/controls/wsValueTip.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kFolder[] = "UIGame\\UIProperty-new\\";
const int kAlign12 = wsLabel::kAlignRight | wsLabel::kAlignBottom;

std::string Image(const char* name) { return std::string(kFolder) + name; }

// Green above 0, white at 0, red below (or the other way round).
uint16_t BonusColour(int bonus, bool reversed = false) {
    if (bonus == 0)
        return CUIPropertyDlg::kPlain;
    // The comparison swaps the colours when reversed is set: a bonus of 5 gives kPlus normally and
    // kMinus when reversed.
    return (bonus > 0) != reversed ? CUIPropertyDlg::kPlus : CUIPropertyDlg::kMinus;
}

// A missing label is skipped, so the refresh methods may run after Reset has cleared the pointers.
void ShowValue(wsLabel* label, int value, uint16_t colour) {
    if (!label)
        return;
    label->SetName(std::to_string(value).c_str());
    label->SetTextColor(colour);
}

void SetButtonImages(wsButton* b, const std::string& n, const std::string& h, const std::string& p,
                     const std::string& d) {
    b->SetImages(n.c_str(), h.c_str(), p.c_str(), d.empty() ? nullptr : d.c_str());
    b->SetPressOffset(0);
}

// The three texts are control names; y is the label's top, and the buttons sit 2 pixels higher.
// The order is that of the attribute arrays, not of the screen: constitution comes before agility
// here but is drawn below it.
struct AttributeRow {
    int y;
    const char* value;
    const char* decrease;
    const char* increase;
};
// In the record's order: strength, wisdom, constitution, agility, luck.
const AttributeRow kAttributeRows[CUIPropertyDlg::kAttributes] = {
    {279, "liliang", "firedd", "firede"}, {301, "zhihui1", "zhif", "zhidf"}, {345, "tizhi1", "tif", "tidf"},
    {323, "minjie1", "minf", "mindf"},    {367, "yunqi1", "tif", "tidf"},
};

struct SkillRow {
    const char* icon;
    const char* bar;
    const char* text;
    int x, y;
};
// These rows follow the screen, four in the left column and three in the right. Their order must
// match kWeaponOfRow, which says whose values each row shows.
const SkillRow kSkillRows[CUIPropertyDlg::kWeaponRows] = {
    {"UnarmedImage", "Unarm", "tuoshou", 90, 287},          {"ShortImage", "Short", "duanbinqi", 90, 317},
    {"LongImage", "Long", "changbingqi", 90, 347},          {"SoftImage", "Soft", "ruangbingqi", 90, 377},
    {"DoubleImage", "Double", "shuangbingqi", 215, 287},    {"DistanceImage", "Distance", "yuanchengbingqi", 215, 317},
    {"HideImage", "Hide", "anqi", 215, 347},
};

// The texts are aligned to the right, so x + w fixes where the numbers end: 268 in the right
// column and 127 in the left.
struct ResistRow {
    const char* name;
    int x, y, w;
};
// By resistance index.
const ResistRow kResistRows[CUIPropertyDlg::kResistances] = {
    {"rpoison", 194, 287, 74},    {"rweaken", 194, 309, 74},    {"rslow", 194, 331, 74},
    {"confusion", 67, 353, 60},   {"rsleep", 67, 287, 60},      {"rstable", 67, 331, 60},
    {"rwrap", 67, 309, 60},       {"rsealmagic", 194, 353, 74}, {"rsealskill", 194, 375, 74},
    {"raberrance", 67, 375, 60},
};

}  // namespace

// Translates a row of the skill page into an index of the player's weapon arrays: row 0, the
// unarmed one, reads entry 8. Entries 2 and 7 have no row.
const int CUIPropertyDlg::kWeaponOfRow[kWeaponRows] = {8, 1, 0, 3, 6, 4, 5};

CUIPropertyDlg::~CUIPropertyDlg() { Reset(); }

// Returns 1 only when the sound interface, the client and all parts of the window are there. The
// player may be null; the refresh methods then do nothing.
int CUIPropertyDlg::Create(CKelGameClient* client, CPlayerData* player) {
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!m_pSound || !client)
        return 0;
    // BuildHead has to stay first, since the pages and tips add their controls to the tab control
    // it creates. The chain stops at the first failure, and Reset clears what was built until
    // then.
    if (!BuildHead() || !BuildBasePage() || !BuildResistPage() || !BuildSkillPage() || !BuildTips() ||
        !BuildValueTip()) {
        Reset();
        return 0;
    }
    m_pPlayer = player;
    m_pClient = client;
    SelectFirstPage();
    // No profession has the code -1, so this sets just the general tips; the profession's follow
    // with the first RefreshBaseInfo.
    SetProfessionTips(-1);
    return BuildTitleDlg();
}

int CUIPropertyDlg::BuildHead() {
    m_pPortrait = TCreateControl<wsButton>("", 37, 46, 57, 57);
    m_pTitle = TCreateControl<wsLabel>("Title", 115, 91, 143, 11);
    m_pShowTitle = TCreateControl<wsButton>("ShowTitleButton", 264, 90, 15, 15, kShowTitleId);
    wsPicture* bg = TCreateControl<wsPicture>("hwproperty", 32, 40, 0, 0);
    m_pName = TCreateControl<wsLabel>("playername", 114, 41, 0, 0);
    m_pLevel = TCreateControl<wsLabel>("playerlev", 114, 59, 29, 8);
    m_pProfession = TCreateControl<wsLabel>("playerpro", 150, 58, 58, 10);
    m_pFamily = TCreateControl<wsLabel>("playercon", 114, 75, 107, 10);
    m_pExpText = TCreateControl<wsLabel>("playerExpsz", 127, 115, 113, 9);
    m_pExpBar = TCreateControl<wsProgressBar>("playerExp", 64, 129, 0, 0);
    m_pExtraPoints = TCreateControl<wsLabel>("playersp", 64, 146, 110, 14);
    m_pHpText = TCreateControl<wsLabel>("playerhp1", 91, 170, 0, 0);
    m_pHpBar = TCreateControl<wsProgressBar>("playerhp", 64, 188, 0, 0);
    m_pMpText = TCreateControl<wsLabel>("playermp1", 91, 205, 0, 0);
    m_pMpBar = TCreateControl<wsProgressBar>("playermp", 64, 224, 0, 0);
    // All controls are tested together before the first one is used, so the lines below need no
    // tests of their own.
    if (!m_pPortrait || !m_pTitle || !m_pShowTitle || !bg || !m_pName || !m_pLevel || !m_pProfession ||
        !m_pFamily || !m_pExpText || !m_pExpBar || !m_pExtraPoints || !m_pHpText || !m_pHpBar || !m_pMpText ||
        !m_pMpBar)
        return 0;
    const std::string title = "称谓显示下按钮";
    SetButtonImages(m_pShowTitle, Image((title + "(nor).mgff").c_str()), Image((title + "(pass).mgff").c_str()),
                    Image((title + "(down).mgff").c_str()), Image((title + "(dis).mgff").c_str()));
    m_pPortrait->SetPressOffset(0);
    bg->SetImage(Image("head-bg.mgff").c_str());
    m_pProfession->SetAlign(kAlign12);
    m_pExtraPoints->SetAlign(kAlign12);
    const struct {
        wsProgressBar* bar;
        const char* image;
    } bars[] = {{m_pExpBar, "EXP-pro.mgff"}, {m_pHpBar, "HP-pro.mgff"}, {m_pMpBar, "MP-pro.mgff"}};
    for (const auto& b : bars) {
        b.bar->SetKind(wsProgressBar::kHorizontal, 6);
        b.bar->SetImage(Image(b.image).c_str());
    }
    // The head's five combat values, top to bottom.
    const struct {
        const char* name;
        int y;
        // The place in m_pCombat and in the player's combat arrays. The head takes 3, 1, 4, 2 and
        // 0, the base page 6, 7, 8, 5 and 10; index 9 has no label.
        int index;
    } heads[] = {{"playerpa", 147, 3}, {"playerdf", 166, 1}, {"playerma", 185, 4}, {"playerdf", 204, 2}, {"SLEEP", 223, 0}};
    for (const auto& h : heads) {
        m_pCombat[h.index] = TCreateControl<wsLabel>(h.name, 243, h.y, 35, 14);
        if (!m_pCombat[h.index])
            return 0;
        m_pCombat[h.index]->SetAlign(kAlign12);
    }
    m_pTab = TCreateControl<wsTabCtrl>("Tab", 27, 243, 256, 24, kTabId);
    m_pExplain = TCreateControl<wsButton>("explain", 242, 44, 34, 17, kExplainId);
    m_pClose = TCreateControl<wsButton>("cancel", 271, 10, 19, 19, kCloseId);
    if (!m_pTab || !m_pExplain || !m_pClose || !m_pTab->CreateTabs(3))
        return 0;
    m_pTab->SetLayout(0, 0);
    const char* const stems[3] = {"BaseProp", "SkillSD", "ResistPropT"};
    // The tab numbers are the page numbers given to AddPageControl: 0 the attributes, 1 the weapon
    // skills, 2 the resistances. A new order here must be carried over to the page builders and to
    // BuildTips.
    for (int i = 0; i < 3; ++i) {
        m_pTab->SetTabRect(i, 64 * i, 0, 64, 24);
        const std::string s = std::string(kFolder) + stems[i];
        m_pTab->SetTabImages(i, (s + "-over.mgff").c_str(), (s + "-down.mgff").c_str(), (s + "-normal.mgff").c_str(),
                             nullptr);
    }
    SetButtonImages(m_pExplain, Image("Explain-normal.mgff"), Image("Explain-over.mgff"), Image("Explain-down.mgff"),
                    Image("Explain-disable.mgff"));
    SetButtonImages(m_pClose, "UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                    "UIGame\\UICommonRes\\closePressed.mgff", "");
    return 1;
}

// Builds page 0: the attributes with their buttons, the free points, the button that sends them,
// and five combat values. Each control is also added to the tab control, which ties it to the
// page.
int CUIPropertyDlg::BuildBasePage() {
    wsPicture* bg = TCreateControl<wsPicture>("basebg", 28, 268, 0, 0);
    if (!bg)
        return 0;
    bg->SetImage(Image("BasePropT-bg.mgff").c_str());
    m_pTab->AddPageControl(0, bg);
    for (int a = 0; a < kAttributes; ++a) {
        const AttributeRow& r = kAttributeRows[a];
        m_pAttr[a] = TCreateControl<wsLabel>(r.value, 89, r.y, 23, 12);
        // Lowering gets the odd offset and raising the even one; OnPointButton takes the attribute
        // and the direction from this. Attribute 2 has offset 4 for raising and 5 for lowering.
        m_pDecrease[a] = TCreateControl<wsButton>(r.decrease, 123, r.y - 2, 16, 14, kFirstPointId + 2 * a + 1);
        m_pIncrease[a] = TCreateControl<wsButton>(r.increase, 145, r.y - 2, 16, 14, kFirstPointId + 2 * a);
        if (!m_pAttr[a] || !m_pDecrease[a] || !m_pIncrease[a])
            return 0;
        m_pAttr[a]->SetAlign(kAlign12);
        SetButtonImages(m_pDecrease[a], Image("Decrease-normal.mgff"), Image("Decrease-over.mgff"),
                        Image("Decrease-down.mgff"), Image("Decrease-disable.mgff"));
        SetButtonImages(m_pIncrease[a], Image("Increase-normal.mgff"), Image("Increase-over.mgff"),
                        Image("Increase-down.mgff"), Image("Increase-disable.mgff"));
        // The casts give the list one element type; a label and two buttons would not make a valid
        // list by themselves.
        for (wsControl* c : {static_cast<wsControl*>(m_pAttr[a]), static_cast<wsControl*>(m_pDecrease[a]),
                             static_cast<wsControl*>(m_pIncrease[a])})
            m_pTab->AddPageControl(0, c);
    }
    m_pFreePoints = TCreateControl<wsLabel>("qiannen", 89, 390, 23, 8);
    m_pChange = TCreateControl<wsButton>("changebtn", 124, 386, 36, 17, kChangeId);
    if (!m_pFreePoints || !m_pChange)
        return 0;
    m_pFreePoints->SetAlign(kAlign12);
    SetButtonImages(m_pChange, Image("ChangeBtn-normal.mgff"), Image("ChangeBtn-over.mgff"),
                    Image("ChangeBtn-down.mgff"), Image("ChangeBtn-disable.mgff"));
    m_pTab->AddPageControl(0, m_pFreePoints);
    m_pTab->AddPageControl(0, m_pChange);
    const struct {
        const char* name;
        int y;
        int index;
    } values[] = {{"minzhong", 278, 6}, {"zhiming", 300, 7}, {"fanji", 322, 8}, {"shanbi", 344, 5}, {"gedang", 366, 10}};
    for (const auto& v : values) {
        m_pCombat[v.index] = TCreateControl<wsLabel>(v.name, 237, v.y, 17, 12);
        if (!m_pCombat[v.index])
            return 0;
        m_pCombat[v.index]->SetAlign(kAlign12);
        m_pTab->AddPageControl(0, m_pCombat[v.index]);
    }
    return 1;
}

int CUIPropertyDlg::BuildSkillPage() {
    wsPicture* bg = TCreateControl<wsPicture>("bgtabsd", 28, 268, 256, 143);
    if (!bg)
        return 0;
    bg->SetImage(Image("SkillSDT-bg.mgff").c_str());
    m_pTab->AddPageControl(1, bg);
    for (int i = 0; i < kWeaponRows; ++i) {
        const SkillRow& r = kSkillRows[i];
        m_pSkillIcon[i] = TCreateControl<wsPicture>(r.icon, r.x, r.y, 12, 11);
        // RefreshWeaponSkills reads the width back from the control, so a change of the 42 needs
        // no change there.
        m_pSkillBar[i] = TCreateControl<wsProgressBar>(r.bar, r.x + 18, r.y, 42, 11);
        // The percent text lies on top of the bar: it starts 10 pixels after the bar's left edge.
        m_pSkillText[i] = TCreateControl<wsLabel>(r.text, r.x + 28, r.y + 1, 30, 10);
        if (!m_pSkillIcon[i] || !m_pSkillBar[i] || !m_pSkillText[i])
            return 0;
        m_pSkillBar[i]->SetKind(wsProgressBar::kHorizontal, 6);
        m_pSkillBar[i]->SetImage(Image("SkillSD-progress.mgff").c_str());
        m_pTab->AddPageControl(1, m_pSkillIcon[i]);
        m_pTab->AddPageControl(1, m_pSkillBar[i]);
        m_pTab->AddPageControl(1, m_pSkillText[i]);
    }
    return 1;
}

int CUIPropertyDlg::BuildResistPage() {
    wsPicture* bg = TCreateControl<wsPicture>("Defend", 28, 266, 0, 0);
    if (!bg)
        return 0;
    bg->SetImage(Image("defend_bg.mgff").c_str());
    m_pTab->AddPageControl(2, bg);
    for (int i = 0; i < kResistances; ++i) {
        const ResistRow& r = kResistRows[i];
        m_pResist[i] = TCreateControl<wsLabel>(r.name, r.x, r.y, r.w, 14);
        if (!m_pResist[i])
            return 0;
        m_pResist[i]->SetAlign(kAlign12);
        m_pTab->AddPageControl(2, m_pResist[i]);
    }
    return 1;
}

// Lays labels over the captions to carry their tip texts. The position in the list is the tip's
// number, so this order must agree with kGeneralTips and with SetProfessionTips, which expects the
// attribute rows at 5 to 9. An area added in the middle would shift every later text.
int CUIPropertyDlg::BuildTips() {
    struct Area {
        // Page -1 marks an area of the head, which is not tied to a tab.
        int x, y, w, page;
    };
    std::vector<Area> areas;
    for (int i = 0; i < 5; ++i)
        areas.push_back({193, 148 + 20 * i, 25, -1});
    for (int i = 0; i < 5; ++i)
        areas.push_back({47, 280 + 22 * i, 25, 0});
    // Area 10, the free points; areas 11 to 15 are the combat values beside the attributes.
    areas.push_back({47, 390, 25, 0});
    for (int i = 0; i < 5; ++i)
        areas.push_back({195, 280 + 22 * i, 50, 0});
    // Areas 16 to 22 follow the rows of the skill page, the left column before the right.
    for (int i = 0; i < 4; ++i)
        areas.push_back({47, 287 + 30 * i, 50, 1});
    for (int i = 0; i < 3; ++i)
        areas.push_back({172, 287 + 30 * i, 50, 1});
    // Areas 23 to 32 cover the resistances in screen order, the left column first, not in the
    // order of the resistance index.
    for (int i = 0; i < 5; ++i)
        areas.push_back({35, 293 + 22 * i, 25, 2});
    for (int i = 0; i < 5; ++i)
        areas.push_back({163, 293 + 22 * i, 25, 2});
    // Areas 33 to 36 belong to the experience, the extra points, HP and MP.
    for (int y : {120, 148, 180, 220})
        areas.push_back({28, y, 25, -1});
    // The second bound keeps the writes inside m_pTips should the list ever grow beyond kTipAreas.
    for (size_t k = 0; k < areas.size() && k < size_t(kTipAreas); ++k) {
        const Area& a = areas[k];
        m_pTips[k] = TCreateControl<wsLabel>(" ", a.x, a.y, a.w, 11);
        if (!m_pTips[k])
            return 0;
        if (a.page >= 0)
            m_pTab->AddPageControl(a.page, m_pTips[k]);
    }
    return 1;
}

// Creates the tip as a topmost window with a single plate, since it follows the cursor and may
// reach beyond the dialog. The size of 10 by 10 and the position are placeholders until FillTip
// moves it.
int CUIPropertyDlg::BuildValueTip() {
    if (!m_pManager)
        return 0;
    m_Tip.window = m_pManager->TCreateWindow<wsDialogBase>("PropData", kWndTopMost, 0, 0, 10, 10);
    if (!m_Tip.window)
        return 0;
    m_Tip.plate = m_Tip.window->TCreateControl<wsValueTip>("propDataDisplay", 0, 0, 10, 10);
    if (!m_Tip.plate)
        return 0;
    m_Tip.plate->LoadFont();
    m_Tip.plate->SetImages("UIGame\\UIPlayerName\\bg-left1.mgff", "UIGame\\UIPlayerName\\bg-mo1.mgff",
                           "UIGame\\UIPlayerName\\bg-right1.mgff");
    m_Tip.plate->SetInset(13, 8);
    return 1;
}

// Runs after BuildValueTip, which has already turned away a missing manager, so the manager is
// used here without a test.
int CUIPropertyDlg::BuildTitleDlg() {
    m_pTitleDlg = m_pManager->TCreateWindow<wsShowTitleDlg>("ShowTitleDlgWnd", 0, 110, 109, 174, 119);
    if (!m_pTitleDlg) {
        ekReport(50, "Create ShowTileDlgWnd Failed!");
        return 0;
    }
    if (!m_pTitleDlg->Init()) {
        ekReport(50, "Init OVA ShowTileDlgWnd Failed!");
        return 0;
    }
    // Makes this dialog the receiver of the title window's commands; OnDlgCommand passes them to
    // OnTitleChosen.
    m_pTitleDlg->m_pListener = this;
    return 1;
}

// Forgets the controls and destroys the two separate windows. It works on a half-built dialog and
// may run twice, as it does when Create fails and the destructor follows.
void CUIPropertyDlg::Reset() {
    m_pPortrait = m_pShowTitle = m_pExplain = m_pClose = m_pChange = nullptr;
    m_pTitle = m_pName = m_pLevel = m_pProfession = m_pFamily = m_pExpText = m_pExtraPoints = nullptr;
    m_pHpText = m_pMpText = m_pFreePoints = nullptr;
    m_pExpBar = m_pHpBar = m_pMpBar = nullptr;
    m_pTab = nullptr;
    for (auto& c : m_pCombat)
        c = nullptr;
    for (int a = 0; a < kAttributes; ++a)
        m_pAttr[a] = nullptr, m_pIncrease[a] = m_pDecrease[a] = nullptr;
    for (int i = 0; i < kWeaponRows; ++i)
        m_pSkillIcon[i] = nullptr, m_pSkillBar[i] = nullptr, m_pSkillText[i] = nullptr;
    for (auto& r : m_pResist)
        r = nullptr;
    for (auto& t : m_pTips)
        t = nullptr;
    // The manager may have removed the window already, so it is asked whether it still knows the
    // pointer before the window is destroyed.
    if (m_Tip.window && m_pManager && m_pManager->IsWindow(m_Tip.window))
        m_pManager->TDestroyWindow(m_Tip.window);
    m_Tip = PropDataTip{};
    if (m_pTitleDlg && m_pManager && m_pManager->IsWindow(m_pTitleDlg))
        m_pManager->TDestroyWindow(m_pTitleDlg);
    m_pTitleDlg = nullptr;
    m_pSound.reset();
}

// Shows or hides the dialog together with what depends on it. Opening returns to the first page
// and reads everything anew, which drops points that were placed but not sent. Hiding also closes
// the tip and the title window, which would otherwise stay on the screen.
void CUIPropertyDlg::Show(int show, CUIPropertyDlg* dialog) {
    if (!dialog)
        return;
    ShowDialogWindow(dialog, show);
    if (show) {
        dialog->SelectFirstPage();
        dialog->RefreshBaseInfo();
        dialog->RefreshAttributes();
        dialog->RefreshCombatValues();
        dialog->RefreshWeaponSkills();
        dialog->RefreshResistances();
        dialog->RefreshTitle();
        return;
    }
    dialog->ShowTip(0);
    if (dialog->m_pTitleDlg && dialog->m_pManager)
        dialog->m_pManager->ShowWindow(dialog->m_pTitleDlg, 0);
}

void CUIPropertyDlg::SelectFirstPage() {
    if (m_pTab)
        m_pTab->SelectTab(0);
}

// RefreshBaseInfo resets the free points and RefreshAttributes the base and pending values. Both
// are needed for a consistent distribution: after the first alone, points already placed would be
// available a second time.
void CUIPropertyDlg::RefreshAll() {
    RefreshBaseInfo();
    RefreshAttributes();
    RefreshCombatValues();
    RefreshWeaponSkills();
    RefreshResistances();
    RefreshTitle();
}

void CUIPropertyDlg::RefreshBaseInfo() {
    // The name label stands for the whole head and the buttons: Create leaves either all of them
    // or none, so the lines below use them without tests.
    if (!m_pPlayer || !m_pName)
        return;
    const SPlayerInfo& p = m_pPlayer->m_Info;
    IQQSystem* messenger = GetMessengerInterface();
    const char* head = GetHeadImagePaths(p.m_btSex, messenger ? messenger->GetHeadImageIndex() : 0);
    // The same picture serves all three states, so the portrait does not change under the mouse.
    m_pPortrait->SetImages(head, head, head, nullptr);
    SetProfessionTips(p.m_btProfession);
    m_pName->SetName(p.m_szName);
    // Levels above the cap are shown as the cap.
    const int level = p.m_wLevel > CPlayerData::kLevelCap ? int(CPlayerData::kLevelCap) : int(p.m_wLevel);
    m_pLevel->SetName(ekFormat("LV %d", level).c_str());
    const char* profession = GetProfessionName(p.m_btProfession);
    m_pProfession->SetName(profession && *profession ? profession : GAME_TEXT("STR_UNKONW_PROFESS"));
    RefreshFamilyLine();
    // The experience table is asked only for levels from 1 to the cap; outside them the needed
    // amount is 0.
    const int need = p.m_wLevel >= 1 && p.m_wLevel <= CPlayerData::kLevelCap ? PlayerLevelExp(p.m_wLevel) : 0;
    m_pExpText->SetName(ekFormat("%d%s%d", p.m_nExp, "/", need).c_str());
    m_pExpBar->SetMax(need);
    m_pExpBar->SetValueNow(0);
    m_pExpBar->AddValue(p.m_nExp);
    m_pExtraPoints->SetName(std::to_string(p.m_nSP).c_str());
    m_pHpText->SetName(ekFormat("%d%s%d", p.m_nHP, "/", p.m_nMaxHP).c_str());
    m_pHpBar->SetMax(p.m_nMaxHP);
    m_pHpBar->SetValueNow(p.m_nHP);
    m_pMpText->SetName(ekFormat("%d%s%d", p.m_nMP, "/", p.m_nMaxMP).c_str());
    m_pMpBar->SetMax(p.m_nMaxMP);
    m_pMpBar->SetValueNow(p.m_nMP);
    RefreshFreePoints();
    // Both directions depend only on whether there are free points at all; OnPointButton keeps the
    // limits of each single step. This also enables the send button that SendPoints switched off.
    const int on = p.m_wFreePoints != 0;
    for (int a = 0; a < kAttributes; ++a) {
        m_pIncrease[a]->Enable(on);
        m_pDecrease[a]->Enable(on);
    }
    m_pChange->Enable(on);
}

// Starts a new distribution: the total is the limit for OnPointButton, the remaining number is
// what it counts down.
void CUIPropertyDlg::RefreshFreePoints() {
    if (!m_pPlayer)
        return;
    m_nRemaining = m_nTotal = m_pPlayer->m_Info.m_wFreePoints;
    ShowValue(m_pFreePoints, m_nRemaining, kPlain);
}

// Blocks the distribution until the next RefreshBaseInfo finds free points. The pending values are
// left as they are.
void CUIPropertyDlg::DisablePointButtons() {
    for (int a = 0; a < kAttributes; ++a) {
        if (m_pIncrease[a])
            m_pIncrease[a]->Enable(0);
        if (m_pDecrease[a])
            m_pDecrease[a]->Enable(0);
    }
    if (m_pChange)
        m_pChange->Enable(0);
}

void CUIPropertyDlg::RefreshAttributes() {
    if (!m_pPlayer)
        return;
    const SPlayerInfo& p = m_pPlayer->m_Info;
    for (int a = 0; a < kAttributes; ++a) {
        const int bonus = p.m_nAttrBonus[a] + p.m_nAttrStatus[a];
        // The bonuses are included in the base, so the buttons count on from the number on the
        // screen. With 30, a bonus of 4 and a status of -1 both values start at 33; two points
        // make 35, and SendPoints sends 2.
        m_nBase[a] = m_nPending[a] = p.m_nAttr[a] + bonus;
        ShowValue(m_pAttr[a], p.m_nAttr[a] + bonus, BonusColour(bonus));
    }
}

// The caller must have checked the player. The labels and FillTip both take the bonus from here,
// so the tip's parts add up to the number shown.
int CUIPropertyDlg::CombatBonus(int index) const {
    const SPlayerInfo& p = m_pPlayer->m_Info;
    int bonus = p.m_nCombatBonus[index] + p.m_nCombatStatus[index];
    // Value 7 has one more source, the player's buffs, which is read at each call and never stored
    // in the sums.
    if (index == 7 && g_pPlayerBuffs)
        bonus += g_pPlayerBuffs->GetEffect1012Value();
    return bonus;
}

void CUIPropertyDlg::RefreshCombatValues() {
    if (!m_pPlayer)
        return;
    const SPlayerInfo& p = m_pPlayer->m_Info;
    // Index 9 is left out for want of a label, and 0 follows below because its colours are
    // reversed.
    for (int i : {3, 1, 4, 2, 6, 7, 5, 10, 8}) {
        const int bonus = CombatBonus(i);
        ShowValue(m_pCombat[i], p.m_nCombat[i] + bonus, BonusColour(bonus));
    }
    const int sleep = CombatBonus(0);
    ShowValue(m_pCombat[0], p.m_nCombat[0] + sleep, BonusColour(sleep, true));
}

void CUIPropertyDlg::RefreshWeaponSkills() {
    if (!m_pPlayer)
        return;
    const SPlayerInfo& p = m_pPlayer->m_Info;
    for (int row = 0; row < kWeaponRows; ++row) {
        if (!m_pSkillBar[row])
            continue;
        const int w = kWeaponOfRow[row];
        const int level = p.m_nWeaponGrade[w], progress = p.m_nWeaponProgress[w];
        // Above level 1 the progress from 50 to 100 is stretched over the whole bar: 50 gives 0,
        // 75 gives 50 and 100 gives 100. Up to level 1 it is taken as it is.
        const int percent = level > 1 ? 2 * progress - 100 : progress;
        const int width = m_pSkillBar[row]->m_tWndRect.right - m_pSkillBar[row]->m_tWndRect.left;
        // The bar counts in pixels of its own width: at width 42 and 50 percent the value is 21.
        m_pSkillBar[row]->SetMax(width);
        m_pSkillBar[row]->SetValueNow(0);
        m_pSkillBar[row]->AddValue(int(int64_t(width) * percent / 100));
        // The picture's file name is the level itself, so each level that can occur needs its
        // file.
        m_pSkillIcon[row]->SetImage(ekFormat("UIGame\\UIProperty-new\\%d.mgff", level).c_str());
        const std::string text = std::to_string(percent) + "%";
        m_pSkillText[row]->SetName(text.c_str());
        const int digits = int(std::to_string(percent).size());
        // Moves short numbers to the right by 3 pixels for each missing digit: 7 by 6 pixels, 75
        // by 3, 100 not at all.
        m_pSkillText[row]->SetTextOffset(0, (3 - digits) * 3);
    }
}

void CUIPropertyDlg::RefreshResistances() {
    if (!m_pPlayer)
        return;
    const SPlayerInfo& p = m_pPlayer->m_Info;
    for (int i = 0; i < kResistances; ++i)
        if (m_pResist[i])
            m_pResist[i]->SetName(std::to_string(p.m_nResistA[i] + p.m_nResistB[i] + p.m_nResistC[i] - 100).c_str());
}

void CUIPropertyDlg::RefreshFamilyLine() {
    if (!m_pFamily || !m_pPlayer)
        return;
    // A missing link and a family without a name both lead to the text for an unknown family.
    const char* name = m_Links.familyName ? m_Links.familyName(m_pPlayer->m_Family.m_nId) : nullptr;
    const std::string line =
        name ? ekFormat(GAME_TEXT("FMT_FAMILY_NAME_S"), name) : std::string(GAME_TEXT("STR_FAMILY_UNKONW"));
    // Limits the line to 259 bytes; a shorter one passes whole.
    m_pFamily->SetName(line.substr(0, 259).c_str());
}

void CUIPropertyDlg::RefreshTitle() {
    if (!m_pTitle || !m_pPlayer)
        return;
    const char* title = m_pPlayer->m_Info.m_szTitle;
    // An empty title is replaced by the text for no title, so the line never stays blank.
    m_pTitle->SetName(title[0] ? title : GAME_TEXT("STR_NO_TITLE"));
}

// Only stores the titles; an open title window keeps its entries until the title button is pressed
// again.
void CUIPropertyDlg::SetTitleList(const std::vector<std::string>& titles) { m_Titles = titles; }

// Closes through Show, so the tip and the title window disappear as well.
int CUIPropertyDlg::CloseByKey() {
    Show(0, this);
    return 1;
}
