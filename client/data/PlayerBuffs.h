// The item-use status effects of the own character, turned into entries of
// the status-effect list. One process-wide object made by the start-up.
#pragma once

class CIDParseTool;
class StatusEffectList;

struct PlayerBuffs {
    StatusEffectList* m_pStatus = nullptr;
    CIDParseTool* m_pTables = nullptr;
    void* m_pMapUIMgr = nullptr;
    void* m_pFightUIMgr = nullptr;
};

// Null until the game-step controller has made it.
extern PlayerBuffs* g_pPlayerBuffs;
