/*
 * Checks ekMD5 against the published test digests, then checks that feeding data through Update in
 * pieces and closing with Final gives the same digest as the one-call Digest.
 */
#include <gtest/gtest.h>
#include <string>
#include "base/ekMD5.h"

namespace {

// Writes the high half of each byte first, as digests are usually printed.
std::string Hex(const uint8_t digest[16]) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace

TEST(MD5Test, RfcTestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        uint8_t digest[16];
        ekMD5::Digest(c.text, std::string(c.text).size(), digest);
        EXPECT_EQ(Hex(digest), c.digest) << '"' << c.text << '"';
    }
}

TEST(MD5Test, PiecewiseUpdatesMatchOneBuffer) {
    std::string data;
    // Multiplying by the odd 7 gives 256 different bytes before the pattern repeats, so swapped or
    // lost bytes are likely to change the digest.
    for (int i = 0; i < 1000; ++i)
        data += char(i * 7 + 3);
    uint8_t whole[16];
    ekMD5::Digest(data.data(), data.size(), whole);
    // Piece sizes that cross the 64-byte block edge in every way.
    for (size_t piece : {1, 3, 55, 56, 63, 64, 65, 200}) {
        // A new object for each piece size, so no state carries over.
        ekMD5 md5;
        // The last piece may be shorter: with 3 bytes a piece, one byte remains after 999.
        for (size_t at = 0; at < data.size(); at += piece)
            md5.Update(data.data() + at, std::min(piece, data.size() - at));
        uint8_t digest[16];
        md5.Final(digest);
        EXPECT_EQ(Hex(digest), Hex(whole)) << piece;
    }
}
