/*
 * Builds and fills the detail window of one pet and answers its clicks. Build takes the adapter
 * and makes the controls once; Refresh and ApplyAttributeUpdate then both go through Fill, which
 * writes the values and ends in FillBranches for the skill branches. OnCtrlNotify passes learn
 * clicks and bag item drops to the adapter and does not change the pet record itself. A non-null
 * m_pClose is the sign that the controls exist, which is why both ways into Fill test it. Reset
 * nulls the pointers and gives back the loaded images, after a failed build as well as on
 * destruction.
 */
#include "client/dialogs/character/UIPetBaseProperty.h"

#include <cstring>
#include <string>

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/PetModels.h"
#include "client/data/PetTables.h"
#include "client/data/WorldTables.h"
#include "client/dialogs/character/PetSkillGrid.h"
#include "client/dialogs/character/PetSkillSlotTip.h"
#include "client/dialogs/character/PetSkillTabCtrl.h"
#include "client/dialogs/character/UIPetBars.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kFolder[] = "UIGame\\UIPetBaseProperty\\";
const char kEmptySlot[] = "UIGame\\UIPetProperty\\宠物属性-技能(icon).mgff";

std::string Image(const char* stem) { return std::string(kFolder) + stem + ".mgff"; }

// Picture name stems by branch bit. FillBranches looks for an exact match, so a mask with two bits
// set finds no stem here.
const struct {
    int32_t bit;
    const char* stem;
} kBranchImages[] = {{1, "进攻"},    {2, "体质"},    {4, "防护"},    {8, "残忍"},     {16, "灵巧"},
                     {32, "险恶"},   {64, "破坏"},   {128, "智慧"},  {256, "偏移"},   {512, "活力"},
                     {1024, "祈福"}, {2048, "恢复"}, {4096, "操纵"}, {8192, "精神"}, {16384, "增强"}};

const char kDigits[] = "UIGame\\UIHeadImage\\data\\";
const char kPoint[] = "UIGame\\UIHeadImage\\data\\point.mgff";

void SetBar(wsProgressBar* bar, const std::string& image) { SetPetBar(bar, 6, image); }

void SetText(wsLabel* label, const std::string& text) {
    // AddLine appends, so the old text has to be cleared first.
    label->Clear();
    label->AddLine(text.c_str());
}

// Pads to four characters, so 7 becomes three spaces and a 7, and cuts longer text to its first
// four.
std::string Number(int v) { return ekFormat("%4d", v).substr(0, 4); }

}  // namespace

// The smart pointers would free their objects by themselves, but the image ids are plain numbers
// that have to be handed back explicitly.
UIPetBaseProperty::~UIPetBaseProperty() { Reset(); }

int UIPetBaseProperty::Build(PetSlotAdapter* pets, ItemDescDlg* desc) {
    m_pAdapter.reset(pets);
    m_pDesc = desc;
    // A window that is already built keeps its controls and takes only the new adapter and
    // description dialog.
    if (m_pClose)
        return 1;
    SetBackImage(Image("宠物属性(bg)").c_str());
    SetCaption(1, 1, 437, 30, 0);
    if (!BuildControls()) {
        ekReport(kLevelError, "UIPetBaseProperty::Build(): 创建控件失败");
        // This also deletes the adapter taken above, so the caller must not use pets after a
        // result of 0.
        Reset();
        return 0;
    }
    return 1;
}

