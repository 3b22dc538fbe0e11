// The account block as the role selection keeps it: the password XORed
// with one byte, chosen at random (never 0) once per run, so that it never
// lies in memory in clear. Users take a clear copy that wipes itself.
#pragma once
#include <cstdint>

#include "client/login/LoginAccountBlock.h"

uint8_t GetPasswordMask();
// XORs all the password bytes: masks a clear block, unmasks a masked one.
void TogglePasswordMask(LoginAccountBlock& block);

// A copy of a masked block with the password in clear, wiped when it goes.
class ClearAccount {
public:
    explicit ClearAccount(const LoginAccountBlock& masked);
    ~ClearAccount();
    ClearAccount(const ClearAccount&) = delete;
    ClearAccount& operator=(const ClearAccount&) = delete;

    const LoginAccountBlock& Get() const { return m_block; }

private:
    LoginAccountBlock m_block;
};
