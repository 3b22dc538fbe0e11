/*
 * Shows help bubbles, each with an arrow, a stretched text panel and an optional blinking frame,
 * laid out from a row of the tip table. HelpTipManager::ShowTip reads the row into the shared
 * s_Row, creates or reuses the bubble for that id and lets Setup place its parts. A target can be
 * set only after that, as SetTipTarget looks for an existing bubble. A click or a vanished target
 * merely hides a bubble; its window and entry last until CloseTip or DestroyAll.
 */
#include "client/dialogs/maps/HelpTips.h"

#include <algorithm>
#include <cstdlib>

#include "base/ekReport.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "engine/core/ekTextTokenizer.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsGraphicx.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

HelpTipRow HelpTipManager::s_Row;

namespace {

// The index is the row's direction: 0 up, 1 down, 2 left, 3 right.
constexpr const char* kArrowImages[4] = {"UIGame\\UITipHelp\\arrow_up.mgff", "UIGame\\UITipHelp\\arrow_down.mgff",
                                         "UIGame\\UITipHelp\\arrow_left.mgff", "UIGame\\UITipHelp\\arrow_right.mgff"};

// Braces in the table stand for double quotes: {Map} is shown as "Map".
std::string Quoted(std::string text) {
    std::replace(text.begin(), text.end(), '{', '"');
    std::replace(text.begin(), text.end(), '}', '"');
    return text;
}

// An empty or non-numeric field reads as 0.
int Number(const std::string& field) { return std::atoi(field.c_str()); }

}  // namespace

// The first row with the id wins, and row stays untouched when none matches. The fields are read
// by fixed position up to column 18, so kColumns must cover at least 19.
int FindHelpTipRow(ekTextTokenizer& table, int tipId, int desktopWidth, HelpTipRow* row) {
    table.SetSeparators(",\n");
    ekTokenizerRef ref;
    ref.Attach(&table);
    ref.SetFieldCount(HelpTipRow::kColumns);
    ekCsvRecord r;
    while (ekCsvRecord::Read(r, ref, true)) {
        if (Number(r[0]) != tipId)
            continue;
        row->id = tipId;
        row->name = r[1].substr(0, HelpTipRow::kNameChars);
        row->text = Quoted(r[3]);
        row->name = Quoted(row->name);
        // The table holds three positions per tip, y right after x: columns 17 and 18 below a
        // width of 800, 4 and 5 at exactly 800, 6 and 7 above it. A desktop 1024 wide uses 6 and
        // 7.
        const int xColumn = desktopWidth < 800 ? 17 : desktopWidth == 800 ? 4 : 6;
        row->x = Number(r[size_t(xColumn)]);
        row->y = Number(r[size_t(xColumn) + 1]);
        row->panelX = Number(r[8]);
        row->panelY = Number(r[9]);
        row->arrowX = Number(r[10]);
        row->arrowY = Number(r[11]);
        row->direction = Number(r[12]);
        for (int i = 0; i < 4; ++i)
            row->rect[i] = Number(r[size_t(13 + i)]);
        return 1;
    }
    return 0;
}

void UITipHelpArrow::Draw(ekPixelBuffer* surface) {
    if (ekSprite* sprite = GetImageFrame(m_nImage))
        ekDrawSprite(m_tWndRect.left, m_tWndRect.top, sprite, surface, MapImageAlpha(this));
}

UITipHelpPanel::~UITipHelpPanel() {
    for (int32_t& id : m_nImages)
        wsReleaseImage(this, &id);
}

// Stops with 0 at the first image that fails to load. Images loaded before it keep their ids, and
// the destructor releases them.
int UITipHelpPanel::SetImages(const char* top, const char* middle, const char* bottom) {
    const char* paths[3] = {top, middle, bottom};
    for (int i = 0; i < 3; ++i) {
        wsReleaseImage(this, &m_nImages[i]);
        m_nImages[i] = wsLoadImage(this, paths[i]);
        if (m_nImages[i] < 1 || !m_pImageSource)
            return 0;
        int w = 0;
        m_pImageSource->GetFrameSize(m_nImages[i], &w, &m_nHeights[i]);
    }
    return 1;
}

int UITipHelpPanel::MiddleCount() const {
    const int t = m_nHeights[0], m = m_nHeights[1], b = m_nHeights[2];
    // Also keeps the division below from dividing by zero.
    if (m <= 0)
        return 0;
    // Rounds up, so the pieces fill at least the total height. With heights of 20, 10 and 20 and a
    // total of 75, the middle has 35 to fill: 44 / 10 gives 4 pieces, and the panel is drawn 80
    // high.
    return std::max(0, (m_nTotalHeight + m - b - t - 1) / m);
}

