#include "client/world/GameNpc.h"

#include "client/world/CFamilyIconCache.h"
#include "include/IWinFont.h"
#include "ui/core/wsObject.h"

GameNpc::~GameNpc() {
    ReleaseFont();
    RemoveAll();
}

int GameNpc::Init(ekObjectMgr* objects, GameMagic* magic, CFamilyIconCache* emblems) {
    ReleaseFont();
    RemoveAll();
    m_pObjects = objects;
    m_pMagic = magic;
    m_pEmblems = emblems;
    m_pFont = wsQueryFont();
    return objects && magic ? 1 : 0;
}

void GameNpc::ReleaseFont() {
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
}

void GameNpc::ReleaseRecord(SGameNpcRecord& record) {
    delete record.m_pActor;
    if (record.m_pEmblem)
        --record.m_pEmblem->m_nRefCount;
    record = SGameNpcRecord();
}

void GameNpc::RemoveAll() {
    for (SGameNpcRecord& r : m_Records) ReleaseRecord(r);
    m_Records.clear();
    m_Records.shrink_to_fit();
    m_nCount = 0;
}
