/*
 * Keeps the world's clock both unpacked, for counting, and packed in one word. Set fills the
 * fields from the server's value, Advance carries milliseconds up through step, phase and day, and
 * both Advance and SetPhase rebuild the packed word through Pack.
 */
#include "client/mainscene/GameSystemTime.h"

namespace {

// The low 14 bits stay as Set received them; no field counts them.
void Pack(SGameTime* t) {
    t->packed = (t->high & 0x3FFu) << 22 | (t->phase & 7u) << 19 | (t->step & 0x1Fu) << 14 | (t->packed & 0x3FFFu);
}

}  // namespace

int GameSystemTime::Init(SGameTime* time) {
    if (time)
        *time = SGameTime();
    return 1;
}

void GameSystemTime::Set(SGameTime* time, uint32_t packed) {
    if (!time)
        return;
    time->packed = packed;
    time->high = packed >> 22;
    time->phase = (packed >> 19) & 7u;
    time->step = (packed >> 14) & 0x1Fu;
    time->fourth = 0;
    time->carryMs = 0;
    time->valid = 1;
}

void GameSystemTime::Advance(SGameTime* time, uint32_t elapsedMs) {
    if (!time || !time->valid)
        return;
    // A long stall still ends: the whole steps are counted, not walked.
    const uint64_t total = uint64_t(time->carryMs) + elapsedMs;
    time->carryMs = uint32_t(total % kStepMs);
    // Step 31 of phase 7 with 500 ms carried and 524 elapsed gives 2 steps: 33 becomes step 1,
    // phase 8 becomes 0, and the day goes up by one.
    const uint64_t steps = uint64_t(time->step) + total / kStepMs;
    time->step = uint32_t(steps % kSteps);
    const uint64_t phases = uint64_t(time->phase) + steps / kSteps;
    time->phase = uint32_t(phases % kPhases);
    time->high = uint32_t((uint64_t(time->high) + phases / kPhases) % kDays);
    Pack(time);
}

void GameSystemTime::SetPhase(SGameTime* time, int phase) {
    if (!time)
        return;
    time->phase = uint32_t(phase) & 7u;
    time->step = 0;
    time->carryMs = 0;
    Pack(time);
}
