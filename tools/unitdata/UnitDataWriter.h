// Writes the unit and player tables: "action.pof" (two count bytes, then
// twelve rank tables of nDir x nFramePerDir bytes), records of
// "UnitIndex.ini", "UnitFrameTime.csv", "NPCPartDb.csv" (values separated
// by "," and ended by ";"), lines of "CharPartDB.csv" and records of
// "effect.ini".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace unitdata {

constexpr int kActions = 23;
constexpr int kParts = 12;

// ranks[part] holds nDir x nFramePerDir bytes, direction after direction;
// a shorter table is padded with rank 0.
std::vector<uint8_t> BuildActionTable(uint8_t dirs, uint8_t framesPerDir,
                                      const std::array<std::vector<int8_t>, kParts>& ranks);
// Every slot at one rank per slot for all directions and frames.
std::vector<uint8_t> BuildUniformActionTable(uint8_t dirs, uint8_t framesPerDir, const std::array<int8_t, kParts>& rank);

// names[a] "" writes -1 (no image).
std::string UnitIndexRecord(int id, const std::vector<std::string>& names, int hue = 0, int saturation = 0,
                            int lightness = 0, int fourth = 0);
std::string FrameTimeRecord(int id, const std::vector<int>& periods);
std::string NpcPartRecord(int id, int part, const std::vector<std::string>& names, int hue = 0, int saturation = 0,
                          int lightness = 0, int fourth = 0);
std::string CharPartLine(int slot, int piece, int model, int image, int hue = 0, int lightness = 0,
                         int saturation = 0, int tag = 0);
std::string EffectRecord(int number, int fps, int front, int additive, const std::string& name);

// Creates parent folders; paths use "/".
bool WriteFile(const std::string& path, const std::string& bytes);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace unitdata
