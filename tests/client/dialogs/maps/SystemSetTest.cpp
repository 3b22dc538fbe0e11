// The system settings dialog: what each control applies and saves, what a
// show reloads, and the screen-size and full-screen rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ekObjectImpl.h"
#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/shell/core/Volume.h"
#include "engine/core/ekSysConfig.h"
#include "engine/image/ekScreenFx.h"
#include "include/IVideo.h"
#include "tests/support/ui/FakeVideo.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsWndMgr.h"

namespace {

using uitest::FakeVideo;

// Stands in for the part of the client that the settings dialog talks to. It records messages,
// events and screen sizes for the cases to compare, and keeps the chat's state and the label bits
// as the dialog leaves them.
struct FakeHost final : ISystemSetHost {
    void SystemMessage(const char* text) override { messages.push_back(text); }
    bool ChatDetached() override { return detached; }
    int DetachChat() override {
        ++detachTries;
        // Full screen refuses the detaching. The try is counted before this, so a case can tell a
        // refusal from a call that was never made.
        if (fullScreen)
            return 0;
        detached = true;
        return 1;
    }
    void AttachChat() override { detached = false; }
    void PostSystemEvent(int type, int code) override { events.emplace_back(type, code); }
    void SetLabelFlag(uint32_t flag, bool on) override { labels = on ? labels | flag : labels & ~flag; }
    void ScreenChanged(int w, int h) override { screens.emplace_back(w, h); }

    bool detached = false, fullScreen = false;
    int detachTries = 0;
    uint32_t labels = 0;
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> events, screens;
};

// Builds the dialog on a real settings file with a fake video object and a fake host. A case can
// then follow a control's change through to the file, the screen and the host.
class SystemSetTest : public uitest::UiFixture {
protected:
    void TearDown() override {
        // Volumes and screen-effect sizes are global state that the dialog changes, so they are
        // put back here to keep one case from leaking into the next.
        SetMusicVolume(0);
        SetEffectVolume(0);
        ekScreenFx::State().screenWidth = m_nFxWidth;
        ekScreenFx::State().screenHeight = m_nFxHeight;
        uitest::UiFixture::TearDown();
    }

    // The settings file, then the dialog built and shown on it.
    UISystemSet* Open(const std::string& ini) {
        dir().write("config.ini", ini);
        config = ekRef<ekSysConfig>(new ekSysConfig);
        EXPECT_EQ(1, config->Open((dir().path() + "/config.ini").c_str(), 1));
        EXPECT_EQ(1, config->Load());
        // The settings and video objects are registered by interface name before the dialog is
        // built, so that both are there when Init and the first show run.
        ekGetRegistry()->RegisterObject(config.get(), "ISysConfig");
        video = ekRef<FakeVideo>(new FakeVideo);
        ekGetRegistry()->RegisterObject(video.get(), "IVideo");
        dlg = mgr().TCreateWindow<UISystemSet>("SystemSet", 0, (kWidth - 322) / 2, (kHeight - 211) / 2, 322, 211);
        // The host is set before Init and Show, because opening the dialog already pushes the
        // label flags to it.
        dlg->SetHost(&host);
        EXPECT_EQ(1, dlg->Init());
        UISystemSet::Show(dlg, 1);
        return dlg;
    }

    std::string Saved(const char* section, const char* key) {
        // Reads the file again through a new object, so a value seen here has reached the disk and
        // is not just held in the dialog's own settings. A key that is missing gives "(none)".
        const ekRef<ekSysConfig> reread(new ekSysConfig);
        char text[64] = {};
        EXPECT_EQ(1, reread->Open((dir().path() + "/config.ini").c_str(), 0));
        reread->Load();
        return reread->GetString(section, key, text, sizeof text) ? text : "(none)";
    }

