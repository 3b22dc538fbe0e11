// The sample pictures of the family windows (the main window, the
// information and permission windows, their buttons, the member bar, the
// master mark and the emblem frames), each carrying its words; the system
// emblem file "SysIcon.dat" (20 blocks of 256 colour indices); the own
// emblem bitmaps a player keeps in "FICON"; and the texts of the family's
// lines.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet, and "SysIcon.dat".
void AddFamilyImages(std::vector<ekArchiveItem>* items);
// 20 emblems of 256 indices: emblem i is a square of colour 16 + 11 i on
// a frame of colour i.
std::string SystemEmblems();
// An own emblem bitmap (1334 bytes) drawn in colour index.
std::string OwnEmblemBitmap(int index);
// Keys already there keep their text.
void AddFamilyTexts(std::map<std::string, std::string>* texts);

}  // namespace samplefolder
