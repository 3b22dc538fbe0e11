// The chat dialog of one conversation, the partner's remark window, the
// face picker and the chat list "MessageTip".
#include <cstdio>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/MultiImageCtrl.h"
#include "client/messenger/MessengerControls.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Builds one row; its own line in the log when it cannot be made.
bool Make(wsDialogBase* dialog, const ControlRow& row, const char* failed) {
    // One row per call, so a failure can be logged for the control that caused it.
    if (BuildControls(dialog, &row, 1))
        return true;
    // The text goes through "%s", so a percent sign in it is not read as a format.
    ekReport(kLevelWarning, "%s", failed);
    return false;
}

// Makes the path of one head picture. Sex 1 takes the men's folder and any other value the
// women's; the index has at least two digits. Sex 1, index 7 and "normal" give
// UIGame\UIHeadImage\menheadimage\07(normal).mgff.
std::string HeadPath(int sex, int index, const char* state) {
    char path[128];
    std::snprintf(path, sizeof path, "UIGame\\UIHeadImage\\%s\\%02d(%s).mgff", sex == 1 ? "menheadimage" : "womenheadimage",
                  index, state);
    return path;
}

void ShowHead(wsButton* button, int sex, int index) {
    // HeadPath would take an unknown sex for a woman's, so such a value is stopped here and the
    // button keeps its earlier picture.
    if (!button || (sex != 0 && sex != 1))
        return;
    button->SetImages(HeadPath(sex, index, "normal").c_str(), HeadPath(sex, index, "pass").c_str(),
                      HeadPath(sex, index, "down").c_str(), nullptr);
}

void ShowProfession(wsPicture* icon, int profession) {
    if (!icon)
        return;
    const char* name = GetProfessionName(profession);
    const std::string path = std::string("UIGame\\UIProfessionIcon\\") + (name ? name : "") + ".mgff";
    icon->SetImage(path.c_str());
    // A profession without a name gets an empty tip, so the tip of the one shown before does not
    // stay.
    icon->SetTipText(name ? name : "");
}

}  // namespace

// The remark window belongs to the manager and is not a control of this dialog, so it has to be
// destroyed separately. IsWindow is asked first, because the manager may have removed it already
// and the pointer would then be stale.
UIQChatDialog::~UIQChatDialog() {
    if (m_pRemark && m_pManager && m_pManager->IsWindow(m_pRemark))
        m_pManager->TDestroyWindow(m_pRemark);
}

