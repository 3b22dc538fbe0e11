// A scene for the tests that stop at a scene's door: it succeeds at
// everything and shows one line, in the middle of the screen, that says
// the world is not built yet and how to leave. Asked to close the window
// (3, -1) it ends the game with (3, 1), as the login scene does. Entering
// the world, kMainEnterWorld, ends with it: it keeps a copy of the
// world-entry block and logs that the world would begin here.
#pragma once
#include <string>

#include "client/shell/core/SceneEvents.h"
#include "client/shell/core/SceneTask.h"
#include "client/role/RoleRecords.h"
#include "engine/core/ITaskMgr.h"

class StandInScene final : public SceneTask {
public:
    enum { kLineSize = 16 };
    static constexpr uint16_t kLineColour = 0xFFE0;

    explicit StandInScene(std::string name) : m_name(std::move(name)) {}

    int Init(ITaskMgr*, const SceneContext&) override { return 1; }
    void Enter(int) override {}
    void Leave(int) override {}
    void ReleaseScene() override {}

    // The screen effects (the loading picture the role selection chose) and
    // the line.
    void Render(ekPixelBuffer* surface, int, int delta) override;
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    int OnSubscribedEvent(const ekEvent* event) override;

    const std::string& Name() const { return m_name; }
    // World entries received, and the block of the last one.
    int GetWorldEntries() const { return m_nWorldEntries; }
    const SWorldEntryBlock& GetWorldEntry() const { return m_WorldEntry; }

private:
    std::string m_name;
    int m_nWorldEntries = 0;
    SWorldEntryBlock m_WorldEntry{};
};
