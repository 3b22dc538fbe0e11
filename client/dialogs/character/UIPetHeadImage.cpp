/*
 * Shows the fighting pet's picture, level, bars and digits in a small panel and reacts to the
 * mouse over it. Create builds the controls and fills them if a pet is fighting; Refresh later
 * takes over player and list, shows or hides the panel and fills it again through the same Fill.
 * OnEvent asks the list for the current fighting pet instead of using the one last drawn, and
 * sends restore requests for right presses on the bars. Mouse moves go to OnMouseMove, which sets
 * the cursor by what the mouse holds.
 */
#include "client/dialogs/character/UIPetHeadImage.h"

#include <string>

#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "client/data/PetModels.h"
#include "client/data/PetTables.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/UIPetBars.h"
#include "client/dialogs/character/UIPetHeadControls.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"

namespace {

const char kFolder[] = "UIGame\\UIPetBaseProperty\\";

std::string Image(const char* stem) { return std::string(kFolder) + stem + ".mgff"; }

const char kDigits[] = "UIGame\\UIHeadImage\\data\\";
const char kPoint[] = "UIGame\\UIHeadImage\\data\\point.mgff";

// Left and top edges belong to the control, right and bottom do not, so two touching controls
// never claim the same point. A null control contains nothing.
bool Inside(const wsControl* c, int x, int y) {
    return c && x >= c->m_tWndRect.left && x < c->m_tWndRect.right && y >= c->m_tWndRect.top &&
           y < c->m_tWndRect.bottom;
}

}  // namespace

int32_t UIPetHeadImage::s_bOverPicture = 0;

UIPetHeadImage::~UIPetHeadImage() { ResetControls(); }

int UIPetHeadImage::OnCreate() { return wsDialogBase::OnCreate(); }

// Creation and setup of a control share one null check, so a call after a partial failure makes
// just the missing ones and leaves the settings of the others alone.
int UIPetHeadImage::BuildControls() {
    if (!m_pPicture && (m_pPicture = TCreateControl<PetHeadButton>("Head", 85, 5, 48, 48, kPictureId))) {
        m_pPicture->SetPressOffset(1);
        m_pPicture->SetTipText(GAME_TEXT("STR_PET_BASE_TIP"));
    }
    if (!m_pBack && (m_pBack = TCreateControl<wsPicture>("BK", 0, 0, 1, 1)))
        m_pBack->SetImage(Image("宠物头像(bg)").c_str());
    if (!m_pHp && (m_pHp = TCreateControl<PetTintBar>("PetHp", 7, 10, 77, 8, 1001)))
        SetPetBar(m_pHp, 5, Image("宠物头像-HP"));
    if (!m_pHpDigits && (m_pHpDigits = TCreateControl<wsValueBar>("PetHp", 7, 11, 77, 10, 1002)))
        SetPetDigits(m_pHpDigits, kDigits, 38, -3, nullptr);
    if (!m_pMp && (m_pMp = TCreateControl<PetTintBar>("PetMp", 7, 20, 77, 8, 1003)))
        SetPetBar(m_pMp, 5, Image("宠物头像-MP"));
    if (!m_pMpDigits && (m_pMpDigits = TCreateControl<wsValueBar>("PetMP", 7, 22, 77, 10, 1004)))
        SetPetDigits(m_pMpDigits, kDigits, 38, -3, nullptr);
    if (!m_pExp && (m_pExp = TCreateControl<wsProgressBar>("PetExp", 17, 31, 66, 6, 1005)))
        SetPetBar(m_pExp, 5, Image("宠物头像-EXP"));
    // Experience and loyalty are given as a percentage times 100, so their digits get the point
    // picture; HP and MP are whole numbers and pass null.
    if (!m_pExpDigits && (m_pExpDigits = TCreateControl<wsValueBar>("PetEXP", 17, 33, 42, 10, 1006)))
        SetPetDigits(m_pExpDigits, kDigits, 21, -3, kPoint);
    if (!m_pLoyalty && (m_pLoyalty = TCreateControl<PetTintBar>("Loyalty", 17, 42, 66, 10, 1007)))
        SetPetBar(m_pLoyalty, 5, Image("宠物头像-忠诚度"));
    if (!m_pLoyaltyDigits && (m_pLoyaltyDigits = TCreateControl<wsValueBar>("PetLoyalty", 17, 45, 66, 6, 1012)))
        SetPetDigits(m_pLoyaltyDigits, kDigits, 33, -3, kPoint);
    if (!m_pHeart && (m_pHeart = TCreateControl<wsPicture>("LoyaltyImage", 74, 41, 15, 14, 1010)))
        m_pHeart->SetImage(Image("宠物头像-心").c_str());
    if (!m_pLevel && (m_pLevel = TCreateControl<wsLabel>("PetLevel", 122, 40, 11, 8, 1011))) {
        m_pLevel->m_dwTextColor = ekRgb888To565(0xFFEA00);
        m_pLevel->SetAlign(wsLabel::kAlignRight);
    }
    return m_pPicture && m_pBack && m_pHp && m_pHpDigits && m_pMp && m_pMpDigits && m_pExp && m_pExpDigits &&
           m_pLoyalty && m_pLoyaltyDigits && m_pHeart && m_pLevel;
}

