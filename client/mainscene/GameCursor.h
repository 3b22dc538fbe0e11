// The game's cursor shapes on the software cursor.
#pragma once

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
