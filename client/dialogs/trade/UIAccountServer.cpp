/*
 * Lets the player query account points with a password, withdraw them as gold and change that
 * password, on three tab pages of one dialog. A packet opens a page with a service id; the fields
 * or the on-screen keypad fill it, and Confirm sends the answer. The query's password is kept in
 * m_strStoredPassword until the withdrawal that follows has been sent. m_bOpen is set while an
 * opened page awaits its answer: hiding the dialog in that state sends a cancel. Password fields
 * are overwritten when the dialog is hidden.
 */
#include "client/dialogs/trade/UIAccountServer.h"

#include <cstdlib>
#include <string>

#include "base/ekPixel565.h"
#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/data/CPlayerBag.h"
#include "client/data/SPlayerInfo.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kFolder = "UIGame\\UIAccountServer\\";
constexpr int kFieldLength = 17;  // typing stops one short, the keypad's text is cut here
constexpr int kAmountLength = 9;
constexpr uint32_t kFieldColour = 0xFFFF0000u;  // black text on white
constexpr int kSystemChannel = 7;
constexpr int kNoticeMs = 5000;

std::string Image(const char* name) { return std::string(kFolder) + name + ".mgff"; }

void Say(const char* text) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, kSystemChannel);
    wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
}

// Turns a missing edit or a null text into an empty string, so the callers need no test of their
// own.
std::string TextOf(const wsEdit* edit) {
    const char* text = edit ? edit->GetText() : nullptr;
    return text ? text : "";
}

// A password's old bytes are overwritten before the field is emptied.
void WipeField(wsEdit* edit) {
    if (!edit)
        return;
    ekWipeString(edit->m_strText);
    edit->SetText("");
}

// Accepts null because Build calls it before it checks whether the controls were made.
void SetUpField(wsEdit* edit, int maxLength, int password) {
    if (!edit)
        return;
    edit->SetMaxLength(maxLength);
    edit->SetTextRect(6, 2, 110, 12);
    edit->SetDigitsOnly(1);
    edit->SetPassword(password);
    edit->m_dwTextColor = kFieldColour;
}

}  // namespace

UIAccountServer::UIAccountServer() = default;

UIAccountServer::~UIAccountServer() {
    // The fields still stand: the base deletes them after this.
    ForgetPasswords();
    ForgetStoredPassword();
}

// Keeps a shared reference to the client and a plain pointer to the bag. If Build fails, the
// reference is given up again, and Send then sends nothing.
int UIAccountServer::Init(CKelGameClient* client, CPlayerBag* bag) {
    m_pBag = bag;
    m_Client = ekRef<CKelGameClient>::Share(client);
    if (!Build()) {
        ekReport(kLevelError, "%s", "账号服务对话框创建失败");
        m_Client.reset();
        return 0;
    }
    return 1;
}