int UIPetBaseProperty::BuildControls() {
    m_pHead = TCreateControl<wsPicture>("Head", 33, 59, 48, 48);
    m_pClose = TCreateControl<wsButton>("Close", 439, 10, 19, 19, kCloseId);
    m_pName = TCreateControl<wsLabel>("Name", 188, 14, 96, 11);
    m_pLevel = TCreateControl<wsLabel>("Level", 62, 41, 96, 11);
    m_pHp = TCreateControl<wsProgressBar>("HP", 33, 117, 104, 6);
    m_pHpDigits = TCreateControl<wsValueBar>("HP", 47, 114, 104, 10);
    m_pExp = TCreateControl<wsProgressBar>("Mp", 33, 148, 104, 6);
    m_pExpDigits = TCreateControl<wsValueBar>("Mp", 68, 146, 70, 10);
    m_pLoyalty = TCreateControl<wsProgressBar>("Mp", 48, 169, 90, 7);
    m_pLoyaltyDigits = TCreateControl<wsValueBar>("Mp", 82, 167, 90, 7);
    m_pMp = TCreateControl<wsProgressBar>("Mp", 33, 132, 104, 7);
    m_pMpDigits = TCreateControl<wsValueBar>("Mp", 47, 130, 104, 7);
    // The whole first group is checked here because the lines below use these pointers without
    // further tests.
    if (!m_pHead || !m_pClose || !m_pName || !m_pLevel || !m_pHp || !m_pHpDigits || !m_pExp || !m_pExpDigits ||
        !m_pLoyalty || !m_pLoyaltyDigits || !m_pMp || !m_pMpDigits)
        return 0;
    m_pClose->SetImages("UIGame\\UIProperty-new\\Cancel-normal.mgff", "UIGame\\UIProperty-new\\Cancel-over.mgff",
                        "UIGame\\UIProperty-new\\Cancel-down.mgff", nullptr);
    SetBar(m_pHp, Image("宠物属性-HP"));
    SetBar(m_pExp, Image("宠物属性-EXP"));
    SetBar(m_pLoyalty, Image("宠物选择框-忠诚度"));
    SetBar(m_pMp, Image("宠物属性-MP"));
    SetPetDigits(m_pHpDigits, kDigits, 35, 0, nullptr);
    SetPetDigits(m_pMpDigits, kDigits, 35, 0, nullptr);
    SetPetDigits(m_pExpDigits, kDigits, 14, 0, kPoint);
    SetPetDigits(m_pLoyaltyDigits, kDigits, 14, 0, kPoint);
    for (int k = 0; k < 6; ++k) {
        if (!(m_pAttributes[k] = TCreateControl<wsLabel>("", 152, 57 + 22 * k, 76, 16)))
            return 0;
        m_pAttributes[k]->SetAlign(12);
    }
    if (!(m_pGrowthStatus = TCreateControl<wsLabel>("GrowthStatus", 98, 188, 36, 12)))
        return 0;
    SetText(m_pGrowthStatus, GAME_TEXT("STR_YUANG_PET"));
    m_pPages = TCreateControl<wsTabCtrl>("", 28, 212, 128, 24, kPageTabId);
    // Fill addresses the items by index up to kMaxSkillSlots, so that many are added now, whatever
    // number of slots the pet has.
    m_pSkills = TCreateControl<wsIconSlotList>("PetSkill", 31, 355, 204, 40, kSkillListId);
    if (!m_pPages || !m_pSkills || !m_pPages->CreateTabs(2) || !m_pSkills->CreateGrid(5, 5, 1) ||
        !m_pSkills->AddItems(CPetRecord::kMaxSkillSlots))
        return 0;
    m_pSkills->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff", nullptr, nullptr, nullptr);
    m_pPages->SetLayout(wsTabCtrl::kLayoutRow, 0);
    m_pPages->LayoutTabs(0, 0, 64, 24);
    // Each name serves as the stem for the three tab pictures and, with "bg" added, for the page
    // background.
    const char* const pages[2] = {"基本属性", "抵抗属性"};
    for (int t = 0; t < 2; ++t) {
        const std::string stem = std::string(kFolder) + pages[t];
        m_pPages->SetTabImages(t, (stem + "(back).mgff").c_str(), (stem + "(front).mgff").c_str(),
                               (stem + "(down).mgff").c_str(), nullptr);
        wsPicture* back = TCreateControl<wsPicture>("", 27, 238, 212, 110);
        if (!back)
            return 0;
        back->SetImage((stem + "bg.mgff").c_str());
        m_pPages->AddPageControl(t, back);
        // Page 0 fills the base labels and page 1 the resistance labels; both use the same layout.
        wsLabel** labels = t ? m_pResists : m_pBase;
        for (int k = 0; k < 10; ++k) {
            // Two columns of five, filled downwards: label 7 goes to x 142 and y 244 + 20 * 2 =
            // 284.
            if (!(labels[k] = TCreateControl<wsLabel>("", k < 5 ? 38 : 142, 244 + 20 * (k % 5), 80, 14)))
                return 0;
            labels[k]->SetAlign(12);
            m_pPages->AddPageControl(t, labels[k]);
        }
    }
    m_pPages->ShowWithPage(0);
    m_pPages->SelectTab(0);
    m_pLearnLevel = TCreateControl<wsLabel>("学习等级", 322, 41, 17, 8);
    m_pSkillPoints = TCreateControl<wsLabel>("技能点", 402, 80, 17, 8);
    wsPicture* learnBack = TCreateControl<wsPicture>("经验条背景", 243, 63, 180, 6);
    m_pLearnBar = TCreateControl<wsProgressBar>("学习经验条", 243, 63, 180, 6);
    m_pLearnDigits = TCreateControl<wsValueBar>("学习经验", 260, 61, 146, 10);
    m_pBranches = TCreateControl<PetSkillTabCtrl>("技能Tab页", 424, 101, 24, 177, kBranchTabId);
    if (!m_pLearnLevel || !m_pSkillPoints || !learnBack || !m_pLearnBar || !m_pLearnDigits || !m_pBranches)
        return 0;
    SetBar(m_pLearnBar, Image("宠物选择框-学习经验条"));
    SetPetDigits(m_pLearnDigits, kDigits, 70, 0, nullptr);
    if (!m_pBranches->CreateTabs(kBranches)) {
        ekReport(kLevelError, "UIPetBaseProperty::Build(): 技能Tab页创建失败");
        return 0;
    }
    m_pBranches->SetLayout(wsTabCtrl::kLayoutColumn, 0);
    m_pBranches->LayoutTabs(0, 0, 24, 59);
    // The background picture and the grid of a branch share one rectangle and are both added to
    // page i, so changing the tab swaps them together. The consecutive grid ids let OnCtrlNotify
    // get the branch index back by subtraction.
    for (int i = 0; i < kBranches; ++i) {
        m_pBranchPictures[i] = TCreateControl<wsPicture>("技能背景", 239, 101, 186, 285);
        m_pGrids[i] = TCreateControl<PetSkillGridCtrl>("技能树", 239, 101, 186, 285, kFirstGridId + i);
        if (!m_pBranchPictures[i] || !m_pGrids[i])
            return 0;
        PetSkillGridCtrl* grid = m_pGrids[i];
        grid->m_pOwnerTag = m_pDesc;
        grid->SetFrameImages(Image("宠物选择框-技能(active)").c_str(), Image("宠物选择框-技能(down)").c_str(), nullptr,
                             nullptr);
        grid->SetDisabledFrame(Image("宠物选择框-技能(disable)").c_str());
        grid->SetCellSize(kCellSize, kCellSize);
        grid->m_bTips = 1;
        m_pBranches->AddPageControl(i, m_pBranchPictures[i]);
        m_pBranches->AddPageControl(i, grid);
    }
    m_pBranches->ShowWithPage(0);
    m_pBranches->SelectTab(0);
    // The ten digit pictures are loaded once per window and handed to every skill cell. An id of
    // -1 marks an image that is not held, which Reset skips.
    for (int d = 0; d < kSkillImages; ++d)
        m_nSkillImages[d] = m_pManager ? m_pManager->LoadImage(("UIGame\\UIHeadImage\\data\\" + std::to_string(d) +
                                                                ".mgff").c_str(),
                                                               nullptr)
                                       : -1;
    return 1;
}

