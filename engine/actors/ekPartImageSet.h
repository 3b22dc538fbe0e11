// The loaded pieces of one part slot in one action of a player model,
// shared by every wearer through reference counts.
#pragma once
#include <cstdint>
#include <map>

#include "engine/image/ekImageSource.h"

struct ekPieceImage {
    int32_t handle = -1;  // -1 when closed
    int32_t references = 0;
    int32_t piece = 0;
    ekRecolorKey key = {0, 0, 0};
    int32_t tag = 0;
};

class ekPartImageSet {
public:
    ekPartImageSet() = default;
    ~ekPartImageSet() { Clear(); }

    void SetCache(ekImageSource* cache) { m_pCache = cache; }
    ekImageSource* GetCache() const { return m_pCache; }

    // The piece's frame made current; null when the piece is not loaded.
    const ekImageFrame* GetFrame(int piece, int frame);
    int GetFrameCount(int piece);
    void ReleasePiece(int piece);
    // Closes the images nobody wears any more; their entries stay.
    void ReleaseAll();
    void Clear();

    // Null when the set does not hold the piece.
    const ekPieceImage* Find(int piece) const;

    ekPartImageSet(const ekPartImageSet&) = delete;
    ekPartImageSet& operator=(const ekPartImageSet&) = delete;

private:
    friend int ekLoadPartImage(const char*, const ekRecolorKey*, ekPartImageSet*, int, int, int);
    ekImageSource* m_pCache = nullptr;
    std::map<int32_t, ekPieceImage> m_pieces;
};

// Loads (or re-references) piece image "folder\%04d.mgff" into the set.
int ekLoadPartImage(const char* folder, const ekRecolorKey* key, ekPartImageSet* set, int piece, int image, int tag);
