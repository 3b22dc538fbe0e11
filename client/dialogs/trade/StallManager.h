// The stall manager (not a window): the own stall and the browsing of
// another player's, with the stall windows it makes at the end of the map
// UI manager's Init and listens to. Its packets answer 0 until the stall's
// own work comes; its other operations note their calls and succeed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

// The stall windows; each holds a few pointers of its own until the
// stall's work comes.
class UIStallInputName : public wsDialogBase {
public:
    void* m_pPointers[3] = {};
};
class UIStallPutOn : public wsDialogBase {};
class UIGetStall : public wsDialogBase {};
class UIInputPrice : public wsDialogBase {};
class UIInputQty : public wsDialogBase {};
class UIInputQtyPrice : public wsDialogBase {};
class UIGetConfirm : public wsDialogBase {
public:
    void* m_pPointers[3] = {};
};
class UIStallName : public wsDialogBase {
public:
    void* m_pPointers[3] = {};
};
class UIStallMinButton : public wsDialogBase {
public:
    void* m_pPointer = nullptr;
};

class StallManager : public IDlgListener {
public:
    enum { kItemLists = 5 };

    StallManager();
    virtual ~StallManager();
    StallManager(const StallManager&) = delete;
    StallManager& operator=(const StallManager&) = delete;

    // Makes the ten stall windows on the desktop, hidden, with their
    // anchors and itself as their listener; 0 at the first one it cannot
    // make (those made stay until the manager goes).
    int Create(wsWndMgr* manager);
    // Destroys the stall windows.
    void Destroy();
    void Close();
    void CloseAll();
    // 1 when the packet was the stall's; 0 until the stall's own work
    // comes.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    void OnStallBegun();
    void OnStallOver();
    void QueryStall(uint32_t ownerId);
    void Reset();
    void ToggleStallSetup();

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    int32_t m_bStallOpen = 0;
    uint32_t m_nBrowsedOwner = 0;  // whose stall the player is browsing
    std::string m_strName;
    std::vector<int32_t> m_ItemLists[kItemLists];

    wsWndMgr* m_pManager = nullptr;
    UIStallInputName* m_pInputName = nullptr;
    UIStallPutOn* m_pPutOn = nullptr;
    UIGetStall* m_pGetStall = nullptr;
    UIInputPrice* m_pInputPrice = nullptr;
    UIInputQty* m_pInputQty = nullptr;
    UIInputQtyPrice* m_pInputQtyPrice = nullptr;
    UIInputQty* m_pGetQty = nullptr;  // the second "InputQty", under "GetStall"
    UIGetConfirm* m_pGetConfirm = nullptr;
    UIStallName* m_pStallName = nullptr;
    UIStallMinButton* m_pMinButton = nullptr;
    DialogCalls m_Calls{"StallManager"};
};