void UIPetBaseProperty::Refresh(CPetRecord* pet, UIPetBaseProperty* dialog) {
    if (!dialog)
        return;
    if (!pet) {
        // Only a visible window is hidden, and its contents are left as they were until the next
        // pet is filled in.
        if (dialog->IsVisible() && dialog->m_pManager)
            dialog->m_pManager->ShowWindow(dialog, 0);
        return;
    }
    if (dialog->m_pClose)
        dialog->Fill(*pet, PetStatusView::Of(*pet));
}

// Maximum HP and MP, combat values and resistances come from view; current HP and MP, experience,
// loyalty and skills come from pet. This split lets ApplyAttributeUpdate show changed values
// without writing to the record. The controls are used without null tests, so the window must be
// built.
void UIPetBaseProperty::Fill(const CPetRecord& pet, const PetStatusView& view) {
    if (pet.m_pPetInfo)
        m_pHead->SetImage(ekFormat("UIGame\\UIPetProperty\\petImage\\%s.mgff", pet.m_pPetInfo->image).c_str());
    // strnlen stops after 16 bytes, so a name without a terminator within them is still cut there.
    SetText(m_pName, std::string(pet.m_szName, strnlen(pet.m_szName, 16)));
    // A pet without info counts as property 1. Values 1 to 6 pick a name by key, so 3 looks up
    // STR_PET_PROP_3; any other value uses the text that has no property.
    const int property = pet.m_pPetInfo ? pet.m_pPetInfo->skillColour : 1;
    std::string level = property >= 1 && property <= 6
                            ? ekFormat(GAME_TEXT("FMT_PET_PRO_DS"), int(pet.m_nLevel),
                                       GetGameStringByKey(ekFormat("STR_PET_PROP_%d", property).c_str()))
                            : ekFormat(GAME_TEXT("FMT_PET_NO_PRO_D"), int(pet.m_nLevel));
    SetText(m_pLevel, level.substr(0, 63));
    m_pHp->SetMax(view.maxHP);
    m_pHp->SetValue(pet.m_nHP);
    m_pHpDigits->SetMax(view.maxHP);
    m_pHpDigits->SetValue(pet.m_nHP);
    m_pMp->SetMax(view.maxMP);
    m_pMp->SetValue(pet.m_nMP);
    m_pMpDigits->SetMax(view.maxMP);
    m_pMpDigits->SetValue(pet.m_nMP);
    // 64-bit: experience x 10000 passes 32 bits from 214,748.
    const int need = pet.m_nLevel >= 1 ? PetLevelExp(pet.m_nLevel) : 0;
    // The digits show experience as a percentage, so the tip on both the bar and the digits
    // carries the exact numbers.
    const std::string expTip = ekFormat("%d/%d", pet.m_nExp, need);
    m_pExp->SetTipText(expTip.c_str());
    m_pExpDigits->SetTipText(expTip.c_str());
    m_pExp->SetMax(need);
    m_pExp->SetValue(pet.m_nExp);
    // 1500 of 4000 gives 15,000,000 / 4000 = 3750. A need of 0 gives 0 and avoids the division.
    m_pExpDigits->SetValue(need ? int(int64_t(pet.m_nExp) * 10000 / need) : 0);
    m_pLoyalty->SetMax(pet.m_wValue60);
    m_pLoyalty->SetValue(pet.m_wValue62);
    // The test against the maximum comes first, so a value above it gives 10000 even when the
    // maximum is 0. Otherwise 45 of 60 gives 7500, and 0 of 0 gives 0 without dividing.
    m_pLoyaltyDigits->SetValue(pet.m_wValue62 > pet.m_wValue60 ? 10000
                               : pet.m_wValue60         ? pet.m_wValue62 * 10000 / pet.m_wValue60
                                                        : 0);
    // The labels do not follow the record's order: the second label shows m_wValues[3] and the
    // third m_wValues[1].
    const int attributes[5] = {pet.m_wValues[0], pet.m_wValues[3], pet.m_wValues[1], pet.m_wValues[2],
                               pet.m_wValues[4]};
    for (int k = 0; k < 5; ++k) SetText(m_pAttributes[k], Number(attributes[k]));
    // A growth below 1.0 is shown as unknown. Otherwise the six-decimal text is cut to four
    // characters, not rounded to them: 1.239 becomes "1.23" and 12.5 becomes "12.5".
    SetText(m_pAttributes[5], pet.m_dGrowth < 1.0 ? std::string("????") : ekFormat("%4f", pet.m_dGrowth).substr(0, 4));
    SetText(m_pGrowthStatus, GAME_TEXT("STR_YUANG_PET"));
    // Listed in label order, the first five for the left column and the rest for the right. The
    // fifth has a floor of 2000 for display only: 1500 is shown as 2000 and the view keeps 1500.
    const int base[10] = {view.combat[3], view.combat[1], view.combat[4], view.combat[2],
                          view.combat0 < 2000 ? 2000 : view.combat0,
                          view.combat[6], view.combat[7], view.combat[5], view.combat[8], view.combat[10]};
    for (int k = 0; k < 10; ++k) SetText(m_pBase[k], Number(base[k]));
    // order[k] is the resistance index that label k shows. The stored values are offset by 100, so
    // 100 reads as 0, 130 as 30 and 85 as -15.
    const int order[10] = {4, 6, 5, 3, 9, 0, 1, 2, 7, 8};
    for (int k = 0; k < 10; ++k) SetText(m_pResists[k], Number(int(view.resistance[order[k]]) - 100));
    m_pSkills->ClearItems();
    const int entries = pet.GetSkillSlotCount();
    // Bounded by kMaxSkillSlots as well as by the pet's count, since BuildControls added only that
    // many items. A slot the pet has but has not filled gets no picture, just the empty-slot tip.
    for (int k = 0; k < entries && k < CPetRecord::kMaxSkillSlots; ++k) {
        if (const SSkillEntry* e = pet.GetSkillSlot(k)) {
            const char* icon = e->m_strIcon.c_str();
            m_pSkills->SetItem(k, icon, icon, icon, nullptr, 1, e->m_strTooltip.c_str());
        } else {
            m_pSkills->SetItem(k, nullptr, nullptr, nullptr, nullptr, 1, GAME_TEXT("STR_PET_NULL_SOLT"));
        }
    }
    // Slots beyond the pet's count get the placeholder picture, which tells them apart from its
    // own unfilled slots.
    for (int k = entries; k < CPetRecord::kMaxSkillSlots; ++k)
        m_pSkills->SetItem(k, kEmptySlot, kEmptySlot, kEmptySlot, nullptr, 1, GAME_TEXT("STR_PET_NULL_SOLT"));
    SetText(m_pSkillPoints, ekFormat("%d", int(pet.m_nSkillPoints)));
    const int learn = pet.m_nLearnLevel;
    m_pLearnLevel->Clear();
    // Only levels from 0 up to, but not including, kLearningStops index the experience table. At
    // kLearningStops itself the bar and digits go to 0 and the label reads 210; any other level is
    // reported and leaves the label blank.
    if (learn >= 0 && learn < CPetRecord::kLearningStops) {
        m_pLearnDigits->SetMax(PetLearnExpTable(learn));
        m_pLearnDigits->SetValue(pet.m_nLearnExp);
        m_pLearnBar->SetMax(PetLearnExpTable(learn));
        m_pLearnBar->SetValue(pet.m_nLearnExp);
        m_pLearnLevel->AddLine(ekFormat("%d", learn).c_str());
    } else {
        m_pLearnDigits->SetMax(0);
        m_pLearnDigits->SetValue(0);
        m_pLearnBar->SetMax(0);
        m_pLearnBar->SetValue(0);
        if (learn == CPetRecord::kLearningStops)
            m_pLearnLevel->AddLine("210");
        else
            ekReport(kLevelError, "宠物技能界面解析到无效的学习等级%d", learn);
    }
    FillBranches(pet);
}