// Makes the controls once, with m_pPages as the sign that they exist; a later call only sets the
// background, caption and first page again.
int UIAccountServer::Build() {
    if (!m_pPages) {
        wsButton* ok = nullptr;
        wsButton* close = nullptr;
        wsButton* exit = nullptr;
        wsPicture* pages[3] = {};
        const ControlRow rows[] = {
            ControlRowOf<wsButton>("ok", {237, 37, 62, 40}, kOkId, nullptr, 0, &ok),
            ControlRowOf<wsButton>("close", {288, 6, 19, 19}, kCloseId, nullptr, 0, &close),
            ControlRowOf<wsButton>("exit", {237, 80, 62, 29}, kExitId, nullptr, 0, &exit),
            ControlRowOf<wsPicture>("pimage", {14, 35, 216, 122}, -1, nullptr, 0, &pages[0]),
            ControlRowOf<wsPicture>("mimage", {14, 35, 216, 122}, -1, nullptr, 0, &pages[1]),
            ControlRowOf<wsPicture>("simage", {14, 35, 216, 122}, -1, nullptr, 0, &pages[2]),
            ControlRowOf<wsEdit>("ipwd", {27, 66, 125, 16}, kPasswordId, nullptr, 0, &m_pPassword),
            ControlRowOf<wsEdit>("pmoney", {27, 87, 125, 16}, kAmountId, nullptr, 0, &m_pAmount),
            ControlRowOf<wsEdit>("opwd", {27, 62, 125, 16}, kOldId, nullptr, 0, &m_pOld),
            ControlRowOf<wsEdit>("npwd", {27, 97, 125, 16}, kNewId, nullptr, 0, &m_pNew),
            ControlRowOf<wsEdit>("rpwd", {27, 132, 125, 16}, kRepeatId, nullptr, 0, &m_pRepeat),
            ControlRowOf<wsLabel>("mlabel", {122, 131, 76, 12}, -1, nullptr, 0, &m_pPoints),
        };
        // The result is tested only after the keypad is made, so each control pointer used before
        // that is checked for null.
        const bool made = BuildControls(this, rows);
        if (ok)
            ok->SetImages(Image("按扭确定(normal)").c_str(), Image("按扭确定(pass)").c_str(),
                          Image("按扭确定(down)").c_str(), nullptr);
        if (close)
            close->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                             "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
        if (exit)
            exit->SetImages(Image("按扭退出(normal)").c_str(), Image("按扭退出(pass)").c_str(),
                            Image("按扭退出(down)").c_str(), nullptr);
        const char* pictures[3] = {"帐户服务bg", "提取金额(bg)", "设置密码(bg)"};
        for (int i = 0; i < 3; ++i)
            if (pages[i])
                pages[i]->SetImage(Image(pictures[i]).c_str());
        for (wsEdit* field : {m_pPassword, m_pOld, m_pNew, m_pRepeat})
            SetUpField(field, kFieldLength, 1);
        // Nine digits at most keep atoi in Confirm within int32_t: 999999999 is below 2147483647.
        SetUpField(m_pAmount, kAmountLength, 0);
        if (m_pPoints) {
            m_pPoints->SetTextColor(ekRgb888To565(0x00FFFF));
            m_pPoints->SetAlign(4);
        }
        const int keypad = m_Keypad.Create(this, 18, 168);
        if (!made || !keypad) {
            ekReport(kLevelError, "%s", "控件创建失败");
            return 0;
        }
        // Has no size: the page is changed by SelectTab from code, not by clicking a tab.
        m_pPages = TCreateControl<wsTabCtrl>("stab", 0, 0, 0, 0, -1);
        if (!m_pPages || !m_pPages->CreateTabs(3)) {
            ekReport(kLevelError, "%s", "服务Tab页创建失败");
            return 0;
        }
        m_pPages->SetLayout(2, 0);
        m_pPages->LayoutTabs(0, 0, 0, 0);
        // One row per page, in the order of the page constants, since the row index is passed as
        // the page number. Nulls pad the rows to four.
        wsControl* const members[3][4] = {{pages[0], m_pPassword, nullptr, nullptr},
                                          {pages[1], m_pAmount, m_pPoints, nullptr},
                                          {pages[2], m_pOld, m_pNew, m_pRepeat}};
        for (int page = 0; page < 3; ++page)
            for (wsControl* ctrl : members[page])
                if (ctrl)
                    m_pPages->AddPageControl(page, ctrl);
    }
    SetBackImage(Image("交易系统(bg)WITHTEXT").c_str());
    SetCaption(0, 0, 287, 28, 0);
    m_pPages->SelectTab(kQueryPage);
    return 1;
}

// Sends nothing: with m_bOpen cleared, hiding the dialog later gives no cancel either.
void UIAccountServer::ClearInput() {
    m_nPasswordIndex = 0;
    m_nPoints = 0;
    m_nServiceId = 0;
    m_bOpen = 0;
    ForgetStoredPassword();
}

// Gives -1 before Build has made the tabs, which the switches on it send to their default.
int UIAccountServer::GetPage() const { return m_pPages ? m_pPages->GetCurSel() : -1; }

// The keypad writes to this field, chosen by page and, for the three password fields, by
// m_nPasswordIndex rather than by focus.
wsEdit* UIAccountServer::GetInputEdit() const {
    switch (GetPage()) {
    case kQueryPage: return m_pPassword;
    case kWithdrawPage: return m_pAmount;
    case kSetPage:
        switch (m_nPasswordIndex) {
        case 0: return m_pOld;
        case 1: return m_pNew;
        case 2: return m_pRepeat;
        default: return nullptr;
        }
    default: return nullptr;
    }
}

