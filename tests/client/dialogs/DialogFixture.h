// What the tests of the scenes' dialogs share: rectangles as text, a
// control that marks the base destructor's turn in the teardown journal,
// an interface that counts its releases, and the scene record a UI manager
// would be.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/common/TeardownJournal.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/mainscene/ui/DialogFactory.h"
#include "include/ekObject.h"
#include "ui/core/wsControl.h"

namespace dialogtest {

inline std::string Rect(const ekRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}
inline std::string Rect(int x, int y, int w, int h) { return Rect(ekRect{x, y, x + w, y + h}); }

// The base destructor deletes the dialog's controls: this one's note comes
// when the base's turn has come.
struct BaseMark : wsControl {
    ~BaseMark() override { TeardownJournal::Journal("base"); }
    void Draw(ekPixelBuffer*) override {}
    void Update(unsigned) override {}
};

// Watches the teardown journal while it lives.
struct Journal {
    Journal() { TeardownJournal::Watch(&steps); }
    ~Journal() { TeardownJournal::Watch(nullptr); }
    std::vector<std::string> steps;
};

// An object of the protocol that counts its references.
struct CountedObject : IEngineObject {
    int AddRef() override { return ++refs; }
    int Release() override { return --refs; }
    int GetRefCount() override { return refs; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    int refs = 1;
};

// The record of a UI manager whose Release only destroys the windows it
// holds, counting the calls.
struct TestScene : SceneDialogs {
    void Release() override {
        ++releases;
        DestroySceneDialogs(*this);
    }
    int releases = 0;
};

}  // namespace dialogtest
