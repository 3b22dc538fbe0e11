// Every request builder's record as the test server receives it: type,
// length and each byte; the fight target mirroring and the special-status
// ids.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/data/RequestBuilders.h"
#include "client/data/RequestRecord.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using testserver::Record;

// A record of n zero bytes with the given bytes set: {offset, byte}.
std::string Bytes(size_t n, std::vector<std::pair<size_t, int>> set = {}) {
    // Built with an explicit length because the zero bytes belong to the record; a string made
    // from a literal would end at the first one.
    std::string bytes(n, '\0');
    // An offset outside the record makes at() throw, so a slip in the table fails at once and does
    // not write past the string.
    for (const auto& b : set)
        bytes.at(b.first) = char(b.second);
    return bytes;
}

class RequestBuildersTest : public modeltest::ModelFixture {
protected:
    // The base set-up has to come before Connect, and the tests need the connection to read their
    // records back from the server.
    void SetUp() override {
        ModelFixture::SetUp();
        Connect();
    }
    // The fake battle scene starts with the mirror flag at 0, so the attack in the table below
    // keeps its target 12.
    scenetest::SceneHooksScope hooks;
};

TEST_F(RequestBuildersTest, EveryBuilderSendsItsRecord) {
    // Offsets count from the start of the record and numbers are little-endian: 0x01020304 becomes
    // 4, 3, 2, 1 from offset 4. In a fight command byte 3 is the target, byte 4 is 1 for the pet
    // and byte 5 tells the kind of action. A skill such as 0x00050003 is split, with 3 at offset 8
    // and 5 at offset 10.
    const struct {
        // The call is wrapped so that nothing is sent while the table is built; the loop below
        // sends the rows in order.
        std::function<int()> send;
        // Some arguments change place or value. In the pet bank rows a fourth argument of 1 swaps
        // the two slots, so 1, 2 goes out as 2, 1, and a last argument of 5 still leaves byte 7 at
        // 1. An equipment move from 0 to 1 sends 1, 0 at offsets 4 and 5, but from 1 to 1 it sends
        // 0, 0. Using an item without a target fills offsets 8 to 11 with 0xFF.
        Record expected;
    } cases[] = {
        {[] { return SendPetReq78(3); }, {PacketType::KELGP_C_TYPE_RESTOREBAR, Bytes(5, {{4, 3}})}},
        {[] { return SendTeamReq54(0x01020304); },
         {PacketType::KELGP_C_TYPE_TEAMJOIN, Bytes(8, {{4, 4}, {5, 3}, {6, 2}, {7, 1}})}},
        {[] { return SendTeamReq55(0x0A0B); },
         {PacketType::KELGP_C_TYPE_APPLICANTACCEPT, Bytes(8, {{4, 0x0B}, {5, 0x0A}})}},
        {[] { return SendTeamReq56(0xFFFFFFFF); },
         {PacketType::KELGP_C_TYPE_APPLICANTREFUSE, Bytes(8, {{4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}})}},
        {[] { return SendMallPageReq(7, 2); }, {PacketType::KELGP_C_TYPE_MALLPAGE, Bytes(6, {{4, 7}, {5, 2}})}},
        // The count goes before the slot.
        {[] { return SendMallBuyReq(0x11223344, 0x0506, 9, 1, 0x0708); },
         {PacketType::KELGP_C_TYPE_MALLBUY,
          Bytes(14, {{4, 0x44}, {5, 0x33}, {6, 0x22}, {7, 0x11}, {8, 8}, {9, 7}, {10, 6}, {11, 5}, {12, 9}, {13, 1}})}},
        {[] { return SendFightItemCommand(6, 17); },
         {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, Bytes(12, {{3, 6}, {4, 0}, {5, 0}, {8, 17}})}},
        {[] { return SendFightSkillCommand(2, 0x00050003); },
         {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, Bytes(12, {{3, 2}, {5, 4}, {8, 3}, {10, 5}})}},
        {[] { return SendFightMagicCommand(255, 0x00010002); },
         {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, Bytes(12, {{3, 255}, {5, 3}, {8, 2}, {10, 1}})}},
        {[] { return SendPetSkillCommand(1, 9); },
         {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, Bytes(12, {{3, 1}, {4, 1}, {5, 4}, {8, 9}})}},
        {[] { return SendPetMagicCommand(19, 8); },
         {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, Bytes(12, {{3, 19}, {4, 1}, {5, 3}, {8, 8}})}},
        {[] { return SendFightAttackCommand(1, 12, 2, 0x0100); },
         {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, Bytes(12, {{3, 12}, {4, 1}, {5, 2}, {9, 1}})}},
        {[] { return SendAccountBarReq(0x0A, 0x0102, 0x0B, 0x0C0D); },
         {PacketType::KELGP_C_TYPE_ACCOUNTITEMTAKE,
          Bytes(18, {{4, 0x0A}, {8, 0x0B}, {12, 0x0D}, {13, 0x0C}, {16, 2}, {17, 1}})}},
        {[] { return SendVehicleReq91(4); }, {PacketType::KELGP_C_TYPE_QUERYVEHICLEENTRY, Bytes(5, {{4, 4}})}},
        {[] { return SendEquipDlgReq374(5); }, {PacketType::KELGP_C_TYPE_EQUIPDLG374, Bytes(5, {{4, 5}})}},
        {[] { return SendEquipDlgReq375(6, 20); }, {PacketType::KELGP_C_TYPE_EQUIPDLG375, Bytes(6, {{4, 6}, {5, 20}})}},
        {[] { return SendEquipDlgReq378(7); }, {PacketType::KELGP_C_TYPE_EQUIPDLG378, Bytes(5, {{4, 7}})}},
        {[] { return SendSlotDetailReq70(9); }, {PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL, Bytes(8, {{4, 9}})}},
        {[] { return SendCancelStatusReq(1006); }, {PacketType::KELGP_C_TYPE_CANCELSTATUS, Bytes(8, {{4, 1}})}},
        {[] { return SendCancelStatusReq(1013); }, {PacketType::KELGP_C_TYPE_CANCELSTATUS, Bytes(8, {{4, 11}})}},
        {[] { return SendEquipDlgReq376(); }, {PacketType::KELGP_C_TYPE_TIDYBAG, Bytes(4)}},
        {[] { return SendReq384(0x0304); }, {PacketType::KELGP_C_TYPE_ATTACK, Bytes(8, {{4, 4}, {5, 3}})}},
        {[] { return SendPetLearnSkillReq(2, 0x0107); },
         {PacketType::KELGP_C_TYPE_PETLEARNSKILL, Bytes(7, {{4, 7}, {5, 1}, {6, 2}})}},
        {[] { return SendPetBankReq417(0, 1, 2, 0, 0); },
         {PacketType::KELGP_C_TYPE_PETBANK, Bytes(8, {{4, 1}, {5, 1}, {6, 2}, {7, 0}})}},
        {[] { return SendPetBankReq417(0, 1, 2, 1, 5); },
         {PacketType::KELGP_C_TYPE_PETBANK, Bytes(8, {{4, 2}, {5, 2}, {6, 1}, {7, 1}})}},
        {[] { return SendPetBankReq417(1, 1, 2, 0, 0); },
         {PacketType::KELGP_C_TYPE_PETBANK, Bytes(8, {{4, 3}, {5, 1}, {6, 2}})}},
        {[] { return SendPetBankReq417(1, 1, 2, 1, 1); },
         {PacketType::KELGP_C_TYPE_PETBANK, Bytes(8, {{4, 3}, {5, 2}, {6, 1}, {7, 1}})}},
        {[] { return SendPetBankTakeReq(3); }, {PacketType::KELGP_C_TYPE_PETBANK, Bytes(8, {{4, 4}, {6, 3}})}},
        {[] { return SendPetBankBuySlotReq(); }, {PacketType::KELGP_C_TYPE_PETBANKBUYSLOT, Bytes(4)}},
        {[] { return SendRepairReq(0x0102, 0x0304); },
         {PacketType::KELGP_C_TYPE_REPAIR, Bytes(8, {{4, 2}, {5, 1}, {6, 4}, {7, 3}})}},
        {[] { return SendRepairAllReq(); }, {PacketType::KELGP_C_TYPE_REPAIR, Bytes(8, {{4, 0xFF}, {5, 0xFF}})}},
        {[] { return SendEquipReq71(0, 5, 2, 1); },
         {PacketType::KELGP_C_TYPE_EQUIPMOVE, Bytes(8, {{4, 1}, {5, 0}, {6, 5}, {7, 2}})}},
        {[] { return SendEquipReq71(1, 2, 7, 0); },
         {PacketType::KELGP_C_TYPE_EQUIPMOVE, Bytes(8, {{4, 0}, {5, 1}, {6, 2}, {7, 7}})}},
        {[] { return SendEquipReq71(1, 2, 3, 1); }, {PacketType::KELGP_C_TYPE_EQUIPMOVE, Bytes(8, {{6, 2}, {7, 3}})}},
        {[] { return SendUseItemReq(6); },
         {PacketType::KELGP_C_TYPE_USEITEM,
          Bytes(19, {{8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {17, 6}, {18, 1}})}},
        {[] { return SendUseItemOnReq(6, 0x0201); },
         {PacketType::KELGP_C_TYPE_USEITEM, Bytes(19, {{8, 1}, {9, 2}, {17, 6}, {18, 1}})}},
        {[] { return SendItemReq76(8); }, {PacketType::KELGP_C_TYPE_ITEM76, Bytes(5, {{4, 8}})}},
        {[] { return SendDartReq154(0x55); }, {PacketType::KELGP_C_TYPE_DART, Bytes(8, {{4, 0x55}})}},
        {[] { return SendReq387(0x66); }, {PacketType::KELGP_C_TYPE_ROB, Bytes(8, {{4, 0x66}})}},
    };
    // Filled next to the sending, so that the order expected is the order sent.
    std::vector<Record> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(1, c.send()) << c.expected.type;
        expected.push_back(c.expected);
    }
    const std::vector<Record> got = Requests();
    // Stops the test on a different count, as the loop would otherwise read past the shorter
    // vector.
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(expected[i].type, got[i].type) << i;
        // The index is printed along with the type because several rows share one type, such as
        // the fight commands.
        EXPECT_EQ(expected[i].bytes, got[i].bytes) << "request " << i << " of type " << got[i].type;
    }
}

