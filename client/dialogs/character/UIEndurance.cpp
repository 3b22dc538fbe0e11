/*
 * Runs two small windows: a figure whose parts light up when worn equipment is nearly used up, and
 * an item cooldown with a countdown. UIEndurance needs BuildIcons first; Refresh then reads each
 * slot record, picks an image and shows or hides the window. UIItemCoolDown derives its seconds
 * from a start tick each time, so drawing, tip text and hiding agree without a stored counter. Its
 * CoolDownBox opens a description window on mouse movement and closes it on leaving.
 */
#include "client/dialogs/character/UIEndurance.h"

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CPlayerEquip.h"
#include "client/dialogs/common/HelpTriggers.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

struct PictureRow {
    const char* name;
    int x, y, w, h, id;
};
// The row order matters: the index is also the case number in Tip and, for the first nine rows,
// the equipment slot that Refresh reads.
const PictureRow kRows[UIEndurance::kPictures] = {
    {"Halm", 22, 2, 20, 24, 1057},    {"Mask", 26, 11, 12, 15, 1058},      {"Weapon", 2, 10, 9, 41, 1056},
    {"Shoes", 22, 44, 20, 7, 1055},   {"Ring", 51, 11, 17, 16, 1059},      {"Necklace", 46, 32, 12, 13, 1060},
    {"Trousers", 25, 36, 14, 8, 1052}, {"WaistBand", 24, 31, 16, 5, 1053}, {"Clothes", 24, 26, 16, 6, 1051},
    {"Glove", 13, 18, 37, 11, 1054},
};

const char* Tip(int k) {
    switch (k) {
    case 0: return GAME_TEXT("STR_ENDURANCE_HALM");
    case 1: return GAME_TEXT("STR_ENDURANCE_FACIEL");
    case 2: return GAME_TEXT("STR_ENDURANCE_WEAPON");
    case 3: return GAME_TEXT("STR_ENDURANCE_SHOES");
    case 4: return GAME_TEXT("STR_ENDURANCE_RING");
    case 5: return GAME_TEXT("STR_ENDURANCE_NECKLACE");
    case 6: return GAME_TEXT("STR_ENDURANCE_TROUSERS");
    case 7: return GAME_TEXT("STR_ENDURANCE_WAISTBAND");
    case 8: return GAME_TEXT("STR_ENDURANCE_CLOTH");
    default: return GAME_TEXT("STR_ENDURANCE_GLOVE");
    }
}

// The slot's name in the image paths, fetched once.
const std::string& SlotName(int slot) {
    // Nine names only, so the slot must be 0 to 8; Refresh tests this before calling.
    static const std::string names[9] = {GAME_TEXT("STR_PART_1"), GAME_TEXT("STR_PART_2"), GAME_TEXT("STR_PART_3"),
                                         GAME_TEXT("STR_PART_4"), GAME_TEXT("STR_PART_5"), GAME_TEXT("STR_PART_6"),
                                         GAME_TEXT("STR_PART_7"), GAME_TEXT("STR_PART_8"), GAME_TEXT("STR_PART_9")};
    return names[slot];
}

}  // namespace

UIEndurance::~UIEndurance() { ResetControls(); }

int UIEndurance::BuildIcons(CPlayerEquip* equipment) {
    for (int k = 0; k < kPictures; ++k) {
        // Pictures that already exist are kept, so a second call only changes the equipment.
        if (m_pIcons[k])
            continue;
        const PictureRow& r = kRows[k];
        m_pIcons[k] = TCreateControl<wsPicture>(r.name, r.x, r.y, r.w, r.h, r.id);
        if (!m_pIcons[k]) {
            ResetControls();
            return 0;
        }
        m_pIcons[k]->SetTipText(Tip(k));
    }
    m_pEquip = equipment;
    return 1;
}

void UIEndurance::ResetControls() {
    // Only the pointers are forgotten; nothing is deleted here.
    for (wsPicture*& icon : m_pIcons)
        icon = nullptr;
    m_pEquip = nullptr;
}

void UIEndurance::Refresh() {
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        std::string& image = m_strImages[slot];
        image.clear();
        const SBagSlot* record = m_pEquip ? m_pEquip->GetSlotRecord(slot) : nullptr;
        // A record that is not in use is treated like an empty slot.
        if (record && !record->IsUsed())
            record = nullptr;
        // Slot 9 (the mount) has no part of the figure.
        if (record && slot < kPictures - 1) {
            // Only the low 16 bits count: 0x00020003 gives 3 and the first image. 1 to 3 take that
            // image, 4 and 5 the second, and 0 or anything above 5 none.
            const int d = record->m_nInstance & 0xFFFF;
            if (d >= 1 && d <= 3)
                image = ekFormat("UIGame\\UIEndurance\\%s毁坏.mgff", SlotName(slot).c_str());
            else if (d == 4 || d == 5)
                image = ekFormat("UIGame\\UIEndurance\\%s损坏.mgff", SlotName(slot).c_str());
        }
        // A null image clears the picture left by an earlier Refresh once the item is replaced or
        // repaired.
        if (slot < kPictures - 1 && m_pIcons[slot])
            m_pIcons[slot]->SetImage(image.empty() ? nullptr : image.c_str());
        any = any || !image.empty();
    }
    // The pictures are up to date by now; only showing the window needs a manager that knows it.
    if (!m_pManager || !m_pManager->IsWindow(this))
        return;
    m_pManager->ShowWindow(this, any ? 1 : 0);
    if (any)
        if (IHelpTriggers* help = HelpTriggers())
            help->OnEnduranceWarning();
}

