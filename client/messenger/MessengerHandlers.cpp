// What each packet of the messenger's server does to the session, its
// contacts and its windows. Records are outside input: every field is
// read within the record, a record too short for its handler is logged
// and dropped.
#include <algorithm>
#include <cstring>

#include "base/ekFormat.h"
#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/SceneHooks.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/messenger/CMessengerSession.h"

#include "client/data/SceneHooks.h"
#include "client/messenger/MessengerFiles.h"
#include "client/messenger/MessengerRecords.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "include/I3DAudio.h"
#include "ui/core/wsWndMgr.h"

namespace mr = messengerrecords;

namespace {

void PlayAddRequestSound() {
    if (const ekRef<I3DAudio> audio = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio")))
        audio->PlaySound("sound\\8050143.wav", 0);
}

// True means that the record is too short and has been reported, so the caller must return.
// Handlers whose own read has already failed call it just for the report and ignore the result.
bool Short(const char* handler, uint16_t type, size_t size, size_t needed) {
    if (size >= needed)
        return false;
    PacketReader::ReportShort(handler, type, size);
    return true;
}

// The byte at an offset of the record, 0 past its end (handlers check the
// record's length first).
uint8_t ByteAt(const unsigned char* r, size_t n, size_t at) {
    PacketReader in(r, n);
    uint8_t value = 0;
    in.Seek(at);
    in.U8(&value);
    return value;
}

// A formatted text cut to the buffer the system formats it into.
std::string Fit(std::string text, size_t buffer) {
    // Leaves room for the terminator of the buffer it imitates: a buffer of 100 keeps at most 99
    // bytes. The buffer size must not be 0, as buffer - 1 would wrap.
    if (text.size() >= buffer)
        text.resize(buffer - 1);
    return text;
}

}  // namespace

// Hands the record to the handler of its type; an unknown type is dropped without a log line. Some
// QQ_C types arrive here too, with the number the client uses for its own requests, so a type's
// direction can't be told from its prefix.
void CMessengerSession::OnPacket(uint16_t type, const unsigned char* r, size_t n) {
    switch (type) {
    case QQ_G_TYPE_LOGINRESULT: OnLoginResult(r, n); break;
    case QQ_G_TYPE_CONTACT: OnContact(r, n); break;
    case QQ_G_TYPE_CONTACTLIST: OnContactList(r, n); break;
    case QQ_G_TYPE_STRANGER: OnStranger(r, n); break;
    case QQ_G_TYPE_USERLIST: OnUserList(r, n); break;
    case QQ_G_TYPE_ERROR: OnError(r, n); break;
    case QQ_G_TYPE_REMARK: OnRemark(r, n); break;
    case QQ_G_TYPE_SETREMARKRESULT: OnSetRemarkResult(r, n); break;
    case QQ_G_TYPE_CONTACTINFO: OnContactInfo(r, n); break;
    case QQ_G_TYPE_SENDMSGINFO: OnSendMsgInfo(r, n); break;
    case QQ_G_TYPE_BULLETIN: OnBulletin(r, n); break;
    case QQ_G_TYPE_LOCKACCOUNTRESULT: OnLockAccountResult(r, n); break;
    case QQ_G_TYPE_SERVERNOTICE: OnServerNotice(r, n); break;
    case QQ_C_TYPE_STATUSCHANGE: OnStatus(r, n); break;
    case QQ_C_TYPE_ADDFRIEND: OnAddResult(r, n); break;
    case QQ_C_TYPE_ADDFRIENDANSWER: OnAddRequest(r, n); break;
    case QQ_C_TYPE_MESSAGE: OnMessage(r, n); break;
    default: break;
    }
}

void CMessengerSession::PostSystemLine(const std::string& text) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text.c_str(), IChatChannels::kSystemChannel);
}

void CMessengerSession::ShowBulletin(const std::string& text) {
    // The text is dropped when the current scene is not a clMainGameRender.
    if (clMainGameRender* scene = dynamic_cast<clMainGameRender*>(g_pMainScene))
        scene->AddBulletin(text.c_str());
}

void CMessengerSession::UpdateAlert() {
    if (!m_pWndMgr)
        return;
    // The flag is worked out once from the unread count, 1 for one or more unread and 0 for none,
    // and then given to each head image among the normal windows. Call it after the counts have
    // changed.
    const int on = GetUnreadCount() >= 1;
    for (wsDialogBase* w : m_pWndMgr->GetNormalList())
        if (UIHeadImage* head = dynamic_cast<UIHeadImage*>(w))
            head->SetMessageAlert(on);
}

