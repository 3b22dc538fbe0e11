/*
 * Shows an NPC's name and words in one window and turns the player's choice into an answer packet.
 * Create stores the client and the manager and then calls Build; SetNpcName and SetText fill the
 * window, and OnCommand sends the answer and hides it. An answer only hides the window, so the
 * same controls serve the next page until Destroy drops them. Escape reaches the window's listener
 * as a click of the close button.
 */
#include "client/dialogs/trade/UISysModalNPCDialog.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

int UISysModalNPCDialogWnd::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code != wsKeyDown(kScanEscape))
        return 0;
    // Code 1 with the close id is what OnCommand accepts as closing. The key counts as handled
    // even without a button or a listener.
    if (wsControl* close = GetControl(UISysModalNPCDialog::kCloseId))
        if (m_pListener)
            m_pListener->OnDlgCommand(this, 1, UISysModalNPCDialog::kCloseId, close);
    return 1;
}

int UISysModalNPCDialog::Create(CKelGameClient* client, wsWndMgr* manager, IDlgListener* listener) {
    if (!client)
        return 0;
    m_pClient = client;
    m_pManager = manager;
    if (!Build())
        return 0;
    // The listener belongs to the window, so it can be set only after Build has made one.
    m_pWindow->m_pListener = listener;
    return 1;
}

int UISysModalNPCDialog::Build() {
    if (!m_pManager)
        return 0;
    const ekRect& desk = m_pManager->GetDesktopRect();
    // Centres the placing rectangle: on a 1024 by 768 desktop x is 355 and y is 279.
    const int x = (desk.right - desk.left - kWidth) / 2, y = (desk.bottom - desk.top - kHeight) / 2;
    m_pWindow = m_pManager->TCreateWindow<UISysModalNPCDialogWnd>("NPCDialogDlg", 0, x, y, kWidth, kHeight);
    if (!m_pWindow) {
        Destroy();
        return 0;
    }
    m_pWindow->m_nAnchor = 15;
    m_pWindow->SetBackImage("UIGame\\UISysModalNPCDialog\\background.mgff");
    // The background reaches below the placing rectangle: so does the caption.
    m_pWindow->SetCaption(0, 0, kWidth, 416, 0);
    // Each control is made only if the one before it exists, so the single test of the text output
    // below covers all four.
    m_pClose = m_pWindow->TCreateControl<wsButton>("CloseButton", 398, 10, 19, 19, kCloseId);
    if (m_pClose) {
        m_pClose->SetImages("UIGame\\UISysModalNPCDialog\\NormalCloseBtn.mgff",
                            "UIGame\\UISysModalNPCDialog\\ActiveCloseBtn.mgff",
                            "UIGame\\UISysModalNPCDialog\\PressedCloseBtn.mgff", nullptr);
        m_pClose->SetPressOffset(0);
        m_pNameLabel = m_pWindow->TCreateControl<wsLabel>("NPCNameLabel", 49, 13, 206, 12);
    }
    if (m_pNameLabel) {
        m_pNameLabel->SetTextColor(0xFFE0);
        m_pNameLabel->m_nTextSize = 14;
        m_pScroll = m_pWindow->TCreateControl<wsScrollBar>("NPCDialogScroll", 397, 36, 15, 170, kScrollId);
    }
    if (m_pScroll)
        m_pTextOutput = m_pWindow->TCreateControl<wsChatOutput>("OnlyReadText", 30, 42, 350, 158, kLineId);
    if (!m_pTextOutput) {
        Destroy();
        return 0;
    }
    m_pTextOutput->SetAutoScroll(0);
    m_pTextOutput->SetLineGap(6);
    m_pScroll->SetTarget(m_pTextOutput);
    // A name given before the window existed was only stored; it reaches the label here.
    if (!m_strNpcName.empty())
        m_pNameLabel->SetName(m_strNpcName.c_str());
    return 1;
}

void UISysModalNPCDialog::Destroy() {
    m_pTextOutput = nullptr;
    m_pScroll = nullptr;
    m_pNameLabel = nullptr;
    m_pClose = nullptr;
    m_strNpcName.clear();
    // The member is cleared before the window goes, so a call that comes back here meanwhile finds
    // no window.
    wsDialogBase* window = m_pWindow;
    m_pWindow = nullptr;
    DestroyHeldWindow(m_pManager, window);
    m_pClient = nullptr;
}

bool UISysModalNPCDialog::IsShown() const {
    // The manager is asked whether the window still exists before the pointer itself is used.
    return m_pWindow && m_pManager && m_pManager->IsWindow(m_pWindow) && m_pWindow->IsVisible();
}

void UISysModalNPCDialog::OnCommand(int code, int ctrlId) {
    if (!m_pWindow || code != 1)
        return;
    // Adding 1 keeps a pick of the first link (0, sent as 1) apart from closing. The window is
    // hidden even when the sending fails.
    if (ctrlId == kCloseId)
        SendAnswer(0);
    else if (ctrlId == kLineId && m_pTextOutput)
        SendAnswer(uint32_t(m_pTextOutput->GetClickedLink() + 1));
    else
        return;
    if (m_pManager)
        m_pManager->ShowWindow(m_pWindow, 0);
}

void UISysModalNPCDialog::SetNpcName(const char* name) {
    m_strNpcName = name ? name : "";
    if (m_pNameLabel)
        m_pNameLabel->SetName(m_strNpcName.c_str());
}

void UISysModalNPCDialog::SetText(const std::string& text) {
    if (!m_pTextOutput)
        return;
    // AppendText adds to what is there, so the old page must go first; the scroll reset then shows
    // the new page from its top.
    m_pTextOutput->Clear();
    m_pTextOutput->AppendText(text.c_str());
    m_pTextOutput->SetScrollPos(0);
}

int UISysModalNPCDialog::SendAnswer(uint32_t line) {
    if (!m_pClient)
        return 0;
    // Two 32-bit values fill the record exactly. If Finish gives 0, nothing is sent and the result
    // is 0.
    unsigned char record[kAnswerLength];
    PacketWriter out(record, sizeof record);
    out.U32(0);
    out.U32(line);
    const int length = out.Finish();
    return length ? m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_ANSWER, length) : 0;
}
