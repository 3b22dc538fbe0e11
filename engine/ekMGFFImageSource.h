// The MGFF image cache behind the image interface of the effect, unit,
// player-model and magic code.
#pragma once
#include <vector>

#include "engine/ekImageSource.h"
#include "engine/ekMGFF.h"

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
    // One frame per handle, so frames of different images can be held at
    // once; refreshed on every GetCurrentFrame.
    std::vector<ekImageFrame> m_frames;
};
