/*
 * Holds one shared set of shadow, flag and effect images, moves their animations on and draws
 * them. LoadAll gives back what was held, sets up the cache and then loads shadows, flags and the
 * effects of effect.ini; Update advances the loops, and drawing shows the cache's current frame
 * for a handle. An effect is therefore at the same frame wherever it is drawn, while the PK flags
 * can take theirs from a caller's counter. The image source has to be set before LoadAll.
 */
#include "engine/actors/ekSpecEffect.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/ekFile.h"
#include "base/ekReport.h"
#include "engine/actors/ekSpecEffectState.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/raster/ekPictureKey.h"
#include "engine/raster/ekSpriteDraw.h"

namespace ekspec {

const char* const kMagicFolder = "object\\magic";

ekEffectRecord EmptyRecord(int period) {
    ekEffectRecord r = {};
    // Handles from 0 up count as valid, so a zeroed record would seem to hold an image.
    r.handle = -1;
    r.period = period;
    return r;
}

State::State() {
    for (auto& row : shadows)
        for (int32_t& h : row) h = -1;
    // Records 2 and 3 loop by time; 0 and 1 get period 0, which Advance leaves alone.
    for (int i = 0; i < 4; ++i) flags[i] = EmptyRecord(i >= 2 ? ekSpecEffect::kFlagPeriod : 0);
}

State& Get() {
    // Built on first use, so it is ready however early another static object asks for it.
    static State state;
    return state;
}

}  // namespace ekspec

using ekspec::Get;

namespace {

// Indexes State::flags, and must match the order of the paths in LoadFlags.
enum { kPK = 0, kPKFriend = 1, kLeader = 2, kStall = 3 };

// Advances a looping record; the closed form keeps any elapsed time cheap,
// and the sum is taken wide so a long stall cannot overflow it.
void Advance(ekEffectRecord& r, int elapsed, ekImageSource* images) {
    if (r.period < 1)
        return;
    const int64_t total = int64_t(r.elapsed) + elapsed;
    // A total equal to the period does not step yet; the frame changes only once the period is
    // passed.
    if (total <= r.period) {
        r.elapsed = int32_t(total < INT32_MIN ? INT32_MIN : total);
        return;
    }
    // Leaves a remainder from 1 to the period: with period 100, 30 + 270 = 300 gives 299 / 100 = 2
    // steps and 100 left over.
    const int64_t steps = (total - 1) / r.period;
    r.elapsed = int32_t(total - steps * r.period);
    if (r.frameCount <= 0)
        return;
    // The steps are reduced first, so the sum stays small: frame 7 of 8 after 10 steps is (7 + 2)
    // % 8 = 1.
    r.frame = int32_t((int64_t(r.frame) + steps % r.frameCount) % r.frameCount);
    if (images)
        images->SetFrame(r.handle, r.frame);
}

void DrawFrameAt(const ekImageFrame* f, int x, int y, ekPixelBuffer* dst, bool additive, uint8_t alpha) {
    if (!f || !f->sprite || !dst)
        return;
    const int left = ekFrameLeft(*f, x), top = ekFrameTop(*f, y);
    // Alpha applies only to the normal draw; the additive one takes none.
    if (additive)
        ekDrawSpriteAdd(left, top, f->sprite, dst);
    else
        ekDrawSprite(left, top, f->sprite, dst, alpha);
}

}  // namespace

uint64_t ekEffectBits::Word(int i) const {
    uint64_t w;
    // Words start after an 8-byte header. Copying the bytes makes no demand on the alignment of
    // the block. The index is not checked, so callers stay below WordCount.
    std::memcpy(&w, reinterpret_cast<const uint8_t*>(this) + 8 + 8 * size_t(i), 8);
    return w;
}

ekEffectBitSet::ekEffectBitSet(int words) : m_block(size_t(words > 0 ? words : 0) + 1, 0) {
    // The first element is the header, and its first 4 bytes hold the size: 3 words give 4 + 8 * 3
    // = 28.
    const int32_t size = int32_t(4 + 8 * (m_block.size() - 1));
    std::memcpy(m_block.data(), &size, 4);
}

void ekEffectBitSet::Set(int effect) {
    if (effect < 0 || size_t(effect / 64) + 1 >= m_block.size())
        return;
    // Effect 130 is bit 2 of word 2, stored one element further on because of the header. Numbers
    // past the last word are ignored.
    m_block[size_t(effect / 64) + 1] |= uint64_t(1) << (effect % 64);
}

void ekSpecEffect::SetImageSource(ekImageSource* images) { Get().images = images; }
ekImageSource* ekSpecEffect::GetImageSource() { return Get().images; }