// Takes the contact out of its list without freeing it, because m_AllContacts owns it. The back
// pointer is cleared so that it never names a list that no longer holds the contact.
void CMessengerSession::RemoveFromList(MessengerContact* c) {
    if (c->list)
        c->list->erase(std::remove(c->list->begin(), c->list->end(), c), c->list->end());
    c->list = nullptr;
}

// Keeps a contact in one list at a time, with c->list naming that list. The contact lands at the
// end, so a caller that needs the list in order must sort it afterwards.
void CMessengerSession::MoveToList(MessengerContact* c, ContactList* list) {
    if (c->list == list)
        return;
    RemoveFromList(c);
    list->push_back(c);
    c->list = list;
}

// Picks the list for a relation. For a relation without a case of its own the caller decides:
// OnContact passes true and gets the strangers, OnContactList passes false and gets the friends.
ContactList* CMessengerSession::ListOfKind(int relation, bool strangersForOthers) {
    switch (relation) {
    case kRelationFriend:
    case kRelationGreenFriend:
    case kRelationMaster: return &m_Friends;
    case kRelationBlack: return &m_Black;
    case kRelationService: return &m_Service;
    default: return strangersForOthers ? &m_Strangers : &m_Friends;
    }
}

MessengerContact* CMessengerSession::AddContact(std::unique_ptr<MessengerContact> contact, ContactList* list) {
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. It stays valid
    // when m_AllContacts grows, since only the owning pointers are moved, not the contact itself.
    MessengerContact* c = contact.get();
    m_AllContacts.push_back(std::move(contact));
    list->push_back(c);
    c->list = list;
    return c;
}

void CMessengerSession::SortChatDialogs() {
    std::stable_sort(m_ChatDialogs.begin(), m_ChatDialogs.end(), ChatDialogLess);
}

namespace {

// Overwrites what a contact entry carries and leaves the rest, such as origin, popUp and the list,
// as it was. It changes the relation without moving the contact, so callers that update a known
// contact follow it with MoveToList where the list may change.
void CopyFields(MessengerContact* c, const mr::ContactFields& f) {
    c->SetName(f.name);
    c->status = f.status;
    c->sex = f.sex;
    c->headImage = f.headImage;
    c->extra = f.extra;
    c->relation = f.relation;
    c->characterId = f.characterId;
}

}  // namespace

void CMessengerSession::OnLoginResult(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnLoginResult", QQ_G_TYPE_LOGINRESULT, n, 2))
        return;
    // The login attempt is over whatever the answer, so the time is cleared before the result is
    // looked at.
    m_nLoginTime = 0;
    // Byte 0 is the result, with 0 for a refused login. A refusal resets the account, password,
    // name, character id and head image, so that nothing of the failed attempt stays in the
    // session.
    if (ByteAt(r, n, 0) == 0) {
        m_nStatus = kStatusOffline;
        m_strAccount.clear();
        WipePassword();
        m_strName.clear();
        m_nCharacterId = 0;
        m_nHeadImage = kNoHeadImage;
        ShowNotice(GAME_TEXT("STR_Q_LOGIN_FAILED"));
        return;
    }
    m_nStatus = kStatusOnline;
    m_nHeadImage = ByteAt(r, n, 1);
    // Uses m_strName as it was set before this answer; the record itself brings only the head
    // image, in byte 1.
    SendUserQuery(m_strName.c_str());
    if (m_pWndMgr)
        for (wsDialogBase* w : m_pWndMgr->GetNormalList())
            if (UIHeadImage* head = dynamic_cast<UIHeadImage*>(w))
                head->Refresh();
    RequestFriendList();
}

void CMessengerSession::OnContact(const unsigned char* r, size_t n) {
    mr::ContactFields f;
    if (!mr::ReadContact(r, n, 0, &f)) {
        // The read failed, so the record has fewer than 36 bytes and Short is called just to log
        // that.
        Short("CMessengerSession::OnContact", QQ_G_TYPE_CONTACT, n, mr::kContactSize);
        return;
    }
    MessengerContact* c = FindContact(f.name);
    if (!c) {
        auto made = std::make_unique<MessengerContact>();
        CopyFields(made.get(), f);
        // A name not seen before goes to the strangers whatever relation the record gives;
        // ListOfKind is asked only for a known contact.
        made->origin = 2;
        AddContact(std::move(made), &m_Strangers);
        SortContacts(&m_Strangers);
    } else if (c->relation == f.relation) {
        CopyFields(c, f);
    } else {
        CopyFields(c, f);
        MoveToList(c, ListOfKind(f.relation, true));
        SortContacts(&m_Friends);
        SortContacts(&m_Service);
    }
    RequestContactInfo(f.name);
}