// Shows one page for a new request. A previous one still open is cancelled first, because the
// cancel takes its page and service id from the state overwritten below.
void UIAccountServer::OpenPage(int page, uint32_t serviceId) {
    if (!m_pPages)
        return;
    if (m_bOpen)
        CancelOpenRequest();
    m_bOpen = 1;
    m_nServiceId = serviceId;
    m_pPages->SelectTab(page);
    wsEdit* focus = nullptr;
    if (page == kQueryPage) {
        WipeField(m_pPassword);
        focus = m_pPassword;
    } else if (page == kSetPage) {
        m_nPasswordIndex = 0;
        WipeField(m_pOld);
        WipeField(m_pNew);
        WipeField(m_pRepeat);
        focus = m_pOld;
    } else {
        // The amount is only emptied, not overwritten like a password. The label shows m_nPoints,
        // which OnQueryPointsResult sets before opening this page.
        if (m_pAmount)
            m_pAmount->SetText("");
        if (m_pPoints)
            m_pPoints->SetName(std::to_string(m_nPoints).c_str());
        focus = m_pAmount;
    }
    // Done at each opening, so the digits need not sit where they were last time.
    m_Keypad.Shuffle();
    if (m_pManager)
        m_pManager->ShowWindow(this, 1);
    else
        Show(1);
    SetFocusCtrl(focus);
}

// Handles the packet that opens the point query, whatever its name says. The service id is at
// offset 4; a record of fewer than 8 bytes is reported and changes nothing.
void UIAccountServer::OnRefresh(const uint8_t* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0;
    if (!r.Seek(4) || !r.U32(&id)) {
        PacketReader::ReportShort("UIAccountServer::OnRefresh", PacketType::KELGP_G_TYPE_OPENQUERYPOINTS, length);
        return;
    }
    OpenPage(kQueryPage, id);
}

// The same for the packet that opens the password change.
void UIAccountServer::OnAccountInfo(const uint8_t* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0;
    if (!r.Seek(4) || !r.U32(&id)) {
        PacketReader::ReportShort("UIAccountServer::OnAccountInfo", PacketType::KELGP_G_TYPE_OPENSETPASSWORD, length);
        return;
    }
    OpenPage(kSetPage, id);
}

// Reads the service id at offset 4, the points at 12 and the result at 16, so at least 17 bytes
// are needed; bytes 8 to 11 are passed over. Result 0 leads on to the withdrawal page and keeps
// the stored password for it.
void UIAccountServer::OnQueryPointsResult(const uint8_t* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0;
    int32_t points = 0;
    uint8_t result = 0;
    if (!r.Seek(4) || !r.U32(&id) || !r.Seek(12) || !r.I32(&points) || !r.U8(&result)) {
        PacketReader::ReportShort("UIAccountServer::OnQueryPointsResult", PacketType::KELGP_G_TYPE_QUERYPOINTSRESULT,
                                  length);
        return;
    }
    switch (result) {
    case 0:
        m_nPoints = points;
        OpenPage(kWithdrawPage, id);
        return;
    case 1: Say(GAME_TEXT("STR_PWD_ERR")); break;
    case 2: Say(GAME_TEXT("STR_SYS_ERR")); break;
    default: ekReport(kLevelError, "SKelGPQueryPointsResultG::m_btResult 数据包出现错误数值 %d", int(result)); break;
    }
    // Without a withdrawal to come, the password is of no further use.
    ForgetStoredPassword();
}

// The amount is at offset 4 and the result at 8. The gold grows by the amount the record reports,
// not by what was typed.
void UIAccountServer::OnGetMoneyResult(const uint8_t* record, size_t length) {
    PacketReader r(record, length);
    int32_t amount = 0;
    uint8_t result = 0;
    if (!r.Seek(4) || !r.I32(&amount) || !r.U8(&result)) {
        PacketReader::ReportShort("UIAccountServer::OnGetMoneyResult", PacketType::KELGP_G_TYPE_GETMONEYRESULT, length);
        return;
    }
    switch (result) {
    case 0:
        Say(GAME_TEXT("STR_GETMONEY_OK"));
        if (m_pBag) {
            // Adding as unsigned makes an overflow wrap instead of being undefined, as signed
            // overflow would be.
            m_pBag->SetGold(int32_t(uint32_t(m_pBag->GetGold()) + uint32_t(amount)));
            m_pBag->NotifyGoldChanged();
        }
        break;
    case 1: Say(GAME_TEXT("STR_PWD_ERR")); break;
    case 2: Say(GAME_TEXT("STR_SYS_ERR")); break;
    case 3: Say(GAME_TEXT("STR_GETMONEY_OVER")); break;
    default: break;
    }
}

