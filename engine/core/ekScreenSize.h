// The screen size "config.ini" asks for, checked in one place for the
// engine, the splash and the game: a width or height below 1 (a damaged
// file) or past what any display holds gives the default size, with a log
// line, before anything is allocated for it.
#pragma once

enum { kDefaultScreenWidth = 800, kDefaultScreenHeight = 600, kMaxScreenSide = 8192 };

// value as read for key ("width" or "height"); fallback when below 1 or
// above kMaxScreenSide.
int ekUsableScreenSize(const char* key, int value, int fallback);
// The same for the key's text as the file holds it: a number too large
// for an int counts as too large, not as what it wraps to.
int ekUsableScreenSize(const char* key, const char* text, int fallback);
