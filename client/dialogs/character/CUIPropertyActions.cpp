// The property dialog's input: the point distribution and its request,
// the title choice, the value tip, the caption tips and the battle's
// status bonuses.
#include <cstring>
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/wsShowTitleDlg.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsTitleList.h"
#include "ui/controls/wsValueTip.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kButtonSound[] = "sound\\8050126.wav";

// The stem is a text key without its final digit: SetProfessionTips appends 1 to 5 and looks the
// result up, so each stem needs all five texts.
struct ProfessionStem {
    int code;
    const char* stem;
};
const ProfessionStem kProfessionStems[] = {
    {10, "STR_PRO_ZHANSHI_TIP"},     {11, "STR_PRO_YONGZHE_TIP"},   {12, "STR_PRO_GEDOUJIA_TIP"},
    {20, "STR_PRO_SHUSHI_TIP"},      {21, "STR_PRO_YUANSUSHI_TIP"}, {22, "STR_PRO_JIANGTOUSHI_TIP"},
    {23, "STR_PRO_CHUIMIANSHI_TIP"}, {30, "STR_PRO_XUEZE_TIP"},     {31, "STR_PRO_DAIFU_TIP"},
    {32, "STR_PRO_SHIREN_TIP"},      {33, "STR_PRO_FANGSHI_TIP"},   {40, "STR_PRO_YIREN_TIP"},
    {41, "STR_PRO_SHANGREN_TIP"},    {42, "STR_PRO_CHONGWUSHI_TIP"}, {43, "STR_PRO_BIANYIZHE_TIP"},
    {50, "STR_PRO_LANGREN_TIP"},     {51, "STR_PRO_LIEREN_TIP"},    {52, "STR_PRO_CHIKE_TIP"},
    {255, "STR_PRO_CHUXINZHE_TIP"},
};

// The general tips by tip area (null: the profession's).
const char* const kGeneralTips[CUIPropertyDlg::kTipAreas] = {
    "STR_PROP_TIP1",  "STR_PROP_TIP2",  "STR_PROP_TIP3",  "STR_PROP_TIP4",      "STR_PROP_TIP0",
    nullptr,          nullptr,          nullptr,          nullptr,              nullptr,
    "STR_PROP_TIP10", "STR_PROP_TIP11", "STR_PROP_TIP12", "STR_PROP_TIP13",     "STR_PROP_TIP14",
    "STR_PROP_TIP15", "STR_PROP_TIP16", "STR_PROP_TIP17", "STR_PROP_TIP18",     "STR_PROP_TIP19",
    "STR_PROP_TIP20", "STR_PROP_TIP21", "STR_PROP_TIP22", "STR_PROP_TIP23",     "STR_PROP_TIP24",
    "STR_PROP_TIP25", "STR_PROP_TIP26", "STR_PROP_TIP27", "STR_PROP_TIP28",     "STR_PROP_TIP29",
    "STR_PROP_TIP30", "STR_PROP_TIP31", "STR_PROP_TIP32", "STR_NEXT_LEVEL_TIP", "STR_EX_POINT_TIP",
    "STR_HP_TIP",     "STR_MP_TIP",
};

