// The world's clock as the server starts it at the world entry: a packed
// 32-bit time whose top ten bits count days, bits 19-21 the phase of the
// day (0 to 7; 0 day, 4 night) and bits 14-18 the step within the phase
// (0 to 31). Every frame advances it by the elapsed time in 512-ms steps.
#pragma once
#include <cstdint>

struct SGameTime {
    int32_t valid = 0;
    uint32_t packed = 0;
    uint32_t high = 0;   // bits 22-31
    uint32_t phase = 0;  // bits 19-21
    uint32_t step = 0;   // bits 14-18
    uint32_t fourth = 0;
    uint32_t carryMs = 0;  // elapsed time not yet a whole step
};

class GameSystemTime {
public:
    enum : uint32_t { kStepMs = 512, kSteps = 32, kPhases = 8, kDays = 1024 };

    // Valid flag and time cleared; 1.
    static int Init(SGameTime* time);
    // The packed time into its fields; the record becomes valid.
    static void Set(SGameTime* time, uint32_t packed);
    // A valid record moves on by whole steps; a step past 31 starts the
    // next phase, a phase past 7 the next day (the days wrap at 1024).
    static void Advance(SGameTime* time, uint32_t elapsedMs);
    // Sets the phase; step and carry start again at 0.
    static void SetPhase(SGameTime* time, int phase);
};
