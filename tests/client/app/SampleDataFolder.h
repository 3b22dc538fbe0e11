// The sample data folder, written into a run fixture's folder and its two
// archives opened for the whole test.
#pragma once

#include <gtest/gtest.h>

#include "base/ekArchive.h"
#include "base/ekArchiveFiles.h"
#include "tests/support/TempDir.h"
#include "tools/samplefolder/SampleFolder.h"

namespace gstest {

inline void UseSampleData(const ektest::TempDir& dir, ekArchive& archives) {
    ASSERT_TRUE(samplefolder::WriteDataFolder(dir.path()));
    dir.write("ResLib/gamestring.txt", samplefolder::GameStringFile());
    ASSERT_TRUE(archives.OpenArchive("UI.Data"));
    ASSERT_TRUE(archives.OpenArchive("Game.Data"));
    ekSetArchiveManager(&archives);
}

}  // namespace gstest
