// The account of a log-in as the login scene hands it to the role-selection
// scene: the address of the block travels in the event (7, 200), and the
// role scene copies the whole block in the same dispatch turn.
#pragma once
#include <cstdint>

struct LoginAccountBlock {
    enum { kTextSize = 129 };

    uint32_t loginMode;  // always 0 in this client
    char area[4];        // [LOGIN] "area"
    char account[kTextSize];
    char password[kTextSize];
    char localAddress[16];  // dotted IPv4 text
    uint32_t saveAccount;   // 0 or 1
};

// Copies text (null: empty) into one of the block's text fields, cut to fit.
void SetBlockText(char (&field)[LoginAccountBlock::kTextSize], const char* text);
// Zeroes the password; the rest stays.
void WipeBlockPassword(LoginAccountBlock& block);