// On success m_bProtected becomes 1 only for a second byte of exactly 1. Results other than 0 and
// 1 pass without a message.
void UIAccountServer::OnSetPasswordResult(const uint8_t* record, size_t length) {
    PacketReader r(record, length);
    uint8_t result = 0;
    uint8_t set = 0;
    if (!r.Seek(4) || !r.U8(&result) || !r.U8(&set)) {
        PacketReader::ReportShort("UIAccountServer::OnSetPasswordResult", PacketType::KELGP_G_TYPE_SETPASSWORDRESULT,
                                  length);
        return;
    }
    if (result == 0) {
        Say(GAME_TEXT("STR_SETPWD_OK"));
        if (m_pInfo)
            m_pInfo->m_bProtected = set == 1 ? 1 : 0;
    } else if (result == 1) {
        Say(GAME_TEXT("STR_OLDPWD_ERR"));
    }
}

void UIAccountServer::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // Digit keys have consecutive ids, so the distance from the first is the digit: first + 7
    // appends 7.
    const int first = NumericSoftKeyboard::kFirstDigitId;
    if (ctrlId >= first && ctrlId < first + NumericSoftKeyboard::kDigits) {
        AppendDigit(ctrlId - first);
        return;
    }
    constexpr int kEnter = 2;
    constexpr int kFocusGained = 0x1001;
    switch (ctrlId) {
    case NumericSoftKeyboard::kConfirmId: Advance(); break;
    case NumericSoftKeyboard::kDeleteId: DeleteLastChar(); break;
    case kOkId: Confirm(); break;
    case kExitId:
    case kCloseId: Hide(); break;
    case kOldId:
    case kNewId:
    case kRepeatId:
        if (code == kFocusGained) {
            // Needs kOldId, kNewId and kRepeatId to be consecutive: they give 0, 1 and 2.
            m_nPasswordIndex = ctrlId - kOldId;
        } else if (code == kEnter) {
            // Runs before the focus moves. The other way round, gaining focus could set the index
            // to 1 and Advance would raise it to 2, skipping the new password.
            Advance();
            if (ctrlId == kOldId)
                SetFocusCtrl(m_pNew);
            else if (ctrlId == kNewId)
                SetFocusCtrl(m_pRepeat);
        }
        break;
    case kPasswordId:
    case kAmountId:
        if (code == kEnter)
            Advance();
        break;
    default: break;
    }
}

void UIAccountServer::AppendDigit(int digit) {
    wsEdit* edit = GetInputEdit();
    if (!edit)
        return;
    std::string text = TextOf(edit);
    text += char('0' + digit);
    edit->SetText(text.c_str());
    ekWipeString(text);
}

void UIAccountServer::DeleteLastChar() {
    wsEdit* edit = GetInputEdit();
    if (!edit)
        return;
    std::string text = TextOf(edit);
    // With one character or none, nothing remains to write back, so the field is wiped.
    if (text.size() < 2) {
        WipeField(edit);
    } else {
        text.pop_back();
        edit->SetText(text.c_str());
    }
    ekWipeString(text);
}

// On the password page the first two calls only move to the next field, 0 to 1 to 2; the third
// confirms. The other pages confirm at once.
void UIAccountServer::Advance() {
    if (GetPage() == kSetPage && m_nPasswordIndex != 2)
        ++m_nPasswordIndex;
    else
        Confirm();
}

// Answers for the current page. m_bOpen is cleared before each Hide, because OnShow would take a
// set flag as an unanswered request and send a cancel after the real answer.
void UIAccountServer::Confirm() {
    switch (GetPage()) {
    case kQueryPage: {
        std::string password = TextOf(m_pPassword);
        SendQueryPoints(password.c_str());
        ForgetStoredPassword();
        // Kept for SendGetMoney, as the withdrawal page has no password field.
        m_strStoredPassword = password;
        ekWipeString(password);
        m_bOpen = 0;
        Hide();
        break;
    }
    case kWithdrawPage: {
        const std::string text = TextOf(m_pAmount);
        const int32_t amount = int32_t(std::atoi(text.c_str()));
        // With 500 points, 600 is refused here, 200 is sent, and an empty field or 0 asks for an
        // amount. Without points, any input ends here. A refusal leaves the page open, so closing
        // it still cancels.
        if (amount > m_nPoints || m_nPoints <= 0) {
            Say(GAME_TEXT("STR_NO_MONEY_TIP2"));
        } else if (!text.empty() && amount > 0) {
            SendGetMoney(amount);
            m_bOpen = 0;
            Hide();
        } else {
            Say(GAME_TEXT("STR_INPUT_MONEY"));
        }
        break;
    }
    case kSetPage: {
        std::string fresh = TextOf(m_pNew);
        std::string repeat = TextOf(m_pRepeat);
        // A mismatch keeps the dialog and its fields as they are for correction.
        if (fresh != repeat) {
            Say(GAME_TEXT("STR_NEWPWD_NOMATCH"));
        } else {
            std::string old = TextOf(m_pOld);
            SendSetPassword(old.c_str(), fresh.c_str());
            ekWipeString(old);
            m_bOpen = 0;
            Hide();
        }
        ekWipeString(fresh);
        ekWipeString(repeat);
        break;
    }
    default: break;
    }
}