int UIQChatDialog::Build() {
    SetBackImage("UIGame\\UIQQ\\ChatDialogBG.mgff");
    SetCaption(0, 0, 288, 28, 0);
    const std::string q = "UIGame\\UIQQ\\";
    wsButton *min = nullptr, *close = nullptr, *face = nullptr, *send = nullptr, *save = nullptr, *cancel = nullptr,
             *sms = nullptr, *friendRemark = nullptr, *playerRemark = nullptr;
    wsPicture *friendBg = nullptr, *playerBg = nullptr;
    // Pairs each control with the line for the log when it cannot be made. The pointers are filled
    // as the rows are built.
    const struct {
        ControlRow row;
        const char* failed;
    } rows[] = {
        {ControlRowOf<QQTextLabel>("Title", {20, 11, 280, 11}, -1, nullptr, 0, &m_pTitle), "Create m_pTitleUserName Failed!"},
        {ControlRowOf<wsButton>("MinButton", {291, 6, 19, 19}, kMinId, "UIGame\\UIQQ\\Min", kLayoutStateStem, &min),
         "Create m_pCloseButton Failed!"},
        {ControlRowOf<wsButton>("CloseButton", {314, 6, 19, 19}, kCloseId, "UIGame\\UIQQ\\Close", kLayoutStateStem,
                                &close),
         "Create m_pCloseButton Failed!"},
        {ControlRowOf<wsChatOutput>("ChatLog", {17, 46, 217, 155}, kLogId, nullptr, 0, &m_pLog),
         "Create m_pChatLogEdit Failed!"},
        {ControlRowOf<wsScrollBar>("ChatLogScroll", {237, 38, 15, 173}, -1, nullptr, 0, &m_pLogScroll),
         "Create m_pChatLogEditScroll Failed!"},
        {ControlRowOf<wsButton>("FaceButton", {17, 216, 17, 17}, kFaceId, "UIGame\\UIQQ\\FaceButton",
                                kLayoutStateStem, &face),
         "Create FaceButton Failed!"},
        {ControlRowOf<wsCheckBox>("PopNewMsg", {62, 216, 18, 18}, kPopId, nullptr, 0, &m_pPopNewMsg),
         "Create PopNewMsg Check Button Failed!"},
        {ControlRowOf<wsButton>("SendMsg", {22, 319, 46, 19}, kSendId, "UIGame\\UIQQ\\Send", kLayoutStateStem, &send),
         "Create m_pSendButton Failed!"},
        {ControlRowOf<wsButton>("SaveMsg", {185, 215, 46, 19}, kSaveId, "UIGame\\UIQQ\\SaveMsg", kLayoutStateStem,
                                &save),
         "Create m_pSaveMsgButton Failed!"},
        {ControlRowOf<wsButton>("Cancel", {197, 319, 46, 19}, kCancelId, nullptr, 0, &cancel),
         "Create m_pSendButton Failed!"},
        {ControlRowOf<wsButton>("IsSMS", {73, 319, 46, 19}, kSmsId, "UIGame\\UIQQ\\SMS", kLayoutStateStem, &sms),
         "Create m_pSendButton Failed!"},
        {ControlRowOf<wsButton>("m_pFriendHeadBtn", {266, 53, 57, 57}, kFriendHeadId, nullptr, 0, &m_pFriendHead),
         "QQ::UIQChatDialog::InitCtrl m_pFriendHeadBtn Falied!"},
        {ControlRowOf<wsPicture>("m_pFriendHeadBG", {260, 46, 69, 71}, -1, nullptr, 0, &friendBg),
         "QQ::UIQChatDialog::InitCtrl m_pFriendHeadBG Falied!"},
        {ControlRowOf<wsLabel>("m_pFriendLev", {301, 53, 11, 8}, -1, nullptr, 0, &m_pFriendLevel),
         "QQ::UIQChatDialog::InitCtrl m_pFriendLev Falied!"},
        {ControlRowOf<wsPicture>("m_pFriendProfession", {302, 92, 20, 20}, -1, nullptr, 0, &m_pFriendProfession),
         "QQ::UIQChatDialog::InitCtrl m_pFriendProfession Falied!"},
        {ControlRowOf<wsButton>("m_pFriendRemarkBtn", {260, 117, 67, 19}, kFriendRemarkId, "UIGame\\UIQQ\\Remark",
                                kLayoutStateStem | kLayoutDisabledImage, &friendRemark),
         "QQ::UIQChatDialog::InitCtrl m_pFriendRemarkBtn Falied!"},
        {ControlRowOf<wsButton>("PlayerHeadButton", {266, 231, 57, 57}, kPlayerHeadId, nullptr, 0, &m_pPlayerHead),
         "QQ::UIQChatDialog::InitCtrl m_pPlayerHeadBtn Falied!"},
        {ControlRowOf<wsPicture>("PlayerHeadBg", {260, 224, 69, 71}, -1, nullptr, 0, &playerBg),
         "QQ::UIQChatDialog::InitCtrl m_pPlayerHeadBG Falied!"},
        {ControlRowOf<wsLabel>("PlayLeave", {301, 231, 11, 8}, -1, nullptr, 0, &m_pPlayerLevel),
         "QQ::UIQChatDialog::InitCtrl m_pPlayerLev Falied!"},
        {ControlRowOf<wsPicture>("PlayPro", {302, 270, 20, 20}, -1, nullptr, 0, &m_pPlayerProfession),
         "QQ::UIQChatDialog::InitCtrl m_pPlayerProfession Falied!"},
        {ControlRowOf<wsButton>("PlayRemarkBtn", {260, 296, 67, 19}, kPlayerRemarkId, "UIGame\\UIQQ\\Remark",
                                kLayoutStateStem | kLayoutDisabledImage, &playerRemark),
         "QQ::UIQChatDialog::InitCtrl m_pPlayerRemarkBtn Falied!"},
        {ControlRowOf<wsMultiEdit>("InputChat", {17, 240, 228, 67}, kInputId, nullptr, 0, &m_pInput),
         "Create m_pInputMsgEdit Failed!"},
        {ControlRowOf<MultiImageCtrl>("StartVoice", {39, 217, 20, 18}, kVoiceId, nullptr, 0, &m_pVoice),
         "Create StartVoice Failed!"},
    };
    // Stops at the first control that fails. The code after the loop uses the pointers without a
    // test and relies on this.
    for (const auto& r : rows)
        if (!Make(this, r.row, r.failed))
            return 0;
    min->SetTipText(GAME_TEXT("STR_Q_CHAT_MIN_TIP"));
    close->SetTipText(GAME_TEXT("STR_Q_CHAT_CLOSE_TIP"));
    m_pLogScroll->SetTarget(m_pLog);
    // The two states must exist before they get their pictures. State 0 is unchecked and 1
    // checked, the same numbers that Bind sets from the contact's popUp.
    m_pPopNewMsg->CreateStates(2);
    m_pPopNewMsg->SetStateImages(0, "UIGame\\UIQQ\\Unchecked.mgff",
                                 "UIGame\\UIUpdataCheck\\checkbox-未选中-自动弹出对话.mgff");
    m_pPopNewMsg->SetStateImages(1, "UIGame\\UIUpdataCheck\\checkbox-选中-自动弹出对话.mgff", nullptr);
    send->SetTipText(GAME_TEXT("STR_Q_CHAT_SEND_TIP"));
    save->SetTipText(GAME_TEXT("STR_Q_CHAT_SAVE_TIP"));
    cancel->SetImages((q + "CancelNormal.mgff").c_str(), (q + "CancelActive.mgff").c_str(), nullptr, nullptr);
    cancel->SetTipText(GAME_TEXT("STR_Q_CHAT_CLOSE_TIP2"));
    sms->SetTipText(GAME_TEXT("STR_Q_CHAT_SEND_SMS_TIP"));
    m_pFriendHead->SetTipText(GAME_TEXT("STR_Q_CHAT_OPEN_PROP_TIP"));
    m_pPlayerHead->SetTipText(GAME_TEXT("STR_Q_CHAT_OPEN_PROP_TIP"));
    friendBg->SetImage((q + "HeadBorder.mgff").c_str());
    playerBg->SetImage((q + "HeadBorder.mgff").c_str());
    // Start values only; RefreshInfo puts in the levels once a contact is bound.
    m_pFriendLevel->SetName("0");
    m_pPlayerLevel->SetName("0");
    m_pInput->EnableIme(1);
    m_pInput->SetMaxLength(kInputChars);
    m_pVoice->AddImageSet("UIGame\\UIQQ\\UIVoice\\StartNormal.mgff", "UIGame\\UIQQ\\UIVoice\\StartActive.mgff",
                          "UIGame\\UIQQ\\UIVoice\\StartPressed.mgff", nullptr);
    m_pVoice->SetTipText(GAME_TEXT("STR_Q_VOICE"));
    BuildHiddenVoice();
    // Each dialog has its partner's remark window, hidden till asked for.
    if (m_pManager) {
        m_pRemark = m_pManager->TCreateWindow<UIFriendRemarkDlg>("FriendRemark", 0, 10, 10, 214, 148);
        // A remark window that cannot be built does not fail the dialog: the pointer goes back to
        // null, which Bind and the destructor test for.
        if (m_pRemark && !m_pRemark->Build()) {
            m_pManager->TDestroyWindow(m_pRemark);
            m_pRemark = nullptr;
        }
    }
    return 1;
}

