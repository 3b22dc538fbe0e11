// The process-wide part table: (part slot, piece, model) to the image file
// number, recolour key and reuse tag of that piece.
#pragma once
#include <cstdint>

#include "engine/raster/ekRecolor.h"

struct ekCharPartEntry {
    int16_t image;
    ekRecolorKey key;
    int32_t tag;  // loaded images are shared only with the same key and tag
};

int LoadCharPartDB(const char* path);
// The image file number, or -1 when the table has no entry.
int ekGetCharPartValue(int part, int piece, int model);
// Null when the table has no entry.
const ekCharPartEntry* ekGetCharPartEntry(int part, int piece, int model);
