// What the battle command tests stand on: the model fixture (tables with
// rows of their own, texts that are their keys, the notices, a connection
// to the test server recording every request), a game data set on it, a
// fighter table bound to the target markers with a small battle laid out,
// a pick state, a cursor with the battle's shapes, a command manager and
// a desktop that records what it is asked and hands commands on.
//
// The battle: the own player at 12 and its pet at 17, a friend at 13 and
// the friend's pet at 18; monsters at 2 and 7 (alive), 3 (fallen); an
// enemy player at 1 and an enemy pet at 6.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/CmdManager.h"
#include "client/battle/ui/FightPick.h"
#include "client/battle/ui/FightShortcutBars.h"
#include "client/battle/ui/IFightDesktop.h"
#include "client/data/CGameDataSet.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekCursor.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace fightcmdtest {

using tablestest::Columns;
using testserver::Record;

// Skill and magic rows; cost mode 1 makes the cost a percentage.
inline Columns SkillRow(int id, int level, int category, int targets, int cost, int mode = 0, int weapons = 0) {
    return tablestest::Sample("SkillLib.csv", {{0, std::to_string(id)},
                                               {1, std::to_string(level)},
                                               {2, std::to_string(category)},
                                               {4, std::to_string(weapons)},
                                               {5, std::to_string(targets)},
                                               {10, std::to_string(cost | mode << 16)},
                                               {15, "skill" + std::to_string(id)},
                                               {16, "skill" + std::to_string(id)}});
}
inline Columns MagicRow(int id, int level, int category, int targets, int cost, int weapons = 0) {
    return tablestest::Sample("magicLib.csv", {{0, std::to_string(id)},
                                               {1, std::to_string(level)},
                                               {2, std::to_string(category)},
                                               {4, std::to_string(targets)},
                                               {8, std::to_string(cost)},
                                               {13, std::to_string(weapons)},
                                               {14, "magic" + std::to_string(id)},
                                               {15, "magic" + std::to_string(id)}});
}
// An item of a kind with target flags, usable in fights unless told.
inline Columns ItemRow(int id, int kind, int targets, int usePlace = 1) {
    return tablestest::Sample("ItemLib.csv", {{0, std::to_string(id)},
                                              {1, std::to_string(kind)},
                                              {5, std::to_string(targets)},
                                              {7, std::to_string(usePlace)},
                                              {14, "item" + std::to_string(id)},
                                              {15, "1"},
                                              {16, "item" + std::to_string(id)}});
}

// The 12 bytes of a fight command as the server receives it.
inline Record FightCommand(int target, int actor, int kind, uint32_t value) {
    std::string bytes(12, '\0');
    bytes[3] = char(target);
    bytes[4] = char(actor);
    bytes[5] = char(kind);
    for (int i = 0; i < 4; ++i) bytes[size_t(8 + i)] = char(value >> (8 * i));
    return {PacketType::KELGP_C_TYPE_FIGHTCOMMAND, bytes};
}

class RecordingDesktop : public IFightDesktop {
public:
    void PushSentRequest(const FightCmdRequest& request) override { pushed.push_back(request); }
    int IssueRequest(const FightCmdRequest& request) override {
        issued.push_back(request);
        return commands ? commands->IssueCommand(request) : 0;
    }
    int PlayerCommand(int code) override {
        playerCommands.push_back(code);
        return commands ? commands->IssueCommand(kCmdActorPlayer, kCmdGroupMenu, code, 0, FightCmdArg()) : 0;
    }
    int PetCommand(int code) override {
        petCommands.push_back(code);
        return commands ? commands->IssueCommand(kCmdActorPet, kCmdGroupMenu, code, 0, FightCmdArg()) : 0;
    }
    void ClearShortcutSlot(int slot) override {
        cleared.push_back(slot);
        if (bars)
            bars->ClearShortcutSlot(slot);
    }

    CmdManager* commands = nullptr;
    FightShortcutBars* bars = nullptr;
    std::vector<FightCmdRequest> pushed;
    std::vector<FightCmdRequest> issued;
    std::vector<int> playerCommands;
    std::vector<int> petCommands;
    std::vector<int> cleared;
};

