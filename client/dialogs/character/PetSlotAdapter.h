// How a pet detail window reaches its pet: a carried pet by its row, the
// fighting pet (whatever pet fights at the time of the call) or a pet of
// the pet bank. The window asks it whether a bag item may go on a skill
// slot, for a skill's tip and to learn a skill; it owns the adapter.
#pragma once
#include <cstdint>

class PetBankData;
class PetList;
class UIPetProperty;

class PetSlotAdapter {
public:
    // stones: the map scene's pet window, which checks a stone dropped on
    // a skill slot (null: nothing may be dropped).
    PetSlotAdapter(PetList* pets, int index, UIPetProperty* stones = nullptr)
        : m_pPets(pets), m_nIndex(index), m_pStones(stones) {}
    virtual ~PetSlotAdapter() = default;

    // 1 when dropping the bag item on the skill slot opened a confirmation.
    virtual int CanDrop(int skillSlot, int bagSlot);
    // The skill's tip for this pet (valid until the next tip), or null.
    virtual const char* GetTip(int skillId);
    // 1 when the learn request went out.
    virtual int LearnSkill(int skillId);

    int GetIndex() const { return m_nIndex; }

    PetSlotAdapter(const PetSlotAdapter&) = delete;
    PetSlotAdapter& operator=(const PetSlotAdapter&) = delete;

protected:
    PetList* m_pPets;
    int32_t m_nIndex;
    UIPetProperty* m_pStones;
};

// Follows the fighting pet: the index is read again at every call.
class FightPetSlotAdapter : public PetSlotAdapter {
public:
    explicit FightPetSlotAdapter(PetList* pets, UIPetProperty* stones = nullptr) : PetSlotAdapter(pets, -1, stones) {}

    int CanDrop(int skillSlot, int bagSlot) override;
    const char* GetTip(int skillId) override;
    int LearnSkill(int skillId) override;

private:
    void TakeFightIndex();
};

// A banked pet only shows its tips: it takes no stones and learns nothing.
class BankPetSlotAdapter : public PetSlotAdapter {
public:
    BankPetSlotAdapter(PetBankData* bank, int index) : PetSlotAdapter(nullptr, index), m_pBank(bank) {}

    int CanDrop(int, int) override { return 0; }
    const char* GetTip(int skillId) override;
    int LearnSkill(int) override { return 0; }

private:
    PetBankData* m_pBank;
};
