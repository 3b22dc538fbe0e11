// What the login and role-selection scenes share: posting through the task
// manager's event manager, and the background picture by screen width.
#pragma once
#include <cstdint>

#include "include/ekPixelBuffer.h"

class IEventHandle;
class ITaskMgr;
class wsWndMgr;

// Nothing without a task manager or event manager.
void PostSceneEvent(ITaskMgr* taskMgr, uint32_t eventClass, uint32_t code, intptr_t param,
                    IEventHandle* target = nullptr);
// "UIGame\UILogin\登录界面bg1024.mgff" above 800, "...bg800.mgff" at 800,
// "...bg640.mgff" below.
const char* SceneBackgroundPath(int screenWidth);
// The image's current frame at its offset, opaque.
void DrawSceneBackground(wsWndMgr* windows, int image, ekPixelBuffer* surface);
