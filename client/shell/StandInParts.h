// A part that stands in for the scenes until the real ones exist: it
// succeeds at everything and shows nothing. Asked to close the window
// (3, -1) it ends the game with (3, 1), as the login scene does.
#pragma once
#include <string>

#include "client/shell/IGameScene.h"
#include "engine/core/ITaskMgr.h"

class StandInScene final : public IGameScene, public IVideoTask, public IEventHandle {
public:
    explicit StandInScene(std::string name) : m_name(std::move(name)) {}

    IVideoTask* GetRenderSink() override { return this; }
    IEventHandle* GetEventHandle() override { return this; }
    int Init(ITaskMgr*, const SceneContext&) override { return 1; }
    void Enter(int) override {}
    void Leave(int) override {}
    void ReleaseScene() override {}

    // Owned by the controller's parts: the count never frees the object.
    int AddRef() override { return ++m_nRef; }
    int Release() override { return --m_nRef; }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }

    void Render(ekPixelBuffer*, int, int) override {}
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    int OnSubscribedEvent(const ekEvent* event) override;

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    int m_nRef = 1;
};
