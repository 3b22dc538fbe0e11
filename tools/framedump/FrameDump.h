// Frames as PNG files for a person to look at: the drawing tests and the
// scripted run of the client write what they checked or reached.
#pragma once
#include <string>

#include "include/ekPixelBuffer.h"

namespace framedump {

// Writes the RGB565 buffer as an 8-bit RGB PNG (each channel widened by
// repeating its top bits, so white stays white). False on failure.
bool WritePng565(const std::string& path, const ekPixelBuffer& buffer);

// When TARNWICK_DUMP_DIR is set, writes the buffer there as name + ".png"
// (characters other than letters, digits, '-', '_' and '.' become '_') and
// returns the file's path; otherwise does nothing and returns "".
std::string DumpFrame(const ekPixelBuffer& buffer, const std::string& name);

}  // namespace framedump
