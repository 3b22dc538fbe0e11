#include "client/dialogs/trade/StallManager.h"

#include <type_traits>

#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"

namespace {

const int kBox = kAnchorBottom | kAnchorHalfHeight;  // stays centred vertically
const int kRightBox = kAnchorRight | kBox;           // and keeps its distance to the right

const WindowRow kInputName{"StallInputName", Half(-164), Half(-125), 164, 90, 0, kBox, nullptr, {}};
const WindowRow kPutOn{"StallPutOn", FromEnd(-247), Half(-485), 242, 485, 0, kRightBox, nullptr, {}};
const WindowRow kGetStall{"GetStall", FromEnd(-242), Half(-286), 240, 286, 0, kRightBox, nullptr, {}};
const WindowRow kInputPrice{"InputPrice", FromEnd(-442), Half(-125), 193, 125, 0, kBox, nullptr, {}};
const WindowRow kInputQty{"InputQty", FromEnd(-442), Half(-125), 193, 125, 0, kBox, nullptr, {}};
const WindowRow kInputQtyPrice{"InputQtyPrice", FromEnd(-442), Half(-125), 193, 125, 0, kBox, nullptr, {}};
const WindowRow kGetConfirm{"GetConfirm", FromEnd(-442), Half(-125), 193, 125, 0, kBox, nullptr, {}};
const WindowRow kStallName{"StallName", FromEnd(-442), Half(-125), 193, 125, 0, kBox, nullptr, {}};
const WindowRow kMinButton{"MinButton", At(15), At(188), 48, 49, 0, 0, nullptr, {}};

}  // namespace

StallManager::StallManager() = default;

StallManager::~StallManager() { Destroy(); }

int StallManager::Create(wsWndMgr* manager) {
    m_Calls.StandIn("Create");
    if (!manager)
        return 0;
    m_pManager = manager;
    const ekRect& desk = manager->GetDesktopRect();
    const int w = desk.right - desk.left, h = desk.bottom - desk.top;
    auto make = [&](auto*& out, const WindowRow& row, wsDialogBase* parent) {
        using T = std::remove_reference_t<decltype(*out)>;
        out = MakeWindow<T>(manager, row, w, h, nullptr, parent);
        if (out)
            out->m_pListener = this;
        return out != nullptr;
    };
    return make(m_pInputName, kInputName, nullptr) && make(m_pPutOn, kPutOn, nullptr) &&
                   make(m_pGetStall, kGetStall, nullptr) && make(m_pInputPrice, kInputPrice, m_pPutOn) &&
                   make(m_pInputQty, kInputQty, m_pPutOn) && make(m_pInputQtyPrice, kInputQtyPrice, m_pPutOn) &&
                   make(m_pGetQty, kInputQty, m_pGetStall) && make(m_pGetConfirm, kGetConfirm, m_pGetStall) &&
                   make(m_pStallName, kStallName, m_pPutOn) && make(m_pMinButton, kMinButton, nullptr)
               ? 1
               : 0;
}

void StallManager::Destroy() {
    auto drop = [this](auto*& window) {
        wsDialogBase* w = window;
        window = nullptr;
        DestroyHeldWindow(m_pManager, w);
    };
    // The children go with their parents; the pointers are cleared first.
    drop(m_pInputPrice);
    drop(m_pInputQty);
    drop(m_pInputQtyPrice);
    drop(m_pGetQty);
    drop(m_pGetConfirm);
    drop(m_pStallName);
    drop(m_pInputName);
    drop(m_pPutOn);
    drop(m_pGetStall);
    drop(m_pMinButton);
}

void StallManager::Close() { m_Calls.StandIn("Close"); }
void StallManager::CloseAll() { m_Calls.StandIn("CloseAll"); }

int StallManager::OnPacket(uint16_t type, const uint8_t*, size_t) {
    m_Calls.StandIn("OnPacket", {type});
    return 0;
}

void StallManager::OnStallBegun() { m_Calls.StandIn("OnStallBegun"); }
void StallManager::OnStallOver() { m_Calls.StandIn("OnStallOver"); }
void StallManager::QueryStall(uint32_t ownerId) { m_Calls.StandIn("QueryStall", {ownerId}); }
void StallManager::Reset() { m_Calls.StandIn("Reset"); }
void StallManager::ToggleStallSetup() { m_Calls.StandIn("ToggleStallSetup"); }

int StallManager::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}