void ekSpecEffect::Release() {
    ekspec::State& s = Get();
    // Every reference goes back before the reset, so the cache's leak
    // report at the reset names only images someone else still holds.
    if (s.images) {
        for (auto& row : s.shadows)
            for (int32_t h : row)
                if (h >= 0)
                    s.images->Close(h);
        for (const ekEffectRecord& r : s.flags)
            if (r.handle >= 0)
                s.images->Close(r.handle);
        for (const ekEffectRecord& r : s.effects)
            if (r.handle >= 0)
                s.images->Close(r.handle);
    }
    // With the handles back at -1, a second Release closes nothing twice.
    for (auto& row : s.shadows)
        for (int32_t& h : row) h = -1;
    // The stall flag is reset too: after the cache reset its handle would
    // name whatever image reuses the number.
    for (int i = 0; i < 4; ++i) s.flags[i] = ekspec::EmptyRecord(i >= 2 ? kFlagPeriod : 0);
    s.effects.clear();
    if (s.images)
        s.images->Reset();
}

int ekSpecEffect::LoadAll(uint32_t budget) {
    // Old handles must go back before the cache is set up again.
    Release();
    ekspec::State& s = Get();
    if (!s.images || !s.images->Init(budget, 1000))
        return 0;
    LoadShadows();
    LoadFlags();
    // Only this decides the result once the cache is ready; missing shadows and flags just give
    // warnings.
    return LoadEffectConfig("effect.ini");
}

void ekSpecEffect::LoadShadows() {
    ekspec::State& s = Get();
    char shared[kMaxPath];
    std::snprintf(shared, sizeof shared, "%s\\shadow\\shadow.mgff", ekspec::kMagicFolder);
    for (int type = 0; type < kUnitTypes; ++type) {
        for (int dir = 0; dir < kDirections; ++dir) {
            char path[kMaxPath];
            std::snprintf(path, sizeof path, "%s\\%s\\%s_%d_%d.mgff", ekspec::kMagicFolder, "shadow", "SHADOW", type,
                          dir);
            // A type and direction without a file of its own falls back to the shared shadow. Each
            // entry opens that file for itself, which matches the one Close per entry in Release.
            int h = s.images->Exists(path) ? s.images->Open(path, nullptr, 0) : -1;
            if (h < 0)
                h = s.images->Open(shared, nullptr, 0);
            if (h < 0)
                ekReport(kLevelWarning, "Can't find NPC Shadow file! type=%d,dir=%d", type, dir);
            s.shadows[type][dir] = h;
        }
    }
}

void ekSpecEffect::LoadFlags() {
    ekspec::State& s = Get();
    char pk[kMaxPath], pkFriend[kMaxPath];
    std::snprintf(pk, sizeof pk, "%s\\%s.mgff", ekspec::kMagicFolder, "FreePKFlag");
    std::snprintf(pkFriend, sizeof pkFriend, "%s\\%s.mgff", ekspec::kMagicFolder, "FreePKFlag(friend)");
    const char* paths[4] = {pk, pkFriend, "UIGame\\TeamLeader.mgff", "UIGame\\UIStall\\StallFlag.mgff"};
    const char* missing[4] = {"找不到标志自由PK的玩家的图标(对手)", "找不到标志自由PK的玩家的图标(自己人)",
                              "找不到队长标志", "找不到摆摊标志"};
    for (int i = 0; i < 4; ++i) {
        ekEffectRecord& r = s.flags[i];
        r.handle = s.images->Open(paths[i], nullptr, 0);
        r.frame = 0;
        r.elapsed = 0;
        r.frameCount = r.handle >= 0 ? s.images->GetFrameCount(r.handle) : 0;
        // The period comes from EmptyRecord and is kept, so the PK flags, with period 0, get
        // duration 0.
        r.duration = r.period * r.frameCount;
        if (r.handle < 0)
            ekReport(kLevelWarning, "%s", missing[i]);
    }
}

void ekSpecEffect::Update(int elapsed) {
    ekspec::State& s = Get();
    for (ekEffectRecord& r : s.effects) Advance(r, elapsed, s.images);
    // The PK flags are not advanced here; DrawPKFlag sets their frame.
    Advance(s.flags[kLeader], elapsed, s.images);
    Advance(s.flags[kStall], elapsed, s.images);
}

// Takes y before x, unlike DrawEffects and the flag calls.
void ekSpecEffect::DrawEffect(int handle, int y, int x, ekPixelBuffer* dst, int additive) {
    ekspec::State& s = Get();
    if (!s.images || handle < 0)
        return;
    DrawFrameAt(s.images->GetCurrentFrame(handle), x, y, dst, additive != 0, 255);
}