void UIPetBaseProperty::FillBranches(const CPetRecord& pet) {
    // Everything is cleared before the first test, so an early return leaves no tabs, cells or
    // pictures of the previous pet behind.
    m_vecBranchBits.clear();
    for (int i = 0; i < kBranches; ++i) {
        m_pBranches->HideTab(i, 1);
        m_pGrids[i]->RemoveAllCells();
        m_pBranchPictures[i]->SetImage(nullptr);
    }
    if (!pet.m_pPetInfo) {
        ekReport(kLevelError, "找不到宠物%d的技能色", pet.m_nPetId);
        return;
    }
    const CIDParseTool* tables = pet.GetTables();
    // Kept for GetSkillImage, which receives only a skill id and has no pet to ask for the tables.
    if (tables)
        m_pTables = tables;
    const SPetSkillPos* trees = tables ? tables->GetPetSkillPos(pet.m_pPetInfo->skillColour) : nullptr;
    if (!trees) {
        ekReport(kLevelError, "找不到技能类型%d的相关信息", int(pet.m_pPetInfo->skillColour));
        return;
    }
    // t counts the tabs shown, not the trees walked. With ability bits 5 and trees of masks 1, 2
    // and 4, the tree of mask 2 is skipped and the one of mask 4 lands on tab 1.
    int t = 0;
    for (const SPetSkillTree& tree : trees->trees) {
        if (!(pet.m_nValue8 & tree.abilityMask))
            continue;
        const char* stem = nullptr;
        for (const auto& b : kBranchImages)
            if (b.bit == tree.abilityMask)
                stem = b.stem;
        // A branch without a picture stem, or one more than there are tabs, ends the fill; the
        // tabs set up so far stay.
        if (!stem || t >= kBranches)
            return;
        const std::string tab = std::string(kFolder) + "宠物选择框-table" + stem;
        m_pBranches->SetTabImages(t, (tab + "(back).mgff").c_str(), (tab + "(front).mgff").c_str(),
                                  (tab + "(down).mgff").c_str(), nullptr);
        m_pBranches->HideTab(t, 0);
        m_pBranchPictures[t]->SetImage(
            ekFormat("UIGame\\UIPetSkill\\SkillTreeImage\\%s.mgff", tree.name).c_str());
        // Pushed once per shown tab, in step with t, so that entry t belongs to tab t.
        m_vecBranchBits.push_back(tree.abilityMask);
        for (const SPetSkillCell& at : tree.cells) {
            PetSkillCell* cell = m_pGrids[t]->AddCell(at.skillId, at.left, at.top);
            cell->SetDigits(m_nSkillImages);
            cell->SetImageId(GetSkillImage(at.skillId));
            // In a read-only view the cell is marked as not meeting the requirements whatever the
            // pet has. The flag is read at fill time, so changing m_bActionsAllowed takes effect
            // here only at the next fill.
            cell->m_bMeetsRequirements = m_bActionsAllowed ? pet.MeetsSkillRequirements(at.skillId) : 0;
            const int level = pet.GetSkillLevel(at.skillId);
            // A skill at level 0 gets no number. The formatted string is a temporary that lives
            // until the end of this statement.
            cell->SetText(level > 0 ? ekFormat("%d", level).c_str() : nullptr);
        }
        ++t;
    }
}

