// The developer console over the headless window manager (with the real
// font), with recording doubles of what its commands reach: the requests
// sent, the main scene's world, the folder launcher; and helpers that type
// on it as the map scene hands it key events.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "client/shell/core/GameConsole.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IConsoleWorld.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/net/CKelGameClient.h"
#include "platform/Launcher.h"
#include "tests/support/ui/UiFixture.h"

namespace consoletest {

// A key as the scenes hand it over: (code, flags, class 1, param).
constexpr uint32_t kRepeat = 0xFF530000;
// Goes in the flags argument and is never mixed into the code; Type passes it for characters found
// only in a shifted row.
constexpr int kShift = 0x100;

// Notes its calls as text in one list, so a test can compare both the order and the arguments of
// what a command did. GetMapInfo and ToggleMinimapPlayers leave no note; tests see them by what
// they return.
class RecordingWorld final : public IConsoleWorld {
public:
    MapInfo GetMapInfo() override { return MapInfo{0x1F, 6400, 4800, 320, 240, 2, 1, 800, 600}; }
    void ToggleBarrierOverlay() override { calls.push_back("barrier"); }
    void ToggleRegionFrames() override { calls.push_back("regions"); }
    void SetDayPhase(int phase) override { calls.push_back("phase " + std::to_string(phase)); }
    void AddBulletin(const char* text) override { calls.push_back(std::string("bulletin ") + text); }
    void ClearBulletin() override { calls.push_back("clear bulletin"); }
    void SetLabelFlags(uint32_t flags) override { calls.push_back("labels " + std::to_string(flags)); }
    void ToggleForcedPathSearch() override { calls.push_back("path search"); }
    void WalkTo(int x, int y) override { calls.push_back("walk " + std::to_string(x) + "," + std::to_string(y)); }
    void SetViewTarget(uint64_t id) override { calls.push_back("target " + std::to_string(id)); }
    void RequestViewEquipment() override { calls.push_back("view"); }
    // The name is noted before it is compared, so a failed search shows up in calls too. The match
    // is exact and case-sensitive: "hero" gives 20000, while "Hero" returns false and leaves *id
    // as it was.
    bool FindPlayer(const char* name, uint64_t* id) override {
        calls.push_back(std::string("find ") + name);
        if (std::strcmp(name, "hero") != 0)
            return false;
        *id = 20000;
        return true;
    }
    // Noted even when levelUpWorks is false, so a test of the failure can still see that the
    // effect was asked for.
    bool PlayLevelUpEffect() override {
        calls.push_back("level up");
        return levelUpWorks;
    }
    void SetLook(int model) override { calls.push_back("look " + std::to_string(model)); }
    void RestoreLook() override { calls.push_back("own look"); }
    // Returns the state after the switch: true on the first call, false on the second.
    bool ToggleMinimapPlayers() override { return minimapPlayers = !minimapPlayers; }

