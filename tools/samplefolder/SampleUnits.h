// The sample units' figures: unit 0 a standing villager, unit 1 the wolf,
// each frame anchored at the middle of the feet. Actions with eight
// directions face clockwise from screen-up; the others have two, the
// battle's upper side (looking down to the right) and its lower side.
#pragma once
#include <string>

namespace samplefolder {

// Frames per direction of every sample unit action.
constexpr int kUnitFramesPerDir = 4;

// The villager standing, breathing: eight directions.
std::string VillagerImage();
// The wolf in one of the battle's actions: stand 0, rest 4, run 5,
// attack 7, hit 8, down 9, defend 10, cast 11, dodge 22.
std::string WolfImage(int action);

}  // namespace samplefolder