template <typename Fn>
void ekSpecEffect::ForEachSet(const ekEffectBits* bits, Fn fn) {
    if (!bits)
        return;
    const ekspec::State& s = Get();
    const int words = bits->WordCount();
    const int count = int(s.effects.size());
    // Stops at the end of the bits or of the loaded effects, whichever comes first, so a bit
    // without a record is ignored.
    for (int w = 0; w < words && w * 64 < count; ++w) {
        const uint64_t word = bits->Word(w);
        if (!word)
            continue;
        // Effects come in rising index order, so of two that overlap the later record is drawn on
        // top.
        for (int k = w * 64; k < w * 64 + 64 && k < count; ++k)
            if (word >> (k % 64) & 1)
                fn(k, s.effects[size_t(k)]);
    }
}

void ekSpecEffect::DrawEffects(const ekEffectBits* bits, int x, int y, ekPixelBuffer* dst, bool front) {
    ForEachSet(bits, [&](int, const ekEffectRecord& r) {
        // The same bits serve two passes: each effect is drawn either by DrawBackEffects or by
        // DrawFrontEffects, according to its record.
        if ((r.front != 0) == front)
            DrawEffect(r.handle, y, x, dst, r.additive);
    });
}

void ekSpecEffect::AddEffectsKey(const ekEffectBits* bits, ekPictureKey& key) {
    if (!bits)
        return;
    const ekspec::State& s = Get();
    ForEachSet(bits, [&](int k, const ekEffectRecord& r) {
        key.Add(k);
        key.Add(r.front != 0);
        key.Add(r.additive);
        key.Add(r.handle);
        AddFigureFrameKey(s.images && r.handle >= 0 ? s.images->GetCurrentFrame(r.handle) : nullptr, key);
    });
    // No effect index is negative, so -1 marks the end of the list and keeps it apart from
    // whatever is added next. Null bits add nothing, not even this mark.
    key.Add(-1);
}

void ekSpecEffect::DrawBackEffects(const ekEffectBits* bits, int x, int y, ekPixelBuffer* dst) {
    DrawEffects(bits, x, y, dst, false);
}

void ekSpecEffect::DrawFrontEffects(const ekEffectBits* bits, int x, int y, ekPixelBuffer* dst) {
    DrawEffects(bits, x, y, dst, true);
}

void ekSpecEffect::DrawShadow(int mode, int type, int x, int y, int direction, ekPixelBuffer* dst) {
    ekspec::State& s = Get();
    if (!s.images || type < 0 || type >= kUnitTypes || direction < 0 || direction >= kDirections)
        return;
    const int h = s.shadows[type][direction];
    if (h < 0)
        return;
    DrawFrameAt(s.images->GetCurrentFrame(h), x, y, dst, false, mode == 1 ? 0 : 255);
}

void ekSpecEffect::DrawPKFlag(int friendFlag, int* counter, ekPixelBuffer* dst, int x, int y, uint8_t alpha) {
    ekspec::State& s = Get();
    const ekEffectRecord& r = s.flags[friendFlag ? kPKFriend : kPK];
    if (!s.images || r.frameCount <= 0 || r.handle < 0)
        return;
    int frame = 0;
    if (counter) {
        // Brings the caller's counter into range and writes it back: with 8 frames, 19 becomes 3.
        // Advancing it is left to the caller, and a null counter shows frame 0.
        if (*counter < 0)
            *counter = 0;
        else if (*counter >= r.frameCount)
            *counter %= r.frameCount;
        frame = *counter;
    }
    // The handle is shared by all who draw this flag, so the frame is set just before each draw.
    s.images->SetFrame(r.handle, frame);
    DrawFrameAt(s.images->GetCurrentFrame(r.handle), x, y, dst, false, alpha);
}

void ekSpecEffect::DrawTeamLeaderFlag(int x, int y, ekPixelBuffer* dst, uint8_t alpha) {
    ekspec::State& s = Get();
    const ekEffectRecord& r = s.flags[kLeader];
    if (!s.images || r.handle < 0)
        return;
    // Uses the frame that Update last set, so all leader flags move in step.
    DrawFrameAt(s.images->GetCurrentFrame(r.handle), x, y, dst, false, alpha);
}

int ekSpecEffect::GetEffectCount() { return int(Get().effects.size()); }

const ekEffectRecord* ekSpecEffect::GetEffect(int index) {
    const ekspec::State& s = Get();
    // Points into the effect list, so it must not be kept across Release or LoadAll.
    return index >= 0 && size_t(index) < s.effects.size() ? &s.effects[size_t(index)] : nullptr;
}

int ekSpecEffect::GetShadowHandle(int type, int direction) {
    if (type < 0 || type >= kUnitTypes || direction < 0 || direction >= kDirections)
        return -1;
    return Get().shadows[type][direction];
}

const ekEffectRecord& ekSpecEffect::GetFlag(int which) {
    // A reference has to name some record, so a number out of range gets record 0.
    return Get().flags[which >= 0 && which < 4 ? which : 0];
}