// Takes a batch of contacts: a count in byte 0, one skipped byte, then entries of 36 bytes from
// offset 2. The third entry, for example, starts at 2 + 2 * 36 = 74. Known contacts are updated in
// place and moved if their list differs, so a repeated list makes no duplicates.
void CMessengerSession::OnContactList(const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t count = 0;
    if (!in.U8(&count) || !in.Skip(1)) {
        Short("CMessengerSession::OnContactList", QQ_G_TYPE_CONTACTLIST, n, 2);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        mr::ContactFields f;
        // The count is not relied on. The first entry that runs past the record ends the loop,
        // while those already read are kept and still get sorted below.
        if (!mr::ReadContact(r, n, 2 + i * mr::kContactSize, &f)) {
            ekReport(kLevelWarning, "CMessengerSession::OnContactList: %u entries in %zu bytes", unsigned(count), n);
            break;
        }
        MessengerContact* c = FindContact(f.name);
        if (!c) {
            auto made = std::make_unique<MessengerContact>();
            CopyFields(made.get(), f);
            // The pop-up setting is kept on this computer, not in the entry, so it is read from
            // the account's settings file under the session's own name.
            made->popUp = messengerfiles::ReadPopMsg(m_strName, f.name);
            if (f.relation == kRelationService)
                m_strServiceName = f.name;
            AddContact(std::move(made), ListOfKind(f.relation, false));
        } else {
            CopyFields(c, f);
            c->popUp = messengerfiles::ReadPopMsg(m_strName, f.name);
            MoveToList(c, ListOfKind(f.relation, false));
        }
    }
    SortContacts(&m_Friends);
    SortContacts(&m_Service);
}

void CMessengerSession::OnStranger(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnStranger", QQ_G_TYPE_STRANGER, n, 2))
        return;
    // Only a contact already known is moved to the strangers; a name that matches none is ignored.
    if (MessengerContact* c = FindContact(mr::NameAt(r, n, 1))) {
        c->origin = 2;
        c->relation = kRelationStranger;
        MoveToList(c, &m_Strangers);
    }
}

void CMessengerSession::OnUserList(const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t count = 0;
    if (!in.U32(&count)) {
        Short("CMessengerSession::OnUserList", QQ_G_TYPE_USERLIST, n, 4);
        return;
    }
    // The results have nowhere to go without the search window, so they are dropped.
    UIQFindList* list = Live(m_pFindList);
    if (!list)
        return;
    list->m_Lines.clear();
    // The server's count decides this, not the number of entries found in the record: 8 or more
    // enables the next page. The previous page is enabled from page 1 on, as pages count from 0.
    list->m_bNextEnabled = count >= 8;
    list->m_bPrevEnabled = list->m_nPage > 0;
    // Entries past the record's end are not there, whatever the count says.
    const size_t present = std::min<size_t>(count, (n - 4) / mr::kUserEntrySize);
    for (size_t i = 0; i < present; ++i) {
        const size_t at = 4 + i * mr::kUserEntrySize;
        // Each line is laid out in columns on 64 spaces: the name from 0, at most 16 bytes, and
        // the sex text from 21, at most 38 bytes and so ending by 59. Each replace swaps equal
        // lengths, which keeps the line at 64 characters.
        std::string line(64, ' ');
        const std::string name = mr::NameAt(r, n, at);
        line.replace(0, name.size(), name);
        const std::string sex = GetSexText(ByteAt(r, n, at + 33));
        line.replace(21, std::min<size_t>(sex.size(), 38), sex.substr(0, 38));
        list->m_Lines.push_back(line);
    }
    list->ShowResults();
}

