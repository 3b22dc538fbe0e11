// The UI fixture with chat-face images written where the face cache looks
// for them: face n gets solid frames of the given colours. The cache is
// destroyed before the manager checks that every image came back.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/text/ChatFaceCache.h"

namespace uitest {

class ChatFaceFixture : public UiFixture {
protected:
    void TearDown() override {
        ChatFaceCache::Destroy();
        UiFixture::TearDown();
    }

    void Face(int number, int w, int h, const std::vector<uint16_t>& colours) {
        std::vector<ekSpritePtr> sprites;
        std::vector<mgff::Frame> frames;
        for (uint16_t c : colours) {
            sprites.push_back(SolidSprite(w, h, c));
            mgff::Frame f;
            f.sprite = sprites.back().get();
            frames.push_back(f);
        }
        std::string bytes;
        ASSERT_TRUE(mgff::BuildMgff(frames, mgff::Options(), &bytes));
        char name[64];
        std::snprintf(name, sizeof name, "UIGame/UIChat/ChatFace/%03d.mgff", number);
        dir().write(name, bytes);
    }
};

}  // namespace uitest
