// What the victory dialogs show of a battle's end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CIDParseTool;

// One item won, as the victory dialog shows it.
struct SFightItemView {
    int32_t m_bUsed = 0;
    int32_t m_nItemId = 0;
    int32_t m_nCount = 0;
    int32_t m_nSpare = -1;
    int32_t m_nSlot = 0;  // the bag slot it went to
    std::string m_strIcon;

    void Clear() { *this = SFightItemView(); }
};

class FightResultView {
public:
    enum { kItemViews = 10 };

    // The item table the views take their icons from; null unbinds.
    void Bind(const CIDParseTool* tables) { m_pTables = tables; }
    // Flags and values zeroed, every item view cleared.
    void ClearItems();
    // Also the texts.
    void Clear();
    // The result text; null empties it.
    void SetText(const char* text) { m_strResult = text ? text : ""; }
    // Takes the changes and the items won from a full end record; nothing
    // for a null record or one too short to read (logged).
    void Fill(const unsigned char* record, size_t length);

    std::string m_strTitle;
    std::string m_strText;
    int32_t m_bPetPart = 0;  // the record has pet entries
    int32_t m_bItems = 0;    // it has 1 to 10 item entries
    int32_t m_nSpare = 0;
    int32_t m_nExp = 0;
    int32_t m_nSP = 0;
    int32_t m_nPetExp = 0;
    int32_t m_nPetLearnExp = 0;
    std::string m_strResult;
    std::string m_strFurther;
    SFightItemView m_Items[kItemViews];

private:
    const CIDParseTool* m_pTables = nullptr;
};
