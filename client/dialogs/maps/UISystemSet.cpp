/*
 * Turns check boxes and sliders into running settings and config entries, and back. Init builds
 * the controls and loads the stored values; Show loads them again before the window appears.
 * Notifications pass through OnCtrlNotify to OnVolume, OnFullScreen, OnSize or WriteSwitch, which
 * carry out the change. Effects beyond the dialog go through m_pHost, which may be null and is
 * tested before use. The config service is looked up anew for each operation and may be absent
 * too.
 */
#include "client/dialogs/maps/UISystemSet.h"

#include <cmath>
#include <cstdlib>

#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/TeardownJournal.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/core/Volume.h"
#include "client/shell/text/GameString.h"
#include "engine/image/ekScreenFx.h"
#include "include/ISysConfig.h"
#include "include/IVideo.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsSlider.h"

namespace {

const char* const kFolder = "UIGame\\UISystemSet\\";
const char* const kTick = "UIGame\\UISystemSet\\kick.mgff";
const char* const kBoxLook = "UIGame\\UIUpdataCheck\\checkbox-未选中-系统.mgff";
const char* const kFullScreenLook = "UIGame\\UIUpdataCheck\\checkbox-未选中-PK.mgff";
const char* const kThumb = "UIGame\\UISystemSet\\scrollbar.mgff";
const uint32_t kEscapeDown = 0xFF510001;

// The result is null when no config service is published, so callers test it before use.
ekRef<ISysConfig> Config() { return ekRef<ISysConfig>(ekGetPublished<ISysConfig>("ISysConfig")); }

// The integer under the key, or fallback when it is absent.
int ReadInt(ISysConfig* config, const char* section, const char* key, int fallback, bool* found = nullptr) {
    // found separates a missing key from a stored 0. The volumes need this, because 0 is a real
    // value there: the loudest one.
    const void* value = config ? config->GetValue(section, key, kConfigInt) : nullptr;
    if (found)
        *found = value != nullptr;
    return value ? *static_cast<const int*>(value) : fallback;
}

void SetBox(wsCheckBox* box, bool on) {
    if (box)
        box->SetState(on ? 1 : 0);
}

// A missing box counts as off, so the handlers can ask before the build or after ResetFields.
bool BoxOn(const wsCheckBox* box) { return box && box->GetState() != 0; }

// Without a string table a key has no text, and the box no tip.
void SetTip(wsCheckBox* box, const char* key) {
    if (const char* text = GetGameStringByKey(key))
        box->SetTipText(text);
}

}  // namespace

UISystemSet::~UISystemSet() { ResetFields(); }

// The square makes the steps finer near the loud end: position 100 gives 0, 90 gives -100, 70
// gives -900 and 1 gives -9801.
int UISystemSet::PositionVolume(int position) { return -(100 - position) * (100 - position); }

// Inverse of PositionVolume: -900 has the root 30 and gives 70. The root is cut to a whole number,
// so -950 also gives 70. A volume of -10000 gives 0, one below the slider's range.
int UISystemSet::VolumePosition(int volume) { return 100 - int(std::sqrt(double(std::abs(volume)))); }

// Widths above 800, such as 1024, take the plain names, exactly 800 the L set and anything smaller
// the M set. The pointers are string literals, so the caller has nothing to free.
void UISystemSet::LoadingImages(int width, const char* out[2]) {
    if (width > 800) {
        out[0] = "UIGame\\LoadMap\\load0001.mgff";
        out[1] = "UIGame\\LoadMap\\load0002.mgff";
    } else if (width == 800) {
        out[0] = "UIGame\\LoadMap\\Lload0001.mgff";
        out[1] = "UIGame\\LoadMap\\Lload0002.mgff";
    } else {
        out[0] = "UIGame\\LoadMap\\Mload0001.mgff";
        out[1] = "UIGame\\LoadMap\\Mload0002.mgff";
    }
}

