// A scene that is its own render sink and event handler, as every scene of
// the game steps is. The controller's parts own it: the count never frees
// the object.
#pragma once
#include "client/shell/core/IGameScene.h"
#include "engine/core/ITaskMgr.h"

class SceneTask : public IGameScene, public IVideoTask, public IEventHandle {
public:
    IVideoTask* GetRenderSink() override { return this; }
    IEventHandle* GetEventHandle() override { return this; }

    int AddRef() override { return ++m_nRef; }
    int Release() override { return --m_nRef; }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    // "IVideoTask" and "IEventHandle", version 1.
    IEngineObject* QueryInterface(int id, int version) override;

private:
    int m_nRef = 1;
};
