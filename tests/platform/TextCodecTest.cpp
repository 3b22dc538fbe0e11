/*
 * Pins down the conversions between GBK, UTF-16 and UTF-8 and what becomes of input that does not
 * convert: strings get question marks, while the decoder for a single character returns 0.
 */
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

using namespace platform;

TEST(TextCodec, GbkToAndFromUnicode) {
    const std::string gbk = "A\xD6\xD0\xCE\xC4z";  // A中文z
    EXPECT_EQ(u"A\u4E2D\u6587z", GbkToUtf16(gbk));
    EXPECT_EQ("A\xE4\xB8\xAD\xE6\x96\x87z", GbkToUtf8(gbk));
    EXPECT_EQ(gbk, Utf16ToGbk(u"A\u4E2D\u6587z"));
    EXPECT_EQ(gbk, Utf8ToGbk("A\xE4\xB8\xAD\xE6\x96\x87z"));
    EXPECT_EQ(u"", GbkToUtf16(""));
    // Longer than one conversion buffer.
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "\xD6\xD0";
    EXPECT_EQ(std::u16string(500, u'\u4E2D'), GbkToUtf16(many));
}

TEST(TextCodec, BytesThatDoNotConvertBecomeQuestionMarks) {
    EXPECT_EQ(u"a?b", GbkToUtf16("a\xFF" "b"));
    EXPECT_EQ(u"a?", GbkToUtf16("a\xD6"));  // cut after a lead byte
    EXPECT_EQ("a??b", Utf16ToGbk(u"a\U0001F600b"));  // no GBK form: one mark per unit
    // C3 opens a two-byte sequence but x cannot continue it, so only C3 is replaced and x
    // survives.
    EXPECT_EQ("?x", Utf8ToGbk("\xC3x"));
}

TEST(TextCodec, DecodesOneCharacter) {
    EXPECT_EQ(u'\u4E2D', DecodeCharacter(0, "\xD6\xD0"));
    EXPECT_EQ(u'\u4E2D', DecodeCharacter(936, "\xD6\xD0"));
    EXPECT_EQ(u'A', DecodeCharacter(0, "A"));
    // Zero stands for anything but exactly one character: here half of one, then two, then none.
    EXPECT_EQ(0, DecodeCharacter(0, "\xD6"));
    EXPECT_EQ(0, DecodeCharacter(0, "AB"));
    EXPECT_EQ(0, DecodeCharacter(0, ""));
    // In code page 1252 this byte is a whole character, while in GBK it would be a lead byte
    // needing a second.
    EXPECT_EQ(u'\u00E9', DecodeCharacter(1252, "\xE9"));
}
