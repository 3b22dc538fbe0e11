#include "client/data/SceneHooks.h"

IChannelChat* g_pChannelChat = nullptr;
IPlayerViews* g_pMapViews = nullptr;
IFightState* g_pFightState = nullptr;
