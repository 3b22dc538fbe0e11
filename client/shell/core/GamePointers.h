// Process-wide pointers of the client, read throughout it. The start-up
// sets the task manager; the game-step controller sets the rest as its
// parts come up (null until then).
#pragma once

class CKelGameClient;
class GameStep;
class IChatChannels;
class IGameResources;
class IGameScene;
class ITaskMgr;

extern ITaskMgr* g_pTaskMgr;          // between the task manager's Init and its end
extern GameStep* g_pGameStep;         // after a successful GameStep::Init
extern IGameResources* g_pGameRes;    // each time the Login step is entered
extern CKelGameClient* g_pGameClient;  // each time the Login step is entered
extern IGameScene* g_pLoginScene;     // each time the Login step is entered
extern IGameScene* g_pRoleSelScene;   // after its first successful Init
extern IGameScene* g_pMainScene;      // after the main and battle scenes are both up
extern IGameScene* g_pFightScene;     // after its first successful Init
extern IChatChannels* g_pChatChannels;  // while the chat window exists
