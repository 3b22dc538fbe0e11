// Narrow literals are GBK in the binary: game text is compared byte-wise
// against data files and packets. Every build of the tests runs this; a
// compiler that left the literals in UTF-8 fails it here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TextEncoding, ChineseLiteralIsGbk) {
    const char* text = "图片资源没有释放";
    const unsigned char expected[] = {0xCD, 0xBC, 0xC6, 0xAC, 0xD7, 0xCA, 0xD4, 0xB4,
                                      0xC3, 0xBB, 0xD3, 0xD0, 0xCA, 0xCD, 0xB7, 0xC5};
    const bool gbk = std::strlen(text) == sizeof expected && std::memcmp(text, expected, sizeof expected) == 0;
    EXPECT_TRUE(gbk) << "narrow string literals are not GBK (" << std::strlen(text)
                     << " bytes where GBK has 16): the compiler did not convert them, so every game text "
                        "compared with data files and packets is wrong; build with g++ and "
                        "-fexec-charset=GBK (cmake/EkOptions.cmake)";
}
