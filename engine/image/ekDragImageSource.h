// What the cursor needs of an image interface to carry a drag image: the
// window system's image cache offers it, tests hand in their own.
#pragma once
#include "engine/image/ekMGFFFormat.h"

class ekDragImageSource {
public:
    virtual ~ekDragImageSource() = default;
    // A handle or -1.
    virtual int OpenImage(const char* name, int recolour) = 0;
    virtual void CloseImage(int handle) = 0;
    virtual int GetFrameCount(int handle) = 0;
    virtual void SetCurrentFrame(int handle, int index) = 0;
    // The frame record and its sprite, or null.
    virtual const ekMGFFFrame* GetCurrentFrame(int handle) = 0;
};