class FightCommandFixture : public modeltest::ModelFixture {
protected:
    // Skills: 10 (list 1, enemies), 11 (list 2, the own side), 12 (list 1,
    // 10 % of the maximum MP), 13 (passive), 14 (needs a sword); magic:
    // 20 (list 1), 306 (list 2, revives); items: 9999 and 27002 (revive), 40 (a
    // potion), 41 (a bomb), 42 (not for fights), 43 (kind 1).
    void SetUp() override {
        ModelFixture::SetUp();
        Connect();
        WriteRows("SkillLib.csv", {SkillRow(10, 1, 1, 1 | 16, 5), SkillRow(11, 1, 3, 1 | 2, 5),
                                   SkillRow(12, 1, 1, 16, 10, 1), SkillRow(13, 1, 6, 16, 0),
                                   SkillRow(14, 1, 1, 16, 0, 0, 128), SkillRow(30, 2, 1, 16, 8), SkillRow(31, 1, 3, 1 | 2, 0)});
        WriteRows("magicLib.csv", {MagicRow(20, 3, 1, 16, 5), MagicRow(306, 1, 2, 1 | 2, 5), MagicRow(32, 1, 2, 1 | 2, 0),
                                   MagicRow(33, 1, 4, 16, 50)});
        WriteRows("ItemLib.csv", {ItemRow(9999, 1024, 1 | 2), ItemRow(27002, 32768, 2), ItemRow(40, 1024, 1), ItemRow(41, 2082, 0),
                                  ItemRow(42, 1024, 1, 0), ItemRow(43, 1, 1)});
        WriteRows("PetLib.csv", {tablestest::Sample("PetLib.csv", {{0, "501"}, {5, "2"}, {6, "wolf"}}),
                                 tablestest::Sample("PetLib.csv", {{0, "502"}, {5, "1"}, {6, "sprite"}})});
        Load();
        ASSERT_EQ(1, data.Init(&player, &tables, &effects));
        player.m_Info.m_nHP = 100;
        player.m_Info.m_nMP = 100;
        player.m_Info.m_nMaxMP = 105;
        data.m_Bag.SetCapacity(20);

        cursor = new ekCursor();
        ASSERT_EQ(1, cursor->Init());
        for (int shape : {0x1000, 0x1007, 0x2000, 0x2001, 0x2002, 0x2003, 0xA007, 0xB000, 0xB001, 0xB002, 0xB003, 0xB004})
            ASSERT_EQ(1, cursor->AddShape(shape, Image("cursor" + std::to_string(shape), 2, 2, uitest::kRed).c_str(),
                                          nullptr));

        ASSERT_EQ(1, TargetMarker::Bind(&fighters));
        TargetMarker::Clear();
        Fighter(12, FighterSlot::kKindOwnPlayer, 1, 50);
        Fighter(17, FighterSlot::kKindPet, 2, 50);
        Fighter(13, FighterSlot::kKindPlayer, 3, 50);
        Fighter(18, FighterSlot::kKindPet, 4, 50);
        Fighter(2, FighterSlot::kKindNpc, 5, 50);
        Fighter(7, FighterSlot::kKindNpc, 6, 50);
        Fighter(3, FighterSlot::kKindNpc, 7, 0);
        Fighter(1, FighterSlot::kKindPlayer, 8, 50);
        Fighter(6, FighterSlot::kKindPet, 9, 50);
        OwnFightPos = 12;
        OwnPetFightPos = 17;
        Select(255);

        context = {&data, &pick, cursor};
        ASSERT_EQ(1, commands.Init(context, &desktop));
        desktop.commands = &commands;
    }
    void TearDown() override {
        commands.Clear();
        TargetMarker::Unbind(&fighters);
        OwnFightPos = OwnPetFightPos = kNoFightPos;
        cursor->Release();
        ModelFixture::TearDown();
    }

    void Fighter(int pos, int kind, int64_t id, int hp) {
        fighters.ClearSlot(pos);
        const int ok = kind == 0 || kind == 3 ? fighters.SetFighter(pos, kind, new ekPlayerObj(), id, "p", 0)
                                              : fighters.SetFighter(pos, kind, new ekUnitObj(), id, "u", -1);
        ASSERT_EQ(1, ok);
        fighters.GetSlot(pos)->m_nHp = hp;
    }
    void Hp(int pos, int hp) { fighters.GetSlot(pos)->m_nHp = hp; }
    // 255 selects nobody.
    void Select(int pos) { TargetMarker::SetHover(pos == 255 ? 20 : pos); }
    int Selected() const { return TargetMarker::State().hover; }

    // The fighting pet: 501 uses skills, 502 magic; its slots from packed
    // (id << 16 | level) values.
    CPetRecord* FightPet(int petId, int hp, int mp, const std::vector<uint32_t>& slots = {}) {
        CPetRecord* pet = data.m_Pets.AddPet(petId);
        pet->m_nHP = hp;
        pet->m_nMP = mp;
        pet->ClearSkillSlotsFrom(int(slots.size()));
        for (size_t i = 0; i < slots.size(); ++i) pet->SetSkillSlot(int(i), slots[i]);
        data.m_Pets.SetFightPetIndex(data.m_Pets.GetCount() - 1);
        return pet;
    }
    // A learned skill or magic entry in a list.
    void Learn(bool skill, int list, int id, int level) {
        SSkillEntry e;
        e.m_nId = id;
        e.m_nLevel = level;
        e.m_strIcon = "UIGame\\Icon\\learned" + std::to_string(id) + ".mgff";
        if (skill)
            data.m_Skills.m_Lists[list - 1].push_back(e);
        else
            data.m_Magics.m_Lists[list - 1].push_back(e);
    }
    void Bag(int slot, int itemId, int count = 1) { ASSERT_EQ(1, data.m_Bag.SetSlot(slot, itemId, count, 0)); }

    int Issue(int actor, int group, int code, FightCmdArg arg = FightCmdArg()) {
        return commands.IssueCommand(actor, group, code, 0, arg);
    }
    static FightCmdArg Skill(int isSkill, int list, int index) { return FightCmdArg(TSkillCmdParam{isSkill, list, index}); }

    scenetest::SceneHooksScope hooks;
    SEffectContext effects;
    CGameDataSet data;
    FighterSlotTable fighters;
    CursorPickState pick;
    ekCursor* cursor = nullptr;
    FightCmdContext context;
    RecordingDesktop desktop;
    CmdManager commands;
};

}  // namespace fightcmdtest
