// Frames of the drawing tests as PNG files for a person to look at.
#pragma once
#include "tools/framedump/FrameDump.h"

namespace ektest {

using framedump::DumpFrame;
using framedump::WritePng565;

}  // namespace ektest