void UIPetBaseProperty::ApplyAttributeUpdate(PetList* pets, const std::vector<PetStatusProp>& props) {
    CPetRecord* pet = pets ? pets->GetFightPet() : nullptr;
    if (!pet) {
        if (IsVisible() && m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    }
    PetStatusView view = PetStatusView::Of(*pet);
    // Only the local view changes. The next Refresh builds a new one from the record, so these
    // values stay on screen only until then.
    view.Apply(props.data(), props.size());
    if (m_pClose)
        Fill(*pet, view);
}

// Having no pick state counts as holding nothing, so callers can compare the mode without testing
// m_pPick.
int UIPetBaseProperty::HeldMode() const { return m_pPick ? m_pPick->m_nMode : CursorPickState::kModeNone; }

int UIPetBaseProperty::GetSkillImage(int skillId) {
    auto cached = m_SkillImageCache.find(skillId);
    if (cached != m_SkillImageCache.end())
        return cached->second;
    const SPetSkillInfo* skill = m_pTables ? m_pTables->GetPetSkill(skillId) : nullptr;
    if (!skill || !m_pImageSource)
        return -1;
    // The name carries its own extension.
    const int id = m_pImageSource->LoadImage(("UIGame\\UIPetSkill\\SkillImage\\" + skill->name).c_str(), nullptr);
    if (id == -1)
        return -1;
    // Only loaded images enter the cache, each under its skill id, and Reset gives back each entry
    // once.
    m_SkillImageCache[skillId] = id;
    return id;
}

void UIPetBaseProperty::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (ctrlId == kCloseId) {
        if (I3DAudio* sound = ekGetPublished<I3DAudio>("I3DAudio")) {
            sound->PlaySound("sound\\8050103.wav", 0);
            // The sound interface is released after use; when none is published, the window closes
            // silently.
            sound->Release();
        }
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    }
    // Ids 1510 to 1512 are the branch grids, so 1511 is grid 1.
    if (ctrlId >= kFirstGridId && ctrlId < kFirstGridId + kBranches) {
        PetSkillGridCtrl* grid = m_pGrids[ctrlId - kFirstGridId];
        if (!grid || !m_pAdapter)
            return;
        // The hover tip is also filled in a read-only view, while learning needs
        // m_bActionsAllowed. The adapter gets the hovered cell for the tip but the selected cell
        // for learning.
        if (code == 129 && grid->m_nHover >= 0)
            grid->SetCellTip(m_pAdapter->GetTip(grid->m_nHover));
        else if (code == 2048 && m_bActionsAllowed)
            m_pAdapter->LearnSkill(grid->m_nSelected);
        return;
    }
    if (ctrlId == kSkillListId)
        OnSkillList(code);
}

