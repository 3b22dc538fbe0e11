// The MGFF reader and image cache: the three versions from disk and from
// an archive, drawn at their anchors; the handle rules, the budget, the
// messages; broken frames refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "engine/image/ekMGFF.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tests/engine/MgffFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"

namespace {

using mgfftest::Bytes;
using mgfftest::OneFrame;
using mgfftest::Put32;

// The tests loop over these and build file names from v & 0xF, so the low four bits must differ
// between entries or one file would overwrite another.
const uint32_t kVersions[] = {kMGFFDirect, kMGFFPalette4, kMGFFPalette8};

class MGFFTest : public ::testing::Test {
protected:
    // Each test gets a fresh cache of 1 MiB and 16 handles. The handle numbers expected below
    // depend on that: the first open gives 0.
    void SetUp() override { ASSERT_EQ(cache.Init(1 << 20, 16), 1); }
    // The archive manager is global, so it is cleared after each test; otherwise the next test
    // would still look files up through an archive that has gone out of scope.
    void TearDown() override { ekSetArchiveManager(nullptr); }

    // Returns the name so that writing a file and opening it fit in one expression.
    std::string Write(const std::string& name, const std::string& bytes) {
        dir.write(name, bytes);
        return name;
    }

    // Members are destroyed in reverse order, so the cache goes first, while the report capture
    // and the directory still exist.
    ektest::TempDir dir{true};
    ektest::ReportCapture report;
    ekMGFF cache;
};

// Little-endian bytes for hand-made files.
struct Raw {
    std::string s;
    // Appends the low byte first whatever the host's byte order, and returns the object itself so
    // that a whole file can be written as one chain of calls.
    Raw& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
        return *this;
    }
    Raw& u16(uint16_t v) {
        s.push_back(char(v));
        s.push_back(char(v >> 8));
        return *this;
    }
    Raw& bytes(std::initializer_list<int> b) {
        for (int v : b) s.push_back(char(v));
        return *this;
    }
};

// One 3 x 1 frame, anchor (1, 2), depth 7, offset (3, 4), whose colour
// plane is {2, 3} + the given index bytes + {8, 0}.
std::string PaletteFile(uint32_t version, uint32_t paletteWord, std::vector<uint16_t> palette,
                        std::initializer_list<int> indices) {
    Raw r;
    // Five words make the 20-byte file header: version, frame count, two zero words and the
    // palette word. The palette colours follow directly, two bytes each, and then the frame
    // record.
    r.u32(version).u32(1).u32(0).u32(0).u32(paletteWord);
    for (uint16_t p : palette) r.u16(p);
    r.u32(1).u32(2).u32(7).u32(3).u32(4);
    // The colour size, 2 + 6 + 2 = 10, counts the three pixels as 16-bit colours, not as the
    // packed indices stored in the file. In the 4-bit case the plane itself takes only 2 + 2 + 2 =
    // 6 bytes.
    r.u32(0x10000003).u32(3).u32(1).u32(0).u32(0x10).u32(2 + 6 + 2).u32(0).u32(0).u32(0);
    r.u32(56);
    r.bytes({2, 3}).bytes(indices).bytes({8, 0});
    return r.s;
}

std::vector<uint16_t> RowPixels(const ekSprite* s) {
    std::vector<uint16_t> out;
    for (const Texel& t : Decode(s)) out.push_back(t.colour);
    return out;
}

