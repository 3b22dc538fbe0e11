/*
 * Applies the server's family records to the family data of the bound player and notes what the
 * dialogs have to redraw. Init binds the player first: until then the member handlers return
 * without effect, while the emblem handlers need only g_pFamilyWorld. A handler reads its record,
 * changes m_pFamily and, where the dialogs are to follow, either asks for a full rebuild or lists
 * the member id in m_Changes. A full list replaces what was held; further lists and single-member
 * records build on it. g_pFamilyWorld can be null, so its calls are guarded.
 */
#include "client/data/FamilyMemberList.h"

#include <cstring>

#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/data/IFamilyWorld.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// Sizes in bytes inside the records. In a 48-byte list entry the fixed fields take 12 bytes and
// the name 16, which ends at 28; the title starts one byte later, at 29, and has the remaining 19.
// An added-member record instead has 8 + 16 + 24 = 48.
enum : size_t { kNameSize = 16, kAddedTitleSize = 24, kEntryTitleAt = 29 };

// The member id of records that hold only it, at offset 0.
bool ReadId(const unsigned char* record, size_t length, int32_t* id) {
    PacketReader r(record, length);
    return r.I32(id);
}

}  // namespace

// The old emblem goes back before the pointers change, since m_pIcon would otherwise be
// overwritten while still held. A family id of 0 counts as a family; only negative ids mean none.
void FamilyMemberList::Init(CPlayerData* player) {
    ReleaseIcon();
    m_pPlayer = player;
    m_pFamily = player ? &player->m_Family : nullptr;
    if (m_pFamily && m_pFamily->m_nId >= 0 && g_pFamilyWorld)
        m_pIcon = g_pFamilyWorld->AcquireIcon(m_pFamily->m_nId);
}

// Clearing the pointer makes a second call harmless. When the world is already gone there is no
// one to give the emblem to, and the pointer is just dropped.
void FamilyMemberList::ReleaseIcon() {
    if (m_pIcon && g_pFamilyWorld)
        g_pFamilyWorld->ReleaseIcon(m_pIcon);
    m_pIcon = nullptr;
}

int32_t FamilyMemberList::OwnId() const { return m_pPlayer ? int32_t(m_pPlayer->m_Info.m_nId) : -1; }

// A pending rebuild covers any single change, so nothing is listed on top of it. Otherwise the
// last value for an id wins: a member removed (0) and added again (1) before the dialogs look is
// listed once, as 1.
void FamilyMemberList::RecordChange(int32_t id, int32_t value) {
    if (m_nChangeState == kRebuild)
        return;
    m_nChangeState = kListed;
    m_Changes[id] = value;
}

// Callers have checked m_pFamily. When the player is not among the members the rights stay as they
// are, because the own entry may have come with an earlier list record.
void FamilyMemberList::TakeOwnRights() {
    auto own = m_pFamily->m_Members.find(OwnId());
    if (own != m_pFamily->m_Members.end())
        m_pFamily->m_nOwnRights = own->second.m_nRights;
}

// The caller has already put the announced count into m_nMemberCount and set the family id; this
// only corrects the count for duplicates and adds up who is online.
void FamilyMemberList::AddEntries(const unsigned char* record, size_t length, size_t at, int count) {
    for (int i = 0; i < count; ++i, at += kMemberSize) {
        // Testing at first keeps the unsigned subtraction from wrapping. With 136 bytes, a start
        // at 8 and a count of 3, the entries at 8 and 56 fit, but at 104 only 32 bytes are left,
        // so the third is reported and reading stops.
        if (at > length || length - at < kMemberSize) {
            ekReport(kLevelError, "FamilyMemberList: the record holds %d of its %d members", i, count);
            return;
        }
        const unsigned char* e = record + at;
        PacketReader r(e, kMemberSize);
        FamilyMember member;
        uint16_t level = 0;
        uint8_t online = 0, profession = 0;
        // These reads need no check: the test above guarantees all 48 bytes of the entry.
        r.I32(&member.m_nId);
        r.I32(&member.m_nRights);
        r.U16(&level);
        r.U8(&online);
        r.U8(&profession);
        member.m_nLevel = level;
        member.m_bOnline = online;
        member.m_nProfession = profession;
        r.Text(member.m_szName, sizeof member.m_szName, kNameSize);
        r.Seek(kEntryTitleAt);
        r.Text(member.m_szTitle, sizeof member.m_szTitle, kMemberSize - kEntryTitleAt);
        // emplace keeps the entry already there, so a duplicate changes neither its data nor the
        // online count, and is taken off the announced total.
        if (!m_pFamily->m_Members.emplace(member.m_nId, member).second) {
            ekReport(kLevelError, "初始化家族成员列表时发现重复的成员, ID: %d", member.m_nId);
            --m_pFamily->m_nMemberCount;
        } else if (member.m_bOnline) {
            ++m_pFamily->m_nOnlineCount;
        }
        if (g_pFamilyWorld)
            g_pFamilyWorld->SetFamilyIdById(int64_t(member.m_nId), m_pFamily->m_nId);
    }
}