int UIPetHeadImage::Create(PetList* pets, CPlayerData* player) {
    if (!BuildControls())
        return 0;
    // Controls without a list count as success, but the player is not stored in that case.
    if (!pets)
        return 1;
    m_pPets = pets;
    if (player)
        m_pPlayer = player;
    m_nFightIndex = pets->GetFightIndex();
    if (CPetRecord* fighting = pets->GetFightPet())
        m_pPet = fighting;
    // A pet remembered from an earlier fight is compared here but not read.
    if (m_pPet && pets->GetFightPet() == m_pPet)
        Fill(m_pPet, false);
    return 1;
}

void UIPetHeadImage::Show(UIPetHeadImage* dialog, int show) {
    if (dialog)
        ShowDialogWindow(dialog, show);
}

// 45 of 60 gives 7500, which is 75 percent. Loyalty above the maximum returns early, so a positive
// loyalty with a maximum of 0 gives 10000, while 0 of 0 gives 0; neither divides by zero.
int UIPetHeadImage::LoyaltyPercent(int loyalty, int maximum) {
    if (loyalty > maximum)
        return 10000;
    return maximum ? int(double(loyalty) * 10000.0 / double(maximum)) : 0;
}

std::string UIPetHeadImage::LoyaltyTip(int loyalty, int maximum, int level, bool onRefresh) {
    if (!maximum)
        return std::string();
    const double percent = LoyaltyPercent(loyalty, maximum);
    // The tip does not show the raw numbers but a maximum worked out from the level and the same
    // share of it. At level 10 with 45 of 60, most is (7.5 + 6.5) * 9 + 40 = 166 and value is
    // 124.5, printed as 124/166.
    const double most = (level * 0.75 + 6.5) * (level - 1) + 40;
    const double value = most * percent * 0.0001;
    static const char* const kAtCreation[] = {"STR_PET_LOY1", "STR_PET_LOY2", "STR_PET_LOY3",
                                              "STR_PET_LOY4", "STR_PET_LOY5", "STR_PET_LOY5"};
    static const char* const kOnRefresh[] = {"STR_PET_LOY_TIP1", "STR_PET_LOY_TIP2", "STR_PET_LOY_TIP3",
                                             "STR_PET_LOY_TIP4", "STR_PET_LOY_TIP5", "STR_PET_LOY_TIP6"};
    // Each step covers ten percent, and everything from 50 percent up shares index 5: 45 of 60
    // gives 75, then 7, then 5. The clamp keeps the index inside both six-entry tables.
    int t = loyalty * 100 / maximum / 10;
    t = t < 0 ? 0 : t > 5 ? 5 : t;
    const char* word = GetGameStringByKey(onRefresh ? kOnRefresh[t] : kAtCreation[t]);
    return ekFormat("%d/%d\n%s", int16_t(value), int16_t(most), word);
}

// Uses the controls without checks, so they must exist: Create runs BuildControls first and
// Refresh tests m_pPicture.
void UIPetHeadImage::Fill(CPetRecord* pet, bool onRefresh) {
    const std::string picture =
        ekFormat("UIGame\\UIPetProperty\\petImage\\%s.mgff", pet->m_pPetInfo ? pet->m_pPetInfo->image : std::string());
    m_pPicture->SetImages(picture.c_str(), picture.c_str(), picture.c_str(), nullptr);
    m_pHp->SetMax(pet->m_nMaxHP);
    m_pHp->SetValue(pet->m_nHP);
    m_pHpDigits->SetMax(pet->m_nMaxHP);
    m_pHpDigits->SetValue(pet->m_nHP);
    m_pMp->SetMax(pet->m_nMaxMP);
    m_pMp->SetValue(pet->m_nMP);
    m_pMpDigits->SetMax(pet->m_nMaxMP);
    m_pMpDigits->SetValue(pet->m_nMP);
    // 64-bit: experience x 10000 passes 32 bits from 214,748.
    const int need = pet->m_nLevel >= 1 ? PetLevelExp(pet->m_nLevel) : 0;
    m_pExp->SetMax(need);
    m_pExp->SetValue(pet->m_nExp);
    // 250 of 1000 gives 2500, so 25 percent. A level below 1 has a need of 0 and shows 0 instead
    // of dividing by it.
    m_pExpDigits->SetValue(need ? int(double(int64_t(pet->m_nExp) * 10000) / double(need)) : 0);
    m_pExpDigits->SetTipText(ekFormat("%d/%d", pet->m_nExp, need).substr(0, 63).c_str());
    m_pLoyalty->SetMax(pet->m_wValue60);
    m_pLoyalty->SetValue(pet->m_wValue62);
    m_pLoyaltyDigits->SetValue(LoyaltyPercent(pet->m_wValue62, pet->m_wValue60));
    const std::string tip = LoyaltyTip(pet->m_wValue62, pet->m_wValue60, pet->m_nLevel, onRefresh);
    // With a maximum of 0 the tip is empty and the previous one stays in place.
    if (!tip.empty())
        m_pLoyaltyDigits->SetTipText(tip.c_str());
    m_pLevel->Clear();
    m_pLevel->AddLine(ekFormat("%d", int(pet->m_nLevel)).c_str());
}

