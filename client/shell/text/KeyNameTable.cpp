/*
 * Maps key names to keyboard scan codes through a fixed table, and folds the left and right codes
 * of a modifier key into one flag. The two functions do not call each other; a caller that wants a
 * modifier flag for a name passes the result of the first to the second. Nothing here changes at
 * run time, so calls may come in any order.
 */
#include "client/shell/text/KeyNameTable.h"

#include <string>

#include "include/IInput.h"

// "NUMDECIMAL" carries 0, so it behaves as a name that is not in the table.
const KeyNameRow KeyNameTable[kKeyNameCount] = {
    {0x3B, "F1"},        {0x3C, "F2"},       {0x3D, "F3"},       {0x3E, "F4"},     {0x3F, "F5"},
    {0x40, "F6"},        {0x41, "F7"},       {0x42, "F8"},       {0x43, "F9"},     {0x44, "F10"},
    {0x57, "F11"},       {0x58, "F12"},      {0x64, "F13"},      {0x65, "F14"},    {0x66, "F15"},
    {0x02, "1"},         {0x03, "2"},        {0x04, "3"},        {0x05, "4"},      {0x06, "5"},
    {0x07, "6"},         {0x08, "7"},        {0x09, "8"},        {0x0A, "9"},      {0x0B, "0"},
    {0x0C, "-"},         {0x2B, "\\"},       {0x0E, "BACKSPACE"}, {0x0F, "TAB"},   {0x10, "Q"},
    {0x11, "W"},         {0x12, "E"},        {0x13, "R"},        {0x14, "T"},      {0x15, "Y"},
    {0x16, "U"},         {0x17, "I"},        {0x18, "O"},        {0x19, "P"},      {0x1A, "["},
    {0x1B, "]"},         {0x1E, "A"},        {0x1F, "S"},        {0x20, "D"},      {0x21, "F"},
    {0x22, "G"},         {0x23, "H"},        {0x24, "J"},        {0x25, "K"},      {0x26, "L"},
    {0x27, ";"},         {0x28, "'"},        {0x2C, "Z"},        {0x2D, "X"},      {0x2E, "C"},
    {0x2F, "V"},         {0x30, "B"},        {0x31, "N"},        {0x32, "M"},      {0x33, ","},
    {0x34, "."},         {0x35, "/"},        {0x39, " "},        {0x39, "SPACE"},  {0x1C, "ENTER"},
    {0x01, "ESC"},       {0x2A, "SHIFT"},    {0x36, "SHIFT"},    {0x1D, "CTRL"},   {0x9D, "CTRL"},
    {0x38, "ALT"},       {0xB8, "ALT"},      {0xD2, "INSERT"},   {0xD3, "DELETE"}, {0xC7, "HOME"},
    {0xCF, "END"},       {0xC9, "PAGEUP"},   {0xD1, "PAGEDOWN"}, {0xC8, "UP"},     {0xD0, "DOWN"},
    {0xCB, "LEFT"},      {0xCD, "RIGHT"},    {0xB5, "NUMSLASH"}, {0x37, "*"},      {0x37, "NUMSTAR"},
    {0x4A, "NUMSUB"},    {0x4E, "NUMADD"},   {0x9C, "NUMENTER"}, {0x00, "NUMDECIMAL"}, {0x52, "NUM0"},
    {0x4F, "NUM1"},      {0x50, "NUM2"},     {0x51, "NUM3"},     {0x4B, "NUM4"},   {0x4C, "NUM5"},
    {0x4D, "NUM6"},      {0x47, "NUM7"},     {0x48, "NUM8"},     {0x49, "NUM9"},
};

// A null, unknown or empty name gives 0, so callers cannot tell these apart by the result.
uint32_t KeyNameToScanCode(const char* name) {
    if (!name)
        return 0;
    std::string upper(name);
    // The rows are compared exactly, so the copy is raised to upper case first: "pageup" becomes
    // "PAGEUP" and finds 0xC9. Only a to z change; digits, punctuation and bytes above 0x7F stay
    // as they are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const KeyNameRow& row : KeyNameTable)
        if (upper == row.name)
            return row.scanCode;
    return 0;
}

uint32_t ScanCodeToModifier(uint32_t scanCode) {
    // Only the choice looks at the low byte: 0x12A gives the Shift flag, while 0x110 comes back
    // whole, upper bits included.
    switch (scanCode & 0xFF) {
    case 0x1D:
    case 0x9D:
        return kModifierCtrl;
    case 0x2A:
    case 0x36:
        return kModifierShift;
    case 0x38:
    case 0xB8:
        return kModifierAlt;
    default:
        return scanCode;
    }
}
