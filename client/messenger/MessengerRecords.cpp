/*
 * Builds the client's requests as records with fields at fixed offsets, and reads names, texts and
 * contact entries out of the server's records. Each builder gives the record its full size first,
 * then writes the fields in order and seeks over the gaps between them. The readers take the
 * record's size and an offset, and never read past the record's end.
 */
#include "client/messenger/MessengerRecords.h"

#include <algorithm>
#include <cstring>

#include "client/shell/net/PacketReader.h"

namespace messengerrecords {

namespace {

// The builders' name fields: at most 16 bytes and the NUL.
void NameField(RequestRecord& r, const std::string& name) { r.Text(name.c_str(), kNameField); }

}  // namespace

RequestRecord Login(uint32_t id, const std::string& name, const std::string& account, const char* password) {
    RequestRecord r(kLoginSize);
    r.U32(id);
    NameField(r, name);
    r.Bytes(account.data(), std::min(account.size(), size_t(kNameField)));
    // The account may be shorter than its field: with 5 bytes it ends at 26, and the seek still
    // puts the password at 38.
    r.Seek(38);
    r.Text(password, kNameField);
    r.Seek(72);
    r.U8(3);
    r.Seek(kLoginSize);
    return r;
}

RequestRecord Status(const std::string& name, int status) {
    RequestRecord r(kStatusSize);
    NameField(r, name);
    r.U8(uint8_t(status));
    return r;
}

RequestRecord Name(const std::string& name) {
    RequestRecord r(kNameRecordSize);
    NameField(r, name);
    r.Seek(kNameRecordSize);
    return r;
}

RequestRecord AddFriend(const std::string& name) {
    RequestRecord r(kAddFriendSize);
    NameField(r, name);
    r.Seek(kAddFriendSize);
    return r;
}

RequestRecord Answer(const std::string& own, const std::string& requester, int answer) {
    RequestRecord r(kAnswerSize);
    // After these 8 bytes the own name lies at 8, the requester at 25 and the answer at 42.
    r.Zeros(8);
    NameField(r, own);
    NameField(r, requester);
    r.U8(uint8_t(answer));
    r.Seek(kAnswerSize);
    return r;
}

RequestRecord UserSearch(const std::string& text, int kind, int page) {
    RequestRecord r(kSearchSize);
    r.U8(1);
    NameField(r, text);
    // The kind and the page are one byte each, so page 256 would be sent as 0.
    r.U8(uint8_t(kind));
    r.U8(uint8_t(page));
    r.Seek(kSearchSize);
    return r;
}

RequestRecord Message(const std::string& receiver, const std::string& text) {
    // The text ends at its first NUL or at 1024 bytes. The record holds 52 bytes before the text
    // and 4 after it: 5 bytes of text start at 52 and make a record of 61.
    const size_t n = std::min(strnlen(text.c_str(), text.size()), size_t(kMaxMessageText));
    RequestRecord r(n + 56);
    r.Seek(25);
    NameField(r, receiver);
    r.U8(0);
    r.Seek(50);
    r.U16(uint16_t(n));
    r.Bytes(text.data(), n);
    r.Seek(n + 56);
    return r;
}

RequestRecord Board(const std::string& text) {
    // The length sent here includes the NUL: "abc" gives 4 in a record of 6 bytes.
    const size_t m = strnlen(text.c_str(), text.size()) + 1;
    RequestRecord r(m + 2);
    r.U16(uint16_t(m));
    r.Bytes(text.c_str(), m);
    return r;
}

RequestRecord Remark(const std::string& text) {
    RequestRecord r(kRemarkSize);
    r.Text(text.c_str(), 65);
    r.Seek(kRemarkSize);
    return r;
}

RequestRecord TextRequest(const std::string& text) {
    const size_t n = strnlen(text.c_str(), text.size());
    RequestRecord r(n + 21);
    // The length leaves out the NUL although the NUL is sent: "abc" gives 3, its 4 bytes start at
    // 20 and the record has 24.
    r.U16(uint16_t(n));
    r.Seek(20);
    r.Bytes(text.c_str(), n + 1);
    return r;
}

RequestRecord Zeros(size_t size) {
    RequestRecord r(size);
    r.Seek(size);
    return r;
}

std::string TextAt(const unsigned char* record, size_t size, size_t at, size_t width) {
    // This check also keeps size - at below from wrapping.
    if (!record || at >= size)
        return std::string();
    const char* text = reinterpret_cast<const char*>(record + at);
    return std::string(text, strnlen(text, std::min(size - at, width)));
}

std::string NameAt(const unsigned char* record, size_t size, size_t at) {
    return TextAt(record, size, at, kNameBytes);
}

bool ReadContact(const unsigned char* record, size_t size, size_t at, ContactFields* out) {
    PacketReader in(record, size);
    unsigned char name[kNameField];
    uint8_t relation = 0, status = 0, sex = 0, head = 0, extra = 0;
    uint32_t id = 0;
    in.Seek(at);
    in.Bytes(name, sizeof name);
    in.U8(&relation);
    in.U8(&status);
    in.U8(&sex);
    in.U8(&head);
    in.U8(&extra);
    in.Skip(2);
    in.U32(&id);
    // Nothing is kept from these bytes, but skipping them makes the entry count as whole only with
    // all its 36 bytes: 17 + 5 + 2 + 4 + 8.
    in.Skip(8);
    // One test covers all the reads above. On failure out is left untouched.
    if (!in.Ok())
        return false;
    out->name = NameAt(name, sizeof name, 0);
    out->relation = relation;
    out->status = status;
    out->sex = sex;
    out->headImage = head;
    out->extra = extra;
    out->characterId = int(id);
    return true;
}

}  // namespace messengerrecords
