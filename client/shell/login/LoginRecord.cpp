/*
 * Packs login mode, two length bytes and the account and password texts into one record; each
 * length counts the terminator and is at most 129, so it fits a byte.
 */
#include "client/shell/login/LoginRecord.h"

#include <cstring>

int RecordTextLength(const char* text) {
    const size_t length = text ? strnlen(text, 128) : 0;
    return int(length) + 1;
}

int BuildLoginRecord(const LoginAccountBlock& block, unsigned char* buffer, size_t size) {
    if (!buffer)
        return 0;
    const int a = RecordTextLength(block.account);
    const int p = RecordTextLength(block.password);
    const size_t length = size_t(a + p + 3);
    if (size < length)
        return 0;
    // Also supplies both terminators: "abc" and "xy" give lengths 4 and 3, 10 bytes in all.
    std::memset(buffer, 0, size);
    buffer[0] = uint8_t(block.loginMode);
    buffer[1] = uint8_t(a);
    buffer[2] = uint8_t(p);
    std::memcpy(buffer + 3, block.account, size_t(a - 1));
    std::memcpy(buffer + 3 + a, block.password, size_t(p - 1));
    return int(length);
}
