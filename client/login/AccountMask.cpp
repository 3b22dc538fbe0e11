/*
 * Draws the mask on first use and applies it to account blocks; since XOR undoes itself, one
 * function both masks and unmasks.
 */
#include "client/login/AccountMask.h"

#include <cstring>
#include <random>

#include "base/ekWipe.h"

uint8_t GetPasswordMask() {
    static const uint8_t mask = [] {
        std::random_device device;
        std::uniform_int_distribution<int> pick(1, 255);
        return uint8_t(pick(device));
    }();
    return mask;
}

void TogglePasswordMask(LoginAccountBlock& block) {
    const uint8_t mask = GetPasswordMask();
    // The terminator and the padding are changed too, so a masked password must not be read as a C
    // string.
    for (char& c : block.password)
        c = char(uint8_t(c) ^ mask);
}

ClearAccount::ClearAccount(const LoginAccountBlock& masked) {
    std::memcpy(&m_block, &masked, sizeof m_block);
    TogglePasswordMask(m_block);
}

ClearAccount::~ClearAccount() { ekWipeMemory(&m_block, sizeof m_block); }
