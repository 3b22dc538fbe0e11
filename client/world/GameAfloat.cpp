/*
 * Runs the short texts shown over fighters: Add turns a string into image indexes and puts it at
 * the front of an entry, UpdateAll moves the texts through reveal, hold, fade and done, and Draw
 * paints the glyphs started so far. An entry is in use while its drawRecord is not -1, and m_nLive
 * counts those entries. Entries keep their index until Release, so emptying one leaves the others
 * in place. Init must succeed before Add accepts anything.
 */
#include "client/world/GameAfloat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ekReport.h"
#include "engine/image/ekImageSource.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekSpriteDraw.h"
#include "engine/raster/ekPictureKey.h"

namespace {

const uint32_t kCacheBytes = 0x100000;
const int kCacheHandles = 64;
const char kNumberFolder[] = "UIGame\\NUMBER";

// Positions come from the fighters; a float far off any screen is held
// where the conversion is still defined.
int ToInt(float v) {
    // 2^30 is exact as a float and leaves room for Draw to subtract the camera position.
    const float limit = float(1 << 30);
    return v < -limit ? -(1 << 30) : v > limit ? (1 << 30) : int(v);
}

// Glyph timers are i32; a stalled clock must not overflow them.
void Grow(int32_t& timer, uint32_t ms) {
    const int64_t t = int64_t(timer) + ms;
    timer = t > INT32_MAX ? INT32_MAX : int32_t(t);
}

// Compares with the room left before adding, so the sum cannot wrap past zero.
void Grow(uint32_t& timer, uint32_t ms) { timer = ms > UINT32_MAX - timer ? UINT32_MAX : timer + ms; }

// Image index of one character of a number, -1 for any other character.
int NumberImage(char c, int colour) {
    // '7' gives 7 in red and 17 in blue.
    if (c >= '0' && c <= '9')
        return (colour == 0 ? 0 : 10) + (c - '0');
    if (colour == 0) {
        if (c == '+' || c == 'D')
            return GameAfloat::kRedPlus;
        if (c == '-' || c == 'E')
            return GameAfloat::kRedMinus;
    } else {
        if (c == '+' || c == '<')
            return GameAfloat::kBluePlus;
        if (c == '-' || c == '=')
            return GameAfloat::kBlueMinus;
    }
    return -1;
}

void Miss(AfloatText* out) {
    static const int kLetters[] = {GameAfloat::kLetterM, GameAfloat::kLetterI, GameAfloat::kLetterS,
                                   GameAfloat::kLetterS + 1};
    for (int i = 0; i < 4; ++i) out->glyphs[i].image = kLetters[i];
    // BuildGlyphs may have filled this glyph before it met a bad character, as with "12345x"; the
    // -1 ends the word after four letters.
    out->glyphs[4].image = -1;
    out->glyphCount = 4;
    out->xOffset = -32;
}

}  // namespace

GameAfloat::GameAfloat() {
    // -1, because 0 counts as an open handle.
    std::fill(m_nHandles, m_nHandles + kImageCount, -1);
    std::fill(m_nFrameCounts, m_nFrameCounts + kImageCount, 0);
}

GameAfloat::~GameAfloat() {
    ClearAll();
    CloseImages();
    m_images.Reset();
}

void GameAfloat::CloseImages() {
    // Every handle goes back before the cache is emptied, or the cache
    // reports each image as one its owner forgot.
    for (int i = 0; i < kImageCount; ++i) {
        if (m_nHandles[i] >= 0)
            m_images.Close(m_nHandles[i]);
        m_nHandles[i] = -1;
        m_nFrameCounts[i] = 0;
    }
}

int GameAfloat::Init(ekObjectMgr* objects, int entryCount) {
    Release();
    if (!objects)
        return 0;
    if (m_images.Init(kCacheBytes, kCacheHandles) != 1) {
        ekReport(kLevelError, "GameAfloat: Alloc memory failed!");
        return 0;
    }
    if (!LoadNumberImages(kNumberFolder)) {
        ekReport(kLevelError, "GameAfloat: Load number image failed!");
        return 0;
    }
    // Set last, so that after a failed Init m_pObjects is still null and Add refuses.
    m_pObjects = objects;
    m_Entries.assign(size_t(std::clamp(entryCount, 0, int(kMaxEntries))), AfloatEntry());
    return 1;
}

