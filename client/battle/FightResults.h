// A battle's end: the five result records are only stored when they
// arrive (the packet pump then holds the queue); the battle scene applies
// the stored result once its fighters have played their last actions, or
// 2000 ms after it came, and the game goes back to the map step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CGameDataSet;
class CKelGameClient;

// What applying a result asks of the battle scene, its UI and the map
// side; the scene implements it.
class IFightResultScene {
public:
    // Every fighter's current and queued actions finished at once; the
    // slots' words and playback state reset.
    virtual void FinishAllFighters() = 0;
    // The battle's target selection back to its start.
    virtual void ResetTargetSelection() = 0;
    virtual void RefreshRelationList() = 0;
    virtual void RefreshEquipmentDialog() = 0;
    // The victory view of a rewarding end (the fight UI manager's).
    virtual void ShowFightResultView(const unsigned char* record, size_t length) = 0;
    virtual void ClearTeam(int dropMark) = 0;
    // Posts the game-step event (5, 1, step): 1 when posted, 0 without an
    // event manager.
    virtual int PostGameStep(int step) = 0;
    // The map side after any result: the scene's selection word -1, the own
    // map player's in-battle bit cleared and its marks refreshed.
    virtual void FinishOnMap() = 0;

protected:
    ~IFightResultScene() = default;
};

class FightResults {
public:
    // Result kinds: 1 the rewarding end, 2-4 the short ends, 5-8 and 11 the
    // losing ends of player fights (byte 74 of 0x472D), 9 an end without
    // changes, 10 a refused watch request.
    enum { kKindFull = 1, kKindShortB = 2, kKindShortC = 3, kKindShortD = 4, kKindNoChange = 9, kKindWatchRefused = 10 };
    enum { kApplyAfterMs = 2000, kRecordBytes = 4096 };
    // Offsets in the kind-1 record.
    enum { kOffItemCount = 95, kOffPetCount = 96, kOffOutcome = 98, kOffRelationC = 102, kOffRelationD = 103,
           kOffEntries = 108, kEntryBytes = 12, kRelationBytes = 8 };

    // Any of them may be null: what needs it is then left out.
    void Bind(CGameDataSet* data, CKelGameClient* client, IFightResultScene* scene);

    // The five result records: stored (1), or 0 for another type. Each
    // overwrites a result not yet applied.
    int OnPacket(uint16_t type, const unsigned char* record, size_t length);
    // A refused watch request ends the same way.
    void StoreWatchRefused();

    // One frame: the wait grows while a result is held; 1 when it is to be
    // applied now (the rounds finished, or the wait reached 2000 ms).
    int Advance(unsigned deltaMs, int roundsFinished);
    // Applies the held result and sends the game back to the map where its
    // exit byte says so. Nothing without one.
    void Apply();

    int IsReceived() const { return m_bReceived; }
    int GetWait() const { return m_nWait; }
    int GetKind() const { return m_nKind; }
    const std::vector<unsigned char>& GetRecord() const { return m_Record; }
    size_t GetLength() const { return m_nLength; }

private:
    void Store(int kind, const unsigned char* record, size_t length);
    // The master and apprentice values a rewarding end brings.
    void AddRelationValues(const unsigned char* record, size_t length);
    void AddAppliedRelationValues();
    void RequestEquipmentDetails(bool dropLoaded);
    // The exit byte of the held kind; -1 when it has none.
    int ExitByte() const;
    bool ShouldReturn(int exit, int* clearTeam) const;

    CGameDataSet* m_pData = nullptr;
    CKelGameClient* m_pClient = nullptr;
    IFightResultScene* m_pScene = nullptr;
    int32_t m_bReceived = 0;
    int32_t m_nWait = 0;
    int32_t m_nKind = 0;
    std::vector<unsigned char> m_Record = std::vector<unsigned char>(kRecordBytes, 0);
    size_t m_nLength = 0;
};
