// The MGFF image cache behind the image interface of the effect, unit,
// player-model and magic code.
#pragma once
#include <vector>

#include "engine/image/ekImageSource.h"
#include "engine/image/ekMGFF.h"

class ekMGFFImageSource final : public ekImageSource {
public:
    int Init(uint32_t poolBytes, int handleCount) override;
    void Reset() override;
    int Open(const char* path, const ekRecolorKey* key, int mode) override;
    int Close(int handle) override;
    int GetFrameCount(int handle) override;
    void SetFrame(int handle, int index) override;
    const ekImageFrame* GetCurrentFrame(int handle) override;

    ekMGFF& Cache() { return m_cache; }

private:
    ekMGFF m_cache;
    // One entry per frame of each handle: callers keep the pointers of
    // every frame of an image at once (a unit's frame table), so each
    // frame needs an address of its own for as long as the image is open.
    std::vector<std::vector<ekImageFrame>> m_frames;
};