// The kind byte is at offset 4. Both handlers get the whole record and read it again from its
// start; other kinds are ignored.
void FamilyMemberList::OnFamilyList(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint8_t kind = 0;
    if (!r.Skip(4) || !r.U8(&kind))
        return PacketReader::ReportShort("FamilyMemberList::OnFamilyList", PacketType::KELGP_G_TYPE_FAMILYLIST, length);
    if (kind == 1)
        OnFamilyInfo(record, length);
    else if (kind == 0)
        InitMembers(record, length);
}

// The count is at offset 5, the notice length at 6, the ids from 8 and the level at 21. Members
// start at 40 and the notice follows the last of them.
void FamilyMemberList::OnFamilyInfo(const unsigned char* record, size_t length) {
    if (!m_pFamily)
        return;
    PacketReader r(record, length);
    uint8_t count = 0, noticeLength = 0, level = 0;
    int32_t familyId = 0, masterId = 0, headerValue = 0;
    r.Skip(5);
    r.U8(&count);
    r.U8(&noticeLength);
    r.Seek(8);
    r.I32(&familyId);
    r.I32(&masterId);
    r.I32(&headerValue);
    r.Skip(1);
    r.U8(&level);
    // This one test covers the unchecked reads above, and it comes before any change to the
    // family, so a short record leaves the old data whole.
    if (!r.Seek(kListHeaderSize + kInfoHeaderSize))
        return PacketReader::ReportShort("FamilyMemberList::OnFamilyInfo", PacketType::KELGP_G_TYPE_FAMILYLIST, length);

    SFamilyInfo& family = *m_pFamily;
    // Moving straight from one family to another is reported, and the old family is cleared first
    // so that nothing of it is mixed into the new one.
    if (familyId != family.m_nId && family.m_nId >= 0) {
        ekReport(kLevelError, "家族成员没有通过删除就直接从一个家族转成另外一个家族, \t\t\t\tid: %d, fid1: %d, fid2: %d",
                 OwnId(), family.m_nId, familyId);
        Reset();
    }
    // Needed even when the same family is announced again, as the emblem acquired earlier would
    // otherwise not be given back.
    ReleaseIcon();
    if (g_pFamilyWorld) {
        m_pIcon = g_pFamilyWorld->AcquireIcon(familyId);
        g_pFamilyWorld->SetOwnFamilyId(familyId);
    }
    family.m_nId = familyId;
    family.m_nMasterId = masterId;
    family.m_nHeaderValue = headerValue;
    family.m_nLevel = level;
    std::memset(family.m_szNotice, 0, sizeof family.m_szNotice);
    // With 3 members the notice starts at 8 + 32 + 3 * 48 = 184. A length over kMaxNotice or a
    // start outside the record leaves the notice empty.
    const size_t noticeAt = kListHeaderSize + kInfoHeaderSize + kMemberSize * count;
    PacketReader notice(record, length);
    if (noticeLength <= kMaxNotice && notice.Seek(noticeAt))
        notice.Text(family.m_szNotice, sizeof family.m_szNotice, noticeLength);
    // Cleared before the entries are read, so the rights are 0 unless this record lists the
    // player.
    family.m_nOwnRights = 0;
    family.m_Members.clear();
    m_Changes.clear();
    m_nChangeState = kRebuild;
    // Has to be set before AddEntries, which lowers it for duplicates.
    family.m_nMemberCount = count;
    family.m_nOnlineCount = 0;
    AddEntries(record, length, kListHeaderSize + kInfoHeaderSize, count);
    TakeOwnRights();
}

// Adds to the list already held: with 40 members, a record of 12 that repeats one of them gives 40
// + 12 - 1 = 51. The entries start at 8, as this kind has no family header.
void FamilyMemberList::InitMembers(const unsigned char* record, size_t length) {
    if (!m_pFamily)
        return;
    PacketReader r(record, length);
    uint8_t count = 0;
    if (!r.Skip(5) || !r.U8(&count))
        return PacketReader::ReportShort("FamilyMemberList::InitMembers", PacketType::KELGP_G_TYPE_FAMILYLIST, length);
    m_nChangeState = kRebuild;
    m_Changes.clear();
    m_pFamily->m_nMemberCount += count;
    AddEntries(record, length, kListHeaderSize, count);
    TakeOwnRights();
}

