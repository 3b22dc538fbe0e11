/*
 * Holds platform::ScanCodeFromSdl to the set 1 keyboard codes, taking SDL scancodes as input. One
 * test compares a table of keys with their expected codes, the other feeds numbers that must give
 * zero; the two share no state.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>

#include "platform/window/ScanCodes.h"

TEST(ScanCodes, MainBlockAndExtendedKeysInSet1) {
    // Extended keys have their base code plus 0x80: left Ctrl is 29 and right Ctrl 29 + 128 = 157,
    // keypad 7 is 0x47 and Home 0xC7.
    const std::map<SDL_Scancode, int> cases = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_TAB, 0x0F},    {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_C, 0x2E},      {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},    {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_0, 0x52},   {SDL_SCANCODE_LCTRL, 29},    {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_LSHIFT, 42},   {SDL_SCANCODE_RSHIFT, 54},   {SDL_SCANCODE_LALT, 56},
        {SDL_SCANCODE_RALT, 184},    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_PAUSE, 197}, {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 219},    {SDL_SCANCODE_APPLICATION, 221}, {SDL_SCANCODE_POWER, 222},
    };
    for (const auto& [sdl, set1] : cases)
        EXPECT_EQ(set1, platform::ScanCodeFromSdl(sdl)) << SDL_GetScancodeName(sdl);
}

TEST(ScanCodes, KeysWithoutASet1CodeAndBadNumbersGiveZero) {
    // F24 is a real key that gives zero; SDL_NUM_SCANCODES is one past the last valid index.
    for (int sdl : {-1, 0, static_cast<int>(SDL_SCANCODE_F24), static_cast<int>(SDL_NUM_SCANCODES), 100000})
        EXPECT_EQ(0, platform::ScanCodeFromSdl(sdl)) << sdl;
}
