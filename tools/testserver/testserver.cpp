// testserver [--port N] [--idle SECONDS] [--echo] [--login] [role options] [--console] [--family] [--evening] [--help]
// A game server on 127.0.0.1 for running the client by hand. Port 0 (the
// default) picks a free port; the port in use is printed. Every record
// received and every connection that ends is printed; with --echo a record
// is also sent back. With --login a log-in record is checked byte for byte
// and printed with its account (a bad one ends the connection) instead.
// The role options answer the whole role selection; --help tells each
// option and what the player sees for each code. The server ends once
// nothing has happened for the idle time (120 s by default).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tools/tabledata/TableWriter.h"
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/Evening.h"
#include "tools/testserver/LoginScript.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/WorldScript.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/WatchScript.h"

namespace {

// The option names stand in three places that are kept in step by hand: this usage text, kHelp and
// the chain of comparisons in main. Usage prints this text for a bad command line, while --help
// prints it with kHelp after it.
const char kUsage[] =
    "usage: testserver [--port N] [--idle SECONDS] [--echo] [--login] [--roles N] [--deleted K]\n"
    "                  [--new-name K] [--protected K] [--refuse-login CODE] [--create-code CODE]\n"
    "                  [--delete-code CODE] [--restore-code CODE] [--refuse-enter CODE]\n"
    "                  [--refuse-enter-once CODE] [--battle K] [--battle-round] [--watch]\n"
    "                  [--refuse-watch CODE] [--console] [--family] [--evening] [--help]\n";

// What each option does, and what the player sees for each code.
const char kHelp[] =
    "A game server on 127.0.0.1 only, for running the client by hand. It prints the port it\n"
    "listens on, every record it receives and every connection that ends.\n"
    "\n"
    "  --port N              the port (0, the default: a free one)\n"
    "  --idle SECONDS        end once nothing has happened for this long (default 120)\n"
    "  --echo                send every record back as it came\n"
    "  --login               check each log-in record and print its account; a bad one ends\n"
    "                        the connection\n"
    "\n"
    "Role options (each implies --login and answers the whole role selection; the role\n"
    "entered stands on map 1, and every team report of its walks is printed):\n"
    "  --roles N             the account has N roles (0 to 4), named Hero1 .. Hero4\n"
    "  --deleted K           role K (1 to 4) counts down to its deletion (restore brings it back)\n"
    "  --new-name K          role K must get a new name before it enters\n"
    "  --protected K         deleting role K asks for its protection password\n"
    "  --refuse-login CODE   refuse the log-in; the player reads, and goes back to the log-in:\n"
    "                          0 wrong account or password    1 the account is already online\n"
    "                          3 the account is disabled      4 the server is full\n"
    "                          5 the client's version is wrong\n"
    "                          6 the account is locked (its notice's two buttons both lead back)\n"
    "                          100 the server is under maintenance\n"
    "                          any other: the log-in failed\n"
    "  --create-code CODE    answer create requests with CODE: 0 creates (up to four roles),\n"
    "                          1 creating failed, 2 the name is taken, 3 no room for more roles,\n"
    "                          10 or 100 the server is busy, any other: no answer shown\n"
    "  --delete-code CODE    answer delete requests: 0 deletes (a countdown starts),\n"
    "                          1 deleting failed, 2 no such role, 3 wrong protection password,\n"
    "                          10 or 100 an unknown error, any other: no answer shown\n"
    "  --restore-code CODE   answer restore requests: 0 restores, 1 restoring failed,\n"
    "                          2 the role can no longer be restored, 10 or 100 an unknown error,\n"
    "                          any other: no answer shown\n"
    "  --refuse-enter CODE   refuse every enter request; the player reads, and goes back to\n"
    "                        the log-in:\n"
    "                          0 wrong account or password    1 the account is already online\n"
    "                          2 no such role                 3 the server is full\n"
    "                          4 the role must be renamed     5 the role was deleted\n"
    "                          8 reconnecting (the client logs in again by itself)\n"
    "                          10 the role is in the game     20 the role is disabled\n"
    "                          100 the server is under maintenance\n"
    "                          any other: entering failed\n"
    "  --refuse-enter-once CODE   the same for the first enter request only\n"
    "  --battle K            the K-th team report (from 1) brings a battle: the role at 12\n"
    "                        against a wolf at 7, the role poisoned for 65 s; the role's\n"
    "                        first attack strikes the wolf down and wins the battle,\n"
    "                        which takes the role back to the map\n"
    "  --battle-round        the battle's set-up is followed by a round in which the role\n"
    "                        strikes the wolf down once the entry is over\n"
    "  --watch               the player menu's \"Watch\" lets the role watch battle 5 (a\n"
    "                        duelist at 3 against a wolf at 12) with spectators coming\n"
    "                        and going\n"
    "  --refuse-watch CODE   refuse every watch request as its battle opens; the player\n"
    "                        reads, then goes back to the map: 1 the battle is not found,\n"
    "                        2 it has all its spectators, 10 refused for an unknown\n"
    "                        reason, any other: nothing\n"
    "  --console             once the role has entered, a system broadcast opens the\n"
    "                        client's developer console: the key left of \"1\" (~) then\n"
    "                        shows and hides it (\"help\" lists its commands)\n"
    "  --family              the first role enters as master of a family of two (\"Tarn\",\n"
    "                        with Bob): \"ALT+B\" shows it, and a board text written there\n"
    "                        comes back as the family's board\n"
    "  --evening             the world of the scripted evening (tools/run-sample.sh --offscreen):\n"
    "                        a greeting in the chat that echoes what is said, a sword to wear,\n"
    "                        the NPC's shop, a trade partner, Tom to team up with, free points,\n"
    "                        a fighting pet, a family, two tasks, a stall to buy from, and a\n"
    "                        wolf with the first walk after that purchase (in place of --battle\n"
    "                        and --family)\n"
    "  --help                this text\n";

// Where the entered role stands on map 1.
constexpr uint32_t kStartX = 408, kStartY = 404;

int Usage() {
    // The text goes to stderr, so a wrong command line leaves nothing of its own on stdout, where
    // the port and the records are printed. The 2 becomes the exit code through main's "return
    // Usage()" and differs from the 1 of a port that cannot be listened on.
    std::fprintf(stderr, "%s(testserver --help tells what each option does)\n", kUsage);
    return 2;
}

// Accepts a whole decimal number from low to high, both included, and leaves *out as it was on
// failure, so a default in the caller survives. With 0 to 65535, "8080" passes and "70000" fails.
bool ParseNumber(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // end == text catches text without a digit, the empty string included; a character left at
    // *end catches a number with something behind it, such as "12x", where strtol stops at the x.
    if (end == text || *end || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// The scripts get this function as their log, so each of their lines goes to stdout. Without the
// flush the lines would wait in the buffer while stdout is a pipe or a file, and someone following
// the run would see them late.
void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

// Works in three stages: the options are read into plain locals and the role settings, the answers
// are then installed into one Script, and the server runs with that Script until it has been idle
// long enough. The exit code is 0 after --help or a normal end, 1 if the port cannot be opened and
// 2 for a bad command line.
int main(int argc, char** argv) {
    long port = 0;
    long idleSeconds = 120;
    bool echo = false;
    bool login = false;
    // Chooses the full role selection below. Options that read their number through take set it,
    // and so do --watch, --console, --family and --evening.
    bool roles = false;
    long roleCount = 0;
    // Roles and team reports are counted from 1 on the command line, so 0 stands for an option
    // that was not given.
    long deleted = 0, newName = 0, protectedRole = 0, battleAt = 0;
    bool battleRound = false;
    bool watch = false;
    long watchRefusal = 0;
    bool console = false;
    bool family = false;
    bool evening = false;
    testserver::RoleSettings settings;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        // Null when the option is the last argument, which take and the checks of --port and
        // --idle test before anything reads it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        // Reads the option's number into number and steps i past it, so the loop doesn't take the
        // value for the next option. A missing or bad value leaves i and roles unchanged, and the
        // caller ends with Usage. Even "--roles 0" turns the role selection on, since roles is set
        // whatever the number is.
        auto take = [&](long low, long high) {
            if (!value || !ParseNumber(value, low, high, &number))
                return false;
            ++i;
            roles = true;
            return true;
        };
        // Takes effect when the loop reaches it: a bad option in front of it ends with Usage
        // first, and whatever follows it is not looked at.
        if (!std::strcmp(option, "--help")) {
            std::printf("%s\n%s", kUsage, kHelp);
            return 0;
        }
        // Without a value the condition fails, and the option falls through the chain to the last
        // else, which ends with Usage. Unlike the options read through take, --port and --idle
        // leave roles alone, so they also serve a server without role selection.
        if (!std::strcmp(option, "--port") && value) {
            if (!ParseNumber(argv[++i], 0, 65535, &port))
                return Usage();
        } else if (!std::strcmp(option, "--idle") && value) {
            if (!ParseNumber(argv[++i], 1, 86400, &idleSeconds))
                return Usage();
        } else if (!std::strcmp(option, "--echo")) {
            echo = true;
        } else if (!std::strcmp(option, "--login")) {
            // Counts only when no role option is given, because the branch for roles is tested
            // first below.
            login = true;
        } else if (!std::strcmp(option, "--roles")) {
            if (!take(0, 4))
                return Usage();
            roleCount = number;
        } else if (!std::strcmp(option, "--deleted")) {
            if (!take(1, 4))
                return Usage();
            deleted = number;
        } else if (!std::strcmp(option, "--new-name")) {
            if (!take(1, 4))
                return Usage();
            newName = number;
        } else if (!std::strcmp(option, "--protected")) {
            if (!take(1, 4))
                return Usage();
            protectedRole = number;
        } else if (!std::strcmp(option, "--refuse-login")) {
            if (!take(0, 0x7FFFFFFF))
                return Usage();
            settings.loginRefusal = int(number);
        } else if (!std::strcmp(option, "--create-code")) {
            if (!take(0, 255))
                return Usage();
            settings.createCode = int(number);
        } else if (!std::strcmp(option, "--delete-code")) {
            if (!take(0, 255))
                return Usage();
            settings.deleteCode = int(number);
        } else if (!std::strcmp(option, "--restore-code")) {
            if (!take(0, 255))
                return Usage();
            settings.restoreCode = int(number);
        } else if (!std::strcmp(option, "--refuse-enter") || !std::strcmp(option, "--refuse-enter-once")) {
            // Both spellings fill the same two settings, so the later one on the command line
            // decides the code and whether it holds once. "--refuse-enter 3 --refuse-enter-once 4"
            // leaves code 4 for the first request only.
            const bool once = !std::strcmp(option, "--refuse-enter-once");
            if (!take(0, 0x7FFFFFFF))
                return Usage();
            settings.enterRefusal = int(number);
            settings.refuseEnterOnce = once;
        } else if (!std::strcmp(option, "--battle")) {
            if (!take(1, 1000))
                return Usage();
            battleAt = number;
        } else if (!std::strcmp(option, "--battle-round")) {
            // Doesn't turn the role selection on and is read only where --battle sets up its
            // battle, so it changes nothing without --battle or together with --evening.
            battleRound = true;
        } else if (!std::strcmp(option, "--watch")) {
            watch = roles = true;
        } else if (!std::strcmp(option, "--console")) {
            console = roles = true;
        } else if (!std::strcmp(option, "--family")) {
            family = roles = true;
        } else if (!std::strcmp(option, "--evening")) {
            evening = roles = true;
        } else if (!std::strcmp(option, "--refuse-watch")) {
            if (!take(1, 255))
                return Usage();
            // take has already set roles, so a refusal code alone is enough to install the watch
            // script; --watch need not be given too.
            watch = true;
            watchRefusal = number;
        } else {
            return Usage();
        }
    }

    testserver::Script script;
    script.onAccept = [](testserver::Peer& peer) {
        std::printf("connection %d\n", peer.Index());
        std::fflush(stdout);
    };
    script.onEnd = [](testserver::Peer& peer, const char* how) {
        std::printf("connection %d ended: %s\n", peer.Index(), how);
        std::fflush(stdout);
    };
    const testserver::Answer echoBack = testserver::Echo();
    // Holds its own copies of echo and echoBack. It prints the record first and then, with --echo,
    // sends it back; the role branch may put the plain echo in its place at its end.
    script.fallback = [echo, echoBack](testserver::Peer& peer, const testserver::Record& record) {
        std::printf("connection %d: record 0x%04X, %zu bytes\n", peer.Index(), record.type, record.bytes.size());
        std::fflush(stdout);
        if (echo)
            echoBack(peer, record);
    };
    // Declared before the server so that they are destroyed after it, as locals go in reverse
    // order. WorldScript leaves a pointer to itself in the Script and must outlive the server, so
    // moving these into the branch below would leave that pointer dangling. Those not asked for
    // stay null.
    std::unique_ptr<testserver::RoleScript> roleScript;
    std::unique_ptr<testserver::WorldScript> worldScript;
    std::unique_ptr<testserver::BattleScript> battleScript;
    std::unique_ptr<testserver::WatchScript> watchScript;
    if (roles) {
        settings.roles = testserver::SampleRoles(int(roleCount));
        // Pairs each role number with the change to make: 0 starts the deletion countdown, 1
        // demands a new name, 2 sets the protection. An option not given is 0 and is skipped, as
        // is a number beyond the account's roles. With three roles, "--deleted 2" changes
        // roles[1], and "--deleted 4" changes nothing.
        for (auto [slot, apply] : {std::pair<long, int>{deleted, 0}, {newName, 1}, {protectedRole, 2}}) {
            if (slot < 1 || size_t(slot) > settings.roles.size())
                continue;
            testserver::ServerRole& role = settings.roles[size_t(slot - 1)];
            if (apply == 0)
                role.deleteMs = testserver::kDeletionMs;
            else if (apply == 1)
                role.newNameRequired = 1;
            else
                role.protectedFlag = 1;
        }
        // The role that enters stands on map 1 at its start; the world
        // script notes the team reports of its walks.
        settings.afterAccept.push_back(evening ? testserver::EveningOwnPlayer()
                                               : testserver::OwnPlayerRecord(0, kStartX, kStartY, 1, ""));
        // Appended behind the own player's record, so the list has the role's entry before the
        // broadcast.
        if (console)
            settings.afterAccept.push_back(testserver::ConsoleBroadcastRecord());
        // Created only now because the loop above and the afterAccept records still change
        // settings; a change made further down would come too late for the constructor call.
        roleScript = std::make_unique<testserver::RoleScript>(settings);
        roleScript->Install(&script, &PrintLine);
        // The sample potion in bag slot 3 on the shortcut bar's first
        // cell, and the sample skill in the book.
        testserver::WorldSettings world;
        world.bag = {{tabledata::kSamplePotionItem, 0, 3, 5}};
        world.shortcuts = {"IF03"};
        world.skills = {{1, 1}};
        if (family)
            world.familyMaster = testserver::kSampleRoleId;
        // Replaces the whole world, so the bag, shortcut, skill and family set above are dropped.
        // This has to stay behind those assignments, or they would overwrite parts of the
        // evening's world.
        if (evening)
            world = testserver::EveningWorld(testserver::kSampleRoleId);
        worldScript = std::make_unique<testserver::WorldScript>(world);
        worldScript->Install(&script, &PrintLine);
        // Tested before battleAt, so --evening brings its own battle and a --battle number given
        // with it is not used.
        if (evening) {
            battleScript = std::make_unique<testserver::BattleScript>(testserver::EveningBattle(testserver::kSampleRoleId));
            battleScript->Install(&script, &PrintLine);
        } else if (battleAt > 0) {
            testserver::BattleSettings battle;
            battle.afterReports = size_t(battleAt);
            testserver::FightWin win;
            win.characterId = testserver::kSampleRoleId;  // the first sample role
            win.exp = 30;
            // The list holds a single turn, the winning one, which carries the role's id and 30
            // experience.
            battle.turns = {testserver::WinningTurn(win)};
            // A status for the battle's effect lists to show.
            battle.during.push_back(testserver::ChangeStateRecord(battle.ownPos, {{2001, 1, 65400}}));
            // Goes behind the status record in the same list. The blow is given the first
            // fighter's own hp, so it follows that value if the battle's default fighter changes.
            if (battleRound)
                battle.during.push_back(testserver::BeginActionRecord(
                    testserver::StrikeRound(battle.ownPos, battle.fighters[0].pos, battle.fighters[0].hp, 1500)));
            battleScript = std::make_unique<testserver::BattleScript>(battle);
            battleScript->Install(&script, &PrintLine);
        }
        // Stands outside the choice between the two battles, so watching can be combined with
        // --battle, with --evening or with neither.
        if (watch) {
            testserver::WatchSettings watching;
            // Fits the byte, since --refuse-watch takes 1 to 255; with --watch alone it stays 0.
            watching.refusal = uint8_t(watchRefusal);
            // 200001 is in the starting list and also in the list of those who leave, while 200002
            // appears only among those who join.
            watching.watchers = {200001};
            watching.joined = {200002};
            watching.left = {200001};
            watchScript = std::make_unique<testserver::WatchScript>(watching);
            watchScript->Install(&script, &PrintLine);
        }
        // Comes after the Install calls, so the plain echo replaces whatever fallback is set by
        // then, including the one above that prints each record.
        if (echo)
            script.fallback = echoBack;
    } else if (login) {
        testserver::AddLoginAnswer(&script, {}, &PrintLine);
    }
    // Built once the answers are in the Script. The idle time is given in milliseconds: the
    // longest, 86400 s, makes 86400000, well within 32 bits, and the default of 120 s makes
    // 120000.
    testserver::TestGameServer server(script, static_cast<uint32_t>(idleSeconds) * 1000u);
    if (!server.Start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    // Asks the server for the port instead of printing the option, because with port 0 the number
    // is known only after Start. The flush lets a program reading the output learn it while the
    // server is still running.
    std::printf("testserver: listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    // Holds main here until the server ends, which keeps the Script and the script objects alive
    // for as long as records are answered.
    server.WaitUntilEnded();
    std::printf("testserver: idle for %ld s, ending\n", idleSeconds);
    return 0;
}
