// The scripted run of the client, as the run command starts it where there
// is no display: the program in a client folder, started through the
// updater's side (runclient) under SDL's offscreen driver against the test
// server's role script. It logs in, renames the role the server asks
// about, enters the world, waits for map 1 and its music, walks into the
// battle the server's battle script starts, watches the round sent with
// it, attacks the monster left with "ALT+A", waits for the victory window,
// quits with 0 once back on the map and leaves a PNG of each step, no two
// alike.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/shell/ClientFolder.h"
#include "tests/support/PngPixels.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tone.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/testserver/MessengerScript.h"
#include "tools/testserver/BattleRecords.h"
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/Evening.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/WorldRecords.h"
#include "tools/testserver/WorldScript.h"

namespace {

// Sets a variable for the test's life.
class Variable {
public:
    Variable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~Variable() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// A client folder with the scripted run, a test server with the role
// script, and the run through the updater's side.
// The player's bag and equipment as the server answers them: the sample
// sword, one worn and two in bag slot 3; the sample potion in slot 4 on
// the shortcut bar's first cell, and skill 1 in the book.
testserver::WorldSettings PilotWorld() {
    testserver::WorldSettings w;
    w.bag = {{1001, 0, 3, 2}, {tabledata::kSamplePotionItem, 0, 4, 5}};
    w.equipment = {{1001, 40, 0, 1}};
    w.shortcuts = {"IF04"};
    w.skills = {{1, 1}};
    return w;
}

class ScriptedRun : public ::testing::Test {
protected:
    struct Run {
        int code;
        std::string output;
        std::set<std::string> frames;
    };

    Run RunClient(const testserver::RoleSettings& settings, const std::vector<std::string>& options,
                  const testserver::BattleSettings* battleSettings = nullptr,
                  const testserver::WorldSettings* worldSettings = nullptr) {
        namespace fs = std::filesystem;
        EXPECT_EQ(0, mkdir(dir.file("run").c_str(), 0700));
        EXPECT_EQ(0, mkdir(dir.file("frames").c_str(), 0700));
        dir.write("client/.keep", "");
        clientfolder::Build(dir.file("client"));
        EXPECT_TRUE(samplefolder::PlaceFile(fs::path(ektest::programFolder()) / "scriptedrun", dir.file("client/scriptedrun")));
        roles = std::make_unique<testserver::RoleScript>(settings);
        roles->Install(&script);
        // The world answers as its settings say, or with the pilot's bag
        // and equipment.
        world = std::make_unique<testserver::WorldScript>(worldSettings ? *worldSettings
                                                                        : PilotWorld());
        world->Install(&script);
        if (battleSettings) {
            battle = std::make_unique<testserver::BattleScript>(*battleSettings);
            battle->Install(&script);
        }
        server = std::make_unique<testserver::TestGameServer>(script, 60000);
        EXPECT_TRUE(server->Start());
        dir.write("client/config.ini", clientfolder::Config() +
                                           "nomusic = 0\r\n[NET]\r\nserverip = 127.0.0.1\r\nserverport = " +
                                           std::to_string(server->Port()) + "\r\n" + extraConfig);
        for (const ekArchiveItem& music : samplefolder::MusicFiles()) {
            std::string name = music.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            dir.write("client/" + name, music.bytes);
        }

        // The software renderer: a GL driver adds nothing to a headless run
        // but leaks of its own.
        const Variable video("SDL_VIDEODRIVER", "offscreen"), audio("SDL_AUDIODRIVER", "disk"),
            audioFile("SDL_DISKAUDIOFILE", dir.file("audio")),
            renderer("SDL_RENDER_DRIVER", "software"), acceleration("SDL_FRAMEBUFFER_ACCELERATION", "0"),
            runtime("XDG_RUNTIME_DIR", dir.file("run")), config("XDG_CONFIG_HOME", dir.file("config")),
            frames("TARNWICK_DUMP_DIR", dir.file("frames")), password("TARNWICK_PASSWORD", "pw12");
        std::vector<std::string> args = {ektest::programFolder() + "/runclient", dir.file("client"), "--program",
                                         "scriptedrun"};
        args.insert(args.end(), options.begin(), options.end());
        Run run;
        run.code = ektest::runProgram(args, dir.file("output.txt"));
        run.output = dir.read("output.txt") + dir.read("client/client.log");
        for (const auto& entry : fs::directory_iterator(dir.file("frames")))
            run.frames.insert(entry.path().filename().string());
        return run;
    }
    // Each line the run must have logged, after its "scripted run: ".
    static void ExpectSaid(const Run& run, std::initializer_list<const char*> lines) {
        for (const char* line : lines)
            EXPECT_NE(std::string::npos, run.output.find(std::string("scripted run: ") + line)) << line << run.output;
    }
    // Each frame written under its name, whatever its step number.
    static void ExpectFrames(const Run& run, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            bool found = false;
            for (const std::string& f : run.frames)
                found |= f.find(std::string("-") + name + ".png") != std::string::npos;
            EXPECT_TRUE(found) << name << ::testing::PrintToString(run.frames) << run.output;
        }
    }
    // Every picture opened on the way is in the sample folder: the reader
    // logs each it could not open.
    static void ExpectEveryPictureFound(const Run& run) {
        for (size_t at = run.output.find("ekMGFF::Open("); at != std::string::npos;
             at = run.output.find("ekMGFF::Open(", at + 1))
            ADD_FAILURE() << run.output.substr(at, run.output.find('\n', at) - at);
    }
    void TearDown() override {
        if (server)
            server->Stop();
        if (messengerServer)
            messengerServer->Stop();
    }

