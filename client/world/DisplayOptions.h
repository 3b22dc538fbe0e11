// What the map shows of players, NPCs and companions: three option words
// of the system settings, every bit set at start. The system settings and
// the little map change them; the NPC and player sets read them.
#pragma once
#include <cstdint>

enum : uint32_t {
    kShowNames = 0x1,
    kShowTitles = 0x2,
    kShowFamily = 0x4,   // family line and emblem
    kShowSecondText = 0x8,
    kShowFigures = 0x20,  // the figure itself, and picking it
    kShowShadows = 0x40,
    kShowStallNames = 0x80,
    kShowEverything = 0xFF,
};

struct SDisplayOptions {
    uint32_t m_nPlayers = kShowEverything;
    uint32_t m_nNpcs = kShowEverything;
    uint32_t m_nCompanions = kShowEverything;
};
