/*
 * Builds and runs the dialog that shows the player's gathering and production skills, the recipe
 * tree, and the product, materials and count of a recipe. Init keeps the data sources and calls
 * Build; Release drops them again, after a failed Init as well as at the end. The refresh methods
 * read the player through m_pRecipes on each call and go from skill to level to experience.
 * Visibility steers them: the level, branch and experience steps do nothing while their controls
 * are hidden, so an area has to be shown before it is filled. Buttons, tree and grids all report
 * through OnCtrlNotify.
 */
#include "client/dialogs/trade/UIRecipe.h"

#include <cstdio>
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerData.h"
#include "client/data/RecipeData.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/TreeCtrl.h"
#include "client/dialogs/trade/RecipeMaterialList.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// Experience maximum by level, with the level as index: level 3 gives 137. The size is tied to
// kMaxLevel, so raising that without adding values would leave zeros at the end.
constexpr int kMaxExp[UIRecipe::kMaxLevel + 1] = {0,    26,   69,   137,  240,   395,   624,   957,   1440,  2132,
                                                  3118, 4513, 6480, 9239, 13094, 18464, 25920, 36245, 50507, 70163};
constexpr const char* kFrames[] = {"UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                   "UIGame\\selectWriteFor.mgff", "UIGame\\selectUseing.mgff"};
constexpr const char* kExpBarImage = "UIGame\\UIRecipe\\PrograssBar.mgff";
constexpr const char* kExpBackImage = "UIGame\\UIRecipe\\ProgBarBkImage.mgff";

// Accepts a missing label, and shows a null text as empty, so callers can pass a lookup's result
// on as it is.
void SetText(wsLabel* label, const char* text) {
    if (label)
        label->SetName(text ? text : "");
}

// Accepts null because some controls are optional: the tree's scroll bar may not have been made.
void ShowCtrl(wsControl* c, int show) {
    if (c)
        c->Show(show);
}

// Joins the stem with each state's ending: "NumUp" gives NumUpNormal.mgff, NumUpPass.mgff and so
// on. The joined strings live only until SetImages returns.
void SetButtonImages(wsButton* b, const char* stem, bool disabled) {
    const std::string s = std::string("UIGame\\UIRecipe\\") + stem;
    b->SetImages((s + "Normal.mgff").c_str(), (s + "Pass.mgff").c_str(), (s + "Press.mgff").c_str(),
                 disabled ? (s + "Disable.mgff").c_str() : nullptr);
}

void SetExpDigits(wsValueBar* v) {
    for (int d = 0; d < 10; ++d)
        v->SetDigitImage(d, ("UIGame\\UIHeadImage\\data\\" + std::to_string(d) + ".mgff").c_str());
    v->SetSeparatorImage("UIGame\\UIHeadImage\\data\\反斜线.mgff");
    v->SetOrigin(35, 0);
}

// Lays out one row of cells, 40 by 40 each. False means that the grid or its items could not be
// made, and Build then fails as a whole.
bool SetUpGrid(wsIconSlotList* grid, int cells) {
    if (!grid->CreateGrid(cells, cells, 1))
        return false;
    grid->SetCellSize(40, 40, 0, 0);
    grid->SetFrameImages(kFrames[0], kFrames[1], kFrames[2], kFrames[3], nullptr);
    return grid->AddItems(cells) != 0;
}

}  // namespace

UIRecipe::UIRecipe() = default;

UIRecipe::~UIRecipe() { Release(); }

// Packs three numbers into one key: inBranch in bits 0 to 7, branch in bits 8 to 15, index from
// bit 16 up. Values 1, 2 and 3 give 0x00030201. The first two keep only their low 8 bits and the
// index its low 16, so larger values would collide. The shifts are done unsigned, so a large index
// cannot overflow a signed int.
int32_t UIRecipe::MakeKey(int inBranch, int branch, int index) {
    return int32_t(uint32_t(inBranch & 0xFF) | uint32_t(branch & 0xFF) << 8 | uint32_t(index) << 16);
}

// Both skills share one table; produce only chooses the wording of the report. A level outside 0
// to kMaxLevel is reported and gives 0.
int UIRecipe::MaxExp(int level, bool produce) {
    if (level < 0 || level > kMaxLevel) {
        ekReport(100, "%s", produce ? "获取经验最大值时，生产等级越界" : "获取经验最大值时，采集等级越界");
        return 0;
    }
    return kMaxExp[level];
}

