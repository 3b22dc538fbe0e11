// The family model: keeps the player data's family record up to date from
// the server's family records, tells the family dialogs what changed, and
// keeps the players on the map and the emblem cache in step (through
// g_pFamilyWorld). Records are read from their first byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

class CPlayerData;
struct FamilyMember;
struct SFamilyIconEntry;
struct SFamilyInfo;

class FamilyMemberList {
public:
    // What the family dialogs are to do; they set it back to 0.
    enum ChangeState { kNoChange = 0, kRebuild = 1, kListed = 2 };
    enum : size_t { kListHeaderSize = 8, kInfoHeaderSize = 32, kMemberSize = 48, kAddedSize = 48, kIconSize = 256 };
    enum { kMaxNotice = 132 };

    FamilyMemberList() = default;
    ~FamilyMemberList() { Init(nullptr); }

    // Binds the store and its family record and takes the family's emblem
    // when it has a family; null unbinds, giving the emblem back.
    void Init(CPlayerData* player);
    CPlayerData* GetPlayer() const { return m_pPlayer; }
    SFamilyInfo* GetFamily() const { return m_pFamily; }

    // 0x42A0: by its kind byte, the whole family (1) or more members (0).
    void OnFamilyList(const unsigned char* record, size_t length);
    void OnFamilyInfo(const unsigned char* record, size_t length);
    void InitMembers(const unsigned char* record, size_t length);
    void SetMemberOnline(const unsigned char* record, size_t length);   // 0x42A1
    void SetMemberOffline(const unsigned char* record, size_t length);  // 0x42A2
    // 0x42A3: 1 for a new member (the join notice), else 0.
    int AddMember(const unsigned char* record, size_t length);
    void RemoveMember(const unsigned char* record, size_t length);      // 0x42A4
    void AddFamilyIcon(const unsigned char* record, size_t length);     // 0x42A7
    void OnFamilyDissolved(const unsigned char* record, size_t length);  // 0x42A9
    void SetMemberRights(const unsigned char* record, size_t length);   // 0x42AB
    void UpdateFamilyIcon(const unsigned char* record, size_t length);  // 0x42AC
    void ChangeMaster(const unsigned char* record, size_t length);      // 0x42AD
    // The player is in no family.
    void Reset();

    SFamilyIconEntry* GetIcon() const { return m_pIcon; }
    int32_t m_nChangeState = kNoChange;
    std::map<int32_t, int32_t> m_Changes;  // member id -> 1 added or changed, 0 removed

    FamilyMemberList(const FamilyMemberList&) = delete;
    FamilyMemberList& operator=(const FamilyMemberList&) = delete;

    // Gives the own family's emblem back to the emblem cache, which goes
    // with the map scene while this list stays.
    void ReleaseIcon();

private:
    int32_t OwnId() const;
    // The member entries of a list record from offset at, count of them.
    void AddEntries(const unsigned char* record, size_t length, size_t at, int count);
    void TakeOwnRights();
    void RecordChange(int32_t id, int32_t value);
    void SetOnline(const unsigned char* record, size_t length, int32_t online);

    CPlayerData* m_pPlayer = nullptr;
    SFamilyInfo* m_pFamily = nullptr;
    SFamilyIconEntry* m_pIcon = nullptr;
};
