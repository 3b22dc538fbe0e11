/*
 * Checks how a project file becomes a list of sources and three tracks of keys. Files are written
 * by a helper or laid out byte by byte, loaded through mgProject, and then read back through the
 * source list and the track set. Damaged files must fail the load, while a single source that
 * cannot be opened leaves a placeholder, so that the indices held by the keys stay right. The
 * later fixtures exercise the source list and the tracks directly, without a file. A source list
 * has to be given a maximum and an image cache by Reset before it accepts sources.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/magic/ekMagicProject.h"
#include "tests/engine/MagicFixture.h"
#include "tests/support/ReportCapture.h"

namespace {

using magicdata::Project;

// Each load goes through one real file in a temporary folder and into the same m_project, so a
// test may load several times and see the last result.
class MagicProjectTest : public ::testing::Test {
protected:
    // Loads p written under magic\t.ekm.
    int Load(const Project& p) {
        m_folder.Project("t", p);
        return m_project.LoadFromFile("magic\\t.ekm");
    }
    // For files the writer cannot produce, such as cut or hand-made ones.
    int LoadBytes(const std::string& bytes) {
        m_folder.Write("magic\\t.ekm", bytes);
        return m_project.LoadFromFile("magic\\t.ekm");
    }
    mgSource* sources() { return m_project.GetSourceList(); }
    mgTrack* track(int n) { return m_project.GetTrackSet()->GetTrack(n); }

    MagicFolder m_folder;
    FakeImages m_images;
    // Uses m_images through a plain pointer, so it is declared after it and destroyed before it.
    mgProject m_project{&m_images};
    ektest::ReportCapture m_report;
};

TEST_F(MagicProjectTest, ReadsSourcesValuesAndKeys) {
    m_folder.Image(&m_images, "magic\\fire\\Ball.mgff", 30);
    m_folder.Image(&m_images, "magic\\Spark.mgff", 30);
    m_folder.Wave("magic\\Boom.WAV", 22050);
    Project p;
    p.headerSize = 300;  // extra header bytes are skipped
    // The second value is the frame rate; 0 asks for the default of 20. For the wave it is left at
    // 0.
    p.sources = {{"magic\\fire\\Ball.mgff", 10}, {"magic\\Spark.mgff", 0}, {"magic\\Boom.WAV", 0}};
    p.projectValue = 77;
    p.tracks[0].valueA = 5;
    p.tracks[0].valueB = 6;
    // The flags are bits: 1 marks a divider, 2 a skipped key, and 3 is both, which still counts as
    // a divider.
    p.tracks[0].keys = {MagicKey(100, 0, 2, -7, 9, 1), MagicFlagKey(1, 50), MagicFlagKey(2), MagicFlagKey(3)};
    p.tracks[2].keys = {MagicKey(0, 1)};
    ASSERT_EQ(1, Load(p));

    ASSERT_EQ(3, sources()->GetCount());
    // Paths are stored relative to the program folder with a leading ".\", and keep the letter
    // case of the file.
    EXPECT_STREQ(".\\magic\\fire\\Ball.mgff", sources()->GetSourceRecord(0).path);
    EXPECT_EQ(kMagicSourceImage, sources()->GetSourceType(0));
    EXPECT_EQ(10, sources()->GetRate(0));
    EXPECT_EQ(3000, sources()->GetSourceLength(0));  // 30 frames at 10 per second
    EXPECT_EQ(20, sources()->GetRate(1));
    // 30 frames at the default rate: 30 * 1000 / 20 = 1500 ms.
    EXPECT_EQ(1500, sources()->GetSourceLength(1));
    EXPECT_STREQ(".\\magic\\Boom.WAV", sources()->GetSourceRecord(2).path);
    EXPECT_EQ(kMagicSourceWave, sources()->GetSourceType(2));
    // The handle belongs to the image cache; a wave is not held there and has none.
    EXPECT_EQ(-1, sources()->GetSourceRecord(2).handle);
    EXPECT_EQ(501, sources()->GetSourceLength(2));  // 22050 bytes at 44100 per second, + 1

    EXPECT_EQ(77, m_project.GetTrackSet()->projectValue);
    EXPECT_EQ(5u, track(0)->valueA);
    EXPECT_EQ(6u, track(0)->valueB);
    // Flags 2 (skipped, no divider) is dropped; dividers stay without data.
    ASSERT_EQ(3, track(0)->GetKeyCount());
    EXPECT_EQ(100, track(0)->GetKeyStart(0));
    EXPECT_EQ(0, track(0)->GetKeySource(0));
    EXPECT_EQ(2, track(0)->GetKeySound(0));
    EXPECT_EQ(1, track(0)->GetKeyDrawMode(0));
    EXPECT_EQ(-7, track(0)->GetKeyData(0)->x);
    EXPECT_EQ(9, track(0)->GetKeyData(0)->y);
    // -1 means no sound is running for this key.
    EXPECT_EQ(-1, track(0)->GetKeyData(0)->channel);
    EXPECT_EQ(1u, track(0)->GetKeyFlags(1));
    EXPECT_EQ(nullptr, track(0)->GetKeyData(1));
    // The key with flags 3 moved down to index 2 because the skipped one before it was dropped.
    EXPECT_EQ(3u, track(0)->GetKeyFlags(2));
    // With two dividers in the track, at 1 and 2, the first one counts.
    EXPECT_EQ(1, track(0)->GetDividerIndex());
    EXPECT_EQ(0, track(1)->GetKeyCount());
    EXPECT_EQ(1, track(2)->GetKeyCount());
}

// Little-endian fields of a file laid out by hand.
struct Raw {
    std::string s;
    // Writes the low byte first whatever the machine's own order, and returns the object so that
    // fields can be chained in file order.
    Raw& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
        return *this;
    }
    // The filler is not zero, so a reader that takes a field from skipped bytes gets a value that
    // stands out.
    Raw& fill(size_t n, char c = '\xEE') {
        s.append(n, c);
        return *this;
    }
    // A 32-bit length followed by the bare bytes, with no terminator.
    Raw& name(const std::string& n) {
        u32(uint32_t(n.size()));
        s += n;
        return *this;
    }
    // 32 bytes of key data; the bytes the client does not use are junk.
    Raw& data(int32_t source, int32_t sound, int32_t x, int32_t y, uint8_t mode) {
        // Four 32-bit fields make 16 bytes, then 13 of filler, the mode byte at offset 29 and 2
        // more: 32 in all.
        u32(uint32_t(source)).u32(uint32_t(sound)).u32(uint32_t(x)).u32(uint32_t(y)).fill(13);
        s.push_back(char(mode));
        return fill(2);
    }
};

// Pins the reader to the byte layout, not to the writer: a 276-byte
// header, source entries, 16 bytes of project values, three tracks of
// 16-byte headers and 40-byte keys.
TEST_F(MagicProjectTest, ReadsAHandLaidFileFieldByField) {
    m_folder.Image(&m_images, "magic\\a.mgff", 30);
    m_folder.Wave("magic\\w.wav", 44100);
    Raw r;
    // The header size counts itself: three 32-bit fields and 264 filler bytes make 276.
    r.u32(276).u32(0x474D4B45).u32(0x00010001).fill(264);
    // Two sources follow; the list may hold up to four.
    r.u32(2).u32(4);
    // The first word of an entry is junk, so neither the type nor the length of a source may be
    // taken from it.
    r.u32(0xDEADBEEF).u32(10).name("magic\\a.mgff");
    r.u32(0xDEADBEEF).u32(0).name("magic\\w.wav");
    r.u32(77).fill(12);
    // A track header holds its two values, the key count and a word that is not used. The count of
    // 3 includes the key that will be dropped.
    r.u32(5).u32(6).u32(3).u32(0xDEADBEEF);
    // Flags and start take 8 bytes, the data 32: one key of 40 bytes.
    r.u32(0).u32(100).data(0, 1, -7, 9, 1);
    r.u32(1).u32(50).fill(32);  // a divider: its data is not read
    r.u32(2).u32(0).fill(32);   // skipped: dropped
    // A track without keys still has its full 16-byte header.
    r.u32(0).u32(0).u32(0).u32(0xDEADBEEF);
    r.u32(1).u32(2).u32(1).u32(0xDEADBEEF);
    r.u32(0).u32(7).data(1, -1, 0, -3, 0);
    // Confirms that the number, written low byte first, spells these four letters after the size
    // field.
    ASSERT_EQ(0, std::memcmp(r.s.data() + 4, "EKMG", 4));
    ASSERT_EQ(1, LoadBytes(r.s));

    ASSERT_EQ(2, sources()->GetCount());
    EXPECT_EQ(kMagicSourceImage, sources()->GetSourceType(0));
    EXPECT_EQ(10, sources()->GetRate(0));
    EXPECT_EQ(3000, sources()->GetSourceLength(0));
    EXPECT_EQ(kMagicSourceWave, sources()->GetSourceType(1));
    EXPECT_EQ(1001, sources()->GetSourceLength(1));
    EXPECT_EQ(77, m_project.GetTrackSet()->projectValue);

    EXPECT_EQ(5u, track(0)->valueA);
    EXPECT_EQ(6u, track(0)->valueB);
    // Three keys stand in the file and two remain; the skipped one is read past, so the next track
    // header is found in the right place.
    ASSERT_EQ(2, track(0)->GetKeyCount());
    EXPECT_EQ(0u, track(0)->GetKeyFlags(0));
    EXPECT_EQ(100, track(0)->GetKeyStart(0));
    EXPECT_EQ(0, track(0)->GetKeySource(0));
    EXPECT_EQ(1, track(0)->GetKeySound(0));
    EXPECT_EQ(-7, track(0)->GetKeyData(0)->x);
    EXPECT_EQ(9, track(0)->GetKeyData(0)->y);
    EXPECT_EQ(1, track(0)->GetKeyDrawMode(0));
    EXPECT_EQ(-1, track(0)->GetKeyData(0)->channel);
    EXPECT_EQ(1u, track(0)->GetKeyFlags(1));
    EXPECT_EQ(50, track(0)->GetKeyStart(1));
    EXPECT_EQ(nullptr, track(0)->GetKeyData(1));
    EXPECT_EQ(1, track(0)->GetDividerIndex());
    EXPECT_EQ(0, track(1)->GetKeyCount());
    EXPECT_EQ(1u, track(2)->valueA);
    EXPECT_EQ(2u, track(2)->valueB);
    ASSERT_EQ(1, track(2)->GetKeyCount());
    EXPECT_EQ(7, track(2)->GetKeyStart(0));
    EXPECT_EQ(1, track(2)->GetKeySource(0));
    EXPECT_EQ(-1, track(2)->GetKeySound(0));
    EXPECT_EQ(-3, track(2)->GetKeyData(0)->y);
    EXPECT_EQ(0, track(2)->GetKeyDrawMode(0));
}

TEST_F(MagicProjectTest, RefusesBadHeadersAndTruncatedFiles) {
    Project wrongMagic;
    // One more than the accepted value, so only an exact match passes. The version below is
    // treated likewise.
    wrongMagic.magic = 0x474D4B46;
    Project wrongVersion;
    wrongVersion.version = 0x00010002;
    EXPECT_EQ(0, Load(wrongMagic));
    EXPECT_TRUE(m_report.has("mgProject::LoadFromFile(magic\\t.ekm) failed: Invalid file format or crashed!"));
    EXPECT_EQ(0, Load(wrongVersion));
    EXPECT_TRUE(m_report.has("mgProject::LoadFromFile(magic\\t.ekm) failed: Invalid file version or crashed!"));
    EXPECT_EQ(0, m_project.LoadFromFile("magic\\none.ekm"));
    EXPECT_TRUE(m_report.has("mgProject::LoadFromFile(magic\\none.ekm) failed: Invalid file or crashed!"));

    // Every cut of a valid file is refused, never read past its end.
    m_folder.Image(&m_images, "magic\\a.mgff", 2);
    Project p;
    p.sources = {{"magic\\a.mgff"}};
    // Ending each track with a divider also covers its data bytes: they are not used, but a file
    // that lacks them is refused.
    for (auto& t : p.tracks)
        t.keys = {MagicKey(0, 0), MagicFlagKey(1)};
    std::string whole = magicdata::WriteProject(p);
    // The full file has to load first; otherwise the refusals below could have some other cause.
    ASSERT_EQ(1, LoadBytes(whole));
    // Steps of 7 do not line up with the 4-byte fields, so cuts fall between fields as well as
    // inside them.
    for (size_t n = 0; n < whole.size(); n += 7) {
        SCOPED_TRACE(n);
        EXPECT_EQ(0, LoadBytes(whole.substr(0, n)));
    }
}

TEST_F(MagicProjectTest, CountsFromTheFileAreCheckedAgainstIt) {
    Project keys;
    keys.tracks[1].keys = {MagicKey(0, 0)};
    // Overrides the count written for a track with one key. 0x7FFFFFFF keys of 40 bytes exceed
    // both the file and a 32-bit size.
    keys.tracks[1].countField = 0x7FFFFFFF;
    EXPECT_EQ(0, Load(keys));
    Project names;
    names.sources = {{"magic\\a.mgff"}};
    // Close to the top of 32 bits: added to a file position it could wrap round and look small,
    // and read as signed it is -16.
    names.sources[0].lengthField = 0xFFFFFFF0;
    EXPECT_EQ(0, Load(names));
    // A header size beyond the file.
    std::string header = magicdata::WriteProject(Project());
    // The first field is the header size, low byte first, so these bytes make 0x7FFFFFFF.
    header.replace(0, 4, "\xFF\xFF\xFF\x7F", 4);
    EXPECT_EQ(0, LoadBytes(header));
    // A negative key count is no keys.
    Project none;
    // Read as a signed number this is -1. Unlike a count that is too large, it does not fail the
    // load.
    none.tracks[0].countField = 0xFFFFFFFF;
    ASSERT_EQ(1, Load(none));
    EXPECT_EQ(0, track(0)->GetKeyCount());
}

TEST_F(MagicProjectTest, FailedSourcesKeepTheirPlaceAndKeyIndicesAreChecked) {
    m_folder.Image(&m_images, "magic\\b.mgff", 4);
    Project p;
    // The three sources are a missing file, a good one and one whose name is too long: 300 + 5 =
    // 305 bytes. Two failures around a good source show whether indices shift.
    p.sources = {{"magic\\missing.mgff"}, {"magic\\b.mgff", 40}, {std::string(300, 'x') + ".mgff"}};
    p.tracks[0].keys = {MagicKey(0, 1, 0), MagicKey(0, 3, 9), MagicKey(0, -5, -2)};
    // Sources that cannot be added do not fail the project.
    ASSERT_EQ(1, Load(p));
    ASSERT_EQ(3, sources()->GetCount());
    // The placeholder: no handle, no path, no time.
    EXPECT_EQ(-1, sources()->GetSourceRecord(0).handle);
    EXPECT_STREQ("", sources()->GetSourceRecord(0).path);
    EXPECT_EQ(0, sources()->GetSourceLength(0));
    EXPECT_EQ(0, sources()->GetRate(0));
    // The later source keeps the index its keys name it by.
    EXPECT_STREQ(".\\magic\\b.mgff", sources()->GetSourceRecord(1).path);
    // 4 frames at 40 per second last 100 ms.
    EXPECT_EQ(100, sources()->GetSourceLength(1));
    EXPECT_TRUE(m_report.has("source 2 has a name of 305 bytes"));
    EXPECT_EQ(1, track(0)->GetKeySource(0));
    // Source 0 failed to load, but its placeholder is in the list, so index 0 remains valid.
    EXPECT_EQ(0, track(0)->GetKeySound(0));
    // Indices the list does not hold name nothing.
    EXPECT_EQ(-1, track(0)->GetKeySource(1));
    EXPECT_EQ(-1, track(0)->GetKeySound(1));
    EXPECT_EQ(-1, track(0)->GetKeySource(2));
    EXPECT_EQ(-1, track(0)->GetKeySound(2));
}

TEST_F(MagicProjectTest, MaximumOfZeroRefusesEverySourceButLoadsTracks) {
    m_folder.Image(&m_images, "magic\\a.mgff", 1);
    Project p;
    // The limit comes from the file, so the refusal is reported while the rest of the file is
    // still read.
    p.maximum = 0;
    p.sources = {{"magic\\a.mgff"}};
    p.tracks[2].keys = {MagicKey(5, 0)};
    ASSERT_EQ(1, Load(p));
    EXPECT_TRUE(m_report.has("mgSource::AddSource(filename = magic\\a.mgff) failed: beyound max source count!"));
    EXPECT_EQ(-1, sources()->GetSourceRecord(0).handle);
    EXPECT_EQ(1, track(2)->GetKeyCount());
    // A refused source leaves no image open in the cache.
    EXPECT_TRUE(m_images.handles.empty());
}

TEST_F(MagicProjectTest, ReloadClosesThePreviousImages) {
    m_folder.Image(&m_images, "magic\\a.mgff", 1);
    mgSource list;
    mgTrackSet set;
    // From here on the project fills these two objects instead of its own.
    m_project.SetExternal(&list, &set);
    Project p;
    p.sources = {{"magic\\a.mgff"}};
    ASSERT_EQ(1, Load(p));
    ASSERT_EQ(1, Load(p));
    // The second load opens the image again, so a count of 1 means the first load's reference was
    // given back; 2 would be a leak.
    EXPECT_EQ(1, m_images.Refs("magic\\a.mgff"));
    EXPECT_EQ(1, list.GetCount());
}

class MagicSourceTest : public ::testing::Test {
protected:
    // A list that has not been given a maximum and a cache refuses sources.
    MagicSourceTest() { m_list.Reset(8, &m_images); }
    MagicFolder m_folder;
    FakeImages m_images;
    mgSource m_list;
    ektest::ReportCapture m_report;
};

TEST_F(MagicSourceTest, RefusedSourcesLeaveTheListUnchanged) {
    // After the name come the byte count, sample rate, channels and format tag, where 1 stands for
    // PCM in a wave file.
    m_folder.Wave("s\\stereo.wav", 100, 44100, 2);
    m_folder.Wave("s\\adpcm.wav", 100, 44100, 1, 2);
    // A sample rate of 0 would leave the length to be divided by zero, so the file counts as
    // invalid.
    m_folder.Wave("s\\still.wav", 100, 0);
    m_folder.Write("s\\bad.wav", "RIFFxxxx");
    m_folder.Write("s\\empty.mgff", "");
    m_folder.Write("s\\nodot", "x");
    m_folder.Write("s\\unknown.mgff", "x");  // not an image the cache can open
    // Three groups: waves with an unsuitable format, files that are missing or cannot be opened,
    // which are refused silently, and paths that are absolute, empty or climb above the program
    // folder.
    const struct {
        const char* name;
        const char* message;  // "" for none
    } cases[] = {
        {"s\\stereo.wav", "failed: Wave file must be mono for 3D control."},
        {"s\\adpcm.wav", "failed: Wave file must be PCM format."},
        {"s\\still.wav", "failed: The source is a invalid wav file!"},
        {"s\\bad.wav", "failed: The source is a invalid wav file!"},
        {"s\\missing.wav", ""},
        {"s\\empty.mgff", ""},
        {"s\\nodot", ""},
        {"s\\unknown.mgff", ""},
        {"/etc/passwd", "failed: The source is on another drive!"},
        {"\\magic\\a.mgff", "failed: The source is on another drive!"},
        {"C:\\magic\\a.mgff", "failed: The source is on another drive!"},
        {"s\\..\\..\\a.mgff", "failed: The source is on another drive!"},
        {"", "failed: The source is on another drive!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the reports of the previous case; the silent cases would otherwise find them.
        m_report.clear();
        EXPECT_EQ(-1, m_list.AddSource(c.name));
        EXPECT_EQ(0, m_list.GetCount());
        if (*c.message)
            EXPECT_TRUE(m_report.has(std::string("mgSource::AddSource(filename = ") + c.name + ") " + c.message));
        else
            EXPECT_TRUE(m_report.lines().empty());
    }
}

TEST_F(MagicSourceTest, RatesAndOutOfRangeIndices) {
    m_folder.Wave("w.wav", 1000);
    // ".." is allowed as long as the path stays inside the folder; it is resolved before the path
    // is stored.
    m_folder.Image(&m_images, "sub\\..\\i.mgff", 7);
    ASSERT_EQ(0, m_list.AddSource("w.wav"));
    ASSERT_EQ(1, m_list.AddSource("sub\\..\\i.mgff"));
    EXPECT_STREQ(".\\w.wav", m_list.GetSourceRecord(0).path);
    EXPECT_STREQ(".\\i.mgff", m_list.GetSourceRecord(1).path);
    // A rate on a wave leaves it without time.
    EXPECT_EQ(1, m_list.SetRate(0, 10));
    EXPECT_EQ(0, m_list.GetSourceLength(0));
    EXPECT_EQ(1, m_list.SetRate(1, 7));
    // 7 frames at 7 per second last 1000 ms.
    EXPECT_EQ(1000, m_list.GetSourceLength(1));
    // One below and one above the valid indices 0 and 1.
    for (int bad : {-1, 2}) {
        EXPECT_EQ(0, m_list.SetRate(bad, 10));
        EXPECT_EQ(0, m_list.GetRate(bad));
        EXPECT_EQ(0, m_list.GetSourceLength(bad));
        EXPECT_EQ(0, m_list.SetFrame(bad, 0));
        EXPECT_EQ(nullptr, m_list.GetCurrentFrame(bad));
        // A bad index yields a record with handle -1, so a caller can read it without checking
        // first.
        EXPECT_EQ(-1, m_list.GetSourceRecord(bad).handle);
    }
    EXPECT_EQ(0, m_list.SetRate(1, 0));
    // Rates of zero and below are refused and the earlier rate of 7 stays, as the unchanged length
    // shows.
    EXPECT_EQ(0, m_list.SetRate(1, -3));
    EXPECT_EQ(1000, m_list.GetSourceLength(1));
    // Frames the image lacks leave the current one.
    EXPECT_EQ(1, m_list.SetFrame(1, 3));
    // The last of the 7 frames is 6. The call still returns 1, but frame 3 stays current.
    EXPECT_EQ(1, m_list.SetFrame(1, 7));
    EXPECT_EQ(m_images.Find(m_list.GetSourceRecord(1).handle)->current, 3);

    m_list.ReleaseImages();
    EXPECT_TRUE(m_images.handles.empty());
    EXPECT_EQ(-1, m_list.AddSource("w.wav"));  // unarmed
    EXPECT_EQ(0, m_list.Reset(5, nullptr));
    // Both a cache and a maximum above zero are needed.
    EXPECT_EQ(0, m_list.Reset(0, &m_images));
}

TEST(MagicTrackTest, KeysDividerAndEndTime) {
    MagicFolder folder;
    FakeImages images;
    folder.Image(&images, "a.mgff", 20);  // 1000 ms
    folder.Image(&images, "b.mgff", 6);   // 300 ms
    mgSource list;
    list.Reset(4, &images);
    ASSERT_EQ(0, list.AddSource("a.mgff"));
    ASSERT_EQ(1, list.AddSource("b.mgff"));

    mgTrackSet set;
    mgTrack* t = set.GetTrack(1);
    // A set has tracks 0 to 2.
    EXPECT_EQ(nullptr, set.GetTrack(3));
    EXPECT_EQ(0, set.GetEndTime(1, &list));
    auto key = [](int start, int source) {
        mgKey k;
        k.start = start;
        k.data.reset(new mgKeyData);
        k.data->source = source;
        // Set on purpose, to show that inserting clears it.
        k.played = 1;
        return k;
    };
    EXPECT_EQ(1, t->InsertKey(0, key(400, 1)));
    EXPECT_EQ(1, t->InsertKey(0, key(0, 0)));  // before the first
    EXPECT_EQ(0, t->GetKeyValue(0));           // played cleared
    // The latest end counts, not the last key: 0 + 1000 against 400 + 300 = 700.
    EXPECT_EQ(1000, set.GetEndTime(1, &list));
    // Without a source list, or for a track that does not exist, the end is the largest int rather
    // than 0.
    EXPECT_EQ(0x7FFFFFFF, set.GetEndTime(1, nullptr));
    EXPECT_EQ(0x7FFFFFFF, set.GetEndTime(3, &list));
    // 0 is also the answer when the divider really is key 0, so callers cannot tell the two apart
    // by the index.
    EXPECT_EQ(0, t->GetDividerIndex());  // no divider

    mgKey noData;
    noData.flags = kMagicKeySkipped;
    // A key without data is accepted only as a divider; the skipped flag does not excuse it.
    EXPECT_EQ(0, t->InsertKey(9, std::move(noData)));
    mgKey divider;
    divider.flags = kMagicKeyDivider;
    // A position past the end is allowed and means the end, here index 2. The key is moved in
    // because it owns its data.
    EXPECT_EQ(1, t->InsertKey(9, std::move(divider)));  // appended
    EXPECT_EQ(2, t->GetDividerIndex());
    EXPECT_EQ(-1, t->GetKeySource(2));
    EXPECT_EQ(-1, t->GetKeySound(5));
    t->SetKeyValue(5, 1);
    EXPECT_EQ(0, t->GetKeyValue(5));
    t->Clear();
    EXPECT_EQ(0, t->GetKeyCount());
}

}  // namespace
