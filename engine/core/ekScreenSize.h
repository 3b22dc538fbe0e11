// The screen size "config.ini" asks for, checked in one place for the
// engine and the game: a width or height below 1 (a damaged file) gives
// the default size, with a log line.
#pragma once

enum { kDefaultScreenWidth = 800, kDefaultScreenHeight = 600 };

// value as read for key ("width" or "height"); fallback when below 1.
int ekUsableScreenSize(const char* key, int value, int fallback);
