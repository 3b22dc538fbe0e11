// The pictures a held item's, skill's or shortcut's icon travels with: an
// image cache (the window manager's) as the cursor opens drag images. The
// cache outlives it.
#pragma once
#include "engine/image/ekDragImageSource.h"

class ekMGFF;

class DragImageCache final : public ekDragImageSource {
public:
    // Null: no drag image opens.
    explicit DragImageCache(ekMGFF* cache = nullptr) : m_pCache(cache) {}
    void SetCache(ekMGFF* cache) { m_pCache = cache; }

    int OpenImage(const char* name, int recolour) override;
    void CloseImage(int handle) override;
    int GetFrameCount(int handle) override;
    void SetCurrentFrame(int handle, int index) override;
    const ekMGFFFrame* GetCurrentFrame(int handle) override;

private:
    ekMGFF* m_pCache;
};
