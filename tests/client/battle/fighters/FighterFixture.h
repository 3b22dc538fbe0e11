// What the fighter tests stand on: the window manager and font of the
// window-system fixture, the 21 marker images and the six HP-plate images
// written as small solid pictures of known colours and hot spots, the
// fighter table initialised on an 800 x 600 layout and bound to the target
// markers, and an object manager that draws it.
//
// Marker geometry around the point (x, y) a fighter stands on:
//   hover     11 x 3 (big 15 x 3) from (x - 5, y + 10) (big x - 7)
//   own hint  3 x 3 centred
//   ring      21 x 5 (big 31 x 5) centred
//   mark      5 x 5 (big 7 x 5) from (x - 2, y - 30) (big x - 3)
// Every marker file has two frames of colours Colour(file, 0) and (file, 1).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/fighters/CFightHitedObjImgLoader.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/world/GameMagic.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"

namespace fightertest {

using Loader = CFightHitedObjImgLoader;

constexpr uint16_t kPlate = 0x2945;
constexpr uint16_t kHpColour = 0xF800;
constexpr uint16_t kOwnBar = 0xFFE0;
constexpr uint16_t kTeamBar = 0x041F;
constexpr uint16_t kCatchColour = 0x07E0;
constexpr uint16_t kCatchDisColour = 0x8410;

// The colour of a marker image's frame; the second load of a hover file
// shows the colours of the first.
inline uint16_t Colour(int image, int frame) {
    if (image == Loader::kHoverSmallB || image == Loader::kHoverBigB)
        image -= 2;
    return uint16_t(0x1000 + image * 64 + frame * 2);
}

class FighterFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (int i = 0; i < Loader::kImageCount; ++i) WriteMarker(i);
        WritePlate("Background", 80, 16, kPlate);
        WritePlate("Hp", 60, 4, kHpColour);
        WritePlate("Playerprem", 62, 3, kOwnBar);
        WritePlate("PlayerTeamprem", 62, 3, kTeamBar);
        WritePlate("IsBeCatch", 16, 16, kCatchColour);
        WritePlate("IsBeCatchDis", 16, 16, kCatchDisColour);
        ASSERT_EQ(1, Loader::InitRes(&mgr()));
        ASSERT_EQ(1, slots.Init(&magic));
        ASSERT_EQ(1, TargetMarker::Bind(&slots));
        TargetMarker::Clear();
        const ekSize screen{800, 600};
        slots.ResetLayout(&screen);
    }
    void TearDown() override {
        objects.Clear();
        slots.Release();
        Loader::FreeRes();
        UiFixture::TearDown();
    }

    // A unit fighter standing on its slot's place, drawn by the object
    // manager.
    ekUnitObj* Unit(int pos, int kind, int64_t id, int hp, const char* name = "wolf") {
        ekUnitObj* actor = new ekUnitObj();
        const FighterSlot* s = slots.GetSlot(pos);
        actor->SetPosition(float(s->m_nScreenX), float(s->m_nScreenY));
        EXPECT_EQ(1, slots.SetFighter(pos, kind, actor, id, name, -1));
        Finish(pos, hp);
        return actor;
    }
    ekPlayerObj* Player(int pos, int kind, int64_t id, int hp, const char* name = "hero") {
        ekPlayerObj* actor = new ekPlayerObj();
        const FighterSlot* s = slots.GetSlot(pos);
        actor->SetPosition(float(s->m_nScreenX), float(s->m_nScreenY));
        EXPECT_EQ(1, slots.SetFighter(pos, kind, actor, id, name, 0));
        Finish(pos, hp);
        return actor;
    }
    // Clears the frame and draws every fighter with the camera at (cx, cy).
    void DrawFighters(int cx = 0, int cy = 0) {
        Render(0);
        objects.Draw(cx, cy, frame());
    }
    const FighterSlot& Slot(int pos) { return *slots.GetSlot(pos); }

    GameMagic magic;
    FighterSlotTable slots;
    ekObjectMgr objects;

private:
    void Finish(int pos, int hp) {
        FighterSlot* s = slots.GetSlot(pos);
        s->m_nHp = hp;
        s->m_nMaxHp = 100;
        slots.SetDrawEntry(pos, objects.AddObject(&slots, 4, pos));
    }
    void Write(const std::string& path, int w, int h, int left, int top, int ax, int ay, uint16_t c0,
               uint16_t c1) {
        std::vector<ekSpritePtr> sprites;
        std::vector<mgff::Frame> frames;
        for (uint16_t c : {c0, c1}) {
            sprites.push_back(uitest::SolidSprite(w, h, c));
            mgff::Frame f;
            f.sprite = sprites.back().get();
            f.left = left;
            f.top = top;
            f.anchorX = ax;
            f.anchorY = ay;
            frames.push_back(f);
        }
        std::string bytes;
        ASSERT_TRUE(mgff::BuildMgff(frames, mgff::Options(), &bytes));
        dir().write(path, bytes);
    }
    void WriteMarker(int image) {
        if (image == Loader::kHoverSmallB || image == Loader::kHoverBigB)
            return;  // the same files as side A's
        const bool big = image >= Loader::kRingAlliesSmall ? (image - Loader::kRingAlliesSmall) % 2 == 1
                                                           : image == Loader::kHoverBigA;
        const std::string path = std::string("UIGame/UISelFCmdTarget/") + Loader::GetFileName(image);
        const uint16_t c0 = Colour(image, 0), c1 = Colour(image, 1);
        if (image <= Loader::kHoverBigA)
            Write(path, big ? 15 : 11, 3, 0, 20, big ? 7 : 5, 10, c0, c1);
        else if (image == Loader::kOwnHint)
            Write(path, 3, 3, 0, 0, 1, 1, c0, c1);
        else if (image <= Loader::kRingEnemiesBig)
            Write(path, big ? 31 : 21, 5, 0, 0, big ? 15 : 10, 2, c0, c1);
        else
            Write(path, big ? 7 : 5, 5, 0, 0, big ? 3 : 2, 30, c0, c1);
    }
    void WritePlate(const std::string& name, int w, int h, uint16_t colour) {
        Write("UIGame/UIPlayerHp/" + name + ".mgff", w, h, 0, 0, 0, 0, colour, colour);
    }
};

}  // namespace fightertest
