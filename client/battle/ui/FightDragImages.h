// The pictures a held shortcut's icon travels with: the window manager's
// image cache as the cursor opens drag images. The cache outlives it.
#pragma once
#include "engine/image/ekDragImageSource.h"

class ekMGFF;

class FightDragImages final : public ekDragImageSource {
public:
    // Null: no drag image opens.
    explicit FightDragImages(ekMGFF* cache = nullptr) : m_pCache(cache) {}
    void SetCache(ekMGFF* cache) { m_pCache = cache; }

    int OpenImage(const char* name, int recolour) override;
    void CloseImage(int handle) override;
    int GetFrameCount(int handle) override;
    void SetCurrentFrame(int handle, int index) override;
    const ekMGFFFrame* GetCurrentFrame(int handle) override;

private:
    ekMGFF* m_pCache;
};
