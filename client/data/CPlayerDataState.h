// The change flags of the player data: the packet decoder and the scene's
// handlers set them when something arrives, and whoever acts on a flag
// clears it. Also the way from the player data to the bag and the pets.
#pragma once
#include <cstdint>

class CPlayerBag;
class IGameResources;
class PetList;

class CPlayerDataState {
public:
    enum Flag {
        kBagLoaded,
        kEquipLoaded,
        kSkillLevelsLoaded,
        kMagicLevelsLoaded,
        kRecipesLoaded,
        // Requests 58 and 59 (the property lists) went out; either
        // scene sends them only once.
        kPropertyListsAsked,
        kShortcutsLoaded,
        kSceneFlag7,
        kTasksLoaded,
        kGatherLearned,
        kProduceLearned,
        kProduceBranchChanged,
        kProduceExpChanged,
        kGatherExpChanged,
        kProduceGradeChanged,
        kGatherGradeChanged,
        kFlagCount,
    };

    CPlayerDataState();
    ~CPlayerDataState();

    // 0, binding nothing, when resources is null.
    int Init(IGameResources* resources, CPlayerBag* bag, PetList* pets);
    IGameResources* GetResources() const { return m_pGameRes; }
    // The 64-bit own player id of the resources; -1 while unbound.
    int64_t GetOwnPlayerId() const;
    PetList* GetPetList() const { return m_pPetList; }

    // Every bag slot below the capacity forgets the details the server
    // sent (properties and tooltip); they are asked for again when needed.
    void ClearItemDetails();
    // The detail flag of a used bag slot below the capacity, else 0.
    int HasBagSlotDetail(int slot) const;

    int32_t m_bFlags[kFlagCount];

    CPlayerDataState(const CPlayerDataState&) = delete;
    CPlayerDataState& operator=(const CPlayerDataState&) = delete;

private:
    IGameResources* m_pGameRes = nullptr;
    CPlayerBag* m_pBag = nullptr;
    PetList* m_pPetList = nullptr;
};
