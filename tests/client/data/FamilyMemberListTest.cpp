// The family model: the member list records, single-member changes with
// their change states, the master change, emblems and leaving a family,
// and what it tells the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "client/data/CPlayerData.h"
#include "client/data/FamilyMemberList.h"
#include "tests/client/data/FamilyWorldFake.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/support/ReportCapture.h"

namespace {

using scenetest::Record;
using Calls = std::vector<std::string>;

// Feeds hand-built packets to a FamilyMemberList and checks what they leave in the player's
// m_Family, in the list's change state and in the calls recorded by the fake world. The helpers
// lay out the packet bytes, Info() sends a whole family and More() adds members to it; the
// single-member packets then work on that family. A whole family record leaves the state at
// kRebuild, so cases set kNoChange by hand before they look for listed changes. world.Take() hands
// over the calls since the last Take(), which is why cases also call it just to empty the record.
struct Member {
    int32_t id;
    int32_t rights;
    int online;
    std::string name;
    std::string title;
};

void PutMember(Record& r, size_t at, const Member& m) {
    // One member takes 48 bytes: id at 0, rights at 4, a 16-bit level at 8, the online flag at 10,
    // profession at 11, name at 12 and title at 29. Level 30 and profession 4 are fixed here and
    // expected again by the first case.
    r.U32(at, uint32_t(m.id)).U32(at + 4, uint32_t(m.rights)).U16(at + 8, 30).U8(at + 10, uint32_t(m.online));
    r.U8(at + 11, 4).Text(at + 12, m.name).Text(at + 29, m.title).Resize(at + 48);
}

// 0x42A0 of kind 1 (the whole family) or 0 (more members).
Record FamilyList(int kind, const std::vector<Member>& members, int32_t familyId = 5, int32_t master = 10,
                  const std::string& notice = "") {
    Record r(8);
    // The header holds the kind, the number of members and the notice length in bytes, one byte
    // each.
    r.U8(4, uint32_t(kind)).U8(5, uint32_t(members.size())).U8(6, uint32_t(notice.size()));
    size_t at = 8;
    if (kind == 1) {
        // Only a whole family carries these fields, which push its first member from byte 8 to
        // byte 40.
        r.U32(8, uint32_t(familyId)).U32(12, uint32_t(master)).U32(16, 77).U8(21, 3).Resize(40);
        at = 40;
    }
    for (const Member& m : members) {
        PutMember(r, at, m);
        at += 48;
    }
    // The notice follows the last member, so its place depends on how many there are.
    if (kind == 1)
        r.Text(at, notice);
    return r;
}

// Just an id in four bytes, the whole packet for several of the changes.
Record Id(int32_t id) { return Record(4).U32(0, uint32_t(id)); }

class FamilyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Member 10 is the player, so rights given to 10 are also the player's own, and removing
        // 10 means leaving the family.
        player.m_Info.m_nId = 10;
        list.Init(&player);
    }
    void Info(const std::vector<Member>& members, int32_t familyId = 5, int32_t master = 10,
              const std::string& notice = "") {
        const Record r = FamilyList(1, members, familyId, master, notice);
        list.OnFamilyList(r.data(), r.size());
    }
    void More(const std::vector<Member>& members) {
        const Record r = FamilyList(0, members);
        list.OnFamilyList(r.data(), r.size());
    }
    template <class Op>
    void Apply(Op op, const Record& r) {
        (list.*op)(r.data(), r.size());
    }
    const SFamilyInfo& family() const { return player.m_Family; }

    // The log and world come before the player and list, so they are destroyed after them and are
    // there as long as the list can report to them.
    ektest::ReportCapture log;
    familytest::RecordingFamilyWorld world;
    CPlayerData player;
    FamilyMemberList list;
};