void CMessengerSession::OnError(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnError", QQ_G_TYPE_ERROR, n, 18))
        return;
    const std::string name = mr::NameAt(r, n, 0);
    bool master = false;
    // Goes through all contacts and treats each one with this name. A master or service contact
    // only selects the wording below; any other is marked offline, and its open chat window gets a
    // new title. This happens before the error code in byte 17 is read, so it doesn't depend on
    // the code.
    for (const auto& c : m_AllContacts) {
        if (c->name != name)
            continue;
        if (c->relation == kRelationMaster || c->relation == kRelationService) {
            master = true;
        } else {
            c->status = kStatusOffline;
            if (c->chatDialog)
                c->chatDialog->RefreshTitle();
        }
    }
    const char* format = nullptr;
    switch (ByteAt(r, n, 17)) {
    case 1: format = master ? GAME_TEXT("STR_Q_SEND_GM_FAILED") : GAME_TEXT("STR_Q_SEND_FAILED"); break;
    case 2: format = GAME_TEXT("STR_Q_ADD_ERR"); break;
    case 3: format = GAME_TEXT("STR_Q_FIND_ERR"); break;
    case 4: format = GAME_TEXT("STR_Q_VERIFY_ERR"); break;
    case 5: format = GAME_TEXT("STR_Q_ADD_ERR_MAX"); break;
    // An unknown code shows no notice.
    default: return;
    }
    // The name fills the placeholder of the chosen text, and the result is cut to 99 bytes.
    ShowNotice(Fit(ekFormat(format, name), 100).c_str());
}

void CMessengerSession::OnRemark(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnRemark", QQ_G_TYPE_REMARK, n, 34))
        return;
    const std::string name = mr::TextAt(r, n, 0, 33);
    // The name's field takes bytes 0 to 32; the remark runs from 33 to its NUL or the record's
    // end.
    const std::string remark = mr::TextAt(r, n, 33);
    if (UIQChatDialog* dialog = FindChatDialog(name)) {
        // The remark is stored through the chat window, so a contact without an open one doesn't
        // keep it.
        dialog->Contact()->remark = remark;
        dialog->SetRemarkText(remark);
        if (dialog->m_pRemark)
            dialog->m_pRemark->ShowRemark(remark);
    }
    // The player's own remark window is filled only when the answer is about the player's own
    // name.
    if (UIMyRemarkDlg* own = name == m_strName ? Live(m_pMyRemark) : nullptr)
        own->SetText(remark);
    if (m_pWndMgr)
        for (wsDialogBase* w : m_pWndMgr->GetNormalList())
            if (CUIPlayerDescry* inspect = dynamic_cast<CUIPlayerDescry*>(w))
                inspect->ShowRemark(name.c_str(), remark.c_str());
}

void CMessengerSession::OnSetRemarkResult(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnSetRemarkResult", QQ_G_TYPE_SETREMARKRESULT, n, 3))
        return;
    // The result is in byte 2; any value but 0 means success.
    ShowNotice(ByteAt(r, n, 2) ? GAME_TEXT("STR_Q_SETREMARK_OK") : GAME_TEXT("STR_Q_SETREMARK_FAILED"));
}

void CMessengerSession::OnContactInfo(const unsigned char* r, size_t n) {
    // 39 bytes cover the last field read, the sex at offset 38. The seek and the reads below rely
    // on this check and don't test their own results.
    if (Short("CMessengerSession::OnContactInfo", QQ_G_TYPE_CONTACTINFO, n, 39))
        return;
    // This name field is 20 bytes wide, unlike the 17 of the contact entries. An unknown name is
    // ignored, and no contact is made for it.
    MessengerContact* c = FindContact(mr::TextAt(r, n, 0, 20));
    if (!c)
        return;
    PacketReader in(r, n);
    uint32_t id = 0;
    in.Seek(20);
    in.U32(&id);
    c->characterId = int(id);
    c->level = ByteAt(r, n, 24);
    c->profession = ByteAt(r, n, 25);
    c->headImage = ByteAt(r, n, 36);
    c->status = ByteAt(r, n, 37);
    c->sex = ByteAt(r, n, 38);
    // The window is refreshed last so that it shows the values just stored.
    if (c->chatDialog) {
        c->chatDialog->RefreshInfo();
        c->chatDialog->RefreshTitle();
    }
}

void CMessengerSession::OnSendMsgInfo(const unsigned char* r, size_t n) {
    // No length check is needed: TextAt returns an empty text for an empty record.
    if (UIQSendMsgBox* box = Live(m_pSendMsg))
        box->SetText(mr::TextAt(r, n, 0));
}

