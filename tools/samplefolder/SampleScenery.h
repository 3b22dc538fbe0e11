// The pictures of map 1's ground and objects: grass tiles, the pieces of
// its dirt path, and houses, trees, rocks and fence segments drawn with an
// outline and lit from the top left. Each object's frame is anchored at
// the middle of its foot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/ekSpriteBuilder.h"

namespace samplefolder {

// Grass tile i (64 x 64 pixels, row after row): the same green, its
// blades and flowers placed by i.
std::vector<uint16_t> GrassTile(int i, int size);
// Path piece i: trodden earth with pebbles, every piece opaque.
ekSpritePtr PathPiece(int i, int size);

// The object images, variant 1 to 3 of each; depth puts the object among
// the actors.
std::string HouseImage(int variant, uint32_t depth);
std::string TreeImage(int variant, uint32_t depth);
std::string RockImage(int variant, uint32_t depth);
// One post of a fence running up the screen and its two rails up to the
// post before it, kFenceStep pixels above.
constexpr int kFenceStep = 64;
std::string FenceImage(uint32_t depth);

}  // namespace samplefolder
