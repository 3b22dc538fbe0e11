// The role-selection records: the requests byte for byte (checked again by
// the test server's own reader), the role list and the results read
// through the bounded reader, and the masked account.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/login/AccountMask.h"
#include "client/role/RoleRecords.h"
#include "tests/client/shell/LoginSceneFixture.h"
#include "tools/testserver/RoleScript.h"

namespace {

// The block starts zeroed, so the bytes after each text are known. The password is stored in
// clear, as the record builders are given it here.
LoginAccountBlock Account(const std::string& account, const std::string& password, uint32_t mode = 0) {
    LoginAccountBlock b{};
    b.loginMode = mode;
    SetBlockText(b.account, account.c_str());
    SetBlockText(b.password, password.c_str());
    return b;
}

// Takes the length explicitly because the records contain zero bytes that would end a C string
// early.
std::string Bytes(const unsigned char* b, int n) { return std::string(reinterpret_cast<const char*>(b), size_t(n)); }

SRoleEntry Named(const char* name) {
    SRoleEntry e = SRoleEntry::NewRole();
    std::strncpy(e.name, name, 16);
    return e;
}

// Each builder returns the record's length. Length bytes count the closing zero, so "hero" and
// "pw12" go as 5 each. Of the login mode 0x107 only the low byte 0x07 is sent. Parsing with the
// server's reader guards against an expected string that is wrong in the same way as the builder.
TEST(RoleRequests, AreLaidOutAsTheServerReadsThem) {
    const LoginAccountBlock who = Account("hero", "pw12", 0x107);
    unsigned char r[kRoleRecordMax];
    using std::string;

    SRoleEntry role = Named("Knight");
    role.sex = 0;
    role.headImage = 7;
    role.piece2 = 6;
    int n = BuildCreateRoleRecord(role, who, r, sizeof r);
    // 13 bytes of numbers and lengths and the 17-byte name field make 30; the two texts follow
    // with 5 bytes each.
    ASSERT_EQ(30 + 5 + 5, n);
    EXPECT_EQ(string("\x03\0\0\0\x06\0\0\0\0\x07\x07\x05\x05Knight\0\0\0\0\0\0\0\0\0\0\0hero\0pw12\0", 40), Bytes(r, n));
    testserver::CreateRoleRequest create;
    std::string why;
    ASSERT_TRUE(testserver::ParseCreateRole(Bytes(r, n), &create, &why)) << why;
    EXPECT_EQ("Knight", create.name);

    // The id goes low byte first. A missing protection text is still sent, as length 1 and a
    // single zero, which gives 19 bytes in all.
    n = BuildDeleteRoleRecord(0x01020304, who, nullptr, r, sizeof r);
    ASSERT_EQ(8 + 5 + 5 + 1, n);
    EXPECT_EQ(string("\x04\x03\x02\x01\x07\x05\x05\x01hero\0pw12\0\0", 19), Bytes(r, n));
    n = BuildDeleteRoleRecord(9, who, "123456", r, sizeof r);
    // "123456" needs 7 bytes with its zero.
    ASSERT_EQ(8 + 5 + 5 + 7, n);
    testserver::DeleteRoleRequest del;
    ASSERT_TRUE(testserver::ParseDeleteRole(Bytes(r, n), &del, &why)) << why;
    EXPECT_EQ("123456", del.protection);

    n = BuildEnterGameRecord(1001, who, nullptr, r, sizeof r);
    ASSERT_EQ(12 + 5 + 5, n) << "no new name: L 0 and no name bytes";
    EXPECT_EQ(string("\xE9\x03\0\0\x17\0\0\x02\x07\x05\x05\0hero\0pw12\0", 22), Bytes(r, n));
    n = BuildEnterGameRecord(1001, who, "Newname", r, sizeof r);
    ASSERT_EQ(12 + 5 + 5 + 8, n);
    // Byte 11 is the new name's length: 7 letters and the zero. Without a name it is 0, unlike the
    // absent protection text above, which counts as 1.
    EXPECT_EQ(8, r[11]);
    testserver::EnterGameRequest enter;
    ASSERT_TRUE(testserver::ParseEnterGame(Bytes(r, n), &enter, &why)) << why;
    EXPECT_TRUE(enter.hasNewName);
    EXPECT_EQ("Newname", enter.newName);

    n = BuildRestoreRoleRecord(1002, who, r, sizeof r);
    ASSERT_EQ(7 + 5 + 5, n);
    EXPECT_EQ(string("\xEA\x03\0\0\x07\x05\x05hero\0pw12\0", 17), Bytes(r, n));
}

// A text is cut to 128 bytes and a zero is added, so the length byte reads 129 for 128, 129 and
// 200 characters alike.
TEST(RoleRequests, TextsOf128BytesOrMoreGoOutAs128) {
    for (size_t length : {128u, 129u, 200u}) {
        const LoginAccountBlock who = Account(std::string(length, 'a'), std::string(length, 'p'));
        unsigned char r[kRoleRecordMax];
        const int n = BuildRestoreRoleRecord(1, who, r, sizeof r);
        ASSERT_EQ(7 + 129 + 129, n) << length;
        EXPECT_EQ(129, r[5]);
        EXPECT_EQ(129, r[6]);
        EXPECT_EQ(0, r[7 + 128]) << "the zero after the first 128 bytes";
        // The password starts at 7 + 129 = 136, so this is its 128th and last character.
        EXPECT_EQ('p', r[7 + 129 + 127]);
        // The record needs 7 + 129 + 129 = 265 bytes; a buffer of 264 is one short and yields 0.
        EXPECT_EQ(0, BuildRestoreRoleRecord(1, who, r, 7 + 129 + 128)) << "a buffer too small builds nothing";
    }
}

// count is what the record announces, read is how many entries were filled in. They differ when
// more than four are announced or the data ends early, so code that walks roles has to stop at
// read.
TEST(RoleList, ReadsAtMostFourCompleteRoles) {
    auto roles = testserver::SampleRoles(4);
    roles.push_back(roles[0]);
    SKelGPRoleListG list{};
    const std::string five = testserver::RoleListRecord(roles);
    ASSERT_TRUE(ReadRoleList(reinterpret_cast<const unsigned char*>(five.data()), five.size(), &list));
    EXPECT_EQ(5, list.count);
    EXPECT_EQ(4, list.read);
    EXPECT_EQ(testserver::kSampleRoleId + 3, list.roles[3].id);
    EXPECT_STREQ("Hero4", list.roles[3].name);

    // Three announced, two and a half there.
    roles.resize(3);
    // Four bytes come before the roles and each role takes 56, so this leaves two whole roles and
    // 30 bytes of a third, which must be dropped.
    const std::string cut = testserver::RoleListRecord(roles).substr(0, 4 + 56 * 2 + 30);
    ASSERT_TRUE(ReadRoleList(reinterpret_cast<const unsigned char*>(cut.data()), cut.size(), &list));
    EXPECT_EQ(3, list.count);
    EXPECT_EQ(2, list.read);

    const std::string none = testserver::RoleListRecord({});
    // A single byte is enough to learn that there are no roles; with no bytes at all the read
    // fails.
    ASSERT_TRUE(ReadRoleList(reinterpret_cast<const unsigned char*>(none.data()), 1, &list));
    EXPECT_EQ(0, list.read);
    EXPECT_FALSE(ReadRoleList(reinterpret_cast<const unsigned char*>(none.data()), 0, &list));
}

// A name of 16 bytes fills its field in the record without a closing zero. Both the list entry and
// the role made from it must end it themselves, or the string comparison would run on.
TEST(RoleList, NameOf16BytesIsEndedOnCopy) {
    auto roles = testserver::SampleRoles(1);
    roles[0].name = "ABCDEFGHIJKLMNOP";
    const std::string r = testserver::RoleListRecord(roles);
    SKelGPRoleListG list{};
    ASSERT_TRUE(ReadRoleList(reinterpret_cast<const unsigned char*>(r.data()), r.size(), &list));
    EXPECT_STREQ("ABCDEFGHIJKLMNOP", list.roles[0].name);
    EXPECT_STREQ("ABCDEFGHIJKLMNOP", RoleEntryOf(list.roles[0], nullptr).name);
}

// A look of -1 means none: pieces 5 and 2 then fall back to the base pieces 3 and 1, while pieces
// 4 and 9 have no base and stay -1.
TEST(RoleList, LooksBecomePiecesAndNoLookShowsTheBase) {
    SKelGPRoleInfo info{};
    info.id = 7;
    info.basePiece5 = 3;
    info.basePiece2 = 1;
    info.look2 = info.look4 = info.look9 = info.look5 = -1;
    info.level = 12;
    info.sex = 0;
    info.profession = 2;
    shelltest::SceneResources table;  // looks: 100 more
    SRoleEntry e = RoleEntryOf(info, &table);
    EXPECT_EQ((std::vector<int>{3, 1, -1, -1}), (std::vector<int>{e.piece5, e.piece2, e.piece4, e.piece9}));
    EXPECT_EQ(-1, e.headImage);
    EXPECT_EQ(12u, e.level);

    info.look2 = 20;
    info.look4 = 40;
    info.look9 = 90;
    info.look5 = 50;
    e = RoleEntryOf(info, &table);
    // The table adds 100 to a look, so look 50 becomes piece 150. The order is 5, 2, 4, 9, as
    // above.
    EXPECT_EQ((std::vector<int>{150, 120, 140, 190}), (std::vector<int>{e.piece5, e.piece2, e.piece4, e.piece9}));
}

// Every refused length is one byte less than the reader needs: 4, 1, 6 and 21. The bytes count up
// from 1, so each value read shows which offsets it came from.
TEST(RoleResults, ShorterThanTheirFieldsAreNotRead) {
    const unsigned char bytes[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    uint32_t code32 = 0;
    uint8_t code8 = 0;
    SKelGPCreateRoleResultG create{};
    SWorldEntryBlock entry{};
    EXPECT_FALSE(ReadResultCode32(bytes, 3, &code32));
    EXPECT_FALSE(ReadResultCode8(bytes, 0, &code8));
    EXPECT_FALSE(ReadCreateRoleResult(bytes, 5, &create));
    EXPECT_FALSE(ReadEnterGameOk(bytes, 20, &entry));
    EXPECT_EQ(0u, entry.values[0]) << "a failed read leaves its output alone";

    ASSERT_TRUE(ReadCreateRoleResult(bytes, 6, &create));
    EXPECT_EQ(0x04030201u, create.id);
    EXPECT_EQ(5, create.code);
    EXPECT_EQ(6, create.protectedFlag);
    ASSERT_TRUE(ReadEnterGameOk(bytes, 21, &entry));
    // The last of five 32-bit values covers bytes 16 to 19, which hold 17 to 20, read low byte
    // first. The flag is the byte after them, at offset 20.
    EXPECT_EQ(0x14131211u, entry.values[4]);
    EXPECT_EQ(21, entry.flag);
}

// The mask must not be 0, since that would leave the password as it was, and must not change
// during the run, or a kept block could no longer be unmasked.
TEST(AccountMask, ThePasswordIsNeverKeptInClear) {
    ASSERT_NE(0, GetPasswordMask());
    EXPECT_EQ(GetPasswordMask(), GetPasswordMask()) << "one mask for the whole run";
    const LoginAccountBlock clear = Account("hero", "pw12");
    LoginAccountBlock kept = clear;
    TogglePasswordMask(kept);
    // Runs over the whole field, not just the four characters, so the zeros behind the password
    // must change as well and its length doesn't show.
    for (int i = 0; i < LoginAccountBlock::kTextSize; ++i)
        EXPECT_NE(clear.password[i], kept.password[i]) << i;
    EXPECT_STREQ("hero", kept.account) << "only the password is masked";
    {
        // ClearAccount unmasks into a block of its own; the inner scope ends that copy before the
        // kept block is checked again.
        ClearAccount copy(kept);
        EXPECT_STREQ("pw12", copy.Get().password);
    }
    EXPECT_NE(0, std::memcmp(kept.password, clear.password, sizeof kept.password)) << "the kept block stays masked";
}

}  // namespace