void CMessengerSession::OnBulletin(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnBulletin", QQ_G_TYPE_BULLETIN, n, 9))
        return;
    ShowBulletin("#00FF0C#" + mr::TextAt(r, n, 8));
}

void CMessengerSession::OnServerNotice(const unsigned char* r, size_t n) {
    // The length is tested first, so byte 2 is there when it is read. A notice with a value other
    // than 0 in it is dropped without a log line.
    if (Short("CMessengerSession::OnServerNotice", QQ_G_TYPE_SERVERNOTICE, n, 4) || ByteAt(r, n, 2) != 0)
        return;
    const std::string text = mr::TextAt(r, n, 3);
    ShowNotice(text.c_str());
    ShowBulletin(text);
}

void CMessengerSession::OnLockAccountResult(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnLockAccountResult", QQ_G_TYPE_LOCKACCOUNTRESULT, n, 2))
        return;
    // The result is two bytes, low byte first: 0x01 then 0x02 gives 0x0201, which is 513. The
    // shift binds tighter than the OR.
    const int result = int(uint16_t(ByteAt(r, n, 0) | ByteAt(r, n, 1) << 8));
    ekReport(0, "CMessengerSession::OnLockAccountResult(%d)", result);
    // The map scene's UI manager while it is set up, whatever wraps the
    // scene that owns it.
    ::OnLockAccountResult(result, dynamic_cast<clMapUIMgr*>(g_pMapViews));
}

void CMessengerSession::OnStatus(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnStatus", QQ_C_TYPE_STATUSCHANGE, n, 18))
        return;
    const std::string name = mr::NameAt(r, n, 0);
    MessengerContact* c = FindContact(name);
    const int status = ByteAt(r, n, 17);
    // An unchanged status ends here, so a repeated packet doesn't post the same line to the chat
    // again.
    if (!c || c->status == status)
        return;
    c->status = status;
    if (c->chatDialog)
        c->chatDialog->RefreshTitle();
    // Strangers, blocked and service contacts change status without a chat line, and so does the
    // player's own name.
    const bool isFriend = c->relation == kRelationFriend || c->relation == kRelationGreenFriend ||
                          c->relation == kRelationMaster;
    if (isFriend && name != m_strName) {
        // Status texts are looked up only for values up to 5; a higher one, or one without a text,
        // prints as an empty string.
        const char* text = c->status <= 5 ? GetStatusText(c->status) : nullptr;
        PostSystemLine(Fit(ekFormat(GAME_TEXT("STR_Q_STAT"), name, text ? text : ""), 127));
    }
    SortContacts(&m_Friends);
    SortContacts(&m_Service);
}

void CMessengerSession::OnAddResult(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnAddResult", QQ_C_TYPE_ADDFRIEND, n, 1))
        return;
    const uint8_t result = ByteAt(r, n, 0);
    if (result == 1)
        ShowNotice(GAME_TEXT("STR_Q_ADD_OK"));
    else if (result == 0)
        ShowNotice(Fit(ekFormat(GAME_TEXT("STR_Q_ADD_ERR"), ""), 64).c_str());
}

// Handles the three steps of adding a friend, told apart by byte 42: 1 is a request from another
// player, 2 an acceptance and 3 a refusal. The name lies at offset 8. These are the offsets at
// which messengerrecords::Answer writes its own name and answer.
void CMessengerSession::OnAddRequest(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnAddRequest", QQ_C_TYPE_ADDFRIENDANSWER, n, 43))
        return;
    // The whole field, so that a name over 16 bytes is seen and refused.
    const std::string name = mr::TextAt(r, n, 8, mr::kNameField);
    switch (ByteAt(r, n, 42)) {
    case 1:
        // The request is queued in the confirmation window, if there is one; the sound plays
        // either way.
        if (uiqconfirm* box = Live(m_pAddConfirm)) {
            box->QueueAddRequest(nullptr, name, 1);
            m_pWndMgr->ShowWindow(box, 1);
        }
        PlayAddRequestSound();
        break;
    case 2: {
        // NameAt would cut a 17-byte name to 16 bytes, and it could then match another contact.
        // TextAt keeps the 17th byte, so the name is refused here before a contact is made.
        if (name.size() > mr::kNameBytes)
            return;
        ShowNotice(Fit(ekFormat(GAME_TEXT("STR_Q_ADD_TIP"), name), 64).c_str());
        // A contact already known is left as it is, which keeps a repeated acceptance from adding
        // it twice.
        if (!FindContact(name)) {
            auto made = std::make_unique<MessengerContact>();
            made->SetName(name);
            made->origin = 1;
            made->relation = kRelationFriend;
            AddContact(std::move(made), &m_Friends);
        }
        RequestUserInfo(name);
        SortContacts(&m_Friends);
        SortContacts(&m_Service);
        break;
    }
    case 3: ShowNotice(Fit(ekFormat(GAME_TEXT("STR_Q_DENY_TIP"), name), 64).c_str()); break;
    default: break;
    }
}

