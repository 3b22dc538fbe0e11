/*
 * Both creators pass a dialog id and the caller's window pointer to CreateSceneWindow and return
 * its result unchanged.
 */
#include "client/battle/ui/FightDialogCreators.h"

#include "client/battle/ui/UIQQSys.h"
#include "client/mainscene/ui/DialogFactory.h"

int CreateFightDesktopStartUp(SceneDialogs& dialogs, UIFightDesktopStartUp*& window) {
    return CreateSceneWindow(dialogs, DialogId::FightDesktopStartUp, window);
}

int CreateQQSys(SceneDialogs& dialogs, UIQQSys*& window) {
    return CreateSceneWindow(dialogs, DialogId::QQSys, window);
}
