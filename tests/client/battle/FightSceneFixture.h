// The battle scene on a headless desktop over the sample folder: its two
// player models, its units (unit 1 is the battle monster of monster id 1),
// its tables, marker and number images; the engine interfaces the scene
// asks for (input, 3D sound and a music recorder); the own player on the
// map with a pet; the fight UI manager and the command manager as
// recorders.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ekRegistry.h"
#include "client/battle/clGameFightRender.h"
#include "base/ekPixel565.h"
#include "client/battle/fighters/CFightHitedObjImgLoader.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/PetModels.h"
#include "client/shell/core/IGameResources.h"
#include "client/world/CursorPickState.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekCharPartDB.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "engine/image/ekCursor.h"
#include "engine/image/ekMGFFImageSource.h"
#include "include/IAudio.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/client/shell/StubResources.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/client/RecordingFightParts.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/devices/QuietAudio.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/testserver/FightRecords.h"

namespace fighttest {

// Records pausing, resuming and stopping as text such as "Pause 3", in one list so that tests can
// check their order too. Other calls go through to the quiet device.
class RecordingAudio final : public ektest::Counted<devices::QuietAudio> {
public:
    void Pause(int channel) override { calls.push_back("Pause " + std::to_string(channel)); }
    void Resume(int channel) override { calls.push_back("Resume " + std::to_string(channel)); }
    void Stop(int channel) override { calls.push_back("Stop " + std::to_string(channel)); }

    std::vector<std::string> calls;
};

class FightResources final : public shelltest::StubResources {
public:
    int64_t GetOwnPlayerId() const override { return kOwnId; }

    // The fixture gives this same id to the player's data and to the player on the map, which ties
    // the three together as the own player.
    static constexpr int64_t kOwnId = 77;
};

class RecordingMapScene final : public IFightMapScene {
public:
    bool HasDetachedChat() override { return detached; }
    void LendDetachedChat() override { calls.push_back("lend"); }
    // Destroying the chat also clears the flag, so a later HasDetachedChat answers false. Lending
    // it leaves the flag as it was.
    void DestroyDetachedChat() override {
        calls.push_back("destroy chat");
        detached = false;
    }
    void HideTradeDialog() override { calls.push_back("hide trade"); }
    void HideBattleHiddenDialog() override { calls.push_back("hide map dialog"); }

    bool detached = true;
    std::vector<std::string> calls;
};

// Loads a library, creates one of its objects and registers it under the interface's name. A
// failed check ends just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// their own set-up as well.
template <class T>
void Publish(const char* lib, const char* className, const char* name, int version) {
    IICF* registry = ekGetRegistry();
    ASSERT_EQ(1, ekLoadLib(lib)) << lib;
    auto* object = static_cast<T*>(registry->CreateObject(className, name, version));
    ASSERT_NE(nullptr, object) << name;
    registry->RegisterObject(object, name);
    // The reference from CreateObject is given up after the registration, not before, when nothing
    // else would hold the object.
    object->Release();
}

class FightSceneFixture : public uitest::UiFixture {
protected:
    static constexpr uint32_t kPetId = 1;

