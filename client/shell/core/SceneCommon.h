// What the login and role-selection scenes share: posting through the task
// manager's event manager, the background picture by screen width, and the
// naming of button images.
#pragma once
#include <cstdint>
#include <string>

#include "include/ekPixelBuffer.h"

class IEventHandle;
class ITaskMgr;
class wsButton;
class wsWndMgr;

// False (nothing posted) without a task manager or event manager.
bool PostSceneEvent(ITaskMgr* taskMgr, uint32_t eventClass, uint32_t code, intptr_t param,
                    IEventHandle* target = nullptr);
// "UIGame\UILogin\登录界面bg1024.mgff" above 800, "...bg800.mgff" at 800,
// "...bg640.mgff" below.
const char* SceneBackgroundPath(int screenWidth);
// The image's current frame at its offset, opaque.
void DrawSceneBackground(wsWndMgr* windows, int image, ekPixelBuffer* surface);
// The images "<stem>(normal).mgff", "<stem>(pass).mgff", "<stem>(down).mgff"
// and "<stem>(<disabledState>).mgff" (none with a null state).
void SetStemImages(wsButton* button, const std::string& stem, const char* disabledState);