void UIPetBaseProperty::OnSkillList(int code) {
    // The helper lives for one call only. It works on m_nTipList and m_nTipItem through pointers,
    // so what it records about the tip lasts from one notification to the next.
    PetSkillSlotTip tip{m_pDesc, &m_nTipList, &m_nTipItem};
    switch (code) {
    case wsIconSlotList::kNotifyRelease: {
        tip.Hide();
        const int held = HeldMode();
        const int kind = m_pPick ? m_pPick->m_nKind : 0;
        // Tested after the tip is hidden, so a release takes the tip away in a read-only view too.
        if (!m_bActionsAllowed)
            break;
        if (held == kPickApply && kind == kPickBagItem) {
            // The drag ends and the pick is cleared only when the adapter answers 1; otherwise the
            // item stays on the cursor.
            if (m_pAdapter && m_pAdapter->CanDrop(*m_pSkills->GetCurrentCell(), m_pPick->m_Source.value) == 1) {
                if (m_pCursor)
                    m_pCursor->EndDrag();
                m_pPick->Reset();
            }
        } else if ((held == kPickApply && kind != 0) || held == kPickDialog) {
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_INVALID_OP"), 2000, 0);
        }
        break;
    }
    case wsIconSlotList::kNotifyHover:
        // No new tip appears while something is held. Leaving has no such test, so a tip already
        // shown can still go away.
        if (HeldMode() == CursorPickState::kModeNone)
            tip.OnHover(kSkillListId, m_pSkills);
        break;
    case wsIconSlotList::kNotifyLeave:
        tip.OnLeave();
        break;
    default:
        break;
    }
}