    ektest::TempDir dir;
    testserver::Script script;
    std::unique_ptr<testserver::RoleScript> roles;
    std::unique_ptr<testserver::BattleScript> battle;
    std::unique_ptr<testserver::WorldScript> world;
    std::unique_ptr<testserver::TestGameServer> server;
    // More "config.ini" lines, such as a messenger server's.
    std::string extraConfig;
    testserver::Script messengerScript;
    std::unique_ptr<testserver::MessengerScript> messenger;
    std::unique_ptr<testserver::TestGameServer> messengerServer;
};

TEST_F(ScriptedRun, LogsInRenamesEntersWalksIntoABattleAndWritesEachScene) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(2);
    settings.roles[1].newNameRequired = 1;
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    // The set-up is followed by a round in which the own player strikes the
    // fox down once the entry is over; the run watches it to its end. His
    // attack on the wolf then wins the battle.
    testserver::BattleSettings wolf;
    wolf.fighters = {testserver::SampleMonster(7, "Wolf"), testserver::SampleMonster(8, "Fox")};
    wolf.during = {testserver::BeginActionRecord(testserver::StrikeRound(12, 8, wolf.fighters[1].hp, 1500))};
    testserver::FightWin win;
    win.characterId = testserver::kSampleRoleId + 1, win.exp = 30;
    wolf.turns = {testserver::WinningTurn(win)};
    const Run run =
        RunClient(settings, {"--role", "Hero2", "--new-name", "Renamed", "--timeout", "60", "--battle"}, &wolf);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"reached the world"});
    // The village head the server places on map 1, double-clicked: the
    // talk request names him.
    ExpectSaid(run, {"double-clicked the NPC 20001"});
    bool talked = false;
    for (const testserver::Record& r : server->Received())
        talked |= r.type == PacketType::KELGP_C_TYPE_TALK && r.bytes == std::string("\0\0\0\0\x21\x4E\0\0", 8);
    EXPECT_TRUE(talked);
    EXPECT_TRUE(battle->Started());
    ExpectSaid(run, {"battle of 3 fighters", "reached the battle", "watching the round", "the round is over",
                     "attacking the Wolf at 7"});
    ASSERT_EQ(1u, battle->Commands().size());
    EXPECT_EQ(7, int(battle->Commands()[0].target));
    ExpectSaid(run, {"the battle is won", "back on the map"});
    // Every picture opened on the way is in the sample folder.
    ExpectEveryPictureFound(run);
    // The equipment opened with "ALT+E" shows the server's bag, and its
    // "Tidy" asks the server to sort it.
    ExpectSaid(run, {"tidying the bag"});
    bool tidied = false;
    for (const testserver::Record& r : server->Received())
        tidied |= r.type == PacketType::KELGP_C_TYPE_TIDYBAG && r.bytes == std::string(4, '\0');
    EXPECT_TRUE(tidied);
    EXPECT_EQ((std::set<std::string>{"01-Logo.png", "02-Login.png", "03-RoleSel.png", "04-RoleSel-rename.png",
                                     "05-World.png", "06-Equipment.png", "07-SkillBook.png", "08-Fight.png",
                                     "09-Round.png", "10-RoundOver.png", "11-Victory.png", "12-WorldAgain.png"}),
              run.frames);
    std::set<std::string> pictures;
    for (const std::string& name : run.frames) pictures.insert(dir.read("frames/" + name));
    EXPECT_EQ(run.frames.size(), pictures.size()) << "no frame repeats another";

    // The music in the media plug-in's device files (stereo frames at the
    // music's rate; each open of the device starts its file anew, and a
    // second device at once writes a file of its own): the login's tone
    // before the world, then the map's, played from its WAVE file. The map's
    // music starts again after the battle, out of phase with its first
    // play, so the level is the loudest of quarter seconds.
    auto level = [&](const std::string& file, double hz) {
        const std::string raw = dir.read(file);
        std::vector<int16_t> samples(raw.size() / 2);
        if (!samples.empty())  // a device that never opened left no file
            std::memcpy(samples.data(), raw.data(), samples.size() * 2);
        const size_t window = size_t(samplefolder::kMusicRate / 4) * 2;
        double loudest = 0;
        for (size_t at = 0; at + window <= samples.size(); at += window) {
            const std::vector<int16_t> part(samples.begin() + long(at), samples.begin() + long(at + window));
            loudest = std::max(loudest, ektest::ToneLevel(part, 0, 2, hz, samplefolder::kMusicRate));
        }
        return loudest;
    };
    const double mapTone = std::max(level("audio.cinevox", samplefolder::kMapToneHz),
                                    level("audio.cinevox-2", samplefolder::kMapToneHz));
    EXPECT_GT(mapTone, 500) << "the map's music was not played";
    EXPECT_NE(std::string::npos, run.output.find("map 1 loaded")) << run.output;

    ASSERT_EQ(1u, roles->Enters().size());
    EXPECT_EQ(testserver::kSampleRoleId + 1, roles->Enters()[0].id);
    EXPECT_EQ("Renamed", roles->Enters()[0].newName);
    EXPECT_EQ("pw12", roles->Enters()[0].who.password);
    for (const std::string& line : roles->Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
}