// Both sliders carry the name "Music" and differ by id and height: music at 39, effects at 59. A
// slot is filled only after its slider is fully set up. Position 100 is a starting value that Init
// replaces.
bool UISystemSet::BuildSliders() {
    const ekRect up{0, 0, 0, 0}, down{167, 0, 0, 0}, thumb{1, 0, 12, 17}, track{0, 0, 179, 17};
    for (wsSlider** slot : {&m_pMusic, &m_pEffects}) {
        const int id = slot == &m_pMusic ? kMusic : kEffects;
        wsSlider* s = TCreateControl<wsSlider>("Music", 108, slot == &m_pMusic ? 39 : 59, 179, 17, id);
        if (!s)
            return false;
        s->SetOrientation(wsSlider::kHorizontal);
        s->SetPartRects(&up, &down, &thumb, &track);
        s->SetThumbImages(kThumb, kThumb, kThumb, nullptr);
        s->SetRange(1, 100);
        s->SetPos(100);
        *slot = s;
    }
    return true;
}

bool UISystemSet::BuildOthers() {
    // Names repeat here ("Trade" three times, "CtrlGuide" twice), so a control has to be
    // identified by its id. The buttons 1108 to 1113 get no member pointer, which is why 1112 is
    // fetched by id below.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Close", {296, 10, 19, 19}, kClose, "Close", 0, &m_pClose),
        ControlRowOf<wsCheckBox>("CtrlGuide", {101, 90, 15, 12}, kFullScreen, nullptr, 0, &m_pFullScreen),
        ControlRowOf<wsCheckBox>("PK", {101, 132, 15, 12}, kPK, nullptr, 0, &m_pPK),
        ControlRowOf<wsCheckBox>("Team", {187, 132, 15, 12}, kTeam, nullptr, 0, &m_pTeamCheck),
        ControlRowOf<wsCheckBox>("Trade", {273, 132, 15, 12}, kTrade, nullptr, 0, &m_pTrade),
        ControlRowOf<wsButton>("CtrlGuide", {49, 162, 67, 19}, 1108, "Reset", kLayoutDisabledImage),
        ControlRowOf<wsButton>("HomePage", {135, 162, 67, 19}, 1109, "HomePage", kLayoutDisabledImage),
        ControlRowOf<wsButton>("GMHelper", {221, 162, 67, 19}, 1110, "OnLineHelp", kLayoutDisabledImage),
        ControlRowOf<wsButton>("ToGame", {49, 193, 67, 19}, 1111, "ReturntoGame", kLayoutDisabledImage),
        ControlRowOf<wsButton>("Restart", {135, 193, 67, 19}, 1112, nullptr),
        ControlRowOf<wsButton>("LevelGame", {221, 193, 67, 19}, 1113, "LeaveTheGame", kLayoutDisabledImage),
        ControlRowOf<wsCheckBox>("640x480ui", {101, 111, 15, 12}, kSize640, nullptr, 0, &m_pSize640),
        ControlRowOf<wsCheckBox>("Trade", {187, 90, 15, 12}, kSize800, nullptr, 0, &m_pSize800),
        ControlRowOf<wsCheckBox>("Trade", {273, 90, 15, 12}, kSize1024, nullptr, 0, &m_pSize1024),
        ControlRowOf<wsCheckBox>("ShowFamily", {187, 111, 15, 12}, kShowFamily, nullptr, 0, &m_pShowFamily),
        ControlRowOf<wsCheckBox>("ShowTitle", {273, 111, 15, 12}, kShowTitle, nullptr, 0, &m_pShowTitle),
    };
    if (!BuildControls(this, rows, kFolder))
        return false;
    // Its disabled picture is spelt apart from the others'.
    if (auto* restart = dynamic_cast<wsButton*>(GetControl(1112)))
        restart->SetImages("UIGame\\UISystemSet\\Restart(normal).mgff", "UIGame\\UISystemSet\\Restart(pass).mgff",
                           "UIGame\\UISystemSet\\Restart(down).mgff", "UIGame\\UISystemSet\\Restart(diable).mgff");
    // The loop uses the pointers unchecked and relies on BuildControls having filled them.
    for (wsCheckBox* box : {m_pFullScreen, m_pPK, m_pTeamCheck, m_pTrade, m_pSize640, m_pSize800, m_pSize1024,
                            m_pShowFamily, m_pShowTitle}) {
        // State 0 is off and state 1 is on, the same numbers SetBox writes and BoxOn reads. Only
        // state 1 gets the tick picture.
        box->CreateStates(2);
        box->SetStateImages(0, nullptr, kBoxLook);
        box->SetStateImages(1, kTick, box == m_pFullScreen ? kFullScreenLook : kBoxLook);
    }
    SetTip(m_pFullScreen, "STR_SWITCH_FULL");
    for (wsCheckBox* box : {m_pSize640, m_pSize800, m_pSize1024})
        SetTip(box, "STR_MODIFY_SC");
    SetTip(m_pShowFamily, "STR_SHOWFAMILY_SC");
    SetTip(m_pShowTitle, "STR_SHOWTITLE_SC");
    return true;
}

