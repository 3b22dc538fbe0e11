/*
 * Pins ekHashName to fixed values, with the empty and null texts as separate cases, and to its
 * treatment of bytes above 0x7F.
 */
#include <gtest/gtest.h>

#include "base/ekRegistry.h"

TEST(HashName, KnownValues) {
    struct Case {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"A", 0xEDCBADD7u}, {"IICF", 0x9267F82Bu}, {"IVideo", 0xCEFA9DDAu}, {"", 0x12345678u}, {nullptr, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hash, static_cast<uint32_t>(ekHashName(c.text))) << (c.text ? c.text : "(null)");
}

TEST(HashName, HighBytesCountAsNegative) {
    // One byte: t = c; 0xFF is -1, so t = 0xFFFFFFFF, reduced below 0x8000000B.
    const char text[] = {static_cast<char>(0xFF), 0};
    // One subtraction is enough and leaves 0x7FFFFFF4. The product below wraps at 32 bits.
    const uint32_t t = 0xFFFFFFFFu % 0x8000000Bu;
    EXPECT_EQ((t * static_cast<uint32_t>(-17)) ^ 0x12345678u, static_cast<uint32_t>(ekHashName(text)));
}
