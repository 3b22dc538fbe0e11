// An image cache in memory for the effect, unit and player tests: images
// are registered by path as frames of solid sprites, and every load,
// reference and close is counted.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/image/ekImageSource.h"
#include "engine/raster/ekSpriteBuilder.h"

struct FakeFrame {
    int width = 1, height = 1;
    uint16_t colour = 0xFFFF;
    int anchorX = 0, anchorY = 0, left = 0, top = 0;
};

// images holds what can be opened and handles what is open. A handle points into images, so Add
// must not replace a path while a handle of it is open.
class FakeImages final : public ekImageSource {
public:
    struct Image {
        std::vector<ekSpritePtr> sprites;
        std::vector<ekImageFrame> frames;
    };
    struct Handle {
        std::string path;
        const Image* image = nullptr;
        int refs = 0;
        int current = 0;
        bool keyed = false;
        ekRecolorKey key = {0, 0, 0};
    };

    // An image of count frames; frame i gets colour + i unless frames are given.
    void Add(const std::string& path, int count, FakeFrame f = FakeFrame()) {
        std::vector<FakeFrame> frames(size_t(count), f);
        // With a base colour of 10, three frames get 10, 11 and 12. The sum is cut to 16 bits, so
        // the default 0xFFFF gives 0 for frame 1.
        for (int i = 0; i < count; ++i) frames[size_t(i)].colour = uint16_t(f.colour + i);
        Add(path, frames);
    }
    void Add(const std::string& path, const std::vector<FakeFrame>& frames) {
        auto img = std::make_unique<Image>();
        for (const FakeFrame& f : frames) {
            ekSpriteBuilder b(f.width, f.height);
            std::vector<uint16_t> row(size_t(f.width), f.colour);
            for (int y = 0; y < f.height; ++y) {
                b.Pixels(row.data(), f.width);
                b.EndRow();
            }
            img->sprites.push_back(b.Finish());
            // The frame only borrows the sprite, so the sprite is stored in the image first and
            // lives as long as the image does.
            img->frames.push_back(ekImageFrame{uint32_t(f.anchorX), uint32_t(f.anchorY), 0, uint32_t(f.left),
                                               uint32_t(f.top), img->sprites.back().get()});
        }
        images[path] = std::move(img);
    }

    // Resets first, so resets goes up even when failInit makes it answer 0.
    int Init(uint32_t bytes, int count) override {
        Reset();
        budget = bytes;
        handleCount = count;
        return failInit ? 0 : 1;
    }
    void Reset() override {
        // next is left alone, so handle numbers from before the reset are not given out again.
        handles.clear();
        ++resets;
    }
    int Open(const char* path, const ekRecolorKey* key, int) override {
        if (!path)
            return -1;
        // An open handle is shared when the path is equal and both are plain or have equal keys;
        // this adds a reference and no load. Opening one path plain and then with a key makes two
        // handles and two loads.
        for (auto& h : handles)
            if (h.second.refs > 0 && h.second.path == path && h.second.keyed == (key != nullptr) &&
                (!key || std::tie(key->hue, key->saturation, key->lightness) ==
                             std::tie(h.second.key.hue, h.second.key.saturation, h.second.key.lightness))) {
                ++h.second.refs;
                return h.first;
            }
        auto it = images.find(path);
        if (it == images.end()) {
            // A null path has returned earlier, so only unregistered names are listed.
            misses.push_back(path);
            return -1;
        }
        ++loads;
        Handle h;
        h.path = path;
        h.image = it->second.get();
        h.refs = 1;
        h.keyed = key != nullptr;
        if (key)
            h.key = *key;
        handles[next] = h;
        return next++;
    }
    // Answers the references left: after two opens, the first Close gives 1 and the second gives 0
    // and erases the handle. An unknown handle also gives 0, but is not counted in closes.
    int Close(int handle) override {
        auto it = handles.find(handle);
        if (it == handles.end())
            return 0;
        ++closes;
        if (--it->second.refs > 0)
            return it->second.refs;
        handles.erase(it);
        return 0;
    }
    int GetFrameCount(int handle) override {
        const Handle* h = Find(handle);
        return h ? int(h->image->frames.size()) : 0;
    }
    void SetFrame(int handle, int index) override {
        auto it = handles.find(handle);
        // An index out of range leaves the current frame as it was. Everyone sharing the handle
        // sees the change.
        if (it != handles.end() && index >= 0 && size_t(index) < it->second.image->frames.size())
            it->second.current = index;
    }
    const ekImageFrame* GetCurrentFrame(int handle) override {
        const Handle* h = Find(handle);
        return h && !h->image->frames.empty() ? &h->image->frames[size_t(h->current)] : nullptr;
    }
    bool Exists(const char* path) override { return path && images.count(path); }

    const Handle* Find(int handle) const {
        auto it = handles.find(handle);
        return it == handles.end() ? nullptr : &it->second;
    }
    // Open handles of a path.
    int OpenCount(const std::string& path) const {
        int n = 0;
        for (auto& h : handles) n += h.second.path == path;
        return n;
    }
    // Sums references where OpenCount counts handles: a path opened twice plain and once with a
    // key gives 3 here and 2 there.
    int Refs(const std::string& path) const {
        int n = 0;
        for (auto& h : handles)
            if (h.second.path == path) n += h.second.refs;
        return n;
    }

    std::map<std::string, std::unique_ptr<Image>> images;
    std::map<int, Handle> handles;
    std::vector<std::string> misses;
    int next = 0, loads = 0, closes = 0, resets = 0, handleCount = 0;
    uint32_t budget = 0;
    bool failInit = false;
};