// Both builders must succeed before anything is loaded. On failure the pointers are cleared, so
// later calls find null instead of a half-built set.
int UISystemSet::Init() {
    m_nAnchor = 15;
    if (!BuildSliders() || !BuildOthers()) {
        ResetFields();
        return 0;
    }
    LoadSettings(true);
    // LoadSettings leaves a slider alone when the config or its key is missing. Reading back the
    // volume in force gives the slider a true position in that case as well.
    m_pMusic->SetPos(VolumePosition(GetMusicVolume()));
    m_pEffects->SetPos(VolumePosition(GetEffectVolume()));
    return 1;
}

// Init passes true and Show passes false. Without a config service the controls keep their present
// state.
void UISystemSet::LoadSettings(bool build) {
    const ekRef<ISysConfig> config = Config();
    if (!config)
        return;
    ISysConfig* c = config.get();
    if (m_pFullScreen)
        SetBox(m_pFullScreen, ReadInt(c, "screen", "fullscreen", 0) != 0);
    const int width = ReadInt(c, "screen", "width", 0), height = ReadInt(c, "screen", "height", 0);
    const struct {
        wsCheckBox* box;
        int w, h;
    } sizes[] = {{m_pSize640, 640, 480}, {m_pSize800, 800, 600}, {m_pSize1024, 1024, 768}};
    // A 640 x 480 pair is taken only at the build: the dialog keeps the box
    // the player last chose.
    if (build || !(width == 640 && height == 480)) {
        // A stored size that is not in the table, such as 1280 x 1024, leaves all three boxes as
        // they are. With 800 x 600 on a later load, the 800 box is ticked and the other two are
        // cleared.
        bool matched = false;
        for (const auto& s : sizes)
            matched = matched || (s.w == width && s.h == height);
        for (const auto& s : sizes) {
            if (!matched)
                break;
            if (s.w == width && s.h == height)
                SetBox(s.box, true);
            else if (!build)
                SetBox(s.box, false);
        }
    }
    struct {
        wsSlider* slider;
        const char* key;
        void (*apply)(int);
    } volumes[] = {{m_pMusic, "musicvol", &SetMusicVolume}, {m_pEffects, "sfxvol", &SetEffectVolume}};
    // This runs on each load, so showing the dialog also puts the stored volumes back in force. A
    // missing key changes neither slider nor volume.
    for (const auto& v : volumes) {
        bool found = false;
        const int volume = ReadInt(c, "sound", v.key, 0, &found);
        if (!found || !v.slider)
            continue;
        v.slider->SetPos(VolumePosition(volume));
        v.apply(volume);
    }
    // The personal switches default to 1, so a player without stored entries starts with all of
    // them on.
    SetBox(m_pPK, ReadInt(c, "PersonalSet", "PK", 1) != 0);
    SetBox(m_pTeamCheck, ReadInt(c, "PersonalSet", "Team", 1) != 0);
    SetBox(m_pTrade, ReadInt(c, "PersonalSet", "Trade", 1) != 0);
    const bool family = ReadInt(c, "PersonalSet", "ShowFamily", 1) != 0;
    const bool title = ReadInt(c, "PersonalSet", "ShowTitle", 1) != 0;
    SetBox(m_pShowFamily, family);
    SetBox(m_pShowTitle, title);
    // The host gets the label flags once at the build; later changes reach it from OnCtrlNotify.
    // SetHost therefore has to come before Init for the stored flags to take effect.
    if (build && m_pHost) {
        m_pHost->SetLabelFlag(kLabelFamily, family);
        m_pHost->SetLabelFlag(kLabelTitle, title);
    }
}

