// The log-in request (type 0x0FFF): the login mode, the two text lengths,
// then the account and the password, each ended by a zero byte.
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/login/LoginAccountBlock.h"

// Texts in the log-in and role records go out as a length byte
// L = min(length, 128) + 1, the first L - 1 bytes of the text and a zero.
int RecordTextLength(const char* text);

// The largest log-in record: both texts at their longest.
constexpr size_t kLoginRecordMax = 3 + 2 * (128 + 1);

// Writes the record from the block into buffer, zeroing the rest of it;
// the record's length (A + P + 3), or 0 when it does not fit.
int BuildLoginRecord(const LoginAccountBlock& block, unsigned char* buffer, size_t size);