    void SetUp() override {
        UiFixture::SetUp();
        // The sample files have to be on disk before the tables, models and units below are loaded
        // from them.
        ASSERT_TRUE(samplefolder::WriteLooseFiles(dir().path()));
        ASSERT_NO_FATAL_FAILURE(Publish<IInput>("keystrel", "input", "IInput", 2));
        ASSERT_NO_FATAL_FAILURE(Publish<I3DAudio>("sonarix", "sonarix", "I3DAudio", 1));
        // The recorder is a member and not a library's object, so a test can read its calls
        // directly.
        ekGetRegistry()->RegisterObject(&audio, "IAudio");
        ASSERT_EQ(1, CFightHitedObjImgLoader::InitRes(&mgr()));

        ASSERT_EQ(1, tables.LoadMonsterImgID());
        ASSERT_EQ(1, LoadCharPartDB("Reslib\\CharPartDB.csv"));
        for (int i = 0; i < 2; ++i) {
            modelImages[i].reset(new ekMGFFImageSource());
            models[i].SetImageSource(modelImages[i].get());
            char folder[32];
            // The two models load from NPC\MLib000 and NPC\MLib001, each with its own image
            // source.
            std::snprintf(folder, sizeof folder, "NPC\\MLib%03d", i);
            ASSERT_EQ(1, models[i].Initialize(8 << 20, folder, 23, i));
        }
        unitImages.reset(new ekMGFFImageSource());
        units.SetImageSource(unitImages.get());
        ASSERT_EQ(1, units.Init("NPC", 8 << 20));

        SPlayerInfo& own = player.m_Info;
        own.m_nId = uint32_t(FightResources::kOwnId);
        std::snprintf(own.m_szName, sizeof own.m_szName, "%s", "hero");
        own.m_wLevel = 20;
        own.m_btSex = 1;
        // Tests reckon from these vitals: a loss of 30 must leave 50.
        own.m_nHP = 80;
        own.m_nMaxHP = 120;
        players.SetOwnPlayerId(uint32_t(FightResources::kOwnId));
        ekPlayerObj* ownActor = new ekPlayerObj();
        // The own actor uses the second model, while the allies built by Costar use model 0.
        ASSERT_EQ(1, ownActor->Initialize(0, &models[1]));
        ASSERT_GE(players.AddPlayer("hero", uint32_t(FightResources::kOwnId), 0, ownActor), 0);
        CPetRecord* pet = pets.AddPet(kPetId);
        ASSERT_NE(nullptr, pet);
        std::snprintf(pet->m_szName, sizeof pet->m_szName, "%s", "pup");
        pet->m_nLevel = 25;
        pet->m_nHP = 30;
        pet->m_nMaxHP = 40;

        FightWorld world;
        world.tables = &tables;
        world.player = &player;
        world.pets = &pets;
        world.players = &players;
        // Hands over the address of the first of the two models.
        world.models = models;
        world.units = &units;
        // The scene is built and wired but not started: each test calls Init itself and can change
        // parts of the scene before that.
        scene = std::make_unique<clGameFightRender>();
        // The map's music channel and the cursor state go in by address, so what the scene does to
        // them shows in the fixture's members.
        scene->SetWorld(world, &mapMusic, &pick);
        scene->SetFightUI(&ui);
        scene->SetCommands(&commands);
    }
    void TearDown() override {
        // The scene goes first, while the hit images and the members it was given pointers to
        // still exist.
        scene.reset();
        CFightHitedObjImgLoader::FreeRes();
        UiFixture::TearDown();
    }

    int Init() { return scene->Init(&tasks, SceneContext{&mgr(), &resources, nullptr}); }
    // Calls the handler directly, past DispatchPacket, so the test does not depend on how the
    // dispatch treats a set-up record.
    void Setup(const testserver::Record& r) {
        scene->NetEventFightSetup(reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size());
    }
    void Round(const testserver::Record& r) {
        scene->NetEventFightRound(reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size());
    }
    // Gives a read-only view and dereferences without a check, so pos must be one the table has.
    // Tests that change a fighter go through GetSlots instead.
    const FighterSlot& Slot(int pos) { return *scene->GetSlots().GetSlot(pos); }

    static testserver::SetupFighter Monster(uint8_t pos, int level = 5, int kind = 1) {
        testserver::SetupFighter f;
        f.id = 1;
        f.kind = uint8_t(kind);
        f.pos = pos;
        // A monster's level travels in the first item field of the record.
        f.items[0] = uint16_t(level);
        f.name = "wolf";
        return f;
    }
    // Kind 0 marks a player's record. The id 900 differs from the own 77, so the fighter is taken
    // for somebody else.
    static testserver::SetupFighter Costar(uint8_t pos, int id = 900) {
        testserver::SetupFighter f;
        f.id = id;
        f.kind = 0;
        f.pos = pos;
        f.model = 0;
        f.name = "ally";
        return f;
    }

    ektest::ReportCapture log;
    RecordingAudio audio;
    shelltest::FakeTaskMgr tasks;
    FightResources resources;
    RecordingFightUI ui;
    RecordingFightCommands commands;
    CIDParseTool tables;
    CPlayerData player;
    PetList pets;
    GamePlayer players;
    // The models and units hold plain pointers to their image sources. Declaring each source
    // before its user makes it the later one to be destroyed.
    std::unique_ptr<ekMGFFImageSource> modelImages[2];
    ekPlayerModel models[2];
    std::unique_ptr<ekMGFFImageSource> unitImages;
    ekUnitImageMgr units;
    int32_t mapMusic = 3;
    CursorPickState pick;
    // Declared last and so destroyed first, which keeps the members it points to alive even when
    // TearDown has not reset it.
    std::unique_ptr<clGameFightRender> scene;
};

}  // namespace fighttest
