// The creators of the fight's own windows, as the dialog table's fight
// rows place them; the other fight windows come from the dialog factory
// with a record of scene kind 2.
#pragma once

class SceneDialogs;
class UIFightDesktopStartUp;
class UIQQSys;

int CreateFightDesktopStartUp(SceneDialogs& dialogs, UIFightDesktopStartUp*& window);
// Destroys the scene's dialogs before it fails.
int CreateQQSys(SceneDialogs& dialogs, UIQQSys*& window);
