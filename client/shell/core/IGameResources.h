// What the game-step controller, the start-up and the scenes ask of the
// resources object: the screen size, loading and releasing everything, the
// shared digit images, the software cursor, the item-use status effects,
// and for the role selection the player models, the look of a role's
// equipment and the own player's id.
#pragma once
#include <cstdint>

class ekCursor;
class ekPlayerModel;
class wsWndMgr;

class IGameResources {
public:
    virtual ~IGameResources() = default;

    // Loads the tables, models and world sets; 1 on success, 0 on the
    // first failure or when a quit arrives meanwhile.
    virtual int InitAllResource() = 0;
    // The digit images shared by the scenes, through the window manager's
    // image cache; 0 on failure.
    virtual int LoadGameImages(wsWndMgr* windows) = 0;
    virtual void ReleaseGameImages() = 0;
    // Drops per-map objects and the images no longer in use.
    virtual void CheckRelease() = 0;
    // Removes every player of the world and forgets the own player (id and
    // index back to -1), as a return to the login needs.
    virtual void ResetPlayers() = 0;
    // The process-wide status-effect object bound to the model set; freed
    // again at shut-down.
    virtual void CreatePlayerBuffs() = 0;
    virtual void FreePlayerBuffs() = 0;
    // Releases what InitAllResource loaded; may throw.
    virtual void Release() = 0;

    virtual ekCursor* GetCursor() = 0;

    // The two player models, index 0 female and 1 male; null without them.
    virtual ekPlayerModel* GetPlayerModels() { return nullptr; }
    // The model piece a worn look id stands for (the change-equipment
    // table); -1 when the table does not know it.
    virtual int GetLookPiece(int) { return -1; }
    // The chosen role becomes the own player: its id in the player data and
    // as the 64-bit own id (high word 0).
    virtual void SetOwnPlayerId(uint32_t) {}
    // The 64-bit own player id; -1 before a role is chosen.
    virtual int64_t GetOwnPlayerId() const { return -1; }

    // Set from the "screen" settings at start-up; the scenes and the window
    // manager size themselves by them.
    int m_nScreenWidth = 800;
    int m_nScreenHeight = 600;
};