void UITipHelpPanel::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    int y = m_tWndRect.top;
    m_pImageSource->DrawImage(m_nImages[0], m_tWndRect.left, y, surface);
    y += m_nHeights[0];
    for (int i = MiddleCount(); i > 0; --i) {
        m_pImageSource->DrawImage(m_nImages[1], m_tWndRect.left, y, surface);
        y += m_nHeights[1];
    }
    m_pImageSource->DrawImage(m_nImages[2], m_tWndRect.left, y, surface);
}

UITipHelp::~UITipHelp() = default;

int UITipHelp::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_pArrow = TCreateControl<UITipHelpArrow>("arrow", 0, 0, 29, 27);
    m_pPanel = TCreateControl<UITipHelpPanel>("bk", 0, 0, 260, 44);
    if (!m_pArrow || !m_pPanel ||
        !m_pPanel->SetImages("UIGame\\UITipHelp\\bg_up.mgff", "UIGame\\UITipHelp\\bg_mid.mgff",
                             "UIGame\\UITipHelp\\bg_down.mgff"))
        return 0;
    m_pInfo = TCreateControl<wsChatOutput>("info", 10, 23, 240, 22);
    if (!m_pInfo)
        return 0;
    m_pInfo->SetMaxEntries(10);
    m_pInfo->SetLineGap(2);
    m_pGraphicx.reset(wsQueryGraphicx());
    return m_pGraphicx ? 1 : 0;
}

// Places everything relative to the bubble's current corner. It may run again on a reused bubble:
// moveTo goes by the distance still missing, so repeated calls do not add up.
void UITipHelp::Setup(const HelpTipRow& row) {
    const int x = m_tWndRect.left, y = m_tWndRect.top;
    m_tHighlight = {x + row.rect[0], y + row.rect[1], x + row.rect[2], y + row.rect[3]};
    auto moveTo = [](wsControl* c, int cx, int cy) { c->MoveBy(cx - c->m_tWndRect.left, cy - c->m_tWndRect.top); };
    if (m_pArrow) {
        moveTo(m_pArrow, x + row.arrowX, y + row.arrowY);
        // Any other direction leaves the arrow's image as it was.
        if (row.direction >= 0 && row.direction < 4)
            m_pArrow->SetImage(kArrowImages[row.direction]);
    }
    if (m_pPanel)
        moveTo(m_pPanel, x + row.panelX, y + row.panelY);
    if (m_pInfo && m_pPanel) {
        m_pInfo->Clear();
        m_pInfo->AppendText(row.text.c_str());
        m_pInfo->SetAutoScroll(0);
        moveTo(m_pInfo, m_pPanel->m_tWndRect.left + 10, m_pPanel->m_tWndRect.top + 23);
        // The panel follows the text: it starts 23 below the panel's top and leaves 21 under it,
        // together the 44 added below. A text 66 high makes a panel of 110.
        const int height = m_pInfo->GetTextHeight();
        m_pInfo->SetSize(m_pInfo->Width(), height);
        m_pInfo->SetScrollPos(0);
        m_pPanel->m_nTotalHeight = height + 44;
    }
}

void UITipHelp::Update(unsigned ms) {
    wsDialogBase::Update(ms);
    m_dwBlink += ms;
    // The rest of the time carries over, and a gap of two periods switches the colour twice, back
    // to where it was.
    while (m_dwBlink >= kBlinkMs) {
        m_dwBlink -= kBlinkMs;
        m_wHighlight = m_wHighlight == kRed ? kWhite : kRed;
    }
}

void UITipHelp::Draw(ekPixelBuffer* surface) {
    if (m_pGraphicx && surface && HasRectangle()) {
        m_pGraphicx->SetTarget(surface);
        m_pGraphicx->SetColor(m_wHighlight);
        const ekRect& r = m_tHighlight;
        // Three nested outlines make a frame three pixels thick: for a left edge of 100 they lie
        // at 99, 100 and 101. They are drawn before the dialog, so the bubble's own parts cover
        // them.
        for (int grow = 1; grow >= -1; --grow)
            m_pGraphicx->DrawRect(float(r.left - grow), float(r.top - grow), float(r.right + grow),
                                  float(r.bottom + grow));
        m_pGraphicx->ReleaseTarget();
    }
    wsDialogBase::Draw(surface);
    // The window it points at went away: so does the bubble, next frame.
    if (m_pTarget && m_pManager && m_pManager->IsWindow(m_pTarget) && !m_pTarget->IsVisible())
        m_pManager->ShowWindow(this, 0);
}

int UITipHelp::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The dialog handles the event first, and hiding the bubble does not change the result
    // returned.
    const int handled = wsDialogBase::OnEvent(code, data, modifiers);
    if (code == kLButtonDown && m_pManager)
        m_pManager->ShowWindow(this, 0);
    return handled;
}

