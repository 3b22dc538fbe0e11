// What the sample folder gives a battle to draw around its fighters: the
// 21 target-marker images below "UIGame\UISelFCmdTarget\" (hover rings,
// the own hint, foot rings, the marks of the player's, the pet's and the
// shared target) and the six images of the fighters' HP plates below
// "UIGame\UIPlayerHp\"; the selected fighter's bars and type signs below
// "UIGame\UIEffectList\" and the effect icons below "UIGame\UIEffectIcon\".
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

void AddBattleImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