// A status range and what it changes: a combat value (0-10), a
// resistance (100 + index), every resistance (200) or nothing (-1).
struct StatusRow {
    // Both ends belong to the range. The ranges in the table do not overlap, so at most one row
    // matches a status id; ids in the gaps between them, such as 19150, are reported as unknown.
    int first, last;
    // Rows that change nothing carry 0 here.
    int sign;  // 1 raises, -1 lowers
    int target;
};
// ApplyStatusProperties tells the targets apart by size, so combat indices must stay below 100 and
// the single resistances below 200.
constexpr int kResist = 100, kAllResists = 200, kNothing = -1;
const StatusRow kStatusRows[] = {
    {2001, 2400, 0, kNothing},           {2401, 2800, 0, kNothing},           {2801, 3200, 1, 1},
    {3201, 3600, -1, 1},                 {3601, 4000, 1, 3},                  {4001, 4400, -1, 3},
    {4401, 4800, 1, 2},                  {4801, 5200, -1, 2},                 {5201, 5600, 1, 4},
    {5601, 6000, -1, 4},                 {6001, 6400, 1, 5},                  {6401, 6800, -1, 5},
    {6801, 7200, 1, 6},                  {7201, 7600, -1, 6},                 {7601, 8000, 1, 7},
    {8001, 8400, -1, 7},                 {8401, 8800, 1, 10},                 {8801, 9200, -1, 10},
    {9201, 9600, 1, 8},                  {9601, 10000, -1, 8},                {12001, 12200, 1, kResist + 0},
    {12201, 12400, -1, kResist + 0},     {12401, 12600, 1, kResist + 1},      {12601, 12800, -1, kResist + 1},
    {12801, 13000, 1, kResist + 4},      {13001, 13200, -1, kResist + 4},     {13201, 13400, 1, kResist + 6},
    {13401, 13600, -1, kResist + 6},     {13601, 13800, 1, kResist + 5},      {13801, 14000, -1, kResist + 5},
    {14001, 14200, 1, kResist + 3},      {14201, 14400, -1, kResist + 3},     {14401, 14600, 1, kResist + 7},
    {14601, 14800, -1, kResist + 7},     {14801, 15000, 1, kResist + 8},      {15001, 15200, -1, kResist + 8},
    {15201, 15400, 1, kResist + 9},      {15401, 15600, -1, kResist + 9},     {15601, 15800, 1, kResist + 2},
    {15801, 16000, -1, kResist + 2},     {17101, 17500, 1, 0},                {17501, 17900, -1, 0},
    {19001, 19100, 1, kAllResists},      {19201, 19300, -1, kAllResists},
};

// Cuts a GBK text to at most max bytes without splitting a character.
size_t GbkCut(const std::string& text, size_t max) {
    // The walk has to start at the front: in GBK a second byte can have the same value as a first
    // byte, so looking backwards from the limit could not tell where a character begins. With one
    // ASCII letter followed by two-byte characters and max 254, the position runs 1, 3, 5 up to
    // 253; the next character would end at 255, so 253 is returned.
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // A first byte that is the last byte of the text has no partner and counts as one byte,
        // which keeps the position inside the text.
        const size_t step = c >= 0x81 && c <= 0xFE && at + 1 < text.size() ? 2 : 1;
        if (at + step > max)
            break;
        at += step;
    }
    return at;
}

}  // namespace

// Without a link to the cursor's pick state nothing counts as held, so the buttons still act.
bool CUIPropertyDlg::HoldsNothing() const {
    return !m_Links.pick || m_Links.pick->m_nMode == CursorPickState::kModeNone;
}

void CUIPropertyDlg::PlaySound(const char* path) {
    if (m_pSound)
        m_pSound->PlaySound(path, 0);
}

// Fills the five profession tips from the matching stem, then writes the general ones. A code
// without a stem, such as the -1 that Create passes, leaves the profession tips as they were. Tip
// labels that do not exist are skipped, so it can run on a partly built dialog.
void CUIPropertyDlg::SetProfessionTips(int profession) {
    for (const ProfessionStem& p : kProfessionStems) {
        if (p.code != profession)
            continue;
        // Tip areas 5 to 9 are the rows strength, wisdom, agility,
        // constitution, luck; the stems count strength, agility,
        // constitution, wisdom, luck.
        const int number[5] = {1, 4, 2, 3, 5};
        // For profession 10 and k = 1, the wisdom row, the number is 4, so area 6 gets the text of
        // STR_PRO_ZHANSHI_TIP4.
        for (int k = 0; k < 5; ++k)
            if (m_pTips[5 + k])
                m_pTips[5 + k]->SetTipText(GetGameStringCopy((p.stem + std::to_string(number[k])).c_str()).c_str());
    }
    for (int k = 0; k < kTipAreas; ++k)
        if (kGeneralTips[k] && m_pTips[k])
            m_pTips[k]->SetTipText(GetGameStringCopy(kGeneralTips[k]).c_str());
}

