// The inspected player's window "PlayerDescry": name, level, profession,
// family, model and the ten worn items. The operations note their calls and
// succeed until the window's own work comes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/data/SBagSlot.h"
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class ItemTooltip;

// The inspected player: five values and two texts.
struct PlayerDescryInfo {
    enum { kValues = 5 };

    // The values zero, both texts empty.
    void Clear();

    int32_t m_nValues[kValues] = {};
    std::string m_strName;
    std::string m_strFamily;
};

class CUIPlayerDescry : public wsDialogBase {
public:
    enum { kSlots = 10, kIds = 11 };

    CUIPlayerDescry();
    ~CUIPlayerDescry() override;

    int BuildPlayerDescryDlg(ItemTooltip* tooltip);
    void FillEquipment();
    void FillFromPacket(const uint8_t* record, size_t length);
    void ResetControls();

    int32_t m_nIds[kIds] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    SBagSlot m_Slots[kSlots];
    PlayerDescryInfo m_Info;
    std::string m_strText;
    DialogCalls m_Calls{"CUIPlayerDescry"};
};
