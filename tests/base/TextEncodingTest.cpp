// Narrow literals are GBK in the binary: game text is compared byte-wise
// against data files and packets.
#include <gtest/gtest.h>

#include <cstring>

#if EK_GBK_LITERALS
TEST(TextEncoding, ChineseLiteralIsGbk) {
    const char* text = "图片资源没有释放";
    const unsigned char expected[] = {0xCD, 0xBC, 0xC6, 0xAC, 0xD7, 0xCA, 0xD4, 0xB4,
                                      0xC3, 0xBB, 0xD3, 0xD0, 0xCA, 0xCD, 0xB7, 0xC5};
    ASSERT_EQ(std::strlen(text), sizeof expected);
    EXPECT_EQ(0, std::memcmp(text, expected, sizeof expected));
}
#endif
