// Map 1 of the sample folder: the tile files, "Object.ini" with four
// object types (houses, trees, rocks, a fence) and their images, the map
// file (40 x 30 tiles, a grass layer and a carved dirt path, a village of
// objects and a fence along the wall), its bar file (a blocked border and
// a wall with one gap) and its PK-area file (the top-left corner).
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"
#include "tools/mapdata/MapWriter.h"

namespace samplefolder {

enum {
    kSampleMapId = 1,
    kSampleMapColumns = 40,
    kSampleMapRows = 30,
    kSampleBarColumns = 160,  // 16 x 8 pixel cells of the 2560 x 1920 map
    kSampleBarRows = 240,
    kSampleWallColumn = 80,
    kSampleWallGapRow = 120,
    kSamplePkColumns = 20,  // the PK corner: cells 1..20 x 1..30
    kSamplePkRows = 30,
};

// The map file's content, its block grid and its PK grid.
mapdata::MapFile SampleMapFile();
mapdata::BarrierBlock SampleBarGrid();
mapdata::BarrierBlock SamplePkGrid();

// Every file of map 1, its tiles and its objects.
std::vector<ekArchiveItem> MapFiles();

}  // namespace samplefolder
