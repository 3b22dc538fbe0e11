// Kept apart from the drawing code: the task manager's header and the
// sprite blitters' each bring a size type of their own.
#include "engine/core/ITaskMgr.h"
#include "engine/image/ekScreenFx.h"

void ekScreenFx::PostNotification(ekScreenFxState& s) {
    if (!s.notifyTaskMgr)
        return;
    if (ILogicTask* events = s.notifyTaskMgr->GetLogicTask()) {
        events->PostEvent(s.notifyClass, s.notifyCode, 0, 0, s.notifyTarget);
        events->Release();
    }
    s.notifyTaskMgr = nullptr;
    s.notifyClass = s.notifyCode = 0;
    s.notifyTarget = nullptr;
}
