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
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"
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

// An image of frames solid frames of w x h, all of one colour.
inline std::string Picture(int w, int h, uint16_t colour, int frames = 1) {
    std::vector<ekSpritePtr> sprites;
    std::vector<mgff::Frame> records;
    for (int i = 0; i < frames; ++i) {
        sprites.push_back(uitest::SolidSprite(w, h, colour));
        records.push_back({0, 0, 0, 0, 0, sprites.back().get()});
    }
    std::string bytes;
    EXPECT_TRUE(mgff::BuildMgff(records, {}, &bytes));
    return bytes;
}

// The images the start-up opens: splash, tips, message boxes, loading
// pictures of an 800-pixel screen and the screen effects' flash ball.
inline std::vector<ekArchiveItem> StartupImages() {
    const char* box = "UIGame\\UIMessageBox\\";
    std::vector<ekArchiveItem> items = {
        {"UIGame\\UILogin\\Logoscreen\\背景800.mgff", Picture(800, 600, 0x001F)},
        {"UIGame\\UILogin\\Logoscreen\\bulletin.mgff", Picture(200, 100, 0xFFE0)},
        {"UIGame\\AssembleDlgBK.mgff", Picture(16, 16, 0x8410, 9)},
        {"UIGame\\LoadMap\\Lload0001.mgff", Picture(8, 8, 0x07E0)},
        {"UIGame\\LoadMap\\Lload0002.mgff", Picture(8, 8, 0x07E0)},
        {"UIGame\\UIScreenMagic\\FlashBall\\FlashBall1.mgff", Picture(8, 8, 0xF800)},
    };
    for (const char* name : {"selectcell0", "selectcell1", "selectcell2", "noselectcell0", "noselectcell1",
                             "noselectcell2"})
        items.push_back({std::string(box) + name + ".mgff", Picture(242, 16, 0x4208)});
    for (const char* name : {"oknormal", "okdown", "cancelnormal", "canceldown"})
        items.push_back({std::string(box) + name + ".mgff", Picture(42, 18, 0xC618)});
    return items;
}

struct Options {
    std::vector<std::string> leaveOut;  // plug-ins not copied
};

// The program, from the test program's folder, into folder.
inline void CopyProgram(const std::string& folder) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(samplefolder::PlaceFile(fs::path(ektest::programFolder()) / "Tarnwick", fs::path(folder) / "Tarnwick"));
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
        if (!skip) {
            ASSERT_TRUE(samplefolder::PlaceFile(from / (name + ".so"), fs::path(folder) / (name + ".so")));
        }
    }
    std::vector<ekArchiveItem> game = samplefolder::GameDataFiles();
    for (ekArchiveItem& item : game)
        if (item.name == "config.ini")
            item.bytes = Config();
    ASSERT_EQ(1, ekWriteArchive((folder + "/Game.Data").c_str(), game));
    ASSERT_EQ(1, ekWriteArchive((folder + "/UI.Data").c_str(), samplefolder::UiDataFiles()));
}

}  // namespace clientfolder
