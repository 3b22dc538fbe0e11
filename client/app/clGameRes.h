// The client's one resources object: the unit images (a base), the two
// player model sets, the magic sources, the world sets of the map scene,
// the player data, the resource tables, the client-side models, the
// cursor and its pick state, the chat bubbles and the notice strip.
// GameStep owns it, loads it once at start-up and releases it at the end.
#pragma once
#include <cstdint>
#include <memory>

#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/mainscene/MainSceneWorld.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/CursorPickState.h"
#include "client/world/GameMagic.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameBulletin.h"
#include "client/world/clGameImage.h"
#include "client/world/clGameMap.h"
#include "client/world/clGameObject.h"
#include "client/shell/core/IGameResources.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "engine/image/ekCursor.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/map/ekObjectMgr.h"

// The image caches of the unit images, the two player models and the
// magic sources; an empty one becomes an MGFF cache.
struct clGameResImages {
    std::unique_ptr<ekImageSource> units;
    std::unique_ptr<ekImageSource> models[2];
    std::unique_ptr<ekImageSource> magic;
};

class clGameRes : public ekUnitImageMgr, public IGameResources, public IMainSceneResources {
public:
    enum : uint32_t {
        kUnitBytes = 209715200,
        kModelBytes = 104857600,
        kModelActions = 23,
    };

    explicit clGameRes(clGameResImages images = clGameResImages());
    ~clGameRes() override;

    // Loads everything in order, pumping window messages between the
    // steps; 1 on success, 0 on the first failure or a quit request.
    int InitAllResource() override;
    // Releases everything InitAllResource loaded; safe at any time.
    void Release() override;
    // Drops the objects of the map left and lets the image caches free
    // what is no longer used; the own actor stays.
    void CheckRelease() override;
    // Always 1: missing digit files leave their ids at -1.
    int LoadGameImages(wsWndMgr* windows) override;
    void ReleaseGameImages() override { m_GameImage.Release(); }
    void ResetPlayers() override;
    void CreatePlayerBuffs() override;
    void FreePlayerBuffs() override;
    ekCursor* GetCursor() override { return m_pCursor; }
    ekPlayerModel* GetPlayerModels() override { return m_PlayerModels; }
    int GetLookPiece(int look) override { return m_IDParseTool.GetNpcChangeEquip2(look); }
    void SetOwnPlayerId(uint32_t id) override;

    int64_t GetOwnPlayerId() const override { return int64_t((uint64_t(m_nOwnIdHigh) << 32) | m_nOwnIdLow); }
    SMainSceneWorld GetMainSceneWorld() override;

private:
    std::unique_ptr<ekImageSource> m_pUnitImages;
    std::unique_ptr<ekImageSource> m_pModelImages[2];

public:
    ekPlayerModel m_PlayerModels[2];
    ekMagicSource m_MagicSource;
    clGameMap m_GameMap;
    GameMagic m_GameMagic;
    clGameObject m_GameObject;
    CFamilyIconCache m_FamilyIcons;
    GameNpc m_GameNpc;
    GamePlayer m_GamePlayer;
    SDisplayOptions m_DisplayOptions;
    ekObjectMgr m_ObjectMgr;
    CPlayerData m_PlayerData;
    CPlayerDataState m_PlayerDataState;
    clGameImage m_GameImage;
    CGameDataSet m_DataSet;
    CIDParseTool m_IDParseTool;
    SEffectContext m_EffectContext;
    CursorPickState m_CursorPick;
    ekCursor* m_pCursor;  // reference counted; the event manager may hold it too
    ChatBubbleSet m_ChatBubbles;
    uint32_t m_nOwnIdLow;
    uint32_t m_nOwnIdHigh;
    int32_t m_nOwnIndex;
    int32_t m_nPrevOwnIndex;
    int32_t m_nMusicHandle;
    int32_t m_nSpare;
    clGameBulletin m_GameBulletin;
    int32_t m_bShowNames = 1;

    clGameRes(const clGameRes&) = delete;
    clGameRes& operator=(const clGameRes&) = delete;
};
