/*
 * Keeps two shared boxes: a message box with OK and Cancel, and a notice box that lists timed
 * notices. Init creates both, and the calls to show something reach them through the shared
 * pointers, which the destructor clears. m_bButtons tells the two kinds apart throughout. Notices
 * are queued by ShowNotice, counted down and joined into one text by Update, and reported when
 * they expire or are clicked; hiding the notice box empties its queue. Both kinds stretch by
 * repeating the middle image in strips.
 */
#include "ui/dialogs/wsMessageBoxDlg.h"

#include <vector>

#include "include/IWinFont.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kTitle[] = "系统信息";

// Null until Init has made the boxes and again once they are destroyed, so each use tests for
// that.
wsMessageBoxDlg* g_pMessageBox = nullptr;
wsMessageBoxDlg* g_pNoticeBox = nullptr;

// The three images are in the order top, middle, bottom. textY equals the height at which Draw
// starts the middle strips (43 and 16), so the two must be changed together.
struct BoxLook {
    const char* frames[3];
    int textX, textY;
};

const BoxLook kMessageLook = {{"UIGame\\UIMessageBox\\selectcell0.mgff", "UIGame\\UIMessageBox\\selectcell1.mgff",
                               "UIGame\\UIMessageBox\\selectcell2.mgff"},
                              37,
                              43};
const BoxLook kNoticeLook = {{"UIGame\\UIMessageBox\\noselectcell0.mgff",
                              "UIGame\\UIMessageBox\\noselectcell1.mgff",
                              "UIGame\\UIMessageBox\\noselectcell2.mgff"},
                             37,
                             16};

void MoveButtonTo(wsButton* button, int top) {
    const int h = button->Height();
    button->m_tWndRect.top = top;
    button->m_tWndRect.bottom = top + h;
}

void MoveButtonDown(wsButton* button, int dy) {
    button->m_tWndRect.top += dy;
    button->m_tWndRect.bottom += dy;
}

}  // namespace

int wsMessageBoxDlg::Init(wsWndMgr* manager) {
    if (!manager)
        return 0;
    const ekRect& desktop = manager->GetDesktopRect();
    const int x = (desktop.right - desktop.left - kWidth) / 2;
    // The box is made, then given its kind's images and controls; a box that
    // fails is gone and its shared pointer cleared.
    auto make = [&](wsMessageBoxDlg*& box, int height, int buttons) {
        box = manager->TCreateWindow<wsMessageBoxDlg>(kTitle, kWndTopMost, x, kTop, kWidth, height, nullptr);
        if (!box)
            return false;
        // Must come before LoadImages, which chooses the images and controls by it.
        box->m_bButtons = buttons;
        if (!box->LoadImages())
            return false;
        box->m_nAnchor = kAnchorRight | kAnchorHalfWidth;
        return true;
    };
    // The notice box is not tried if the message box fails; if only the notice box fails, the
    // message box stays and the answer is still 0.
    return make(g_pMessageBox, kMessageHeight, 1) && make(g_pNoticeBox, kNoticeHeight, 0) ? 1 : 0;
}

// Any value other than kMessageBox means the notice box.
wsMessageBoxDlg* wsMessageBoxDlg::GetBox(int which) { return which == kMessageBox ? g_pMessageBox : g_pNoticeBox; }

wsMessageBoxDlg::~wsMessageBoxDlg() {
    ReleaseImages();
    m_pOk = m_pCancel = nullptr;
    m_pText = nullptr;
    m_notices.clear();
    if (g_pMessageBox == this)
        g_pMessageBox = nullptr;
    if (g_pNoticeBox == this)
        g_pNoticeBox = nullptr;
}

void wsMessageBoxDlg::ReleaseImages() {
    for (int* id : {&m_nTopImage, &m_nMiddleImage, &m_nBottomImage}) {
        if (m_pImageSource)
            m_pImageSource->ReleaseImage(*id);
        *id = -1;
    }
}

// The object is gone once this returns, so callers must leave at once without using a member.
void wsMessageBoxDlg::Fail() {
    m_pOk = m_pCancel = nullptr;
    m_pText = nullptr;
    if (m_pManager)
        m_pManager->TDestroyWindow(this);  // the destructor clears the shared pointer
}