// Once in the world the player says "hello": the line goes out as an
// area line, the server echoes it over the own player, and the chat's
// frame is written with the bubble.
TEST_F(ScriptedRun, SaysHelloInTheChatAndWritesTheEcho) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.roles[0].id = 20001;  // a player inside the world
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings echo;
    echo.chatSpeaker = 20001;
    const Run run = RunClient(settings, {"--timeout", "60", "--chat"}, nullptr, &echo);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the chat shows the echo", "the echo stands over the own player"});
    EXPECT_EQ(1, std::count_if(run.frames.begin(), run.frames.end(),
                               [](const std::string& f) { return f.size() > 9 && f.substr(f.size() - 9) == "-Chat.png"; }))
        << ::testing::PrintToString(run.frames);
    size_t said = 0;
    for (const testserver::Record& r : server->Received()) {
        if (r.type != PacketType::KELGP_C_TYPE_SAY)
            continue;
        ++said;
        EXPECT_EQ(std::string("\0\0\0\0\0\0\0\0\x06\0\0\0hello\0", 18), r.bytes);
    }
    EXPECT_EQ(1u, said);
}

// At the village head: the double click talks once, the first answer
// opens his shop, goods 0 is picked and the quantity box's OK drops one in
// the basket, a right click adds a stack of goods 1, and the purchase
// brings both into the bag.
TEST_F(ScriptedRun, TalksToTheNpcAndBuysInHisShop) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60"});
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run,
               {"choosing the first answer", "picking goods 0", "the bag holds 1 of 1001 and 20 of 32040 more"});
    // The NPC 20001; goods 0 once, goods 1 a stack of 20.
    const std::vector<testserver::Record> wanted = {
        {PacketType::KELGP_C_TYPE_TALK, std::string("\0\0\0\0\x21\x4E\0\0", 8)},
        {PacketType::KELGP_C_TYPE_ANSWER, std::string("\0\0\0\0\x01\0\0\0", 8)},
        {PacketType::KELGP_C_TYPE_NPCSHOPTRADE, std::string("\0\0\0\0\x21\x4E\0\0\x02\0\0\0\x00\x01\x01\x14", 16)},
    };
    size_t next = 0, talks = 0;
    for (const testserver::Record& r : server->Received()) {
        talks += r.type == PacketType::KELGP_C_TYPE_TALK;
        if (next < wanted.size() && r.type == wanted[next].type && r.bytes == wanted[next].bytes)
            ++next;
        EXPECT_NE(PacketType::KELGP_C_TYPE_NPCSHOPCLOSE, r.type) << "the shop was closed";
    }
    EXPECT_EQ(wanted.size(), next) << "the talk, the first answer, then the purchase";
    EXPECT_EQ(1u, talks) << "a double click talks once";
    // Every picture the NPC's windows open is in the sample folder.
    ExpectEveryPictureFound(run);
    for (const std::string& line : world->Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
    ExpectFrames(run, {"NpcDialog", "NpcShop", "NpcShop-quantity"});
}

// The first team report (the walk to the NPC) brings Bob; the team pick
// on him sends the team request, whose answer (Bob joining the team the
// own player leads) forms the team, and the team dialog's frame is written.
TEST_F(ScriptedRun, PicksAPlayerTheServerShowsIntoATeam) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.npcShop = false;
    testserver::ShownPlayer bob;
    bob.id = 200002, bob.x = 480, bob.y = 404, bob.name = "Bob";
    world.steps.push_back({1, {testserver::CostarRecord({bob})}, false});
    world.teamLeader = testserver::kSampleRoleId;
    world.teamJoiners = {bob};
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--team"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the team formed"});
    std::string request;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_TEAMINVITE)
            request = r.bytes;
    ASSERT_EQ(33u, request.size()) << run.output;
    EXPECT_EQ(std::string("\x42\x0D\x03\0\0\0\0\0", 8), request.substr(0, 8));
    EXPECT_EQ("Hero1", request.substr(16, 5));
    ExpectFrames(run, {"Team"});
}

// The server's family, whose master is the own player, arrives with the
// bag; "ALT+B" opens the family window, whose frame is written.
TEST_F(ScriptedRun, OpensTheFamilyWindowOnTheServersFamily) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    testserver::WorldSettings world = PilotWorld();
    world.npcShop = false;
    world.familyMaster = testserver::kSampleRoleId;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--family"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the family shows 2 members"});
    ExpectFrames(run, {"Family"});
}

// Player 100001 near the start: a right click on him and the menu's trade
// row ask for the trade; the bag's sword is offered, locked and confirmed;
// his sword arrives in the bag, and his next request is accepted.
TEST_F(ScriptedRun, TradesWithThePlayerNearTheStart) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.trade = true;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--trade"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"right-clicked the player 100001", "choosing the trade", "offering bag slot 3",
                     "locking the offer", "confirming the trade", "the bag holds the traded item in slot 9",
                     "accepting the trade request"});
    // In order: 96 {100001, 21 zero}; 99 {0, no money, one slot, 3 zero,
    // {bag slot 3, both pieces, 0}}; 101 {0}; 97 {100001, 0}.
    const std::string id("\xA1\x86\x01\0", 4);
    const std::vector<testserver::Record> wanted = {
        {PacketType::KELGP_C_TYPE_TRADEINVITE, id + std::string(21, '\0')},
        {99, std::string(8, '\0') + std::string("\x01\0\0\0\x03\0\0\0\x02\0\0\0", 12)},
        {101, std::string(4, '\0')},
        {PacketType::KELGP_C_TYPE_TRADEACCEPT, id + std::string(4, '\0')},
    };
    size_t next = 0;
    for (const testserver::Record& r : server->Received())
        if (next < wanted.size() && r.type == wanted[next].type && r.bytes == wanted[next].bytes)
            ++next;
    EXPECT_EQ(wanted.size(), next) << "the trade's requests in order, byte for byte";
    ExpectFrames(run, {"PopMenu", "Trade", "TradeRequest"});
    // Every picture opened on the way is in the sample folder.
    ExpectEveryPictureFound(run);
}