// Serves both status records; online also selects the name and packet type for the log. An id that
// is not in the list is ignored.
void FamilyMemberList::SetOnline(const unsigned char* record, size_t length, int32_t online) {
    int32_t id = 0;
    if (!m_pFamily)
        return;
    if (!ReadId(record, length, &id))
        return PacketReader::ReportShort(
            online ? "FamilyMemberList::SetMemberOnline" : "FamilyMemberList::SetMemberOffline",
            online ? PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE : PacketType::KELGP_G_TYPE_FAMILYMEMBEROFFLINE,
            length);
    auto it = m_pFamily->m_Members.find(id);
    if (it == m_pFamily->m_Members.end() || it->second.m_bOnline == online)
        return;
    it->second.m_bOnline = online;
    m_pFamily->m_nOnlineCount += online ? 1 : -1;
    RecordChange(id, 1);
}

void FamilyMemberList::SetMemberOnline(const unsigned char* record, size_t length) { SetOnline(record, length, 1); }
void FamilyMemberList::SetMemberOffline(const unsigned char* record, size_t length) { SetOnline(record, length, 0); }

// A known member is refreshed rather than refused, its rights going back to 0, and the result is
// then 0 so that no join is announced.
int FamilyMemberList::AddMember(const unsigned char* record, size_t length) {
    if (!m_pFamily)
        return 0;
    PacketReader r(record, length);
    int32_t id = 0;
    uint16_t level = 0;
    uint8_t online = 0, profession = 0;
    r.I32(&id);
    r.U16(&level);
    r.U8(&online);
    r.U8(&profession);
    // The length test also covers the name at 8 and the title at 24, which are read further down
    // without a check.
    if (!r.Ok() || length < kAddedSize) {
        PacketReader::ReportShort("FamilyMemberList::AddMember", PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED, length);
        return 0;
    }
    const int32_t isOnline = online ? 1 : 0;
    auto found = m_pFamily->m_Members.find(id);
    int result = 0;
    if (found == m_pFamily->m_Members.end()) {
        found = m_pFamily->m_Members.emplace(id, FamilyMember()).first;
        ++m_pFamily->m_nMemberCount;
        m_pFamily->m_nOnlineCount += isOnline;
        result = 1;
    } else {
        // Only the difference counts: offline to online gives 1 - 0 = 1, online to online 1 - 1 =
        // 0.
        m_pFamily->m_nOnlineCount += isOnline - (found->second.m_bOnline ? 1 : 0);
    }
    FamilyMember& member = found->second;
    member.m_bOnline = isOnline;
    member.m_nId = id;
    member.m_nLevel = level;
    member.m_nProfession = profession;
    member.m_nRights = 0;
    r.Text(member.m_szName, sizeof member.m_szName, kNameSize);
    r.Text(member.m_szTitle, sizeof member.m_szTitle, kAddedTitleSize);
    RecordChange(id, 1);
    if (g_pFamilyWorld)
        g_pFamilyWorld->SetFamilyIdById(int64_t(id), m_pFamily->m_nId);
    return result;
}

void FamilyMemberList::RemoveMember(const unsigned char* record, size_t length) {
    int32_t id = 0;
    if (!m_pFamily)
        return;
    if (!ReadId(record, length, &id))
        return PacketReader::ReportShort("FamilyMemberList::RemoveMember", PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED,
                                         length);
    auto it = m_pFamily->m_Members.find(id);
    if (it == m_pFamily->m_Members.end())
        return;
    // The counts are settled before the erase, since the online flag is read through the iterator.
    --m_pFamily->m_nMemberCount;
    if (it->second.m_bOnline)
        --m_pFamily->m_nOnlineCount;
    m_pFamily->m_Members.erase(it);
    if (g_pFamilyWorld)
        g_pFamilyWorld->SetFamilyIdById(int64_t(id), -1);
    // When the player itself leaves, Reset asks for a rebuild, and RecordChange below then adds
    // nothing.
    if (id == OwnId())
        Reset();
    RecordChange(id, 0);
}

// The id is at offset 4 and the rights at 8. The player's own rights are kept a second time in
// m_nOwnRights, so both copies have to change together.
void FamilyMemberList::SetMemberRights(const unsigned char* record, size_t length) {
    if (!m_pFamily)
        return;
    PacketReader r(record, length);
    int32_t id = 0, rights = 0;
    if (!r.Skip(4) || !r.I32(&id) || !r.I32(&rights))
        return PacketReader::ReportShort("FamilyMemberList::SetMemberRights",
                                         PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, length);
    auto it = m_pFamily->m_Members.find(id);
    if (it == m_pFamily->m_Members.end())
        return;
    it->second.m_nRights = rights;
    if (id == OwnId())
        m_pFamily->m_nOwnRights = rights;
}

