// The messenger's records: the requests the client builds and the fields
// of the server's records, read through PacketReader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/shell/net/PacketWriter.h"

enum MessengerPacket : uint16_t {
    QQ_C_TYPE_LOGIN = 0xF001,
    QQ_C_TYPE_GETFRIENDLIST = 0xF003,
    QQ_C_TYPE_GETUSERINFO = 0xF004,
    QQ_C_TYPE_STATUSCHANGE = 0xF005,
    QQ_C_TYPE_ADDFRIEND = 0xF013,
    QQ_C_TYPE_REMOVEFRIEND = 0xF014,
    QQ_C_TYPE_ADDFRIENDANSWER = 0xF015,
    QQ_C_TYPE_GETUSERLIST = 0xF018,
    QQ_C_TYPE_MESSAGE = 0xF020,
    QQ_C_TYPE_BOARDMESSAGE = 0xF023,
    QQ_C_TYPE_ADDBLACK = 0xF031,
    QQ_C_TYPE_REMOVEBLACK = 0xF032,
    QQ_C_TYPE_SETMYREMARK = 0xF040,
    QQ_C_TYPE_QUERYREMARK = 0xF041,
    QQ_C_TYPE_SENDMSGINFO = 0xF042,
    QQ_C_TYPE_GETCONTACTINFO = 0xF060,
    QQ_C_TYPE_LOCKACCOUNT = 0xF090,
    QQ_C_TYPE_TEXTREQUEST = 0xF095,
    QQ_G_TYPE_LOGINRESULT = 0xE001,
    QQ_G_TYPE_CONTACT = 0xE003,
    QQ_G_TYPE_CONTACTLIST = 0xE004,
    QQ_G_TYPE_STRANGER = 0xE009,
    QQ_G_TYPE_USERLIST = 0xE00A,
    QQ_G_TYPE_ERROR = 0xE00B,
    QQ_G_TYPE_REMARK = 0xE014,
    QQ_G_TYPE_SETREMARKRESULT = 0xE015,
    QQ_G_TYPE_CONTACTINFO = 0xE060,
    QQ_G_TYPE_SENDMSGINFO = 0xE061,
    QQ_G_TYPE_BULLETIN = 0xE062,
    QQ_G_TYPE_LOCKACCOUNTRESULT = 0xE090,
    QQ_G_TYPE_SERVERNOTICE = 0xEFFD,
};

namespace messengerrecords {

enum : size_t {
    kNameField = 17,
    kNameBytes = 16,
    kMaxMessageText = 1024,
    kLoginSize = 80,
    kNameRecordSize = 24,
    kStatusSize = 18,
    kAddFriendSize = 89,
    kAnswerSize = 116,
    kSearchSize = 28,
    kRemarkSize = 72,
    kContactSize = 36,
    kUserEntrySize = 40,
};

// The login: id, name at 4, the account's first 17 bytes at 21 (no
// terminator of their own), the password at 38 and 3 at 72.
RequestRecord Login(uint32_t id, const std::string& name, const std::string& account, const char* password);
RequestRecord Status(const std::string& name, int status);
// The 24-byte records that carry one name (0xF004, 0xF014, 0xF031, 0xF032,
// 0xF041, 0xF060).
RequestRecord Name(const std::string& name);
RequestRecord AddFriend(const std::string& name);
RequestRecord Answer(const std::string& own, const std::string& requester, int answer);
RequestRecord UserSearch(const std::string& text, int kind, int page);
// At most 1024 bytes of the text go, in a record of n + 56 bytes.
RequestRecord Message(const std::string& receiver, const std::string& text);
RequestRecord Board(const std::string& text);
RequestRecord Remark(const std::string& text);
RequestRecord TextRequest(const std::string& text);
RequestRecord Zeros(size_t size);

// A server record's contact entry.
struct ContactFields {
    std::string name;
    int relation = 0, status = 0, sex = 0, headImage = 0, extra = 0;
    int characterId = 0;
};
// False when the record ends before the entry does.
bool ReadContact(const unsigned char* record, size_t size, size_t at, ContactFields* out);

// A text field from offset at: up to its NUL, the field's end (width
// bytes) or the record's end, whichever comes first.
std::string TextAt(const unsigned char* record, size_t size, size_t at, size_t width = SIZE_MAX);
// A name field: the same, and never more than 16 bytes.
std::string NameAt(const unsigned char* record, size_t size, size_t at);

}  // namespace messengerrecords