// The stall: with effect 1008 the desktop's stall icon opens the name box,
// whose OK opens the stall; a right click on the bag's first goods and the
// price box's OK put them on, and the server's sale adds its money. Once
// it has ended, a double click on the stalling player 100002 shows his
// goods; a right click on the first and the confirmation buy them.
TEST_F(ScriptedRun, OpensAStallSellsAndBuysFromAnother) {
    constexpr uint32_t kOwnId = 200005;  // not a game master
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(kOwnId, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.bag = {{tabledata::kRepairMaterialItem, 0, 0, 5}, {tabledata::kSampleArmourItem, 80, 1, 1}};
    world.stall = true;
    world.ownId = kOwnId;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--stall"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    std::string serverLines;
    for (const std::string& line : this->world->Lines()) serverLines += line + "\n";
    SCOPED_TRACE(serverLines);
    ExpectSaid(run, {"pressing the stall icon", "opening the stall", "putting bag slot 0 on the stall",
                     "pricing the goods", "sold for 120", "double-clicked the player 100002",
                     "buying the goods in slot 0", "confirming the purchase", "bought for 120, 0 left"});
    // The default name "我的摊位" is 8 bytes; the stone's five pieces at
    // its price 50 from bag index 0 to stall slot 0; the owner's three
    // stones under key 0x5151 from his slot 0.
    const std::string zero(4, '\0'), owner("\xA2\x86\x01\0", 4);
    const std::vector<testserver::Record> wanted = {
        {PacketType::KELGP_C_TYPE_BEGINSTALL, zero + "\x09" + "\xCE\xD2\xB5\xC4\xCC\xAF\xCE\xBB" + '\0'},
        {PacketType::KELGP_C_TYPE_PUTONSTALL, zero + std::string("\x32\0\0\0\x05\0\0\0", 8)},
        {PacketType::KELGP_C_TYPE_ENDSTALL, zero},
        {PacketType::KELGP_C_TYPE_QUERYSTALL, zero + owner},
        {PacketType::KELGP_C_TYPE_BUYFROMSTALL, zero + owner + std::string("\x51\x51\0\0\x03\0", 6)},
    };
    size_t next = 0;
    for (const testserver::Record& r : server->Received())
        if (next < wanted.size() && r.type == wanted[next].type && r.bytes == wanted[next].bytes)
            ++next;
    EXPECT_EQ(wanted.size(), next) << "the stall's requests in order, byte for byte";
    ExpectFrames(run, {"StallOwn", "StallView"});
    ExpectEveryPictureFound(run);
}

// Player 100001 near the start: "PK" in his menu and the request box's
// "request" challenge him (144 {0, his id, unchecked}); the server's
// preparation shows both sides, "cancel" leaves it (153) and the wealth
// ranking that follows opens the hall of fame.
TEST_F(ScriptedRun, ChallengesThePlayerNearTheStartAndSeesTheHallOfFame) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(testserver::kDuelChallenger, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.duel = true;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--duel"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"right-clicked the player 100001", "choosing PK",
                     "requesting the duel", "the duel's preparation shows both sides", "leaving the duel",
                     "the hall of fame shows"});
    const std::vector<testserver::Record> wanted = {
        {PacketType::KELGP_C_TYPE_DUELCHALLENGE, std::string(4, '\0') + std::string("\xA1\x86\x01\0\0", 5)},
        {PacketType::KELGP_C_TYPE_DUELLEAVE, std::string(8, '\0')},
    };
    size_t next = 0;
    for (const testserver::Record& r : server->Received())
        if (next < wanted.size() && r.type == wanted[next].type && r.bytes == wanted[next].bytes)
            ++next;
    EXPECT_EQ(wanted.size(), next) << "the duel's requests in order, byte for byte";
    ExpectFrames(run, {"RequestPK", "PlayerPK", "UIStatistics"});
    ExpectEveryPictureFound(run);
}

// The account server's invitation comes with the bag: "1234" on the keypad
// and its confirm query the points, which show; 100 of them withdrawn with
// OK become gold. The anti-bot question that follows is answered with its
// third picture and Ok (7940 {1, 0, 2}).
TEST_F(ScriptedRun, WithdrawsPointsThroughTheAccountServer) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.accountServer = true;
    world.question = true;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--account-server", "--question"},
                              nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the account server opened", "querying the points", "the account shows 500 points",
                     "withdrawing 100", "the gold rose by 100", "the question shows 3 pictures",
                     "answering picture 2", "the question was answered"});
    // 336 {0, service 77, "1234" in 17, 0}; 337 {0, 77, 100, "1234" in 17, 0}.
    const std::string service("\x4D\0\0\0", 4);
    const std::string password = std::string("1234") + std::string(13, '\0');
    const std::vector<testserver::Record> wanted = {
        {PacketType::KELGP_C_TYPE_QUERYPOINTS, std::string(4, '\0') + service + password + std::string(1, '\0')},
        {PacketType::KELGP_C_TYPE_GETMONEY,
         std::string(4, '\0') + service + std::string("\x64\0\0\0", 4) + password + std::string(1, '\0')},
    };
    std::vector<testserver::Record> got;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_QUERYPOINTS || r.type == PacketType::KELGP_C_TYPE_GETMONEY)
            got.push_back(r);
    ASSERT_EQ(wanted.size(), got.size()) << "no cancel form follows a confirmed request";
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(wanted[i].type, got[i].type) << i;
        EXPECT_EQ(wanted[i].bytes, got[i].bytes) << i;
    }
    std::vector<std::string> answers;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_ANSWERQUESTION)
            answers.push_back(r.bytes);
    EXPECT_EQ(std::vector<std::string>{std::string("\x01\0\0\0\x02", 5)}, answers);
    ExpectFrames(run, {"AccountServer", "Question"});
    ExpectEveryPictureFound(run);
}