void UIAccountServer::Hide() {
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    else
        Show(0);
}

void UIAccountServer::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (shown) {
        if (m_pTalk)
            m_pTalk->RegisterTalkDialog(this);
        return;
    }
    m_Keypad.shown = 0;
    // Still set means the dialog was hidden without an answer, so a cancel goes out for the page
    // still selected.
    if (m_bOpen) {
        CancelOpenRequest();
        m_bOpen = 0;
    }
    ForgetPasswords();
}

// Leaves m_bOpen to the caller and only picks the cancel that fits the current page.
void UIAccountServer::CancelOpenRequest() {
    switch (GetPage()) {
    case kQueryPage: SendQueryPointsCancel(); break;
    case kWithdrawPage:
        SendGetMoneyCancel();
        // Only now, since the cancel record itself carries the stored password.
        ForgetStoredPassword();
        break;
    case kSetPage: SendSetPasswordCancel(); break;
    default: break;
    }
}

// Leaves m_strStoredPassword alone: hiding the dialog after a query runs this, and the withdrawal
// still needs it.
void UIAccountServer::ForgetPasswords() {
    WipeField(m_pPassword);
    WipeField(m_pOld);
    WipeField(m_pNew);
    WipeField(m_pRepeat);
}

void UIAccountServer::ForgetStoredPassword() { ekWipeString(m_strStoredPassword); }

void UIAccountServer::Send(uint16_t type, unsigned char* record, size_t length) {
    if (m_Client)
        m_Client->SendPacket(record, type, int(length));
    // Records can carry passwords, so the buffer is overwritten even if there is no client;
    // callers can't use its contents afterwards.
    ekWipeMemory(record, length);
}

// Puts the service id at offset 4, the password in a field of fixed width, then a closing byte: 0
// for a query, 1 for a cancel.
void UIAccountServer::SendQueryPoints(const char* password) {
    unsigned char record[kQueryLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U32(m_nServiceId);
    w.Text(password, kPasswordField);
    w.U8(0);
    Send(PacketType::KELGP_C_TYPE_QUERYPOINTS, record, sizeof record);
}

void UIAccountServer::SendQueryPointsCancel() {
    unsigned char record[kQueryLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U32(m_nServiceId);
    w.Zeros(kPasswordField);
    w.U8(1);
    Send(PacketType::KELGP_C_TYPE_QUERYPOINTS, record, sizeof record);
}

void UIAccountServer::SendGetMoney(int32_t amount) {
    unsigned char record[kGetMoneyLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U32(m_nServiceId);
    w.I32(amount);
    w.Text(m_strStoredPassword.c_str(), kPasswordField);
    w.U8(0);
    Send(PacketType::KELGP_C_TYPE_GETMONEY, record, sizeof record);
    // Each withdrawal needs a new query: the password is done with.
    ForgetStoredPassword();
}

void UIAccountServer::SendGetMoneyCancel() {
    unsigned char record[kGetMoneyLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U32(m_nServiceId);
    // A cancel asks for nothing: amount 0 and closing byte 1.
    w.I32(0);
    w.Text(m_strStoredPassword.c_str(), kPasswordField);
    w.U8(1);
    Send(PacketType::KELGP_C_TYPE_GETMONEY, record, sizeof record);
}

void UIAccountServer::SendSetPassword(const char* oldPassword, const char* newPassword) {
    unsigned char record[kSetPasswordLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U32(m_nServiceId);
    // In this record the cancel byte comes before the passwords, at offset 8, not at the end.
    w.U8(0);
    w.Text(oldPassword, kPasswordField);
    w.Text(newPassword, kPasswordField);
    Send(PacketType::KELGP_C_TYPE_SETPASSWORD, record, sizeof record);
}

void UIAccountServer::SendSetPasswordCancel() {
    unsigned char record[kSetPasswordLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U32(m_nServiceId);
    w.U8(1);
    Send(PacketType::KELGP_C_TYPE_SETPASSWORD, record, sizeof record);
}