// The table index picks folder and name: 13 is blue\3.mgff, 22 is blue\+.mgff and 31 is
// immune.mgff in the folder itself. Indexes above kDodge are not loaded and keep handle -1. A
// repeated call closes each old handle before opening the file again.
int GameAfloat::LoadNumberImages(const char* folder) {
    if (m_images.GetHandleCount() <= 0 || !folder)
        return 0;
    static const char* const kNames[] = {"+",    "-",    "+",      "-",     "m",      "i",     "s",
                                         "s",    "star", "Resist", "Block", "immune", "Dodge"};
    for (int i = 0; i <= kDodge; ++i) {
        char path[260];
        int n;
        if (i < 10)
            n = std::snprintf(path, sizeof path, "%s\\red\\%d.mgff", folder, i);
        else if (i < 20)
            n = std::snprintf(path, sizeof path, "%s\\blue\\%d.mgff", folder, i - 10);
        else if (i < kLetterM)
            n = std::snprintf(path, sizeof path, "%s\\%s\\%s.mgff", folder, i < kBluePlus ? "red" : "blue",
                              kNames[i - kRedPlus]);
        else
            n = std::snprintf(path, sizeof path, "%s\\%s.mgff", folder, kNames[i - kRedPlus]);
        if (m_nHandles[i] >= 0)
            m_images.Close(m_nHandles[i]);
        // A cut path would name another file: that image stays out.
        m_nHandles[i] = n > 0 && size_t(n) < sizeof path ? m_images.Open(path) : -1;
        m_nFrameCounts[i] = m_nHandles[i] >= 0 ? m_images.GetFrameCount(m_nHandles[i]) : 0;
    }
    return 1;
}

// Does not mark the entry as taken: until Add stores a draw record, another call returns the same
// index.
int GameAfloat::AllocSlot() {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].drawRecord == -1) {
            // A free entry can still hold texts when Add got no draw record for them.
            m_Entries[i].texts.clear();
            return int(i);
        }
    if (m_Entries.size() >= size_t(kMaxEntries)) {
        ekReport(kLevelError, "GameAfloat:Too much game objects : Max AFOAT COUNT is %d.", int(kMaxEntries));
        return -1;
    }
    // Growing can move the entries, so pointers from GetEntry must not be kept across this.
    m_Entries.emplace_back();
    return int(m_Entries.size() - 1);
}

int GameAfloat::BuildGlyphs(const char* text, AfloatText* out, int colour) {
    if (!out)
        return 0;
    const size_t length = text ? std::strlen(text) : 0;
    // Must come before the word test, where a length of 0 would match the first word.
    if (length == 0) {
        Miss(out);
        return 0;
    }
    // Any leading part of a word stands for the word.
    static const char* const kWords[] = {"Resist", "Block", "Immune", "Dodging"};
    // The text's length bounds the comparison: "Res" matches Resist, while "Resisted" matches
    // nothing and ends as a miss. A lone "D" is Dodging here, but "D12" goes on to the digits and
    // in red gives images 20, 1 and 2.
    for (int w = 0; w < 4; ++w)
        if (std::strncmp(text, kWords[w], length) == 0) {
            out->glyphs[0].image = kResist + w;
            out->glyphs[0].starImage = kStar;
            out->glyphCount = 1;
            out->xOffset = -48;
            return 1;
        }
    const int count = int(std::min(length, size_t(AfloatText::kMaxGlyphs)));
    for (int i = 0; i < count; ++i) {
        const int image = NumberImage(text[i], colour);
        if (image < 0) {
            Miss(out);
            return 0;
        }
        out->glyphs[i].image = image;
        out->glyphs[i].starImage = kStar;
    }
    out->glyphCount = count;
    // "+120" has four glyphs and gets -64; Draw adds 32 and puts them at -32, -16, 0 and 16 from
    // the entry's x.
    out->xOffset = -16 * count;
    return 1;
}

