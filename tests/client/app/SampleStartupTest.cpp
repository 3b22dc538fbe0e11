// The game's start-up over the real engine and plug-ins on the sample
// folder: the resources object loads everything and the login comes up.
#include <gtest/gtest.h>

#include "base/ekArchive.h"
#include "base/ekFile.h"
#include "client/app/clGameRes.h"
#include "client/world/GameCursor.h"
#include "client/app/GameStepParts.h"
#include "tests/client/app/GameStepFixture.h"
#include "tools/samplefolder/SampleFolder.h"

namespace {

class SampleStartup : public gstest::GameStepFixture {
protected:
    // The global manager points at the member archives, which is destroyed after TearDown, so the
    // pointer is cleared here. The base goes first and still runs with the archives set.
    void TearDown() override {
        GameStepFixture::TearDown();
        ekSetArchiveManager(nullptr);
    }

    ekArchive archives;
};

TEST_F(SampleStartup, ResourcesLoadAndTheLoginComesUp) {
    ASSERT_TRUE(samplefolder::WriteDataFolder(dir.path()));
    ASSERT_TRUE(archives.OpenArchive("UI.Data"));
    ASSERT_TRUE(archives.OpenArchive("Game.Data"));
    ekSetArchiveManager(&archives);

    GameStepParts parts = MakeGameStepParts();
    // Taken before parts is moved away. Moving the owning pointer leaves the object in place, so
    // the checks after Init can still read through res.
    auto* res = dynamic_cast<clGameRes*>(parts.resources.get());
    ASSERT_NE(nullptr, res);
    step = std::make_unique<GameStep>(std::move(parts));

    // A failure prints the last report line; the empty check is needed because back() on an empty
    // container is undefined.
    ASSERT_EQ(1, step->Init(taskMgr)) << (report.lines().empty() ? "" : report.lines().back());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_GT(res->m_IDParseTool.TableSize(1), 0u);
    EXPECT_EQ(kCursorNormal, res->m_pCursor->GetCurrentId());
    EXPECT_NE(-1, res->m_GameImage.m_nWhite12[0]);
    EXPECT_NE(-1, res->m_GameImage.m_nRed10[9]);
    EXPECT_FALSE(report.has("InitAllResource() failed"));

    // The login step is checked after one update, not straight after Init.
    logic->Update(0);
    EXPECT_EQ(kStepLogin, step->GetCurrentStep());
}

}  // namespace