// On 0 the box has been destroyed, not merely left without images.
int wsMessageBoxDlg::LoadImages() {
    ReleaseImages();
    // The notice box takes its own images and skips the buttons; its text sits higher.
    const BoxLook& look = m_bButtons ? kMessageLook : kNoticeLook;
    int* const ids[] = {&m_nTopImage, &m_nMiddleImage, &m_nBottomImage};
    for (int i = 0; i < 3; ++i) {
        *ids[i] = m_pImageSource ? m_pImageSource->LoadImage(look.frames[i], nullptr) : -1;
        if (*ids[i] <= 0) {
            Fail();
            return 0;
        }
    }
    if (m_bButtons) {
        m_pOk = TCreateControl<wsButton>("MessageBoxOkBt", 39, kButtonsTop, 42, 18, kOkId);
        m_pCancel = TCreateControl<wsButton>("MessageBoxCancelBt", 161, kButtonsTop, 42, 18, kCancelId);
        if (!m_pOk || !m_pCancel) {
            Fail();
            return 0;
        }
        // The first two images are the normal and hover looks, which are the same here; the third
        // is the pressed look, and there is no disabled one.
        m_pOk->SetImages("UIGame\\UIMessageBox\\oknormal.mgff", "UIGame\\UIMessageBox\\oknormal.mgff",
                         "UIGame\\UIMessageBox\\okdown.mgff", nullptr);
        m_pCancel->SetImages("UIGame\\UIMessageBox\\cancelnormal.mgff", "UIGame\\UIMessageBox\\cancelnormal.mgff",
                             "UIGame\\UIMessageBox\\canceldown.mgff", nullptr);
        m_pOk->SetPressOffset(0);
        m_pCancel->SetPressOffset(0);
    }
    m_pText = TCreateControl<wsChatOutput>("", look.textX, look.textY, 168, 32);
    if (!m_pText) {
        Fail();
        return 0;
    }
    m_pText->SetAutoScroll(0);
    return 1;
}

// Keeps the width and takes the height from the wrapped text. The callers have checked that
// m_pText exists.
void wsMessageBoxDlg::FitText() { m_pText->SetSize(m_pText->Width(), m_pText->GetTextHeight()); }

void wsMessageBoxDlg::ShowMessage(const char* text, const char* title) {
    wsMessageBoxDlg* box = g_pMessageBox;
    if (!box || !box->m_pText)
        return;
    box->m_pText->Clear();
    box->SetName(title && *title ? title : kTitle);
    // The last message may have pushed the buttons down; without this return to the starting row
    // the drops would add up from message to message.
    const int buttonsTop = box->m_tWndRect.top + kButtonsTop;
    for (wsButton* b : {box->m_pOk, box->m_pCancel})
        if (b)
            MoveButtonTo(b, buttonsTop);
    box->m_pText->AppendText(text);
    box->FitText();
    // The buttons stay below the text, in whole strips.
    const int drop = (box->m_pText->GetTextHeight() + kStrip - 1) / kStrip * kStrip;
    for (wsButton* b : {box->m_pOk, box->m_pCancel})
        if (b)
            MoveButtonDown(b, drop);
    box->Show(1);
    box->m_pLastFocus = box->m_pOk;
}

int wsMessageBoxDlg::ShowNotice(const char* text, int lifetimeMs, int userValue) {
    wsMessageBoxDlg* box = g_pNoticeBox;
    if (!box)
        return 0;
    box->m_notices.push_back({text ? text : "", lifetimeMs, userValue});
    // The text is not joined here but in the next Update, so several notices queued in a row cost
    // one rebuild.
    box->m_bRebuild = 1;
    box->Show(1);
    return 1;
}

int wsMessageBoxDlg::Show(int flag) {
    const int shown = wsDialogBase::Show(flag);
    // Hiding the notice box drops what is still queued, without a report for it.
    if (!flag && !m_bButtons)
        m_notices.clear();
    return shown;
}

void wsMessageBoxDlg::OnCtrlNotify(int, int ctrlId, wsControl* ctrl) {
    // The box reports its notices without a control.
    if (!ctrl || ctrlId == kOkId || ctrlId == kCancelId)
        Show(0);
}

