/*
 * Answers interface queries for the scene's two roles, adding a reference on success and returning
 * null for another id or version.
 */
#include "client/shell/core/SceneTask.h"

#include "base/ekRegistry.h"

IEngineObject* SceneTask::QueryInterface(int id, int version) {
    static const int s_video = ekInterfaceId("IVideoTask");
    static const int s_events = ekInterfaceId("IEventHandle");
    if (version != 1)
        return nullptr;
    if (id == s_video) {
        AddRef();
        // The cast matters: each base has its own address inside the object.
        return static_cast<IVideoTask*>(this);
    }
    if (id == s_events) {
        AddRef();
        return static_cast<IEventHandle*>(this);
    }
    return nullptr;
}