TEST_F(MGFFTest, PaletteFilesDecodeAsLaidOut) {
    // 4-bit: pixel k in byte k / 2, even k in the low nibble; a run of 3
    // takes two bytes.
    int h = cache.Open(Write("p4.mgff", PaletteFile(kMGFFPalette4, 3, {0x1111, 0x2222, 0x3333}, {0x21, 0xF0})).c_str());
    ASSERT_GE(h, 0);
    // Byte 0x21 gives index 1 and then 2, and byte 0xF0 gives index 0, hence the second, third and
    // first colours. The high nibble F is padding after an odd run and must not become a fourth
    // pixel.
    EXPECT_EQ(RowPixels(cache.GetCurrentSprite(h)), (std::vector<uint16_t>{0x2222, 0x3333, 0x1111}));
    int ax, ay, depth, left, top;
    ASSERT_EQ(cache.GetFrameInfo(h, &ax, &ay, &depth), 1);
    ASSERT_EQ(cache.GetFrameOffset(h, &left, &top), 1);
    EXPECT_EQ((std::vector<int>{ax, ay, depth, left, top}), (std::vector<int>{1, 2, 7, 3, 4}));

    // 8-bit: one byte per index; an index past the palette reads 0.
    h = cache.Open(Write("p8.mgff", PaletteFile(kMGFFPalette8, 2, {0x1111, 0x2222}, {1, 0, 9})).c_str());
    ASSERT_GE(h, 0);
    EXPECT_EQ(RowPixels(cache.GetCurrentSprite(h)), (std::vector<uint16_t>{0x2222, 0x1111, 0}));

    // Only the low byte of the palette word counts: 256 is no palette, and
    // the frames start right at offset 20.
    h = cache.Open(Write("p256.mgff", PaletteFile(kMGFFPalette8, 256, {}, {0, 1, 2})).c_str());
    ASSERT_GE(h, 0);
    EXPECT_EQ(RowPixels(cache.GetCurrentSprite(h)), (std::vector<uint16_t>{0, 0, 0}));
    // The depth would come out wrong if the loader had skipped 256 colours, or even one, before
    // reading the frame record.
    ASSERT_EQ(cache.GetFrameInfo(h, &ax, &ay, &depth), 1);
    EXPECT_EQ(depth, 7);
}

TEST_F(MGFFTest, EveryVersionLoadsFromDiskAndArchiveAndDrawsAtItsAnchors) {
    ekSpritePtr a = mgfftest::SmallSprite(0xF800), b = mgfftest::SmallSprite(0x8410);
    std::vector<mgff::Frame> frames(2);
    frames[0] = {5, 9, 40, 1, 2, a.get(), 0};
    frames[1] = {0, 3, 41, 6, 0, b.get(), 0};
    ekArchive archive;
    std::vector<ekArchiveItem> items;
    for (uint32_t v : kVersions) {
        mgff::Options o;
        o.version = v;
        const std::string bytes = Bytes(frames, o);
        Write("disk" + std::to_string(v & 0xF) + ".mgff", bytes);
        // The archived name differs from the one on disk, so an open of "UIGame\arch..." can
        // succeed only through the archive manager, and an open of "disk..." only through the
        // directory.
        items.push_back({"UIGame\\arch" + std::to_string(v & 0xF) + ".mgff", bytes, {}});
    }
    ASSERT_EQ(ekWriteArchive(dir.file("Game.Data").c_str(), items), 1);
    ASSERT_EQ(archive.OpenArchive(dir.file("Game.Data").c_str()), 1);
    ekSetArchiveManager(&archive);

    for (uint32_t v : kVersions)
        for (const char* where : {"disk", "UIGame\\arch"}) {
            SCOPED_TRACE(std::string(where) + std::to_string(v & 0xF));
            const std::string path = where + std::to_string(v & 0xF) + ".mgff";
            const int h = cache.Open(path.c_str());
            ASSERT_GE(h, 0);
            ASSERT_EQ(cache.GetFrameCount(h), 2);
            for (int i = 0; i < 2; ++i) {
                cache.SetFrame(h, i);
                const ekMGFFFrame* f = cache.GetCurrentFrame(h);
                ASSERT_NE(f, nullptr);
                ASSERT_NE(f->sprite, nullptr);
                const ekSprite* original = frames[size_t(i)].sprite;
                EXPECT_EQ(f->sprite->width, original->width);
                EXPECT_EQ(f->depth, frames[size_t(i)].depth);
                // Drawn "at" (20, 20) by the frame rule, it lands where the
                // original sprite lands at the expected corner.
                ektest::Surface16 got(40, 40, 0x1234), want(40, 40, 0x1234);
                // The corner is position + offset - anchor. Frame 0 lands at (20 + 1 - 5, 20 + 2 -
                // 9) = (16, 13) and frame 1 at (20 + 6 - 0, 20 + 0 - 3) = (26, 17).
                ekDrawSprite(20 + int(f->left) - int(f->anchorX), 20 + int(f->top) - int(f->anchorY), f->sprite,
                             got.get(), 255);
                ekDrawSprite(20 + frames[size_t(i)].left - frames[size_t(i)].anchorX,
                             20 + frames[size_t(i)].top - frames[size_t(i)].anchorY, original, want.get(), 255);
                // The set of touched pixels is compared first, so a stray pixel outside the sprite
                // fails too; the loop after it then checks colours only where something was
                // expected.
                EXPECT_EQ(got.marked(0x1234), want.marked(0x1234));
                for (auto [x, y] : want.marked(0x1234)) EXPECT_EQ(got.at(x, y), want.at(x, y)) << x << "," << y;
            }
            // Close returns the references that remain. Getting 0 here means the image is unloaded
            // before the next place or version is tried.
            EXPECT_EQ(cache.Close(h), 0);
        }
    EXPECT_EQ(cache.GetUsedCount(), 0);
}