// Moves one point between the free points and an attribute, on the screen only; SendPoints passes
// the result to the server. BuildBasePage gives attribute a the ids kFirstPointId + 2a for raising
// and 2a + 1 for lowering, so offset 5 lowers attribute 2. The caller has already checked the id's
// range.
void CUIPropertyDlg::OnPointButton(int ctrlId) {
    const int a = (ctrlId - kFirstPointId) / 2;
    const bool increase = (ctrlId - kFirstPointId) % 2 == 0;
    if (increase) {
        if (m_nRemaining < 1)
            return;
        PlaySound(kButtonSound);
        const int old = m_nPending[a];
        ++m_nPending[a];
        // One attribute can take at most the whole total. With base 20, total 3 and 23 pending, 3
        // is less than 23 - 20 + 1, so the value is set to 23 again and no free point is used up.
        if (m_nTotal < old - m_nBase[a] + 1)
            m_nPending[a] = m_nBase[a] + m_nTotal;
        else
            --m_nRemaining;
        if (m_nRemaining < 0)
            m_nRemaining = 0;
    } else {
        if (m_nRemaining < 0)
            return;
        if (m_nRemaining > 0 && m_nRemaining < m_nTotal)
            PlaySound(kButtonSound);
        --m_nPending[a];
        // An attribute cannot fall below its base. At base 20 the step down to 19 is undone and no
        // point is handed back, so points cannot be gained from values the player already had.
        if (m_nPending[a] < m_nBase[a])
            m_nPending[a] = m_nBase[a];
        else
            ++m_nRemaining;
        if (m_nRemaining > m_nTotal)
            m_nRemaining = m_nTotal;
    }
    if (m_pAttr[a]) {
        m_pAttr[a]->SetName(std::to_string(m_nPending[a]).c_str());
        // The base already contains the bonuses, so the colour now tells only whether points are
        // pending on this attribute; the bonus colour from RefreshAttributes is replaced.
        m_pAttr[a]->SetTextColor(m_nPending[a] == m_nBase[a] ? kPlain : kPlus);
    }
    if (m_pFreePoints)
        m_pFreePoints->SetName(std::to_string(m_nRemaining).c_str());
}

// Sends the differences between pending and base values, not the new values. The bonuses are
// contained in both and cancel out. Nothing is sent when no point was moved.
void CUIPropertyDlg::SendPoints() {
    int16_t delta[kAttributes];
    bool any = false;
    for (int a = 0; a < kAttributes; ++a) {
        delta[a] = static_cast<int16_t>(m_nPending[a] - m_nBase[a]);
        any = any || delta[a] != 0;
    }
    if (!any || !m_pClient)
        return;
    // Four bytes of zero and five 16-bit differences make the 14 bytes; another attribute would
    // need a larger record.
    unsigned char record[14];
    PacketWriter w(record, sizeof record);
    w.U32(0);
    for (int16_t d : delta)
        w.U16(static_cast<uint16_t>(d));
    m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_SPENDPOINTS, sizeof record);
    // Keeps the same points from being sent twice. RefreshBaseInfo enables the button again when
    // the player has free points.
    if (m_pChange)
        m_pChange->Enable(0);
}

void CUIPropertyDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // The ten point buttons share one id range and are handled before the switch; the range's
    // upper end is exclusive.
    if (ctrlId >= kFirstPointId && ctrlId < kFirstPointId + kPointButtons) {
        if (code < 1000 && HoldsNothing())
            OnPointButton(ctrlId);
        return;
    }
    switch (ctrlId) {
    case kChangeId:
        SendPoints();
        return;
    case kCloseId:
        if (!HoldsNothing())
            return;
        PlaySound("sound\\8050101.wav");
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        // The tip is a window of its own, so hiding the dialog does not take it along.
        ShowTip(0);
        return;
    case kExplainId:
        if (HoldsNothing())
            if (IQQSystem* messenger = GetMessengerInterface())
                messenger->ShowMyRemarkAt(m_tWndRect.left + 242, m_tWndRect.top + 44);
        return;
    case kTabId:
        PlaySound("sound\\8050124.wav");
        return;
    case kShowTitleId:
        if (!m_pTitleDlg || !m_pManager)
            return;
        // A second press on the button closes the title window again.
        m_pManager->ShowWindow(m_pTitleDlg, m_pTitleDlg->IsVisible() ? 0 : 1);
        // The title window does not belong to the dialog's area, so its place is computed from the
        // dialog's present position at each press. With the dialog at 300, 200 it opens at 410,
        // 309.
        m_pManager->MoveWindow(m_pTitleDlg, m_tWndRect.left + 110, m_tWndRect.top + 109, 174, 199, 0);
        // Refilled at each press, so a list given to SetTitleList in the meantime shows up here.
        if (m_pTitleDlg->m_pList)
            m_pTitleDlg->m_pList->SetItems(m_Titles);
        return;
    default:
        return;
    }
}

