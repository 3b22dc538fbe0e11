/*
 * Shows the account's timed items as a scrolling list and sends requests for their details and for
 * taking them out. The data object m_pItems owns the entries and their clocks; the list holds one
 * cell per account key, and Fill copies an entry into its cell. Refresh rebuilds the list when the
 * bar is shown, while Update applies the expired and changed entries that Tick reports. Hover,
 * click and scroll messages arrive in OnCtrlNotify, which goes back from the cell's key to the
 * entry.
 */
#include "client/dialogs/trade/AccountItemBar.h"

#include <algorithm>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/ItemBars.h"
#include "client/data/ItemTables.h"
#include "client/data/ItemTooltip.h"
#include "client/data/RequestBuilders.h"
#include "client/shell/text/GameString.h"
#include "client/dialogs/common/DialogLayout.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsWndMgr.h"

// Defined elsewhere and declared here by hand, so the signature has to be kept equal to the
// definition.
void SetUpMallScrollBar(wsSlider* slider, int height);

namespace {

// The last take-out request of any entry: one for the whole client.
uint32_t g_nLastTakeOut = 0;
// Tells "no request yet" apart from a request at time 0; without it an early first click could be
// refused by the waiting time.
bool g_bTookOut = false;

// Handed to FindOrAddCell as the maker of new cells. The casts to AccountItemCell in Refresh and
// Update rely on the list being filled through this function.
std::unique_ptr<wsCellItem> MakeCell() { return std::make_unique<AccountItemCell>(); }

}  // namespace

// The picture is given back to the source that loaded it, so that source has to outlive the cell.
AccountItemCell::~AccountItemCell() {
    if (m_pSource && m_nImage != -1)
        m_pSource->ReleaseImage(m_nImage);
}

void AccountItemCell::SetImage(wsImageSource* source, const char* path) {
    // The old picture is released before m_pSource changes, because its id means something only to
    // the old source.
    if (m_pSource && m_nImage != -1)
        m_pSource->ReleaseImage(m_nImage);
    m_pSource = source;
    // -1 stands for "no picture" throughout; a null source, a null path and an empty path all end
    // there.
    m_nImage = source && path && *path ? source->LoadImage(path, nullptr) : -1;
}

void AccountItemCell::SetTimeText(const char* text, uint16_t colour) {
    // A null text clears both the line and its colour.
    m_strTime = text ? text : "";
    m_wTimeColour = text ? colour : 0;
}

void AccountItemCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) {
    // Drawn from the source passed in, which must be the one SetImage loaded the id from.
    if (source && m_nImage != -1)
        source->DrawImage(m_nImage, cell.left + 1, cell.top + 1, surface);
    // Without a font the cell is just its picture.
    if (!font)
        return;
    font->SetFontSize(14);
    font->SetTextColor(0xFFFF);
    font->DrawText(cell.left + 48, cell.top + 4, m_strName.c_str(), font->GetCodePage());
    font->SetTextColor(m_wTimeColour);
    font->DrawText(cell.left + 48, cell.top + 26, m_strTime.c_str(), font->GetCodePage());
}

AccountItemListCtrl::~AccountItemListCtrl() {
    for (int* id : {&m_nHoverImage, &m_nPressedImage, &m_nSelectedImage})
        if (m_pImageSource && *id != -1)
            m_pImageSource->ReleaseImage(*id);
}

// Can be called again: each old picture is released before its id is overwritten, and a null path
// leaves that highlight at -1. The paths and ids are matched by position in the two arrays.
void AccountItemListCtrl::SetHighlights(const char* hover, const char* pressed, const char* selected) {
    const char* paths[] = {hover, pressed, selected};
    int* ids[] = {&m_nHoverImage, &m_nPressedImage, &m_nSelectedImage};
    for (int i = 0; i < 3; ++i) {
        if (m_pImageSource && *ids[i] != -1)
            m_pImageSource->ReleaseImage(*ids[i]);
        *ids[i] = m_pImageSource && paths[i] ? m_pImageSource->LoadImage(paths[i], nullptr) : -1;
    }
}

void AccountItemListCtrl::DrawUnderCells(ekPixelBuffer* surface) {
    // While the button is held the pressed picture takes the place of the selected one. The hover
    // picture comes last, over either of them.
    if (m_bLeftHeld)
        DrawImageAt(m_nPressedImage, m_nPressedKey, surface);
    else if (m_nSelectedImage != -1)
        DrawImageAt(m_nSelectedImage, m_nClickedKey, surface);
    DrawImageAt(m_nHoverImage, m_nHoverKey, surface);
}