TEST_F(MGFFTest, HandlesAreSharedCountedAndReusedLastInFirstOut) {
    const std::string bytes = OneFrame(kMGFFPalette4);
    for (const char* n : {"a.mgff", "b.mgff", "c.mgff", "d.mgff", "e.mgff"}) Write(n, bytes);
    const int a = cache.Open("a.mgff");
    EXPECT_EQ(cache.Open("a.mgff"), a);
    EXPECT_EQ(cache.GetHandleRecord(a)->refCount, 2);
    // Only "a.mgff" was written, so the file lookup finds it under the other spelling while the
    // cache still makes a separate entry. Closing it puts number 1 on the free list, where the
    // first keyed open picks it up.
    EXPECT_EQ(cache.Open("A.mgff"), a + 1) << "paths compare byte for byte";
    EXPECT_EQ(cache.Close(a + 1), 0);

    // Keyed opens: one entry per (path, mode, key); an all-zero key is a key.
    const ekRecolorKey k1{30, 0, 0}, k2{60, 0, 0}, zero{0, 0, 0};
    const int ka = cache.Open("a.mgff", &k1, 0), kb = cache.Open("a.mgff", &k2, 0), kz = cache.Open("a.mgff", &zero, 0);
    EXPECT_NE(ka, a);
    EXPECT_NE(ka, kb);
    EXPECT_NE(kz, a);
    EXPECT_EQ(cache.Open("a.mgff", &k1, 0), ka);
    // This entry is left open on purpose. Together with ka, kb and kz it occupies numbers 1 to 4,
    // which the numbers expected further down rely on.
    EXPECT_NE(cache.Open("a.mgff", &k1, 1), ka);
    EXPECT_EQ(cache.GetHandleRecord(ka)->unkeyed, 0);
    EXPECT_EQ(cache.GetHandleRecord(a)->unkeyed, 1);

    EXPECT_EQ(cache.Close(a), 1);
    EXPECT_EQ(cache.Close(a), 0);
    // The extra close must not put the number on the free list again, or the next two opens would
    // both be given the same handle.
    EXPECT_EQ(cache.Close(a), 0) << "a freed handle closes nothing";
    EXPECT_EQ(cache.GetHandleRecord(a), nullptr);
    EXPECT_EQ(cache.GetFrameCount(a), 0);

    // Freed numbers come back last-in first-out.
    const int b = cache.Open("b.mgff"), c = cache.Open("c.mgff");
    cache.Close(b);
    cache.Close(c);
    EXPECT_EQ(cache.Open("d.mgff"), c);
    EXPECT_EQ(cache.Open("e.mgff"), b);
    // With the list empty: the lowest record never used (1 to 5 are the
    // keyed images), and the peak follows it.
    EXPECT_EQ(cache.Open("b.mgff"), 6);
    // The peak is one more than the highest number handed out, here 6 + 1. It does not drop when
    // handles are closed.
    EXPECT_EQ(cache.GetPeak(), 7);

    // Out of range handles give the empty results.
    for (int bad : {-1, 16, 1000}) {
        EXPECT_EQ(cache.GetCurrentFrame(bad), nullptr);
        EXPECT_EQ(cache.Close(bad), 0);
        int x = 0;
        EXPECT_EQ(cache.GetFrameOffset(bad, &x, &x), 0);
    }
    // Several images are still open here; Reset releases them without needing a Close for each
    // reference.
    cache.Reset();
}

