// The short texts that float over fighters in a battle: damage and healing
// in red digits, mana in blue digits, a word image for resisted, blocked,
// immune and dodged hits, and the letters of "miss" for anything else.
// Each entry (the battle uses the fighter position as its index) owns one
// draw record of type 6 in the scene's object manager while it shows
// something. A text is revealed glyph by glyph, held, then faded out by
// stepping its frames back; the texts of one entry stack upwards, the
// newest lowest.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/image/ekMGFF.h"
#include "engine/map/IMapObjectSet.h"

class ekPictureKey;
class ekObjectMgr;

struct AfloatGlyph {
    int32_t started = 0;
    int32_t starShown = 1;
    int32_t frame = 0;
    int32_t frameTimer = 0;
    int32_t image = -1;  // index into the set's image table
    int32_t starFrame = 0;
    int32_t starTimer = 0;
    int32_t starImage = -1;
};

struct AfloatText {
    enum { kMaxGlyphs = 8 };
    enum State { kReveal = 0, kHold = 1, kFade = 2, kDone = 3 };

    int32_t xOffset = 0;  // left of the first glyph from the entry's x, less 32
    int32_t glyphCount = 0;
    int32_t state = kReveal;
    uint32_t timer = 0;  // ms in the current step
    AfloatGlyph glyphs[kMaxGlyphs];
};

struct AfloatEntry {
    int32_t drawRecord = -1;  // -1: free
    float x = 0, y = 0, z = 0;
    std::deque<AfloatText> texts;  // newest at the front
};

class GameAfloat : public IMapObjectSet {
public:
    enum {
        kMaxEntries = 84,
        kDrawType = 6,
        kImageCount = 37,
        kRevealPeriod = 50,
        kHoldTime = 1500,
        kFadePeriod = 50,
        // The image table: red digits 0-9, blue digits 10-19, then these.
        kRedPlus = 20,
        kRedMinus = 21,
        kBluePlus = 22,
        kBlueMinus = 23,
        kLetterM = 24,
        kLetterI = 25,
        kLetterS = 26,   // and 27, the same file a second time
        kStar = 28,      // the sparkle over each glyph while it is revealed
        kResist = 29,
        kBlock = 30,
        kImmune = 31,
        kDodge = 32,
    };

    GameAfloat();
    // Clears every entry, so the object manager must still live here when
    // entries remain (the scene calls Release first).
    virtual ~GameAfloat();

    // Release, then the image cache and images of "UIGame\NUMBER" and
    // entryCount free entries (at most the limit); 0 without an object
    // manager or when the cache cannot be set up.
    int Init(ekObjectMgr* objects, int entryCount);
    // index -1 takes a free entry. Colour 0 draws red digits, any other
    // blue ones. A text at another x, y or z than the entry's drops its
    // older texts; at the same place it stacks on them. The entry index,
    // or -1 for an index out of range, a full set, or a set not
    // initialised (before Init, after Release).
    int Add(int index, const char* text, float x, float y, float z, int colour);
    void UpdateAll(uint32_t elapsedMs);
    // Every entry loses its texts and draw record; the entries stay.
    void ClearAll();
    // Drops the entries, the images and the cache; the draw records are the
    // caller's to remove with the object manager.
    void Release();
    void RemoveAt(int index);
    int AllocSlot();
    // 0 only when the cache is not set up; a missing file leaves its image
    // out of the drawing.
    int LoadNumberImages(const char* folder);
    // Fills the glyphs for a text; 0 when it became "miss".
    static int BuildGlyphs(const char* text, AfloatText* out, int colour);
    void UpdateEntry(int index, uint32_t elapsedMs);

    int GetLiveCount() const { return m_nLive; }
    int GetEntryCount() const { return int(m_Entries.size()); }
    const AfloatEntry* GetEntry(int index) const { return Valid(index) ? &m_Entries[size_t(index)] : nullptr; }
    int GetImageHandle(int image) const { return image >= 0 && image < kImageCount ? m_nHandles[image] : -1; }
    int GetImageFrameCount(int image) const {
        return image >= 0 && image < kImageCount ? m_nFrameCounts[image] : 0;
    }
    ekObjectMgr* GetObjectMgr() const { return m_pObjects; }

    void GetPosition(int index, int* x, int* y, int* z) override;
    int GetFrameCount(int) override { return 0; }
    const ekRect* GetBounds(int) override { return nullptr; }
    int HitTest(int, int, int) override { return 0; }
    // (x, y) is the camera.
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) override;
    void AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) override;
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}

    GameAfloat(const GameAfloat&) = delete;
    GameAfloat& operator=(const GameAfloat&) = delete;

private:
    bool Valid(int index) const { return index >= 0 && size_t(index) < m_Entries.size(); }
    int LastFrame(int image) const;
    void Reveal(AfloatText& text, uint32_t elapsedMs) const;
    void DrawImage(int image, int frame, int x, int y, ekPixelBuffer* dest);
    void CloseImages();

    int32_t m_nLive = 0;
    ekMGFF m_images;
    std::vector<AfloatEntry> m_Entries;
    ekObjectMgr* m_pObjects = nullptr;
    int32_t m_nHandles[kImageCount];
    int32_t m_nFrameCounts[kImageCount];
};