int GameAfloat::Add(int index, const char* text, float x, float y, float z, int colour) {
    if (!m_pObjects)
        return -1;
    if (index < 0) {
        index = AllocSlot();
        if (index < 0)
            return -1;
    }
    if (!Valid(index))
        return -1;
    AfloatEntry& e = m_Entries[size_t(index)];
    if (e.x != x || e.y != y || e.z != z)
        e.texts.clear();
    e.x = x;
    e.y = y;
    e.z = z;
    AfloatText t;
    BuildGlyphs(text, &t, colour);
    // Draw stops at the first glyph not started, so without this a new text would stay invisible
    // until the next update.
    t.glyphs[0].started = 1;
    e.texts.push_front(t);
    if (e.drawRecord == -1) {
        // A manager that cannot grow leaves the entry free: it is counted
        // only with its record, as RemoveAt uncounts it.
        e.drawRecord = m_pObjects->AddObject(this, kDrawType, index);
        if (e.drawRecord != -1)
            ++m_nLive;
    }
    return index;
}

void GameAfloat::UpdateAll(uint32_t elapsedMs) {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].drawRecord != -1)
            UpdateEntry(int(i), elapsedMs);
}

int GameAfloat::LastFrame(int image) const { return GetImageFrameCount(image) - 1; }

// Glyphs play one after another: each call walks from the left and returns at the first glyph that
// it has just started or that is not on its last frame yet. Earlier glyphs are still visited, so
// their sparkle can run out while later ones play.
void GameAfloat::Reveal(AfloatText& text, uint32_t elapsedMs) const {
    for (int g = 0; g < text.glyphCount && g < AfloatText::kMaxGlyphs && text.glyphs[g].image != -1; ++g) {
        AfloatGlyph& glyph = text.glyphs[g];
        if (!glyph.started) {
            glyph.started = 1;
            glyph.starShown = 1;
            glyph.frame = 0;
            glyph.frameTimer = 0;
            return;
        }
        Grow(glyph.frameTimer, elapsedMs);
        Grow(glyph.starTimer, elapsedMs);
        const int last = LastFrame(glyph.image);
        // At most one frame per call, with the rest kept: 120 ms moves one frame and leaves 70, so
        // a later call catches up.
        if (glyph.frameTimer > kRevealPeriod) {
            glyph.frameTimer -= kRevealPeriod;
            // A missing image has last -1; its frame stays 0 and the test at the end of the loop
            // lets the next glyph go on.
            glyph.frame = std::max(0, std::min(glyph.frame + 1, last));
        }
        if (glyph.starTimer > kRevealPeriod) {
            glyph.starTimer -= kRevealPeriod;
            const int starLast = LastFrame(glyph.starImage);
            if (++glyph.starFrame > starLast) {
                glyph.starFrame = std::max(0, starLast);
                glyph.starShown = 0;
            }
        }
        if (glyph.frame < last)
            return;
    }
    // Every glyph has shown its last frame.
    for (AfloatGlyph& glyph : text.glyphs) {
        glyph.starShown = 0;
        glyph.frameTimer = 0;
    }
    text.timer = 0;
    text.state = AfloatText::kHold;
}

// Steps the texts newest first; a change of state takes effect on the next call.
void GameAfloat::UpdateEntry(int index, uint32_t elapsedMs) {
    if (!Valid(index))
        return;
    AfloatEntry& e = m_Entries[size_t(index)];
    for (auto it = e.texts.begin(); it != e.texts.end(); ++it) {
        AfloatText& text = *it;
        switch (text.state) {
        case AfloatText::kReveal:
            Reveal(text, elapsedMs);
            break;
        case AfloatText::kHold:
            Grow(text.timer, elapsedMs);
            if (text.timer > uint32_t(kHoldTime)) {
                text.timer = 0;
                text.state = AfloatText::kFade;
            }
            break;
        case AfloatText::kFade:
            Grow(text.timer, elapsedMs);
            if (text.timer > uint32_t(kFadePeriod)) {
                text.timer -= kFadePeriod;
                for (int g = 0; g < text.glyphCount && g < AfloatText::kMaxGlyphs; ++g) --text.glyphs[g].frame;
                // The first glyph decides for the whole text: from frame 5 it takes five steps to
                // reach 0.
                if (text.glyphs[0].frame <= 0)
                    text.state = AfloatText::kDone;
            }
            break;
        default:
            // Done: the texts behind it wait for the next frame.
            if (e.texts.size() == 1)
                RemoveAt(index);
            else
                e.texts.erase(it);
            return;
        }
    }
}