void UISystemSet::Show(UISystemSet* dialog, int show) {
    if (!dialog)
        return;
    if (show)
        dialog->LoadSettings(false);
    ShowDialogWindow(dialog, show);
}

int UISystemSet::GetTeamSwitch(UISystemSet* dialog) {
    if (!dialog)
        return -1;
    return dialog->m_pTeamCheck ? dialog->m_pTeamCheck->GetState() : dialog->m_nTeamSwitch;
}

// Gives slider positions, not the negative volumes that the sound functions take. A slider that
// does not exist reads as 0, and either output may be null.
void UISystemSet::GetVolumes(int* music, int* effects) {
    if (music)
        *music = m_pMusic ? m_pMusic->GetPos() : 0;
    if (effects)
        *effects = m_pEffects ? m_pEffects->GetPos() : 0;
}

// Missing boxes are skipped, so the call is allowed before the build. Neither the ticks nor the
// screen size change.
void UISystemSet::LockResolutionOptions() {
    for (wsCheckBox* box : {m_pSize640, m_pSize800, m_pSize1024})
        if (box)
            box->Enable(0);
}

void UISystemSet::UnlockResolutionOptions() {
    for (wsCheckBox* box : {m_pSize640, m_pSize800, m_pSize1024})
        if (box)
            box->Enable(1);
}

// Used by the destructor and by a failed Init. It forgets the controls without deleting them and
// leaves m_pHost and m_nTeamSwitch alone, so GetTeamSwitch then answers from m_nTeamSwitch.
void UISystemSet::ResetFields() {
    // A teardown step: the controls must be forgotten before the window goes.
    TeardownJournal::Journal("UISystemSet::ResetFields");
    for (wsControl*& c : m_pControls)
        c = nullptr;
    m_pClose = nullptr;
    m_pMusic = m_pEffects = nullptr;
    m_pFullScreen = m_pPK = m_pTeamCheck = m_pTrade = nullptr;
    m_pSize640 = m_pSize800 = m_pSize1024 = nullptr;
    m_pShowFamily = m_pShowTitle = nullptr;
}

// The base class gets the event first. Escape is reported as code 1 from kClose, the pair for
// which OnCtrlNotify hides the dialog, and it counts as handled even when the button is missing.
int UISystemSet::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code != kEscapeDown)
        return 0;
    if (m_pClose)
        Notify(1, kClose, m_pClose);
    return 1;
}

// The box must already show its new state, since that state is what gets written. LoadSettings
// reads these keys as integers, so the text has to stay a plain number.
void UISystemSet::WriteSwitch(wsCheckBox* box, const char* key) {
    const ekRef<ISysConfig> config = Config();
    if (!config || !box)
        return;
    config->SetString("PersonalSet", key, BoxOn(box) ? "1" : "0");
    config->Save();
}

// Takes the dragged thumb position as the slider's position and derives the volume from what
// GetPos then returns, so picture, sound and config agree. Position 90 is applied and stored as
// -100. The config is saved on each track notification, not just at the end of a drag.
void UISystemSet::OnVolume(wsSlider* slider, bool music) {
    wsSliderInfo info;
    if (!slider || !slider->GetScrollInfo(&info))
        return;
    slider->SetPos(info.trackPos);
    const int volume = PositionVolume(slider->GetPos());
    (music ? SetMusicVolume : SetEffectVolume)(volume);
    if (const ekRef<ISysConfig> config = Config()) {
        config->SetValue("sound", music ? "musicvol" : "sfxvol", &volume, kConfigInt);
        config->Save();
    }
}

