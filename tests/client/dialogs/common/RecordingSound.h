// A 3D sound device that keeps the names of the waves it is asked to play,
// published as "I3DAudio" for the dialogs that query it.
#pragma once
#include <string>
#include <vector>

#include "base/ekRegistry.h"
#include "tests/engine/EngineFakes.h"
#include "tools/devices/Quiet3DAudio.h"

namespace uitest {

class RecordingSound final : public ektest::Counted<devices::Quiet3DAudio> {
public:
    int PlaySound(const char* name, int loop) override {
        played.push_back(std::string(name ? name : "") + (loop ? " loop" : ""));
        return 0;
    }
    void Publish() { ekGetRegistry()->RegisterObject(this, "I3DAudio"); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(played);
        return out;
    }

    std::vector<std::string> played;
};

}  // namespace uitest