// Stores what the dialog works with before Build runs. If Build fails, Release undoes the binding
// and clears the fields, so 0 leaves no listener behind. Without recipes or a bag the listener is
// not bound, but the dialog is still built.
int UIRecipe::Init(RecipeData* recipes, CKelGameClient* client, ItemDescDlg* desc) {
    m_pRecipes = recipes;
    m_pDesc = desc;
    m_Hover.SetWindow(desc);
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_QuantityBox.m_pManager = m_pManager;
    if (CPlayerBag* bag = recipes ? recipes->GetBag() : nullptr)
        m_BagListener.Bind(&bag->ItemListeners());
    if (!Build()) {
        ekReport(100, "%s", "创建合成界面失败: CUIRecipe::BuildDlg");
        Release();
        return 0;
    }
    return 1;
}

int UIRecipe::Build() {
    SetBackImage("UIGame\\UIRecipe\\BkImage.mgff");
    SetCaption(3, 3, 260, 28, 0);
    // Each row ties a control to its place, its id and the member that receives it. Controls with
    // id -1 cannot be told apart by id; OnCtrlNotify knows the two grids by their pointers
    // instead.
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>("采集提示", {26, 38, 31, 29}, -1, nullptr, 0, &m_pGatherHint),
        ControlRowOf<wsLabel>("生产提示", {26, 74, 31, 29}, -1, nullptr, 0, &m_pProduceHint),
        ControlRowOf<wsLabel>("采集类型", {62, 40, 144, 11}, -1, nullptr, 0, &m_pGatherName),
        ControlRowOf<wsLabel>("生产类型", {62, 76, 144, 11}, -1, nullptr, 0, &m_pProduceName),
        ControlRowOf<wsLabel>("生产专精", {100, 76, 220, 12}, -1, nullptr, 0, &m_pBranchName),
        ControlRowOf<wsLabel>("采集等级", {221, 40, 41, 11}, -1, nullptr, 0, &m_pGatherLevel),
        ControlRowOf<wsLabel>("生产等级", {221, 76, 41, 11}, -1, nullptr, 0, &m_pProduceLevel),
        ControlRowOf<wsPicture>("采集经验背景", {58, 53, 219, 14}, -1, nullptr, 0, &m_pGatherExpBack),
        ControlRowOf<wsPicture>("生产经验背景", {58, 89, 219, 14}, -1, nullptr, 0, &m_pProduceExpBack),
        ControlRowOf<wsProgressBar>("采集经验", {61, 57, 213, 6}, -1, nullptr, 0, &m_pGatherExpBar),
        ControlRowOf<wsProgressBar>("生产经验", {61, 93, 213, 6}, -1, nullptr, 0, &m_pProduceExpBar),
        ControlRowOf<wsValueBar>("采集经验值", {126, 55, 76, 10}, -1, nullptr, 0, &m_pGatherExpValue),
        ControlRowOf<wsValueBar>("生产经验值", {126, 91, 76, 10}, -1, nullptr, 0, &m_pProduceExpValue),
        ControlRowOf<TreeCtrl>("合成技能树", {28, 136, 230, 139}, kTreeId, nullptr, 0, &m_pTree),
        ControlRowOf<wsIconSlotList>("产品", {32, 292, 40, 40}, -1, nullptr, 0, &m_pProduct),
        ControlRowOf<wsLabel>("材料", {36, 338, 30, 11}, -1, nullptr, 0, &m_pMaterialLabel),
        ControlRowOf<RecipeMaterialList>("原料", {32, 356, 240, 40}, -1, nullptr, 0, &m_pMaterials),
        ControlRowOf<wsEdit>("合成数", {123, 412, 25, 15}, kCountId, nullptr, 0, &m_pCount),
        ControlRowOf<wsButton>("增加合成数", {154, 413, 13, 13}, kMoreId, nullptr, 0, &m_pMore),
        ControlRowOf<wsButton>("减少合成数", {104, 413, 13, 13}, kLessId, nullptr, 0, &m_pLess),
        ControlRowOf<wsButton>("全部制造", {30, 411, 67, 19}, kProduceAllId, nullptr, 0, &m_pProduceAll),
        ControlRowOf<wsButton>("制造", {175, 411, 46, 19}, kProduceId, nullptr, 0, &m_pProduce),
        ControlRowOf<wsButton>("退出", {229, 411, 46, 19}, kExitId, nullptr, 0, &m_pExit),
        ControlRowOf<wsButton>("关闭", {266, 10, 19, 19}, kCloseId, nullptr, 0, &m_pClose),
    };
    // The code below uses the members without testing them, so it may run only after every row has
    // succeeded.
    if (!BuildControls(this, rows)) {
        ekReport(100, "%s", "合成界面创建控件失败");
        return 0;
    }
    m_pGatherHint->SetTipText(GAME_TEXT("STR_ONLY_1_COLL"));
    m_pProduceHint->SetTipText(GAME_TEXT("STR_ONLY_1_COMP"));
    for (wsLabel* l : {m_pGatherName, m_pProduceName, m_pBranchName, m_pGatherLevel, m_pProduceLevel}) SetText(l, "");
    m_pGatherExpBack->SetImage(kExpBackImage);
    m_pProduceExpBack->SetImage(kExpBackImage);
    for (wsProgressBar* bar : {m_pGatherExpBar, m_pProduceExpBar}) {
        bar->SetKind(wsProgressBar::kHorizontal, 6);
        bar->SetImage(kExpBarImage);
    }
    SetExpDigits(m_pGatherExpValue);
    SetExpDigits(m_pProduceExpValue);
    // A folder without the scroll bar's pictures still scrolls the tree by
    // the wheel and the keys.
    m_pTreeScroll = TCreateControl<wsScrollBar>("技能树纵向滚动条", 264, 135, 15, 143);
    if (m_pTreeScroll)
        m_pTreeScroll->SetTarget(m_pTree->VerticalTarget());
    if (!SetUpGrid(m_pProduct, 1) || !SetUpGrid(m_pMaterials, kMaterialCells)) {
        ekReport(100, "%s", "合成界面初始化槽控件失败");
        return 0;
    }
    SetText(m_pMaterialLabel, GAME_TEXT("STR_MATRIL"));
    // Four digits limit the count that can be typed to 9999.
    m_pCount->SetMaxLength(4);
    m_pCount->SetDigitsOnly(1);
    m_pCount->SetAllowDbcs(0);
    SetButtonImages(m_pMore, "NumUp", true);
    SetButtonImages(m_pLess, "NumDown", true);
    SetButtonImages(m_pProduceAll, "AProd", true);
    SetButtonImages(m_pProduce, "Prod", true);
    SetButtonImages(m_pExit, "Exit", true);
    // The close button is the only one without a picture for the disabled state.
    SetButtonImages(m_pClose, "Close", false);
    return 1;
}