// Reports every command as handled, also those OnTitleChosen ignores.
int CUIPropertyDlg::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    OnTitleChosen(dialog, code, ctrlId);
    return 1;
}

// Sends the title selected in the title window to the server and then switches that window's
// visibility. The player's own title text is not changed here; RefreshTitle shows whatever the
// player data holds.
void CUIPropertyDlg::OnTitleChosen(wsDialogBase* dialog, int code, int ctrlId) {
    // The pointer tests come before the list's id is read, so a command that arrives without a
    // title window or list is dropped.
    if (!m_pTitleDlg || dialog != m_pTitleDlg || code != wsTitleList::kNotifySelected || !m_pTitleDlg->m_pList ||
        ctrlId != m_pTitleDlg->m_pList->m_nCtrlId)
        return;
    const wsTitleList* list = m_pTitleDlg->m_pList;
    // The longest record takes 4 + 1 + 254 + 1 = 260 bytes, which fits.
    unsigned char record[5 + 256];
    PacketWriter w(record, sizeof record);
    w.U32(0);
    size_t n = 0;
    // The last entry of the list stands for no title: n stays 0 and the record carries length 0
    // without any text. The cut at 254 leaves room for the closing NUL, as 255 is the most the
    // length byte can hold.
    if (list->m_nSelected != int(list->m_Items.size()) - 1 && !list->m_strSelected.empty())
        n = GbkCut(list->m_strSelected, 254);
    // The length byte counts the closing NUL.
    w.U8(static_cast<uint8_t>(n ? n + 1 : 0));
    if (n) {
        w.Bytes(list->m_strSelected.data(), n);
        w.U8(0);
    }
    // Only the used part of the buffer is sent. A title of 10 bytes has length byte 11 and gives 5
    // + 11 = 16 bytes.
    if (m_pClient)
        m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_SETTITLE, int(5 + (n ? n + 1 : 0)));
    if (m_pManager)
        m_pManager->ShowWindow(m_pTitleDlg, m_pTitleDlg->IsVisible() ? 0 : 1);
}

// The value is compared directly with IsVisible, so callers pass exactly 0 or 1. The manager is
// called only on a real change, which matters because mouse moves come through here constantly.
void CUIPropertyDlg::ShowTip(int show) {
    if (m_Tip.window && m_pManager && m_Tip.window->IsVisible() != show)
        m_pManager->ShowWindow(m_Tip.window, show);
}

// The controls get each event first; only what they leave over reaches the tip and the Escape key.
// Mouse moves return 0 even when they show a tip, so they are not reported as used up.
int CUIPropertyDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return 0;
    // A press hides the tip even when a control takes it.
    if (code == kLButtonDown || code == kLButtonUp)
        ShowTip(0);
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    switch (code) {
    case kLButtonDown:
    case kLButtonUp:
        return 0;
    case kMouseMoved: {
        const int x = wsEventX(data), y = wsEventY(data);
        wsControl* ctrl = ControlFromPoint(x, y);
        if (!ctrl) {
            ShowTip(0);
            return 0;
        }
        FillTip(ctrl, x, y);
        return 0;
    }
    default:
        if (code == wsKeyDown(kScanEscape)) {
            if (!m_pClose)
                return 0;
            // Escape takes the same path as a click on the close button, including its sound and
            // its refusal while the cursor holds something. The key counts as handled either way.
            OnCtrlNotify(wsButton::kNotifyClick, kCloseId, m_pClose);
            return 1;
        }
        return 0;
    }
}