int UIPetHeadImage::Refresh(CPlayerData* player, UIPetHeadImage* dialog, PetList* pets) {
    if (!dialog || !player || !pets)
        return 0;
    // Stored before the search for a pet, so the panel has the current list even when it is hidden
    // next.
    dialog->m_pPlayer = player;
    dialog->m_pPets = pets;
    CPetRecord* pet = pets->GetFightPet();
    // A panel without its picture has not been built, and Fill would reach null controls, so it is
    // treated like a missing pet.
    if (!pet || !dialog->m_pPicture) {
        ShowDialogWindow(dialog, 0);
        return 0;
    }
    dialog->m_pPet = pet;
    if (!dialog->IsVisible())
        ShowDialogWindow(dialog, 1);
    dialog->Fill(pet, true);
    return 1;
}

// Forgets the controls without deleting them. Afterwards OnEvent ignores right presses for want of
// a list, and BuildControls would make every control anew.
void UIPetHeadImage::ResetControls() {
    m_pPicture = nullptr;
    m_pBack = m_pHeart = nullptr;
    m_pHpDigits = m_pMpDigits = m_pExpDigits = m_pLoyaltyDigits = nullptr;
    m_pLevel = nullptr;
    m_pHp = m_pMp = m_pLoyalty = nullptr;
    m_pExp = nullptr;
    m_pPlayer = nullptr;
    m_pPets = nullptr;
}

int UIPetHeadImage::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == kRButtonDown && m_pPets) {
        const int x = wsEventX(data), y = wsEventY(data);
        const CPetRecord* pet = m_pPets->GetFightPet();
        // Without the callback the flags are -1, and a negative value counts as not idle, so no
        // request leaves while the player's state is unknown.
        const int64_t flags = m_fnStateFlags ? m_fnStateFlags() : -1;
        const bool idle = pet && flags >= 0 && !(flags & kInBattleFlag);
        // The bar under the pointer picks the request's argument: 3 for HP, 4 for MP, 5 for
        // loyalty. The experience bar has no request.
        if (Inside(m_pHp, x, y)) {
            if (idle && pet->m_nHP < pet->m_nMaxHP)
                SendPetReq78(3);
        } else if (Inside(m_pMp, x, y)) {
            if (idle && pet->m_nMP < pet->m_nMaxMP)
                SendPetReq78(4);
        } else if (Inside(m_pLoyalty, x, y)) {
            if (idle && pet->m_wValue62 < pet->m_wValue60)
                SendPetReq78(5);
        }
    }
    if (code == kMouseMoved)
        OnMouseMove(wsEventX(data), wsEventY(data));
    // The base class gets every event, including those acted on above.
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void UIPetHeadImage::SelectCursor(int shape) {
    if (m_fnSelectCursor)
        m_fnSelectCursor(shape);
    else if (m_pCursor)
        m_pCursor->Select(shape);
}

void UIPetHeadImage::OnMouseMove(int x, int y) {
    const bool applying = m_pPick && m_pPick->m_nMode == kPickApply;
    // The kind stays 0 outside the apply mode, which matches neither case below.
    const int kind = applying ? m_pPick->m_nKind : 0;
    auto* target = kind == kPickTargetMode ? dynamic_cast<ItemTargetMode*>(m_pPick->GetTargetMode()) : nullptr;
    if (!Inside(m_pPicture, x, y)) {
        s_bOverPicture = 0;
        if (kind == kPickUseItem)
            SelectCursor(kNoUseCursor);
        else if (target)
            target->ResetCursor();
        return;
    }
    // Entering the picture is acted on once; further moves do nothing until the pointer has left
    // it.
    if (s_bOverPicture)
        return;
    if (kind == kPickUseItem) {
        SelectCursor(kUseCursor);
    } else if (target) {
        // The target mode is told the pet's index in the list; -1 means that none fights, and the
        // cursor stays as it is.
        const int index = m_pPets ? m_pPets->GetFightIndex() : -1;
        if (index != -1)
            target->HoverKindA(index);
    }
    s_bOverPicture = 1;
}