void GameAfloat::RemoveAt(int index) {
    if (!Valid(index))
        return;
    AfloatEntry& e = m_Entries[size_t(index)];
    // With the record already -1, a second call leaves m_nLive alone.
    if (e.drawRecord != -1) {
        if (m_pObjects)
            m_pObjects->DelObject(e.drawRecord);
        e.drawRecord = -1;
        --m_nLive;
    }
    e.texts.clear();
}

void GameAfloat::ClearAll() {
    for (AfloatEntry& e : m_Entries) {
        e.texts.clear();
        if (m_pObjects && e.drawRecord != -1)
            m_pObjects->DelObject(e.drawRecord);
        e.drawRecord = -1;
    }
    m_nLive = 0;
}

// Makes no call to the object manager, which may already be gone. Afterwards the destructor finds
// no entries and does not need it either.
void GameAfloat::Release() {
    m_Entries.clear();
    m_Entries.shrink_to_fit();
    m_nLive = 0;
    CloseImages();
    m_images.Reset();
    // Add refuses from here until the next Init.
    m_pObjects = nullptr;
}

// The three pointers must not be null; an index out of range gives 0, 0, 0.
void GameAfloat::GetPosition(int index, int* x, int* y, int* z) {
    const AfloatEntry* e = GetEntry(index);
    *x = e ? ToInt(e->x) : 0;
    *y = e ? ToInt(e->y) : 0;
    *z = e ? ToInt(e->z) : 0;
}

void GameAfloat::DrawImage(int image, int frame, int x, int y, ekPixelBuffer* dest) {
    const int handle = m_nHandles[image];
    if (handle < 0)
        return;
    // The current frame belongs to the handle, which all texts using the image share, so it is set
    // right before it is read.
    m_images.SetFrame(handle, frame);
    const ekMGFFFrame* f = m_images.GetCurrentFrame(handle);
    if (!f || !f->sprite)
        return;
    ekDrawSprite(ekFramePlace(x, f->left, f->anchorX), ekFramePlace(y, f->top, f->anchorY), f->sprite, dest, 255);
}

void GameAfloat::AddPictureKey(int index, int, int, int, ekPictureKey& key) {
    const AfloatEntry* e = GetEntry(index);
    // Its texts rise and fade as they go.
    if (e && !e->texts.empty())
        key.MarkUnknown();
    else
        key.Add(0);
}

void GameAfloat::Draw(int index, int, int x, int y, ekPixelBuffer* dest, int, int) {
    const AfloatEntry* e = GetEntry(index);
    if (!e || !dest)
        return;
    const int baseX = ToInt(e->x) - x, baseY = ToInt(e->y) - y;
    // The newest text stands 20 pixels below the entry, each older one 30
    // pixels above the one before.
    int rise = -50;
    for (const AfloatText& text : e->texts) {
        rise += 30;
        int across = text.xOffset + 32;
        for (const AfloatGlyph& glyph : text.glyphs) {
            if (!glyph.started || glyph.image < 0 || glyph.image >= kImageCount)
                break;
            DrawImage(glyph.image, glyph.frame, baseX + across, baseY - rise, dest);
            if (glyph.starShown && glyph.starImage == kStar)
                DrawImage(kStar, glyph.starFrame, baseX + across, baseY - rise, dest);
            across += glyph.image >= kResist ? 32 : 16;
        }
    }
}