TEST_F(MGFFTest, RecoloursOnlyFourBitPalettes) {
    const ekRecolorKey key{120, 0, 0};
    for (uint32_t v : kVersions) {
        SCOPED_TRACE(v);
        const std::string name = "r" + std::to_string(v & 0xF) + ".mgff";
        Write(name, OneFrame(v));
        const int plain = cache.Open(name.c_str()), keyed = cache.Open(name.c_str(), &key, 0);
        // Read after the keyed image was opened. The two entries need palettes of their own, since
        // recolouring one must leave the other's pixels as they were.
        const std::vector<uint16_t> before = RowPixels(cache.GetCurrentSprite(plain));
        const std::vector<uint16_t> after = RowPixels(cache.GetCurrentSprite(keyed));
        for (size_t i = 0; i < before.size(); ++i) {
            const uint16_t p = before[i];
            // Widens the 5, 6 and 5 bit channels to 8 bits with the low bits left zero: 0x8410
            // gives 0x80, 0x80, 0x80. The expected value must start from the same widened channels
            // as the loader's, or rounding would differ.
            const uint16_t recoloured = ekRecolorPixel(uint8_t((p >> 8) & 0xF8), uint8_t((p >> 3) & 0xFC),
                                                       uint8_t((p << 3) & 0xFF), key, 0);
            const Texel t = Decode(cache.GetCurrentSprite(plain))[i];
            if (t.kind == 0) continue;
            EXPECT_EQ(after[i], v == kMGFFPalette4 ? recoloured : p) << i;
        }
        cache.Close(plain);
        cache.Close(keyed);
    }
}

TEST_F(MGFFTest, FrameStepping) {
    ekSpritePtr s = mgfftest::SmallSprite();
    // All four frames share one sprite, as only the frame index matters here.
    std::vector<mgff::Frame> frames(4, mgff::Frame{0, 0, 0, 0, 0, s.get(), 0});
    Write("four.mgff", Bytes(frames, mgff::Options{}));
    const int h = cache.Open("four.mgff");
    struct Case {
        // Without wrap a step past either end stays put, so 3 forwards remains 3 and 0 backwards
        // remains 0. With wrap they go to 0 and 3.
        int from, backwards, wrap, to;
    } cases[] = {{0, 0, 0, 1}, {3, 0, 0, 3}, {3, 0, 1, 0}, {0, 1, 0, 0}, {0, 1, 1, 3}, {2, 1, 0, 1}};
    for (const Case& c : cases) {
        cache.SetFrame(h, c.from);
        cache.StepFrame(h, c.backwards, c.wrap);
        EXPECT_EQ(cache.GetHandleRecord(h)->current, c.to) << c.from << c.backwards << c.wrap;
    }
    cache.SetFrame(h, 2);
    // Indices outside 0 to 3 are ignored, not clamped: the current frame stays 2 after both 4 and
    // -1.
    cache.SetFrame(h, 4);
    cache.SetFrame(h, -1);
    EXPECT_EQ(cache.GetHandleRecord(h)->current, 2);
    cache.Close(h);
}