// The voice chat's other controls are made and stay hidden: only its
// start button shows.
void UIQChatDialog::BuildHiddenVoice() {
    const std::string v = "UIGame\\UIQQ\\UIVoice\\";
    MultiImageCtrl *play = nullptr, *record = nullptr;
    wsPicture *playBg = nullptr, *recordBg = nullptr;
    wsProgressBar *playVolume = nullptr, *recordVolume = nullptr;
    wsSlider* slider = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<MultiImageCtrl>("PlayVoice", {256, 142, 15, 17}, -1, nullptr, 0, &play),
        ControlRowOf<MultiImageCtrl>("RecordVoice", {256, 322, 15, 17}, -1, nullptr, 0, &record),
        ControlRowOf<wsPicture>("ProgPlayVolBG", {272, 142, 57, 18}, -1, nullptr, 0, &playBg),
        ControlRowOf<wsPicture>("m_pProgRecordVol", {272, 322, 57, 18}, -1, nullptr, 0, &recordBg),
        ControlRowOf<wsProgressBar>("ProgPlayVol", {275, 149, 57, 18}, -1, nullptr, 0, &playVolume),
        ControlRowOf<wsProgressBar>("ProgRecordVal", {275, 329, 57, 18}, -1, nullptr, 0, &recordVolume),
        ControlRowOf<wsSlider>("ScrPlayVol", {272, 142, 57, 18}, -1, nullptr, 0, &slider),
    };
    // The result is not looked at, because the chat works without these controls. Each pointer
    // starts as null and is tested before its use below.
    BuildControls(this, rows);
    if (play) {
        play->AddImageSet((v + "OpenNormal.mgff").c_str(), nullptr, nullptr, nullptr);
        play->AddImageSet((v + "CloseNormal.mgff").c_str(), nullptr, nullptr, nullptr);
    }
    if (record) {
        record->AddImageSet((v + "OpenNormal.mgff").c_str(), (v + "OpenActive.mgff").c_str(),
                            (v + "OpenPressed.mgff").c_str(), nullptr);
        record->AddImageSet((v + "CloseNormal.mgff").c_str(), nullptr, (v + "ClosePressed.mgff").c_str(), nullptr);
    }
    for (wsPicture* bg : {playBg, recordBg})
        if (bg)
            bg->SetImage((v + "ProgressBG.mgff").c_str());
    if (playVolume) {
        playVolume->SetImage((v + "ProgressBG2.mgff").c_str());
        playVolume->SetMax(100);
        playVolume->SetValue(25);
    }
    if (recordVolume) {
        recordVolume->SetImage((v + "ProgressBG2.mgff").c_str());
        // The bars have different scales: 30 of 50 fills this one to 60 percent, while 25 of 100
        // fills the playback bar to 25 percent.
        recordVolume->SetMax(50);
        recordVolume->SetValue(30);
    }
    if (slider)
        slider->SetThumbImages((v + "ProgressBar.mgff").c_str(), nullptr, nullptr, nullptr);
    // The list's type is written out because the pointers are of different classes and no common
    // type would be deduced for them.
    for (wsControl* c : std::initializer_list<wsControl*>{play, record, playBg, recordBg, playVolume, recordVolume, slider})
        if (c)
            c->Show(0);
}

