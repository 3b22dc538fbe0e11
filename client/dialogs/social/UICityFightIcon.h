// The city-fight panel "cityficon" at the left of the map: one icon per
// city fight that concerns the player, with the fight's texts as its tip.
// The map scene's city-fight notices add and remove the entries; until the
// panel's own work comes nothing adds one, and removing only notes the
// call.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CIDParseTool;

struct CityFightStatusItem {
    std::vector<int32_t> m_Parts;
    int32_t m_nFirstId = -1;  // the battle id entries are found by
    int32_t m_nSecondId = -1;
    int32_t m_nTime = 0;  // ms
    int32_t m_nCount = 0;
    int32_t m_nValue = 0;
    wsControl* m_pIcon = nullptr;
    std::string m_strTitle;
    std::string m_strFirstSide;
    std::string m_strSecondSide;
};

class UICityFightIcon : public wsDialogBase {
public:
    // Every entry removed.
    void Clear();
    // id -1: every entry; kind -1: any kind.
    void RemoveEntry(int32_t id, int32_t kind);
    // A copy of the first entry of that id, else an empty one (ids -1).
    CityFightStatusItem FindEntry(int32_t id) const;

    CIDParseTool* m_pTables = nullptr;  // for map names; set by the UI manager
    std::list<CityFightStatusItem> m_Entries;
    uint32_t m_nTickAccumulator = 0;
    DialogCalls m_Calls{"UICityFightIcon"};
};
