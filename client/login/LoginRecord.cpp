/*
 * Serialises the account block into the log-in request, measuring both texts first because their
 * lengths are written ahead of them.
 */
#include "client/login/LoginRecord.h"

#include <cstring>

#include "client/shell/net/PacketWriter.h"

// A null text counts as empty and gives 1; 200 characters give 129, which still fits the length
// byte.
int RecordTextLength(const char* text) {
    const size_t length = text ? strnlen(text, 128) : 0;
    return int(length) + 1;
}

int BuildLoginRecord(const LoginAccountBlock& block, unsigned char* buffer, size_t size) {
    const int a = RecordTextLength(block.account);
    const int p = RecordTextLength(block.password);
    PacketWriter out(buffer, size);
    out.U8(uint8_t(block.loginMode));
    out.U8(uint8_t(a));
    out.U8(uint8_t(p));
    out.Text(block.account, size_t(a));
    out.Text(block.password, size_t(p));
    return out.Finish();
}
