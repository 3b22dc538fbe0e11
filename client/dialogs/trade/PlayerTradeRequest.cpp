// The box that shows a trade request: its window and controls, the
// requester's words, and its close request as a refusal.
#include <string>

#include "client/dialogs/trade/PlayerTrade.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The close request of a dialog (Escape going down).
constexpr uint32_t kCloseRequest = 0xFF510001u;

}  // namespace

// Turns the close request into the notice the refuse button itself would give, with code 1 and the
// refuse id, so the listener needs only one refusal path. The request counts as handled even when
// the refuse control isn't there, so the base dialog never acts on it. Other events go to the base
// unchanged.
int UISysModalRequestTradeDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == kCloseRequest) {
        if (wsControl* refuse = GetControl(UISysModalRequestTrade::kRefuseId))
            Notify(1, UISysModalRequestTrade::kRefuseId, refuse);
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

int UISysModalRequestTrade::Create(wsWndMgr* manager, IDlgListener* listener) {
    m_pManager = manager;
    m_pListener = listener;
    return Build();
}

// Can be called again: the old window is destroyed first, so a rebuild leaves no second box
// behind. Returns 0 with both pointers null when there is no manager or a control can't be made.
int UISysModalRequestTrade::Build() {
    Destroy();
    if (!m_pManager)
        return 0;
    const ekRect desk = m_pManager->GetDesktopRect();
    // The offsets are taken from the desktop's size: on a 1024 x 768 desktop the box lands at x
    // 809, y 618. The anchors set below are the right and bottom ones, the same edges these
    // offsets count from.
    m_pWindow = m_pManager->TCreateWindow<UISysModalRequestTradeDlg>(
        "Quantity", 0, desk.right - desk.left - 215, desk.bottom - desk.top - 150, kWidth, kHeight);
    bool ok = m_pWindow != nullptr;
    // Each control is only tried when the one before it succeeded, so the single test of m_pText
    // covers the window and both buttons as well.
    wsButton* accept = ok ? m_pWindow->TCreateControl<wsButton>("acceptPressed", 27, 62, 46, 19, kAcceptId) : nullptr;
    wsButton* refuse = accept ? m_pWindow->TCreateControl<wsButton>("refusePressed", 136, 62, 46, 19, kRefuseId)
                              : nullptr;
    m_pText = refuse ? m_pWindow->TCreateControl<wsLabel>("CueInfo", 26, 22, 50, 12) : nullptr;
    if (!m_pText) {
        Destroy();
        return 0;
    }
    const std::string f = "UIGame\\UISysModalRequsetTrade\\";
    accept->SetImages((f + "confirmNormal.mgff").c_str(), (f + "confirmActive.mgff").c_str(),
                      (f + "confirmPressed.mgff").c_str(), nullptr);
    refuse->SetImages((f + "refuseNormal.mgff").c_str(), (f + "refuseActive.mgff").c_str(),
                      (f + "refusePressed.mgff").c_str(), nullptr);
    m_pText->SetTextColor(0xFF00);
    m_pWindow->SetBackImage((f + "RequestTradeBG.mgff").c_str());
    m_pWindow->SetCaption(10, 10, 127, 96, 0);
    m_pWindow->m_nAnchor = kAnchorRight | kAnchorBottom;
    // The listener is attached only once everything is in place, so a failed build never leaves it
    // tied to a half-made window.
    m_pWindow->m_pListener = m_pListener;
    return 1;
}

// The manager is asked whether the window still exists, since it may have gone without this object
// hearing of it. The label belongs to the window and is not destroyed separately; its pointer is
// just dropped.
void UISysModalRequestTrade::Destroy() {
    if (m_pManager && m_pWindow && m_pManager->IsWindow(m_pWindow))
        m_pManager->TDestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    m_pText = nullptr;
}

void UISysModalRequestTrade::SetRequester(const char* name) {
    if (!m_pText)
        return;
    // The name comes from the server; the text is the table's, not a format.
    const std::string text = std::string(name ? name : "") + GAME_TEXT("STR_REQ_TRADE");
    size_t keep = 0;
    // Cuts the text to kTextBytes without splitting a double-byte character. A byte of 0x81 or
    // more takes the next one with it, and a character that doesn't fit whole ends the loop. With
    // a limit of four, "abc" and a two-byte character keep three bytes. A lead byte at the very
    // end counts as one.
    for (size_t i = 0; i < text.size() && i < size_t(kTextBytes);) {
        const size_t step = (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) ? 2 : 1;
        if (i + step > size_t(kTextBytes))
            break;
        i += step;
        keep = i;
    }
    m_pText->SetName(text.substr(0, keep).c_str());
}
