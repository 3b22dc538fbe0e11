// Generated MGFF pictures for the sample folder: plain panels with a
// border, one colour per button state.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// A w x h panel of frameCount frames, each a shade lighter; empty on failure.
std::string PanelMgff(int width, int height, uint16_t colour, int frameCount = 1);

// The see-through colour of the sample pictures.
constexpr uint16_t kSampleKey = 0xF81F;
// A width x height picture of frameCount frames whose pixel (x, y) of
// frame f is colourAt(f, x, y), kSampleKey see-through; empty on failure.
std::string PaintedMgff(int width, int height, int frameCount,
                        const std::function<uint16_t(int frame, int x, int y)>& colourAt);

// Adds the image under name unless an image of that name is there already.
void AddImage(std::vector<ekArchiveItem>* items, const std::string& name, int width, int height,
              uint16_t colour, int frameCount = 1);
// "<stem>(normal).mgff" and the other states, e.g. {"pass", "down", "disable"}.
void AddButton(std::vector<ekArchiveItem>* items, const std::string& stem, const std::vector<std::string>& states,
               int width, int height);

// Every image of the user interface that start-up and the login and role
// screens name.
std::vector<ekArchiveItem> InterfaceImages();
// The effect module's shadow, flag and effect images.
std::vector<ekArchiveItem> EffectImages();

}  // namespace samplefolder
