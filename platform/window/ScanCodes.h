// SDL's scan codes (USB usage numbers) in the set-1 numbering the input
// codes of the program use: the main block below 0x80, keys with the 0xE0
// prefix at 0x80 + their code.
#pragma once
#include <cstdint>

namespace platform {

// 0 for a key set 1 has no code for.
uint8_t ScanCodeFromSdl(int sdlScanCode);

}  // namespace platform
