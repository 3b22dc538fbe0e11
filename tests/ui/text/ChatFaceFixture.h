// The UI fixture with chat-face images written where the face cache looks
// for them: face n gets solid frames of the given colours. The cache is
// destroyed before the manager checks that every image came back.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "ui/text/ChatFaceCache.h"

namespace uitest {

class ChatFaceFixture : public UiFixture {
protected:
    void TearDown() override {
        ChatFaceCache::Destroy();
        UiFixture::TearDown();
    }

    void Face(int number, int w, int h, const std::vector<uint16_t>& colours) {
        char path[64];
        std::snprintf(path, sizeof path, "UIGame/UIChat/ChatFace/%03d.mgff", number);
        ImageAt(path, "face" + std::to_string(number), w, h, colours);
    }
};

}  // namespace uitest