    std::vector<std::string> calls;
    bool levelUpWorks = true;
    bool minimapPlayers = false;
};

// Opening a folder is the one request that succeeds and is kept; programs and addresses are
// refused without a note.
class RecordingLauncher final : public platform::Launcher {
public:
    long startProgram(const std::string&, const std::vector<std::string>&, const std::string&) override {
        return -1;
    }
    bool openAddress(const std::string&) override { return false; }
    bool openFolder(const std::string& folder) override {
        folders.push_back(folder);
        return true;
    }
    std::vector<std::string> folders;
};

// The resources object is only looked for, never used.
class NoResources final : public IGameResources {
public:
    int InitAllResource() override { return 1; }
    int LoadGameImages(wsWndMgr*) override { return 1; }
    void ReleaseGameImages() override {}
    void CheckRelease() override {}
    void ResetPlayers() override {}
    void CreatePlayerBuffs() override {}
    void FreePlayerBuffs() override {}
    void Release() override {}
    ekCursor* GetCursor() override { return nullptr; }
};

struct SentRecord {
    uint16_t type;
    std::vector<unsigned char> bytes;
};

// Commands can be given in two ways: Enter sends a line key by key through OnKey, and Run hands it
// straight to ExecuteCommand. SetUp does not publish the game pointers or a world, so a test that
// needs them calls WithGame first.
class ConsoleFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_EQ(1, console.Create(800, 200, 0, 0));
        console.SetWindows(&mgr());
        console.SetLauncher(&launcher);
        // The bytes are copied, so sent stays valid whatever becomes of the caller's buffer.
        // Returning 1 reports each send as done.
        console.SetSender([this](uint16_t type, unsigned char* record, int length) {
            sent.push_back({type, std::vector<unsigned char>(record, record + length)});
            return 1;
        });
    }
    // The console closes while the window manager still exists. The two globals outlive the
    // fixture, so without the reset the next test would find pointers to destroyed members.
    void TearDown() override {
        console.Close();
        g_pGameRes = nullptr;
        g_pGameClient = nullptr;
        UiFixture::TearDown();
    }

    // The game and the main scene's world are there.
    void WithGame(bool world = true) {
        g_pGameRes = &resources;
        g_pGameClient = &client;
        // The parameter hides the member, hence this->world. WithGame(false) gives a game without
        // a world.
        console.SetWorld(world ? &this->world : nullptr);
    }

    // The scan code fills the low bits of the code and is repeated as the parameter: 0x1C becomes
    // 0xFF53001C with parameter 0x1C.
    int Repeat(int scanCode, int flags = 0) { return console.OnKey(kRepeat | uint32_t(scanCode), flags, 1, scanCode); }

    // Types the text on the US layout, as repeated key presses.
    void Type(const std::string& text) {
        // Shift is no key press of its own: "A" is a single Repeat(0x1E, 0x100).
        for (char c : text) {
            int scan = 0;
            bool shift = false;
            ASSERT_TRUE(ScanCodeOf(c, &scan, &shift)) << c;
            ASSERT_EQ(1, Repeat(scan, shift ? kShift : 0)) << c;
        }
    }
    void Enter(const std::string& line) {
        Type(line);
        ASSERT_EQ(1, Repeat(0x1C));
    }

    static bool ScanCodeOf(char c, int* scan, bool* shift) {
        // Each row is a run of consecutive scan codes, so first plus the position gives the key:
        // "b" is at position 4 of the 0x2C row, hence 0x30. Both strings of a row must have the
        // same length, as the loop tests only plain for its end.
        static const struct {
            int first;
            const char* plain;
            const char* shifted;
        } rows[] = {{0x02, "1234567890-=", "!@#$%^&*()_+"}, {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
                    {0x1E, "asdfghjkl;'", "ASDFGHJKL:\""},  {0x2B, "\\", "|"},
                    {0x2C, "zxcvbnm,./", "ZXCVBNM<>?"},     {0x39, " ", " "}};
        // A space stands in both strings of its row and counts as plain, so it is typed without
        // shift.
        for (const auto& row : rows)
            for (int i = 0; row.plain[i]; ++i)
                if (row.plain[i] == c || row.shifted[i] == c) {
                    *scan = row.first + i;
                    *shift = row.plain[i] != c;
                    return true;
                }
        // Reached for characters without a table entry, such as a backtick or a tab; the outputs
        // stay untouched and Type fails the test.
        return false;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const ConsoleLine& l : console.GetLines())
            out.push_back(l.text);
        return out;
    }
    // An empty log gives an empty string, since back() needs at least one line.
    std::string Last() const { return console.GetLines().empty() ? "" : console.GetLines().back().text; }
    // Compares whole lines; part of a line does not count.
    bool Printed(const std::string& text) const {
        for (const ConsoleLine& l : console.GetLines())
            if (l.text == text)
                return true;
        return false;
    }
    // The lines a command printed after its echo.
    std::vector<std::string> Run(const std::string& line) {
        // Marks where the new lines start, which holds only while the command leaves the earlier
        // lines in place.
        const size_t before = console.GetLines().size();
        console.ExecuteCommand(line.c_str());
        std::vector<std::string> out;
        const std::vector<ConsoleLine>& lines = console.GetLines();
        // With 5 lines before, the echo is at index 5 and the output starts at 6. A command that
        // prints just its echo gives an empty list.
        for (size_t i = before + 1; i < lines.size(); ++i)
            out.push_back(lines[i].text);
        return out;
    }

    GameConsole console;
    RecordingWorld world;
    RecordingLauncher launcher;
    // Grows over the whole test; nothing here empties it between commands.
    std::vector<SentRecord> sent;
    CKelGameClient client{64, 5, 4096, 4096};
    NoResources resources;
};

}  // namespace consoletest
