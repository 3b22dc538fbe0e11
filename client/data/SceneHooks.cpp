#include "client/data/SceneHooks.h"

IPlayerViews* g_pMapViews = nullptr;
IFightState* g_pFightState = nullptr;