TEST_F(MGFFTest, OpenFailuresAndTheirMessages) {
    EXPECT_EQ(cache.Open(nullptr), -1);
    EXPECT_EQ(cache.Open(""), -1);
    EXPECT_TRUE(report.has("ekMGFF::Open(NULL): Open file failed!"));
    EXPECT_EQ(cache.Open("missing.mgff"), -1);
    EXPECT_TRUE(report.has("ekMGFF::Open(missing.mgff): Open file for read failed"));
    EXPECT_EQ(cache.Open(Write("empty.mgff", "").c_str()), -1);
    EXPECT_TRUE(report.has("ekMGFF::Open(empty.mgff): 0 size file!"));

    // Direct files need frames and a zero first reserved word; palette
    // files may have no frames.
    std::string noFrames = Raw().u32(kMGFFDirect).u32(0).u32(0).u32(0).s;
    std::string reserved = OneFrame(kMGFFDirect);
    // Byte 8 is the third header word, the one straight after the version and the frame count.
    Put32(&reserved, 8, 1);
    for (const std::string& bad : {noFrames, reserved, Raw().u32(0x00010004).u32(1).u32(0).u32(0).s}) {
        report.clear();
        EXPECT_EQ(cache.Open(Write("bad.mgff", bad).c_str()), -1);
        EXPECT_TRUE(report.has("Error: ekMGFF::Open(bad.mgff): Invalid file version,format or data!"));
    }
    // An image may open with a valid handle and yet have no current frame, so a handle of 0 or
    // more does not spare the caller the null check.
    const int h = cache.Open(Write("none.mgff", Raw().u32(kMGFFPalette8).u32(0).u32(0).u32(0).u32(0).s).c_str());
    ASSERT_GE(h, 0);
    EXPECT_EQ(cache.GetFrameCount(h), 0);
    EXPECT_EQ(cache.GetCurrentFrame(h), nullptr);
    cache.Close(h);

    // An old RLE tag loads, with one warning per file.
    ekSpritePtr s = mgfftest::SmallSprite();
    // Both frames carry the old tag, 0x10000002 where the hand-made files use 0x10000003, so a
    // warning given per frame would be counted twice below.
    std::vector<mgff::Frame> old(2, mgff::Frame{0, 0, 0, 0, 0, s.get(), 0x10000002});
    report.clear();
    const int o = cache.Open(Write("old.mgff", Bytes(old, mgff::Options{})).c_str());
    EXPECT_GE(o, 0);
    int warnings = 0;
    for (const std::string& line : report.lines())
        warnings += line.find("ekMGFF::Open(old.mgff): file FORMAT use the OLD RLE version,Please rebuild the file "
                              "for better performance and litter size!") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    cache.Close(o);

    // Out of handles.
    ekMGFF small;
    // With a single handle the second open must fail for want of a handle, not of memory, and
    // three messages are expected: from the allocation, from the open and from the summary of the
    // cache's state.
    ASSERT_EQ(small.Init(1 << 16, 1), 1);
    Write("x.mgff", OneFrame(kMGFFDirect));
    Write("y.mgff", OneFrame(kMGFFDirect));
    const int x = small.Open("x.mgff");
    EXPECT_EQ(x, 0);
    report.clear();
    EXPECT_EQ(small.Open("y.mgff"), -1);
    EXPECT_TRUE(report.has("ekMGFF::Memory alloc failed: Not enough Handle avaliable(total = 1)!"));
    EXPECT_TRUE(report.has("ekMGFF::Open(y.mgff): Open file failed.Not enough handles!"));
    EXPECT_TRUE(report.has("ekMGFF::Info for pre error: DuplicateCache = 0,FreeCache = 0,Peek = 1,Total = !"));
    small.Close(x);
    EXPECT_EQ(small.Init(1 << 16, 0), 0);
    EXPECT_TRUE(report.has("ekMGFF::Init(0): Invalid Param!"));
}