TEST_F(RequestBuildersTest, NothingGoesOutThatHasNothingToSay) {
    EXPECT_EQ(0, SendEquipReq71(0, 1, 2, 0));  // from the bag to the bag
    // Status 1007 has no server id, so the builder reports it and gives 0 without sending.
    EXPECT_EQ(0, SendCancelStatusReq(1007));
    EXPECT_TRUE(report().has("无法转换特殊状态ID(1007)为服务器需要的ID"));
    EXPECT_TRUE(Requests().empty());

    // Taken away last, so that the zeros above come from the builders' own checks and not from a
    // lost client.
    g_pGameClient = nullptr;
    EXPECT_EQ(0, SendPetReq78(1));
    EXPECT_EQ(0, SendEquipDlgReq376());
}

TEST_F(RequestBuildersTest, AttackTargetsAreMirroredAsTheBattleSceneSeesThem) {
    // The attack builder reads the flag and the own position from this fake scene, while
    // MirrorFightTarget gets them as arguments.
    hooks.fight.mirrored = 1;
    hooks.fight.own = 3;
    // Positions 0 to 4 trade places with 15 to 19, and 5 to 9 with 10 to 14: 2 + 15 = 17 and 7 + 5
    // = 12. Both directions are listed, and 255 stays as it is.
    const int targets[][2] = {{2, 17}, {12, 7}, {17, 2}, {7, 12}, {255, 255}, {0, 15}, {4, 19},
                              {5, 10}, {9, 14}, {10, 5}, {14, 9}, {15, 0}, {19, 4}};
    for (const auto& t : targets) {
        EXPECT_EQ(t[1], MirrorFightTarget(t[0], 1, 3)) << t[0];
        // Either condition alone stops the mirroring: the flag at 0 here, or an own position of 11
        // in the next line.
        EXPECT_EQ(t[0], MirrorFightTarget(t[0], 0, 3)) << t[0];
        EXPECT_EQ(t[0], MirrorFightTarget(t[0], 1, 11)) << t[0];
    }
    // Own position 10 is on the own side already: no mirroring, as the
    // battle scene reads the set-up.
    EXPECT_EQ(10, MirrorFightTarget(10, 1, 10));
    // Position 9 is the last that mirrors, next to the 10 above that doesn't.
    EXPECT_EQ(17, MirrorFightTarget(2, 1, 9));
    EXPECT_EQ(17, MirrorFightTarget(2, 1, -1));  // a spectator

    SendFightAttackCommand(0, 2, 1, 0);
    SendFightSkillCommand(2, 0);  // only the attack is mirrored
    // From position 12 the same attack must keep its target 2, though the mirror flag is still 1.
    hooks.fight.own = 12;
    SendFightAttackCommand(0, 2, 1, 0);
    const std::vector<Record> got = Requests();
    // The records are indexed below, so a missing one has to stop the test here.
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(17, got[0].bytes[3]);
    EXPECT_EQ(2, got[1].bytes[3]);
    EXPECT_EQ(2, got[2].bytes[3]);

    // Pairs of client status and server id, sorted by the server id. The -1 marks a status the
    // server has no id for, which is why cancelling 1007 sends nothing.
    const int statuses[][2] = {{1006, 1}, {1005, 3}, {1014, 5}, {1015, 6}, {1010, 7},
                               {1012, 9}, {1011, 10}, {1013, 11}, {1007, -1}, {0, -1}};
    for (const auto& s : statuses)
        EXPECT_EQ(s[1], ServerStatusId(s[0])) << s[0];
}

