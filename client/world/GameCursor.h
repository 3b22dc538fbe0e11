// The game's cursor shapes on the software cursor.
#pragma once
#include <vector>

class ekCursor;

namespace platform {
class Window;
}

enum { kCursorNormal = 4096 };

// Loads every shape of "UIGame\Cursor\", hides the system cursor and shows
// shape 4096. 0, with the cursor's shapes released, without a window or
// when a shape does not load.
int InitGameCursor(ekCursor* cursor, platform::Window* window);
int LoadGameCursorShapes(ekCursor* cursor);

// A picture file the shapes load; an animated one has a frame per step.
struct SGameCursorImage {
    const char* path;
    bool animated;
};
// Every picture of every shape, a pressed picture of its own included.
std::vector<SGameCursorImage> GameCursorImages();
