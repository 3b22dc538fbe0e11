// A scene of the game steps ("Login", "RoleSel", "Main", "Fight") as the
// game-step controller drives it: a render sink added to the frame task
// under the step's name and an event handler subscribed while the scene is
// current, initialised once, entered and left at every step switch.
#pragma once

class CKelGameClient;
class IEventHandle;
class IGameResources;
class ITaskMgr;
class IVideoTask;
class wsWndMgr;

struct SceneContext {
    wsWndMgr* windows;
    IGameResources* resources;
    CKelGameClient* client;
};

class IGameScene {
public:
    virtual ~IGameScene() = default;

    // Both live as long as the scene; the controller takes references while
    // they are added or subscribed and gives them back.
    virtual IVideoTask* GetRenderSink() = 0;
    virtual IEventHandle* GetEventHandle() = 0;

    // Loads what the scene needs; 0 on failure.
    virtual int Init(ITaskMgr* taskMgr, const SceneContext& context) = 0;
    // Steps as the controller numbers them (0 none, 1 Login .. 4 Fight).
    virtual void Enter(int previousStep) = 0;
    virtual void Leave(int nextStep) = 0;
    // Gives back what Init loaded.
    virtual void ReleaseScene() = 0;

    // The main window moved or changed size (the main scene re-places its
    // detached chat window then).
    virtual void OnMainWindowMoved() {}
};
