/*
 * Tests the table that turns a numeric id and a variant into a loaded project. The index file
 * gives two names per id; Acquire looks a name up and loads that project, or adds a reference if
 * it is loaded already. An entry whose last reference is gone keeps its data, so it can be found
 * again by name, until CheckRelease unloads it or another project takes its place. The closing
 * test needs a program in which no sound interface is registered.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/magic/ekMagicObj.h"
#include "engine/magic/ekMagicTable.h"
#include "tests/engine/MagicFixture.h"
#include "tests/support/ReportCapture.h"

namespace {

class MagicTableTest : public ::testing::Test {
protected:
    // The table takes over the image source; the plain pointer is kept to look at load counts and
    // open handles.
    MagicTableTest() : m_images(new FakeImages), m_table(std::unique_ptr<ekImageSource>(m_images)) {
        m_folder.Image(m_images, "magic\\img.mgff", 4);
        m_table.SetMaximum(100);
    }
    // Not called by the constructor, so a test starts without an index file, which the Init test
    // relies on.
    void Index(const std::string& text) { m_folder.Write("ResLib\\Magic.ini", text); }
    // A project of one image key.
    void Project(const std::string& name) {
        magicdata::Project p;
        p.sources = {{"magic\\img.mgff"}};
        p.tracks[0].keys = {MagicKey(0, 0)};
        m_folder.Project(name, p);
    }
    // Deletes the project file, so that a later successful load can only come from memory.
    void Remove(const std::string& name) { std::remove(m_folder.m_dir.file("magic/" + name + ".ekm").c_str()); }

    MagicFolder m_folder;
    FakeImages* m_images;
    ekMagicSource m_table;
    ektest::ReportCapture m_report;
};

TEST_F(MagicTableTest, IndexRecordsMapIdsToTwoNames) {
    // Covers a comment, a name that is too long, a record broken over two lines, a repeated id, an
    // empty record and one without its closing ";".
    Index("/* magic index */\n"
          "1001,FireBallOfTheNorth,Ice;\n"
          "7,\nWind,Rain;  // a record over two lines\n"
          "1001,Other,Other;\n"
          ";\n"
          "8,Half,Done");
    ASSERT_EQ(1, m_table.LoadIndexFile("Magic.ini"));
    const auto& index = m_table.GetIndex();
    // Ids 1001 and 7. For the repeated 1001 the first record is kept.
    ASSERT_EQ(2u, index.size());
    EXPECT_STREQ("FireBallOfTheNo", index.at(1001).names[0]);  // 15 characters
    EXPECT_STREQ("Ice", index.at(1001).names[1]);
    EXPECT_STREQ("Wind", index.at(7).names[0]);
    EXPECT_STREQ("Rain", index.at(7).names[1]);
    EXPECT_EQ(0u, index.count(8));  // no closing ";"

    Project("Ice");
    // Variant 1 selects the second name, so Ice is loaded, and the project file of the first name
    // is not needed.
    int i = m_table.Acquire(1001, 1);
    ASSERT_EQ(0, i);
    EXPECT_STREQ("ICE", m_table.GetEntry(0)->name);
    EXPECT_EQ(1, m_table.GetLoadedCount());
    ASSERT_NE(nullptr, m_table.GetTrackSet(i));
    EXPECT_EQ(1, m_table.GetTrackSet(i)->GetTrack(0)->GetKeyCount());
    ASSERT_NE(nullptr, m_table.GetSourceList(i));
    EXPECT_EQ(1, m_table.GetSourceList(i)->GetCount());

    m_report.clear();
    // Variants other than 0 and 1 and unknown ids are refused without a report.
    EXPECT_EQ(-1, m_table.Acquire(1001, 2));
    EXPECT_EQ(-1, m_table.Acquire(1001, -1));
    EXPECT_EQ(-1, m_table.Acquire(55, 0));
    EXPECT_TRUE(m_report.lines().empty());
}

