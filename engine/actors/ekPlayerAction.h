// One action of a player model: its direction and frame counts, the draw
// rank of each of the 12 part slots per (direction, frame) ("action.pof")
// and the piece images loaded so far.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/actors/ekPartImageSet.h"

enum { kPlayerPartCount = 12 };

// Rank of each slot when an action has no "action.pof".
int8_t ekDefaultPartRank(int part);
// Name the default rank table carries for a slot ("" for slot 11).
const char* ekDefaultPartName(int part);

class ekPlayerAction {
public:
    ekPlayerAction() = default;
    ~ekPlayerAction() { Clear(); }

    int Load(ekImageSource* cache, const char* folder, int model);
    void Clear();
    int LoadActionTable(const char* path);
    // Null or empty path: "action.pof" in the action folder.
    int SaveActionTable(const char* path);
    int CreateDefaultTable(int framesPerDir, const char* path, int dirs);
    int LoadParts(const int* pieces, int count);
    int LoadPartPiece(int part, int piece);
    int LoadDefaultPart(int part);
    // The rank, or -1 (255) for a slot, direction or frame outside the table.
    int8_t GetDrawOrder(int direction, int part, int frame) const;
    // The slot drawn at layer (0 furthest back); -1 (255) when out of range.
    int8_t GetPartAtLayer(int frame, int layer, int direction) const;

    ekPartImageSet& GetSet(int part) { return m_sets[part]; }
    // Null outside 0..11.
    ekPartImageSet* FindSet(int part) { return part >= 0 && part < kPlayerPartCount ? &m_sets[part] : nullptr; }
    int GetDirCount() const { return m_nDir; }
    int GetFramesPerDir() const { return m_nFramePerDir; }
    const char* GetFolder() const { return m_szFolder; }
    int GetModel() const { return m_cModel; }
    // Folder of a part's images below the action folder.
    void GetPartFolder(int part, char* out, int size) const;

    ekPlayerAction(const ekPlayerAction&) = delete;
    ekPlayerAction& operator=(const ekPlayerAction&) = delete;

private:
    void FreeTables();

    ekPartImageSet m_sets[kPlayerPartCount];
    uint8_t m_nDir = 0;
    uint8_t m_nFramePerDir = 0;
    std::vector<uint8_t> m_tables[kPlayerPartCount];  // empty: not loaded
    char m_szFolder[260] = {};
    int8_t m_cModel = 0;
};
