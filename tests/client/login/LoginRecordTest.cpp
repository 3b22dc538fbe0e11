// The log-in record as the client builds it and as the test server reads
// it back: lengths capped at 128, each text ended by a zero, nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/login/LoginRecord.h"
#include "tools/testserver/LoginScript.h"

namespace {

// Turns an account and a password into a log-in block, builds the record from it and compares the
// bytes, then passes records to the test server's parser. A record is a zero byte, the two
// lengths, each counting its closing zero, and then the two texts. The address and area are filled
// in so that a record that carried them would not match.
LoginAccountBlock Block(const std::string& account, const std::string& password) {
    LoginAccountBlock b{};
    SetBlockText(b.account, account.c_str());
    SetBlockText(b.password, password.c_str());
    std::strcpy(b.localAddress, "10.1.2.3");
    std::strcpy(b.area, "07");
    return b;
}

// The buffer starts as 0xAA, so a byte the builder leaves alone shows up: everything after the
// record must be zeroed. A result of 0 or less becomes an empty string and not a huge size.
std::string Build(const LoginAccountBlock& block) {
    unsigned char buffer[1024];
    std::memset(buffer, 0xAA, sizeof buffer);
    const int n = BuildLoginRecord(block, buffer, sizeof buffer);
    for (size_t i = size_t(n > 0 ? n : 0); i < sizeof buffer; ++i)
        EXPECT_EQ(0, buffer[i]) << "byte " << i << " after the record is left over";
    return std::string(reinterpret_cast<char*>(buffer), size_t(n > 0 ? n : 0));
}

TEST(LoginRecord, LengthsAndBytes) {
    using namespace std::string_literals;
    // The literals need the s suffix to keep their zeros, and are split because "\x03" directly
    // followed by "abc" would be read as one long hex escape.
    struct Case {
        std::string account, password, record;
    } cases[] = {
        {"", "", "\0\x01\x01\0\0"s},
        {"abc", "pw", "\0\x04\x03"s + "abc\0"s + "pw\0"s},
        {"0123456789abcdef", "FEDCBA9876543210",
         "\0\x11\x11"s + "0123456789abcdef\0"s + "FEDCBA9876543210\0"s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.record, Build(Block(c.account, c.password))) << c.account;
    // 3 bytes in front and 17 for each text make 37.
    EXPECT_EQ(37u, Build(Block("0123456789abcdef", "FEDCBA9876543210")).size());
}

TEST(LoginRecord, TextsStopAt128Bytes) {
    const std::string record = Build(Block(std::string(200, 'a'), "p"));
    // 128 letters and a zero, then "p" and its zero, then the 3 bytes in front: 134.
    ASSERT_EQ(size_t(129 + 2 + 3), record.size());
    // Read as unsigned, since 129 would be negative in a signed char.
    EXPECT_EQ(129, uint8_t(record[1]));
    EXPECT_EQ(std::string(128, 'a'), record.substr(3, 128));
    EXPECT_EQ(0, record[3 + 128]);
    EXPECT_EQ(0, BuildLoginRecord(Block("a", "b"), nullptr, 100));
    // This record needs 3 + 3 + 2 = 8 bytes, so 6 are too few and the builder returns 0.
    unsigned char small[6];
    EXPECT_EQ(0, BuildLoginRecord(Block("ab", "c"), small, sizeof small));
}

TEST(LoginRecord, TestServerReadsWhatTheClientBuilds) {
    testserver::LoginRequest request;
    ASSERT_TRUE(testserver::ParseLoginRecord(Build(Block("hero", "secret")), &request, nullptr));
    EXPECT_EQ("hero", request.account);
    EXPECT_EQ("secret", request.password);
    EXPECT_EQ(0, request.mode);
    // The description must not reveal the password.
    EXPECT_EQ(std::string::npos, testserver::DescribeLogin(request).find("secret"));

    using namespace std::string_literals;
    const std::string bad[] = {
        "\0\x01\x01\0"s,               // too short
        "\0\x03\x01" "ab\0\0\0"s,      // one byte too many
        "\0\x03\x01" "abX\0"s,         // account without its zero
        "\0\x03\x01\0" "b\0\0"s,       // zero inside the account
        "\0\x00\x01\0\0"s,             // A of 0
        "\0\x01\x82"s + std::string(130, 'p') + "\0"s,  // P above 129
    };
    for (const std::string& record : bad) {
        // Made anew for each record, so a reason cannot be left over from the one before.
        std::string why;
        EXPECT_FALSE(testserver::ParseLoginRecord(record, &request, &why)) << record.size();
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
