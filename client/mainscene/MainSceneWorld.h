// The world of the map scene as the resources object holds it: the live
// map with its camera and block grid, the object manager that draws it,
// the static objects, the player, NPC and magic sets, the family emblems, the player data and
// the models, the cursor's pick state and the notice strip, and the own
// player's bookkeeping. The resources object (app/) answers the interface;
// the scene finds it behind the resources it is given.
#pragma once
#include <cstdint>

class CFamilyIconCache;
class ChatBubbleSet;
class CGameDataSet;
class CIDParseTool;
class CPlayerData;
class CPlayerDataState;
class CursorPickState;
class GameMagic;
class GameNpc;
class GamePlayer;
class clGameBulletin;
class clGameMap;
class clGameObject;
class ekCursor;
class ekObjectMgr;
class ekPlayerModel;
class ekUnitImageMgr;
struct SDisplayOptions;

struct SMainSceneWorld {
    clGameMap* map = nullptr;
    ekObjectMgr* objects = nullptr;
    clGameObject* statics = nullptr;
    GamePlayer* players = nullptr;
    GameNpc* npcs = nullptr;
    GameMagic* magic = nullptr;
    // The family emblems the players' labels show.
    CFamilyIconCache* emblems = nullptr;
    CPlayerData* playerData = nullptr;
    CPlayerDataState* playerState = nullptr;
    CGameDataSet* data = nullptr;
    CIDParseTool* tables = nullptr;
    // The two player model sets, 0 female and 1 male.
    ekPlayerModel* models = nullptr;
    // Where unit actors (companions, carts, NPCs) take their images.
    ekUnitImageMgr* units = nullptr;
    ekCursor* cursor = nullptr;
    CursorPickState* pick = nullptr;
    clGameBulletin* bulletin = nullptr;
    SDisplayOptions* options = nullptr;
    // The own player's record index, kept twice, and the one before the
    // last map change.
    int32_t* ownIndex = nullptr;
    int32_t* ownIndexCopy = nullptr;
    int32_t* previousOwnIndex = nullptr;
    // The map's music channel, -1 when none plays.
    int32_t* musicChannel = nullptr;
    // Toggled by F12 and handed to the UI manager.
    int32_t* showNames = nullptr;
    // The speech bubbles over the players.
    ChatBubbleSet* bubbles = nullptr;
};

class IMainSceneResources {
public:
    // Every pointer set; the objects live as long as the resources.
    virtual SMainSceneWorld GetMainSceneWorld() = 0;

protected:
    ~IMainSceneResources() = default;
};
