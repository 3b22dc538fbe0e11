// A video device that only keeps its size and the sizes it was given.
#pragma once
#include <utility>
#include <vector>

#include "base/ekObjectImpl.h"
#include "include/IVideo.h"

namespace uitest {

// Reports success for set-up calls and remembers sizes, but has no window and no pixels: GetHwnd
// and Lock give null. A size passed to SetSize is accepted unchecked and is what GetSize then
// returns.
class FakeVideo final : public ekObjectImpl<FakeVideo, IVideo> {
public:
    static constexpr const char* kInterfaceName = "IVideo";
    static constexpr int kVersion = 1;
    int Init(platform::Window*, int, int, int) override { return 1; }
    int UpdateScreenRect() override { return 1; }
    int Clear(int) override { return 1; }
    void SetBrightness(int) override {}
    int GetBrightness() override { return 0; }
    platform::Window* GetHwnd() override { return nullptr; }
    int IsWindowed() override { return 0; }
    void SetWindowed(int) override {}
    int SetSize(int w, int h) override {
        // Repeated sizes are kept too, so the length of sets is the number of SetSize calls.
        sets.emplace_back(w, h);
        width = w;
        height = h;
        return 1;
    }
    // Both pointers are written without a check and must not be null.
    void GetSize(int* w, int* h) override {
        *w = width;
        *h = height;
    }
    int SetBitDepth(int) override { return 1; }
    int GetBitDepth() override { return 16; }
    ekPixelFormat* GetPixelFormat(ekPixelFormat*) override { return nullptr; }
    int GetPitch() override { return 0; }
    ekPixelBuffer* Lock() override { return nullptr; }
    int Present() override { return 0; }

    // The starting size, which does not appear in sets.
    int width = 800, height = 600;
    std::vector<std::pair<int, int>> sets;
};

}  // namespace uitest
