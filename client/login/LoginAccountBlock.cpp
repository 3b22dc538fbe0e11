/*
 * Fills and clears the block's text fields; wiping before the copy removes the old text and keeps
 * the last byte zero.
 */
#include "client/login/LoginAccountBlock.h"

#include <cstring>

#include "base/ekWipe.h"

void SetBlockText(char (&field)[LoginAccountBlock::kTextSize], const char* text) {
    ekWipeMemory(field, sizeof field);
    if (text)
        std::strncpy(field, text, sizeof field - 1);
}

void WipeBlockPassword(LoginAccountBlock& block) { ekWipeMemory(block.password, sizeof block.password); }
