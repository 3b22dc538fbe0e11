// The messenger's requests: each is built, sent on the messenger's own
// connection and reported when it cannot go.
#include <cstring>

#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerRecords.h"

namespace mr = messengerrecords;

// Gives 0 without calling the client when the record finishes with no positive length; otherwise
// it hands on SendPacket's own result, which the requests below test only for being zero or not.
int CMessengerSession::Send(RequestRecord& record, uint16_t type) {
    const int length = record.Finish();
    if (length <= 0)
        return 0;
    const int sent = m_Client.SendPacket(record.Data(), type, length);
    // The login's record holds the password until here.
    ekWipeMemory(record.Data(), record.Size());
    return sent;
}

// Sends the record as well as building it. The password comes from the session's m_szPassword, so
// it must be set before the call; the id goes first into the record although it is the last
// parameter.
int CMessengerSession::BuildLoginPacket(const std::string& name, const std::string& account, uint32_t id) {
    RequestRecord r = mr::Login(id, name, account, m_szPassword);
    if (Send(r, QQ_C_TYPE_LOGIN))
        return 1;
    ekReport(kLevelWarning, "Send Login Packet Error");
    return 0;
}

// Gives 1 even when the send failed, so a caller learns nothing from the result; the failure shows
// only in the report.
int CMessengerSession::RequestFriendList() {
    RequestRecord r = mr::Zeros(8);
    if (!Send(r, QQ_C_TYPE_GETFRIENDLIST))
        ekReport(kLevelWarning, "Send GetFriendList Packet Error!");
    return 1;
}

int CMessengerSession::RequestUserInfo(const std::string& name) {
    RequestRecord r = mr::Name(name);
    if (Send(r, QQ_C_TYPE_GETUSERINFO))
        return 1;
    ekReport(kLevelWarning, "Send Get UserInfo Packet Failed!");
    return 0;
}

int CMessengerSession::SendAddFriend(const std::string& name) {
    RequestRecord r = mr::AddFriend(name);
    if (Send(r, QQ_C_TYPE_ADDFRIEND))
        return 1;
    ekReport(kLevelWarning, "Send addfriendpkt Packet Error!");
    return 0;
}

// Send's result is dropped and nothing is reported, so 1 means only that the request was tried.
int CMessengerSession::SendRemoveFriend(const std::string& name) {
    RequestRecord r = mr::Name(name);
    Send(r, QQ_C_TYPE_REMOVEFRIEND);
    return 1;
}

// The record takes the session's own m_strName ahead of the requester, so the own name must be
// known by then. A failed send is reported but still gives 1.
int CMessengerSession::SendAddFriendAnswer(const std::string& requester, int answer) {
    RequestRecord r = mr::Answer(m_strName, requester, answer);
    if (!Send(r, QQ_C_TYPE_ADDFRIENDANSWER))
        ekReport(kLevelError, "Send vpkt Packet Error");
    return 1;
}

int CMessengerSession::SendUserSearch(const std::string& text, int kind, int page) {
    RequestRecord r = mr::UserSearch(text, kind, page);
    if (!Send(r, QQ_C_TYPE_GETUSERLIST))
        ekReport(kLevelError, "Send CC_Packet_GetUserList Packet Error!");
    return 1;
}

int CMessengerSession::SendChatMessage(const std::string& receiver, const std::string& text) {
    RequestRecord r = mr::Message(receiver, text);
    if (Send(r, QQ_C_TYPE_MESSAGE))
        return 1;
    ekReport(10, "Send Message Packet Error!");
    return 0;
}

// A null text is sent as an empty one, and the request still goes out.
int CMessengerSession::SendBoardMessage(const char* text) {
    RequestRecord r = mr::Board(text ? text : "");
    if (Send(r, QQ_C_TYPE_BOARDMESSAGE))
        return 1;
    ekReport(10, "Board Message Packet Error!");
    return 0;
}

int CMessengerSession::SendAddBlack(const std::string& name) {
    // The length counts up to the first zero byte, or the whole string when it has none. A name of
    // exactly kNameBytes passes and one byte more is refused before a record is built. So 0 here
    // means a name too long, while a failed send still gives 1.
    if (strnlen(name.c_str(), name.size()) > mr::kNameBytes)
        return 0;
    RequestRecord r = mr::Name(name);
    Send(r, QQ_C_TYPE_ADDBLACK);
    return 1;
}

int CMessengerSession::SendRemoveBlack(const std::string& name) {
    RequestRecord r = mr::Name(name);
    Send(r, QQ_C_TYPE_REMOVEBLACK);
    return 1;
}

// Send's result goes back unchanged and without a report, so noticing a 0 is up to the caller, as
// in the other requests from here on.
int CMessengerSession::SendMyRemark(const char* text) {
    RequestRecord r = mr::Remark(text ? text : "");
    return Send(r, QQ_C_TYPE_SETMYREMARK);
}

int CMessengerSession::SendUserQuery(const char* name) {
    RequestRecord r = mr::Name(name ? name : "");
    return Send(r, QQ_C_TYPE_QUERYREMARK);
}

int CMessengerSession::RequestContactInfo(const std::string& name) {
    RequestRecord r = mr::Name(name);
    return Send(r, QQ_C_TYPE_GETCONTACTINFO);
}

int CMessengerSession::RequestAccountLock() {
    RequestRecord r = mr::Zeros(2);
    return Send(r, QQ_C_TYPE_LOCKACCOUNT);
}

int CMessengerSession::SendTextRequest(const char* text) {
    RequestRecord r = mr::TextRequest(text ? text : "");
    return Send(r, QQ_C_TYPE_TEXTREQUEST);
}