void wsMessageBoxDlg::Report(int code, int userValue) {
    if (m_pListener)
        m_pListener->OnDlgCommand(this, code, userValue, nullptr);
    else
        OnCtrlNotify(code, userValue, nullptr);
}

void wsMessageBoxDlg::Rebuild() {
    m_bRebuild = 0;
    std::string joined;
    for (size_t i = 0; i < m_notices.size(); ++i) {
        // A line break goes between notices, not after the last one.
        if (i)
            joined += '\n';
        joined += m_notices[i].text;
    }
    if (!m_pText)
        return;
    m_pText->Clear();
    m_pText->AppendText(joined.c_str());
    FitText();
    // Back to the top, so the oldest notice is in view.
    m_pText->SetScrollPos(0);
}

void wsMessageBoxDlg::Update(unsigned ms) {
    if (!m_bButtons && m_bVisible) {
        // A report may hide the box (emptying the list) or queue new
        // notices: the list is looked at afresh after each one.
        for (size_t i = 0; i < m_notices.size();) {
            Notice& n = m_notices[i];
            // A lifetime of 100 with steps of 40 runs 60, 20, -20 and ends on the third step. A
            // notice queued by a report during this loop joins the end of the list and is charged
            // for this step as well.
            n.remainingMs -= int(ms);
            if (n.remainingMs > 0) {
                ++i;
                continue;
            }
            // Copied out before the erase, which leaves n dangling. The index stays put, because
            // the next notice moves into this place.
            const int value = n.userValue;
            m_notices.erase(m_notices.begin() + long(i));
            m_bRebuild = 1;
            Report(kNoticeExpired, value);
        }
        // Done after the loop, so notices that end together cause one rebuild.
        if (m_bRebuild)
            Rebuild();
        if (m_notices.empty())
            Show(0);
    }
    if (m_pText)
        m_pText->Update(ms);
}

void wsMessageBoxDlg::Draw(ekPixelBuffer* surface) {
    if (m_pImageSource && m_pText) {
        // The same rounding as in ShowMessage. A text of no height gets no strips, and the bottom
        // image follows the top directly.
        const int strips = (m_pText->GetTextHeight() + kStrip - 1) / kStrip;
        const int first = m_bButtons ? 43 : 16;
        auto draw = [&](int id, int y) {
            int ox = 0, oy = 0;
            m_pImageSource->GetFrameOffset(id, &ox, &oy);
            m_pImageSource->DrawImage(id, m_tWndRect.left + ox, m_tWndRect.top + y + oy, surface);
        };
        draw(m_nTopImage, 0);
        for (int i = 0; i < strips; ++i)
            draw(m_nMiddleImage, first + kStrip * i);
        draw(m_nBottomImage, first + kStrip * strips);
    }
    // The message box alone has a title line; it is the window name that ShowMessage sets.
    if (m_bButtons && m_pFont) {
        m_pFont->SetTarget(surface);
        m_pFont->SetTransparent(m_nTextMode);
        m_pFont->SetFontSize(14);
        m_pFont->SetTextColor(0xFFE0);
        m_pFont->DrawText(m_tWndRect.left + 22, m_tWndRect.top + 10, m_szName, 0);
        m_pFont->ReleaseTarget();
    }
    // Comes last so that the text and buttons are drawn over the strips.
    wsDialogBase::Draw(surface);
}

int wsMessageBoxDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The message box, and every event other than a left press, take the usual path.
    if (m_bButtons || code != kLButtonDown)
        return wsDialogBase::OnEvent(code, data, modifiers);
    const int x = wsEventX(data), y = wsEventY(data);
    wsControl* under = ControlFromPoint(x, y);
    // A press counts when it hits the bare box or its text, not another control. A left press
    // answers 1 here whether or not it dismissed anything.
    if (wsRect::Contains(x, y, &m_tWndRect) && (!under || under == m_pText))
        DismissNotices();
    return 1;
}

void wsMessageBoxDlg::DismissNotices() {
    if (m_bButtons)
        return;
    // Copied: a report may change the list.
    const std::vector<Notice> ended(m_notices.begin(), m_notices.end());
    for (const Notice& n : ended)
        Report(kNoticeClicked, n.userValue);
    // Hides the box even when a listener took the reports and did nothing. This also clears any
    // notice queued while they ran.
    Show(0);
}
