// The own character's pets (at most three, one shown and one fighting)
// and the pets deposited in the pet bank (at most six places).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CIDParseTool;
class CPlayerData;
class ItemTooltip;

struct CPetRecord {
    int32_t m_nPetId = 0;
    int16_t m_nLevel = 0;
    char m_szName[17] = {};
};

class PetList {
public:
    enum { kMaxPets = 3 };

    PetList() { m_Pets.reserve(kMaxPets); }
    ~PetList() { Clear(); }

    // Nulls unbind.
    void Bind(CPlayerData* player, CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pPlayer = player;
        m_pTables = tables;
        m_pTooltip = tooltip;
    }
    // Null when three pets are held.
    CPetRecord* AddPet(int petId);
    // Every pet deleted, both indices -1.
    void Clear();

    int GetCount() const { return int(m_Pets.size()); }
    CPetRecord* GetAt(int index) const;
    int GetShownIndex() const { return m_nShown; }
    int GetFightIndex() const { return m_nFight; }
    CPlayerData* GetPlayer() const { return m_pPlayer; }

    PetList(const PetList&) = delete;
    PetList& operator=(const PetList&) = delete;

private:
    std::vector<CPetRecord*> m_Pets;
    int32_t m_nShown = -1;
    int32_t m_nFight = -1;
    CPlayerData* m_pPlayer = nullptr;
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};

class PetBankData {
public:
    enum { kMaxPlaces = 6 };

    PetBankData() { m_Places.reserve(kMaxPlaces); }
    ~PetBankData() { Clear(); }

    // Clamped to 0 to 6; records of removed places are deleted. Marks the
    // bank's size as received.
    void SetCapacity(int places);
    // A new record in an existing empty place; null otherwise.
    CPetRecord* CreateAt(int index, int petId);
    CPetRecord* GetAt(int index) const;
    // Every record deleted, no places, not received, room for 6 again.
    void Clear();

    int GetPlaceCount() const { return int(m_Places.size()); }
    size_t GetPlaceCapacity() const { return m_Places.capacity(); }
    int IsReceived() const { return m_bReceived; }

    PetBankData(const PetBankData&) = delete;
    PetBankData& operator=(const PetBankData&) = delete;

private:
    struct Place {
        CPetRecord* pet;
        int32_t selected;
    };
    std::vector<Place> m_Places;
    int32_t m_bReceived = 0;
};
