// The server's family records: the model applies what it keeps, the
// controller tells the player and keeps the family windows in step.
#include <cstring>
#include <string>

#include "base/ekDBCS.h"
#include "base/ekReport.h"
#include "client/data/FamilyMemberList.h"
#include "client/data/SFamilyInfo.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUIFamilyInfo.h"
#include "client/dialogs/social/FamilyMainDlg.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CFamilyIconCache.h"

namespace {

// The second name of an invitation starts at 25 = 8 + 17, which leaves the first one 16 characters
// and one more byte.
enum : size_t { kOwnFamilyAt = 112, kInviterAt = 8, kInvitingFamilyAt = 25, kNameChars = 16, kAddedNameAt = 8 };

// Returns void, so a handler can report a short record and leave in one return statement.
void Drop(const char* handler, uint16_t type, size_t length) { PacketReader::ReportShort(handler, type, length); }

// False when the record ends before the four bytes of the id. The offset differs between record
// types, so each handler passes its own.
bool ReadId(const uint8_t* record, size_t length, size_t at, int32_t* id) {
    PacketReader r(record, length);
    return r.Seek(at) && r.I32(id);
}

// A name field of 16 characters that may end with the record.
void ReadName(const uint8_t* record, size_t length, size_t at, char (&out)[CUIFamily::kNameBytes]) {
    // Emptied first, so a record that ends before the field gives an empty name instead of
    // leftover stack bytes.
    out[0] = 0;
    PacketReader r(record, length);
    if (r.Seek(at))
        r.Text(out, sizeof out, std::min<size_t>(kNameChars, r.Remaining()));
}

}  // namespace

