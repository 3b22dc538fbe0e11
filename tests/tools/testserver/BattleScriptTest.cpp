// The battle script on loopback, seen from the network client: a team
// report brings the battle, and each fight command (request 4098) gets the
// answer of its turn.
#include <gtest/gtest.h>

#include "client/battle/playback/FightActionRecord.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/shell/NetFixture.h"
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/WorldRecords.h"

namespace {

using testserver::Record;

// Builds the 12 bytes of a fight command: target at 3, actor at 4, kind at 5 and the value at 8 to
// 11, low byte first, so 0x1234 becomes 34 12 00 00. The other bytes stay zero.
Record Command(uint8_t target, uint8_t actor, uint8_t kind, uint32_t value = 0) {
    std::string b(12, '\0');
    b[3] = char(target), b[4] = char(actor), b[5] = char(kind);
    for (int i = 0; i < 4; ++i) b[8 + i] = char(value >> (8 * i));
    return {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, b};
}

// The order of the members matters: they are built as declared, so the script and the battle exist
// before the server is made from them, and they are destroyed in reverse, the client first and the
// server before the battle it answers from.
struct BattleOnLoopback {
    testserver::Script script;
    testserver::BattleScript battle;
    testserver::TestGameServer server;
    CKelGameClient client{64, 5, 4096, 4096};

