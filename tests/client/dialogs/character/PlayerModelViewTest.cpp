// The model view: frames of 100 ms wrapping at the action's frame count,
// the facing a loaded model takes, and the mouse: excluded rectangles let
// clicks through, a press carried out of the control is no click.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/dialogs/character/PlayerModelView.h"
#include "tests/client/dialogs/character/ModelFiles.h"
#include "engine/actors/ekCharPartDB.h"
#include "tests/engine/FakeImages.h"
#include "tests/ui/controls/ControlFixture.h"
#include "tools/unitdata/UnitDataWriter.h"
#include "ui/core/wsInput.h"

namespace {

using namespace uitest;

class PlayerModelViewTest : public ControlFixture {
protected:
    void WriteModel(int index, int dirs) { modelfiles::WriteModel(dir(), &images, index, dirs); }
    void SetUp() override {
        ControlFixture::SetUp();
        ASSERT_EQ(1, modelfiles::WritePartTable(dir()));
        view = dlg->TCreateControl<PlayerModelView>("PlayerPortrait", 72, 35, 109, 117, 104);
        ASSERT_NE(nullptr, view);
    }

    PlayerModelView* view = nullptr;
    FakeImages images;
};

TEST_F(PlayerModelViewTest, ModelsOfEightDirectionsFaceFourAndFramesStep100Ms) {
    const struct {
        int dirs, facing;
    } cases[] = {{8, 4}, {4, 0}};
    for (int i = 0; i < 2; ++i) {
        auto* view = dlg->TCreateControl<PlayerModelView>("model", 0, 0, 50, 50);
        WriteModel(i, cases[i].dirs);
        ekPlayerModel model(&images);
        ASSERT_EQ(1, model.Initialize(1 << 20, ("NPC\\MLib00" + std::to_string(i)).c_str(), 5, 0));
        ASSERT_EQ(1, view->LoadPlayer(0, &model));
        EXPECT_EQ(PlayerModelView::kStandAction, view->GetModel()->GetAction());
        EXPECT_EQ(cases[i].facing, view->GetModel()->GetDirection()) << cases[i].dirs;

        view->ResetState();
        view->Update(100);  // not past the period yet
        EXPECT_EQ(0, view->GetModel()->GetFrame());
        view->Update(1);
        EXPECT_EQ(1, view->GetModel()->GetFrame());
        view->Update(200);  // two more: wraps at 3
        EXPECT_EQ(0, view->GetFrameCounter());
        view->GetModel()->Release();
    }
    ekPlayerModel none(&images);
    EXPECT_EQ(0, view->LoadPlayer(0, &none));
    // Without frames the counter wraps at 1 and the frame stays 0.
    view->Update(250);
    EXPECT_EQ(0, view->GetFrameCounter());
    EXPECT_EQ(0, view->GetModel()->GetFrame());
}

TEST_F(PlayerModelViewTest, ExcludedRectanglesPassTheMouseAndAPressLeavingIsNoClick) {
    // The control at (172, 135); its bottom-right corner excluded.
    view->AddPart({69, 77, 109, 117});
    EXPECT_EQ(0, view->PtInCtrl(172 + 80, 135 + 90));
    EXPECT_EQ(1, view->PtInCtrl(172 + 10, 135 + 10));
    Click(172 + 80, 135 + 90);
    const std::vector<int> through = log.codes();
    EXPECT_EQ(0, std::count(through.begin(), through.end(), 3));
    log.clear();

    Move(180, 140);
    Click(180, 140);
    EXPECT_EQ((std::vector<int>{1, 3}), log.codes());
    log.clear();
    Mouse(kLButtonDown, 180, 140);
    Move(400, 380);
    Mouse(kLButtonUp, 400, 380);
    EXPECT_EQ(std::vector<int>{2}, log.codes());
}

}  // namespace