// The system button opens the settings; "leave the game" offers the lock
// box, whose box and "btnQuit" ask the messenger server for the lock
// (0xF090, two zero bytes); its answer (0xE090, 1) shows the confirmation.
TEST_F(ScriptedRun, LeavesTheGameThroughTheSettingsWithTheAccountLocked) {
    messenger = std::make_unique<testserver::MessengerScript>(testserver::MessengerSettings{});
    messenger->Install(&messengerScript);
    messengerServer = std::make_unique<testserver::TestGameServer>(messengerScript, 60000);
    ASSERT_TRUE(messengerServer->Start());
    extraConfig = "[QQ]\r\nIP = 127.0.0.1\r\nPORT = " + std::to_string(messengerServer->Port()) + "\r\n";
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.npcShop = false;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--settings"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"pressing the system button", "the settings show", "leaving the game",
                     "the lock box shows", "asking for the lock", "the account is locked"});
    const std::vector<std::string> lines = messenger->Lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "lock request 0000")) << ::testing::PrintToString(lines);
    ExpectFrames(run, {"Settings", "QuitLock", "LockSuccess"});
    ExpectEveryPictureFound(run);
}

// The messenger server of the run lists three contacts: "ALT+Z" shows the
// two friends in the friend list, whose frame is written.
TEST_F(ScriptedRun, ShowsTheFriendsTheMessengerServerLists) {
    testserver::MessengerSettings contacts;
    contacts.contacts = testserver::SampleMessengerContacts();
    messenger = std::make_unique<testserver::MessengerScript>(contacts);
    messenger->Install(&messengerScript);
    messengerServer = std::make_unique<testserver::TestGameServer>(messengerScript, 60000);
    ASSERT_TRUE(messengerServer->Start());
    extraConfig = "[QQ]\r\nIP = 127.0.0.1\r\nPORT = " + std::to_string(messengerServer->Port()) + "\r\n";
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.npcShop = false;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--friends"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the friend list shows 2 friends"});
    ExpectFrames(run, {"FriendList"});
    ExpectEveryPictureFound(run);
}

// Refusal code 6: the account-lock tip, whose frame is written.
TEST_F(ScriptedRun, ALockedAccountEndsAtTheLockTip) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.loginRefusal = 6;
    const Run run = RunClient(settings, {"--timeout", "60"});
    EXPECT_EQ(3, run.code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("the account is locked")) << run.output;
    EXPECT_EQ(1u, run.frames.count("03-RoleSel-locktip.png")) << ::testing::PrintToString(run.frames);
    EXPECT_EQ(std::string::npos, run.output.find("Open file for read failed")) << run.output;
}

// The idle measure: no log-in, a fixed number of frames of the log-in
// scene timed, its figures printed, exit 0, and nothing sent to the server.
TEST_F(ScriptedRun, IdleTimesTheLogInSceneAndQuits) {
    script.keepRecords = true;
    const Run run = RunClient(testserver::RoleSettings(), {"--idle", "20", "--timeout", "60"});
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"idle 20 frames ("});
    EXPECT_NE(std::string::npos, run.output.find("% of a core, peak memory ")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("log-in as")) << run.output;
    EXPECT_TRUE(server->Received().empty());
}

// In the battle: the round sent with the set-up plays out, then the
// frames wait for the player's command, and none is sent.
TEST_F(ScriptedRun, IdleTimesTheBattleWaitingForACommand) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::BattleSettings wolf;
    wolf.fighters = {testserver::SampleMonster(7, "Wolf"), testserver::SampleMonster(8, "Fox")};
    wolf.during = {testserver::BeginActionRecord(testserver::StrikeRound(12, 8, wolf.fighters[1].hp, 1500))};
    const Run run = RunClient(settings, {"--idle", "20", "--idle-at", "battle", "--timeout", "60"}, &wolf);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the round is over", "idle 20 frames (", "every window's picture is keyed"});
    EXPECT_EQ(std::string::npos, run.output.find("attacking")) << run.output;
    EXPECT_TRUE(battle->Started());
    EXPECT_TRUE(battle->Commands().empty());
}

// Once the world has settled, every window and control on the screen
// tells what it draws: none makes the still frame draw again (the battle's
// windows are checked by the battle's idle run above).
TEST_F(ScriptedRun, IdleWindowsInTheWorldAreKeyed) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    const Run run = RunClient(settings, {"--idle", "20", "--idle-at", "world", "--timeout", "60"});
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"idle 20 frames (", "every window's picture is keyed"});
}

}  // namespace