// Broken frames: each is refused whole, with the version text, and
// nothing is read outside the file (the sanitizer build checks that).
TEST_F(MGFFTest, FramesThatDoNotFitTheirDataAreRefused) {
    ekSpritePtr s = mgfftest::SmallSprite();
    mgff::Frame f{0, 0, 0, 0, 0, s.get(), 0};
    for (uint32_t v : kVersions) {
        mgff::Options o;
        o.version = v;
        std::vector<size_t> starts;
        // Only the second frame is damaged, so the first has already been accepted when the
        // refusal comes. The loader then has to give back what it took for the first frame as well
        // as the handle.
        const std::string good = Bytes({f, f}, o, &starts);
        // Skips the five words of the frame record: anchor x and y, depth, left and top.
        const size_t h = starts[1] + 20;  // second frame's sprite header
        // The sprite header is nine words. Within it the height is at h + 8, the flags at h + 16,
        // the colour size at h + 20 and the alpha size at h + 24. The entry for colour row 1 is at
        // table + 4.
        const size_t table = h + 36;      // its colour row table (3 rows), then alpha (3 rows)
        struct Case {
            const char* name;
            // The edits capture h and table by reference, so they may run only inside this pass of
            // the version loop.
            std::function<void(std::string*)> edit;
        } cases[] = {
            {"cut short", [&](std::string* b) { b->resize(b->size() - 1); }},
            {"cut in the header", [&](std::string* b) { b->resize(h + 10); }},
            {"row past the block", [&](std::string* b) { Put32(b, table + 4, 0x7FFFFFF0); }},
            {"row before the data", [&](std::string* b) { Put32(b, table + 4, 8); }},
            {"row 0 inside the tables", [&](std::string* b) { Put32(b, table, 52); }},
            {"colour size past the file", [&](std::string* b) { Put32(b, h + 20, 0x00FFFFFF); }},
            {"alpha size past the file", [&](std::string* b) { Put32(b, h + 24, 4000); }},
            {"alpha plane too short for its runs", [&](std::string* b) {
                 // One alpha byte fewer: the op-4 run of row 1 no longer fits.
                 Put32(b, h + 24, 1);
             }},
            {"plane without its flag", [&](std::string* b) { Put32(b, h + 16, kSpriteColour); }},
            {"negative height", [&](std::string* b) { Put32(b, h + 8, 0xFFFFFFFF); }},
            {"frame count past the data", [&](std::string* b) { Put32(b, 4, 1000000); }},
            {"huge frame count", [&](std::string* b) { Put32(b, 4, 0xFFFFFFFF); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " v" + std::to_string(v & 0xF));
            // Each case starts from a fresh copy, so one edit at a time is tested.
            std::string bad = good;
            c.edit(&bad);
            report.clear();
            EXPECT_EQ(cache.Open(Write("broken.mgff", bad).c_str()), -1);
            EXPECT_TRUE(report.has("Error: ekMGFF::Open(broken.mgff): Invalid file version,format or data!"));
            EXPECT_EQ(cache.GetUsedCount(), 0);
        }
    }
    // After all the refusals only the handle table made by Init may remain in the pool. The sum
    // rounds its size up to a multiple of 4, as 1001 would become 1004.
    EXPECT_EQ(cache.GetPoolUsed(), uint64_t(16 * sizeof(ekMGFFHandle) + 3) / 4 * 4) << "refused frames are freed";
}

TEST_F(MGFFTest, KeepsToItsBudgetAndHandleCount) {
    // The process cache: 50 MiB and 1000 handles.
    ekMGFF process;
    ASSERT_EQ(process.Init(50u << 20, 1000), 1);
    const std::string bytes = OneFrame(kMGFFDirect);
    std::vector<int> handles;
    // One open more than there are handles: 0 to 999 succeed in rising order and the last gives
    // -1.
    for (int i = 0; i < 1001; ++i) {
        const std::string name = "many\\" + std::to_string(i) + ".mgff";
        Write("many/" + std::to_string(i) + ".mgff", bytes);
        handles.push_back(process.Open(name.c_str()));
    }
    EXPECT_EQ(process.GetUsedCount(), 1000);
    EXPECT_EQ(handles[999], 999);
    EXPECT_EQ(handles[1000], -1);
    EXPECT_LE(process.GetPoolUsed(), uint64_t(50u << 20));
    // The list ends with the -1 of the failed open, which Close has to accept.
    for (int h : handles) process.Close(h);

    // A budget that holds about two 64 x 96 images refuses the third.
    ekSpritePtr big = mgff::PatternSprite(64, 96, 0);
    mgff::Frame f{32, 96, 0, 0, 0, big.get(), 0};
    Write("big.mgff", Bytes({f}, mgff::Options{}));
    Write("big2.mgff", Bytes({f}, mgff::Options{}));
    Write("big3.mgff", Bytes({f}, mgff::Options{}));
    ekMGFF tight;
    // The 64 bytes are an allowance for what an image needs besides its sprite.
    const uint32_t image = uint32_t(ekSprite::GetSize(big.get()) + 64);
    // The pool also holds the handle table, hence the extra 4 KiB. With room for two and a half
    // images beyond that, two fit and the third does not, although two of the four handles are
    // still free.
    ASSERT_EQ(tight.Init(4 * 1024 + 2 * image + image / 2, 4), 1);
    EXPECT_GE(tight.Open("big.mgff"), 0);
    EXPECT_GE(tight.Open("big2.mgff"), 0);
    report.clear();
    EXPECT_EQ(tight.Open("big3.mgff"), -1);
    EXPECT_TRUE(report.has("Beyound the max memory limit"));
    EXPECT_LE(tight.GetPoolUsed(), tight.GetPoolLimit());
    // The failed open must give its handle back, so just the two loaded images count as used.
    // Reset then reports one line for each of them.
    EXPECT_EQ(tight.GetUsedCount(), 2);
    report.clear();
    tight.Reset();
    EXPECT_EQ(report.lines().size(), 2u);
}

TEST_F(MGFFTest, ReleaseReportsEveryImageNotReturned) {
    ekMGFF process;
    ASSERT_EQ(process.Init(1 << 20, 1000), 1);
    Write("UIGame/kept.mgff", OneFrame(kMGFFDirect));
    Write("UIGame/returned.mgff", OneFrame(kMGFFDirect));
    process.Open("UIGame\\kept.mgff");
    // Opened and closed at once, so its count is back to 0 and it must not appear in the report.
    process.Close(process.Open("UIGame\\returned.mgff"));
    report.clear();
    process.Reset();
    ASSERT_EQ(report.lines().size(), 1u);
    EXPECT_EQ(report.lines()[0], "Error: 图片资源没有释放:UIGame\\kept.mgff");
    EXPECT_EQ(process.Open("UIGame\\kept.mgff"), -1) << "Reset needs Init again";
}

TEST_F(MGFFTest, CopyIsIndependent) {
    Write("a.mgff", OneFrame(kMGFFPalette8, 2, 3, 4, 5));
    Write("b.mgff", OneFrame(kMGFFDirect));
    const ekRecolorKey key{10, 0, 0};
    // The copy has to carry over the key and mode of b too, because the later open finds the entry
    // by path, key and mode together.
    const int a = cache.Open("a.mgff"), b = cache.Open("b.mgff", &key, 2);
    cache.Open("a.mgff");
    const std::vector<uint16_t> pixels = RowPixels(cache.GetCurrentSprite(a));
    ekMGFF copy;
    copy = cache;
    // The source is emptied before the copy is used. Had the assignment copied only pointers, the
    // reads below would touch freed sprites and tables.
    cache.Reset();
    EXPECT_EQ(copy.GetHandleRecord(a)->refCount, 2);
    EXPECT_EQ(copy.Open("a.mgff"), a);
    EXPECT_EQ(copy.Open("b.mgff", &key, 2), b);
    EXPECT_EQ(RowPixels(copy.GetCurrentSprite(a)), pixels);
    int ax, ay, depth;
    ASSERT_EQ(copy.GetFrameInfo(a, &ax, &ay, &depth), 1);
    EXPECT_EQ(ax * 10 + ay, 23);
    EXPECT_EQ(copy.GetHandleCount(), 16);
    EXPECT_EQ(copy.FillFirstEmptyFrame(a, copy.GetCurrentSprite(b)), 0) << "every frame has its sprite";
    // a was opened twice before the copy and once after, so three closes bring it to 0; b was
    // opened once before and once after, so it takes two.
    for (int i = 0; i < 3; ++i) copy.Close(a);
    copy.Close(b);
    copy.Close(b);
    EXPECT_EQ(copy.GetUsedCount(), 0);
}

}  // namespace
