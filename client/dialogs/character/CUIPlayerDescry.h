// The inspected player's window "PlayerDescry": name, level, profession,
// family, model, the ten worn items with their tooltips and his remark.
// The server's answer 0x43F0 fills it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "client/data/SBagSlot.h"
#include "client/data/SItemProp.h"
#include "base/ekRef.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class ItemDescDlg;
class ItemTooltip;
class PlayerModelView;
class wsChatOutput;
class wsButton;
class wsIconSlotList;
class wsLabel;

// The inspected player: id, the two kept values, level (at most 70),
// profession and the number of equipment entries; his name and family.
struct PlayerDescryInfo {
    enum { kValues = 5 };
    enum { kId, kKept1, kKept2, kLevel, kProfession };

    // The values zero, both texts empty.
    void Clear();

    int32_t m_nValues[kValues] = {};
    uint8_t m_btEntries = 0;
    std::string m_strName;
    std::string m_strFamily;
};

// One worn item of the inspected player.
struct DescryEquipment {
    bool filled = false;
    int32_t itemId = -1;
    int32_t kind = 0;
    int32_t durability = 0;
    int32_t price = 0;
    uint8_t count = 0;
    uint32_t value = 0;
    std::string icon;
    std::string name;
    SItemPropList props;
    std::string tooltip;
};

// What the scene lends the window; each part may be missing.
struct DescryLinks {
    // The inspected player in the scene's player list: his name and family
    // id; false when he is not on the map.
    std::function<bool(uint32_t id, std::string* name, int* familyId)> findPlayer;
    // The model kind of the client's costar record of him; -1 without one.
    std::function<int(uint32_t id)> costarModel;
    // The family table's name of a family it holds with state 1; null
    // otherwise.
    std::function<const char*(int familyId)> familyName;
    // Loads the model of kind into the view and dresses it in the player's
    // equipment look.
    std::function<void(uint32_t id, int kind, PlayerModelView* view)> dressModel;
    // Nothing held: the buttons and the description act.
    std::function<bool()> holdsNothing;
    // The shared item description window; null: none.
    ItemDescDlg* desc = nullptr;
};

class CUIPlayerDescry : public wsDialogBase {
public:
    enum { kSlots = 10, kIds = 11, kCells = 15, kLevelCap = 70 };
    enum { kEntryHead = 12, kPropertySize = 16 };
    enum { kCloseId = 770, kAddFriendId = 771, kSendMessageId = 772, kPortraitId = 773, kEquipId = 774 };
    enum { kNotifyCellHover = 5, kNotifyLeft = 6 };

    CUIPlayerDescry();
    ~CUIPlayerDescry() override;

    int BuildPlayerDescryDlg(ItemTooltip* tooltip);
    void SetLinks(const DescryLinks& links) { m_Links = links; }
    // Reads an answer 0x43F0 into the player's record and the ten worn
    // items and asks for his remark; false for a record too short for its
    // fixed part (logged).
    bool FillEquipment(const uint8_t* record, size_t length);
    // The texts, the grid, the family line and the model from what
    // FillEquipment read.
    void FillFromPacket(const uint8_t* record, size_t length);
    // The messenger's answer with a player's remark: shown when he is the
    // one inspected now.
    void ShowRemark(const char* name, const char* remark);
    void ResetControls();
    // Escape acts as the close button when no control took it.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // The grid cell of each equipment position.
    static const int kCellOfPosition[kSlots];

    int32_t m_nIds[kIds] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    SBagSlot m_Slots[kSlots];
    DescryEquipment m_Equipment[kSlots];
    // The item shown in each grid cell, -1 for none; its count and tooltip.
    int32_t m_nCellItem[kCells];
    uint8_t m_btCellCount[kCells] = {};
    std::string m_strCellTip[kCells];
    PlayerDescryInfo m_Info;
    std::string m_strText;
    int m_nShownCell = -1;
    DescryLinks m_Links;
    ItemTooltip* m_pTooltip = nullptr;

    wsLabel* m_pNameTop = nullptr;
    wsLabel* m_pName = nullptr;
    wsLabel* m_pLevel = nullptr;
    wsLabel* m_pProfession = nullptr;
    wsLabel* m_pFamily = nullptr;
    wsIconSlotList* m_pEquip = nullptr;
    PlayerModelView* m_pPortrait = nullptr;
    wsChatOutput* m_pExplain = nullptr;
    wsButton* m_pCancel = nullptr;
    wsButton* m_pAddFriend = nullptr;
    wsButton* m_pSendMessage = nullptr;
    ekRef<I3DAudio> m_pSound;
    // How often the description window was opened for a cell.
    int m_nDescOpened = 0;

private:
    void HideDesc();
    void PlaySound(const char* path);
    void ShowCellDesc(int cell);
    bool HoldsNothing() const { return !m_Links.holdsNothing || m_Links.holdsNothing(); }
};