int UIEndurance::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return 0;
    if (code == kMouseMoved)
        if (IHelpTriggers* help = HelpTriggers())
            help->OnEnduranceIconEvent();
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void CoolDownBox::SetText(const char* text) {
    m_strText = text ? text : "";
    // An open description is laid out again at once, which lets the countdown text change under a
    // resting mouse.
    if (m_bShowing)
        PlaceDesc();
}

// Needs m_pDesc: OnEvent tests it first, and SetText relies on m_bShowing, which is set only after
// that test. The layout is emptied before the new text, so old text does not stay in it.
void CoolDownBox::PlaceDesc() {
    m_Layout.Reset();
    m_Layout.InitDefaults();
    m_Layout.SetText(m_strText.c_str());
    m_pDesc->SetLayout(m_Layout, m_tWndRect.right + kDescDx, m_tWndRect.top + kDescDy);
}

void CoolDownBox::HideDesc() {
    if (m_bShowing && m_pDesc)
        m_pDesc->RaiseAndShow(0);
    m_bShowing = false;
}

int CoolDownBox::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Only the first move opens the window; m_bShowing keeps later moves from raising it again
    // until HideDesc.
    if (code == kMouseMoved && m_pDesc && !m_bShowing && IsVisible() && m_bEnabled) {
        PlaceDesc();
        m_pDesc->RaiseAndShow(1);
        m_bShowing = true;
    }
    return ItemBoxCtrl::OnEvent(code, data, modifiers);
}

void CoolDownBox::OnMouseLeave() {
    HideDesc();
    ItemBoxCtrl::OnMouseLeave();
}

int UIItemCoolDown::Create(ItemDescDlg* desc, const int32_t* digits) {
    if (!m_pBox)
        m_pBox = TCreateControl<CoolDownBox>("cooldown", 0, 0, Width(), Height());
    if (!m_pBox)
        return 0;
    m_pBox->SetBox();
    // The box's text goes to the description window, not the shared tip.
    m_pBox->m_bTips = 0;
    m_pBox->SetCell(0, CoolDownBox::kImage, nullptr);
    m_pBox->SetDesc(desc);
    // The array is not copied, so it must outlive its use in Draw and hold ten handles, indexed by
    // digit 0 to 9.
    m_pDigits = digits;
    m_bRunning = 0;
    m_strTip = GAME_TEXT("STR_USE_PROP_CD");
    m_pBox->SetText(m_strTip.c_str());
    m_nAnchor = kAnchorRight;
    return 1;
}

// Unsigned arithmetic covers both the end and a wrapped tick count. With 2500 ms to go the result
// is 2. One ms past the end, left wraps to 4294967295, which exceeds kCoolDownMs and gives 0.
uint32_t UIItemCoolDown::SecondsLeft(uint32_t start, uint32_t now) {
    const uint32_t left = start + kCoolDownMs - now;
    return left > kCoolDownMs ? 0 : left / 1000;
}

void UIItemCoolDown::UpdateTip(uint32_t now) {
    m_strTip = ekFormat(GAME_TEXT("FMF_USE_ITEM_COLL_TIME_D"), int(SecondsLeft(m_nStartTicks[0], now)));
    if (m_strTip.size() > 99)
        m_strTip.resize(ekDBCSFit(m_strTip.c_str(), m_strTip.size(), 99));
    if (m_pBox)
        m_pBox->SetText(m_strTip.c_str());
}

void UIItemCoolDown::Show(UIItemCoolDown* dialog, int show) {
    if (!dialog)
        return;
    // Starts or stops the work in Update. The start tick in m_nStartTicks[0] is not set here.
    dialog->m_bRunning = show ? 1 : 0;
    if (show)
        dialog->m_nRunMs = 0;
    ShowDialogWindow(dialog, show);
    // The description is a window of its own and would otherwise stay open when this dialog hides.
    if (dialog->m_pBox)
        dialog->m_pBox->HideDesc();
}

void UIItemCoolDown::Draw(ekPixelBuffer* surface) {
    wsDialogBase::Draw(surface);
    if (!m_pDigits || !m_pManager || !surface)
        return;
    const uint32_t s = SecondsLeft(m_nStartTicks[0], Now());
    const int x = m_tWndRect.left, y = m_tWndRect.top + kDigitTop;
    // 47 draws digits 4 and 7 side by side, while 7 draws one digit at its own offset.
    if (s > 9) {
        m_pManager->DrawImage(m_pDigits[s / 10 % 10], x + kTensX, y, surface);
        m_pManager->DrawImage(m_pDigits[s % 10], x + kUnitsX, y, surface);
    } else {
        m_pManager->DrawImage(m_pDigits[s], x + kSingleX, y, surface);
    }
}

void UIItemCoolDown::Update(unsigned ms) {
    wsDialogBase::Update(ms);
    if (!m_bRunning)
        return;
    m_nRunMs += ms;
    const uint32_t now = Now();
    // m_nStartTicks[1] holds the tick of the last tip update, so the text is rebuilt only after
    // kTipMs has passed and not on each call.
    if (now - m_nStartTicks[1] > kTipMs) {
        UpdateTip(now);
        m_nStartTicks[1] = now;
    }
    // Hiding also clears m_bRunning, so later calls return early until Show starts it again.
    if (now - m_nStartTicks[0] > kHideMs)
        Show(this, 0);
}
