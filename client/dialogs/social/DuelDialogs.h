// The duel dialogs: the request box "RequestPK" (challenging a player), the
// receive box "ReceivePK" (a challenge arrived) and the preparation dialog
// "PlayerPK" (both sides' five places, the stake and the ready marks).
// Their operations note their calls and succeed until the duel's own work
// comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;

class UIRequestPK : public wsDialogBase {
public:
    ~UIRequestPK() override;

    int Init(IDlgListener* owner);
    void SetTarget(uint32_t targetId, const char* name);

    IDlgListener* m_pOwner = nullptr;
    int32_t m_nTargetId = -1;
    int32_t m_nIds[2] = {-1, -1};
    DialogCalls m_Calls{"UIRequestPK"};

private:
    void Restart();
};

class UIReceivePK : public wsDialogBase {
public:

    ~UIReceivePK() override;

    int Init(IDlgListener* owner);
    void SetChallenger(uint32_t challengerId, const char* name);
    // The close-window key refuses the challenge.
    int CloseByKey() override;

    IDlgListener* m_pOwner = nullptr;
    // Where the refusal goes; none: it is only closed.
    CKelGameClient* m_pClient = nullptr;
    // Sent back with the refusal.
    int32_t m_nChallengerId = -1;
    int32_t m_nIds[2] = {-1, -1};
    DialogCalls m_Calls{"UIReceivePK"};

private:
    void Restart();
};

// One place of a side of the duel preparation.
struct SDuelSlot {
    int32_t m_nHead[2] = {};
    int32_t m_nValues[4] = {};
    int32_t m_bReady = 0;
    int32_t m_nCount = 0;
    int32_t m_nPlayerId = -1;
};

class UIPlayerPK : public wsDialogBase, public IDlgListener {
public:
    enum { kSides = 2, kPlaces = 5, kSlotIds = 6 };
    enum { kCloseId = 2 };

    ~UIPlayerPK() override;

    int Init(CKelGameClient* client);
    // Destroys the stake box and resets the fields and the six slot ids.
    void Destroy();
    // 1 when the player is in the first side's places, 2 in the second's,
    // else 0.
    int FindSide(uint32_t playerId) const;
    void Reset();
    void SetParticipantReady(uint32_t playerId, int count);
    void SetParticipants(const uint8_t* record, int length);
    void SetSideAValue(int value);
    void SetSideBValue(int value);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;
    // The close-window key does what the close button does.
    int CloseByKey() override;

    SDuelSlot m_Slots[kSides][kPlaces];
    int32_t m_nSlotIds[kSlotIds] = {-1, -1, -1, -1, -1, -1};
    UISysModalQuantity m_StakeBox;
    DialogCalls m_Calls{"UIPlayerPK"};
};
