/*
 * Small helpers for the scenes that post events, pick and draw a background, and name button
 * images. They hold no state and work on the managers and controls passed in.
 */
#include "client/shell/core/SceneCommon.h"

#include "engine/core/ILogicTask.h"
#include "engine/core/ITaskMgr.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsWndMgr.h"

bool PostSceneEvent(ITaskMgr* taskMgr, uint32_t eventClass, uint32_t code, intptr_t param, IEventHandle* target) {
    ILogicTask* logic = taskMgr ? taskMgr->GetLogicTask() : nullptr;
    if (!logic)
        return false;
    logic->PostEvent(eventClass, code, param, 0, target);
    // GetLogicTask hands out a reference, which is given back once the event is posted.
    logic->Release();
    return true;
}

const char* SceneBackgroundPath(int width) {
    return width > 800    ? "UIGame\\UILogin\\登录界面bg1024.mgff"
           : width == 800 ? "UIGame\\UILogin\\登录界面bg800.mgff"
                          : "UIGame\\UILogin\\登录界面bg640.mgff";
}

void DrawSceneBackground(wsWndMgr* windows, int image, ekPixelBuffer* surface) {
    // A missing window manager or frame draws nothing, leaving the surface as it was.
    ekSprite* back = windows ? windows->GetFrame(image) : nullptr;
    if (!back)
        return;
    int x = 0, y = 0;
    windows->GetFrameOffset(image, &x, &y);
    ekDrawSprite(x, y, back, surface, 255);
}

void SetStemImages(wsButton* button, const std::string& stem, const char* disabledState) {
    // Kept in a named string so that its c_str() stays valid through the SetImages call.
    const std::string disabled = disabledState ? stem + "(" + disabledState + ").mgff" : std::string();
    button->SetImages((stem + "(normal).mgff").c_str(), (stem + "(pass).mgff").c_str(),
                      (stem + "(down).mgff").c_str(), disabledState ? disabled.c_str() : nullptr);
}
