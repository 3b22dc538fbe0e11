// The playback on the fighter fixture: a scene that records what the
// playback asks of it, the floating numbers on the fixture's object
// manager, the sample folder's magic projects behind the fixture's effect
// set (drawn by its object manager, sounding on a silent device), and a
// playback bound to the fixture's fighters.
#pragma once
#include <string>
#include <vector>

#include "base/ekObjectImpl.h"
#include "base/ekRegistry.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/world/GameAfloat.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "engine/image/ekMGFFImageSource.h"
#include "engine/magic/ekMagicTable.h"
#include "include/I3DAudio.h"
#include "tools/devices/Quiet3DAudio.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tests/client/battle/fighters/FighterFixture.h"

namespace playbacktest {

// What every magic instance takes at its start.
class SilentSound final : public ekObjectImpl<SilentSound, devices::Quiet3DAudio> {
public:
    static constexpr const char* kInterfaceName = "I3DAudio";
    static constexpr int kVersion = 1;
};

struct Scene : IFightPlaybackScene {
    int width = 800, height = 600;
    uint32_t fightClock = 0;
    int own = -1, ownPet = -1;
    int64_t ownId = -1;
    int ownLevel = 10;
    int shakes = 0;
    std::vector<std::string> sounds;
    std::vector<int> gone;
    int ownPetPos = -2, ownPetIndex = -2;
    int petCount = 3;
    float offsetX = 0, offsetY = 0;
    const FightTargetLists* lists = nullptr;

    int GetScreenWidth() const override { return width; }
    int GetScreenHeight() const override { return height; }
    float GetSceneOffsetX() const override { return offsetX; }
    float GetSceneOffsetY() const override { return offsetY; }
    uint32_t GetFightClock() const override { return fightClock; }
    int GetOwnFightPosition() const override { return own; }
    int GetOwnPetPosition() const override { return ownPet; }
    int64_t GetOwnId() const override { return ownId; }
    int GetOwnLevel() const override { return ownLevel; }
    const FightTargetLists* GetTargetLists() const override { return lists; }
    int GetUnitType(int npcId) const override { return npcId == 1 ? 1 : -1; }
    void StartScreenShake() override { ++shakes; }
    void PlaySound(const char* path) override { sounds.push_back(path); }
    void OnFighterGone(int pos) override { gone.push_back(pos); }
    void SetOwnPet(int pos, int index) override {
        ownPetPos = pos;
        ownPetIndex = index;
    }
    int GetOwnPetCount() const override { return petCount; }
};

class PlaybackFixture : public fightertest::FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        ASSERT_TRUE(samplefolder::WriteLooseFiles(dir().path()));
        unitImages.reset(new ekMGFFImageSource());
        units.SetImageSource(unitImages.get());
        ASSERT_EQ(1, units.Init("NPC", 8 << 20));
        ASSERT_EQ(1, afloat.Init(&objects, 20));
        SilentSound* sound = new SilentSound();
        ekGetRegistry()->RegisterObject(sound, "I3DAudio");
        sound->Release();  // the registry keeps it
        ASSERT_EQ(1, magicSource.Init());
        magic.SetMagicSource(&magicSource);
        ASSERT_EQ(1, magic.Init(&objects));
        playback.Bind(Sources(), FightActionSources());
    }
    // The fixture's own slots, objects, magic, floating numbers and scene.
    FightPlaybackSources Sources() {
        FightPlaybackSources s;
        s.slots = &slots;
        s.objects = &objects;
        s.magic = &magic;
        s.afloat = &afloat;
        s.scene = &scene;
        return s;
    }
    void TearDown() override {
        afloat.Release();
        magic.RemoveAll();  // the instances hold projects of the source
        FighterFixture::TearDown();
    }
    // The sample folder's battle monster (unit 1) standing at its place.
    ekUnitObj* Wolf(int pos, int kind, int64_t id, int hp) {
        ekUnitObj* actor = new ekUnitObj();
        EXPECT_EQ(1, actor->Initialize(&units, 1));
        const FighterSlot* s = slots.GetSlot(pos);
        actor->SetPosition(float(s->m_nScreenX), float(s->m_nScreenY));
        actor->ChangeAction(FightPlayback::kRestAction);
        EXPECT_EQ(1, slots.SetFighter(pos, kind, actor, id, "wolf", -1));
        FighterSlot* slot = slots.GetSlot(pos);
        slot->m_nHp = hp;
        slot->m_nMaxHp = 100;
        slots.SetDrawEntry(pos, objects.AddObject(&slots, 4, pos));
        return actor;
    }
    static FightAction Action(int code, int phase, int32_t start, int32_t end, int target = 0, int32_t value = -1) {
        FightAction a;
        a.code = code;
        a.phase = phase;
        a.start = start;
        a.end = end;
        a.target = uint8_t(target);
        a.value = value;
        return a;
    }
    void Queue(int pos, const FightAction& a) { slots.GetSlot(pos)->m_Actions.push_back(a); }
    // One frame as the scene runs it: the object manager's frames, then
    // the playback.
    void Frame(uint32_t ms) {
        objects.Update(ms);
        playback.Update(ms);
    }
    // The images of the newest text floating at the entry.
    std::vector<int> Floating(int pos) const {
        std::vector<int> images;
        const AfloatEntry* e = afloat.GetEntry(pos);
        if (!e || e->texts.empty())
            return images;
        const AfloatText& t = e->texts.front();
        for (int i = 0; i < t.glyphCount; ++i) images.push_back(t.glyphs[i].image);
        return images;
    }

    ekMagicSource magicSource;
    std::unique_ptr<ekMGFFImageSource> unitImages;
    ekUnitImageMgr units;
    GameAfloat afloat;
    Scene scene;
    FightPlayback playback;
};

}  // namespace playbacktest
