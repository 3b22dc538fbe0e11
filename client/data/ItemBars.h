// The account item bar, whose items wait with a lifetime counted down in
// seconds until they are taken out into the bag, and the vehicle item bar
// of a worn mount with its part slots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/ItemEntry.h"

class CIDParseTool;
class ItemTooltip;
struct SVehiclePart;

class CUIDataAccountItemBar {
public:
    enum : size_t { kHeaderSize = 4, kEntrySize = 20 };
    // What a countdown step leaves to do.
    enum Code { kDone = 1, kExpired = 2, kChanged = 4 };

    CUIDataAccountItemBar() = default;
    ~CUIDataAccountItemBar() { m_Entries.Clear(); }

    void Bind(CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pTables = tables;
        m_pTooltip = tooltip;
    }
    // The scene reset: the list emptied when it had been filled, so the
    // next Refresh asks the server again.
    void ClearIfLoaded();

    // The list record (0x4022): the list replaced by its entries with a
    // count, seconds left and a known item.
    void LoadFromPacket(const unsigned char* record, size_t length);
    // Asks the server for the list while none has come (every call);
    // once loaded and idle, applies the time that passed.
    CUIDataAccountItemBar* Refresh();
    // After catching up as Refresh does, the first entry of the key.
    TimedItemEntry* FindEntry(int32_t accountKey);

    // The countdown step; 0 while idle, else one of Code.
    int Tick(uint32_t elapsedMs);
    // Handles a code of Tick and gives the next one: kExpired frees the
    // expired entries, kChanged forgets the changed ones, then kDone.
    int RemoveEntries(int code);
    // Leaves the idle state and, when loaded, applies the time since the
    // last update in one step, removing what expired.
    void UpdateTimers();
    // The dialog hides: idle again from now on.
    void EnterIdle();

    CIDParseTool* GetTables() const { return m_pTables; }
    const ItemEntryList& Entries() const { return m_Entries; }
    int IsLoaded() const { return m_bLoaded; }
    int IsIdle() const { return m_bIdle; }
    const std::vector<TimedItemEntry*>& Changed() const { return m_Changed; }
    const std::vector<TimedItemEntry*>& Expired() const { return m_Expired; }

    CUIDataAccountItemBar(const CUIDataAccountItemBar&) = delete;
    CUIDataAccountItemBar& operator=(const CUIDataAccountItemBar&) = delete;

private:
    void ClearEntries();
    // Refresh's catching up when loaded and idle.
    void CatchUp();

    ItemEntryList m_Entries;
    int32_t m_bLoaded = 0;
    int32_t m_bIdle = 1;
    uint32_t m_nLastUpdate = 0;
    int32_t m_nCarriedMs = 0;
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    std::vector<TimedItemEntry*> m_Changed;
    std::vector<TimedItemEntry*> m_Expired;
};

// A part slot of the mount: the mount's property naming the part, and the
// part's record (null: the slot is empty).
struct SVehiclePartSlot {
    SItemProp m_Prop;
    const SVehiclePart* m_pPart = nullptr;
};

class VehicleItemBar : public IItemCounter {
public:
    enum : size_t { kHeaderSize = 4, kEntrySize = 12 };
    enum { kMountPosition = 9 };
    // The largest bar or part count a vehicle record gives: the update
    // record names slots with 16 bits.
    enum { kMaxSlots = 65536 };

    VehicleItemBar() = default;
    virtual ~VehicleItemBar() { Clear(); }

    void Bind(CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pTables = tables;
        m_pTooltip = tooltip;
    }
    // No vehicle, bar and parts empty, nothing loaded or ridden.
    void Clear();
    // -1 clears; another vehicle clears first. The bar and part slots are
    // then made empty with the vehicle's counts; the loaded flag survives
    // the same vehicle.
    void SetVehicle(int32_t id);
    // Asks for the bar (request 90) and gives null until it came.
    VehicleItemBar* RequestIfNotLoaded();

    // The bar record (0x404A): every slot refilled from its entry.
    void LoadFromPacket(const unsigned char* record, size_t length);
    // The item update record (0x404D): its vehicle entries, after the bag
    // entries, change their slots. Nothing until the bar is loaded.
    void UpdateFromPacket(const unsigned char* record, size_t length);
    // The part slots filled from the mount's detail properties.
    void SetParts(const SItemPropList& mountProps);

    // Null until the entry's detail is here (asked for meanwhile).
    const char* GetItemTooltip(int slot);
    // The part's first text; null until the mount's detail is here.
    const char* GetPartText(int slot);
    int GetCapacity() const { return int(m_Bar.size()); }
    int CountItemWithDetail(int32_t itemId, const SItemPropList& props) const override;

    void SetRiding(int riding) { m_bRiding = riding; }
    int IsRiding() const { return m_bRiding; }
    int IsLoaded() const { return m_bLoaded; }
    int32_t GetVehicle() const { return m_nVehicle; }
    CIDParseTool* GetTables() const { return m_pTables; }
    const std::vector<ItemEntry>& Bar() const { return m_Bar; }
    std::vector<ItemEntry>& Bar() { return m_Bar; }
    const std::vector<SVehiclePartSlot>& Parts() const { return m_Parts; }

    VehicleItemBar(const VehicleItemBar&) = delete;
    VehicleItemBar& operator=(const VehicleItemBar&) = delete;

private:
    const SItemInfo* FindItem(int32_t id) const;

    std::vector<ItemEntry> m_Bar;
    int32_t m_bLoaded = 0;
    std::vector<SVehiclePartSlot> m_Parts;
    int32_t m_bPartsLoaded = 0;
    int32_t m_bRiding = 0;
    int32_t m_nVehicle = -1;
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    std::string m_strTooltip;
};