// Looks the control up among the attribute and combat labels, splits its number into base and
// bonus and places the tip beside the cursor. Any other control hides the tip.
void CUIPropertyDlg::FillTip(wsControl* ctrl, int x, int y) {
    if (!m_pPlayer || !m_Tip.plate) {
        ShowTip(0);
        return;
    }
    const SPlayerInfo& p = m_pPlayer->m_Info;
    int base = 0, bonus = 0;
    bool reversed = false, found = false;
    for (int a = 0; a < kAttributes && !found; ++a)
        if (ctrl == m_pAttr[a]) {
            base = p.m_nAttr[a];
            bonus = p.m_nAttrBonus[a] + p.m_nAttrStatus[a];
            found = true;
        }
    // Combat labels that were never created are null and cannot match, because OnEvent passes only
    // a real control.
    for (int i = 0; i < kCombatValues && !found; ++i)
        if (ctrl == m_pCombat[i]) {
            base = p.m_nCombat[i];
            bonus = CombatBonus(i);
            // For combat value 0 a higher number is the worse one, so the two colours change
            // places, as in RefreshCombatValues.
            reversed = i == 0;
            found = true;
        }
    if (!found) {
        ShowTip(0);
        return;
    }
    if (base < 0)
        base = 0;
    std::string text;
    uint16_t colour = kPlain;
    if (bonus > 0) {
        text = ekFormat("%d + %d", base, bonus);
        colour = reversed ? kMinus : kPlus;
    } else if (bonus < 0) {
        // The sign is written by the format, so the bonus is negated: base 40 and bonus -5 read
        // "40 - 5".
        text = ekFormat("%d - %d", base, -bonus);
        colour = reversed ? kPlus : kMinus;
    } else {
        text = ekFormat(reversed ? "%d" : "%d ", base);
    }
    m_Tip.plate->SetTexts(text.c_str(), std::to_string(base).c_str());
    m_Tip.plate->SetColors(colour, kPlain);
    ShowTip(1);
    // Estimates the tip's width at 6 pixels a byte plus 18 for the margins, so "40 + 5" counts as
    // 54.
    const int e = 6 * int(text.size()) + 18;
    const ekRect& screen = m_pManager->GetDesktopRect();
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    // Near the right edge the tip changes to the cursor's left side. On a screen 800 wide with x =
    // 720, 720 + 28 + 13 + 54 = 815 is too far, so it goes to 720 - 13 - 54 = 653. The next line
    // does the same for the lower edge.
    const int tx = x + 28 + 13 + e > width ? x - 13 - e : x + 28;
    const int ty = y + 48 > height ? y - 20 : y + 28;
    m_pManager->MoveWindow(m_Tip.window, tx, ty, 10, 10, 0);
}

// Adds a status's value to the player's running sums when sign is positive and takes it off when
// negative, so each application needs a matching removal with the same value. A value of 15 with
// status 3201 adds -15 to combat value 1; the removal adds 15 again. With sign 0 only the display
// is refreshed.
void CUIPropertyDlg::ApplyStatusProperties(int statusId, const std::vector<PropertyStatus>& list, int sign) {
    const StatusRow* row = nullptr;
    for (const StatusRow& r : kStatusRows)
        if (statusId >= r.first && statusId <= r.last)
            row = &r;
    if (!row) {
        ekReport(50, "未知属性%u", unsigned(statusId));
        return;
    }
    const PropertyStatus* entry = nullptr;
    // The entry is found by the row's range, not by the exact id; the first one in the range
    // counts and later ones are ignored.
    for (const PropertyStatus& s : list)
        if (s.id >= row->first && s.id <= row->last) {
            entry = &s;
            break;
        }
    if (row->target != kNothing && entry && sign != 0 && m_pPlayer) {
        const int v = (sign >= 1 ? entry->value : -entry->value) * row->sign;
        SPlayerInfo& p = m_pPlayer->m_Info;
        // This test must come first, since 200 also passes the next one and would give the
        // resistance index 100.
        if (row->target == kAllResists)
            for (int32_t& r : p.m_nResistC)
                r += v;
        else if (row->target >= kResist)
            p.m_nResistC[row->target - kResist] += v;
        else
            p.m_nCombatStatus[row->target] += v;
    }
    // The refresh also restarts the point distribution: points placed but not yet sent return to
    // the free ones.
    RefreshAll();
}

// Clears only the parts that come from statuses; the other bonuses and the first two resistance
// parts stay. The labels keep their old numbers until a refresh follows.
void CUIPropertyDlg::ClearStatusBonuses() {
    if (!m_pPlayer)
        return;
    SPlayerInfo& p = m_pPlayer->m_Info;
    for (int32_t& v : p.m_nAttrStatus)
        v = 0;
    for (int32_t& v : p.m_nCombatStatus)
        v = 0;
    for (int32_t& v : p.m_nResistC)
        v = 0;
}
