// scriptedrun [--account NAME] [--role NAME] [--new-name NAME] [--timeout SECONDS]
//             [--battle] [--chat] [--team] [--trade] [--duel] [--friends] [--area-map] [--recipes-help] [--stall] [--family] [--account-server] [--property] [--pets] [--newbie-help] [--question] [--settings] [--mall] [--tasks] [--study] [--evening] [--idle FRAMES [--idle-at login|world|battle]] [ARGUMENT...]
// The client "Tarnwick" with a scripted player: started in a client
// folder as Tarnwick is (through the updater's side, runclient), it logs in
// with the account (default "hero") and the password in TARNWICK_PASSWORD
// (default empty), enters as the role (default "Hero1"; made when the
// account has none of that name) and quits once in the world; with
// --battle it walks on into the battle that the walk's team report brings
// (the test server's --battle 1), attacks a monster with "ALT+A" and quits
// once back on the map after the victory (in the battle when no monster
// is left to attack); with --chat it first says "hello" in the chat and
// waits for the server's echo; with --team it presses "ALT+T", clicks the
// first other player standing on the map and, once he has joined the
// team, shows the team dialog; with --trade, in place of the NPC's shop,
// it trades with the player the test server's trade places near the start
// (his menu, an offer of the bag's first item, lock and confirm) and
// accepts the trade request that follows; with --duel, in place of the
// shop, it challenges that player by his menu's "PK", leaves the duel's
// preparation by "cancel" and waits for the hall of fame that follows;
// with --friends it waits for the
// messenger's contacts and opens the friend list with "ALT+Z"; with
// --recipes-help it opens the recipe dialog, shows a recipe and asks for
// its production, then searches the help browser; with
// --area-map it opens the area map with TAB, right-clicks its image to walk
// there and closes it; with --stall it opens a stall, sells from it, ends
// it and buys from the stalling player near the start; with --family it opens the family window with
// "ALT+B" once the server's family has arrived; with --account-server it answers the account
// server's invitation with a password on the keypad and withdraws 100 of
// the points shown; with --property it spends a free point in the
// property dialog ("ALT+C") and inspects the player near the start; with
// --pets it opens the pet window ("ALT+P") once the server's pet fights,
// clicks its fighting-pet box and opens the pet's details ("CTRL+G"); with
// --question it answers the anti-bot question with its third picture; with
// --settings it opens the settings by the system button, leaves the game
// and asks the messenger server for the account lock.
// With --mall it opens the mall from the desktop, buys a stack of its first goods and waits for
// the bank the purchase opens.
// With --tasks it opens the task dialog by its icon, shows a task and the library and drops
// the task. With --study it walks for the server's teach list, selects the
// study's first entry and learns it. The frame of each scene it
// reaches goes to TARNWICK_DUMP_DIR as a PNG. Exit code 0 when the world
// (the battle) was reached, 3 when it was not (after the time-out, 60 s by
// default), 4 when a frame the scenes called still was not the frame they
// would have drawn (checked on every run but --idle), else the client's own.
// With --evening it walks through one evening of play in one session (the
// chat, the bag, the NPC's shop, a trade, a team, the property, skill,
// pet, family, task, map and help windows, a stall, the battle fought
// with the command bar) and leaves through the system menu; exit code 0
// once back at the log-in, 300 s by default.
// With --newbie-help it closes the newbie help's tip by a click, opens and
// closes its first page, and changes the role through the system menu.
// With --idle it times FRAMES frames of a scene waiting for the player,
// prints the processor time they took and the peak memory, and quits with
// 0: the log-in scene without logging in (the default), the world once
// reached, or the battle the walk brings (as with --battle) waiting for
// the player's first command.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/app/ClientStartup.h"
#include "tools/scriptedrun/ScenePilot.h"