TEST(RequestRecord, WritesStayInsideTheRecord) {
    // Six bytes with a seek to 4 leave room for exactly one 16-bit value, so the next byte is the
    // first that doesn't fit.
    RequestRecord record(6);
    EXPECT_TRUE(record.Seek(4));
    EXPECT_TRUE(record.U16(0x0201));
    EXPECT_FALSE(record.U8(1));  // past the end
    EXPECT_FALSE(record.U8(1));
    EXPECT_FALSE(record.Ok());
    // The failed writes changed nothing: the skipped start is still zero and the value written
    // before them is intact.
    EXPECT_EQ(0, record.Data()[0]);
    EXPECT_EQ(1, record.Data()[4]);
    EXPECT_EQ(2, record.Data()[5]);
    EXPECT_EQ(0, SendRequest(1, record));  // a failed write is never sent

    // One byte over the limit makes the record invalid from the start, with size 0 and not a
    // shortened length.
    RequestRecord big(RequestRecord::kMaxLength + 1);
    EXPECT_FALSE(big.Ok());
    EXPECT_EQ(0u, big.Size());
    RequestRecord seek(4);
    // A seek beyond the end is refused as well, so a later write can't start outside the record.
    EXPECT_FALSE(seek.Seek(5));
}

}  // namespace