// A negative id, or the master already held, is reported and changes nothing. Otherwise the new
// master gets rights -1 and the old one 0.
void FamilyMemberList::ChangeMaster(const unsigned char* record, size_t length) {
    int32_t master = 0;
    if (!m_pFamily)
        return;
    if (!ReadId(record, length, &master))
        return PacketReader::ReportShort("FamilyMemberList::ChangeMaster", PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED,
                                         length);
    SFamilyInfo& family = *m_pFamily;
    const int32_t old = family.m_nMasterId;
    if (master < 0 || master == old) {
        ekReport(kLevelError, "更新族长包的族长ID无效");
        return;
    }
    // The missing text is used as the log format and must take exactly one %d. A member not in the
    // list is only logged; the change of master goes on.
    auto setRights = [&](int32_t id, int32_t rights, const char* missing) {
        auto it = family.m_Members.find(id);
        if (it == family.m_Members.end()) {
            ekReport(kLevelError, missing, id);
            return;
        }
        it->second.m_nRights = rights;
        if (id == OwnId())
            family.m_nOwnRights = rights;
    };
    setRights(master, -1, "新的族长不在家族成员列表中: %d");
    setRights(old, 0, "老的族长不在家族成员列表中: %d");
    if (m_nChangeState != kRebuild) {
        m_nChangeState = kListed;
        m_Changes[old] = 1;
        m_Changes[master] = 1;
    }
    family.m_nMasterId = master;
}

// The family id is at 4, the 256 image bytes at 8 and the name at 264, so 280 bytes are needed.
void FamilyMemberList::AddFamilyIcon(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    int32_t familyId = 0;
    char name[kNameSize + 1];
    if (!r.Skip(4) || !r.I32(&familyId) || !r.Skip(kIconSize) || !r.Text(name, sizeof name, kNameSize))
        return PacketReader::ReportShort("FamilyMemberList::AddFamilyIcon", PacketType::KELGP_G_TYPE_FAMILYICONADDED,
                                         length);
    if (!g_pFamilyWorld)
        return;
    g_pFamilyWorld->AddIcon(familyId, name, record + 8);
    g_pFamilyWorld->ReacquireFamilyEmblems(familyId);
}

// Unlike the added emblem, the id is at 0 here and the image at 4, so 260 bytes are enough.
void FamilyMemberList::UpdateFamilyIcon(const unsigned char* record, size_t length) {
    int32_t familyId = 0;
    if (!ReadId(record, length, &familyId) || length < 4 + kIconSize)
        return PacketReader::ReportShort("FamilyMemberList::UpdateFamilyIcon",
                                         PacketType::KELGP_G_TYPE_FAMILYICONUPDATE, length);
    if (g_pFamilyWorld)
        g_pFamilyWorld->UpdateIcon(familyId, record + 4);
}

// The own list is reset first, which gives its emblem back before the world removes it. The world
// part runs for other families too.
void FamilyMemberList::OnFamilyDissolved(const unsigned char* record, size_t length) {
    int32_t familyId = 0;
    if (!ReadId(record, length, &familyId))
        return PacketReader::ReportShort("FamilyMemberList::OnFamilyDissolved",
                                         PacketType::KELGP_G_TYPE_FAMILYDISSOLVED, length);
    if (m_pFamily && familyId == m_pFamily->m_nId)
        Reset();
    if (!g_pFamilyWorld)
        return;
    g_pFamilyWorld->DropFamilyMembers(familyId);
    g_pFamilyWorld->RemoveIcon(familyId);
}

// The player stays bound, so a later full list can fill the record again. The ids become -1
// because 0 would pass as a family in Init.
void FamilyMemberList::Reset() {
    if (!m_pFamily)
        return;
    SFamilyInfo& family = *m_pFamily;
    family.m_nId = -1;
    family.m_nLevel = 0;
    family.m_nHeaderValue = 0;
    family.m_nMasterId = -1;
    family.m_nOwnRights = 0;
    family.m_nOnlineCount = 0;
    family.m_nMemberCount = 0;
    std::memset(family.m_szNotice, 0, sizeof family.m_szNotice);
    family.m_Members.clear();
    ReleaseIcon();
    m_Changes.clear();
    m_nChangeState = kRebuild;
    if (g_pFamilyWorld)
        g_pFamilyWorld->SetOwnFamilyId(-1);
}