void UISystemSet::OnFullScreen() {
    if (!m_pFullScreen)
        return;
    // The 640 box decides here, not the actual video size. While it is ticked, full screen is
    // refused: the player gets the message, the box is cleared, and nothing is saved or posted.
    if (BoxOn(m_pSize640)) {
        if (m_pHost)
            m_pHost->SystemMessage("主窗口太小！");
        SetBox(m_pFullScreen, false);
        return;
    }
    if (const ekRef<ISysConfig> config = Config()) {
        config->SetString("screen", "fullscreen ", BoxOn(m_pFullScreen) ? "1" : "0");
        config->Save();
    }
    // The chat is attached before the event is posted. Its counterpart is in OnSize, which
    // detaches the chat for the 640 width.
    if (m_pHost) {
        m_pHost->AttachChat();
        m_pHost->PostSystemEvent(3, 2);
    }
}

// Checks come first and lasting changes after them: chat, then video mode, then loading pictures,
// screen state, boxes, config and host.
void UISystemSet::OnSize(int width, int height) {
    wsCheckBox* const boxes[] = {m_pSize640, m_pSize800, m_pSize1024};
    wsCheckBox* const chosen = width == 640 ? m_pSize640 : width == 800 ? m_pSize800 : m_pSize1024;
    if (!chosen)
        return;
    // Ticked up front because the return for an unchanged size skips the loop that sets the boxes;
    // choosing the current size again must leave its box on.
    SetBox(chosen, true);
    // The 640 width needs the chat detached. If the host refuses, the box is cleared and the video
    // mode has not been touched yet.
    if (width == 640 && m_pHost && !m_pHost->ChatDetached() && !m_pHost->DetachChat()) {
        SetBox(chosen, false);
        return;
    }
    // A refused switch (no video, the same size) changes nothing more.
    {
        // The inner block ends the hold on the video service before the pictures are reloaded.
        const ekRef<IVideo> video(ekGetPublished<IVideo>("IVideo"));
        if (!video)
            return;
        int w = 0, h = 0;
        video->GetSize(&w, &h);
        if (w == width && h == height)
            return;
        if (!video->SetSize(width, height))
            return;
    }
    // The old preloaded pictures are freed before the set for the new width is loaded.
    ekScreenFx::FreePreloaded();
    const char* images[2];
    LoadingImages(width, images);
    for (const char* image : images)
        ekScreenFx::PreloadImage(image);
    ekScreenFx::State().screenWidth = width;
    ekScreenFx::State().screenHeight = height;
    for (wsCheckBox* box : boxes)
        SetBox(box, box == chosen);
    if (const ekRef<ISysConfig> config = Config()) {
        config->SetValue("screen", "width", &width, kConfigInt);
        config->SetValue("screen", "height", &height, kConfigInt);
        config->Save();
    }
    // The host comes last, so that the video mode and the shared screen size are already the new
    // ones when it adapts to them.
    if (m_pHost)
        m_pHost->ScreenChanged(width, height);
}

// Only the close button and the sliders look at the code; the check boxes act on any notification
// carrying their id.
void UISystemSet::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kClose:
        if (code == 1)
            Show(this, 0);
        break;
    case kMusic:
    case kEffects:
        if (code == wsSlider::kThumbTrack)
            OnVolume(ctrlId == kMusic ? m_pMusic : m_pEffects, ctrlId == kMusic);
        break;
    case kFullScreen: OnFullScreen(); break;
    case kPK: WriteSwitch(m_pPK, "PK"); break;
    case kTeam: WriteSwitch(m_pTeamCheck, "Team"); break;
    case kTrade: WriteSwitch(m_pTrade, "Trade"); break;
    case kShowFamily:
    case kShowTitle: {
        wsCheckBox* box = ctrlId == kShowFamily ? m_pShowFamily : m_pShowTitle;
        WriteSwitch(box, ctrlId == kShowFamily ? "ShowFamily" : "ShowTitle");
        // WriteSwitch only stores the choice, so the flag is passed on separately to change the
        // labels at once.
        if (m_pHost && box)
            m_pHost->SetLabelFlag(ctrlId == kShowFamily ? kLabelFamily : kLabelTitle, BoxOn(box));
        break;
    }
    case kSize640: OnSize(640, 480); break;
    case kSize800: OnSize(800, 600); break;
    case kSize1024: OnSize(1024, 768); break;
    default: break;
    }
}