// Answers 1 for the family records and 0 for the two player init records, although it reads the
// family id from those as well. Without a member list or a record nothing is handled.
int CUIFamily::OnPacket(uint16_t type, const uint8_t* record, size_t length) {
    if (!m_pMembers || !record)
        return 0;
    switch (type) {
    case PacketType::KELGP_G_TYPE_PLAYERINIT:
    case PacketType::KELGP_G_TYPE_PLAYERINITAGAIN: OnOwnFamilyId(record, length); return 0;
    case PacketType::KELGP_G_TYPE_FAMILYLIST: OnFamilyList(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE:
    case PacketType::KELGP_G_TYPE_FAMILYMEMBEROFFLINE: OnOnline(type, record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED: OnMemberAdded(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED: OnMemberRemoved(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYCREATION: OnCreation(); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYINVITATION: OnInvitation(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYICONADDED: OnEmblemAdded(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYBOARD: OnBoard(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYDISSOLVED: OnDissolved(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS: OnRights(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYICONUPDATE: OnEmblemChanged(record, length); return 1;
    case PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED: OnMasterChanged(record, length); return 1;
    default: return 0;
    }
}

// A negative id means the player belongs to no family, and the member list is reset. A record too
// short for the id is passed over without a report, unlike in the other handlers.
void CUIFamily::OnOwnFamilyId(const uint8_t* record, size_t length) {
    int32_t id = 0;
    SFamilyInfo* family = Family();
    if (!family || !ReadId(record, length, kOwnFamilyAt, &id))
        return;
    family->m_nId = id;
    if (id < 0) {
        m_pMembers->Reset();
        RefreshMain();
    }
}

void CUIFamily::OnFamilyList(const uint8_t* record, size_t length) {
    PacketReader r(record, length);
    uint8_t kind = 0, count = 0;
    // The kind is at byte 4 and the count at byte 5. Both must be readable before the member list
    // gets the record.
    if (!r.Seek(4) || !r.U8(&kind) || !r.U8(&count))
        return Drop("CUIFamily::OnFamilyList", PacketType::KELGP_G_TYPE_FAMILYLIST, length);
    m_pMembers->OnFamilyList(record, length);
    // Kind 0 refreshes only the rows and buttons. It returns before the creation messages, so a
    // pending m_bCreateRequested stays set for a later list of another kind.
    if (kind == 0) {
        RefreshRows();
        if (m_pMain)
            m_pMain->RefreshButtonsByPermission();
        return;
    }
    RefreshMain();
    const char* name = FamilyName();
    // The success messages need the player's own request, enough members and a known name. The
    // master gets two of them before the line that every requester gets.
    if (m_bCreateRequested && count >= kSmallFamily && name) {
        if (Family()->m_nMasterId == OwnId()) {
            Message(GAME_TEXT("STR_FAMILY_CR_SCUESS"));
            MessageF(GAME_TEXT("STR_FAMILY_JOIN_SCUESS"), name);
        }
        MessageF(GAME_TEXT("STR_FAMILY_JOIN_TIP"), name);
    }
    // Cleared even when the conditions above failed, so a later list does not announce the
    // founding.
    m_bCreateRequested = 0;
}

void CUIFamily::OnOnline(uint16_t type, const uint8_t* record, size_t length) {
    const bool online = type == PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE;
    int32_t id = 0;
    if (!ReadId(record, length, 0, &id))
        return Drop("CUIFamily::OnOnline", type, length);
    if (online)
        m_pMembers->SetMemberOnline(record, length);
    else
        m_pMembers->SetMemberOffline(record, length);
    RefreshRows();
    // Looked up after the update. An id that is not in the list changes the rows at most and posts
    // no line.
    if (const FamilyMember* member = Member(id)) {
        ekFormatTo(m_szMessage, sizeof m_szMessage, (online ? GAME_TEXT("STR_FAMILY_ONLINE_TIP") : GAME_TEXT("STR_FAMILY_OFFLINE_TIP")),
                   member->m_szName);
        PostLine(m_szMessage, kSystemChannel);
    }
}

void CUIFamily::OnMemberAdded(const uint8_t* record, size_t length) {
    if (length < FamilyMemberList::kAddedSize)
        return Drop("CUIFamily::OnMemberAdded", PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED, length);
    char name[kNameBytes];
    ReadName(record, length, kAddedNameAt, name);
    // The line is posted only if the list took the member in. The name comes from the record
    // itself, so it needs no lookup.
    if (m_pMembers->AddMember(record, length)) {
        ekFormatTo(m_szMessage, sizeof m_szMessage, GAME_TEXT("STR_FAMILY_JOIN_TIP3"), name);
        PostLine(m_szMessage, kFamilyChannel);
    }
    RefreshRows();
}

// Handles both another member's departure and the player's own. The first costs one row, the
// second ends the family for this client and refreshes the whole main window.
void CUIFamily::OnMemberRemoved(const uint8_t* record, size_t length) {
    int32_t id = 0;
    if (!ReadId(record, length, 0, &id))
        return Drop("CUIFamily::OnMemberRemoved", PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, length);
    // Must come before RemoveMember, since the name is read from the entry that is about to go.
    if (const FamilyMember* member = Member(id)) {
        ekFormatTo(m_szMessage, sizeof m_szMessage, GAME_TEXT("STR_FAMILY_LEVAV_TIP"), member->m_szName);
        PostLine(m_szMessage, kFamilyChannel);
    }
    if (id != OwnId()) {
        m_pMembers->RemoveMember(record, length);
        RefreshRows();
        return;
    }
    // A player who asked to leave knows already; only a removal without such a request brings this
    // message. The family name is tested while the member list is still untouched.
    if (!m_bLeaveRequested && FamilyName())
        Message(GAME_TEXT("STR_FAMILY_FREE"));
    // Reset here so that a removal from a later family is announced again.
    m_bLeaveRequested = 0;
    m_pMembers->RemoveMember(record, length);
    RefreshMain();
}

void CUIFamily::OnCreation() {
    const SFamilyInfo* family = Family();
    // An id of 1 or more counts as an existing family, so neither 0 nor a negative id blocks the
    // founding.
    if (family && family->m_nId >= 1) {
        Message(GAME_TEXT("STR_ALERY_EXISTS_CR_TIP"));
        return;
    }
    if (!m_pInfo)
        return;
    // The mode is set before the window is shown. Its preselected system emblem is not touched by
    // the loading of own emblems on show.
    m_pInfo->SetCreateMode();
    Show(m_pInfo, 1);
}

void CUIFamily::OnInvitation(const uint8_t* record, size_t length) {
    int32_t id = 0;
    if (!ReadId(record, length, 0, &id))
        return Drop("CUIFamily::OnInvitation", PacketType::KELGP_G_TYPE_FAMILYINVITATION, length);
    // One invitation is held at a time: while m_nInvitation is 0 or more, further ones are ignored
    // without a message, as are those to a player who already has a family.
    if (id < 0 || m_nInvitation >= 0 || HasFamily())
        return;
    m_nInvitation = id;
    ReadName(record, length, kInviterAt, m_szInviter);
    ReadName(record, length, kInvitingFamilyAt, m_szInvitingFamily);
    const size_t n = ekFormatTo(m_szMessage, sizeof m_szMessage, GAME_TEXT("STR_FAMILY_INVIST_TIP"), m_szInviter,
                                m_szInvitingFamily);
    // Keeps the text terminated even if the formatted line filled the whole buffer.
    m_szMessage[kMessageBytes - 1] = 0;
    if (n <= kInviteLineBytes) {
        SetBoxLines(m_pInviteBox, m_szMessage, nullptr);
    } else {
        // The first line never ends in half a double-byte character.
        const size_t cut = ekDBCSFit(m_szMessage, n, kInviteLineBytes);
        // The first line needs a terminator at the cut, but m_szMessage must stay whole: its rest
        // is the second line, and Message shows the full text below. Hence the copy.
        const std::string first(m_szMessage, cut);
        SetBoxLines(m_pInviteBox, first.c_str(), m_szMessage + cut);
    }
    Show(m_pInviteBox, 1);
    Message(m_szMessage);
}

// The record may concern a family other than the player's own. The member list gets it in any
// case, the window is refreshed only for the own family. The id is at byte 4 here, but at byte 0
// in OnEmblemChanged.
void CUIFamily::OnEmblemAdded(const uint8_t* record, size_t length) {
    int32_t familyId = 0;
    if (!ReadId(record, length, 4, &familyId))
        return Drop("CUIFamily::OnEmblemAdded", PacketType::KELGP_G_TYPE_FAMILYICONADDED, length);
    m_pMembers->AddFamilyIcon(record, length);
    if (HasFamily() && familyId == Family()->m_nId && m_pMain) {
        m_pMain->RefreshName();
        m_pMain->RefreshEmblem();
    }
}

// The record is one length byte followed by the text. The stored notice is replaced only when the
// announced bytes are really there.
void CUIFamily::OnBoard(const uint8_t* record, size_t length) {
    PacketReader r(record, length);
    uint8_t n = 0;
    SFamilyInfo* family = Family();
    if (!family || !r.U8(&n))
        return Drop("CUIFamily::OnBoard", PacketType::KELGP_G_TYPE_FAMILYBOARD, length);
    if (n <= kBoardBytes) {
        if (r.Remaining() < n)
            return Drop("CUIFamily::OnBoard", PacketType::KELGP_G_TYPE_FAMILYBOARD, length);
        // The whole buffer is zeroed, so a notice of 4 bytes after one of 10 leaves no tail of the
        // older text and is terminated.
        std::memset(family->m_szNotice, 0, sizeof family->m_szNotice);
        r.Bytes(family->m_szNotice, n);
    }
    if (m_pMain)
        m_pMain->RefreshBoard();
    // The board is a member's text: it never forms a link in the chat.
    std::string line = family->m_szNotice;
    // Changes the copy in place; the notice kept in the family data and shown on the board stays
    // as received.
    NeutralizeUrlTags(line.data());
    PostLine(line.c_str(), kFamilyChannel);
}

void CUIFamily::OnDissolved(const uint8_t* record, size_t length) {
    int32_t familyId = 0;
    if (!ReadId(record, length, 0, &familyId))
        return Drop("CUIFamily::OnDissolved", PacketType::KELGP_G_TYPE_FAMILYDISSOLVED, length);
    // Decided before the member list handles the record, because the messages need the family name
    // and the refresh at the end needs to know whose family it was.
    const bool own = HasFamily() && familyId == Family()->m_nId;
    if (own)
        if (const char* name = FamilyName()) {
            MessageF(GAME_TEXT("STR_FAMILY_FIRE_ALL"), name);
            Message(GAME_TEXT("STR_FAMILY_FREE"));
        }
    m_pMembers->OnFamilyDissolved(record, length);
    if (own)
        RefreshMain();
}

void CUIFamily::OnRights(const uint8_t* record, size_t length) {
    int32_t id = 0;
    // Besides the id at bytes 4 to 7 the record must hold the four bytes after it, hence the extra
    // test for 12.
    if (!ReadId(record, length, 4, &id) || length < 12)
        return Drop("CUIFamily::OnRights", PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, length);
    m_pMembers->SetMemberRights(record, length);
    if (id != OwnId()) {
        RefreshRows();
        return;
    }
    // The buttons depend on the player's own rights, so a change for another member refreshes just
    // the rows.
    if (m_pMain)
        m_pMain->RefreshButtonsByPermission();
    RefreshRows();
    Message(GAME_TEXT("STR_FAMILY_RIGHT_UPDATE"));
}

void CUIFamily::OnEmblemChanged(const uint8_t* record, size_t length) {
    int32_t familyId = 0;
    if (!ReadId(record, length, 0, &familyId))
        return Drop("CUIFamily::OnEmblemChanged", PacketType::KELGP_G_TYPE_FAMILYICONUPDATE, length);
    m_pMembers->UpdateFamilyIcon(record, length);
    // Other families' emblems are updated above as well, but only a change of the own one reaches
    // the main window and the chat.
    if (!HasFamily() || familyId != Family()->m_nId)
        return;
    if (m_pMain)
        m_pMain->RefreshEmblem();
    PostLine(GAME_TEXT("STR_FAMILY_ICO_UPDATE"), kFamilyChannel);
}

void CUIFamily::OnMasterChanged(const uint8_t* record, size_t length) {
    int32_t master = 0;
    SFamilyInfo* family = Family();
    if (!family || !ReadId(record, length, 0, &master))
        return Drop("CUIFamily::OnMasterChanged", PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED, length);
    // The old master is saved first, since ChangeMaster is what replaces him and the button test
    // below needs both.
    const int32_t old = family->m_nMasterId, own = OwnId();
    m_pMembers->ChangeMaster(record, length);
    RefreshRows();
    if (master == own)
        if (const char* name = FamilyName())
            MessageF(GAME_TEXT("STR_FAMILY_IS_MASTER"), name);
    // Only the player who lost or gained the lead sees other buttons; for the rest the new row
    // order or marks are enough.
    if ((old == own || master == own) && m_pMain)
        m_pMain->RefreshButtonsByPermission();
    if (const FamilyMember* member = Member(master)) {
        ekFormatTo(m_szMessage, sizeof m_szMessage, GAME_TEXT("STR_FAMILY_WHO_MASTER"), member->m_szName);
        PostLine(m_szMessage, kFamilyChannel);
    }
}