// TAB opens the area map; a right click on its image walks there: the
// team report the walk sends ends where the area map's target is.
TEST_F(ScriptedRun, OpensTheAreaMapAndWalksByARightClickOnIt) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--area-map"});
    ASSERT_EQ(0, run.code) << run.output;
    const std::string said = "scripted run: the walk's target is ";
    const size_t at = run.output.find(said);
    ASSERT_NE(std::string::npos, at) << run.output;
    int x = -1, y = -1;
    ASSERT_EQ(2, std::sscanf(run.output.c_str() + at + said.size(), "%d,%d", &x, &y)) << run.output;
    EXPECT_GT(x, 0) << run.output;
    bool walked = false;
    for (const testserver::Record& r : server->Received()) {
        std::vector<testserver::MovingPlayer> members;
        std::string why;
        if (r.type != PacketType::KELGP_C_TYPE_TEAMREPORT || !testserver::ParseTeamReport(r.bytes, &members, &why))
            continue;
        for (const testserver::MovingPlayer& m : members)
            walked |= !m.waypoints.empty() && m.waypoints.back().x == x && m.waypoints.back().y == y;
    }
    EXPECT_TRUE(walked) << "a team report ends at " << x << "," << y << "\n" << run.output;
    // The area map, the auto-path menu the little map's button opened, and
    // the newbie help's button and first tip once the server's flags came.
    for (const std::string frame : {"-AreaMap.png", "-AutoPath.png", "-GreenHand.png"})
        EXPECT_EQ(1, std::count_if(run.frames.begin(), run.frames.end(), [&](const std::string& f) {
                      return f.size() > frame.size() && f.substr(f.size() - frame.size()) == frame;
                  })) << frame << ::testing::PrintToString(run.frames) << run.output;
    bool asked = false;
    for (const testserver::Record& r : server->Received())
        asked |= r.type == PacketType::KELGP_C_TYPE_QUERYHELPFLAGS && r.bytes == std::string(4, '\0');
    EXPECT_TRUE(asked) << "entering asks for the newbie help's flags";
}

// "ALT+K" opens the recipe dialog on the recipes the server lists: a click
// on the first one shows its materials and its production goes out as 272
// {0, recipe 1, one}; "ALT+H" opens the help, and the query typed into
// its search with Enter selects the walking topic three levels down.
TEST_F(ScriptedRun, ProducesARecipeAndSearchesTheHelp) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.npcShop = false;
    world.recipes = true;
    world.bag.push_back({tabledata::kSampleWoodItem, 0, 5, 4});
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--recipes-help"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the recipe shows its materials", "producing", "the help shows the topic"});
    const std::string produce("\0\0\0\0\x01\0\0\0\x01\0", 10);
    bool sent = false;
    for (const testserver::Record& r : server->Received())
        sent |= r.type == PacketType::KELGP_C_TYPE_PRODUCE && r.bytes == produce;
    EXPECT_TRUE(sent) << run.output;
    const std::vector<std::string> log = this->world->Lines();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), testserver::ProduceLine(1, 1)))
        << ::testing::PrintToString(log);
    ExpectFrames(run, {"Recipe", "Help"});
    ExpectEveryPictureFound(run);
}

// The free points come with the bag: "ALT+C" opens the property dialog,
// one point on strength and "changebtn" send 112 {0, strength 1, the
// others 0}; the player near the start inspected by his menu's "Lookup"
// (176 {0, his id}) shows his description from 0x43F0, his sword worn.
TEST_F(ScriptedRun, SpendsAPointAndInspectsThePlayerNearTheStart) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.property = true;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--property"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"opening the property dialog with 3 free points", "spending a point on strength",
                     "pressing changebtn", "the free points fell to 2", "choosing Lookup",
                     "the description shows level 12", "the description wears item 1001 in cell 0"});
    const std::vector<testserver::Record> wanted = {
        {PacketType::KELGP_C_TYPE_SPENDPOINTS, std::string(4, '\0') + std::string("\x01\0", 2) + std::string(8, '\0')},
        {PacketType::KELGP_C_TYPE_DESCRIPTION, std::string(4, '\0') + std::string("\xA1\x86\x01\0", 4)},
    };
    std::vector<testserver::Record> got;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_SPENDPOINTS || r.type == PacketType::KELGP_C_TYPE_DESCRIPTION)
            got.push_back(r);
    ASSERT_EQ(wanted.size(), got.size()) << "one request each";
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(wanted[i].type, got[i].type) << i;
        EXPECT_EQ(wanted[i].bytes, got[i].bytes) << i;
    }
    ExpectFrames(run, {"Property", "PlayerDescry"});
    ExpectEveryPictureFound(run);
}

// The server's flags (0x4601, all clear) bring the tip at the little map;
// a click closes it, the help's button shows its first page and "Close"
// closes it; the settings' change of role reports 7939: page 0 read, page 48 still
// waiting and so not used.
TEST_F(ScriptedRun, ClosesTheNewbieTipAndReportsTheUsedHelpIdsOnLeaving) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--newbie-help"});
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the tip points at the little map", "the tip is closed", "the help shows its page",
                     "changing the role"});
    std::vector<std::string> reports;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_HELPFLAGS)
            reports.push_back(r.bytes);
    ASSERT_EQ(1u, reports.size()) << run.output;
    ASSERT_EQ(8u, reports[0].size());
    EXPECT_EQ(1, reports[0][0] & 1) << "page 0 was read";
    EXPECT_EQ(0, reports[0][6]) << "page 48 still waits";
    EXPECT_EQ(0, reports[0][7]);
    ExpectFrames(run, {"NewbiePage"});
}