// The bag is unbound first, so no change can reach the dialog once its recipes are gone. Init
// calls this on failure and the destructor calls it again, so it must stand being run twice.
void UIRecipe::Release() {
    m_BagListener.Unbind();
    m_pRecipes = nullptr;
    m_pDesc = nullptr;
    m_Hover.SetWindow(nullptr);
    m_Client.reset();
}

// The recipe is refreshed before the window appears, so it does not open with old contents. Hiding
// takes the description window along. A null dialog is ignored.
void UIRecipe::Show(UIRecipe* dialog, int show) {
    if (!dialog)
        return;
    if (show)
        dialog->RefreshShownRecipe();
    else if (dialog->m_pDesc)
        dialog->m_pDesc->RaiseAndShow(0);
    ShowDialogWindow(dialog, show);
}

int UIRecipe::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!m_bVisible)
        return 0;
    // Escape takes the close button's path through OnCtrlNotify, so both ways of closing hide the
    // description window too. The key counts as handled.
    if (code == wsKeyDown(kScanEscape)) {
        Notify(1, kCloseId, m_pClose);
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void UIRecipe::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    // Every notification with code 1 ends inside this block, even from an unknown control, so a
    // new case for that code belongs in the switch.
    if (code == 1) {
        switch (ctrlId) {
        case kMoreId: StepCount(1); return;
        case kLessId: StepCount(-1); return;
        case kProduceAllId: ProduceAll(); return;
        case kProduceId: Produce(); return;
        case kExitId:
        case kCloseId:
            // This path does not go through the static Show, so it has to hide the description
            // window itself.
            if (m_pDesc)
                m_pDesc->RaiseAndShow(0);
            if (m_pManager)
                m_pManager->ShowWindow(this, 0);
            else
                wsDialogBase::Show(0);
            return;
        default: return;
        }
    }
    if (code == TreeCtrl::kNotifySelect && ctrlId == kTreeId) {
        OnTreeSelect();
        return;
    }
    // The grids share id -1 with other controls, so the sender is checked by type and then by
    // pointer.
    auto* grid = dynamic_cast<wsIconSlotList*>(ctrl);
    if (!grid || (grid != m_pProduct && grid != m_pMaterials))
        return;
    if (code == wsIconSlotList::kNotifyHover)
        OnSlotHover(grid);
    else if (code == wsIconSlotList::kNotifyLeave) {
        m_Hover.Reset();
    }
}

