/*
 * Builds and fills the bars and digit controls for one pet row. CreatePetRowBars makes the
 * controls at the row's vertical offset, then passes the bars to SetPetBar and the digit controls
 * to SetPetDigits. FillPetRowBars later writes a pet record, or the empty state, into the same
 * PetRowBars, so the row has to be created first.
 */
#include "client/dialogs/character/UIPetBars.h"

#include <cstdint>

#include "client/data/PetModels.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsDialogBase.h"

namespace {

const char kRowFolder[] = "UIGame\\UIPetProperty\\";
const char kRowDigits[] = "UIGame\\UIPetProperty\\data\\";
const char kRowDot[] = "UIGame\\UIPetProperty\\data\\dot.mgff";
const int kRowTop[3] = {0, 140, 280};

std::string RowImage(const char* stem) { return std::string(kRowFolder) + stem + ".mgff"; }

// value / maximum x 10000, truncated; a maximum of 0 counts as 1. In
// floating point: experience x 10000 passes 32 bits from 214,748.
int Percent(int64_t value, int64_t maximum) {
    // 50 of 200 gives 2500, and 1 of 3 gives 3333. Nothing is capped here: a value above its
    // maximum gives more than 10000.
    return int(double(value) / double(maximum > 0 ? maximum : 1) * 10000.0);
}

}  // namespace

void SetPetDigits(wsValueBar* digits, const char* folder, int originX, int originY, const char* dot) {
    for (int d = 0; d < 10; ++d) digits->SetDigitImage(d, (folder + std::to_string(d) + ".mgff").c_str());
    digits->SetOrigin(originX, originY);
    if (dot) {
        digits->SetLabelImages(dot, "UIGame\\UIHeadImage\\data\\flag.mgff");
        digits->SetPercentMode(1);
    } else {
        digits->SetSeparatorImage((std::string(folder) + "反斜线.mgff").c_str());
    }
}

void SetPetBar(wsProgressBar* bar, int style, const std::string& image) {
    bar->SetKind(wsProgressBar::kHorizontal, style);
    // A missing picture leaves the bar empty; only a bar that cannot be
    // made fails the dialog.
    if (bar->SetImage(image.c_str()) && (bar->Width() == 0 || bar->Height() == 0))
        bar->SetSize(bar->m_nImageWidth, bar->m_nImageHeight);
}

bool CreatePetRowBars(wsDialogBase* dialog, int row, PetRowBars* bars) {
    if (!dialog || !bars || row < 0 || row > 2)
        return false;
    const int y = kRowTop[row];
    PetRowBars& c = *bars;
    // Rows 0 and 1 get a fixed 97 by 6 HP bar; row 2 passes 0 by 0, so SetPetBar sizes it from the
    // picture. In row 2 the bar's top is 70 + 280 = 350.
    c.hpBar = dialog->TCreateControl<wsProgressBar>("petHp", 88, 70 + y, row == 2 ? 0 : 97, row == 2 ? 0 : 6);
    c.hp = dialog->TCreateControl<wsValueBar>("pethp", 99, 67 + y, 80, 10);
    c.mpBar = dialog->TCreateControl<wsProgressBar>("petmp", 88, 82 + y, 0, 0);
    c.mp = dialog->TCreateControl<wsValueBar>("petmp", 99, 80 + y, 80, 10);
    c.expBar = dialog->TCreateControl<wsProgressBar>("petexp", 88, 95 + y, row == 0 ? 97 : 0, row == 0 ? 6 : 0);
    c.exp = dialog->TCreateControl<wsValueBar>("petexp", 120, 94 + y, 60, 10);
    c.loyaltyBar = dialog->TCreateControl<wsProgressBar>("Loyalty", 95, 111 + y, 0, 0);
    c.loyalty = dialog->TCreateControl<wsValueBar>("petl", 120, 110 + y, 60, 10);
    if (!c.hpBar || !c.hp || !c.mpBar || !c.mp || !c.expBar || !c.exp || !c.loyaltyBar || !c.loyalty)
        return false;
    SetPetBar(c.hpBar, 6, RowImage("宠物选择框-HP"));
    SetPetBar(c.mpBar, 6, RowImage("宠物选择框-MP"));
    SetPetBar(c.expBar, 6, RowImage("宠物选择框-EXP"));
    SetPetBar(c.loyaltyBar, 6, RowImage("宠物选择框-忠诚度"));
    SetPetDigits(c.hp, kRowDigits, 38, -1, nullptr);
    SetPetDigits(c.mp, kRowDigits, 38, -1, nullptr);
    SetPetDigits(c.exp, kRowDigits, 12, -2, kRowDot);
    SetPetDigits(c.loyalty, kRowDigits, 12, -2, kRowDot);
    return true;
}

void FillPetRowBars(const PetRowBars& c, const CPetRecord* pet) {
    // Without an HP bar the row counts as not created, and nothing is touched.
    if (!c.hpBar)
        return;
    wsValueBar* digits[] = {c.hp, c.mp, c.exp, c.loyalty};
    if (!pet) {
        for (wsProgressBar* bar : {c.hpBar, c.mpBar, c.expBar, c.loyaltyBar})
            bar->SetValue(0);
        for (wsValueBar* d : digits)
            d->SetHidden(1);
        return;
    }
    for (wsValueBar* d : digits)
        d->SetHidden(0);
    const int hp = pet->m_nHP < 1 ? 1 : pet->m_nHP;
    c.hpBar->SetMax(pet->m_nMaxHP);
    // The bar is emptied first because AddValue adds to what is there; the last pet's HP would
    // otherwise count too.
    c.hpBar->SetValue(0);
    c.hpBar->AddValue(hp);
    c.hp->SetMax(pet->m_nMaxHP);
    c.hp->SetValue(hp);
    c.mpBar->SetMax(pet->m_nMaxMP);
    c.mpBar->SetValue(pet->m_nMP);
    c.mp->SetMax(pet->m_nMaxMP);
    c.mp->SetValue(pet->m_nMP);
    // A level below 1 is not looked up; Percent then divides by 1.
    const int need = pet->m_nLevel >= 1 ? PetLevelExp(pet->m_nLevel) : 0;
    c.expBar->SetMax(need);
    c.expBar->SetValue(pet->m_nExp);
    c.exp->SetValue(Percent(pet->m_nExp, need));
    const int maxLoyalty = pet->m_wValue60;
    // Capping before the division keeps the percent at 10000 or less: 120 of 100 shows as 100 and
    // gives 10000.
    const int loyalty = pet->m_wValue62 > maxLoyalty ? maxLoyalty : pet->m_wValue62;
    c.loyaltyBar->SetMax(maxLoyalty);
    c.loyaltyBar->SetValue(loyalty);
    c.loyalty->SetValue(Percent(loyalty, maxLoyalty));
}