// Reads the layout that messengerrecords::Message writes: one name at 8, another at 25, the kind
// at 42 and the text at 52. The text ends at its NUL or the record's end, so a record of exactly
// 52 bytes has an empty text. Kinds 0, 4 and 5 go to a chat window, 3 and 6 to the public
// channels, and other kinds only refresh the alert and the tip.
void CMessengerSession::OnMessage(const unsigned char* r, size_t n) {
    if (Short("CMessengerSession::OnMessage", QQ_C_TYPE_MESSAGE, n, 52))
        return;
    const std::string sender = mr::NameAt(r, n, 8);
    const int kind = ByteAt(r, n, 42);
    const std::string text = mr::TextAt(r, n, 52);
    // Tested before any window is opened, so a disabled sender causes no window, unread count or
    // alert; the message is only logged.
    if (MessengerContact* known = FindContact(sender); known && known->messagesDisabled) {
        ekReport(0, "Recv Disabled User [%s] Message [%s]", mr::NameAt(r, n, 25).c_str(), text.c_str());
        return;
    }
    if (kind == 0 || kind == 4 || kind == 5) {
        UIQChatDialog* dialog = OpenChatDialog(sender);
        if (!dialog) {
            ekReport(kLevelWarning, "can't Open Chat Windows for user %s", sender.c_str());
            return;
        }
        MessengerContact* c = dialog->Contact();
        // A message shows that the sender is there, so offline becomes online. Any other status is
        // left alone.
        if (c->status == kStatusOffline) {
            c->status = kStatusOnline;
            dialog->RefreshTitle();
        }
        const char* format = kind == 5 ? GAME_TEXT("FMT_Q_FRIEND_SMSMSG_SS") : GAME_TEXT("FMT_Q_FRIEND_MSG_SS");
        // Only the message text is masked, before it is formatted, so the contact's name stays as
        // it is. The finished line is cut to 1023 bytes.
        const std::string line = Fit(ekFormat(format, c->name, GetWordFilter().MaskWords(text)), 1024);
        dialog->AppendLine(line);
        // The window and the contact's history get the same line; the tip for a master below is
        // added to both as well.
        c->AddHistoryLine(line);
        // A message counts as unread unless its window is the active one. Without a window manager
        // it is counted too.
        if (!m_pWndMgr || m_pWndMgr->GetActiveWindow() != dialog)
            ++dialog->m_nUnread;
        if (c->relation == kRelationMaster) {
            dialog->AppendLine(GAME_TEXT("STR_FIND_GM_TIP"));
            c->AddHistoryLine(GAME_TEXT("STR_FIND_GM_TIP"));
        }
        // popUp holds the contact's "PopMsg" setting; without it the message only raises the
        // unread count.
        if (c->popUp && m_pWndMgr)
            m_pWndMgr->ShowWindow(dialog, 1);
        if (m_bSaveChatLog)
            AppendChatLog(c->name);
        SortChatDialogs();
    } else if (kind == 3) {
        // The chat line is cut to 511 bytes, while the bulletin gets its text uncut.
        PostSystemLine(Fit(ekFormat(GAME_TEXT("STR_Q_SERVERINFO"), text), 512));
        ShowBulletin(ekFormat(GAME_TEXT("STR_Q_SERVERINFO2"), text));
    } else if (kind == 6) {
        // Here the order differs from chat: the line is formatted with the sender, cut to 511
        // bytes and then masked, so the filter sees the sender's name as well.
        const std::string line = GetWordFilter().MaskWords(Fit(ekFormat(GAME_TEXT("STR_Q_BOARDINFO"), sender, text), 512));
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(line.c_str(), 6);
    }
    // Must come after the unread count has changed, or the head image would show the state before
    // this message.
    UpdateAlert();
    RefreshChatTip();
}