TEST_F(FamilyTest, FamilyRecordFillsTheMembersAndTellsTheMap) {
    Info({{10, 0x0F, 1, "我", "族长"}, {11, 0, 1, "乙", ""}, {11, 3, 0, "丙", ""}, {12, 0, 0, "丁", ""}}, 5, 10,
         "今晚集合");
    EXPECT_EQ(5, family().m_nId);
    EXPECT_EQ(10, family().m_nMasterId);
    EXPECT_EQ(77, family().m_nHeaderValue);
    EXPECT_EQ(3, family().m_nLevel);
    EXPECT_STREQ("今晚集合", family().m_szNotice);
    EXPECT_EQ(3u, family().m_Members.size());
    // Four members are sent and id 11 comes twice: 4 - 1 = 3. The online count of 2 is made of 10
    // and the first 11.
    EXPECT_EQ(3, family().m_nMemberCount);  // the repeated id is counted out
    EXPECT_EQ(2, family().m_nOnlineCount);
    EXPECT_EQ(0x0F, family().m_nOwnRights);
    EXPECT_STREQ("乙", family().m_Members.at(11).m_szName);  // the first stays
    EXPECT_STREQ("族长", family().m_Members.at(10).m_szTitle);
    EXPECT_EQ(30, family().m_Members.at(11).m_nLevel);
    EXPECT_EQ(4, family().m_Members.at(11).m_nProfession);
    EXPECT_TRUE(log.has("初始化家族成员列表时发现重复的成员, ID: 11"));
    EXPECT_EQ(FamilyMemberList::kRebuild, list.m_nChangeState);
    // The emblem is taken before the members are told to the map. The repeated 11 is told as well,
    // which makes four id calls for three members.
    EXPECT_EQ((Calls{"acquire 5", "own 5", "id 10 5", "id 11 5", "id 11 5", "id 12 5"}), world.Take());
    EXPECT_EQ(1, world.Uses(5));

    Info({}, 5, 10, std::string(133, 'x'));  // a notice over 132 bytes is not taken
    // A notice that is too long is neither cut nor ignored: the earlier notice is cleared.
    EXPECT_STREQ("", family().m_szNotice);
    Info({}, 5, 10, std::string(132, 'y'));
    EXPECT_EQ(132u, std::string(family().m_szNotice).size());
    EXPECT_EQ(1, world.Uses(5));  // given back before it is taken again
}

TEST_F(FamilyTest, ContinuationsAddUpAndANewFamilyRecordStartsOver) {
    Info({{10, 0, 1, "我", ""}});
    More({{20, 0, 1, "a", ""}, {21, 0, 0, "b", ""}});
    More({{22, 0, 1, "c", ""}});
    // 1 + 2 + 1 members, of whom 21 is offline.
    EXPECT_EQ(4, family().m_nMemberCount);
    EXPECT_EQ(3, family().m_nOnlineCount);
    EXPECT_EQ(4u, family().m_Members.size());
    // The same family sent whole again replaces the four members instead of adding to them.
    Info({{10, 0, 1, "我", ""}, {30, 0, 0, "d", ""}});
    EXPECT_EQ(2, family().m_nMemberCount);
    EXPECT_EQ(2u, family().m_Members.size());

    // A record of another family without leaving the first resets first.
    world.Take();
    Info({{10, 0, 1, "我", ""}}, 6);
    EXPECT_TRUE(log.has("家族成员没有通过删除就直接从一个家族转成另外一个家族, \t\t\t\tid: 10, fid1: 5, fid2: 6"));
    // The old family is left completely, emblem and own id, before the new one is taken up.
    EXPECT_EQ((Calls{"release 5", "own -1", "acquire 6", "own 6", "id 10 6"}), world.Take());
    EXPECT_EQ(6, family().m_nId);
    EXPECT_EQ(0, world.Uses(5));

    // A list cut inside a member keeps those before it.
    Record cut = FamilyList(0, {{40, 0, 0, "e", ""}, {41, 0, 0, "f", ""}});
    // The header still says two members, but the second has only 47 of its 48 bytes.
    cut.Resize(cut.size() - 1);
    list.OnFamilyList(cut.data(), cut.size());
    EXPECT_EQ(1u, family().m_Members.count(40));
    EXPECT_EQ(0u, family().m_Members.count(41));
}