// Ties the dialog to a contact in both directions and fills it from the contact's data. Null only
// clears the pointer on this side and leaves the controls as they are.
void UIQChatDialog::Bind(MessengerContact* contact) {
    m_pContact = contact;
    if (!contact)
        return;
    contact->chatDialog = this;
    // Both refresh methods read m_pContact, so it must be set before they run.
    RefreshTitle();
    RefreshInfo();
    if (m_pPopNewMsg)
        m_pPopNewMsg->SetState(contact->popUp ? 1 : 0);
    if (m_pRemark && m_pRemark->m_pWho)
        m_pRemark->m_pWho->SetName(FitText(ekFormat(GAME_TEXT("STR_Q_CHAT_REMARK_TIP"), contact->name), 64).c_str());
    // The history runs through AppendLine, so its lines are numbered and limited like new ones.
    // Nothing is cleared before, so a second Bind would add the history after the lines already
    // there.
    for (const std::string& line : contact->history) AppendLine(line);
}

void UIQChatDialog::AppendLine(const std::string& line) {
    if (m_Lines.size() >= kMaxLines)
        m_Lines.pop_front();
    m_Lines.emplace_back(m_nNextLine++, line);
    if (m_pLog)
        m_pLog->AppendItalicLine(line.c_str());
}

std::string UIQChatDialog::UnloggedText() const {
    std::string text;
    for (const auto& line : m_Lines)
        if (line.first >= m_nLogged)
            text += line.second + "\r\n";
    return text;
}