    // The comma expression installs the battle into the script first and then hands that script to
    // the server. Without it the server would be built from a script that knows nothing of the
    // battle.
    explicit BattleOnLoopback(testserver::BattleSettings settings)
        : battle(std::move(settings)), server((battle.Install(&script), script), 10000) {
        EXPECT_TRUE(server.Start());
        EXPECT_EQ(1, client.Connect("127.0.0.1", server.Port()));
    }
    // Sends one request and returns the records that came back. The caller checks their number,
    // since fewer than asked for may arrive.
    std::vector<Record> Ask(const Record& request, size_t answers) {
        EXPECT_EQ(1, nettest::Send(client, request));
        // Nothing more may come for a request without an answer.
        return answers ? nettest::Drain(client, answers).records : nettest::Drain(client, SIZE_MAX, 200).records;
    }
};

TEST(BattleScript, ATakenAttackPlaysItsStrikeAndEndsTheBattleWithTheWin) {
    testserver::BattleSettings s;
    // The same 80 comes back below as the value of attribute 60002 on the struck position 7.
    s.fighters[0].hp = 80;
    testserver::FightWin win;
    win.characterId = 1001, win.exp = 120;
    s.turns = {testserver::WinningTurn(win)};
    BattleOnLoopback net(s);
    // The team report has to come first, and its two records are taken here so that they are not
    // mistaken for the answer to the command.
    ASSERT_EQ(2u, net.Ask({PacketType::KELGP_C_TYPE_TEAMREPORT, std::string(4, '\0')}, 2).size());

    const std::vector<Record> answer = net.Ask(Command(7, 0, 2), 3);
    ASSERT_EQ(3u, answer.size());
    // Taken (reason 0) for the own player at 12.
    EXPECT_EQ((Record{PacketType::KELGP_G_TYPE_COMMANDREFUSED, std::string("\0\0\0\0\x0C\0\0\0", 8)}), answer[0]);

    ASSERT_EQ(PacketType::KELGP_G_TYPE_BEGINACTION, answer[1].type);
    // The client's own reader takes the record apart, so the checks below see the round as
    // playback would.
    SKelGPBeginActionG round;
    ASSERT_TRUE(ReadBeginAction(reinterpret_cast<const unsigned char*>(answer[1].bytes.data()), answer[1].bytes.size(),
                                &round));
    EXPECT_TRUE(round.complete);
    ASSERT_EQ(1u, round.starts.size());
    EXPECT_EQ(12, round.starts[0].pos);
    ASSERT_EQ(2u, round.moves.size());
    EXPECT_EQ(7, round.moves[0].second);
    EXPECT_EQ(SFightMoveEntry::kRunBack, round.moves[1].kind);
    EXPECT_EQ(12, round.moves[1].second);
    ASSERT_EQ(1u, round.executes.size());
    EXPECT_EQ(7, round.executes[0].target);
    ASSERT_EQ(1u, round.passives.size());
    EXPECT_EQ(7, round.passives[0].pos);
    ASSERT_EQ(1u, round.passives[0].attributes.size());
    EXPECT_EQ(60002, round.passives[0].attributes[0].kind);
    EXPECT_EQ(80, round.passives[0].attributes[0].value);
    // Every action lies within the round, the strike after the run.
    EXPECT_LT(round.moves[0].end, round.executes[0].end);
    EXPECT_LT(round.executes[0].end, round.moves[1].end);

    ASSERT_EQ(PacketType::KELGP_G_TYPE_BATTLERESULTA, answer[2].type);
    ASSERT_EQ(108u, answer[2].bytes.size());
    // Low byte first: E9 03 is 0x03E9, the character 1001, and 0x78 is the 120 experience set
    // above.
    EXPECT_EQ(std::string("\xE9\x03\0\0\x78\0\0\0", 8), answer[2].bytes.substr(0, 8));
    EXPECT_EQ(0, answer[2].bytes[98]) << "the player survived: back to the map";

    ASSERT_EQ(1u, net.battle.Commands().size());
    EXPECT_EQ(7, net.battle.Commands()[0].target);
    EXPECT_EQ(2, net.battle.Commands()[0].kind);
    const std::vector<std::string> lines = net.battle.Lines();
    // One line for the team report, then two for the command: what was asked as target, actor,
    // kind and value, and the types sent back in their order.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("command 7 0 2 0", lines[1]);
    EXPECT_EQ("answered 4098: 0x4110 0x4109 0x472A", lines[2]);
}

// A refusal, a command that is no attack and a pet's command bring the
// answer only; commands beyond the turns and malformed ones none.
TEST(BattleScript, OtherCommandsGetTheAnswerOnlyAndLateOrBadOnesNone) {
    testserver::BattleSettings s;
    s.petPos = 13;
    testserver::CommandTurn refused, taken;
    refused.reason = 7;
    // Three turns for four well-formed commands: the fourth finds none left and gets no answer.
    s.turns = {refused, taken, taken};
    BattleOnLoopback net(s);
    ASSERT_EQ(2u, net.Ask({PacketType::KELGP_C_TYPE_TEAMREPORT, std::string(4, '\0')}, 2).size());

    struct Case {
        Record command;
        std::vector<Record> answer;
    };
    // In the answers byte 4 is the position, 0x0C for the player at 12 and 0x0D for the pet at 13,
    // and byte 5 the reason. The lengths are spelled out because the strings hold zero bytes. The
    // order of the cases counts, as each answered command uses up a turn.
    const Case cases[] = {
        {Command(7, 0, 2), {{PacketType::KELGP_G_TYPE_COMMANDREFUSED, std::string("\0\0\0\0\x0C\x07\0\0", 8)}}},
        {Command(0, 0, 7), {{PacketType::KELGP_G_TYPE_COMMANDREFUSED, std::string("\0\0\0\0\x0C\0\0\0", 8)}}},
        {Command(12, 1, 2), {{PacketType::KELGP_G_TYPE_COMMANDREFUSED, std::string("\0\0\0\0\x0D\0\0\0", 8)}}},
        {Command(7, 0, 2), {}},
        {{PacketType::KELGP_C_TYPE_FIGHTCOMMAND, std::string(11, '\0')}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, net.Ask(c.command, c.answer.size())) << net.battle.Lines().back();
    // One team report and five commands make six records. The last one brings no answer to wait
    // for, so the server is asked whether it has arrived before its log is read.
    ASSERT_TRUE(net.server.WaitForRecords(6, 2000));
    // The late command is still recorded, the one of 11 bytes is not.
    EXPECT_EQ(4u, net.battle.Commands().size());
    EXPECT_EQ("bad command (11 bytes)", net.battle.Lines().back());
}

}  // namespace
