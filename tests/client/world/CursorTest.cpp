/*
 * Checks what a cursor pick keeps or destroys when it is reset or cleared, and how the game's
 * cursor shapes load. The fixture writes sample files into a temporary folder before each test;
 * InitGameCursor then fills an ekCursor tied to a fake window.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/world/CursorPickState.h"
#include "client/world/GameCursor.h"
#include "engine/image/ekCursor.h"
#include "tests/support/TempDir.h"
#include "tests/support/window/FakeWindow.h"
#include "tools/samplefolder/SampleFolder.h"

namespace {

// Counts destructions in the caller's variable, which must outlive the object.
struct Deleted : CursorPickObject {
    explicit Deleted(int* count) : m_pCount(count) {}
    ~Deleted() override { ++*m_pCount; }
    int* m_pCount;
};

TEST(CursorPickStateTest, SetNeedsASourceAndResetDestroysOwnedObjects) {
    CursorPickState pick;
    pick.m_nMode = CursorPickState::kModeApply;
    const SPickSource source = {3, 4, 5};
    pick.Set(7, 2, 1, &source);
    // Without a source the whole call is ignored, so kind 7 and its count stay.
    pick.Set(9, 9, 9, nullptr);
    EXPECT_EQ(7, pick.m_nKind);
    EXPECT_EQ(2, pick.m_nCount);
    EXPECT_EQ(4, pick.m_Source.slot);

    int deleted = 0;
    pick.SetOwnedObjects(new Deleted(&deleted), new Deleted(&deleted));
    pick.SetDragImage({{1, 2, 3, 4, 5}}, new Deleted(&deleted));
    pick.m_nExtra = 6;
    // Reset destroys the two owned objects but keeps the mode, the extra value and the drag
    // object; only Clear drops those too.
    pick.Reset();
    EXPECT_EQ(2, deleted);
    EXPECT_EQ(1, pick.m_nMode);
    EXPECT_EQ(0, pick.m_nKind);
    EXPECT_EQ(6, pick.m_nExtra);
    EXPECT_NE(nullptr, pick.GetDragObject());
    pick.Clear();
    EXPECT_EQ(3, deleted);
    EXPECT_EQ(0, pick.m_nMode);
    EXPECT_EQ(0, pick.m_nExtra);
    EXPECT_EQ(0, pick.m_DragImage.values[0]);
}

class GameCursorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(samplefolder::WriteLooseFiles(dir.path())); }
    // The cursor is given up through Release, not deleted.
    void TearDown() override { cursor->Release(); }

    ektest::TempDir dir{true};
    platform::FakeWindow window;
    ekCursor* cursor = new ekCursor();
};

TEST_F(GameCursorTest, EveryShapeLoadsAndTheNormalOneShows) {
    ASSERT_EQ(1, InitGameCursor(cursor, &window));
    EXPECT_EQ(kCursorNormal, cursor->GetCurrentId());
    for (int id : {4097, 8195, 4110, 40960, 45060, 40982}) EXPECT_EQ(1, cursor->Select(id)) << id;
    EXPECT_EQ(0, InitGameCursor(cursor, nullptr));
}

TEST_F(GameCursorTest, MissingShapeLeavesTheCursorReleased) {
    // One missing file fails the whole set, and the images already loaded are given back.
    std::filesystem::remove(dir.file("UIGame/Cursor/DynamicEyes.mgff"));
    EXPECT_EQ(0, InitGameCursor(cursor, &window));
    EXPECT_EQ(-1, cursor->GetCurrentId());
    EXPECT_EQ(0, cursor->Select(kCursorNormal));
    EXPECT_EQ(0, cursor->GetImages().GetUsedCount());
}

}  // namespace