void UIQChatDialog::RefreshTitle() {
    // A status outside 0 to 5 leaves the old title in place.
    if (!m_pContact || !m_pTitle || m_pContact->status < 0 || m_pContact->status > 5)
        return;
    // The name and the state in brackets each follow a colour code. The two codes are part of the
    // string and take 16 bytes of the kTitleBytes limit; with the name in front, a cut takes the
    // end of the state first.
    const std::string title =
        ekFormat("#FFE292#%s#C8C8C8#[%s]", m_pContact->name, GetStatusText(m_pContact->status));
    m_pTitle->SetName(FitText(title, kTitleBytes).c_str());
}

// Shows head, level and profession of both sides. Without a contact nothing changes; without the
// player's own data the player's side keeps what it showed.
void UIQChatDialog::RefreshInfo() {
    if (!m_pContact)
        return;
    ShowHead(m_pFriendHead, m_pContact->sex, m_pContact->headImage);
    if (m_pOwn) {
        ShowHead(m_pPlayerHead, m_pOwn->sex, m_pOwn->headImage);
        if (m_pPlayerLevel)
            m_pPlayerLevel->SetName(std::to_string(m_pOwn->level).c_str());
        ShowProfession(m_pPlayerProfession, m_pOwn->profession);
    }
    // In a chat with oneself the partner's level and profession come from the own data instead of
    // the contact. The test for an empty name keeps two unnamed entries from counting as the same
    // person.
    const bool own = m_pOwn && !m_pOwn->name.empty() && m_pContact->name == m_pOwn->name;
    // An "x" takes the place of the level while the contact has no character id. The temporary
    // strings live until the end of this statement, so their pointers hold for the SetName call
    // and not beyond it.
    if (m_pFriendLevel)
        m_pFriendLevel->SetName(own                         ? std::to_string(m_pOwn->level).c_str()
                                : m_pContact->characterId != 0 ? std::to_string(m_pContact->level).c_str()
                                                               : "x");
    ShowProfession(m_pFriendProfession, own ? m_pOwn->profession : m_pContact->profession);
}

void UIQChatDialog::OnActivate(int active) {
    MessengerWindow::OnActivate(active);
    m_bActive = active;
    // Activation counts as reading. The counter is cleared and the new sorting asked for before
    // Notify, so whoever handles the notice already finds both up to date. Without unread lines no
    // notice is sent.
    if (active && m_nUnread > 0) {
        m_nUnread = 0;
        m_bResort = 1;
        Notify(kNotifyRead, 0, nullptr);
    }
    if (active)
        FocusInput();
}

