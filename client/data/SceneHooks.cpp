/*
 * Holds the hook pointers, null until the parts set them.
 */
#include "client/data/SceneHooks.h"

#include "client/data/IFamilyWorld.h"

IPlayerViews* g_pMapViews = nullptr;
IFightState* g_pFightState = nullptr;
INpcShopView* g_pNpcShopView = nullptr;
IFamilyWorld* g_pFamilyWorld = nullptr;