TEST_F(MagicTableTest, IndexSyntaxErrorsFailTheLoad) {
    // Positions count from 0. In the first text the comma after the third field is at 12; in the
    // second, the comma that closes the empty name is at 9, and records count from 0 too, so
    // record 1 is the second.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1,a,b;\n2,a,b,c;", "ekMagicSource::LoadIndexFile(ResLib\\Magic.ini): Too much data in one record! File "
                             "Position = 12."},
        {"1,a,b;\n2,,b;", "ekMagicSource::LoadIndexFile(ResLib\\Magic.ini): error data in record 1! File Position = "
                          "9."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Index(c.text);
        m_report.clear();
        // The first record is valid in both texts, but an error later in the file still fails the
        // whole load.
        EXPECT_EQ(0, m_table.LoadIndexFile("Magic.ini"));
        EXPECT_TRUE(m_report.has(c.message)) << (m_report.lines().empty() ? "" : m_report.lines().back());
    }
    EXPECT_EQ(0, m_table.LoadIndexFile("None.ini"));
    EXPECT_TRUE(m_report.has("ekMagicSource::LoadIndexFile(ResLib\\None.ini): Can't load this file!"));
    EXPECT_EQ(0, m_table.LoadIndexFile(""));
}

TEST_F(MagicTableTest, ProjectsAreSharedAndKeptUntilCheckRelease) {
    Project("Fire");
    int a = m_table.LoadProject("Fire");
    // Names are compared without regard to case, so this is the same entry.
    int b = m_table.LoadProject("FIRE");
    ASSERT_EQ(0, a);
    ASSERT_EQ(a, b);
    EXPECT_EQ(2, m_table.GetEntry(a)->references);
    EXPECT_EQ(1, m_table.GetLoadedCount());
    // The second request did not open the image again.
    EXPECT_EQ(1, m_images->loads);

    m_table.ReleaseProject(a);
    // One reference is left, so the project is still available.
    EXPECT_NE(nullptr, m_table.GetTrackSet(a));
    m_table.ReleaseProject(a);
    EXPECT_EQ(0, m_table.GetEntry(a)->references);
    EXPECT_EQ(0, m_table.GetEntry(a)->inUse);
    EXPECT_EQ(0, m_table.GetLoadedCount());
    // Without references the entry cannot be reached by index, although its data is still there.
    EXPECT_EQ(nullptr, m_table.GetTrackSet(a));
    // Indices outside the table are ignored.
    m_table.ReleaseProject(-1);
    m_table.ReleaseProject(5);

    // Found again by name without reading the file.
    Remove("Fire");
    EXPECT_EQ(a, m_table.LoadProject("fire"));
    EXPECT_EQ(1, m_table.GetEntry(a)->references);
    EXPECT_EQ(1, m_images->loads);
    // CheckRelease unloads projects without references, so this one has to be given back first.
    m_table.ReleaseProject(a);

    m_table.CheckRelease();
    EXPECT_TRUE(m_report.has("ekMagicSource::CheckRelease(): Memory unloaded!"));
    EXPECT_EQ(nullptr, m_table.GetEntry(a)->sources);
    EXPECT_TRUE(m_images->handles.empty());
    // With the data unloaded the file is needed again, and it was removed above.
    EXPECT_EQ(-1, m_table.LoadProject("Fire"));  // read again, and gone
    EXPECT_EQ(0, m_table.GetEntry(a)->references);
    EXPECT_EQ(0, m_table.GetEntry(a)->inUse);
}

TEST_F(MagicTableTest, FullTableRefusesUntilAnEntryIsReleased) {
    // 101 projects, one more than the table holds.
    for (int i = 0; i <= 100; ++i)
        Project("P" + std::to_string(i));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(i, m_table.LoadProject(("P" + std::to_string(i)).c_str()));
    EXPECT_EQ(-1, m_table.LoadProject("P100"));
    EXPECT_TRUE(m_report.has("ekMagicSource:Too much game magic: Max magic COUNT is 100."));
    m_table.ReleaseProject(42);
    // The released entry is reused, so the new project gets its index.
    EXPECT_EQ(42, m_table.LoadProject("P100"));
    EXPECT_STREQ("P100", m_table.GetEntry(42)->name);
    // P42 went with its entry.
    EXPECT_EQ(-1, m_table.FindProject("P42"));
}