void UIQChatDialog::OnShow(int shown) {
    MessengerWindow::OnShow(shown);
    // Sent as code 0 with kShownId in place of a control's id, and only on showing, not on hiding.
    if (shown)
        Notify(0, kShownId, nullptr);
}

std::string UIQChatDialog::InputText() const { return m_pInput ? m_pInput->GetText() : std::string(); }

void UIQChatDialog::ClearInput() {
    if (m_pInput)
        m_pInput->Clear();
}

void UIQChatDialog::FocusInput() {
    if (m_pInput)
        SetFocusCtrl(m_pInput);
}

// Called by the face picker when it closes; -1 means without a choice, and then the input stays as
// it is. In both cases this dialog comes back to the top and takes the focus, so that typing can
// go on.
void UIQChatDialog::OnFacePicked(int face) {
    if (face != -1 && m_pInput) {
        char code[8];
        // Face 7 is written as "$007"; the 8 bytes have room for the sign, up to six digits and
        // the closing zero.
        std::snprintf(code, sizeof code, "$%03d", face);
        m_pInput->AppendString(code);
    }
    if (m_pManager)
        m_pManager->TBringWindowToTop(this);
    FocusInput();
}

int UIFriendRemarkDlg::Build() {
    SetBackImage("UIGame\\UIQQ\\UIFriendRemarkBG.mgff");
    const ControlRow rows[] = {
        ControlRowOf<wsChatOutput>("RemarkText", {11, 11, 191, 109}, -1, nullptr, 0, &m_pText),
        ControlRowOf<QQTextLabel>("WhoRemark", {14, 129, 170, 11}, -1, nullptr, 0, &m_pWho),
    };
    if (!BuildControls(this, rows))
        return 0;
    // Texts to start with: ShowRemark replaces this one, and Bind puts the contact's name into the
    // line below.
    m_pText->AppendItalicLine(GAME_TEXT("STR_Q_CHAT_REMARK"));
    m_pWho->SetName(GAME_TEXT("STR_UNKONW_WHO_DESC"));
    return 1;
}

void UIFriendRemarkDlg::OnActivate(int active) {
    MessengerWindow::OnActivate(active);
    // A click on another window closes this one. It is hidden and not destroyed, because the chat
    // dialog keeps its pointer to it.
    if (!active && m_pManager)
        m_pManager->ShowWindow(this, 0);
}

void UIFriendRemarkDlg::ShowRemark(const std::string& remark) {
    if (!m_pText)
        return;
    // AppendItalicLine only adds, so without the clearing the remarks would follow one another.
    m_pText->Clear();
    m_pText->AppendItalicLine(remark.c_str());
}

int UIQFaceICO::Build() {
    SetBackImage("UIGame\\UIQQ\\FaceDlgBG.mgff");
    const struct {
        ControlRow row;
        const char* failed;
    } rows[] = {
        {ControlRowOf<wsButton>("Pageup", {261, 133, 19, 14}, kUpId, nullptr, 0, &m_pUp),
         "Create Ctrl Pageup Failed in UIQFaceICO!"},
        {ControlRowOf<wsButton>("Pagedown", {296, 133, 19, 14}, kDownId, nullptr, 0, &m_pDown),
         "Create Ctrl Pagedown Failed in UIQFaceICO!"},
        {ControlRowOf<wsLabel>("Page", {287, 136, 4, 8}, -1, nullptr, 0, &m_pPage), "Create Ctrl m_Page Failed in UIFaceICO!"},
        {ControlRowOf<QQFaceGrid>("ICOLIST", {7, 8, 309, 123}, kGridId, nullptr, 0, &m_pGrid),
         "Create Ctrl ImgGrid Failed in UIFaceICO!"},
    };
    for (const auto& r : rows)
        if (!Make(this, r.row, r.failed))
            return 0;
    m_pUp->SetImages("UIGame\\UIChat\\up-pagenormal.mgff", "UIGame\\UIChat\\up-page(pAss).mgff",
                     "UIGame\\UIChat\\up-page(down).mgff", "UIGame\\UIChat\\up-page(distable).mgff");
    m_pDown->SetImages("UIGame\\UIChat\\down-page(normal).mgff", "UIGame\\UIChat\\down-page(pass).mgff",
                       "UIGame\\UIChat\\down-page(down).mgff", "UIGame\\UIChat\\down-page(distable).mgff");
    // Comes last because it uses the grid, both buttons and the page label.
    ShowPage(0);
    return 1;
}

