// The duel dialogs: the request box "RequestPK" (challenging a player), the
// answer box "ReceivePK" (a challenge arrived) and the preparation dialog
// "PlayerPK" (both sides' five places, the stake and the ready marks).
// The boxes send the challenge and its answer; the preparation dialog
// sends the stake, the agreement and leaving, and shows what the map
// scene's duel handlers give it.
#pragma once
#include <cstdint>
#include <string>

#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;
class CPlayerData;
class StatePicture;
class wsButton;
class wsCheckBox;
class wsLabel;

// What the request box asks the scene about its target.
class IDuelTargets {
public:
    // The distance from the own player; -1 when not in the scene.
    virtual int DistanceTo(uint32_t playerId) = 0;
    // "" when the scene does not know the player.
    virtual std::string NameOf(uint32_t playerId) = 0;

protected:
    ~IDuelTargets() = default;
};

class UIRequestPK : public wsDialogBase {
public:
    enum { kRequestId = 396, kCancelId = 397, kCheckId = 398, kRange = 200, kSentenceChars = 29 };

    ~UIRequestPK() override;

    // 0 without a client or when a control cannot be made.
    int Init(CKelGameClient* client);
    void BindTargets(IDuelTargets* targets) { m_pTargets = targets; }
    // The target kept; with a name, the sentence and the name written anew.
    void SetTarget(uint32_t targetId, const char* name);
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The close-window key cancels.
    int CloseByKey() override;

    CKelGameClient* m_pClient = nullptr;
    IDuelTargets* m_pTargets = nullptr;
    wsLabel* m_pSentence = nullptr;
    wsLabel* m_pName = nullptr;
    wsCheckBox* m_pCheck = nullptr;
    int32_t m_nTargetId = -1;
    uint8_t m_nCheckState = 0;

private:
    void Restart();
};

class UIReceivePK : public wsDialogBase {
public:
    enum { kAcceptId = 399, kRefuseId = 400, kSentenceChars = 29 };

    ~UIReceivePK() override;

    int Init(CKelGameClient* client);
    // The challenger kept; with a name, the sentence, the name and the
    // challenger's option shown.
    void SetChallenger(uint32_t challengerId, const char* name, int option = 0);
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The close-window key refuses the challenge.
    int CloseByKey() override;

    CKelGameClient* m_pClient = nullptr;
    wsLabel* m_pSentence = nullptr;
    wsLabel* m_pName = nullptr;
    wsCheckBox* m_pCheck = nullptr;
    // Sent back with the answer.
    int32_t m_nChallengerId = -1;

private:
    void Restart();
};

// One place of a side of the duel preparation, as the duel handlers fill
// it before SetParticipants.
struct SDuelSlot {
    uint32_t m_nLevel = 0;
    uint32_t m_nReady = 0;
    char m_szName[20] = {};
    int32_t m_nPlayerId = -1;  // -1: a free place
    uint32_t m_nProfession = 0;
};

class UIPlayerPK : public wsDialogBase, public IDlgListener {
public:
    enum { kSides = 2, kPlaces = 5, kSlotIds = 6 };
    enum { kCancelId = 390, kOwnConfirmId = 391, kOtherConfirmId = 392, kStakeId = 393, kOtherMoneyId = 394 };
    enum { kStakeChars = 9, kMaxStake = 999999999, kSliderMax = 10000 };
    // The ready marks' pictures; kReadyNone (empty) is the first state.
    enum { kReadyNo, kReadyOk, kReadyNoMoney, kReadyNone, kReadyStates };

    ~UIPlayerPK() override;

    // Builds the dialog and its stake box; 0 without a client or on a
    // failed control.
    int Init(CKelGameClient* client);
    // Whose id is the own one, and whose money the maximum stake is.
    void BindPlayer(const CPlayerData* player, const CPlayerBag* bag) {
        m_pPlayer = player;
        m_pBag = bag;
    }
    // Forgets the controls and the client, destroys the stake box and
    // resets the six slot ids.
    void Destroy();
    // 1 when the player is in the first side's places, 2 in the second's,
    // else 0.
    int FindSide(uint32_t playerId) const;
    // Both sides, their labels, the pictures and the stake cleared.
    void Reset();
    // Stored always; shown only when the mark has such a picture.
    void SetParticipantReady(uint32_t playerId, int state);
    // Shows the first countA and countB places the handlers filled.
    void SetParticipants(int countA, int countB);
    void SetSideAValue(int value);
    void SetSideBValue(int value);
    int32_t GetStake() const { return m_nStake; }

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;
    // Its own controls, when no listener takes them.
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override { OnDlgCommand(this, code, ctrlId, ctrl); }
    // The close-window key leaves the duel, as "cancel" does.
    int CloseByKey() override;

    SDuelSlot m_Slots[kSides][kPlaces];
    int32_t m_nSlotIds[kSlotIds] = {-1, -1, -1, -1, -1, -1};
    int32_t m_nCounts[kSides] = {};
    UISysModalQuantity m_StakeBox;

    struct SideLabels {
        wsLabel* name = nullptr;
        wsLabel* level = nullptr;
        wsLabel* profession = nullptr;
        StatePicture* ready = nullptr;
    };
    SideLabels m_Places[kSides][kPlaces];
    wsButton* m_pStakeButton = nullptr;  // "sm"
    wsButton* m_pOtherMoney = nullptr;   // "om"
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pOwnStake = nullptr;
    wsLabel* m_pOtherStake = nullptr;
    StatePicture* m_pOwnConfirm = nullptr;
    StatePicture* m_pOtherConfirm = nullptr;
    StatePicture* m_pSend = nullptr;   // "ssfts"
    StatePicture* m_pAgree = nullptr;  // the agree picture
    StatePicture* m_pAgreeCheck = nullptr;  // "spts"

private:
    void OnOwnControl(int ctrlId);
    void OnStakeBox(int code, int ctrlId);
    void SendZeros(uint16_t type, int length);
    void ClearPlace(SideLabels& place);
    void ShowPlace(SideLabels& place, const SDuelSlot& slot);

    CKelGameClient* m_pClient = nullptr;
    const CPlayerData* m_pPlayer = nullptr;
    const CPlayerBag* m_pBag = nullptr;
    int32_t m_nStake = 0;
};