// The server's pet (0x4230) fights (0x47A4): its head shows, "ALT+P"
// opens the pet window (frame "Pet"), a click on the fighting pet's box
// sends 261 {0, 255} while the mark waits for the server, and "CTRL+G"
// opens the fighting pet's details (frame "PetDetail").
TEST_F(ScriptedRun, OpensThePetWindowAndAsksForNoFightingPet) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    std::string pet(103, '\0'), fighting(5, '\0');
    pet[4] = 1;  // the sample pet
    world.steps.push_back(
        {1, {{PacketType::KELGP_G_TYPE_NEWPET, pet}, {PacketType::KELGP_G_TYPE_FIGHTPET, fighting}}, false});
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--pets"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the pet head shows; opening the pet window", "clicking the fighting pet's box",
                     "the fighting pet's box shows 1", "opening the fighting pet's details",
                     "the details show"});
    int asked = 0;
    for (const testserver::Record& r : server->Received())
        asked += r.type == PacketType::KELGP_C_TYPE_SETFIGHTPET && r.bytes == std::string(4, '\0') + char(0xFF);
    EXPECT_EQ(1, asked) << "one request for no fighting pet";
    ExpectFrames(run, {"Pet", "PetDetail"});
    ExpectEveryPictureFound(run);
}

// The balances come with the bag: the desktop's mall command opens the
// mall, which asks for its first page (369 {0, category 0, gold}); a
// right click on the first goods and Pay buy a stack of them (370), the
// answer (0x4302) lowers the gold and the bank's contents (0x40C5) open
// the bank.
TEST_F(ScriptedRun, BuysAStackInTheMallAndSeesTheBank) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.npcShop = false;
    world.mall = true;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--mall"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"opening the mall with 1000 gold", "the mall shows 24 places", "paying for",
                     "the bank opened"});
    std::vector<testserver::Record> pages, buys;
    for (const testserver::Record& r : server->Received()) {
        if (r.type == PacketType::KELGP_C_TYPE_MALLPAGE)
            pages.push_back(r);
        if (r.type == PacketType::KELGP_C_TYPE_MALLBUY)
            buys.push_back(r);
    }
    ASSERT_EQ(1u, pages.size()) << run.output;
    EXPECT_EQ(std::string(4, '\0') + std::string({0, 1}), pages[0].bytes);
    ASSERT_EQ(1u, buys.size()) << run.output;
    ASSERT_EQ(14u, buys[0].bytes.size());
    const int count = uint8_t(buys[0].bytes[8]) | uint8_t(buys[0].bytes[9]) << 8;
    EXPECT_LT(0, count);
    const std::string wanted = std::string(4, '\0') + std::string("\xE9\x03\0\0", 4) + buys[0].bytes.substr(8, 2) +
                               std::string({0, 0, 0, 1});
    EXPECT_EQ(wanted, buys[0].bytes);
    EXPECT_NE(std::string::npos,
              run.output.find("scripted run: the gold fell by " + std::to_string(testserver::kMallPrice * count)))
        << run.output;
    ExpectFrames(run, {"Mall", "Bank"});
    ExpectEveryPictureFound(run);
}

// The task icon asks for the task list (62), which brings two logged
// tasks; the second is chosen and shown, "SwitchBtn" shows the library in
// the same place and back, and the drop's OK sends 160 {0, its id}, which
// the server logs.
TEST_F(ScriptedRun, ShowsATaskAndTheLibraryAndDropsTheTask) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.tasks = true;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--tasks"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"pressing the task icon", "the task dialog lists 2 tasks", "task 2 is shown",
                     "the library shows in the same place", "back in the task dialog; dropping the task",
                     "confirming the drop"});
    bool asked = false;
    for (const testserver::Record& r : server->Received())
        asked |= r.type == PacketType::KELGP_C_TYPE_QUERYTASKLIST;
    EXPECT_TRUE(asked);
    const std::vector<std::string> log = this->world->Lines();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), testserver::TaskDropLine(testserver::kLoggedTasks[1])))
        << ::testing::PrintToString(log);
    ExpectFrames(run, {"Tasks", "TaskLibrary"});
    ExpectEveryPictureFound(run);
}

