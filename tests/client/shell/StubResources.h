// Resources for the scene tests: every image call succeeds without loading
// anything, and the cursor is a real one the resources own.
#pragma once

#include "client/shell/core/IGameResources.h"
#include "engine/image/ekCursor.h"

namespace shelltest {

class StubResources : public IGameResources {
public:
    StubResources() : cursor(new ekCursor) {}
    ~StubResources() override { cursor->Release(); }
    StubResources(const StubResources&) = delete;
    StubResources& operator=(const StubResources&) = delete;
    int InitAllResource() override { return 1; }
    int LoadGameImages(wsWndMgr*) override { return 1; }
    void ReleaseGameImages() override {}
    void CheckRelease() override {}
    void ResetPlayers() override {}
    void CreatePlayerBuffs() override {}
    void FreePlayerBuffs() override {}
    void Release() override {}
    ekCursor* GetCursor() override { return cursor; }

    ekCursor* cursor;
};

}  // namespace shelltest