TEST_F(MagicTableTest, FailedLoadLeavesTheEntryFreeAndForgetsItsOldProject) {
    Project("A");
    ASSERT_EQ(0, m_table.LoadProject("A"));
    m_table.ReleaseProject(0);
    // Entry 0 is free but still holds A. The new load takes it over before it is known to fail, so
    // A's data is lost with it.
    EXPECT_EQ(-1, m_table.LoadProject("Missing"));
    EXPECT_TRUE(m_report.has("mgProject::LoadFromFile(magic\\Missing.ekm) failed: Invalid file or crashed!"));
    EXPECT_EQ(0, m_table.GetEntry(0)->references);
    EXPECT_EQ(0, m_table.GetEntry(0)->inUse);
    // The entry's data was replaced: "A" is read again, not found empty.
    EXPECT_EQ(-1, m_table.FindProject("A"));
    ASSERT_EQ(0, m_table.LoadProject("A"));
    // One source, not two: the reload starts from an empty list.
    EXPECT_EQ(1, m_table.GetSourceList(0)->GetCount());
}

TEST_F(MagicTableTest, ProjectNamesMustStayInTheMagicFolder) {
    // The file exists beside the magic folder, so a refusal has to come from the name and not from
    // a missing file.
    m_folder.Write("secret.ekm", "x");
    // The last name enters a folder and then climbs two levels, which ends outside just like the
    // first.
    for (const char* name : {"..\\secret", "/tmp/x", "a\\..\\..\\secret"}) {
        SCOPED_TRACE(name);
        m_report.clear();
        EXPECT_EQ(-1, m_table.LoadProject(name));
        EXPECT_TRUE(m_report.has("invalid project name"));
    }
    EXPECT_EQ(0, m_table.GetEntryCount());
}

TEST_F(MagicTableTest, InitAndFree) {
    // No index file exists yet. The failure also puts the maximum of 100 set by the fixture back
    // to 0.
    EXPECT_EQ(0, m_table.Init());
    EXPECT_TRUE(m_report.has("ekMagicSource::Init() failed: Not enough memory!"));
    EXPECT_EQ(0, m_table.GetMaximum());
    Index("3,A,B;");
    ASSERT_EQ(1, m_table.Init());
    EXPECT_EQ(100, m_table.GetMaximum());
    // 0x3E8 is 1000, shifted up by 20 bits: 1000 * 1048576 bytes.
    EXPECT_EQ(0x3E800000u, m_images->budget);
    EXPECT_EQ(1000, m_images->handleCount);
    Project("A");
    // Left unreleased on purpose; Free reports it, but still empties the table and resets the
    // cache once more.
    ASSERT_EQ(0, m_table.Acquire(3, 0));
    m_report.clear();
    int resets = m_images->resets;
    m_table.Free();
    EXPECT_TRUE(m_report.has("ekMagicSource::Free(): Not release sources before Free!"));
    EXPECT_EQ(resets + 1, m_images->resets);
    EXPECT_EQ(0, m_table.GetEntryCount());
    EXPECT_TRUE(m_table.GetIndex().empty());
}

// No "I3DAudio" is published in this program.
TEST_F(MagicTableTest, ObjectNeedsTheSoundInterface) {
    Index("3,A,B;");
    ASSERT_EQ(1, m_table.LoadIndexFile("Magic.ini"));
    Project("A");
    ekMagicObj obj;
    // The interface is looked up before the project is acquired, so a failure here leaves nothing
    // to give back.
    EXPECT_EQ(0, obj.Initialize(3, &m_table));
    EXPECT_TRUE(m_report.has("ekMagicObj::Initialize() failed,I3DAudio interface not ready (magic image id = 3)!"));
    EXPECT_EQ(3, obj.GetState());
    EXPECT_EQ(0, m_table.GetEntryCount());  // nothing acquired
    // A null table is refused, and Play on an object that was not initialised returns 0.
    EXPECT_EQ(0, obj.Initialize(3, nullptr));
    EXPECT_EQ(0, obj.Play(0, 5, 0));
}

}  // namespace