void UIQFaceICO::ShowPage(int page) {
    if (!m_pGrid)
        return;
    const int pages = m_pGrid->Pages();
    // Keeps the page within the grid, so the buttons can simply ask for one less or one more: with
    // 3 pages, -1 becomes 0 and 3 becomes 2.
    page = page < 0 ? 0 : page >= pages ? pages - 1 : page;
    m_pGrid->SetPage(page);
    // Disable takes 1 for off: the up button is off on the first page and the down button on the
    // last, so a single page has both off. The label counts from 1.
    m_pUp->Disable(page > 0 ? 0 : 1);
    m_pDown->Disable(page < pages - 1 ? 0 : 1);
    m_pPage->SetName(std::to_string(page + 1).c_str());
}

void UIQFaceICO::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (ctrlId == kUpId && code == wsButton::kNotifyClick) {
        ShowPage(m_pGrid->Page() - 1);
    } else if (ctrlId == kDownId && code == wsButton::kNotifyClick) {
        ShowPage(m_pGrid->Page() + 1);
    } else if (ctrlId == kGridId && code == QQFaceGrid::kNotifyPicked) {
        // The target is taken out and cleared before the window is hidden. Hiding can deactivate
        // the picker, and OnActivate would otherwise report -1 to the same dialog before the
        // chosen face arrives.
        UIQChatDialog* target = m_pTarget;
        m_pTarget = nullptr;
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        if (target)
            target->OnFacePicked(m_pGrid->Picked());
    }
}

// Losing the activation with a target still set means that no face was chosen: the picker hides
// and reports -1. With no target the choice has already been handled, and nothing is left to do.
void UIQFaceICO::OnActivate(int active) {
    MessengerWindow::OnActivate(active);
    if (active || !m_pTarget)
        return;
    UIQChatDialog* target = m_pTarget;
    // Cleared before hiding, so that a further deactivation caused by ShowWindow returns at the
    // test above.
    m_pTarget = nullptr;
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    target->OnFacePicked(-1);
}

int UIQChatListDlg::Build() {
    SetBackImage("UIGame\\UIQQ\\ChatBarList.mgff");
    if (!Make(this, ControlRowOf<wsQQChatList>("QQChatList", {23, 4, 81, 106}, kListId, nullptr, 0, &m_pList),
              "QQ Create wsQQChatList Failed!"))
        return 0;
    wsScrollBar* scroll = nullptr;
    if (!Make(this, ControlRowOf<wsScrollBar>("QQChatListScroll", {7, 4, 15, 102}, -1, nullptr, 0, &scroll),
              "QQ Create ChatListScroll Failed!"))
        return 0;
    // The list is made first because the scroll bar needs it as its target; the bar itself is not
    // kept in a member.
    scroll->SetTarget(m_pList);
    return 1;
}

// Keeps the pointer and not a copy, here and for the list, so the vector has to outlive the
// binding.
void UIQChatListDlg::BindChats(std::vector<UIQChatDialog*>* chats) {
    m_pChats = chats;
    if (m_pList)
        m_pList->Bind(chats);
}

int UIQChatListDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // There is no cancel button to report here, so Escape hides the window directly. The key
    // counts as handled even without a manager.
    if (code == wsKeyDown(kScanEscape)) {
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return 1;
    }
    return MessengerWindow::OnEvent(code, data, modifiers);
}
