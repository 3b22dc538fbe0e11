// The city-fight panel "cityficon" at the left of the map: a column of
// icons, one per city fight that concerns the player (a sign-up call, a
// call to the fight's map, a team call, a fight in progress), each with the
// fight's texts and its remaining time as its tip. An entry goes when its
// time runs out, when a new notice for its id replaces it or when the map
// scene removes it. While the mouse rests on an icon the panel asks the
// server for the state of running fights every 10 s.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ui/core/wsDialogBase.h"

class CIDParseTool;
class wsButton;

struct CityFightFighter {
    uint32_t m_nValue = 0;
    std::string m_strName;
};

struct CityFightStatusItem {
    std::vector<CityFightFighter> m_Fighters;  // a fight in progress only
    int32_t m_nId = -1;                        // the fight's id, a map id
    // The record's second map (kinds 0, 1) or the map the player stood on
    // (kinds 2, 3).
    int32_t m_nSecondId = -1;
    uint32_t m_nRemaining = 0;   // ms
    uint32_t m_nQueryTimer = 0;  // ms since the last state query (kind 3)
    int32_t m_nKind = -1;
    wsButton* m_pIcon = nullptr;
    std::string m_strFamilyName;  // kind 0
    std::string m_strMapName;
    std::string m_strSecondMapName;
};

class UICityFightIcon : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum Kind { kSignUp = 0, kGoToMap = 1, kTeam = 2, kFightStarted = 3 };
    enum { kIconSize = 29, kIconStep = 33, kQueryMs = 10000, kFighterNameBytes = 20, kPaddedNameBytes = 16 };

    // The entries go with the window, before the icons they point at.
    ~UICityFightIcon() override { m_Entries.clear(); }

    // Counts the entries down (their tips once a second), drops those that
    // ran out and, while the mouse is on one of the icons, asks for the
    // state of the fights whose last query is 10 s old.
    void Update(unsigned deltaMs) override;

    // Each notice replaces the entry of its id with a new one at the end of
    // the column: 1 when it was added, 0 when its icon could not be made or
    // the record is too short (logged; the entries stay as they were).
    // 0x42E0: {u32 id, u32 second map, u32 ms}.
    int OnNotice42E0(const unsigned char* record, size_t length);
    // 0x42E1: {u32 id, u32 ms}; the map the player stands on is the second.
    int OnNotice42E1(const unsigned char* record, size_t length, int32_t currentMapId);
    // 0x42E2: {u32 id, u32 ms, u8 n, ..., n x {u32 value, char[20] name} at
    // 12}; the fighters stop at the record's end.
    int OnNotice42E2(const unsigned char* record, size_t length, int32_t currentMapId);
    // 0x42E3: {u32 id, u32 second map, u32 ms, ..., family name at 17}.
    int OnNotice42E3(const unsigned char* record, size_t length);

    // id -1: every entry of the kind; kind -1: any kind. The icons below
    // close up.
    void RemoveEntry(int32_t id, int32_t kind);
    // A copy of the first entry of that id, else an empty one (ids -1).
    CityFightStatusItem FindEntry(int32_t id) const;
    // Every control and entry gone.
    void Clear();

    // The tip of an entry for its remaining time.
    std::string BuildTip(const CityFightStatusItem& entry) const;

    CIDParseTool* m_pTables = nullptr;  // for map names; set by the UI manager
    std::list<CityFightStatusItem> m_Entries;
    uint32_t m_nTickAccumulator = 0;

private:
    // Replaces the entry of its id, makes its icon and appends it.
    int Add(CityFightStatusItem entry);
    std::string MapName(int32_t id) const;
    void LayoutIcons();
};
