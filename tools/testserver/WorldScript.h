// The test server's side of the map scene, after the role selection let
// the player in: it checks and notes every team report (request 34) the
// client sends while the own player moves, and at chosen reports answers
// with what a test wants next (a map change, a refusal, a battle) or ends
// the connection.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/LoginScript.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/WorldRecords.h"

namespace testserver {

// What the server does once it has received that many team reports.
struct WorldStep {
    size_t afterReports = 1;
    std::vector<Record> send;
    bool close = false;
};

// What the server answers to the requests for the player's data: the bag
// (64 -> 0x4020), the equipment (65 -> 0x4021), skill and magic levels
// (61 -> 0x40E3, 60 -> 0x40E2), tasks (62 -> 0x40E4), recipes (63 ->
// 0x4244) and the shortcut layout (7936 -> 0x4600). The NPCs of map 1
// stand near the start (the sample folder's unit 0) and come with the bag.
std::vector<ShownNpc> StartNpcs();

struct WorldSettings {
    std::vector<WorldStep> steps;
    uint16_t bagCapacity = 40;
    std::vector<WorldItem> bag;
    std::vector<WorldItem> equipment;
    std::vector<std::string> shortcuts;
    // The learned skills {id, level} (0x40E3); none: the empty list.
    std::vector<LevelEntry> skills;
    std::vector<ShownNpc> npcs = StartNpcs();
    // Not 0: an area line (request 36) comes back as this player's
    // saying (0x4702), as the server echoes what is said near him.
    uint32_t chatSpeaker = 0;
    // The NPCs answer talks, answers and purchases (InstallNpcShop).
    bool npcShop = true;
    // Not 0: a team request (48) is answered by its target joining the
    // team this player (the own one) leads (0x4705), named as here.
    uint32_t teamLeader = 0;
    std::vector<ShownPlayer> teamJoiners;
    // Other players shown on map 1 with the bag's answer (0x4613).
    std::vector<ShownPlayer> players;
    // Player kTradePartner stands near the start and trades (InstallTrade).
    bool trade = false;
    // The recipe list (63) is answered by production kind 1 of branch 1
    // learned (0x4240) and the sample recipes 1 and 2 (0x4244); each
    // production request (272) is logged.
    bool recipes = false;
    // The own player (ownId) may open a stall, and player kStallOwner
    // stands near the start with his (InstallStall).
    bool stall = false;
    uint32_t ownId = 0;
    // Not 0: the bag's answer brings the family this player (the own one)
    // is master of (0x42A0 kind 1, with Bob, and its emblem 0x42A7); a
    // board text (310) is logged and comes back as the board (0x42A8).
    uint32_t familyMaster = 0;
    // Player kTradePartner stands near the start and takes up a duel
    // (InstallDuel).
    bool duel = false;
    // The account server's invitation comes with the bag and answers its
    // requests (InstallAccountServer).
    bool accountServer = false;
    // The own player's free points come with the bag, their spending is
    // confirmed, and kTradePartner stands near the start to be inspected
    // (InstallProperty).
    bool property = false;
    // The anti-bot question (QuestionRecord) comes after the account
    // server's payout, or with the bag without the account server; its
    // answer (7940) is logged in hex (InstallQuestion).
    bool question = false;
    // The item mall and the bank: the gold and silver come with the bag
    // (0x4300), pages and purchases are answered and the purchase opens
    // the bank (InstallMall).
    bool mall = false;
    // The skill study: a learn request (110) is logged in hex and
    // answered by its entry's last level (0x40CB, finished); a leave
    // (111) is logged (InstallStudy).
    bool study = false;
    // 62 is answered with kLoggedTasks (task list 0x40E4, one sub task
    // each), and a drop request (160) is logged by TaskDropLine (InstallTasks).
    bool tasks = false;
    // A move of a bag item to the equipment (71) is logged by WearLine and
    // answered by the slot lists (0x404C) with the bag slot freed and the
    // item worn (InstallWear).
    bool wear = false;
    // Not empty: chatSpeaker says this once the bag has been answered, a
    // line for the chat to show before the player says anything.
    std::string greeting;
};

// The log line of a move from the bag to the equipment: "wear SLOT at
// POSITION"; a position the request leaves open is the weapon's, 0.
std::string WearLine(uint16_t bagSlot, uint16_t position);

// The tasks the test server's task list logs, and the log line of a drop
// request: "drop task ID".
inline constexpr uint32_t kLoggedTasks[] = {1, 2};
std::string TaskDropLine(uint32_t task);

// The log line of a production request: "produce RECIPE x COUNT".
std::string ProduceLine(uint32_t recipe, uint16_t count);

// The family of WorldSettings::familyMaster: its id, name and other member.
enum : int32_t { kSampleFamilyId = 5, kSampleFamilyMember = 200003 };
inline constexpr const char* kSampleFamilyName = "Tarn";

// The account server of the test server: the service it opens and the
// points a query finds.
enum : uint32_t { kAccountService = 77, kAccountPoints = 500 };

// 0x46F4 with three answers: categories 0, 1 and 2, pictures 1, 2 and 3.
Record QuestionRecord();

// The player the test server's trade is with, and what he offers: one
// sample sword and 50 money.
enum : uint32_t { kTradePartner = 100001, kTradePartnerMoney = 50, kTradePartnerItem = 1001 };
ShownPlayer TradePartner();
// The own player's id in a duel with kTradePartner (no game master's).
enum : uint32_t { kDuelChallenger = 200001 };
// The bag slot the traded item arrives in.
enum : uint16_t { kTradeArrivalSlot = 9 };
// 0x4710, a trade request of the partner: {u32 1, u32 id, name}.
Record TradeRequestRecord();

// The stalling player, his goods and what the own stall's goods fetch.
enum : uint32_t { kStallOwner = 100002, kStallGoodsPrice = 40, kStallGoodsKey = 0x5151, kStallSaleMoney = 120 };
ShownPlayer StallOwner();
// 0x4320, effect 1008 (the stall may open anywhere) for ten minutes.
Record StallEffectRecord();

// The mall's balances, what each of its goods (the sample sword) costs
// in gold, and the bank's money and items the purchase opens it with.
enum : int32_t { kMallGold = 1000, kMallSilver = 50, kMallPrice = 30, kMallGoods = 13, kBankMoney = 700 };

// What the inspected kTradePartner shows, and the own player's attributes
// and free points of WorldSettings::property.
enum : uint16_t { kInspectedLevel = 12, kPropertyAttribute = 5, kPropertyFreePoints = 3 };
// 0x43F0 of kTradePartner: his level and kTradePartnerItem worn at
// position 0.
Record InspectedPlayerRecord();

// The teacher and the skill of TeachListRecord: 0x40CA teaching the
// sample skill 1 at level 1 for nothing.
enum : uint32_t { kStudyTeacher = 9, kStudySkill = 1 };
Record TeachListRecord();

class WorldScript {
public:
    explicit WorldScript(WorldSettings settings = {});