int UIAccountItemBar::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_nAnchor = 15;
    SetCaption(0, 0, 390, 31, 0);
    SetBackImage("UIGame\\UIAccountItemBar\\接受邮件界面bg.mgff");
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Close", {391, 7, 19, 19}, kCloseId, "UIGame\\UICommonRes\\close", kLayoutStateStem,
                               &m_pClose),
        ControlRowOf<wsButton>("Exit", {180, 376, 89, 22}, kExitId, "UIGame\\UIAccountItemBar\\关闭",
                               kLayoutDisabledImage, &m_pExit),
        ControlRowOf<wsSlider>("Scroll", {387, 36, 15, 332}, kScrollId, nullptr, 0, &m_pScroll),
        ControlRowOf<AccountItemListCtrl>("Bar", {26, 34, 358, 336}, kListId, nullptr, 0, &m_pList),
    };
    // The members are filled in by BuildControls, so the set-up of the slider and the list has to
    // wait for it.
    if (!BuildControls(this, rows)) {
        ekReport(100, "%s", "账号物品栏创建失败");
        return 0;
    }
    // 332 is the slider's height from its row above; change both together.
    SetUpMallScrollBar(m_pScroll, 332);
    m_pList->SetRows(42, 6);
    m_pList->SetHighlights("UIGame\\UIAccountItemBar\\遮罩(move).mgff", "UIGame\\UIAccountItemBar\\遮罩(down).mgff",
                           nullptr);
    return 1;
}

// With null items the bar stays empty: Refresh only clears the list, Update and OnShow return at
// once, and no key finds an entry.
int UIAccountItemBar::Init(CUIDataAccountItemBar* items, CKelGameClient*, ItemTooltip* tooltip) {
    m_pItems = items;
    m_pTooltip = tooltip;
    return 1;
}

void UIAccountItemBar::Fill(AccountItemCell* cell, const TimedItemEntry& entry) {
    if (!cell)
        return;
    // An entry without table data still gets its cell, with no picture, an empty name and its
    // count.
    cell->SetImage(m_pImageSource, entry.m_pItem ? entry.m_pItem->icon.c_str() : nullptr);
    char text[260];
    ekFormatTo(text, sizeof text, "%s x%d", entry.m_pItem ? entry.m_pItem->name.c_str() : "", entry.m_nCount);
    cell->SetText(text);
    // A started minute counts as a whole one: 59 minutes and 20 seconds become 60 and are shown as
    // 1 hour and 0 minutes.
    const int minutes = int(entry.m_nMinutes) + (entry.m_nSecondsPart > 0 ? 1 : 0);
    // For 3000 minutes: 3000 / 1440 = 2 days, 50 % 24 = 2 hours and 0 minutes.
    const int days = minutes / 1440, hours = (minutes / 60) % 24, rest = minutes % 60;
    // The largest unit that is not zero picks the text, and less than a day left also changes the
    // colour. Hours need no % 24 in the second case, since minutes is below 1440 there.
    if (days > 0) {
        ekFormatTo(text, sizeof text, GetGameLineText("STR_ACCOUNTITEM_TIP"), days, hours, rest);
        cell->SetTimeText(text, 0x07E0);
    } else if (minutes / 60 > 0) {
        ekFormatTo(text, sizeof text, GetGameLineText("STR_ACCOUNTITEM_TIP2"), minutes / 60, rest);
        cell->SetTimeText(text, 0xF800);
    } else {
        ekFormatTo(text, sizeof text, GetGameLineText("STR_ACCOUNTITEM_TIP3"), minutes);
        cell->SetTimeText(text, 0xF800);
    }
}

void UIAccountItemBar::UpdateScrollRange() {
    if (!m_pList)
        return;
    const int count = m_pList->Count();
    const int most = count > kShownRows ? count - kShownRows : 0;
    // Pulls the view back when rows have gone from the end. most is never below 0, which
    // std::clamp needs for its bounds.
    m_nScrollPos = std::clamp(m_nScrollPos, 0, most);
    m_pList->SetTopRow(m_nScrollPos);
    if (m_pScroll) {
        m_pScroll->SetRange(0, most);
        m_pScroll->SetPos(m_nScrollPos);
    }
}

void UIAccountItemBar::Refresh() {
    if (!m_pList)
        return;
    m_pList->Clear();
    // The slider is emptied now because the two returns below leave without setting it again.
    // m_nScrollPos is kept, so UpdateScrollRange can bring back the old view.
    if (m_pScroll) {
        m_pScroll->SetRange(0, 0);
        m_pScroll->SetPos(0);
    }
    if (!m_pItems)
        return;
    m_pItems->Refresh();
    if (!m_pItems->IsLoaded())
        return;
    for (const TimedItemEntry& entry : m_pItems->Entries())
        Fill(static_cast<AccountItemCell*>(m_pList->FindOrAddCell(entry.m_nAccountKey, &MakeCell)), entry);
    UpdateScrollRange();
}

void UIAccountItemBar::RefreshIfVisible() {
    // A hidden bar can be skipped, as OnShow runs Refresh when it appears.
    if (wsIsWindowVisible(this))
        Refresh();
}