TEST_F(FamilyTest, SingleChangesAreListedUnlessTheListIsRebuilt) {
    Info({{10, 0, 1, "我", ""}, {11, 0, 1, "乙", ""}, {12, 0, 0, "丙", ""}});
    Apply(&FamilyMemberList::SetMemberOffline, Id(11));
    EXPECT_EQ(FamilyMemberList::kRebuild, list.m_nChangeState);  // rebuilding anyway: nothing listed
    EXPECT_TRUE(list.m_Changes.empty());
    // The family data follows the change even when nothing is listed: 2 online become 1.
    EXPECT_EQ(1, family().m_nOnlineCount);

    list.m_nChangeState = FamilyMemberList::kNoChange;  // as the dialogs leave it
    // Neither an unchanged status nor an unknown id counts as a change, so the state stays at
    // kNoChange.
    Apply(&FamilyMemberList::SetMemberOffline, Id(12));  // already offline
    Apply(&FamilyMemberList::SetMemberOnline, Id(99));
    EXPECT_EQ(FamilyMemberList::kNoChange, list.m_nChangeState);
    Apply(&FamilyMemberList::SetMemberOnline, Id(12));
    EXPECT_EQ(2, family().m_nOnlineCount);
    EXPECT_EQ(FamilyMemberList::kListed, list.m_nChangeState);
    // The value is 1 for a member that was added or changed and 0 for one that was removed, as for
    // 11 below.
    EXPECT_EQ((std::map<int32_t, int32_t>{{12, 1}}), list.m_Changes);

    Record added(48);
    // This layout differs from the list's: level at 4, online flag at 6, profession at 7, name at
    // 8 and title at 24. The title fills its 24 bytes to the end of the packet with no closing
    // zero and must still be read whole.
    added.U32(0, 13).U16(4, 44).U8(6, 1).U8(7, 9).Text(8, "新人").Text(24, std::string(24, 't'));
    world.Take();
    EXPECT_EQ(1, list.AddMember(added.data(), added.size()));
    EXPECT_EQ(4, family().m_nMemberCount);
    EXPECT_EQ(3, family().m_nOnlineCount);
    EXPECT_EQ(std::string(24, 't'), family().m_Members.at(13).m_szTitle);
    added.U8(6, 0);
    // The result tells new from known: 1 for the first call, 0 here. Only the online count moves,
    // from 3 to 2.
    EXPECT_EQ(0, list.AddMember(added.data(), added.size()));  // known: only updated
    EXPECT_EQ(4, family().m_nMemberCount);
    EXPECT_EQ(2, family().m_nOnlineCount);
    EXPECT_EQ((Calls{"id 13 5", "id 13 5"}), world.Take());

    Apply(&FamilyMemberList::RemoveMember, Id(11));
    EXPECT_EQ(3, family().m_nMemberCount);
    EXPECT_EQ(0u, family().m_Members.count(11));
    EXPECT_EQ(0, list.m_Changes.at(11));
    EXPECT_EQ((Calls{"id 11 -1"}), world.Take());

    Record rights(12);
    // The member id is at 4 and the rights at 8.
    rights.U32(4, 10).U32(8, 0x33);
    Apply(&FamilyMemberList::SetMemberRights, rights);
    EXPECT_EQ(0x33, family().m_nOwnRights);
    EXPECT_EQ(0x33, family().m_Members.at(10).m_nRights);
}

TEST_F(FamilyTest, MasterChanges) {
    Info({{10, -1, 1, "我", ""}, {11, 0, 1, "乙", ""}});
    list.m_nChangeState = FamilyMemberList::kNoChange;
    // The present master and a negative id are both refused with a report, and nothing changes.
    Apply(&FamilyMemberList::ChangeMaster, Id(10));
    Apply(&FamilyMemberList::ChangeMaster, Id(-3));
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(2, int(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.find("更新族长包的族长ID无效") != std::string::npos;
              })));
    EXPECT_EQ(FamilyMemberList::kNoChange, list.m_nChangeState);
    EXPECT_EQ(-1, family().m_Members.at(10).m_nRights);

    // The new master gets rights -1 and the old one 0. Both count as changed, and as the player
    // was the old master, the own rights drop too.
    Apply(&FamilyMemberList::ChangeMaster, Id(11));
    EXPECT_EQ(11, family().m_nMasterId);
    EXPECT_EQ(-1, family().m_Members.at(11).m_nRights);
    EXPECT_EQ(0, family().m_Members.at(10).m_nRights);
    EXPECT_EQ(0, family().m_nOwnRights);
    EXPECT_EQ((std::map<int32_t, int32_t>{{10, 1}, {11, 1}}), list.m_Changes);

    // An id outside the list is reported but still becomes the master: the next change names 50 as
    // the old one.
    Apply(&FamilyMemberList::ChangeMaster, Id(50));
    EXPECT_TRUE(log.has("新的族长不在家族成员列表中: 50"));
    Apply(&FamilyMemberList::ChangeMaster, Id(10));
    EXPECT_TRUE(log.has("老的族长不在家族成员列表中: 50"));
    EXPECT_EQ(-1, family().m_nOwnRights);
}

