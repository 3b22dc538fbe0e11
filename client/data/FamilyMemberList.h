// The family model: the store's family record as the family dialogs see it.
#pragma once

class CPlayerData;
struct SFamilyInfo;

class FamilyMemberList {
public:
    // Null unbinds.
    void Init(CPlayerData* player);
    CPlayerData* GetPlayer() const { return m_pPlayer; }
    SFamilyInfo* GetFamily() const { return m_pFamily; }

private:
    CPlayerData* m_pPlayer = nullptr;
    SFamilyInfo* m_pFamily = nullptr;
};
