/*
 * Keeps three image ids loaded through an owner control, which must be passed again to release
 * them, since the struct stores no owner itself.
 */
#include "ui/controls/wsFrameImages.h"

#include "ui/controls/wsControlOps.h"

void wsFrameImages::Load(wsControl* owner, const char* hoverPath, const char* pressedPath, const char* selectedPath) {
    Release(owner);
    hover = wsLoadImage(owner, hoverPath);
    pressed = wsLoadImage(owner, pressedPath);
    selected = wsLoadImage(owner, selectedPath);
}

void wsFrameImages::Release(wsControl* owner) {
    wsReleaseImage(owner, &hover);
    wsReleaseImage(owner, &pressed);
    wsReleaseImage(owner, &selected);
}