void UIAccountItemBar::Update(unsigned ms) {
    if (!m_pItems || !m_pList)
        return;
    int r = m_pItems->Tick(ms);
    // One frame can have several results: each is applied to the list, then RemoveEntries is told
    // it has been dealt with and returns the next. An unknown result breaks off, so the loop
    // cannot spin on it.
    while (r != 0 && r != CUIDataAccountItemBar::kDone) {
        if (r == CUIDataAccountItemBar::kExpired) {
            // The keys are read through pointers to entries, so the cells are removed before
            // RemoveEntries is called.
            for (const TimedItemEntry* e : m_pItems->Expired()) m_pList->RemoveCell(e->m_nAccountKey);
            UpdateScrollRange();
        } else if (r == CUIDataAccountItemBar::kChanged) {
            for (const TimedItemEntry* e : m_pItems->Changed())
                Fill(static_cast<AccountItemCell*>(m_pList->FindCell(e->m_nAccountKey)), *e);
        } else {
            break;
        }
        r = m_pItems->RemoveEntries(r);
    }
}

void UIAccountItemBar::OnShow(int show) {
    if (!m_pItems)
        return;
    if (show) {
        // The timers are brought up to date first, so the cells are filled with the present times.
        m_pItems->UpdateTimers();
        Refresh();
    } else if (!m_pItems->IsIdle()) {
        m_pItems->EnterIdle();
    }
}

void UIAccountItemBar::Scroll(int command) {
    if (!m_pScroll || !m_pList)
        return;
    // The slider turns the command into a position; wheel messages of the list come here too,
    // which keeps the slider and the list in step.
    m_nScrollPos = m_pScroll->Scroll(command);
    m_pList->SetTopRow(m_nScrollPos);
}

// Returns null when there is no tip to show yet. Otherwise the text lies in m_strTip and is good
// until the next tip is built.
const char* UIAccountItemBar::TooltipOf(int key) {
    TimedItemEntry* entry = m_pItems ? m_pItems->FindEntry(key) : nullptr;
    if (!entry)
        return nullptr;
    if (entry->m_bDetailCached && m_pTooltip) {
        m_pTooltip->Reset();
        m_pTooltip->Build(entry->m_nItemId, entry->m_nInstance, entry->m_Props);
        m_strTip = m_pTooltip->GetText();
        return m_strTip.c_str();
    }
    // Every move over the row asks again until the details come: once a
    // second is enough.
    const uint32_t now = ekGetTime();
    // 0 means never asked. The unsigned difference stays right when the clock wraps: from
    // 0xFFFFFFFB to 5 is 10 ms.
    if (entry->m_nLastDetailRequest == 0 || now - uint32_t(entry->m_nLastDetailRequest) >= kDetailMs) {
        // A clock reading of 0 is stored as 1, or it would look like "never asked".
        entry->m_nLastDetailRequest = int32_t(now ? now : 1);
        RequestRecord record(8);
        // The key fills the second half of the 8-byte record, bytes 4 to 7.
        record.Seek(4);
        record.U32(uint32_t(key));
        SendRequest(kDetailRequest, record);
    }
    return nullptr;
}

void UIAccountItemBar::TakeOut(int key) {
    TimedItemEntry* entry = m_pItems ? m_pItems->FindEntry(key) : nullptr;
    // A click may name an entry that has gone or has run out; neither sends a request or starts
    // the waiting time.
    if (!entry || entry->m_nSecondsLeft == 0)
        return;
    const uint32_t now = ekGetTime();
    // A click inside the waiting time is dropped, not queued, and one at exactly kTakeOutMs is
    // still too early.
    if (g_bTookOut && now - g_nLastTakeOut <= kTakeOutMs)
        return;
    g_bTookOut = true;
    g_nLastTakeOut = now;
    // Asks for the entry's whole count. The list is not changed here; the row stays until the data
    // changes.
    SendAccountBarReq(uint32_t(key), entry->m_nCount, uint32_t(entry->m_nItemId), uint32_t(entry->m_nInstance));
}

void UIAccountItemBar::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kCloseId:
    case kExitId:
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    case kScrollId: Scroll(code); return;
    case kListId:
        if (!m_pList)
            return;
        if (code == KeyedCellListCtrl::kNotifyHover) {
            const char* tip = TooltipOf(m_pList->m_nHoverKey);
            if (tip) {
                m_pList->SetTip(tip, 0);
            } else {
                // Forgetting the key lets the next move over the row count as a new hover, so the
                // tip can appear once the details have come.
                m_pList->m_nHoverKey = -1;
                m_pList->HideTip();
            }
        } else if (code == KeyedCellListCtrl::kNotifyClick) {
            TakeOut(m_pList->m_nClickedKey);
        } else if (code == KeyedCellListCtrl::kNotifyWheelUp || code == KeyedCellListCtrl::kNotifyWheelDown) {
            Scroll(code);
        }
        return;
    default: return;
    }
}
