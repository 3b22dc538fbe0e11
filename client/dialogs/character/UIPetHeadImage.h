// The fighting pet's head image "PlayerHeadDlg" beside the player's:
// picture, level, HP, MP, experience and loyalty; hidden without a
// fighting pet. A right press on a bar that is not full asks the server
// to restore it (request 78), never in a battle. Pointing at the picture
// with an item held for use shows whether it may go on the pet.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/core/wsDialogBase.h"

class CPetRecord;
class CPlayerData;
class CursorPickState;
class PetHeadButton;
class PetList;
class PetTintBar;
class ekCursor;
class wsLabel;
class wsPicture;
class wsProgressBar;
class wsValueBar;

class UIPetHeadImage : public wsDialogBase {
public:
    enum { kPictureId = 1009, kInBattleFlag = 8 };
    enum { kPickApply = 2, kPickUseItem = 4, kPickTargetMode = 22, kUseCursor = 40967, kNoUseCursor = 4103 };

    ~UIPetHeadImage() override;

    int OnCreate() override;
    // Builds the controls that are missing; with a pet list it follows its
    // fighting pet (keeping the one shown before when none fights).
    int Create(PetList* pets, CPlayerData* player = nullptr);
    using wsDialogBase::Show;
    // Through the window manager; null dialog: nothing.
    static void Show(UIPetHeadImage* dialog, int show);
    // 1 when a pet is shown; without a fighting pet the panel hides.
    static int Refresh(CPlayerData* player, UIPetHeadImage* dialog, PetList* pets);
    void ResetControls();
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // The loyalty percentage (x 100) and its tip "%d/%d\n<word>", the word
    // taken from the words at creation or on refresh; an empty tip for a
    // maximum of 0.
    static int LoyaltyPercent(int loyalty, int maximum);
    static std::string LoyaltyTip(int loyalty, int maximum, int level, bool onRefresh);

    // The own player's state flags, -1 when there are none.
    std::function<int64_t()> m_fnStateFlags;
    // What the mouse holds and the cursor it shows; either may be null.
    // A cursor selection given here goes before the cursor's own.
    CursorPickState* m_pPick = nullptr;
    ekCursor* m_pCursor = nullptr;
    std::function<void(int)> m_fnSelectCursor;

    PetHeadButton* m_pPicture = nullptr;
    wsPicture* m_pBack = nullptr;
    wsValueBar* m_pHpDigits = nullptr;
    wsValueBar* m_pMpDigits = nullptr;
    wsValueBar* m_pExpDigits = nullptr;
    wsValueBar* m_pLoyaltyDigits = nullptr;
    wsLabel* m_pLevel = nullptr;
    wsPicture* m_pHeart = nullptr;
    PetTintBar* m_pHp = nullptr;
    PetTintBar* m_pMp = nullptr;
    wsProgressBar* m_pExp = nullptr;
    PetTintBar* m_pLoyalty = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    CPetRecord* m_pPet = nullptr;
    PetList* m_pPets = nullptr;
    int32_t m_nFightIndex = -1;
    // The pointer is over the picture (one flag for the program: there is
    // one pet head per scene and one pointer).
    static int32_t s_bOverPicture;

private:
    int BuildControls();
    void Fill(CPetRecord* pet, bool onRefresh);
    void OnMouseMove(int x, int y);
    void SelectCursor(int shape);
};