namespace {

// The walk's first team report brings the teach list (0x40CA): the study
// shows the sample skill, a click selects it (frame "Study") and "Learn"
// sends 110 {0, teacher, skill 1, level 1, kind 1}; the server's last
// level (0x40CB) takes the entry away.
TEST_F(ScriptedRun, LearnsTheSkillTheTeachListOffers) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::OwnPlayerRecord(0, 408, 404, 1, "")};
    testserver::WorldSettings world = PilotWorld();
    world.steps.push_back({1, {testserver::TeachListRecord()}, false});
    world.study = true;
    const Run run = RunClient(settings, {"--role", "Hero1", "--timeout", "60", "--study"}, nullptr, &world);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"walking for the teach list", "the study lists 1 entries",
                     "the first entry is selected; pressing Learn", "the learned entry has gone"});
    std::string learn(14, '\0');
    learn[4] = char(testserver::kStudyTeacher);
    learn[8] = char(testserver::kStudySkill);
    learn[12] = learn[13] = 1;
    std::vector<std::string> learns;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_STUDYLEARN)
            learns.push_back(r.bytes);
    ASSERT_EQ(1u, learns.size()) << run.output;
    EXPECT_EQ(learn, learns[0]);
    const std::vector<std::string> log = this->world->Lines();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "sent 0x40CB")) << ::testing::PrintToString(log);
    ExpectFrames(run, {"Study"});
    ExpectEveryPictureFound(run);
}

}  // namespace
// One evening in one session, as the run command's offscreen run walks
// it: each step's request reaches the server in the evening's order, each
// step writes a frame of its own, no two alike, and the log names no
// picture that failed to open and no text key that is missing.
TEST_F(ScriptedRun, WalksThroughOneEveningAndLeavesThroughTheSystemMenu) {
    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(1);
    settings.afterAccept = {testserver::EveningOwnPlayer()};
    const testserver::WorldSettings evening = testserver::EveningWorld(testserver::kSampleRoleId);
    const testserver::BattleSettings wolf = testserver::EveningBattle(testserver::kSampleRoleId);
    // Counted on the server's thread, which may outlive this body.
    const auto ended = std::make_shared<std::atomic<int>>(0);
    script.onEnd = [ended](testserver::Peer&, const char*) { ++*ended; };
    const Run run = RunClient(settings, {"--role", "Hero1", "--evening"}, &wolf, &evening);
    std::string serverLines;
    for (const std::string& line : world->Lines()) serverLines += line + "\n";
    for (const std::string& line : battle->Lines()) serverLines += line + "\n";
    SCOPED_TRACE(serverLines);
    ASSERT_EQ(0, run.code) << run.output;
    ExpectSaid(run, {"the chat shows the greeting", "the chat shows the echo", "the sword is worn",
                     "the bag holds 1 of 1001 and 20 of 32040 more", "accepting the trade request", "the team formed",
                     "the free points fell to 2", "the details show", "the family shows 2 members",
                     "confirming the drop", "the help shows the topic", "bought for 120",
                     "attacking the Wolf at 7 with the command bar", "the battle is won", "back on the map",
                     "leaving the game", "back at the log-in"});
    EXPECT_EQ(std::string::npos, run.output.find("did not end")) << run.output;

    // The steps' requests in order (empty bytes: any); the data requests
    // of the entry come before the first.
    const std::string zero(4, '\0'), partner("\xA1\x86\x01\0", 4), owner("\xA2\x86\x01\0", 4);
    const std::vector<testserver::Record> wanted = {
        {PacketType::KELGP_C_TYPE_SAY, std::string(8, '\0') + std::string("\x06\0\0\0hello\0", 10)},
        {PacketType::KELGP_C_TYPE_TIDYBAG, zero},
        {PacketType::KELGP_C_TYPE_EQUIPMOVE, zero + std::string("\0\x01\x03\xFF", 4)},
        {PacketType::KELGP_C_TYPE_TALK, zero + std::string("\x21\x4E\0\0", 4)},
        {PacketType::KELGP_C_TYPE_ANSWER, zero + std::string("\x01\0\0\0", 4)},
        {PacketType::KELGP_C_TYPE_NPCSHOPTRADE, {}},
        {PacketType::KELGP_C_TYPE_TRADEINVITE, partner + std::string(21, '\0')},
        {PacketType::KELGP_C_TYPE_TRADEOFFER, {}},
        {PacketType::KELGP_C_TYPE_TRADECONFIRM, zero},
        {PacketType::KELGP_C_TYPE_TRADEACCEPT, partner + zero},
        {PacketType::KELGP_C_TYPE_TEAMINVITE, {}},
        {PacketType::KELGP_C_TYPE_SPENDPOINTS, zero + std::string("\x01\0", 2) + std::string(8, '\0')},
        {PacketType::KELGP_C_TYPE_DESCRIPTION, zero + partner},
        {PacketType::KELGP_C_TYPE_SETFIGHTPET, zero + char(0xFF)},
        {PacketType::KELGP_C_TYPE_DROPTASK, {}},
        {PacketType::KELGP_C_TYPE_QUERYSTALL, zero + owner},
        {PacketType::KELGP_C_TYPE_BUYFROMSTALL, {}},
        {PacketType::KELGP_C_TYPE_TEAMREPORT, {}},
        {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, {}},
        {PacketType::KELGP_C_TYPE_HELPFLAGS, {}},
    };
    const std::vector<testserver::Record> received = server->Received();
    size_t next = 0;
    for (const testserver::Record& r : received)
        if (next < wanted.size() && r.type == wanted[next].type &&
            (wanted[next].bytes.empty() || r.bytes == wanted[next].bytes))
            ++next;
    EXPECT_EQ(wanted.size(), next) << "the evening stopped before request " << next << " ("
                                   << (next < wanted.size() ? wanted[next].type : 0) << ")";
    EXPECT_EQ(1, ended->load()) << "leaving ends the connection";
    ASSERT_EQ(1u, battle->Commands().size());
    EXPECT_EQ(int(testserver::kEveningWolfPos), int(battle->Commands()[0].target));
    const std::vector<std::string> lines = world->Lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), testserver::WearLine(testserver::kEveningSwordSlot, 0)))
        << ::testing::PrintToString(lines);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), testserver::TaskDropLine(testserver::kLoggedTasks[1])));
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;

    ExpectFrames(run, {"Logo", "Login", "RoleSel", "World", "Chat", "Equipment", "Equipped", "NpcDialog", "NpcShop",
                       "NpcShop-quantity", "PopMenu", "Trade", "TradeRequest", "Team", "Property", "PlayerDescry",
                       "SkillBook", "Pet", "PetDetail", "Family", "Tasks", "TaskLibrary", "AreaMap", "Help",
                       "StallView", "Fight", "Victory", "WorldAgain", "Settings", "LoggedOut"});
    std::map<std::vector<uint8_t>, std::string> pictures;
    for (const std::string& name : run.frames) {
        int w = 0, h = 0;
        std::vector<uint8_t> pixels = ektest::ReadPngRgb(dir.file("frames/" + name), &w, &h);
        ASSERT_FALSE(pixels.empty()) << name;
        const auto added = pictures.emplace(std::move(pixels), name);
        EXPECT_TRUE(added.second) << name << " shows what " << added.first->second << " shows";
    }
    ExpectEveryPictureFound(run);
    for (size_t at = run.output.find("Can't Get String"); at != std::string::npos;
         at = run.output.find("Can't Get String", at + 1))
        ADD_FAILURE() << run.output.substr(at, run.output.find('\n', at) - at);
}
