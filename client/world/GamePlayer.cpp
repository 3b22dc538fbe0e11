#include "client/world/GamePlayer.h"

#include <cstdio>

#include "base/ekReport.h"
#include "client/world/CFamilyIconCache.h"
#include "engine/map/ekObjectMgr.h"
#include "include/IWinFont.h"
#include "ui/core/wsObject.h"

GamePlayer::~GamePlayer() {
    ReleaseFont();
    RemoveAll(0xFFFFFFFFu, -1);
}

int GamePlayer::Init(CFamilyIconCache* emblems, GameMagic* magic, ekObjectMgr* objects) {
    if (!emblems || !magic)
        return 0;
    ReleaseFont();
    RemoveAll(0xFFFFFFFFu, -1);
    m_pEmblems = emblems;
    m_pMagic = magic;
    m_pObjects = objects;
    m_pFont = wsQueryFont();
    return 1;
}

void GamePlayer::ReleaseFont() {
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
}

int GamePlayer::AllocSlot() {
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (m_Records[i].IsFree()) {
            ReleaseRecord(m_Records[i]);
            return int(i);
        }
    if (m_Records.size() >= kMaxPlayers) {
        ekReport(kLevelError, "GamePlayer:Too much game NPC: Max NPC COUNT is %d.", int(kMaxPlayers));
        return -1;
    }
    m_Records.emplace_back();
    return int(m_Records.size() - 1);
}

int GamePlayer::AddPlayer(const char* name, uint32_t idLow, int32_t idHigh, ekPlayerObj* actor) {
    if (idHigh < 0 || !actor)
        return -1;
    const int index = AllocSlot();
    if (index < 0)
        return -1;
    SGamePlayerRecord& r = m_Records[size_t(index)];
    r.m_nIdLow = idLow;
    r.m_nIdHigh = uint32_t(idHigh);
    r.m_pActor = actor;
    std::snprintf(r.m_szName, sizeof r.m_szName, "%s", name ? name : "");
    if (m_pObjects) {
        r.m_nDrawIndex = m_pObjects->AddObject(this, kDrawKind, index);
        m_pObjects->SetFlags(r.m_nDrawIndex, kObjFlagOwnPeriod);
        m_pObjects->SetFramePeriod(r.m_nDrawIndex, kFramePeriod);
    }
    ++m_nCount;
    return index;
}

void GamePlayer::ReleaseRecord(SGamePlayerRecord& record) {
    delete record.m_pActor;
    if (record.m_pEmblem)
        --record.m_pEmblem->m_nRefCount;
    record = SGamePlayerRecord();
}

void GamePlayer::RemoveAt(int index) {
    if (!InUse(index))
        return;
    ReleaseRecord(m_Records[size_t(index)]);
    --m_nCount;
}

void GamePlayer::RemoveAll(uint32_t keepLow, int32_t keepHigh) {
    for (size_t i = 0; i < m_Records.size(); ++i) {
        SGamePlayerRecord& r = m_Records[i];
        if (r.IsFree())
            continue;
        if (keepHigh >= 0 && r.m_nIdLow == keepLow && r.m_nIdHigh == uint32_t(keepHigh))
            continue;
        ReleaseRecord(r);
        --m_nCount;
    }
}

int GamePlayer::FindIndex(uint64_t id) const {
    for (size_t i = 0; i < m_Records.size(); ++i) {
        const SGamePlayerRecord& r = m_Records[i];
        if (!r.IsFree() && r.m_nIdLow == uint32_t(id) && r.m_nIdHigh == uint32_t(id >> 32))
            return int(i);
    }
    return -1;
}

ekPlayerObj* GamePlayer::GetActor(int index) const { return InUse(index) ? m_Records[size_t(index)].m_pActor : nullptr; }

int64_t GamePlayer::GetId(int index) const {
    if (!InUse(index))
        return -1;
    const SGamePlayerRecord& r = m_Records[size_t(index)];
    return int64_t((uint64_t(r.m_nIdHigh) << 32) | r.m_nIdLow);
}

const SGamePlayerRecord* GamePlayer::GetRecord(int index) const {
    return InUse(index) ? &m_Records[size_t(index)] : nullptr;
}

void GamePlayer::GetPosition(int index, int* x, int* y, int* z) {
    const ekPlayerObj* actor = GetActor(index);
    *x = actor ? int(actor->GetX()) : 0;
    *y = actor ? int(actor->GetY()) : 0;
    *z = actor ? 1 : 0;
}

int GamePlayer::GetFrameCount(int index) {
    const ekPlayerObj* actor = GetActor(index);
    if (!actor)
        return 0;
    return actor->GetFramesPerDir() > 0 ? actor->GetFramesPerDir() : 1;
}

const ekRect* GamePlayer::GetBounds(int index) {
    const ekPlayerObj* actor = GetActor(index);
    if (!actor)
        return nullptr;
    const int x = int(actor->GetX());
    const int y = int(actor->GetY());
    m_tBounds = {x - 8, y - 32, x + 8, y + 8};
    return &m_tBounds;
}

int GamePlayer::HitTest(int index, int x, int y) {
    ekPlayerObj* actor = GetActor(index);
    return actor ? actor->HitTest(x, y) : 0;
}

void GamePlayer::Draw(int index, int, int x, int y, ekPixelBuffer* dest, int, int) {
    if (ekPlayerObj* actor = GetActor(index))
        actor->Draw(x, y, 0, 0, dest);
}
