// The three frames a list draws over a cell or a row; each -1 when its
// path is null or does not load. Loading again releases the old ones.
#pragma once

class wsControl;

struct wsFrameImages {
    int hover = -1;
    int pressed = -1;
    int selected = -1;

    void Load(wsControl* owner, const char* hoverPath, const char* pressedPath, const char* selectedPath);
    void Release(wsControl* owner);
};