int main(int argc, char** argv) {
    PilotScript script;
    if (const char* password = std::getenv("TARNWICK_PASSWORD"))
        script.password = password;
    std::vector<std::string> arguments;
    bool timeoutGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(argv[i], "--help")) {
            std::printf("usage: scriptedrun [--account NAME] [--role NAME] [--new-name NAME] [--timeout SECONDS] "
                        "[--battle] [--chat] [--team] [--trade] [--duel] [--friends] [--area-map] [--recipes-help] [--stall] [--family] [--account-server] [--property] [--pets] [--newbie-help] [--question] [--settings] [--mall] [--tasks] [--study] [--evening] [--idle FRAMES [--idle-at login|world|battle]] [ARGUMENT...]\n(start it in a client folder through runclient "
                        "--program scriptedrun)\n");
            return 0;
        }
        if (!std::strcmp(argv[i], "--account") && value) {
            script.account = argv[++i];
        } else if (!std::strcmp(argv[i], "--role") && value) {
            script.role = argv[++i];
        } else if (!std::strcmp(argv[i], "--new-name") && value) {
            script.newName = argv[++i];
        } else if (!std::strcmp(argv[i], "--timeout") && value) {
            const long seconds = std::strtol(argv[++i], nullptr, 10);
            if (seconds < 1 || seconds > 3600) {
                std::fprintf(stderr, "scriptedrun: --timeout takes 1 to 3600 seconds\n");
                return 2;
            }
            script.timeoutMs = uint32_t(seconds) * 1000u;
            timeoutGiven = true;
        } else if (!std::strcmp(argv[i], "--battle")) {
            script.battle = true;
        } else if (!std::strcmp(argv[i], "--chat")) {
            script.chat = true;
        } else if (!std::strcmp(argv[i], "--team")) {
            script.team = true;
        } else if (!std::strcmp(argv[i], "--trade")) {
            script.trade = true;
        } else if (!std::strcmp(argv[i], "--duel")) {
            script.duel = true;
        } else if (!std::strcmp(argv[i], "--friends")) {
            script.friends = true;
        } else if (!std::strcmp(argv[i], "--area-map")) {
            script.areaMap = true;
        } else if (!std::strcmp(argv[i], "--recipes-help")) {
            script.recipesHelp = true;
        } else if (!std::strcmp(argv[i], "--stall")) {
            script.stall = true;
        } else if (!std::strcmp(argv[i], "--family")) {
            script.family = true;
        } else if (!std::strcmp(argv[i], "--account-server")) {
            script.accountServer = true;
        } else if (!std::strcmp(argv[i], "--property")) {
            script.property = true;
        } else if (!std::strcmp(argv[i], "--newbie-help")) {
            script.newbieHelp = true;
        } else if (!std::strcmp(argv[i], "--pets")) {
            script.pets = true;
        } else if (!std::strcmp(argv[i], "--question")) {
            script.question = true;
        } else if (!std::strcmp(argv[i], "--settings")) {
            script.settings = true;
        } else if (!std::strcmp(argv[i], "--mall")) {
            script.mall = true;
        } else if (!std::strcmp(argv[i], "--tasks")) {
            script.tasks = true;
        } else if (!std::strcmp(argv[i], "--study")) {
            script.study = true;
        } else if (!std::strcmp(argv[i], "--evening")) {
            script.evening = true;
        } else if (!std::strcmp(argv[i], "--idle") && value) {
            const long frames = std::strtol(argv[++i], nullptr, 10);
            if (frames < 1 || frames > 100000) {
                std::fprintf(stderr, "scriptedrun: --idle takes 1 to 100000 frames\n");
                return 2;
            }
            script.idleFrames = int(frames);
        } else if (!std::strcmp(argv[i], "--idle-at") && value) {
            const std::string at = argv[++i];
            if (at == "login") {
                script.idleAt = PilotScript::kIdleLogin;
            } else if (at == "world") {
                script.idleAt = PilotScript::kIdleWorld;
            } else if (at == "battle") {
                script.idleAt = PilotScript::kIdleBattle;
                script.battle = true;
            } else {
                std::fprintf(stderr, "scriptedrun: --idle-at takes login, world or battle\n");
                return 2;
            }
        } else {
            arguments.emplace_back(argv[i]);
        }
    }
    if (script.evening && !timeoutGiven)
        script.timeoutMs = 300000;
    // Every scripted play checks that a frame the scenes call still is the
    // frame they would draw; a timed idle draws only what it must.
    if (script.idleFrames == 0)
        setenv("TARNWICK_CHECK_STILL", "1", 0);
    ScenePilot pilot(script);
    const int code = RunClientProcess(arguments, [&pilot] { return pilot.Wrap(MakeGameStepParts()); });
    if (const int misses = LastRunStillMisses()) {
        std::printf("scripted run: %d still frames were not the same\n", misses);
        return 4;
    }
    const ScenePilot::Result result = pilot.GetResult();
    const ScenePilot::Result wanted = script.evening  ? ScenePilot::kLeftTheWorld
                                      : script.battle ? ScenePilot::kReachedTheBattle
                                                      : ScenePilot::kReachedTheWorld;
    if (result != wanted && result != ScenePilot::kIdleMeasured)
        return 3;
    return code;
}
