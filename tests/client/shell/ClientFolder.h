// The client folder the program starts from, for the tests that run it:
// the program and its plug-ins, and the sample folder's "Game.Data" and
// "UI.Data", with a "config.ini" of its own inside "Game.Data" only (the
// start-up copies it out).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"
#include "tests/support/TempDir.h"
#include "tools/samplefolder/SampleFolder.h"

namespace clientfolder {

inline const std::vector<std::string>& Plugins() {
    static const std::vector<std::string> names = {"screenix", "cinevox", "keystrel",
                                                   "pixelane", "glyphora", "sonarix"};
    return names;
}

inline std::string Config() {
    return "videodriver = screenix.dll\r\naudiodriver = cinevox.dll\r\ninputdriver = keystrel.dll\r\n"
           "[screen]\r\nwidth = 800\r\nheight = 600\r\nfullscreen = 0\r\n"
           "[debug]\r\ndebuglevel = 0\r\n";
}

struct Options {
    std::vector<std::string> leaveOut;  // plug-ins not copied
};

// The program, from the test program's folder, into folder.
inline void CopyProgram(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(ektest::programFolder()) / "Tarnwick", fs::path(folder) / "Tarnwick");
}

// Builds the client folder (an existing folder); the program and the
// plug-ins come from the test program's folder.
inline void Build(const std::string& folder, const Options& options = {}) {
    namespace fs = std::filesystem;
    const fs::path from = ektest::programFolder();
    CopyProgram(folder);
    for (const std::string& name : Plugins()) {
        bool skip = false;
        for (const std::string& left : options.leaveOut)
            skip = skip || left == name;
        if (!skip)
            fs::copy_file(from / (name + ".so"), fs::path(folder) / (name + ".so"));
    }
    std::vector<ekArchiveItem> game = samplefolder::GameDataFiles();
    for (ekArchiveItem& item : game)
        if (item.name == "config.ini")
            item.bytes = Config();
    ASSERT_EQ(1, ekWriteArchive((folder + "/Game.Data").c_str(), game));
    ASSERT_EQ(1, ekWriteArchive((folder + "/UI.Data").c_str(), samplefolder::UiDataFiles()));
}

}  // namespace clientfolder