    // Installs the answer of request 34; lines go to log too (may be
    // empty). The script keeps a pointer to this object, which must
    // outlive the server.
    void Install(Script* script, LoginLog log = {});

    // The reports received, in order, and every line logged so far (one
    // "answered <type>" per data request, "layout <codes>" per layout saved,
    // "said <text>" per area line).
    std::vector<std::vector<MovingPlayer>> Reports() const;
    std::vector<std::string> Lines() const;

private:
    void OnReport(Peer& peer, const Record& record);
    void OnAreaChat(Peer& peer, const Record& record);
    // Logs "team request <target> (<length> bytes)" and answers it.
    void OnTeamRequest(Peer& peer, const Record& record);
    void Answer(Peer& peer, uint16_t request, const Record& answer);
    void Log(const std::string& line);
    // The NPC talk and its shop: 80 a page of words and two answers, 81
    // (the first answer) the money and buying shop list 1, 85 the trade's
    // result and the bought goods in the first free bag slots.
    void InstallNpcShop(Script* script);
    // The trade with kTradePartner: 96 naming him opens it (0x40D0) with
    // his offer (0x40D1); 99, the own offer, has him lock and confirm
    // (0x40D3, 0x40D4); 101 completes it (0x40D5) and moves the items in
    // the bag (0x404C), after which he asks for another trade (0x4710).
    // 97, 98, 100 and 102 are noted. Every request is logged in hex.
    void InstallTrade(Script* script);
    // The stall: 288 opens the own stall (0x471A), 289 ends it (0x471B),
    // 290 puts the goods on (0x471C) and sells one piece at once (0x40DC);
    // 292 naming kStallOwner shows his two goods (0x40DA), 293 buys (0x40DB).
    // Every request is logged in hex.
    void InstallStall(Script* script);
    // The family of WorldSettings::familyMaster and its board.
    void InstallFamily(Script* script);
    // The duel with kTradePartner: 144 opens the preparation (0x4220) with
    // the own player (kDuelChallenger) against him; 153 closes it (0x4757) and sends a
    // wealth ranking (0x4400). Both are logged in hex.
    void InstallDuel(Script* script);
    // The account server: 0x42C0 (service kAccountService) with the bag;
    // 336 answered with 0x42C1 (kAccountPoints, result 0), 337 with 0x42C2
    // (the amount, result 0). Every request is logged in hex.
    void InstallAccountServer(Script* script);
    // The property dialog and the inspection: 0x42D6 (kPropertyAttribute
    // each, kPropertyFreePoints) with the bag; 112 confirmed by 0x4740 with
    // its own bytes; 176 naming kTradePartner answered with
    // InspectedPlayerRecord. Both requests are logged in hex.
    void InstallProperty(Script* script);
    // The question of WorldSettings::question and its logged answer.
    void InstallQuestion(Script* script);
    // The mall: 369 answered with a page of kMallGoods (0x4301, mode 3);
    // 370 with its purchase (0x4302, the gold lowered by price x
    // quantity), then the bank's contents (0x40C5, kBankMoney and two
    // swords). 369, 370, 106 and 107 are logged in hex.
    void InstallMall(Script* script);
    // The skill study of WorldSettings::study.
    void InstallStudy(Script* script);
    // The task log of WorldSettings::tasks.
    void InstallTasks(Script* script);
    // The wearing of WorldSettings::wear and the greeting.
    void InstallWear(Script* script);
    void InstallGreeting(Script* script);

    mutable std::mutex m_lock;
    WorldSettings m_settings;
    LoginLog m_log;
    std::vector<std::vector<MovingPlayer>> m_reports;
    std::vector<std::string> m_lines;
    // What the NPC shop sold, in the bag slots it took.
    std::vector<WorldItem> m_bought;
    // The mall's gold as the purchases left it.
    int32_t m_nMallGold = kMallGold;
};

}  // namespace testserver
