/*
 * Keeps at most one open image per piece number and counts its wearers. ekLoadPartImage opens or
 * re-references a piece, ReleasePiece only lowers the count, and ReleaseAll later closes what is
 * no longer worn. A cache must be set before loading, and it has to stay alive until Clear or the
 * destructor has closed the handles.
 */
#include "engine/actors/ekPartImageSet.h"

#include <cstdio>

#include "base/ekFile.h"

namespace {

bool SameKey(const ekRecolorKey& a, const ekRecolorKey& b) {
    return a.hue == b.hue && a.saturation == b.saturation && a.lightness == b.lightness;
}

}  // namespace

int ekLoadPartImage(const char* folder, const ekRecolorKey* key, ekPartImageSet* set, int piece, int image, int tag) {
    if (piece < 0 || image < 0 || !folder || !key || !set || !set->m_pCache)
        return 0;
    auto it = set->m_pieces.find(piece);
    if (it != set->m_pieces.end()) {
        ekPieceImage& e = it->second;
        if (e.handle >= 0 && SameKey(e.key, *key) && e.tag == tag) {
            // The count restarts at 1 at the top of its range instead of overflowing.
            e.references = e.references >= 0x7FFFFFFE ? 1 : e.references + 1;
            return 1;
        }
        // Another key or tag replaces the piece: the old image is closed whatever its count, and
        // the new entry starts at one reference. If the open below fails, the set no longer holds
        // the piece.
        if (e.handle >= 0)
            set->m_pCache->Close(e.handle);
        set->m_pieces.erase(it);
    }
    char path[kMaxPath];
    std::snprintf(path, sizeof path, "%s\\%04d.mgff", folder, image);
    // With all three values zero there is nothing to recolour, so Open gets a null key.
    const bool keyed = key->hue || key->saturation || key->lightness;
    const int h = set->m_pCache->Open(path, keyed ? key : nullptr, 0);
    if (h < 0)
        return 0;
    ekPieceImage e;
    e.handle = h;
    e.references = 1;
    e.piece = piece;
    e.key = *key;
    e.tag = tag;
    set->m_pieces[piece] = e;
    return 1;
}

const ekPieceImage* ekPartImageSet::Find(int piece) const {
    auto it = m_pieces.find(piece);
    return it == m_pieces.end() ? nullptr : &it->second;
}

const ekImageFrame* ekPartImageSet::GetFrame(int piece, int frame) {
    const ekPieceImage* e = Find(piece);
    if (!e || e->handle < 0 || !m_pCache)
        return nullptr;
    // A frame the image lacks would hand out whatever frame was current.
    if (frame < 0 || frame >= m_pCache->GetFrameCount(e->handle))
        return nullptr;
    // The frame has to be selected first, since GetCurrentFrame returns whichever one the handle
    // is on.
    m_pCache->SetFrame(e->handle, frame);
    return m_pCache->GetCurrentFrame(e->handle);
}

int ekPartImageSet::GetFrameCount(int piece) {
    const ekPieceImage* e = Find(piece);
    return e && e->handle >= 0 && m_pCache ? m_pCache->GetFrameCount(e->handle) : 0;
}

// The image stays open at zero, so a new wearer before the next ReleaseAll needs no reload.
void ekPartImageSet::ReleasePiece(int piece) {
    auto it = m_pieces.find(piece);
    if (it != m_pieces.end())
        --it->second.references;
}

void ekPartImageSet::ReleaseAll() {
    for (auto& p : m_pieces) {
        ekPieceImage& e = p.second;
        if (e.references <= 0 && e.handle >= 0) {
            if (m_pCache)
                m_pCache->Close(e.handle);
            // Marks the entry closed, so lookups give no frame and the next load opens the file
            // again.
            e.handle = -1;
        }
    }
}

// Closes images even while they are still referenced and forgets the cache, so loading again needs
// SetCache first.
void ekPartImageSet::Clear() {
    if (m_pCache)
        for (auto& p : m_pieces)
            if (p.second.handle >= 0)
                m_pCache->Close(p.second.handle);
    m_pieces.clear();
    m_pCache = nullptr;
}
