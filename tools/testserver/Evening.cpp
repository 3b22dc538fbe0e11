#include "tools/testserver/Evening.h"

#include "client/shell/net/PacketTypes.h"
#include "tools/tabledata/TableWriter.h"

namespace testserver {

Record EveningOwnPlayer() {
    Record own = OwnPlayerRecord(0, 408, 404, 1, "");
    // {+212 u16 free points, +214 u16 level}
    own.bytes[214] = char(kEveningLevel & 0xFF);
    own.bytes[215] = char(kEveningLevel >> 8);
    return own;
}

WorldSettings EveningWorld(uint32_t leaderId) {
    WorldSettings w;
    // A sword to wear and the potion on the shortcut bar's first cell.
    w.bag = {{1001, 40, kEveningSwordSlot, 1}, {tabledata::kSamplePotionItem, 0, 4, 5}};
    w.shortcuts = {"IF04"};
    w.skills = {{1, 1}};
    w.wear = true;
    w.chatSpeaker = kTradePartner;
    w.greeting = kEveningGreeting;
    w.trade = true;
    ShownPlayer tom;
    tom.id = kEveningTeamMate, tom.x = 480, tom.y = 440, tom.name = "Tom";
    w.players = {tom};
    w.teamLeader = leaderId;
    w.teamJoiners = {tom};
    w.property = true;
    w.familyMaster = leaderId;
    w.tasks = true;
    w.stall = true;
    // The pet comes with the first walk's report and fights at once.
    std::string pet(103, '\0'), fighting(5, '\0');
    pet[4] = 1;  // the sample pet
    w.steps.push_back({1, {{PacketType::KELGP_G_TYPE_NEWPET, pet}, {PacketType::KELGP_G_TYPE_FIGHTPET, fighting}}, false});
    return w;
}

BattleSettings EveningBattle(uint32_t characterId) {
    BattleSettings b;
    b.armedBy = PacketType::KELGP_C_TYPE_BUYFROMSTALL;
    b.fighters = {SampleMonster(kEveningWolfPos, "Wolf")};
    FightWin win;
    win.characterId = characterId, win.exp = 30;
    b.turns = {WinningTurn(win)};
    return b;
}

}  // namespace testserver
