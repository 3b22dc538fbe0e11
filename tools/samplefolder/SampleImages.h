// Generated MGFF pictures for the sample folder: panels with a border, one
// shade per button state, carrying the words a player reads there (button
// captions, dialog titles and questions, the labels and frames of the
// fields), drawn through the font plug-in as a game's art carries its text.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"
#include "include/ekPixelBuffer.h"

namespace samplefolder {

// The colour of every button caption, and of the texts of the dialogs.
constexpr uint16_t kCaptionColour = 0xFFFF;
constexpr uint16_t kTitleColour = 0xFFE0;

// A w x h panel of frameCount frames, each a shade lighter; empty on failure.
std::string PanelMgff(int width, int height, uint16_t colour, int frameCount = 1);
// One MGFF file of the pictures' frames (the key colour 0xF81F see-through),
// each anchored at (anchorX, anchorY); empty when a frame is missing. With
// a palette (at most 16 colours) the part table's colour keys can turn it.
struct MgffPicture {
    ekPixelBuffer* picture;
    int anchorX, anchorY;
};
std::string MgffOf(const std::vector<MgffPicture>& frames, bool palette = false);
constexpr uint16_t kSeeThrough = 0xF81F;
// A width x height picture of frameCount frames whose pixel (x, y) of
// frame f is colourAt(f, x, y), kSeeThrough see-through; empty on failure.
std::string PaintedMgff(int width, int height, int frameCount,
                        const std::function<uint16_t(int frame, int x, int y)>& colourAt);

// Every image of the user interface that start-up and the login and role
// screens name.
std::vector<ekArchiveItem> InterfaceImages();
// The pictures of the world: the tip frame, the map scene's dialogs, the
// battle's bars and windows, map 1's loading picture.
std::vector<ekArchiveItem> WorldImages();
// The messenger's boxes.
std::vector<ekArchiveItem> MessengerImages();
// The effect module's shadow, flag and effect images.
std::vector<ekArchiveItem> EffectImages();

}  // namespace samplefolder
