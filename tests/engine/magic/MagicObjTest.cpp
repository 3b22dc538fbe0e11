/*
 * Drives ekMagicObj end to end: a test writes project and index files into a temporary folder, the
 * table loads them by id, and the object plays a track, key or source against a clock that the
 * test advances by hand. Results are read back in three places: pixels on a 32 x 32 surface, a log
 * of sound calls, and captured reports. Initialize has to succeed before Play, and Play sets what
 * the following AddElapsed and draw calls show. The sound recorder is shared by the whole program,
 * so the fixture empties it before a test begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ekObjectImpl.h"
#include "engine/image/ekMGFFImageSource.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tests/engine/MagicFixture.h"
#include "tests/engine/MgffFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tools/devices/Quiet3DAudio.h"

namespace {

// Records every PlaySound and Close; channels count up from 0.
class RecordingSound final : public ekObjectImpl<RecordingSound, devices::Quiet3DAudio> {
public:
    static constexpr const char* kInterfaceName = "I3DAudio";
    static constexpr int kVersion = 1;

    // Returns the channel number before counting on, so the first sound after a reset of next is
    // channel 0. The log line does not hold the channel; it shows up later in a "close" line.
    int PlaySound(const char* fileName, int loop) override {
        calls.push_back("play " + std::string(fileName) + " " + std::to_string(loop));
        return next++;
    }
    void Close(int channel) override { calls.push_back("close " + std::to_string(channel)); }

    std::vector<std::string> calls;
    // Set back to 0 together with calls, otherwise the channel numbers in expected "close" lines
    // would depend on earlier tests.
    int next = 0;
};

// Published once for the whole program, as the client shell does.
RecordingSound& Sound() {
    // The static initialiser runs once, on first use, and creates the registry before registering
    // in it. The object is not deleted here, so references to it stay valid across tests.
    static RecordingSound* s = [] {
        ekCreateRegistry();
        RecordingSound* sound = new RecordingSound;
        ekGetRegistry()->RegisterObject(sound, "I3DAudio");
        return sound;
    }();
    return *s;
}

using Calls = std::vector<std::string>;

// Member order matters: m_images must exist before m_table takes it over, and m_obj is declared
// after m_table so that it is destroyed first and can still give its project reference back to a
// living table.
class MagicObjTest : public ::testing::Test {
protected:
    // The unique_ptr hands the fake image source to the table; m_images stays behind as a plain
    // pointer for adding images and must not be deleted.
    MagicObjTest() : m_images(new FakeImages), m_table(std::unique_ptr<ekImageSource>(m_images)) {
        Sound().calls.clear();
        Sound().next = 0;
        m_table.SetMaximum(100);
        // Id 1 names project Main as variant 0 and Alt as variant 1. The project files themselves
        // are written by the tests.
        m_folder.Write("ResLib\\Magic.ini", magicdata::IndexRecord(1, "Main", "Alt"));
        EXPECT_EQ(1, m_table.LoadIndexFile("Magic.ini"));
        m_folder.Wave("magic\\w.wav", 44100);  // 1001 ms
    }
    // An image of frames 1 x 1 frames in colours colour, colour + 1, ...
    void Image(const std::string& name, int frames, uint16_t colour) {
        FakeFrame f;
        f.colour = colour;
        // The anchor is subtracted from the drawing position, so a key placed at (2, 2) with the
        // object at the origin marks pixel (1, 1).
        f.anchorX = 1;
        f.anchorY = 1;
        m_folder.Image(m_images, name, frames, f);
    }
    void Project(const std::string& name, const magicdata::Project& p) { m_folder.Project(name, p); }
    // Advances the clock to ms and draws both layers.
    void At(uint32_t ms) {
        // Adds the difference, so steps are written as absolute times. After a loop has put the
        // clock back to 0 the same times can be used again.
        m_obj.AddElapsed(ms - m_obj.GetElapsed());
        m_obj.DrawBack(0, 0, m_surface.get());
        m_obj.DrawFront(0, 0, m_surface.get());
    }

    MagicFolder m_folder;
    FakeImages* m_images;
    ekMagicSource m_table;
    ekMagicObj m_obj;
    ektest::Surface16 m_surface{32, 32};
    ektest::ReportCapture m_report;
};

TEST_F(MagicObjTest, ImageKeyShowsItsFramesWhileItLasts) {
    Image("magic\\a.mgff", 10, 0x100);  // 500 ms at 20 frames per second
    magicdata::Project p;
    p.sources = {{"magic\\a.mgff"}};
    // The arguments are start, source, sound, x, y and draw mode; a sound of -1 keeps the key
    // silent.
    p.tracks[0].keys = {MagicKey(200, 0, -1, 3, -2)};
    Project("Main", p);
    ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
    m_obj.SetPosition(10.4f, 20.6f);
    // The track ends with its last key: start 200 plus 500 ms of frames.
    ASSERT_EQ(700, m_obj.Play(0, ekMagicObj::kPlayTrack, 0));
    // Object at (10, 21), key offset (3, -2), anchor (1, 1).
    const struct {
        // The frame is (ms - 200) / 50: 449 / 50 gives 8 and 450 / 50 gives 9. At 700 the division
        // gives 10, one past the last frame, so frame 9 is held. The end time itself still belongs
        // to the track; 701 does not.
        uint32_t ms;
        int colour;  // -1: nothing drawn
    } steps[] = {{199, -1}, {200, 0x100}, {649, 0x108}, {650, 0x109}, {700, 0x109}, {701, -1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.ms);
        // Without clearing, the pixel of an earlier step would still be marked when 701 expects
        // nothing.
        m_surface.fill(0);
        At(s.ms);
        if (s.colour < 0) {
            EXPECT_TRUE(m_surface.marked().empty());
        } else {
            EXPECT_EQ(ektest::Points({{12, 18}}), m_surface.marked());
            EXPECT_EQ(s.colour, m_surface.at(12, 18));
        }
    }
    EXPECT_TRUE(Sound().calls.empty());
}

TEST_F(MagicObjTest, FarKeyAndFrameOffsetsCancelOrDrawNothing) {
    // Offsets near the int limits as a file may hold them: only their sum
    // places the frame.
    const struct {
        // The column is 10 + keyX - anchorX. The first two cases give 10 + 2 = 12 although both
        // offsets are huge. The third gives 2^32 + 9, far off the surface; cut to 32 bits it would
        // become 9 and wrongly show a pixel.
        int keyX, anchorX;
        bool drawn;  // at (12, 18)
    } cases[] = {{INT32_MAX - 5, INT32_MAX - 7, true}, {INT32_MIN + 2, INT32_MIN, true}, {INT32_MAX, INT32_MIN, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyX);
        const std::string name = "magic\\far" + std::to_string(n) + ".mgff";
        FakeFrame f;
        f.colour = 0x100;
        f.anchorX = c.anchorX;
        f.anchorY = 1;
        m_folder.Image(m_images, name, 10, f);
        magicdata::Project p;
        p.sources = {{name}};
        p.tracks[0].keys = {MagicKey(0, 0, -1, c.keyX, -2)};
        Project("Far" + std::to_string(n), p);
        // Id 1 is pointed at this case's project. Loading the index again has to replace the
        // earlier record, unlike a repeated id inside one file, where the first record stays.
        m_folder.Write("ResLib\\Magic.ini", magicdata::IndexRecord(1, "Far" + std::to_string(n), "Alt"));
        ASSERT_EQ(1, m_table.LoadIndexFile("Magic.ini"));
        ekMagicObj obj;
        ASSERT_EQ(1, obj.Initialize(1, &m_table));
        obj.SetPosition(10.0f, 21.0f);
        ASSERT_LT(0, obj.Play(0, ekMagicObj::kPlayTrack, 0));
        m_surface.fill(0);
        obj.AddElapsed(10);
        obj.DrawBack(0, 0, m_surface.get());
        obj.DrawFront(0, 0, m_surface.get());
        EXPECT_EQ(c.drawn ? ektest::Points({{12, 18}}) : ektest::Points(), m_surface.marked());
        ++n;
    }
}

TEST_F(MagicObjTest, LoopingTrackRestartsAndSoundsAgain) {
    Image("magic\\a.mgff", 20, 0x100);  // 1000 ms
    magicdata::Project p;
    p.sources = {{"magic\\a.mgff"}, {"magic\\w.wav"}};
    // Here the wave is the key's source, not its sound field, so the key itself lasts as long as
    // the wave.
    p.tracks[1].keys = {MagicKey(0, 0), MagicKey(100, 1)};
    Project("Main", p);
    ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
    // The wave key ends last: 100 + 1001 = 1101, against 1000 for the image key.
    ASSERT_EQ(1101, m_obj.Play(1, ekMagicObj::kPlayTrack, 1));
    At(50);
    EXPECT_TRUE(Sound().calls.empty());
    At(150);
    // The wave started by the step at 150 is still within its key at 900, yet it must not be
    // started a second time.
    At(900);
    EXPECT_EQ(Calls({"play .\\magic\\w.wav 0"}), Sound().calls);
    At(1102);  // past the end: back to 0, the wave stopped
    EXPECT_EQ(0u, m_obj.GetElapsed());
    EXPECT_EQ(Calls({"play .\\magic\\w.wav 0", "close 0"}), Sound().calls);
    // A key is due at exactly its start time, and the restart lets it sound anew.
    At(100);
    EXPECT_EQ(Calls({"play .\\magic\\w.wav 0", "close 0", "play .\\magic\\w.wav 0"}), Sound().calls);
}

TEST_F(MagicObjTest, AllTracksWithoutLoopStopOnTrackTwo) {
    Image("magic\\a.mgff", 16, 0x100);  // 800 ms
    magicdata::Project p;
    p.sources = {{"magic\\a.mgff"}};
    for (auto& t : p.tracks)
        t.keys = {MagicKey(0, 0)};
    // Makes track 2 differ in length from the others: its own end would be 5000 + 800 = 5800. The
    // last check can then tell a kept end time from a recomputed one.
    p.tracks[2].keys[0].start = 5000;
    Project("Main", p);
    ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
    ASSERT_EQ(800, m_obj.Play(0, ekMagicObj::kPlayAllTracks, 0));
    // 800 is still inside the track; the first time past it moves on to the next track and sets
    // the clock back to 0.
    At(800);
    EXPECT_EQ(0, m_obj.GetTrack());
    At(801);
    EXPECT_EQ(1, m_obj.GetTrack());
    EXPECT_EQ(0u, m_obj.GetElapsed());
    At(801);
    EXPECT_EQ(2, m_obj.GetTrack());
    // Track 2 is the last one and looping is off, so however far the clock runs there is no return
    // to track 0.
    At(100000);
    At(200000);
    EXPECT_EQ(2, m_obj.GetTrack());
    EXPECT_EQ(800u, m_obj.GetEndTime());  // not recomputed without looping
}

TEST_F(MagicObjTest, DividerSplitsTheLayers) {
    Image("magic\\front.mgff", 1, 0x0841);
    Image("magic\\back.mgff", 1, 0x0041);
    magicdata::Project p;
    p.sources = {{"magic\\front.mgff"}, {"magic\\back.mgff"}};
    // Additive keys show how often each layer draws them.
    p.tracks[0].keys = {MagicKey(0, 0, -1, 2, 2, 1), MagicFlagKey(1), MagicKey(0, 1, -1, 6, 6, 1)};
    p.tracks[1].keys = {MagicKey(0, 0, -1, 2, 2, 1), MagicKey(0, 1, -1, 6, 6, 1)};
    Project("Main", p);
    ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
    // Key 0, before the divider, belongs to the front layer and marks (1, 1); key 2, after it,
    // belongs to the back layer and marks (5, 5). The divider carries no image of its own.
    m_obj.Play(0, ekMagicObj::kPlayTrack, 0);
    m_obj.DrawBack(0, 0, m_surface.get());
    EXPECT_EQ(ektest::Points({{5, 5}}), m_surface.marked());
    m_obj.DrawFront(0, 0, m_surface.get());
    // The surface was not cleared between the two layers, so single colour values here show that
    // neither key was added twice.
    EXPECT_EQ(0x0841, m_surface.at(1, 1));
    EXPECT_EQ(0x0041, m_surface.at(5, 5));

    // Without a divider key 0 belongs to both layers.
    m_surface.fill(0);
    m_obj.Play(1, ekMagicObj::kPlayTrack, 0);
    // With no divider the divider index is 0. The back layer runs over the keys from that index
    // on, the front layer over those up to it, and key 0 falls into both.
    m_obj.DrawBack(0, 0, m_surface.get());
    EXPECT_EQ(0x0841, m_surface.at(1, 1));
    EXPECT_EQ(0x0041, m_surface.at(5, 5));
    m_obj.DrawFront(0, 0, m_surface.get());
    // Twice 0x0841 is 0x1082: the front layer added key 0 again and left key 1 alone.
    EXPECT_EQ(0x1082, m_surface.at(1, 1));
    EXPECT_EQ(0x0041, m_surface.at(5, 5));
}

TEST_F(MagicObjTest, KeySoundsAndDrawModes) {
    Image("magic\\a.mgff", 1, 0x00FF);
    magicdata::Project p;
    p.sources = {{"magic\\a.mgff"}, {"magic\\w.wav"}};
    // Both keys name source 1 as their sound. The hidden one would mark (1, 1) if it were drawn,
    // the other marks (4, 4).
    p.tracks[0].keys = {MagicKey(0, 0, 1, 2, 2, 2), MagicKey(0, 0, 1, 5, 5, 0)};
    Project("Main", p);
    ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
    m_obj.Play(0, ekMagicObj::kPlayTrack, 0);
    At(0);
    At(10);
    // Mode 2 draws nothing; each key's sound starts once.
    EXPECT_EQ(ektest::Points({{4, 4}}), m_surface.marked());
    EXPECT_EQ(Calls({"play .\\magic\\w.wav 0", "play .\\magic\\w.wav 0"}), Sound().calls);

    // A key whose sound is still on closes it before sounding again.
    mgTrack* track = m_table.GetTrackSet(m_obj.GetProjectIndex())->GetTrack(0);
    // The arguments are key, source and track. The channel is kept in the key data of the loaded
    // project, not in the object, which is why the track is passed in.
    m_obj.PlayKeySound(1, 1, track);
    // Key 1 holds channel 0, so its sound was started before that of key 0. Entries 0 and 1 of the
    // log are the two plays above.
    EXPECT_EQ("close 0", Sound().calls[2]);
    m_obj.StopKeySound(1, track);
    EXPECT_EQ(-1, track->GetKeyData(1)->channel);
    Sound().calls.clear();
    m_obj.PlayKeySound(1, 7, track);  // no such source
    // The track has two keys, so key 9 does not exist; the call is ignored without a sound.
    m_obj.PlayKeySound(9, 1, track);
    EXPECT_TRUE(Sound().calls.empty());
}

TEST_F(MagicObjTest, SingleKeyAndSingleSourcePlays) {
    Image("magic\\a.mgff", 4, 0x100);  // 200 ms
    magicdata::Project p;
    p.sources = {{"magic\\a.mgff"}, {"magic\\w.wav"}};
    p.tracks[1].keys = {MagicKey(0, 0, -1, 9, 9), MagicKey(300, 0, -1, 2, 2)};
    Project("Main", p);
    ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
    // Type 3 plays a key of track 1, here key 1, and returns the key's start time rather than its
    // end.
    EXPECT_EQ(300, m_obj.Play(1, 3, 0));
    EXPECT_EQ(500u, m_obj.GetEndTime());
    // (450 - 300) / 50 is frame 3, colour 0x103. Key 0 would mark (8, 8), so the single point
    // shows that it stays out.
    At(450);
    EXPECT_EQ(ektest::Points({{1, 1}}), m_surface.marked());
    EXPECT_EQ(0x103, m_surface.at(1, 1));
    // Without a divider key 0 stands for it and is not played alone.
    m_surface.fill(0);
    m_obj.Play(0, 3, 0);
    At(10);
    EXPECT_TRUE(m_surface.marked().empty());

    EXPECT_EQ(1001, m_obj.Play(1, ekMagicObj::kPlaySource, 1));
    At(10);
    At(1002);  // loops, but a single wave sounds once
    At(10);
    EXPECT_EQ(Calls({"play .\\magic\\w.wav 0"}), Sound().calls);
    // An image source shows at the object's position.
    m_surface.fill(0);
    m_obj.SetPosition(5, 5);
    // A source has no start time of its own, so its length is returned: 4 frames of 50 ms. At 100
    // ms frame 2 is shown, at 5 - 1 = 4 in both directions.
    EXPECT_EQ(200, m_obj.Play(0, ekMagicObj::kPlaySource, 0));
    At(100);
    EXPECT_EQ(ektest::Points({{4, 4}}), m_surface.marked());
    EXPECT_EQ(0x102, m_surface.at(4, 4));
    // There are three tracks; an index past them makes Play return 0.
    EXPECT_EQ(0, m_obj.Play(7, ekMagicObj::kPlayTrack, 0));
}

// Types 2, 3 and 4 play one key of track type - 2; looping restarts the
// key, whose sound then sounds again.
TEST_F(MagicObjTest, SingleKeyTypesPlayTheirOwnTrackAndLoop) {
    for (int t = 0; t < 3; ++t) Image("magic\\k" + std::to_string(t) + ".mgff", 4, uint16_t(0x1000 * (t + 1)));
    magicdata::Project p;
    p.sources = {{"magic\\k0.mgff"}, {"magic\\k1.mgff"}, {"magic\\k2.mgff"}, {"magic\\w.wav"}};
    // The divider occupies index 0, so the playable key is key 1. Its source differs per track,
    // which lets the colour tell which track was played.
    for (int t = 0; t < 3; ++t) p.tracks[size_t(t)].keys = {MagicFlagKey(1), MagicKey(100, t, 3, 4, 4)};
    Project("Main", p);
    ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
    for (int type : {2, 3, 4}) {
        SCOPED_TRACE(type);
        // Type 2 gives 0x1000, type 3 0x2000 and type 4 0x3000, matching tracks 0 to 2.
        const uint16_t colour = uint16_t(0x1000 * (type - 1));
        Sound().calls.clear();
        Sound().next = 0;
        ASSERT_EQ(100, m_obj.Play(1, type, 1));
        EXPECT_EQ(300u, m_obj.GetEndTime());  // start + 4 frames at 20 per second
        m_surface.fill(0);
        At(150);
        EXPECT_EQ(ektest::Points({{3, 3}}), m_surface.marked());
        // (150 - 100) / 50 is frame 1, one colour above the first.
        EXPECT_EQ(colour + 1, m_surface.at(3, 3));
        At(160);
        EXPECT_EQ(Calls({"play .\\magic\\w.wav 0"}), Sound().calls);
        m_surface.fill(0);
        // One past the end of 300 sets the clock to 0, which lies before the key's start of 100,
        // so nothing is drawn until the next step.
        At(301);
        EXPECT_EQ(0u, m_obj.GetElapsed());
        EXPECT_TRUE(m_surface.marked().empty());
        At(100);
        EXPECT_EQ(colour, m_surface.at(3, 3));
        EXPECT_EQ(Calls({"play .\\magic\\w.wav 0", "close 0", "play .\\magic\\w.wav 0"}), Sound().calls);
    }
}

// The table's own cache reads real MGFF files.
TEST_F(MagicObjTest, DefaultCachePlaysARealImage) {
    // Owns the sprites while frames holds plain pointers to them. It has to outlive the writing of
    // the file and the comparison below, which draws the same sprites.
    std::vector<ekSpritePtr> sprites;
    std::vector<mgff::Frame> frames;
    for (int i = 0; i < 10; ++i) {
        sprites.push_back(mgfftest::SmallSprite(uint16_t(0x0800 * (i + 1))));
        mgff::Frame f;
        f.anchorX = 1, f.anchorY = 1, f.sprite = sprites.back().get();
        frames.push_back(f);
    }
    m_folder.Write("magic\\real.mgff", mgfftest::Bytes(frames, mgff::Options{}));
    magicdata::Project p;
    p.sources = {{"magic\\real.mgff"}};
    p.tracks[0].keys = {MagicKey(200, 0, -1, 3, -2)};
    Project("Main", p);

    // Built without an image source, so Init sets up the cache and also reads the index that the
    // fixture wrote.
    ekMagicSource table;
    ASSERT_EQ(1, table.Init());
    ASSERT_NE(nullptr, dynamic_cast<ekMGFFImageSource*>(table.GetImageCache()));
    ekMagicObj obj;
    ASSERT_EQ(1, obj.Initialize(1, &table));
    obj.SetPosition(10, 20);
    ASSERT_EQ(700, obj.Play(0, ekMagicObj::kPlayTrack, 0));
    // The same times as with the fake images: frame (ms - 200) / 50, held at 9 when the track
    // ends.
    for (auto [ms, frame] : {std::pair{200u, 0}, {649u, 8}, {650u, 9}, {700u, 9}}) {
        SCOPED_TRACE(ms);
        obj.AddElapsed(ms - obj.GetElapsed());
        ektest::Surface16 got(32, 32), want(32, 32);
        obj.DrawBack(0, 0, got.get());
        obj.DrawFront(0, 0, got.get());
        // At (10 + 3 - 1, 20 - 2 - 1), as the sprite itself draws there;
        // without a divider key 0 is in both layers, so twice.
        for (int layer = 0; layer < 2; ++layer) ekDrawSprite(12, 17, sprites[size_t(frame)].get(), want.get(), 255);
        // Two empty surfaces would compare equal, so the expected drawing must have marked
        // something first.
        EXPECT_FALSE(want.marked().empty());
        EXPECT_EQ(want.marked(), got.marked());
        for (auto [x, y] : want.marked()) EXPECT_EQ(want.at(x, y), got.at(x, y)) << x << "," << y;
    }
}

TEST_F(MagicObjTest, ObjectsShareProjectsAndReturnTheirReferences) {
    magicdata::Project p;
    Project("Main", p);
    Project("Alt", p);
    // The registry may hold references too, so later counts are compared with this starting value.
    int soundRefs = Sound().GetRefCount();
    {
        ekMagicObj other;
        ASSERT_EQ(1, m_obj.Initialize(1, &m_table));
        ASSERT_EQ(1, other.Initialize(1, &m_table));
        EXPECT_EQ(m_obj.GetProjectIndex(), other.GetProjectIndex());
        EXPECT_EQ(2, m_table.GetEntry(0)->references);
        // Each initialised object holds one reference to the sound interface and one to its
        // project; leaving the scope gives back both of those held by other.
        EXPECT_EQ(soundRefs + 2, Sound().GetRefCount());
        EXPECT_EQ(0, other.GetState());
        other.SetState(4);
        EXPECT_EQ(4, other.GetState());
    }
    EXPECT_EQ(1, m_table.GetEntry(0)->references);
    EXPECT_EQ(soundRefs + 1, Sound().GetRefCount());

    EXPECT_EQ(1, m_obj.SetProjectValue(42));
    // The value is written into the shared track set, so it is seen by whoever uses the same
    // project.
    EXPECT_EQ(42, m_table.GetTrackSet(0)->projectValue);
    EXPECT_EQ(1, m_obj.SelectVariant(1));
    EXPECT_EQ(1, m_obj.GetVariant());
    // Main's released entry is taken over by Alt.
    EXPECT_EQ(0, m_obj.GetProjectIndex());
    EXPECT_STREQ("ALT", m_table.GetEntry(0)->name);
    EXPECT_EQ(1, m_table.GetEntry(0)->references);
    // There are two names per id, 0 and 1. Asking for a third fails after the old project has been
    // given up, which leaves the object without one.
    EXPECT_EQ(0, m_obj.SelectVariant(2));
    EXPECT_EQ(-1, m_obj.GetProjectIndex());
    EXPECT_EQ(0, m_obj.SetProjectValue(1));
    m_obj.DrawBack(0, 0, m_surface.get());  // no project: nothing

    ekMagicObj missing;
    EXPECT_EQ(0, missing.Initialize(99, &m_table));
    EXPECT_TRUE(m_report.has("ekMagicObj::Initialize() failed,Can't load magic resource (magic image id = 99)!"));
    // A failed Initialize leaves state 3 and keeps no reference to the sound interface.
    EXPECT_EQ(3, missing.GetState());
    EXPECT_EQ(soundRefs + 1, Sound().GetRefCount());
}

TEST_F(MagicObjTest, MoveStepHeadsForTheTarget) {
    m_obj.SetPosition(0, 0);
    m_obj.SetTarget(100, 0);
    m_obj.SetSpeed(200);
    m_obj.MoveStep(250);
    // 200 units per second for 250 ms is 50 units.
    EXPECT_FLOAT_EQ(50, m_obj.GetX());
    m_obj.MoveStep(250);
    m_obj.MoveStep(1);
    // The second step arrives at 100 exactly; the extra millisecond must not carry the object past
    // the target.
    EXPECT_FLOAT_EQ(100, m_obj.GetX());
}

}  // namespace