    wsCheckBox* Box(int id) { return dynamic_cast<wsCheckBox*>(dlg->GetControl(id)); }
    int State(int id) { return Box(id)->GetState(); }
    // A click as the manager reports it: the box has stepped first.
    void Toggle(int id) {
        // The box has already changed when the dialog hears of the click, so a refusal has to set
        // it back. The cases for 640 x 480 and full screen check this.
        Box(id)->SetState(1 - Box(id)->GetState());
        dlg->OnCtrlNotify(1, id, Box(id));
    }

    // Taken when the fixture is constructed, before any case can change the size, and used by
    // TearDown to restore it.
    const int m_nFxWidth = ekScreenFx::State().screenWidth, m_nFxHeight = ekScreenFx::State().screenHeight;
    ekRef<ekSysConfig> config;
    ekRef<FakeVideo> video;
    FakeHost host;
    UISystemSet* dlg = nullptr;
};

TEST_F(SystemSetTest, BuildsItsControlsAndDefaultsEverySwitchOn) {
    // The file has a size but no switches and no sound, so everything except the size boxes shows
    // its default.
    Open("[screen]\r\nwidth = 1024\r\nheight = 768\r\n");
    const struct {
        int id;
        const char* name;
        int x, y, w, h;
    } rows[] = {
        {1101, "Close", 296, 10, 19, 19},      {1102, "Music", 108, 39, 179, 17},  {1103, "Music", 108, 59, 179, 17},
        {1104, "CtrlGuide", 101, 90, 15, 12},  {1105, "PK", 101, 132, 15, 12},     {1106, "Team", 187, 132, 15, 12},
        {1107, "Trade", 273, 132, 15, 12},     {1108, "CtrlGuide", 49, 162, 67, 19}, {1112, "Restart", 135, 193, 67, 19},
        {1113, "LevelGame", 221, 193, 67, 19}, {1114, "640x480ui", 101, 111, 15, 12}, {1116, "Trade", 273, 90, 15, 12},
        {1117, "ShowFamily", 187, 111, 15, 12}, {1118, "ShowTitle", 273, 111, 15, 12},
    };
    // Places are relative to the dialog's corner. The lookup goes by id because the names repeat:
    // "Music", "CtrlGuide" and "Trade" each stand for two controls.
    for (const auto& r : rows) {
        wsControl* c = dlg->GetControl(r.id);
        ASSERT_NE(nullptr, c) << r.id;
        EXPECT_STREQ(r.name, c->Name()) << r.id;
        EXPECT_EQ(dlg->m_tWndRect.left + r.x, c->m_tWndRect.left) << r.id;
        EXPECT_EQ(dlg->m_tWndRect.top + r.y, c->m_tWndRect.top) << r.id;
        EXPECT_EQ(r.w, c->m_tWndRect.right - c->m_tWndRect.left) << r.id;
        EXPECT_EQ(r.h, c->m_tWndRect.bottom - c->m_tWndRect.top) << r.id;
    }
    for (int id : {1105, 1106, 1107, 1117, 1118})
        EXPECT_EQ(1, State(id)) << id << ": on without a key";
    EXPECT_EQ(0, State(1104));
    EXPECT_EQ(1, State(1116));
    EXPECT_EQ(0, State(1115));
    // The fake's flags start at 0, so both bits were sent while the dialog opened, without a
    // click.
    EXPECT_EQ(UISystemSet::kLabelFamily | UISystemSet::kLabelTitle, host.labels) << "names and titles are shown";
    EXPECT_EQ(1, UISystemSet::GetTeamSwitch(dlg));
    int music = 0, effects = 0;
    dlg->GetVolumes(&music, &effects);
    EXPECT_EQ(100, music);
    EXPECT_EQ(100, effects);

    // Locking disables the size boxes but leaves the other switches usable, as box 1105 shows.
    dlg->LockResolutionOptions();
    EXPECT_FALSE(Box(1114)->m_bEnabled);
    EXPECT_FALSE(Box(1116)->m_bEnabled);
    EXPECT_TRUE(Box(1105)->m_bEnabled);
    dlg->UnlockResolutionOptions();
    EXPECT_TRUE(Box(1115)->m_bEnabled);

    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
}

TEST_F(SystemSetTest, TheMusicSliderAppliesSavesAndComesBackOnShow) {
    Open("[sound]\r\nsfxvol = -2500\r\n");
    int music = 0, effects = 0;
    dlg->GetVolumes(&music, &effects);
    // The file holds minus the square of the distance from 100: 50 * 50 = 2500, so -2500 puts the
    // slider at 50.
    EXPECT_EQ(50, effects) << "read from the file";
    EXPECT_EQ(-2500, GetEffectVolume());

    auto* slider = dynamic_cast<wsSlider*>(dlg->GetControl(1102));
    // The dialog takes the position from the slider's tracking value while the thumb is dragged.
    // At 90 the volume is -(10 * 10) = -100, applied and saved at once, without closing the
    // dialog.
    slider->m_tInfo.trackPos = 90;
    dlg->OnCtrlNotify(wsSlider::kThumbTrack, 1102, slider);
    EXPECT_EQ(90, slider->GetPos());
    EXPECT_EQ(-100, GetMusicVolume());
    EXPECT_EQ("-100", Saved("sound", "musicvol"));

    UISystemSet::Show(dlg, 0);
    // Moved without a notice, so nothing is saved. The next show must bring back 90 from the
    // settings and discard this 40.
    slider->SetPos(40);
    UISystemSet::Show(dlg, 1);
    EXPECT_EQ(90, slider->GetPos());

    // The volume mapping at its ends and in between.
    const int table[][2] = {{100, 0}, {90, -100}, {50, -2500}, {1, -9801}};
    for (const auto& t : table) {
        EXPECT_EQ(t[1], UISystemSet::PositionVolume(t[0]));
        EXPECT_EQ(t[0], UISystemSet::VolumePosition(t[1]));
    }
    // The root of 130 is about 11.4 and is cut to 11, which gives 100 - 11 = 89. Volumes that are
    // not exact squares therefore land on the louder position.
    EXPECT_EQ(89, UISystemSet::VolumePosition(-130)) << "truncated";
}

TEST_F(SystemSetTest, SwitchesSaveAndFollowTheLabels) {
    // One switch starts off, so the loop below covers both directions: 1117 turns on and the other
    // four turn off.
    Open("[PersonalSet]\r\nShowFamily = 0\r\n");
    EXPECT_EQ(0, State(1117));
    EXPECT_EQ(UISystemSet::kLabelTitle, host.labels);
    const struct {
        int id;
        const char* key;
    } rows[] = {{1105, "PK"}, {1106, "Team"}, {1107, "Trade"}, {1117, "ShowFamily"}, {1118, "ShowTitle"}};
    for (const auto& r : rows) {
        // Worked out before the click, since Toggle changes the state: a box that is on is
        // expected to be saved as "0".
        const std::string before = State(r.id) ? "0" : "1";
        Toggle(r.id);
        EXPECT_EQ(before, Saved("PersonalSet", r.key)) << r.key;
    }
    EXPECT_EQ(0, UISystemSet::GetTeamSwitch(dlg));
    EXPECT_EQ(UISystemSet::kLabelFamily, host.labels) << "family names on, titles off";
}

TEST_F(SystemSetTest, ScreenSizes) {
    Open("[screen]\r\nwidth = 800\r\nheight = 600\r\n");
    // The size already set: the box only.
    Toggle(1115);
    // The second click brings the box back to on. Neither one may reach the video object or the
    // host, since 800 x 600 is the size in use.
    Toggle(1115);
    EXPECT_EQ(1, State(1115));
    EXPECT_TRUE(video->sets.empty());
    EXPECT_TRUE(host.screens.empty());

    // 640 x 480 in full screen: the chat stays, so does the size.
    host.fullScreen = true;
    Toggle(1114);
    EXPECT_EQ(1, host.detachTries);
    // The click had already stepped this box on; it is off again because the chat could not be
    // detached.
    EXPECT_EQ(0, State(1114));
    EXPECT_TRUE(video->sets.empty());

    host.fullScreen = false;
    Toggle(1116);
    // A change of size has to reach the video object, the host, the file and the screen effects
    // alike. The boxes act as one group, so 1115 goes off when 1116 comes on.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1024, 768}}), video->sets);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1024, 768}}), host.screens);
    EXPECT_EQ(0, State(1115));
    EXPECT_EQ(1, State(1116));
    EXPECT_EQ("1024", Saved("screen", "width"));
    EXPECT_EQ("768", Saved("screen", "height"));
    EXPECT_EQ(1024, ekScreenFx::State().screenWidth) << "the screen effects draw at the new size";
    EXPECT_EQ(768, ekScreenFx::State().screenHeight);

    Toggle(1114);
    // With full screen over, the detaching succeeds, and the small size goes through this time.
    EXPECT_TRUE(host.detached);
    EXPECT_EQ(1, State(1114));
    EXPECT_EQ(0, State(1116));
    EXPECT_EQ("640", Saved("screen", "width"));

    // Full screen is refused while the screen is that small.
    Toggle(1104);
    // The refusal puts the box back, tells the player once, posts no event and leaves the file
    // without a fullscreen key.
    EXPECT_EQ(0, State(1104));
    EXPECT_EQ((std::vector<std::string>{"主窗口太小！"}), host.messages);
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ("(none)", Saved("screen", "fullscreen"));

    // A show with a 640 x 480 pair keeps what the boxes say.
    UISystemSet::Show(dlg, 0);
    UISystemSet::Show(dlg, 1);
    // Reloading on show does not clear the 640 x 480 box, although the show before it closed the
    // dialog.
    EXPECT_EQ(1, State(1114));

    // Width 801 gets the same pair as 1024, so 800 is matched exactly and not as the top of a
    // range.
    const struct {
        int width;
        const char* first;
        const char* second;
    } images[] = {
        {800, "UIGame\\LoadMap\\Lload0001.mgff", "UIGame\\LoadMap\\Lload0002.mgff"},
        {1024, "UIGame\\LoadMap\\load0001.mgff", "UIGame\\LoadMap\\load0002.mgff"},
        {801, "UIGame\\LoadMap\\load0001.mgff", "UIGame\\LoadMap\\load0002.mgff"},
        {640, "UIGame\\LoadMap\\Mload0001.mgff", "UIGame\\LoadMap\\Mload0002.mgff"},
    };
    for (const auto& i : images) {
        const char* out[2] = {};
        UISystemSet::LoadingImages(i.width, out);
        EXPECT_STREQ(i.first, out[0]) << i.width;
        EXPECT_STREQ(i.second, out[1]) << i.width;
    }
}

TEST_F(SystemSetTest, FullScreenSavesAndPostsTheToggle) {
    Open("[screen]\r\nwidth = 800\r\nheight = 600\r\n");
    // Set by hand so that the case starts with the chat outside the main window, which full screen
    // has to undo.
    host.detached = true;
    Toggle(1104);
    EXPECT_EQ(1, State(1104));
    EXPECT_FALSE(host.detached) << "the chat goes back into the main window";
    // The dialog hands the switch on as one posted event and saves the key.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 2}}), host.events);
    EXPECT_EQ("1", Saved("screen", "fullscreen"));
}

TEST_F(SystemSetTest, EscapeClosesIt) {
    Open("");
    Render(wsDialogBase::kFadeMs + 1);
    EXPECT_TRUE(dlg->IsVisible());
    // The key is taken, as the 1 shows, and the dialog is hidden within this call, with no further
    // frame drawn.
    EXPECT_EQ(1, dlg->OnEvent(0xFF510001, 0, 0));
    EXPECT_FALSE(dlg->IsVisible());
}

}  // namespace