int UIPetBaseProperty::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The base dialog sees the event first, and Escape closes the window only if the base did not
    // use it.
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code == wsKeyDown(kScanEscape) && m_pClose) {
        // Escape is sent as a notification from the close button, so that both ways of closing
        // share the handling in OnCtrlNotify.
        Notify(1, kCloseId, m_pClose);
        return 1;
    }
    return 0;
}

// The control pointers are only dropped here, not deleted. Running it twice does no harm: the
// second time the cache is empty and the digit ids are -1.
void UIPetBaseProperty::Reset() {
    m_pCommand.reset();
    m_pAdapter.reset();
    m_pClose = nullptr;
    m_pHead = nullptr;
    m_pName = m_pLevel = m_pGrowthStatus = m_pLearnLevel = m_pSkillPoints = nullptr;
    m_pHpDigits = m_pMpDigits = m_pExpDigits = m_pLoyaltyDigits = m_pLearnDigits = nullptr;
    m_pHp = m_pMp = m_pExp = m_pLoyalty = m_pLearnBar = nullptr;
    for (wsLabel*& l : m_pAttributes) l = nullptr;
    for (wsLabel*& l : m_pBase) l = nullptr;
    for (wsLabel*& l : m_pResists) l = nullptr;
    for (wsPicture*& p : m_pBranchPictures) p = nullptr;
    for (PetSkillGridCtrl*& g : m_pGrids) g = nullptr;
    m_pPages = m_pBranches = nullptr;
    m_pSkills = nullptr;
    for (auto& cached : m_SkillImageCache)
        if (cached.second != -1 && m_pImageSource)
            m_pImageSource->ReleaseImage(cached.second);
    m_SkillImageCache.clear();
    for (int32_t& id : m_nSkillImages) {
        if (id != -1 && m_pImageSource)
            m_pImageSource->ReleaseImage(id);
        // Marks the image as given back, so that a later Reset does not release it again.
        id = -1;
    }
}

UIPetBaseProperty* CreatePetDetailWindow(wsWndMgr* manager, int row) {
    if (!manager || row < 0 || row > 2)
        return nullptr;
    // Each row shifts the window by 20 in both directions, so row 2 opens at 340, 40.
    return manager->TCreateWindow<UIPetBaseProperty>("", 0, 300 + 20 * row, 20 * row, 250, 406);
}

UIPetBaseProperty* CreateBankPetProperty(wsWndMgr* manager) {
    if (!manager)
        return nullptr;
    const ekRect& desk = manager->GetDesktopRect();
    const int w = 460, h = 400;
    // On a desktop from 0, 0 to 1024, 768 the window lands at 282, 184.
    UIPetBaseProperty* view = manager->TCreateWindow<UIPetBaseProperty>(
        "CUIPetBankPetProperty", 0, (desk.right - desk.left - w) / 2, (desk.bottom - desk.top - h) / 2, w, h);
    if (view)
        view->m_bActionsAllowed = 0;
    return view;
}