TEST_F(FamilyTest, LeavingEmblemsAndDissolving) {
    Info({{10, 0, 1, "我", ""}, {11, 0, 1, "乙", ""}});
    world.Take();
    Record icon(280);
    // The emblem data runs from byte 8 to byte 263, 256 bytes, with the name after it. The first
    // and last bytes are marked so that the "1-2" in the log shows that the whole range arrived.
    icon.U32(4, 8).U8(8, 1).U8(263, 2).Text(264, "青龙");
    Apply(&FamilyMemberList::AddFamilyIcon, icon);
    Record update(260);
    // Here the id is at 0, so the same 256 bytes run from 4 to 259 and the packet needs all 260.
    update.U32(0, 8).U8(4, 3).U8(259, 4);
    Apply(&FamilyMemberList::UpdateFamilyIcon, update);
    Apply(&FamilyMemberList::UpdateFamilyIcon, update.Resize(259));  // one byte short: dropped
    EXPECT_EQ((Calls{"add 8 青龙 1-2", "reacquire 8", "update 8 3-4"}), world.Take());

    // The emblem of family 8 goes, while the player's own family 5 is untouched.
    Apply(&FamilyMemberList::OnFamilyDissolved, Id(8));  // another family
    EXPECT_EQ((Calls{"drop 8", "remove 8"}), world.Take());
    EXPECT_EQ(5, family().m_nId);

    // The player removed: the whole record goes.
    Apply(&FamilyMemberList::RemoveMember, Id(10));
    EXPECT_EQ(-1, family().m_nId);
    EXPECT_EQ(-1, family().m_nMasterId);
    EXPECT_EQ(0, family().m_nMemberCount);
    EXPECT_EQ(0, family().m_nOnlineCount);
    EXPECT_TRUE(family().m_Members.empty());
    EXPECT_EQ(FamilyMemberList::kRebuild, list.m_nChangeState);
    // The map first hears that member 10 has no family; the emblem and the own id follow.
    EXPECT_EQ((Calls{"id 10 -1", "release 5", "own -1"}), world.Take());
    EXPECT_EQ(0, world.Uses(5));

    Info({{10, 0, 1, "我", ""}}, 7);
    world.Take();
    Apply(&FamilyMemberList::OnFamilyDissolved, Id(7));
    EXPECT_EQ(-1, family().m_nId);
    // The player leaves first, so the use of the emblem is given back before the emblem itself is
    // removed.
    EXPECT_EQ((Calls{"release 7", "own -1", "drop 7", "remove 7"}), world.Take());
}

TEST_F(FamilyTest, BindingTakesAndGivesBackTheEmblem) {
    Info({{10, 0, 1, "我", ""}});
    FamilyMemberList other;
    // Binding to a player who is already in a family takes the emblem at once, so two lists on one
    // player make two uses.
    other.Init(&player);
    EXPECT_EQ(2, world.Uses(5));
    other.Init(nullptr);
    EXPECT_EQ(1, world.Uses(5));
    EXPECT_EQ(nullptr, other.GetFamily());
    Record r = Id(11);
    other.RemoveMember(r.data(), r.size());  // unbound: nothing
    // Unbinding the last list gives back the last use.
    list.Init(nullptr);
    EXPECT_EQ(0, world.Uses(5));
}

}  // namespace