// Reads the table anew for each tip. s_Row changes only on success, so a failed lookup keeps the
// previous row. Without a manager the desktop counts as 800 wide.
int HelpTipManager::LoadTipRow(int tipId) {
    ekTextTokenizer table;
    if (!table.LoadFile(kTable)) {
        ekReport(kLevelError, "Load Reslib\\helpTip.csv failed!");
        return 0;
    }
    const ekRect desktop = m_pManager ? m_pManager->GetDesktopRect() : ekRect{0, 0, 800, 600};
    HelpTipRow row;
    if (!FindHelpTipRow(table, tipId, desktop.right - desktop.left, &row))
        return 0;
    s_Row = row;
    return 1;
}

UITipHelp* HelpTipManager::FindBubble(int tipId) const {
    for (const Entry& e : m_Entries)
        if (e.id == tipId)
            return e.bubble;
    return nullptr;
}

void HelpTipManager::ShowTip(int tipId) {
    if (!m_pManager || !LoadTipRow(tipId))
        return;
    auto make = [this]() {
        return m_pManager->TCreateWindow<UITipHelp>(s_Row.name.c_str(), kWndTopMost, s_Row.x, s_Row.y, 0, 0);
    };
    for (Entry& e : m_Entries) {
        if (e.id != tipId)
            continue;
        // An entry may lack its bubble; a failed creation leaves it that way, and a later call
        // tries again.
        if (!e.bubble && !(e.bubble = make()))
            return;
        e.bubble->Setup(s_Row);
        m_pManager->ShowWindow(e.bubble, 1);
        return;
    }
    UITipHelp* bubble = make();
    if (!bubble)
        return;
    bubble->Setup(s_Row);
    m_pManager->ShowWindow(bubble, 1);
    // The entry is added only once the window exists, so a failed creation leaves no trace in the
    // list.
    m_Entries.push_back({tipId, bubble});
}

int HelpTipManager::SetTipTarget(int tipId, wsDialogBase* target) {
    UITipHelp* bubble = FindBubble(tipId);
    if (!bubble)
        return 0;
    // A null or unknown window keeps the earlier target, yet the result is still 1: it tells only
    // that the tip has a bubble.
    if (m_pManager && target && m_pManager->IsWindow(target))
        bubble->m_pTarget = target;
    return 1;
}

void HelpTipManager::DestroyBubble(UITipHelp* bubble) {
    // The manager is asked first because the window may already be gone. The entry itself is left
    // for the caller to remove.
    if (bubble && m_pManager && m_pManager->IsWindow(bubble))
        m_pManager->TDestroyWindow(bubble);
}

void HelpTipManager::CloseTip(int tipId) {
    // A given id closes its tip even while visible, whereas -1 sweeps out only the tips no longer
    // showing.
    if (tipId != -1) {
        for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
            if (it->id == tipId) {
                DestroyBubble(it->bubble);
                m_Entries.erase(it);
                return;
            }
        return;
    }
    auto hidden = [this](const Entry& e) {
        const bool gone = !e.bubble || !m_pManager || !m_pManager->IsWindow(e.bubble) || !e.bubble->IsVisible();
        if (gone)
            DestroyBubble(e.bubble);
        return gone;
    };
    // remove_if calls the test once per entry, so destroying the window inside it happens once as
    // well.
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(), hidden), m_Entries.end());
}

void HelpTipManager::DestroyAll() {
    for (Entry& e : m_Entries)
        DestroyBubble(e.bubble);
    m_Entries.clear();
}

void UITipHelpArrow::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddImageOnlyKey(key);
    // Draw uses this alpha, so a change of it must change the key.
    key.Add(MapImageAlpha(this));
}

void UITipHelpPanel::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    for (int32_t image : m_nImages)
        AddImageKey(key, image);
    // The heights and the total decide how many middle pieces Draw stacks, so they belong in the
    // key with the images.
    key.Add(m_nHeights);
    key.Add(m_nTotalHeight);
}

void UITipHelp::AddPictureKey(ekPictureKey& key) {
    // Draw hides the bubble once its window has gone: that frame must draw.
    if (!KeyedAs(this) || (m_pTarget && m_pManager && m_pManager->IsWindow(m_pTarget) && !m_pTarget->IsVisible())) {
        key.MarkUnknown();
        return;
    }
    key.Add(m_pGraphicx.get());
    key.Add(HasRectangle());
    // The blinking colour counts only when there is a frame; otherwise each blink would change the
    // key of a picture that stays the same.
    if (HasRectangle()) {
        key.Add(m_tHighlight);
        key.Add(m_wHighlight);
    }
    AddDialogKey(key);
}