// Puts the text in the chat, when there is one, and in a notice as well.
void UIRecipe::Say(const char* text) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, 7);
    wsMessageBoxDlg::ShowNotice(text, 5000, 0);
}

// The experience bar's visible flag stands for the whole area, so these controls must be switched
// together. It is compared with show directly, which is why callers pass 0 or 1. The skill's name
// is left out, because it stays visible to say that there is no skill.
void UIRecipe::ShowGatherArea(int show) {
    if (!m_pGatherExpBar || m_pGatherExpBar->m_bVisible == show)
        return;
    for (wsControl* c : std::initializer_list<wsControl*>{m_pGatherHint, m_pGatherLevel, m_pGatherExpBar,
                                                         m_pGatherExpValue, m_pGatherExpBack})
        ShowCtrl(c, show);
}

void UIRecipe::ShowProduceArea(int show) {
    if (!m_pProduceExpBar || m_pProduceExpBar->m_bVisible == show)
        return;
    for (wsControl* c : std::initializer_list<wsControl*>{m_pProduceHint, m_pBranchName, m_pProduceLevel,
                                                         m_pProduceExpBar, m_pProduceExpValue, m_pProduceExpBack,
                                                         m_pTree, m_pTreeScroll})
        ShowCtrl(c, show);
    // Hiding production hides the recipe as well, but showing it does not bring the recipe back;
    // that takes a ShowRecipeArea call of its own.
    if (!show)
        ShowRecipeArea(0);
}

// The product grid's flag stands for the area here. The four buttons stay in view and are only
// disabled.
void UIRecipe::ShowRecipeArea(int show) {
    if (!m_pProduct || m_pProduct->m_bVisible == show)
        return;
    for (wsControl* c : std::initializer_list<wsControl*>{m_pProduct, m_pMaterials, m_pMaterialLabel, m_pCount})
        ShowCtrl(c, show);
    for (wsButton* b : {m_pMore, m_pLess, m_pProduce, m_pProduceAll})
        if (b)
            b->Enable(show);
}

// Gives the bar and the digits the same pair of numbers: 100 experience at level 3 fills the bar
// to 100 of 137. A hidden bar is left alone, so a refresh after the area is shown has to supply
// the values.
void UIRecipe::ShowExp(wsProgressBar* bar, wsValueBar* digits, int level, int exp, bool produce) {
    if (!bar || !bar->m_bVisible)
        return;
    const int max = MaxExp(level, produce);
    bar->SetMax(max);
    bar->SetValue(exp);
    digits->SetMax(max);
    digits->SetValue(exp);
}

void UIRecipe::RefreshGatherSkill() {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    CIDParseTool* tables = m_pRecipes ? m_pRecipes->GetTables() : nullptr;
    // Kind 0 means that the player has no gathering skill. A kind without a name in the tables, a
    // missing player or missing tables end the same way.
    const char* name = p && tables && p->m_Info.m_btGatherKind ? tables->GetGatherName(p->m_Info.m_btGatherKind) : nullptr;
    if (name) {
        // The area comes first, since RefreshGatherLevel returns at once while its label is
        // hidden.
        ShowGatherArea(1);
        SetText(m_pGatherName, name);
        RefreshGatherLevel();
    } else {
        ClearGatherSkill();
        ShowGatherArea(0);
        // Set last, because ClearGatherSkill empties this label too.
        SetText(m_pGatherName, GAME_TEXT("STR_NO_COLL"));
    }
}

void UIRecipe::RefreshGatherLevel() {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    if (!p || !m_pGatherLevel || !m_pGatherLevel->m_bVisible)
        return;
    char text[10];
    ekFormatTo(text, sizeof text, GAME_TEXT("FMF_LEVEL_D"), int(p->m_Info.m_btGatherGrade));
    SetText(m_pGatherLevel, text);
    // The maximum depends on the grade, so a new grade also needs the bar and digits redone.
    RefreshGatherExp();
}

void UIRecipe::RefreshGatherExp() {
    if (CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr)
        ShowExp(m_pGatherExpBar, m_pGatherExpValue, p->m_Info.m_btGatherGrade, p->m_Info.m_nGatherExp, false);
}

// Works like RefreshGatherSkill, with the branch name as an extra step. Losing the skill also
// empties the recipe view, through ClearProduceSkill.
void UIRecipe::RefreshProduceSkill() {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    CIDParseTool* tables = m_pRecipes ? m_pRecipes->GetTables() : nullptr;
    const char* name =
        p && tables && p->m_Info.m_btProduceKind ? tables->GetProduceName(p->m_Info.m_btProduceKind) : nullptr;
    if (name) {
        ShowProduceArea(1);
        SetText(m_pProduceName, name);
        RefreshProduceBranch();
        RefreshProduceLevel();
    } else {
        ClearProduceSkill();
        ShowProduceArea(0);
        SetText(m_pProduceName, GAME_TEXT("STR_NO_COMP"));
    }
}

