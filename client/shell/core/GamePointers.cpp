/*
 * Defines the process-wide pointers declared in the header; each starts null, so early readers
 * must check before use.
 */
#include "client/shell/core/GamePointers.h"

ITaskMgr* g_pTaskMgr = nullptr;
GameStep* g_pGameStep = nullptr;
IGameResources* g_pGameRes = nullptr;
CKelGameClient* g_pGameClient = nullptr;
IGameScene* g_pLoginScene = nullptr;
IGameScene* g_pRoleSelScene = nullptr;
IGameScene* g_pMainScene = nullptr;
IGameScene* g_pFightScene = nullptr;
IChatChannels* g_pChatChannels = nullptr;