void UIRecipe::RefreshProduceBranch() {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    if (!p || !m_pBranchName || !m_pBranchName->m_bVisible)
        return;
    // Emptied first, so a branch without a name does not leave the former one standing.
    SetText(m_pBranchName, "");
    const std::string* name =
        m_pRecipes->GetTables()
            ? m_pRecipes->GetTables()->GetBranchName(p->m_Info.m_btProduceKind, p->m_Info.m_btProduceBranch)
            : nullptr;
    if (name)
        SetText(m_pBranchName, name->c_str());
}

void UIRecipe::RefreshProduceLevel() {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    if (!p || !m_pProduceLevel || !m_pProduceLevel->m_bVisible)
        return;
    char text[10];
    ekFormatTo(text, sizeof text, GAME_TEXT("FMF_LEVEL_D"), int(p->m_Info.m_btProduceGrade));
    SetText(m_pProduceLevel, text);
    RefreshProduceExp();
}

void UIRecipe::RefreshProduceExp() {
    if (CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr)
        ShowExp(m_pProduceExpBar, m_pProduceExpValue, p->m_Info.m_btProduceGrade, p->m_Info.m_nProduceExp, true);
}

// Joins the skill's name and the text with a space, within 100 bytes. A null name leaves the text
// with a leading space.
void UIRecipe::SayExpGain(const char* skill, const char* text) {
    char line[100];
    ekFormatTo(line, sizeof line, "%s %s", skill ? skill : "", text);
    Say(line);
}

// The gained amount is not used; the player's stored experience decides, so it must be updated
// before this call. The message comes only when it equals the maximum exactly: at grade 3, 137
// speaks and 136 does not. While the gathering area is hidden nothing is said.
void UIRecipe::OnGatherExpGain(int32_t) {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    if (!p || !m_pGatherExpBar || !m_pGatherExpBar->m_bVisible)
        return;
    if (p->m_Info.m_nGatherExp != MaxExp(p->m_Info.m_btGatherGrade, false))
        return;
    SayExpGain(m_pRecipes->GetTables() ? m_pRecipes->GetTables()->GetGatherName(p->m_Info.m_btGatherKind) : nullptr,
               GAME_TEXT("STR_COLL_EX"));
}

// The same test as for gathering, against the production grade and experience, and silent while
// the production bar is hidden.
void UIRecipe::OnProduceExpGain(int32_t) {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    if (!p || !m_pProduceExpBar || !m_pProduceExpBar->m_bVisible)
        return;
    if (p->m_Info.m_nProduceExp != MaxExp(p->m_Info.m_btProduceGrade, true))
        return;
    SayExpGain(m_pRecipes->GetTables() ? m_pRecipes->GetTables()->GetProduceName(p->m_Info.m_btProduceKind) : nullptr,
               GAME_TEXT("STR_CREATE_EX"));
}

// Empties the values whether or not the controls are visible, since it does not go through
// ShowExp. The player's data is not touched.
void UIRecipe::ClearGatherSkill() {
    SetText(m_pGatherName, "");
    SetText(m_pGatherLevel, "");
    if (m_pGatherExpValue) {
        m_pGatherExpValue->SetMax(0);
        m_pGatherExpValue->SetValue(0);
    }
    if (m_pGatherExpBar) {
        m_pGatherExpBar->SetMax(0);
        m_pGatherExpBar->SetValue(0);
    }
}

void UIRecipe::ClearProduceSkill() {
    SetText(m_pProduceName, "");
    SetText(m_pBranchName, "");
    SetText(m_pProduceLevel, "");
    if (m_pProduceExpValue) {
        m_pProduceExpValue->SetMax(0);
        m_pProduceExpValue->SetValue(0);
    }
    if (m_pProduceExpBar) {
        m_pProduceExpBar->SetMax(0);
        m_pProduceExpBar->SetValue(0);
    }
    // The recipe on view belongs to the production skill, so it is cleared along with it.
    ClearRecipeView();
}

// A child window, when there is one, is hidden first; the base class then closes the dialog and
// its answer is returned.
int UIRecipe::CloseByKey() {
    if (wsDialogBase* sub = GetChildWindow(-1))
        sub->RaiseAndShow(0);
    return wsDialogBase::CloseByKey();
}
